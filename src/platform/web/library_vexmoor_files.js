// The web platform's JavaScript: the site's files that arrive while the
// game runs (its sounds), fetched in the order the game needs them
// (library_vexmoor_page.js says how the files fit together).

mergeInto(LibraryManager.library, {
  // This file's part of VX, the state and helpers the web platform's
  // JavaScript files share (each adds its own; the order does not matter).
  $VX: Object.assign(LibraryManager.library.$VX || {}, {
    // The site's sounds arrive while the game runs (Module.vexmoorSounds,
    // in the order the game needs them), fetched one after another so that
    // each comes as early as the link allows.
    fetchQueue: [],
    fetchingNow: null,
    fetchStarted: false,
    fetchedBytes: 0,
    fetchTotal: 0,
    settled: false,
    triedAll: false,
    retryTimer: 0,
    // A download that brings no byte for this long has failed (a server
    // that stalled): it is tried again later, three tries in all, 1 and 2 s
    // after the failures, and the other sounds are fetched meanwhile.
    stallMs: 10000,
    tries: 3,

    progress: function() {
      if (Module['onSoundProgress']) Module['onSoundProgress'](VX.fetchedBytes, VX.fetchTotal);
    },

    // Once every sound has been asked for (arrived, failed, or waiting to
    // be tried again): the page may then register its service worker, whose
    // own download of the site no longer competes with a first one.
    noteTried: function() {
      if (VX.triedAll || !VX.fetchQueue.every(function(s) { return s.tries > 0; })) return;
      VX.triedAll = true;
      if (Module['onSoundsTried']) Module['onSoundsTried']();
    },

    fetchNext: function() {
      if (VX.fetchingNow || VX.stopped) return;
      var queue = VX.fetchQueue;
      if (!queue.length) {
        VX.noteTried();
        if (!VX.settled && Module['onSoundsSettled']) Module['onSoundsSettled']();
        VX.settled = true;
        return;
      }
      clearTimeout(VX.retryTimer);
      VX.retryTimer = 0;
      // A sound the game waits for first, else the first in the order of
      // need; one that failed waits for its next try.
      var now = performance.now();
      var ready = function(s) { return !(s.notBefore > now); };
      var at = queue.findIndex(function(s) { return ready(s) && VX.waitedFor(s); });
      if (at < 0) at = queue.findIndex(ready);
      if (at < 0) {
        var soonest = Math.min.apply(null, queue.map(function(s) { return s.notBefore; }));
        VX.retryTimer = setTimeout(VX.fetchNext, soonest - now);
        return;
      }
      var sound = queue.splice(at, 1)[0];
      VX.fetchingNow = sound;
      var counted = 0;
      var controller = typeof AbortController === 'function' ? new AbortController() : null;
      var stalled = false, timer = 0;
      var arm = function() {
        clearTimeout(timer);
        timer = setTimeout(function() {
          stalled = true;
          if (controller) controller.abort();
        }, VX.stallMs);
      };
      arm();
      fetch(sound.url, controller ? {signal: controller.signal} : {}).then(function(response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        arm();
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
            arm();
            parts.push(r.value);
            counted += r.value.length;
            VX.fetchedBytes += r.value.length;
            VX.progress();
            return read();
          });
        };
        return read();
      }).then(function(bytes) {
        // The page knows every sound's size: a download of another size
        // failed (a server that closed early without having sent a length).
        if (bytes.byteLength !== sound.size) {
          throw new Error('cut short: ' + bytes.byteLength + ' of ' + sound.size + ' bytes');
        }
        return bytes;
      }).then(function(bytes) {
        clearTimeout(timer);
        VX.fetchingNow = null;
        if (VX.stopped) return;
        VX.fetchedBytes += sound.size - counted;
        VX.progress();
        VX.arrived(sound, bytes);
        VX.noteTried();
        VX.fetchNext();
      }, function(err) {
        clearTimeout(timer);
        VX.fetchingNow = null;
        if (VX.stopped) return;
        VX.fetchedBytes -= counted;
        var why = stalled ? 'no data for ' + VX.stallMs / 1000 + ' s' : (err && err.message || err);
        if (++sound.tries < VX.tries) {
          sound.notBefore = performance.now() + 1000 * sound.tries;
          queue.push(sound);
          queue.sort(function(a, b) { return a.rank - b.rank; });
        } else {
          VX.fetchedBytes += sound.size;
          VX.fail(sound, 'cannot load sound "' + sound.path + '": ' + why);
        }
        VX.progress();
        VX.noteTried();
        VX.fetchNext();
      });
    },

    // The bytes of a fetched sound: checked as loadSound checks a file.
    arrived: function(sound, bytes) {
      var size = bytes.byteLength, why = 'not a playable MP3';
      var at = size > 0 ? Module['_malloc'](size) : 0;
      if (at) {
        HEAPU8.set(new Uint8Array(bytes), at);
        var refused = Module['_vexmoor_web_sound_refusal'](at, size);
        why = refused ? UTF8ToString(refused) : null;
        Module['_free'](at);
      }
      if (why) {
        VX.fail(sound, 'cannot load sound "' + sound.path + '": ' + why);
        return;
      }
      sound.bytes = bytes;
      sound.size = size;
      sound.music = size > VX.longSound;
      VX.decodeNext();
    }
  }),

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
  }
});
