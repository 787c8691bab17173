// The page's side of the web platform: the canvas, the typeface, sleeping between events,
// the pointer, the player's level files, the sound and the end of the game.
mergeInto(LibraryManager.library, {
  $Delvaro: {
    waker: null,
    context: null,
    scratch: null,
    coverage: null,
    audio: null,
    canvasContext: function () {
      if (!Delvaro.context) Delvaro.context = Module['canvas'].getContext('2d', {alpha: false});
      return Delvaro.context;
    },
    font: function (size, bold) {
      return size + 'px ' + (bold ? 'DelvaroBold' : 'DelvaroRegular');
    },
    scratchContext: function () {
      if (!Delvaro.scratch) {
        var c = document.createElement('canvas');
        c.width = 64;
        c.height = 64;
        Delvaro.scratch = c.getContext('2d', {willReadFrequently: true});
      }
      return Delvaro.scratch;
    },
    files: function () {
      return Module['delvaroFiles'] || new Map();
    },
  },

  delvaro_canvas_size__deps: ['$Delvaro'],
  delvaro_canvas_size: function (width, height) {
    var c = Module['canvas'];
    var r = c.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    // The canvas holds the screen's real pixels, shown one for one.
    c.width = Math.max(1, Math.floor(r.width * ratio));
    c.height = Math.max(1, Math.floor(r.height * ratio));
    // Held at that size from now on, shown one for one and never stretched.
    c.style.width = (c.width / ratio) + 'px';
    c.style.height = (c.height / ratio) + 'px';
    HEAP32[width >> 2] = c.width;
    HEAP32[height >> 2] = c.height;
    return ratio;
  },

  delvaro_put__deps: ['$Delvaro'],
  delvaro_put: function (pixels, pitch, x, y, w, h) {
    var ctx = Delvaro.canvasContext();
    var image = ctx.createImageData(w, h);
    var out = new Uint32Array(image.data.buffer);
    var from = pixels >> 2;
    var i = 0;
    // XRGB words into the canvas's R, G, B, A bytes.
    for (var row = 0; row < h; ++row) {
      var p = from + row * pitch;
      for (var col = 0; col < w; ++col) {
        var v = HEAPU32[p + col];
        out[i++] = 0xFF000000 | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >>> 16) & 0xFF);
      }
    }
    ctx.putImageData(image, x, y);
    if (Module['onFrame']) Module['onFrame'](x, y, w, h);
  },

  delvaro_wait__deps: ['$Delvaro'],
  delvaro_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      var timer = null;
      var done = false;
      var go = function () {
        if (done) return;
        done = true;
        Delvaro.waker = null;
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      };
      if (ms >= 0) timer = setTimeout(go, ms);
      Delvaro.waker = go;
    });
  },

  delvaro_wake__deps: ['$Delvaro'],
  delvaro_wake: function () {
    var go = Delvaro.waker;
    // The loop goes on once the event that woke it has been handled.
    if (go) Promise.resolve().then(go);
  },

  delvaro_set_cursor: function (visible) {
    Module['canvas'].style.cursor = visible ? '' : 'none';
  },

  delvaro_page_active: function () {
    return document.visibilityState !== 'hidden' && document.hasFocus() ? 1 : 0;
  },

  delvaro_file_size__deps: ['$Delvaro'],
  delvaro_file_size: function (name) {
    var f = Delvaro.files().get(UTF8ToString(name));
    return f ? f.length : -1;
  },

  delvaro_file_read__deps: ['$Delvaro'],
  delvaro_file_read: function (name, buffer, capacity) {
    var f = Delvaro.files().get(UTF8ToString(name));
    if (!f) return -1;
    var n = Math.min(capacity, f.length);
    HEAPU8.set(f.subarray(0, n), buffer);
    return n;
  },

  delvaro_failed: function (reason) {
    if (Module['onFailed']) Module['onFailed'](UTF8ToString(reason));
  },

  delvaro_ended: function () {
    if (Module['onEnded']) Module['onEnded']();
  },

  // What the page's tests see of the boxes: whether one is open, how many were, the text.
  delvaro_box_opened: function (open, text, length) {
    Module['boxOpen'] = !!open;
    if (!open) return;
    Module['boxesShown'] = (Module['boxesShown'] || 0) + 1;
    Module['boxText'] = UTF8ToString(text, length);
  },

  delvaro_ticked: function (ticks) {
    if (Module['onTicked']) Module['onTicked'](ticks);
  },

  delvaro_text_measure__deps: ['$Delvaro'],
  delvaro_text_measure: function (text, length, size, bold) {
    var ctx = Delvaro.scratchContext();
    ctx.font = Delvaro.font(size, bold);
    return Math.ceil(ctx.measureText(UTF8ToString(text, length)).width);
  },

  delvaro_text_line_skip__deps: ['$Delvaro'],
  delvaro_text_line_skip: function (size, bold) {
    var ctx = Delvaro.scratchContext();
    ctx.font = Delvaro.font(size, bold);
    var m = ctx.measureText('Ж');
    return Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
  },

  delvaro_text_render__deps: ['$Delvaro'],
  delvaro_text_render: function (text, length, size, bold, underline, width, height) {
    var s = UTF8ToString(text, length);
    var ctx = Delvaro.scratchContext();
    ctx.font = Delvaro.font(size, bold);
    var m = ctx.measureText(s);
    var ascent = Math.ceil(m.fontBoundingBoxAscent);
    var w = Math.max(1, Math.ceil(m.width));
    var h = ascent + Math.ceil(m.fontBoundingBoxDescent);
    var c = ctx.canvas;
    if (c.width < w || c.height < h) {
      c.width = Math.max(c.width, w);
      c.height = Math.max(c.height, h);
      ctx = Delvaro.scratchContext();
    }
    ctx.clearRect(0, 0, c.width, c.height);
    ctx.font = Delvaro.font(size, bold);
    ctx.fillStyle = '#fff';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(s, 0, ascent);
    if (underline) {
      var thick = Math.max(1, Math.round(size / 14));
      ctx.fillRect(0, ascent + Math.max(1, Math.round(size * 0.09)), w, thick);
    }
    var data = ctx.getImageData(0, 0, w, h).data;
    var alpha = new Uint8Array(w * h);
    for (var i = 0; i < w * h; ++i) alpha[i] = data[i * 4 + 3];
    Delvaro.coverage = alpha;
    HEAP32[width >> 2] = w;
    HEAP32[height >> 2] = h;
  },

  delvaro_text_coverage__deps: ['$Delvaro'],
  delvaro_text_coverage: function (out) {
    if (Delvaro.coverage) HEAPU8.set(Delvaro.coverage, out);
  },

  delvaro_audio_start__deps: ['$Delvaro'],
  delvaro_audio_start: function (rate) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var ctx;
    try {
      ctx = new Context({sampleRate: rate});
    } catch (e) {
      return 0;
    }
    var frames = 1024;  // some 46 ms at 22,050 Hz
    var node = ctx.createScriptProcessor(frames, 0, 1);
    var buffer = _malloc(frames * 2);
    node.onaudioprocess = function (event) {
      var out = event.outputBuffer.getChannelData(0);
      _delvaro_mix(buffer, out.length);
      var from = buffer >> 1;
      for (var i = 0; i < out.length; ++i) out[i] = HEAP16[from + i] / 32768;
    };
    node.connect(ctx.destination);
    Delvaro.audio = ctx;
    Module['audioContext'] = ctx;
    return 1;
  },

  delvaro_audio_set_running__deps: ['$Delvaro'],
  delvaro_audio_set_running: function (running) {
    var ctx = Delvaro.audio;
    if (!ctx) return;
    // A silent game lets the page's audio rest.
    if (running) ctx.resume(); else ctx.suspend();
  },
});
