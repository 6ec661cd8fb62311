// The JavaScript half of Vexmoor's web platform (emcc --js-library): the
// canvas, frame pacing, the active/inactive page, input events and sound.
// The C++ half calls the vexmoor_js_* functions; events call back into it
// through the exported vexmoor_web_* functions.

mergeInto(LibraryManager.library, {
  $VX: {
    canvas: null,
    context: null,
    frame: null,
    stopped: false,
    firstFrameShown: false,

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
    inactiveSince: 0,
    inactiveTotal: 0,
    waiters: [],

    // Input as the page sees it; the levels the game reads are kept by
    // the C++ half (press latch).
    keyboard: {},
    pad: {},
    held: {},
    buttons: 0,
    touchId: null,
    enterTaken: false,

    // Sound.
    decoder: null,
    audio: null,
    suspendedByUs: false,
    sounds: [],

    warn: function(text) {
      console.warn(text);
      Module['lastWarning'] = text;  // for the page's message should the game stop
    },

    // Milliseconds of game time: the clock less the time spent inactive.
    clock: function() {
      var now = performance.now();
      var inactive = VX.inactiveSince ? now - VX.inactiveSince : 0;
      return now - VX.inactiveTotal - inactive;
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

    // main returns in a resumed call, where emcc's runtime does not see
    // it: take its return value from Asyncify and end the program then.
    watchingForTheEnd: false,
    watchForTheEnd: function() {
      if (VX.watchingForTheEnd) return;
      VX.watchingForTheEnd = true;
      Asyncify.whenDone().then(function(code) {
        try { exit(code); } catch (err) {}
      });
    },

    setState: function(state) {
      if (document.body) document.body.dataset.state = state;
    },

    // --- input ---------------------------------------------------------

    keyCodes: {
      'Escape': 0x01, 'Enter': 0x1C, 'Space': 0x39,
      'ArrowUp': 0xC8, 'ArrowLeft': 0xCB, 'ArrowRight': 0xCD, 'ArrowDown': 0xD0
    },

    sendKey: function(code) {
      var level = !!(VX.keyboard[code] || VX.pad[code]);
      if (!!VX.held[code] === level || VX.stopped) return;
      VX.held[code] = level;
      Module['_vexmoor_web_key'](code, level ? 1 : 0);
    },

    // DOM button 0 left, 1 middle, 2 right; the game's 0 left, 1 right, 2 middle.
    gameButton: function(domButton) {
      return domButton === 0 ? 0 : domButton === 2 ? 1 : domButton === 1 ? 2 : -1;
    },

    sendButton: function(button, down) {
      if (button < 0) return;
      var bit = 1 << button;
      if (!!(VX.buttons & bit) === down || VX.stopped) return;
      VX.buttons = down ? VX.buttons | bit : VX.buttons & ~bit;
      Module['_vexmoor_web_button'](button, down ? 1 : 0);
    },

    sendPosition: function(clientX, clientY) {
      if (VX.stopped || !VX.canvas) return;
      var rect = VX.canvas.getBoundingClientRect();
      if (!(rect.width > 0 && rect.height > 0)) return;
      var x = Math.floor((clientX - rect.left) * 640 / rect.width);
      var y = Math.floor((clientY - rect.top) * 480 / rect.height);
      Module['_vexmoor_web_move'](x, y);
    },

    // Nothing stays held when the page loses the focus.
    releaseAll: function() {
      VX.keyboard = {};
      VX.pad = {};
      VX.held = {};
      VX.buttons = 0;
      VX.touchId = null;
      VX.enterTaken = false;
      if (!VX.stopped) Module['_vexmoor_web_release_all']();
    },

    // The page's direction pad: which arrows its touch holds.
    setPad: function(up, down, left, right) {
      var codes = VX.keyCodes;
      VX.pad[codes.ArrowUp] = up;
      VX.pad[codes.ArrowDown] = down;
      VX.pad[codes.ArrowLeft] = left;
      VX.pad[codes.ArrowRight] = right;
      [codes.ArrowUp, codes.ArrowDown, codes.ArrowLeft, codes.ArrowRight].forEach(VX.sendKey);
    },

    // A press on the page that is not one of its own controls.
    onGameArea: function(target) {
      return !(target && target.closest && target.closest('#fullscreen, #pad, #message'));
    },

    installInput: function() {
      var canvas = VX.canvas;
      Module['vexmoorPad'] = VX.setPad;
      var area = document.getElementById('stage') || canvas;
      window.addEventListener('keydown', function(e) {
        VX.unlockAudio();
        if (VX.blurred) VX.blurred = false, VX.wakeWaiters();
        if (e.code === 'Enter' && e.altKey) {
          // Alt+Enter belongs to the page (full screen) until Enter is let go.
          e.preventDefault();
          if (!e.repeat && !VX.enterTaken && Module['toggleFullscreen']) Module['toggleFullscreen']();
          VX.enterTaken = true;
          return;
        }
        var code = VX.keyCodes[e.code];
        if (code === undefined) return;  // F11 and the browser's shortcuts stay the browser's
        e.preventDefault();
        if (code === VX.keyCodes.Enter && VX.enterTaken) return;
        VX.keyboard[code] = true;
        VX.sendKey(code);
      });
      window.addEventListener('keyup', function(e) {
        var code = VX.keyCodes[e.code];
        if (code === undefined) return;
        e.preventDefault();
        if (code === VX.keyCodes.Enter) VX.enterTaken = false;
        VX.keyboard[code] = false;
        VX.sendKey(code);
      });
      area.addEventListener('pointerdown', function(e) {
        VX.unlockAudio();
        if (!VX.onGameArea(e.target)) return;
        // Take the keyboard back after a click elsewhere on a host page.
        // (Only when needed: window.focus() can hold the page up for a
        // tenth of a second.)
        if (!document.hasFocus()) {
          try { window.focus(); } catch (err) {}
        }
        if (document.activeElement !== canvas) canvas.focus({preventScroll: true});
        if (VX.blurred) VX.blurred = false, VX.wakeWaiters();
        if (e.pointerType === 'touch' || e.pointerType === 'pen') {
          if (VX.touchId !== null) return;  // one finger steers the pointer
          VX.touchId = e.pointerId;
          VX.sendPosition(e.clientX, e.clientY);
          VX.sendButton(0, true);
        } else {
          VX.sendPosition(e.clientX, e.clientY);
          VX.sendButton(VX.gameButton(e.button), true);
        }
        // Releases outside the picture, or outside a host page's frame,
        // still come here.
        try { area.setPointerCapture(e.pointerId); } catch (err) {}
        e.preventDefault();
      });
      window.addEventListener('pointermove', function(e) {
        if (e.pointerType === 'mouse') {
          VX.sendPosition(e.clientX, e.clientY);
          // A second button pressed while another is held comes as a move
          // (pointerdown is for the first only), and so does a release
          // before the last one, or one the page never heard of (outside
          // the window).
          [0, 1, 2].forEach(function(b) {
            var domBit = b === 0 ? 1 : b === 1 ? 2 : 4;  // game button -> buttons bit
            var held = !!(e.buttons & domBit);
            if (held && !(VX.buttons & (1 << b))) {
              if (e.button !== -1 && VX.gameButton(e.button) === b && VX.onGameArea(e.target)) {
                VX.unlockAudio();
                VX.sendButton(b, true);
              }
            } else if (!held && (VX.buttons & (1 << b))) {
              VX.sendButton(b, false);
            }
          });
        } else if (e.pointerId === VX.touchId) {
          VX.sendPosition(e.clientX, e.clientY);
        }
      });
      var up = function(e) {
        if (e.pointerType === 'mouse') {
          VX.sendPosition(e.clientX, e.clientY);
          VX.sendButton(VX.gameButton(e.button), false);
        } else if (e.pointerId === VX.touchId) {
          if (e.type === 'pointerup') VX.sendPosition(e.clientX, e.clientY);
          VX.touchId = null;
          VX.sendButton(0, false);
        }
      };
      window.addEventListener('pointerup', up);
      window.addEventListener('pointercancel', up);
      area.addEventListener('contextmenu', function(e) { if (VX.onGameArea(e.target)) e.preventDefault(); });
      window.addEventListener('blur', function() {
        VX.blurred = true;
        VX.releaseAll();
      });
      window.addEventListener('focus', function() {
        VX.blurred = false;
        VX.wakeWaiters();
      });
      document.addEventListener('visibilitychange', function() {
        if (document.hidden) VX.releaseAll();
        VX.wakeWaiters();
      });
      ['touchend', 'click'].forEach(function(type) {
        window.addEventListener(type, function() { VX.unlockAudio(); }, true);
      });
    },

    // --- sound -----------------------------------------------------------

    // Sounds longer than this many bytes are music: music that could not
    // start when the game played it (its file still arriving, the browser
    // waiting for a gesture) starts from where it would be by now. An effect
    // not ready this many milliseconds after its play is dropped instead.
    longSound: 100000,
    lateEffect: 50,
    // Every sound is decoded as soon as its bytes are in (decodeAudioData
    // works off the page's thread), one at a time, a sound the game waits
    // for first. Decoded samples are kept up to the budget below; past it,
    // nothing more is decoded ahead, and a decoding the game needs makes the
    // silent music played longest ago give its samples up (decoded again
    // when next played).
    decodedBudget: 72 * 1024 * 1024,
    decodingNow: null,

    // The site's sounds arrive while the game runs (Module.vexmoorSounds,
    // in the order the game needs them), fetched one after another so that
    // each comes as early as the link allows.
    fetchQueue: [],
    fetchingNow: null,
    fetchStarted: false,
    fetchedBytes: 0,
    fetchTotal: 0,
    settled: false,

    // Decoding needs no permission: an OfflineAudioContext decodes from
    // the start. The AudioContext that plays is made at the first key
    // press, click or touch, when the browser lets it start.
    startAudio: function() {
      var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
      if (!Offline || !(window.AudioContext || window.webkitAudioContext)) {
        VX.warn('vexmoor: no Web Audio in this browser; playing without sound');
        return;
      }
      try {
        // The files' own rate: decoding does not resample, and keeps less.
        VX.decoder = new Offline(1, 1, 44100);
      } catch (err) {
        VX.warn('vexmoor: no audio (' + err + '); playing without sound');
      }
    },

    unlockAudio: function() {
      if (VX.stopped || !VX.decoder) return;
      if (!VX.audio) {
        var AudioContext = window.AudioContext || window.webkitAudioContext;
        try {
          VX.audio = new AudioContext({sampleRate: 44100});
        } catch (err) {
          try { VX.audio = new AudioContext(); } catch (err2) {
            VX.warn('vexmoor: no audio (' + err2 + '); playing without sound');
            VX.decoder = null;
            return;
          }
        }
        VX.audio.onstatechange = function() {
          if (VX.audio && VX.audio.state === 'running') VX.sounds.forEach(VX.startWaitingVoices);
        };
        if (VX.audio.state === 'running') VX.sounds.forEach(VX.startWaitingVoices);
      }
      if (VX.audio.state === 'suspended' && !VX.suspendedByUs) VX.audio.resume();
    },

    newSound: function(path, size, voices, rank) {
      var sound = {
        path: path,
        size: size,
        music: size > VX.longSound,
        rank: rank,
        url: null,
        tries: 0,
        bytes: null,
        buffer: null,
        givenUp: false,
        failed: false,
        next: 0,
        lastPlayed: 0,
        voices: []
      };
      for (var i = 0; i < voices; ++i) sound.voices.push({sounding: false, source: null, startedAt: 0, beforeGesture: false});
      return sound;
    },

    // Played, and not sounding yet.
    waitedFor: function(sound) {
      return sound.voices.some(function(v) { return v.sounding && !v.source; });
    },

    fail: function(sound, why) {
      sound.failed = true;
      sound.bytes = null;
      sound.voices.forEach(function(v) { v.sounding = false; });
      VX.warn('vexmoor: ' + why);
    },

    progress: function() {
      if (Module['onSoundProgress']) Module['onSoundProgress'](VX.fetchedBytes, VX.fetchTotal);
    },

    fetchNext: function() {
      if (VX.fetchingNow || VX.stopped) return;
      var queue = VX.fetchQueue;
      if (!queue.length) {
        if (!VX.settled && Module['onSoundsSettled']) Module['onSoundsSettled']();
        VX.settled = true;
        return;
      }
      var at = queue.findIndex(VX.waitedFor);
      var sound = queue.splice(at < 0 ? 0 : at, 1)[0];
      VX.fetchingNow = sound;
      var counted = 0;
      fetch(sound.url).then(function(response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        if (!response.body || !response.body.getReader) return response.arrayBuffer();
        // Read piece by piece, for the page's loading line.
        var reader = response.body.getReader(), parts = [];
        var read = function() {
          return reader.read().then(function(r) {
            if (r.done) {
              var all = new Uint8Array(counted), at = 0;
              parts.forEach(function(p) { all.set(p, at); at += p.length; });
              return all.buffer;
            }
            parts.push(r.value);
            counted += r.value.length;
            VX.fetchedBytes += r.value.length;
            VX.progress();
            return read();
          });
        };
        return read();
      }).then(function(bytes) {
        VX.fetchingNow = null;
        if (VX.stopped) return;
        VX.fetchedBytes += sound.size - counted;
        VX.progress();
        VX.arrived(sound, bytes);
        VX.fetchNext();
      }, function(err) {
        VX.fetchingNow = null;
        if (VX.stopped) return;
        VX.fetchedBytes -= counted;
        if (++sound.tries < 3) {
          // Tried again shortly, first among the rest.
          queue.unshift(sound);
          setTimeout(VX.fetchNext, 1000 * sound.tries);
          return;
        }
        VX.fetchedBytes += sound.size;
        VX.progress();
        VX.fail(sound, 'cannot load sound "' + sound.path + '": ' + (err && err.message || err));
        VX.fetchNext();
      });
    },

    // The bytes of a fetched sound: checked as loadSound checks a file.
    arrived: function(sound, bytes) {
      var size = bytes.byteLength, ok = 0;
      var at = size > 0 ? Module['_malloc'](size) : 0;
      if (at) {
        HEAPU8.set(new Uint8Array(bytes), at);
        ok = Module['_vexmoor_web_sound_check'](at, size);
        Module['_free'](at);
      }
      if (!ok) {
        VX.fail(sound, 'cannot load sound "' + sound.path + '": not a playable MP3');
        return;
      }
      sound.bytes = bytes;
      sound.size = size;
      sound.music = size > VX.longSound;
      VX.decodeNext();
    },

    decodedBytes: function(sound) {
      var b = sound && sound.buffer;
      return b ? b.length * b.numberOfChannels * 4 : 0;
    },

    decodedTotal: function() {
      return VX.sounds.reduce(function(n, s) { return n + VX.decodedBytes(s); }, 0);
    },

    // The budget exceeded: the silent music played longest ago (other than
    // `keep`) gives its samples up.
    keepWithinBudget: function(keep) {
      while (VX.decodedTotal() > VX.decodedBudget) {
        var oldest = null;
        VX.sounds.forEach(function(other) {
          if (other && other !== keep && other.buffer && other.music && !VX.waitedFor(other) &&
              !other.voices.some(function(v) { return v.source; }) &&
              (!oldest || other.lastPlayed < oldest.lastPlayed)) {
            oldest = other;
          }
        });
        if (!oldest) return;
        oldest.buffer = null;
        oldest.givenUp = true;
      }
    },

    // Starts the next decoding: a sound the game waits for, else (within
    // the budget) the first in the order of need.
    decodeNext: function() {
      if (VX.decodingNow || !VX.decoder || VX.stopped) return;
      var ready = VX.sounds.filter(function(s) { return s && s.bytes && !s.buffer && !s.failed; });
      var sound = ready.filter(VX.waitedFor)[0];
      var ahead = !sound;
      if (ahead) {
        if (VX.decodedTotal() >= VX.decodedBudget) return;
        sound = ready.filter(function(s) { return !s.givenUp; }).sort(function(a, b) { return a.rank - b.rank; })[0];
        if (!sound) return;
      }
      VX.decodingNow = sound;
      var done = function(buffer) {
        VX.decodingNow = null;
        if (VX.stopped) return;
        sound.buffer = buffer;
        if (!sound.music) sound.bytes = null;  // never given up: decoded once
        if (ahead && VX.decodedTotal() > VX.decodedBudget && !VX.waitedFor(sound)) {
          sound.buffer = null;
          sound.givenUp = true;
        } else {
          VX.keepWithinBudget(sound);
          VX.startWaitingVoices(sound);
        }
        VX.decodeNext();
      };
      var failed = function() {
        VX.decodingNow = null;
        if (VX.stopped) return;
        VX.fail(sound, 'cannot decode sound "' + sound.path + '"; it stays silent');
        VX.decodeNext();
      };
      try {
        // decodeAudioData takes the bytes away: music keeps a copy, should
        // its samples be given up and decoded again.
        var promise = VX.decoder.decodeAudioData(sound.music ? sound.bytes.slice(0) : sound.bytes, done, failed);
        if (promise && promise.catch) promise.catch(function() {});
      } catch (err) {
        failed();
      }
    },

    // Starts the voice if its sound is ready, at the point where it should
    // be by now (music, and any sound held back for want of a gesture); a
    // voice that should already have ended stays silent, and so does an
    // effect that comes late.
    startVoice: function(sound, voice) {
      var a = VX.audio;
      if (!voice.sounding || voice.source) return;
      if (!sound.buffer) {
        VX.decodeNext();  // started when its bytes are in and decoded
        return;
      }
      if (!a || a.state !== 'running') return;
      var late = VX.clock() - voice.startedAt;
      var offset = 0;
      if (sound.music || voice.beforeGesture) {
        offset = late / 1000;
      } else if (late > VX.lateEffect) {
        voice.sounding = false;
        return;
      }
      if (offset >= sound.buffer.duration) {
        voice.sounding = false;
        return;
      }
      var source = a.createBufferSource();
      source.buffer = sound.buffer;
      source.connect(a.destination);
      source.onended = function() {
        if (voice.source === source) {
          voice.source = null;
          voice.sounding = false;
        }
      };
      voice.source = source;
      source.start(0, offset > 0.03 ? offset : 0);
    },

    startWaitingVoices: function(sound) {
      if (sound) sound.voices.forEach(function(v) { VX.startVoice(sound, v); });
    },

    silence: function(voice) {
      voice.sounding = false;
      var source = voice.source;
      voice.source = null;
      if (source) {
        source.onended = null;
        try { source.stop(); } catch (err) {}
        source.disconnect();
      }
    }
  },

  vexmoor_js_start__deps: ['$VX'],
  vexmoor_js_start: function() {
    var canvas = document.getElementById('screen');
    var context = canvas && canvas.getContext ? canvas.getContext('2d') : null;
    if (!context) {
      VX.warn('vexmoor: cannot draw: the page has no canvas with a 2D context');
      return -1;
    }
    VX.canvas = canvas;
    VX.context = context;
    VX.frame = null;
    VX.stopped = false;
    VX.installInput();
    VX.startAudio();
    return 0;
  },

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
        // The back buffer itself, seen through an ImageData (made again
        // only when the wasm memory has grown and moved).
        if (!VX.frame || VX.frame.data.buffer !== HEAPU8.buffer || VX.frame.data.byteOffset !== pixels) {
          VX.frame = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, 640 * 480 * 4), 640, 480);
        }
        VX.context.putImageData(VX.frame, 0, 0);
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
      setTimeout(wakeUp, milliseconds);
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
      VX.inactiveSince = performance.now();
      var a = VX.audio;
      if (a && a.state === 'running') {
        VX.suspendedByUs = true;
        a.suspend();
      }
      // Events wake the wait; the timer catches a focus that came back
      // without one.
      var timer = setInterval(VX.wakeWaiters, 250);
      VX.waiters.push(function() {
        clearInterval(timer);
        VX.inactiveTotal += performance.now() - VX.inactiveSince;
        VX.inactiveSince = 0;
        if (VX.suspendedByUs) {
          VX.suspendedByUs = false;
          if (VX.audio) VX.audio.resume();
        }
        wakeUp();
      });
    });
  },

  vexmoor_js_set_title: function(text) {
    document.title = UTF8ToString(text);
  },

  vexmoor_js_show_cursor__deps: ['$VX'],
  vexmoor_js_show_cursor: function(on) {
    if (VX.canvas) VX.canvas.style.cursor = on ? '' : 'none';
  },

  vexmoor_js_warn__deps: ['$VX'],
  vexmoor_js_warn: function(line) {
    VX.warn(UTF8ToString(line));
  },

  vexmoor_js_log: function(line) {
    console.log(UTF8ToString(line));
  },

  vexmoor_js_sound_load__deps: ['$VX'],
  vexmoor_js_sound_load: function(index, path, bytes, size, voices) {
    var sound = VX.newSound(UTF8ToString(path), size, voices, index);
    sound.bytes = HEAPU8.slice(bytes, bytes + size).buffer;
    VX.sounds[index] = sound;
    // Once the game has loaded its sounds and is running.
    setTimeout(VX.decodeNext, 0);
  },

  vexmoor_js_sound_fetch__deps: ['$VX'],
  vexmoor_js_sound_fetch: function(index, path, voices) {
    var table = Module['vexmoorSounds'] || [];
    var name = UTF8ToString(path);
    var rank = table.findIndex(function(e) { return e.path === name; });
    if (rank < 0 || VX.stopped || typeof fetch !== 'function') return 0;
    var sound = VX.newSound(name, table[rank].size, voices, rank);
    sound.url = table[rank].url;
    VX.sounds[index] = sound;
    VX.fetchTotal += sound.size;
    VX.fetchQueue.push(sound);
    VX.fetchQueue.sort(function(a, b) { return a.rank - b.rank; });
    if (!VX.fetchStarted) {
      // Once the game has loaded its sounds and is running.
      VX.fetchStarted = true;
      setTimeout(VX.fetchNext, 0);
    }
    return 1;
  },

  vexmoor_js_sound_play__deps: ['$VX'],
  vexmoor_js_sound_play: function(index) {
    var sound = VX.sounds[index];
    if (!sound || sound.failed || !VX.decoder) return;
    // A new music ends the scene of any music still waiting to start.
    if (sound.music) {
      VX.sounds.forEach(function(other) {
        if (other && other !== sound && other.music) {
          other.voices.forEach(function(v) { if (!v.source) v.sounding = false; });
        }
      });
    }
    // The next voice in turn, cut off and started over if still sounding.
    var voice = sound.voices[sound.next];
    sound.next = (sound.next + 1) % sound.voices.length;
    VX.silence(voice);
    voice.sounding = true;
    voice.startedAt = VX.clock();
    sound.lastPlayed = voice.startedAt;
    voice.beforeGesture = !VX.audio || VX.audio.state !== 'running';
    VX.startVoice(sound, voice);
  },

  vexmoor_js_sound_stop__deps: ['$VX'],
  vexmoor_js_sound_stop: function(index) {
    var sound = VX.sounds[index];
    if (sound) sound.voices.forEach(VX.silence);
  },

  vexmoor_js_stop__deps: ['$VX'],
  vexmoor_js_stop: function() {
    VX.sounds.forEach(function(sound) { if (sound) sound.voices.forEach(VX.silence); });
    VX.sounds = [];
    VX.fetchQueue = [];
    VX.releaseAll();
    VX.stopped = true;
    if (VX.audio) {
      try { VX.audio.close(); } catch (err) {}
      VX.audio = null;
    }
    VX.decoder = null;
  },

  vexmoor_js_seed: function() {
    return Date.now() + performance.now();
  }
});
