// One program's page: its controls, the picture letterboxed at 4:3, the
// options from the address, fullscreen and recording. The program itself
// is <name>.js (and .wasm) beside this file.
(function() {
  'use strict';
  var program = document.body.dataset.program;

  // hueloom's keys and the effects they pick.
  var effects = [
    ['1', 'sparkspin'], ['2', 'sparkspinback'], ['3', 'sparkflow'], ['4', 'counterspin'],
    ['a', 'comet'], ['b', 'triad'], ['c', 'spotblur'], ['d', 'smudge'], ['e', 'crosshatch'],
    ['f', 'spotsmear'], ['g', 'spotdrift'],
  ];

  // What the page knows of the run, for whoever drives it (the tests too).
  var state = window.loom = {module: null, exited: false, status: null, out: [], err: []};

  function element(tag, attrs, parent) {
    var e = document.createElement(tag);
    for (var k in attrs) {
      if (k === 'text') e.textContent = attrs[k];
      else e.setAttribute(k, attrs[k]);
    }
    if (parent) parent.appendChild(e);
    return e;
  }

  function keyButton(label, key, code, parent) {
    var b = element('button', {type: 'button', 'data-key': code}, parent);
    element('kbd', {text: key}, b);
    b.appendChild(document.createTextNode(label));
    b.addEventListener('click', function() {
      b.blur();  // Enter or space on a button that kept the focus would press it again
      if (state.module && !state.exited) state.module.loomPress(code);
      canvas.focus();
    });
    return b;
  }

  // A key of whoever watches (the program never sees it): press names the
  // module's function that presses it; the key is shown unless it is the label.
  function viewerButton(id, key, label, press) {
    var b = element('button', {type: 'button', id: id}, header);
    if (key !== label) element('kbd', {text: key}, b);
    b.appendChild(document.createTextNode(label));
    b.addEventListener('click', function() {
      b.blur();
      if (state.module && !state.exited) state.module[press]();
      canvas.focus();
    });
    return b;
  }

  var header = element('header', {}, document.body);
  var title = element('h1', {}, header);
  element('a', {href: 'index.html', text: program}, title);
  if (program === 'hueloom') {
    effects.forEach(function(e) { keyButton(e[1], e[0], e[0].charCodeAt(0), header); });
    keyButton('random', 'Enter', 13, header);
  }
  keyButton(program === 'hueloom' ? 'stop' : 'end', 'Esc', 27, header);
  element('span', {class: 'gap'}, header);
  var pause = viewerButton('pause', 'Pause', 'Pause', 'loomPause');
  var shot = viewerButton('screenshot', 'F12', 'Screenshot', 'loomScreenshot');
  var shotDownload = element('a', {id: 'screenshot-download', class: 'download'}, header);
  var record = element('button', {type: 'button', id: 'record', text: 'Record'}, header);
  // GIF: every frame exact, from the program; WebM: a video to share, from
  // the canvas through the browser's own recorder.
  var recordKind = element('select', {id: 'record-kind', title: 'what Record writes'}, header);
  element('option', {value: 'gif', text: 'GIF'}, recordKind);
  if (window.MediaRecorder && HTMLCanvasElement.prototype.captureStream)
    element('option', {value: 'webm', text: 'WebM'}, recordKind);
  var download = element('a', {id: 'download', class: 'download'}, header);
  var link = element('button', {type: 'button', id: 'link', text: 'Link'}, header);
  var linkText = element('input', {id: 'link-text', readonly: '', class: 'download'}, header);
  var full = element('button', {type: 'button', id: 'fullscreen'}, header);
  element('kbd', {text: 'F11'}, full);
  full.appendChild(document.createTextNode('Fullscreen'));

  var stage = element('div', {id: 'stage'}, document.body);
  var canvas = element('canvas', {id: 'screen', tabindex: '0', width: 640, height: 480}, stage);
  var message = element('div', {id: 'message', text: 'loading ' + program + '...'}, stage);

  // The largest 4:3 rectangle in the stage, centred: every mode is shown at
  // 4:3 (320x200 too, as on the monitors it was made for).
  function layout() {
    var W = stage.clientWidth, H = stage.clientHeight;
    var w = W, h = Math.floor(W * 3 / 4);
    if (h > H) {
      h = H;
      w = Math.floor(H * 4 / 3);
    }
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((W - w) / 2) + 'px';
    canvas.style.top = Math.floor((H - h) / 2) + 'px';
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function() {});
    canvas.focus();
  }
  full.addEventListener('click', function() {
    full.blur();
    toggleFullscreen();
  });

  // Recording: the program writes a GIF of every frame shown into the
  // page's memory; stopping hands it over as a download.
  var recording = false, started = 0, ticker = 0;
  function recordLabel() {
    record.textContent = 'Stop recording ' + Math.floor((Date.now() - started) / 1000) + ' s';
  }
  // Frames a second the program shows: its clock's, over the ticks a frame.
  function programRate() {
    var p = new URLSearchParams(location.search);
    var fps = Number(p.get('fps')) || (program === 'starpulse' ? 70 : 60);
    return program === 'swirlgaze' ? fps / 2 : fps;
  }
  // The browser's recorder on the canvas, at the program's rate, VP9 where
  // it has it, held to the desktop's 16 Mbit/s.
  var video = null, stream = null;
  function videoRecord(on) {
    if (on) {
      var type = ['video/webm;codecs=vp9', 'video/webm'].filter(function(t) {
        return MediaRecorder.isTypeSupported(t);
      })[0];
      var chunks = [];
      // The canvas's stream is made once: a new one starts late.
      if (!stream) stream = canvas.captureStream(programRate());
      video = new MediaRecorder(stream,
                                {mimeType: type, videoBitsPerSecond: 16000000});
      video.ondataavailable = function(e) {
        if (e.data.size) chunks.push(e.data);
      };
      // How long it recorded and the frames shown meanwhile, for whoever checks
      // the video.
      video.onstart = function() {
        state.videoFrom = [performance.now(), state.module.loomStats.frames];
      };
      video.onstop = function() {
        state.videoMs = performance.now() - state.videoFrom[0];
        state.videoFrames = state.module.loomStats.frames - state.videoFrom[1];
        video = null;
        recorded(new Blob(chunks, {type: 'video/webm'}), 'webm');
      };
      video.start(1000);
    } else if (video) {
      video.stop();
    }
  }
  record.addEventListener('click', function() {
    record.blur();
    if (!state.module || state.exited) return;
    recording = !recording;
    recordKind.disabled = recording;
    if (recordKind.value === 'webm') videoRecord(recording);
    else state.module.loomRecord(recording);
    if (recording) {
      started = Date.now();
      record.classList.add('on');
      recordLabel();
      ticker = setInterval(recordLabel, 1000);
    } else {
      record.textContent = 'Finishing...';
      record.disabled = true;
    }
    canvas.focus();
  });
  function recorded(blob, ext) {
    clearInterval(ticker);
    recording = false;
    recordKind.disabled = false;
    record.classList.remove('on');
    record.textContent = 'Record';
    record.disabled = state.exited;
    if (!blob) return;
    if (download.href) URL.revokeObjectURL(download.href);
    var stamp = new Date().toISOString().replace(/[:.]/g, '-').slice(0, 19);
    download.href = URL.createObjectURL(blob);
    download.download = program + '-' + stamp + '.' + (ext || 'gif');
    download.textContent = 'Save recording (' + (blob.size / 1048576).toFixed(1) + ' MB)';
    download.style.display = 'inline';
    download.click();
  }

  // Screenshots: the program saves the PNG in the page's memory under its
  // own name (<program>NNNN.png) and hands it over as a download.
  function screenshot(blob, name) {
    if (shotDownload.href) URL.revokeObjectURL(shotDownload.href);
    shotDownload.href = URL.createObjectURL(blob);
    shotDownload.download = name;
    shotDownload.textContent = 'Save ' + name;
    shotDownload.style.display = 'inline';
    shotDownload.click();
  }

  // The --keys name of a code the page handed over (256 + scan code for an
  // extended key); '' for a key --keys cannot name.
  function keyName(code) {
    if (code === 13) return 'enter';
    if (code === 27) return 'esc';
    if (code >= 32 && code <= 126) return String.fromCharCode(code);
    var f = [59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133].indexOf(code - 256);
    return f >= 0 ? 'f' + (f + 1) : '';
  }

  // The address that replays what was shown so far: the page's options, the
  // seed the run uses, the keys of the address and those pressed since, each
  // at its frame, and frames= at the frame on show.
  function replayAddress() {
    var p = new URLSearchParams(location.search);
    var m = state.module;
    var shown = m.loomStats.frames;
    var keys = [];
    if (p.has('keys')) {
      p.get('keys').split(/,(?=\d+:)/).forEach(function(k) {
        var frame = parseInt(k, 10);
        if (frame < shown && !/:f12$/.test(k)) keys.push([frame, k]);
      });
    }
    m.loomTaken.forEach(function(t) {
      var name = keyName(t[0]);
      // Taken once t[1] frames were shown: pressed at the next count.
      if (name && t[1] + 1 < shown) keys.push([t[1] + 1, (t[1] + 1) + ':' + name]);
    });
    keys.sort(function(a, b) { return a[0] - b[0]; });
    p.set('seed', String(m.loomStats.seed));
    p.delete('keys');
    if (keys.length) p.set('keys', keys.map(function(k) { return k[1]; }).join(','));
    p.set('frames', String(shown));
    var url = new URL(location.href);
    url.search = p.toString().replace(/%3A/g, ':').replace(/%2C/g, ',');
    return url.href;
  }
  link.addEventListener('click', function() {
    link.blur();
    if (!state.module || state.module.loomStats.seed === null) return;
    var address = replayAddress();
    linkText.value = address;
    linkText.style.display = 'inline';
    linkText.select();
    if (navigator.clipboard) navigator.clipboard.writeText(address).catch(function() {});
    canvas.focus();
  });

  // The program's command line from the address: ?r=1024&s=spider&seed=5...
  function commandLine() {
    var p = new URLSearchParams(location.search);
    var args = [];
    function valued(name, option) {
      if (p.has(name)) args.push(option, p.get(name));
    }
    if (program === 'hueloom') {
      valued('r', '-r');
      valued('s', '-s');
      if (p.has('q')) args.push('-q');
      if (p.has('x')) args.push('-x');
    }
    valued('seed', '--seed');
    valued('fps', '--fps');
    valued('frames', '--frames');
    valued('keys', '--keys');
    valued('cycle', '--cycle');
    return args;
  }

  function ended(status) {
    state.exited = true;
    state.status = status;
    record.disabled = pause.disabled = shot.disabled = true;
    if (video) videoRecord(false);  // the canvas keeps the last frame: the video ends there
    var text = program + ' ended' + (status ? ' (status ' + status + ')' : '') + '.';
    if (state.err.length) text += '\n' + state.err.join('\n');
    message.textContent = text + '\n';
    var again = element('button', {type: 'button', text: 'Start again'}, message);
    again.addEventListener('click', function() { location.reload(); });
    message.style.display = 'block';
  }

  function start() {
    Promise.resolve().then(function() {
      var module = {
        arguments: commandLine(),
        canvas: canvas,
        print: function(line) {
          state.out.push(line);
          console.log(line);
        },
        printErr: function(line) {
          state.err.push(line);
          console.warn(line);
        },
        onExit: ended,
        onRecording: recorded,
        onScreenshot: screenshot,
        onFullscreenKey: toggleFullscreen,
        onRuntimeInitialized: function() {
          state.module = module;
          message.style.display = 'none';
          canvas.focus();
        },
      };
      loom_program(module).catch(function(e) {
        message.textContent = program + ' did not start: ' + e;
      });
    });
  }

  var script = element('script', {src: program + '.js'});
  script.onload = start;
  script.onerror = function() { message.textContent = program + '.js is missing: build it with scripts/web.sh'; };
  document.body.appendChild(script);
})();
