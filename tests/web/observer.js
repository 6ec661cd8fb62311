// Injected by the tests before the page's own scripts (DevTools protocol,
// Page.addScriptToEvaluateOnNewDocument): wraps the browser's own prototypes
// to record what the page does with sound, the canvas and the console, in
// window.__vexmoorTest. The shipped page knows nothing of it.
(() => {
  if (window.__vexmoorTest) return;
  const now = () => performance.now();
  const log = [];
  const T = window.__vexmoorTest = {
    log, presents: 0, presentTimes: [], contexts: [], memories: [], decoded: [],
    audioStates() { return T.contexts.map((c) => c.state); },
    wasmBytes() { return T.memories.reduce((n, m) => n + m.buffer.byteLength, 0); },
    decodedBytes() { return T.decoded.reduce((n, b) => n + b.length * b.numberOfChannels * 4, 0); },
  };
  const wrap = (proto, name, before) => {
    const original = proto && proto[name];
    if (typeof original !== 'function') return;
    proto[name] = function (...args) { return before.call(this, original, args); };
  };

  // The console, and errors nobody caught.
  for (const level of ['log', 'info', 'warn', 'error']) {
    wrap(console, level, function (original, args) {
      log.push({ t: now(), what: 'console', level, text: args.map(String).join(' ') });
      return original.apply(this, args);
    });
  }
  addEventListener('error', (e) => log.push({ t: now(), what: 'console', level: 'uncaught', text: String(e.message) }));

  // Visibility and focus, to tell what happened while the page was hidden.
  document.addEventListener('visibilitychange', () => log.push({ t: now(), what: 'visibility', state: document.visibilityState }));
  addEventListener('blur', () => log.push({ t: now(), what: 'blur' }));
  addEventListener('focus', () => log.push({ t: now(), what: 'focus' }));

  // Mouse presses, releases and moves as the page received them, with the
  // number of frames presented by then (did a frame fall between two?).
  for (const type of ['pointerdown', 'pointerup', 'pointermove']) {
    addEventListener(type, (e) => log.push({ t: now(), what: 'pointer', type, x: e.clientX, y: e.clientY, presents: T.presents }), true);
  }

  // Frames shown: each one the game hands the page (the page's
  // Module.vexmoorShowFrame, caught as the page sets window.Module), with
  // what puts it on the canvas, which a picture drawn apart between whole
  // sizes leaves behind until needed: T.put() before reading the canvas.
  // A page without that hook (an older build): frames put on the canvas.
  const shown = () => { T.presents += 1; T.presentTimes.push(now()); };
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      if (m && typeof m.vexmoorShowFrame === 'function' && !T.watched) {
        T.watched = true;
        const show = m.vexmoorShowFrame;
        m.vexmoorShowFrame = function (pixels, put) {
          shown();
          T.put = put;
          return show.apply(this, arguments);
        };
      }
      module = m;
    },
  });
  wrap(window.CanvasRenderingContext2D && CanvasRenderingContext2D.prototype, 'putImageData', function (original, args) {
    if (!T.watched) shown();
    return original.apply(this, args);
  });

  // Sound: each decoded buffer remembers the byte size of the file it came
  // from, which names the file; every start and stop is logged with it.
  const sizes = new WeakMap();
  const AC = window.AudioContext || window.webkitAudioContext;
  if (AC) {
    const Watched = class extends AC {
      constructor(...args) {
        super(...args);
        T.contexts.push(this);
        log.push({ t: now(), what: 'context', state: this.state });
        this.addEventListener('statechange', () => log.push({ t: now(), what: 'statechange', state: this.state }));
      }
    };
    window.AudioContext = Watched;
    if (window.webkitAudioContext) window.webkitAudioContext = Watched;
  }
  const BAC = window.BaseAudioContext || AC;
  wrap(BAC && BAC.prototype, 'decodeAudioData', function (original, [data, ok, fail]) {
    const bytes = data ? data.byteLength : -1;
    const keep = (buffer) => { sizes.set(buffer, bytes); T.decoded.push(buffer); log.push({ t: now(), what: 'decoded', bytes, seconds: buffer.duration }); };
    log.push({ t: now(), what: 'decode', bytes });
    const result = original.call(this, data, ok && ((b) => { keep(b); ok(b); }), fail);
    if (!ok && result && result.then) result.then(keep, () => log.push({ t: now(), what: 'decodefailed', bytes }));
    return result;
  });
  // A start also records its offset into the sound (seconds; 0 when none).
  const sourceEvent = (what) => function (original, args) {
    log.push({ t: now(), what, bytes: this.buffer ? (sizes.get(this.buffer) ?? -1) : -1, state: this.context.state,
               offset: what === 'start' ? Number(args[1] || 0) : undefined });
    return original.apply(this, args);
  };
  wrap(window.AudioBufferSourceNode && AudioBufferSourceNode.prototype, 'start', sourceEvent('start'));
  wrap(window.AudioBufferSourceNode && AudioBufferSourceNode.prototype, 'stop', sourceEvent('stop'));
  for (const name of ['suspend', 'resume']) {
    wrap(AC && AC.prototype, name, function (original, args) {
      log.push({ t: now(), what: name, state: this.state });
      return original.apply(this, args);
    });
  }
  // What reaches the loudspeaker: everything connected to a context's
  // destination is also connected to an analyser, whose loudest sample over
  // its last 2048 frames T.loudness() reports (0 for silence).
  const analysers = new WeakMap();
  wrap(window.AudioNode && AudioNode.prototype, 'connect', function (original, args) {
    const result = original.apply(this, args);
    const context = this.context;
    if (context && args[0] === context.destination && !(this instanceof AnalyserNode)) {
      let analyser = analysers.get(context);
      if (!analyser) {
        analyser = context.createAnalyser();
        analyser.fftSize = 2048;
        analysers.set(context, analyser);
        T.analysers = (T.analysers || []).concat([analyser]);
      }
      original.call(this, analyser);
    }
    return result;
  });
  T.loudness = () => {
    let loudest = 0;
    for (const a of T.analysers || []) {
      const samples = new Float32Array(a.fftSize);
      a.getFloatTimeDomainData(samples);
      for (const v of samples) loudest = Math.max(loudest, Math.abs(v));
    }
    return loudest;
  };

  // Music streamed through a media element instead, if the page does that.
  for (const name of ['play', 'pause']) {
    wrap(window.HTMLMediaElement && HTMLMediaElement.prototype, name, function (original, args) {
      log.push({ t: now(), what: 'media' + name, src: String(this.currentSrc || this.src).slice(0, 200) });
      return original.apply(this, args);
    });
  }

  // The wasm module's memory, for the memory benchmark.
  const remember = (m) => { if (!T.memories.includes(m)) T.memories.push(m); };
  const keepMemory = (result) => {
    const instance = result && (result.instance || result);
    const exports = instance && instance.exports;
    if (exports) for (const v of Object.values(exports)) if (v instanceof WebAssembly.Memory) remember(v);
    return result;
  };
  if (window.WebAssembly) {
    for (const name of ['instantiate', 'instantiateStreaming']) {
      wrap(WebAssembly, name, function (original, args) {
        return original.apply(this, args).then(keepMemory);
      });
    }
    const OriginalMemory = WebAssembly.Memory;
    WebAssembly.Memory = function (...args) { const m = new OriginalMemory(...args); remember(m); return m; };
    WebAssembly.Memory.prototype = OriginalMemory.prototype;
  }
})();
