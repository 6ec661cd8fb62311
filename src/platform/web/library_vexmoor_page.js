// The web platform's JavaScript (emcc --js-library, one file per concern,
// as the SDL backend is split): the page. The canvas and the page's state,
// the console, the start and end of the game, and the random seed.
// The C++ half calls the vexmoor_js_* functions; events call back into it
// through the exported vexmoor_web_* functions. The other files: pacing,
// input, sound and files (library_vexmoor_*.js).

mergeInto(LibraryManager.library, {
  // This file's part of VX, the state and helpers the web platform's
  // JavaScript files share (each adds its own; the order does not matter).
  $VX: Object.assign(LibraryManager.library.$VX || {}, {
    canvas: null,
    context: null,
    frame: null,
    stopped: false,
    firstFrameShown: false,

    warn: function(text) {
      console.warn(text);
      Module['lastWarning'] = text;  // for the page's message should the game stop
    },

    setState: function(state) {
      if (document.body) document.body.dataset.state = state;
    }
  }),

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
    VX.framePixels = 0;
    VX.stopped = false;
    VX.installInput();
    VX.startAudio();
    VX.installSoundButton();
    return 0;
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
    VX.master = null;
    VX.decoder = null;
    VX.showSoundState();
  },

  vexmoor_js_seed: function() {
    return Date.now() + performance.now();
  }
});
