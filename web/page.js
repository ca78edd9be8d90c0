// One program's page: the photosensitivity warning before anything moves,
// its controls, the picture letterboxed at 4:3, the options from the
// address, fullscreen, touch and recording. The program itself is
// <name>.js (and .wasm) beside this file.
(function() {
  'use strict';
  var program = document.body.dataset.program;
  var query = new URLSearchParams(location.search);

  // hueloom's keys and the effects they pick.
  var effects = [
    ['1', 'sparkspin'], ['2', 'sparkspinback'], ['3', 'sparkflow'], ['4', 'counterspin'],
    ['a', 'comet'], ['b', 'triad'], ['c', 'spotblur'], ['d', 'smudge'], ['e', 'crosshatch'],
    ['f', 'spotsmear'], ['g', 'spotdrift'],
  ];

  // The options the page takes from its address: the name there, the
  // program's option (none: the page's own), the value it takes (none: a
  // flag) and the one program that takes it, if only one does. The command
  // line and the list shown after a refused option both come from here.
  var addressOptions = [
    {name: 'r', option: '-r', value: '640|800|1024|1280', only: 'hueloom'},
    {name: 's', option: '-s', value: 'vortex|vortex-centered|spider', only: 'hueloom'},
    {name: 'q', option: '-q', only: 'hueloom'},
    {name: 'x', option: '-x', only: 'hueloom'},
    {name: 'seed', option: '--seed', value: 'N'},
    {name: 'fps', option: '--fps', value: 'N'},
    {name: 'frames', option: '--frames', value: 'N'},
    {name: 'keys', option: '--keys', value: 'LIST'},
    {name: 'cycle', option: '--cycle', value: 'SECONDS'},
    {name: 'nowarn'},  // no warning: for pages that embed this one and show it themselves
    // How the picture is drawn: by default WebGL where the browser has a GPU
    // for it, else a 2D canvas.
    {name: 'canvas', value: '2d|webgl'},
  ].filter(function(o) { return !o.only || o.only === program; });

  // What the page knows of the run, for whoever drives it (the tests too).
  var state = window.loom = {
    module: null, started: false, exited: false, status: null, out: [], err: [], offered: [],
    addressOptions: addressOptions.map(function(o) { return o.name; }),
  };

  function element(tag, attrs, parent) {
    var e = document.createElement(tag);
    for (var k in attrs) {
      if (k === 'text') e.textContent = attrs[k];
      else e.setAttribute(k, attrs[k]);
    }
    if (parent) parent.appendChild(e);
    return e;
  }

  function running() { return state.module && !state.exited; }

  // The control bar: the title, the controls (folded into a menu on narrow
  // screens) and the few that stay in the row there. A new control is one
  // call of control(); key is the desktop's key for it, shown beside the
  // label where there is room for it.
  var header = element('header', {}, document.body);
  var title = element('h1', {}, header);
  element('a', {href: 'index.html', text: program}, title);
  var controls = element('div', {id: 'controls'}, header);
  var quick = element('div', {id: 'quick'}, header);
  var menu = element('button', {type: 'button', id: 'menu', 'aria-expanded': 'false',
                                'aria-controls': 'controls', text: 'Menu'}, header);

  function control(id, label, key, onClick, parent) {
    var b = element('button', {type: 'button'}, parent || controls);
    if (id) b.id = id;
    if (key) element('kbd', {text: key}, b);
    element('span', {class: 'label', text: label}, b);
    b.addEventListener('click', function() {
      b.blur();  // Enter or space on a button that kept the focus would press it again
      closeMenu();
      onClick();
      canvas.focus();
    });
    return b;
  }

  // A button for a key the program reads.
  function keyButton(label, key, code, parent) {
    var b = control(null, label, key, function() {
      if (running()) state.module.loomPress(code);
    }, parent);
    b.dataset.key = code;
    return b;
  }

  // A key of whoever watches (the program never sees it): press names the
  // module's function that presses it; the key is shown unless it is the label.
  function viewerButton(id, key, label, press) {
    return control(id, label, key !== label ? key : null, function() {
      if (running()) state.module[press]();
    });
  }

  function closeMenu() {
    header.classList.remove('open');
    menu.setAttribute('aria-expanded', 'false');
  }
  menu.addEventListener('click', function() {
    var open = header.classList.toggle('open');
    menu.setAttribute('aria-expanded', String(open));
    menu.blur();
  });

  if (program === 'hueloom') {
    effects.forEach(function(e) { keyButton(e[1], e[0], e[0].charCodeAt(0)); });
    keyButton('random', 'Enter', 13);
  }
  keyButton(program === 'hueloom' ? 'stop' : 'end', 'Esc', 27, quick);
  element('span', {class: 'gap'}, controls);
  var pause = viewerButton('pause', 'Pause', 'Pause', 'loomPause');
  var watchers = watchButtons();
  var shot = viewerButton('screenshot', 'F12', 'Screenshot', 'loomScreenshot');
  var shotDownload = element('a', {id: 'screenshot-download', class: 'download'}, controls);
  var record = control('record', 'Record', null, toggleRecording);
  // GIF: every frame exact, from the program; WebM: a video to share, from
  // the canvas through the browser's own recorder.
  var recordKind = element('select', {id: 'record-kind', title: 'what Record writes'}, controls);
  element('option', {value: 'gif', text: 'GIF'}, recordKind);
  if (window.MediaRecorder && HTMLCanvasElement.prototype.captureStream)
    element('option', {value: 'webm', text: 'WebM'}, recordKind);
  var download = element('a', {id: 'download', class: 'download'}, controls);
  var link = control('link', 'Link', null, copyLink);
  var linkText = element('input', {id: 'link-text', readonly: '', class: 'download'}, controls);
  var full = control('fullscreen', 'Fullscreen', 'F11', toggleFullscreen, quick);
  var warningLink = element('a', {id: 'warning-link', href: '#warning', text: 'Photosensitivity warning'},
                            controls);

  // What whoever watches may see besides the picture: the guide, the live
  // palette and the speed, drawn by the program over the canvas only.
  function watchButtons() {
    return [
      viewerButton('guide', 'F1', 'Guide', 'loomGuide'),
      viewerButton('palette', 'F2', 'Palette', 'loomPalette'),
      viewerButton('slower', 'F5', 'Slower', 'loomSlower'),
      viewerButton('faster', 'F6', 'Faster', 'loomFaster'),
      viewerButton('normal-speed', 'F7', 'Normal speed', 'loomNormalSpeed'),
    ];
  }

  // The program's title bar text is the page's title.
  function showTitle(text) { document.title = text; }

  // The first start's hint ("F1: keys"), over a corner of the stage while
  // the program shows it; '' hides it.
  function showHint(text) {
    var hint = document.getElementById('hint') || element('div', {id: 'hint'}, stage);
    hint.textContent = text;
    hint.style.display = text ? 'block' : 'none';
  }

  var stage = element('div', {id: 'stage'}, document.body);
  var canvas = element('canvas', {id: 'screen', tabindex: '0', width: 640, height: 480}, stage);
  var message = element('div', {id: 'message', class: 'panel', text: 'loading ' + program + '...'}, stage);

  // The picture at 4:3 (320x200 too, as on the monitors it was made for),
  // centred: at the largest whole multiple of its width that fits, so that
  // each of its pixels takes as many of the screen's, else as large as fits.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var W = Math.floor(stage.clientWidth * ratio), H = Math.floor(stage.clientHeight * ratio);
    var k = Math.min(Math.floor(W / canvas.width), Math.floor(H * 4 / 3 / canvas.width));
    var w, h;
    if (k >= 1) {
      w = k * canvas.width;
      h = Math.round(w * 3 / 4);
    } else {
      w = W;
      h = Math.floor(W * 3 / 4);
      if (h > H) {
        h = H;
        w = Math.floor(H * 4 / 3);
      }
    }
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
    canvas.style.left = Math.floor((W - w) / 2) / ratio + 'px';
    canvas.style.top = Math.floor((H - h) / 2) / ratio + 'px';
  }
  if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  // The program sets the canvas to its mode's size as it opens its window.
  var sized = new MutationObserver(layout);
  sized.observe(canvas, {attributes: true, attributeFilter: ['width', 'height']});
  layout();
  // The program may put a fresh canvas in this one's place (its WebGL
  // context lost, it goes on in 2D).
  function canvasReplaced(fresh) {
    canvas = fresh;
    stream = null;
    sized.disconnect();
    sized.observe(canvas, {attributes: true, attributeFilter: ['width', 'height']});
    layout();
  }

  function toggleFullscreen() {
    var d = document;
    if (d.fullscreenElement || d.webkitFullscreenElement) {
      (d.exitFullscreen || d.webkitExitFullscreen).call(d);
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function() {});
    } else if (stage.webkitRequestFullscreen) {
      stage.webkitRequestFullscreen();
    }
  }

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
  function toggleRecording() {
    if (!running()) return;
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
  }
  // A recording that reached its size limit (it lives in the page's memory)
  // stopped there: what it has is offered, saying why it ended.
  function recorded(blob, ext) {
    clearInterval(ticker);
    recording = false;
    recordKind.disabled = false;
    record.classList.remove('on');
    record.textContent = 'Record';
    record.disabled = state.exited;
    if (!blob) return;
    var limit = state.module ? state.module.loomRecordLimit : 0;
    var why = limit && blob.size >= limit ? ', stopped at the size limit' : '';
    if (download.href) URL.revokeObjectURL(download.href);
    var stamp = new Date().toISOString().replace(/[:.]/g, '-').slice(0, 19);
    download.href = URL.createObjectURL(blob);
    download.download = program + '-' + stamp + '.' + (ext || 'gif');
    download.textContent = 'Save recording (' + (blob.size / 1048576).toFixed(1) + ' MB' + why + ')';
    download.style.display = 'inline';
    download.click();
  }

  // Screenshots: the program saves the PNG in the page's memory under its
  // own name (<program>NNNN.png) and hands it over. Those asked for (the
  // button, F12) are downloaded one at a time, as the browser drops the
  // downloads of a burst beyond about ten; those of the address's keys are
  // kept in a list and offered on a click, as the page never downloads
  // unasked.
  var shotQueue = [], shotBusy = false, keptShots = [];
  var shotGapMs = 300, keptMax = 100;
  function saveShot(s) {
    var a = element('a', {href: URL.createObjectURL(s.blob), download: s.name});
    a.click();
    state.offered.push(s.name);
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
  }
  function nextShot() {
    if (shotBusy || !shotQueue.length) return;
    shotBusy = true;
    saveShot(shotQueue.shift());
    setTimeout(function() {
      shotBusy = false;
      nextShot();
    }, shotGapMs);
  }
  function showKept() {
    var n = keptShots.length;
    shotDownload.removeAttribute('href');
    shotDownload.textContent = n === 1 ? 'Save ' + keptShots[0].name : 'Save ' + n + ' screenshots';
    shotDownload.style.display = n ? 'inline' : 'none';
  }
  shotDownload.addEventListener('click', function(e) {
    if (!keptShots.length) return;
    e.preventDefault();
    shotQueue = shotQueue.concat(keptShots);
    keptShots = [];
    showKept();
    nextShot();
  });
  function screenshot(blob, name) {
    var s = {blob: blob, name: name};
    var module = state.module || {};
    if (module.loomShotsAsked > 0) {
      module.loomShotsAsked--;
      shotQueue.push(s);
      nextShot();
      return;
    }
    keptShots.push(s);
    if (keptShots.length > keptMax) keptShots.shift();
    showKept();
  }

  // Touch: a tap on the picture is Enter in hueloom (a new effect) and ends
  // the other two (any key does); a long press ends hueloom. A mouse click
  // only gives the picture the keyboard.
  var press = null;
  var longPressMs = 600;
  function endPress() {
    if (press) clearTimeout(press.timer);
    press = null;
  }
  stage.addEventListener('pointerdown', function(e) {
    if (header.classList.contains('open')) {
      closeMenu();  // a tap beside the open menu closes it, and no more
      return;
    }
    if (e.pointerType === 'mouse' || !running()) return;
    endPress();
    press = {id: e.pointerId, x: e.clientX, y: e.clientY, timer: setTimeout(function() {
      press = null;
      if (running()) state.module.loomPress(27);
    }, longPressMs)};
  });
  stage.addEventListener('pointermove', function(e) {
    if (press && press.id === e.pointerId &&
        Math.abs(e.clientX - press.x) + Math.abs(e.clientY - press.y) > 16) endPress();
  });
  stage.addEventListener('pointerup', function(e) {
    if (!press || press.id !== e.pointerId) return;
    endPress();
    if (running()) state.module.loomPress(program === 'hueloom' ? 13 : 27);
  });
  stage.addEventListener('pointercancel', endPress);
  stage.addEventListener('contextmenu', function(e) { e.preventDefault(); });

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
    p.delete('nowarn');  // whoever opens the link is warned first
    p.set('seed', String(m.loomStats.seed));
    p.delete('keys');
    if (keys.length) p.set('keys', keys.map(function(k) { return k[1]; }).join(','));
    p.set('frames', String(shown));
    var url = new URL(location.href);
    url.search = p.toString().replace(/%3A/g, ':').replace(/%2C/g, ',');
    return url.href;
  }
  function copyLink() {
    if (!state.module || state.module.loomStats.seed === null) return;
    var address = replayAddress();
    linkText.value = address;
    linkText.style.display = 'inline';
    linkText.select();
    if (navigator.clipboard) navigator.clipboard.writeText(address).catch(function() {});
  }

  // The program's command line from the address: ?r=1024&s=spider&seed=5...
  function commandLine() {
    var args = [];
    addressOptions.forEach(function(o) {
      if (!o.option || !query.has(o.name)) return;
      args.push(o.option);
      if (o.value) args.push(query.get(o.name));
    });
    return args;
  }

  // The line after a refused option: what the address takes.
  function addressHelp() {
    return location.pathname.replace(/.*\//, '') + ' takes in its address: ' +
        addressOptions.map(function(o) { return o.name + (o.value ? '=' + o.value : ''); }).join(', ');
  }

  function showMessage(text) {
    message.textContent = text;
    message.style.display = 'block';
  }

  function ended(status) {
    state.exited = true;
    state.status = status;
    record.disabled = pause.disabled = shot.disabled = true;
    watchers.forEach(function(b) { b.disabled = true; });
    if (video) videoRecord(false);  // the canvas keeps the last frame: the video ends there
    var text = program + ' ended' + (status ? ' (status ' + status + ')' : '') + '.';
    if (state.err.length) text += '\n' + state.err.join('\n');
    // Failing before its first frame, the program refused what the address asked.
    if (status && !(state.module && state.module.loomStats.frames)) text += '\n' + addressHelp();
    showMessage(text + '\n');
    var again = element('button', {type: 'button', text: 'Start again'}, message);
    again.addEventListener('click', function() { location.reload(); });
  }

  var loaded = false;
  function start() {
    if (!loaded || !state.started || state.module) return;
    var kind = query.get('canvas');
    if (kind !== null && kind !== '2d' && kind !== 'webgl') {
      showMessage('canvas takes 2d or webgl, not "' + kind + '"\n' + addressHelp());
      return;
    }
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
      onTitle: showTitle,
      onHint: showHint,
      onCanvas: canvasReplaced,
      loomCanvasKind: query.get('canvas') || '',
      onRuntimeInitialized: function() {
        state.module = module;
        message.style.display = 'none';
        canvas.focus();
      },
    };
    loom_program(module).catch(function(e) {
      showMessage(program + ' did not start: ' + e);
    });
  }

  // The warning, before anything moves: the README's words and Start (or
  // Enter). Accepted once, it is remembered for the whole site in this
  // browser; the link in the control bar shows it again.
  var warnedKey = 'loom.warned';
  function remembered() {
    try {
      return localStorage.getItem(warnedKey) === '1';
    } catch (e) {
      return false;  // storage refused: ask every time
    }
  }
  function remember(on) {
    try {
      if (on) localStorage.setItem(warnedKey, '1');
      else localStorage.removeItem(warnedKey);
    } catch (e) {
    }
  }

  var warning = element('div', {id: 'warning', class: 'panel', role: 'dialog',
                                'aria-labelledby': 'warning-title'}, stage);
  element('h2', {id: 'warning-title', text: 'Photosensitivity warning'}, warning);
  element('p', {text: 'Some effects flash fast, bright, changing colours over the whole screen. ' +
                      'They may trigger seizures in people with photosensitive epilepsy. ' +
                      'Stop watching at once if you feel dizzy or unwell, or your vision or ' +
                      'muscles twitch.'}, warning);
  var startButton = element('button', {type: 'button', id: 'start', text: 'Start'}, warning);
  var forget = element('button', {type: 'button', id: 'forget', text: 'Go on, warn me next time'}, warning);
  element('p', {class: 'small', text: 'Start (or Enter) is remembered in this browser for this ' +
                'site. A page that embeds this one and shows this warning itself may add ' +
                'nowarn to its address to skip it.'}, warning);

  function showWarning() {
    warning.style.display = 'block';
    canvas.style.visibility = 'hidden';  // nothing flashes behind it
    message.style.visibility = 'hidden';
    startButton.textContent = state.started ? 'Go on' : 'Start';
    forget.style.display = state.started && remembered() ? '' : 'none';
    startButton.focus();
  }
  // keep: remembered for the next visits.
  function accept(keep) {
    if (warning.style.display === 'none') return;
    remember(keep);
    warning.style.display = 'none';
    canvas.style.visibility = message.style.visibility = '';
    state.started = true;
    start();
    canvas.focus();
  }
  startButton.addEventListener('click', function() { accept(true); });
  forget.addEventListener('click', function() { accept(false); });
  warning.addEventListener('keydown', function(e) {
    if (e.key === 'Enter' && !e.altKey) {
      e.preventDefault();
      e.stopPropagation();  // not the program's: it starts nothing there
      accept(true);
    }
  });
  document.addEventListener('keydown', function(e) {
    if (e.key === 'Enter' && !e.altKey && warning.style.display !== 'none' && !state.started) {
      e.preventDefault();
      accept(true);
    }
  }, true);
  warningLink.addEventListener('click', function(e) {
    e.preventDefault();
    closeMenu();
    showWarning();
  });

  // Opened from the file system the browser fetches no program.
  if (location.protocol === 'file:') {
    warning.style.display = 'none';
    showMessage('These pages must be served by a web server: opened as files, the browser ' +
                'will not load the programs.\nIn the source folder, sh scripts/web.sh builds them ' +
                'and serves them on http://127.0.0.1:8000/');
    return;
  }

  if (query.has('nowarn') || remembered()) {
    warning.style.display = 'none';
    state.started = true;
  } else {
    showWarning();
  }

  var script = element('script', {src: program + '.js'});
  script.onload = function() {
    loaded = true;
    start();
  };
  script.onerror = function() { showMessage(program + '.js is missing: build it with scripts/web.sh'); };
  document.body.appendChild(script);
})();
