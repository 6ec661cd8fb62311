"""Figures of frame intervals (milliseconds, sorted), shared by the desktop's
and the browser's pacing benchmarks so that both print them alike."""


def percentile(iv, p):
    return iv[min(len(iv) - 1, int(p / 100.0 * len(iv)))]


def print_without_pauses(label, iv):
    """The game's own pauses (100, 150 and 300 ms between scenes and after a
    purchase) are no pacing fault: prints the rate without them."""
    paced = [v for v in iv if v < 100.0]
    if len(paced) != len(iv):
        print(f"{label}: without the game's pauses of 100 ms and more ({len(iv) - len(paced)}): "
              f"{1000.0 * len(paced) / sum(paced):.2f} fps, interval p99 {percentile(paced, 99):.2f} ms")
