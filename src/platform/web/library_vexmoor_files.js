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
