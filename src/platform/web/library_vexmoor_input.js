// The web platform's JavaScript: keyboard, mouse, touch and the page's
// direction pad, as the game reads them (library_vexmoor_page.js says how
// the files fit together).

mergeInto(LibraryManager.library, {
  // This file's part of VX, the state and helpers the web platform's
  // JavaScript files share (each adds its own; the order does not matter).
  $VX: Object.assign(LibraryManager.library.$VX || {}, {
    // Input as the page sees it; the levels the game reads are kept by
    // the C++ half (press latch).
    keyboard: {},
    pad: {},
    held: {},
    buttons: 0,
    touchId: null,
    enterTaken: false,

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
    }
  })
});
