// The web platform's JavaScript: keyboard, mouse, touch, the page's
// direction pad and game controllers, as the game reads them
// (library_vexmoor_page.js says how the files fit together).

mergeInto(LibraryManager.library, {
  // This file's part of VX, the state and helpers the web platform's
  // JavaScript files share (each adds its own; the order does not matter).
  $VX: Object.assign(LibraryManager.library.$VX || {}, {
    // Input as the page sees it. The levels the game reads, the sources
    // combined, the sticks' rules and the press latch, are the C++ half's
    // (web_input.cpp, with platform/common/key_levels, as on the desktop).
    buttons: 0,
    touchId: null,
    enterTaken: false,

    keyCodes: {
      'Escape': 0x01, 'Enter': 0x1C, 'Space': 0x39,
      'ArrowUp': 0xC8, 'ArrowLeft': 0xCB, 'ArrowRight': 0xCD, 'ArrowDown': 0xD0,
      'KeyP': 0x19, 'KeyM': 0x32
    },

    // A source holds a key or lets go of it (key_levels.h's sources).
    keyboardSource: 1,
    pagePadSource: 2,
    sendKey: function(code, source, down) {
      if (VX.stopped) return;
      Module['_vexmoor_web_key'](code, source, down ? 1 : 0);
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

    // Nothing stays held, and nothing is owed, when the page loses the focus.
    releaseAll: function() {
      VX.buttons = 0;
      VX.touchId = null;
      VX.enterTaken = false;
      VX.padHeld = [false, false, false, false];
      if (!VX.stopped) Module['_vexmoor_web_forget']();
    },

    // The page's direction pad: which arrows its touch holds.
    padHeld: [false, false, false, false],
    setPad: function(up, down, left, right) {
      var codes = VX.keyCodes;
      [[codes.ArrowUp, up], [codes.ArrowDown, down], [codes.ArrowLeft, left], [codes.ArrowRight, right]].forEach(function(arrow, i) {
        var held = !!arrow[1];
        if (VX.padHeld[i] === held) return;
        VX.padHeld[i] = held;
        VX.sendKey(arrow[0], VX.pagePadSource, held);
      });
    },

    // Game controllers (the Gamepad API, which has no events for buttons),
    // read once a frame as the frame's key levels are latched, and through
    // and at the end of a pause. Each pad's buttons and left stick go to the
    // C++ half as they stand, which combines every pad (so two pads, or two
    // views of one, never fight; a pad gone from the list lets go of all it
    // held) and turns the stick into arrows by the rules the desktop uses.
    noControllers: false,
    maxPads: 8,
    // The standard layout's buttons as key_levels.h's bits: A, Back, Start,
    // the D-pad.
    standardButtons: [[0, 1 << 4], [8, 1 << 6], [9, 1 << 5], [12, 1 << 0], [13, 1 << 1], [14, 1 << 2], [15, 1 << 3]],

    buttonHeld: function(button) {
      return !!button && (typeof button === 'object' ? !!button.pressed : button > 0.5);
    },

    // One pad's buttons. A pad without the standard mapping still steers
    // with its first stick and confirms with its first button.
    padButtons: function(pad) {
      var buttons = pad.buttons || [];
      var bits = 0;
      if (pad.mapping === 'standard') {
        VX.standardButtons.forEach(function(b) { if (VX.buttonHeld(buttons[b[0]])) bits |= b[1]; });
      } else if (VX.buttonHeld(buttons[0])) {
        bits |= 1 << 4;
      }
      return bits;
    },

    // The pads as they are now. A page whose frame forbids gamepads (the
    // call throws) or a browser without the API plays on without them.
    pollControllers: function() {
      if (VX.stopped || VX.noControllers) return;
      var pads = null;
      try {
        pads = navigator.getGamepads ? navigator.getGamepads() : null;
      } catch (err) {
        pads = null;
      }
      if (!pads) {
        VX.noControllers = true;
        return;
      }
      for (var i = 0; i < VX.maxPads; ++i) {
        var pad = i < pads.length ? pads[i] : null;
        if (pad && pad.connected !== false) {
          var axes = pad.axes || [];
          Module['_vexmoor_web_pad'](i, 1, VX.padButtons(pad), +axes[0] || 0, +axes[1] || 0);
        } else {
          Module['_vexmoor_web_pad'](i, 0, 0, 0, 0);
        }
      }
      if (Module['_vexmoor_web_pads_settle']()) {
        // A new press: the player is on a controller (the page hides its
        // touch pad), and the sound may start if the browser counts it.
        VX.unlockAudio();
        if (Module['onControllerUse']) Module['onControllerUse']();
      }
    },

    // A press on the page that is not one of its own controls.
    onGameArea: function(target) {
      return !(target && target.closest && target.closest('#fullscreen, #sound, #pad, #message'));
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
        if ((code === VX.keyCodes.KeyP || code === VX.keyCodes.KeyM) && (e.ctrlKey || e.metaKey || e.altKey)) return;  // Ctrl+P prints
        e.preventDefault();
        if (code === VX.keyCodes.Enter && VX.enterTaken) return;
        VX.sendKey(code, VX.keyboardSource, true);
      });
      window.addEventListener('keyup', function(e) {
        var code = VX.keyCodes[e.code];
        if (code === undefined) return;
        e.preventDefault();
        if (code === VX.keyCodes.Enter) VX.enterTaken = false;
        VX.sendKey(code, VX.keyboardSource, false);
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
    }
  }),

  vexmoor_js_poll_controllers__deps: ['$VX'],
  vexmoor_js_poll_controllers: function() {
    VX.pollControllers();
  }
});
