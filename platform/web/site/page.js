// The page around the game: the typeface loaded first, the player's level files (chosen or
// dropped in, kept for the session), the game's options from the address, and the end.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var filesShown = document.getElementById('files');
  var chooser = document.getElementById('chooser');

  // The player's files by name (a Map: a file may be called anything); kept in the session
  // so that "start again" still has them.
  var files = new Map();
  var Stored = 'delvaro.levels';

  function show() {
    var names = Array.from(files.keys()).sort(function (a, b) {
      return a.localeCompare(b, undefined, {numeric: true});
    });
    filesShown.textContent = names.join(', ');
  }

  function save() {
    try {
      var plain = [];
      files.forEach(function (bytes, name) {
        var s = '';
        for (var i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
        plain.push([name, btoa(s)]);
      });
      sessionStorage.setItem(Stored, JSON.stringify(plain));
    } catch (e) {
      // Without the session's storage the files last as long as the page.
    }
  }

  function restore() {
    try {
      var plain = JSON.parse(sessionStorage.getItem(Stored) || '[]');
      plain.forEach(function (entry) {
        var s = atob(entry[1]);
        var bytes = new Uint8Array(s.length);
        for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
        files.set(String(entry[0]), bytes);
      });
    } catch (e) {
      files.clear();
    }
    show();
  }

  // Files of the same name replace the earlier ones. Only a file's name and bytes are kept.
  function take(list) {
    var reads = Array.prototype.map.call(list, function (file) {
      return file.arrayBuffer().then(function (buffer) {
        files.set(file.name, new Uint8Array(buffer));
      });
    });
    return Promise.all(reads).then(function () {
      save();
      show();
      window.Module.filesTaken += 1;
      canvas.focus();
    });
  }

  document.getElementById('open').addEventListener('click', function () { chooser.click(); });
  chooser.addEventListener('change', function () {
    take(chooser.files);
    chooser.value = '';
  });

  var depth = 0;
  document.addEventListener('dragenter', function (e) {
    e.preventDefault();
    if (++depth === 1) document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', function () {
    if (--depth <= 0) {
      depth = 0;
      document.body.classList.remove('dragging');
    }
  });
  document.addEventListener('dragover', function (e) { e.preventDefault(); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    depth = 0;
    document.body.classList.remove('dragging');
    if (e.dataTransfer && e.dataTransfer.files.length) take(e.dataTransfer.files);
  });

  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // The game lays itself out once, over the page as it was at the start.
  var startWidth = window.innerWidth, startHeight = window.innerHeight;
  window.addEventListener('resize', function () {
    var same = window.innerWidth === startWidth && window.innerHeight === startHeight;
    status.textContent = same ? '' : 'Окно изменилось: после F5 игра займёт его целиком.';
  });

  // ?level=N, ?scale=N, ?view=edges and ?mute as the desktop game's --level, --scale,
  // --view and --mute.
  function options() {
    var args = [];
    new URLSearchParams(location.search).forEach(function (value, name) {
      if (name === 'level' || name === 'scale' || name === 'view') args.push('--' + name, value);
      else if (name === 'mute') args.push('--mute');
    });
    return args;
  }

  restore();
  var stats = {};
  window.Module = {
    canvas: canvas,
    arguments: options(),
    delvaroFiles: files,
    delvaroStats: stats,
    filesTaken: 0,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onFrame: function () {
      if (stats.firstFrame === undefined) {
        stats.firstFrame = performance.now();
        status.textContent = '';
      }
    },
    onFailed: function (reason) {
      status.textContent = reason;
    },
    onEnded: function () {
      document.getElementById('over').classList.add('shown');
      document.getElementById('again').focus();
    },
  };

  // The typeface first, so that the game measures its labels with it.
  var faces = [new FontFace('DelvaroBold', 'url(DejaVuSans-Bold.ttf)'),
               new FontFace('DelvaroRegular', 'url(DejaVuSans.ttf)')];
  Promise.all(faces.map(function (f) { return f.load(); })).then(function () {
    faces.forEach(function (f) { document.fonts.add(f); });
    canvas.focus();
    var script = document.createElement('script');
    script.src = 'delvaro.js';
    document.body.appendChild(script);
  }, function () {
    status.textContent = 'Шрифт не загрузился.';
  });
})();
