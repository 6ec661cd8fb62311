// The web platform's JavaScript: frame pacing (a frame on the canvas at
// each 1/60-s deadline), pauses, and the active/inactive page
// (library_vexmoor_page.js says how the files fit together).

mergeInto(LibraryManager.library, {
  // This file's part of VX, the state and helpers the web platform's
  // JavaScript files share (each adds its own; the order does not matter).
  $VX: Object.assign(LibraryManager.library.$VX || {}, {
    // Frame pacing: frame k of a schedule is due at base + k / 60 s. A frame
    // asked for more than a period late starts a new schedule from now.
    period: 1000 / 60,
    base: 0,
    frames: 0,
    scheduled: false,
    // The display's own frame period, learnt from requestAnimationFrame:
    // a display frame up to half of it before the deadline shows the game
    // frame, so that a 60 Hz display shows every one of them.
    display: 1000 / 60,
    lastDisplayFrame: 0,

    // Inactive page: hidden tab, or the focus is elsewhere.
    blurred: false,
    waitingInactive: false,
    waiters: [],

    // Milliseconds of game time: the clock less the time it stood still
    // (the page inactive, or the game's pause holding the sound).
    clockStops: 0,
    stoppedSince: 0,
    stoppedTotal: 0,
    clock: function() {
      var now = performance.now();
      return now - VX.stoppedTotal - (VX.clockStops ? now - VX.stoppedSince : 0);
    },
    stopClock: function() {
      if (VX.clockStops++ === 0) VX.stoppedSince = performance.now();
    },
    startClock: function() {
      if (--VX.clockStops > 0) return;
      VX.clockStops = 0;
      VX.stoppedTotal += performance.now() - VX.stoppedSince;
      VX.stoppedSince = 0;
    },

    inactive: function() {
      if (VX.blurred && document.hasFocus()) VX.blurred = false;
      return document.hidden || VX.blurred;
    },

    wakeWaiters: function() {
      if (VX.inactive()) return;
      var waiters = VX.waiters;
      VX.waiters = [];
      waiters.forEach(function(w) { w(); });
    },

    // The shortest of the last 32 intervals between display frames (a
    // skipped display frame makes one interval twice as long).
    intervals: [],
    noteDisplayFrame: function(t) {
      var interval = t - VX.lastDisplayFrame;
      VX.lastDisplayFrame = t;
      if (!(interval > 2 && interval < 200)) return;
      VX.intervals.push(interval);
      if (VX.intervals.length > 32) VX.intervals.shift();
      VX.display = Math.min.apply(null, VX.intervals);
    },

    // Calls `show` at the first display frame no earlier than half a
    // display frame before `due`, or by a timer when no display frames
    // come (a hidden tab) or the display is slower than the game.
    waitForDeadline: function(due, show) {
      var done = false;
      var timer = 0;
      var finish = function() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        show();
      };
      var onFrame = function(t) {
        if (done) return;
        VX.noteDisplayFrame(t);
        if (t >= due - VX.display / 2) finish(); else requestAnimationFrame(onFrame);
      };
      requestAnimationFrame(onFrame);
      // A display slower than 60 Hz would slow the game down: there the
      // timer shows the frame at its deadline, and the display shows what
      // it can.
      var slowDisplay = VX.display > VX.period * 1.15;
      timer = setTimeout(finish, Math.max(0, due - performance.now()) + (slowDisplay ? 0 : 2 * VX.period));
    },

    // The back buffer itself, seen through an ImageData (VX.frame, made
    // again only when the wasm memory has grown and moved).
    framePixels: 0,
    currentFrame: function() {
      if (!VX.frame || VX.frame.data.buffer !== HEAPU8.buffer || VX.frame.data.byteOffset !== VX.framePixels) {
        VX.frame = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, VX.framePixels, 640 * 480 * 4), 640, 480);
      }
      return VX.frame;
    },
    putFrame: function() {
      if (VX.framePixels) VX.context.putImageData(VX.currentFrame(), 0, 0);
    },
    // main returns in a resumed call, where emcc's runtime does not see
    // it: take its return value from Asyncify and end the program then.
    watchingForTheEnd: false,
    watchForTheEnd: function() {
      if (VX.watchingForTheEnd) return;
      VX.watchingForTheEnd = true;
      Asyncify.whenDone().then(function(code) {
        try { exit(code); } catch (err) {}
      });
    }
  }),

  vexmoor_js_present__deps: ['$VX'],
  vexmoor_js_present: function(pixels) {
    return Asyncify.handleSleep(function(wakeUp) {
      VX.watchForTheEnd();
      var now = performance.now();
      var due = now;
      if (VX.scheduled) {
        due = VX.base + (VX.frames + 1) * VX.period;
        if (now - due <= VX.period) {
          VX.frames += 1;
        } else {
          VX.scheduled = false;
        }
      }
      if (!VX.scheduled) {
        // First frame, or more than a period late: start over from now.
        VX.scheduled = true;
        VX.base = now;
        VX.frames = 0;
        due = now;
      }
      VX.waitForDeadline(due, function() {
        VX.framePixels = pixels;
        // Between whole sizes the page shows the frame through a picture of
        // its own, and puts it on the canvas only when it needs it there.
        if (Module['vexmoorShowFrame']) Module['vexmoorShowFrame'](VX.currentFrame().data, VX.putFrame);
        else VX.putFrame();
        if (!VX.firstFrameShown) {
          VX.firstFrameShown = true;
          VX.setState('running');
          if (Module['onFirstFrame']) Module['onFirstFrame']();
        }
        wakeUp();
      });
    });
  },

  vexmoor_js_sleep__deps: ['$VX'],
  vexmoor_js_sleep: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      VX.watchForTheEnd();
      // The controllers are read through the pause and as it ends, as key
      // events come meanwhile: a button let go during the pause is let go
      // for what follows it.
      var reading = setInterval(VX.pollControllers, VX.period);
      setTimeout(function() {
        clearInterval(reading);
        VX.pollControllers();
        wakeUp();
      }, milliseconds);
    });
  },

  vexmoor_js_inactive__deps: ['$VX'],
  vexmoor_js_inactive: function() {
    return VX.inactive() ? 1 : 0;
  },

  vexmoor_js_wait_active__deps: ['$VX'],
  vexmoor_js_wait_active: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      VX.watchForTheEnd();
      VX.waitingInactive = true;
      VX.stopClock();
      VX.fitAudio();
      // Events wake the wait; the timer catches a focus that came back
      // without one.
      var timer = setInterval(VX.wakeWaiters, 250);
      VX.waiters.push(function() {
        clearInterval(timer);
        VX.waitingInactive = false;
        VX.startClock();
        VX.fitAudio();  // still held if the game is paused
        wakeUp();
      });
    });
  }
});
