"""Frame pacing on displays other than 60 Hz, and after the page stalled.

Headless Chromium runs requestAnimationFrame at 60 Hz whatever the screen, so
each case gives the page a display of its own rate (webtest.DISPLAY_SCRIPT).
On a 144 Hz and on a 50 Hz display the game keeps 60 frames a second; after a
stall (one long task on the page's main thread, or the tab hidden behind
another) it goes on at 60 frames a second from where it stood: no burst of
catch-up frames, which would make the rocks and the stage clock race.

Frames are counted on the canvas (each frame of the title presents once).
A busy machine can only make frames late, and a frame more than a frame late
starts the schedule anew; so no window of time ever holds more frames than
60 a second, loaded or not, while the rate itself may fall: the rate is
judged where the display's ticks came on time (a machine too busy to run the
page's timers when due cannot show the rate the page keeps)."""
import sys
import time
import unittest

import webtest as w

PERIOD = 1000 / 60


def most_in_window(times, window_ms):
    """The most frames presented within any `window_ms` of the page's time."""
    most, first = 0, 0
    for last, t in enumerate(times):
        while t - times[first] >= window_ms:
            first += 1
        most = max(most, last - first + 1)
    return most


class Pacing(unittest.TestCase):
    def check_frames(self, b, what, since, seconds):
        """The frames presented in the `seconds` after the page's time
        `since`: 60 a second at most, in every half second too; half the
        intervals a frame long or shorter (a display slower than 60 Hz does
        not slow the game down); and the game goes on."""
        time.sleep(seconds + 0.5)
        times = [t for t in b.present_times(since) if t <= since + 1000 * seconds]
        intervals = sorted(b - a for a, b in zip(times, times[1:]))
        self.assertGreaterEqual(len(times), 20 * seconds, f"{what}: the game stood still ({len(times)} frames)")
        figures = f"{len(times)} frames in {seconds} s, median interval {intervals[len(intervals) // 2]:.1f} ms"
        self.assertLessEqual(len(times), 60 * seconds + 2, f"{what}: {figures}")
        most = most_in_window(times, 500)
        self.assertLessEqual(most, 33, f"{what}: {most} frames within half a second ({figures})")
        # A quarter of the display's ticks more than 6 ms late (its timers
        # run up to 4 ms late on a quiet machine): the page was not given
        # the time to keep its rate, which is then not judged.
        late = sorted(lateness for at, lateness in b.js("return window.__displayLate")
                      if since <= at <= since + 1000 * seconds)
        quartile = late[3 * len(late) // 4] if late else 0
        if quartile > 6:
            print(f"  {what}: a quarter of the display's ticks over {quartile:.1f} ms late, "
                  f"the machine too busy to judge the rate ({figures})", file=sys.stderr)
            return
        self.assertLessEqual(intervals[len(intervals) // 2], PERIOD + 2, f"{what}: {figures}")

    def test_sixty_frames_a_second_on_any_display_and_after_a_stall(self):
        for hz in (144, 50):
            with self.subTest(display=hz), w.Server(w.site()) as server, w.Browser() as b:
                b.display_on_new_documents(hz)
                b.start(server.url)
                self.check_frames(b, f"{hz} Hz display", b.now(), 2)

                b.stall(1.0)
                self.check_frames(b, f"{hz} Hz display, after a 1 s long task", b.now(), 1.5)

                with b.in_another_tab():
                    time.sleep(2)
                shown = w.wait_until("the game's tab visible again",
                                     lambda: [e["t"] for e in b.log("visibility") if e["state"] == "visible"])
                self.check_frames(b, f"{hz} Hz display, after 2 s behind another tab", shown[-1], 1.5)


if __name__ == "__main__":
    w.main()
