// The web platform's JavaScript: sound (Web Audio). Decoding, voices,
// and plays that wait for their sound or for a gesture (library_vexmoor_page.js
// says how the files fit together).

mergeInto(LibraryManager.library, {
  // This file's part of VX, the state and helpers the web platform's
  // JavaScript files share (each adds its own; the order does not matter).
  $VX: Object.assign(LibraryManager.library.$VX || {}, {
    // Sound.
    decoder: null,
    audio: null,
    // Every voice goes through this gain: 0 while the sound is muted.
    master: null,
    muted: false,
    // The game's pause holds every voice where it is.
    soundHeld: false,
    suspendedByUs: false,
    // The browser has let the AudioContext run once (it holds sound back
    // until a key press, click or touch on the page; a controller's press
    // does not count in every browser).
    audioAllowed: false,
    sounds: [],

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
        VX.master = VX.audio.createGain();
        VX.master.gain.value = VX.muted ? 0 : 1;
        VX.master.connect(VX.audio.destination);
        VX.audio.onstatechange = function() {
          if (!VX.audio || VX.audio.state !== 'running') return;
          if (!VX.audioAllowed) VX.audioAllowed = true, VX.showSoundState();
          // A start the browser allowed only after the pause began waits
          // for the pause to end.
          if (!VX.audioWanted()) VX.fitAudio(); else VX.sounds.forEach(VX.startWaitingVoices);
        };
        VX.fitAudio();
        if (VX.audio.state === 'running') {
          VX.audioAllowed = true;
          VX.showSoundState();
          VX.sounds.forEach(VX.startWaitingVoices);
        }
      }
      // Until the browser has allowed sound, every gesture asks, also one
      // made while paused: the leave it gives is kept (the pause suspends
      // the context again at once, and the end of the pause resumes it).
      if (VX.audio.state === 'suspended' && !VX.suspendedByUs && (VX.audioWanted() || !VX.audioAllowed)) {
        VX.audio.resume();
      }
    },

    // The sound runs unless the page is inactive or the game's pause holds
    // it; either suspends the AudioContext, and it resumes only once
    // neither does (leaving the page while paused stays paused).
    audioWanted: function() {
      return !VX.waitingInactive && !VX.soundHeld;
    },

    fitAudio: function() {
      var a = VX.audio;
      if (!a) return;
      if (!VX.audioWanted()) {
        if (a.state === 'running') {
          VX.suspendedByUs = true;
          a.suspend();
        }
      } else if (VX.suspendedByUs) {
        VX.suspendedByUs = false;
        a.resume();
      }
    },

    // Muting sets the master gain at once; the voices run on unheard, so
    // what comes back is where each would be now.
    setMuted: function(muted) {
      VX.muted = !!muted;
      if (VX.master) VX.master.gain.value = VX.muted ? 0 : 1;
      VX.showSoundState();
    },

    // Sound held back by the browser for want of a gesture: the game plays
    // it, nobody hears it yet.
    soundWaiting: function() {
      return !!VX.decoder && !VX.stopped && !VX.audioAllowed;
    },

    // The page's sound button shows the mute switch, or that the sound
    // waits for a key press, click or touch (a player on a controller alone
    // would otherwise never learn why nothing is heard).
    showSoundState: function() {
      var button = document.getElementById('sound');
      if (!button) return;
      var waiting = VX.soundWaiting();
      button.toggleAttribute('data-waiting', waiting);
      button.setAttribute('aria-pressed', VX.muted ? 'true' : 'false');
      button.setAttribute('aria-label', waiting ? 'Tap for sound' : 'Mute');
      button.title = waiting ? 'Tap for sound: the browser plays it only after a key, click or touch'
                   : VX.muted ? 'Sound is off: turn it on (M)' : 'Sound is on: turn it off (M)';
    },

    // The page's sound button: the same state as the M key. While the sound
    // waits for a gesture, its click is that gesture and nothing more.
    installSoundButton: function() {
      var button = document.getElementById('sound');
      if (button && !button.vexmoorWired) {
        button.vexmoorWired = true;
        // Whether it was waiting is read as the press begins: the page's own
        // listeners, which come after, let the sound start.
        var asks = false;
        var look = function() { asks = VX.soundWaiting(); };
        button.addEventListener('pointerdown', look);
        button.addEventListener('keydown', look);
        button.addEventListener('click', function() {
          if (asks || VX.soundWaiting()) VX.unlockAudio();
          else if (!VX.stopped) Module['_vexmoor_web_sound_button']();
          asks = false;
          if (VX.canvas) VX.canvas.focus({preventScroll: true});
        });
      }
      VX.showSoundState();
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

    // Played, and not sounding yet: a music, or a sound held back for a
    // gesture, until it starts; an effect only while it may still start
    // (one later than lateEffect is dropped when it comes).
    waitedFor: function(sound) {
      var now = VX.clock();
      return sound.voices.some(function(v) {
        return v.sounding && !v.source && (sound.music || v.beforeGesture || now - v.startedAt <= VX.lateEffect);
      });
    },

    fail: function(sound, why) {
      sound.failed = true;
      sound.bytes = null;
      sound.voices.forEach(function(v) { v.sounding = false; });
      VX.warn('vexmoor: ' + why);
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
      source.connect(VX.master || a.destination);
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
  }),

  vexmoor_js_sound_load__deps: ['$VX'],
  vexmoor_js_sound_load: function(index, path, bytes, size, voices) {
    var sound = VX.newSound(UTF8ToString(path), size, voices, index);
    sound.bytes = HEAPU8.slice(bytes, bytes + size).buffer;
    VX.sounds[index] = sound;
    // Once the game has loaded its sounds and is running.
    setTimeout(VX.decodeNext, 0);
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

  vexmoor_js_sound_hold__deps: ['$VX'],
  vexmoor_js_sound_hold: function(held) {
    held = !!held;
    if (held === VX.soundHeld) return;
    VX.soundHeld = held;
    // Time held does not count for a voice still waiting to start.
    if (held) VX.stopClock(); else VX.startClock();
    VX.fitAudio();
  },

  vexmoor_js_sound_mute__deps: ['$VX'],
  vexmoor_js_sound_mute: function(muted) {
    VX.setMuted(muted);
  },

  vexmoor_js_sound_stop__deps: ['$VX'],
  vexmoor_js_sound_stop: function(index) {
    var sound = VX.sounds[index];
    if (sound) sound.voices.forEach(VX.silence);
  }
});
