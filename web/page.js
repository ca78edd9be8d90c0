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
  var state = window.loom = {module: null, exited: false, status: null, out: [], err: [],
                             offered: []};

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
  var download = element('a', {id: 'download', class: 'download'}, header);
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
  record.addEventListener('click', function() {
    record.blur();
    if (!state.module || state.exited) return;
    recording = !recording;
    state.module.loomRecord(recording);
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
  // A recording that reached its size limit (it lives in the page's memory)
  // stopped there: what it has is offered, saying why it ended.
  function recorded(blob) {
    clearInterval(ticker);
    recording = false;
    record.classList.remove('on');
    record.textContent = 'Record';
    record.disabled = state.exited;
    if (!blob) return;
    var limit = state.module ? state.module.loomRecordLimit : 0;
    var why = limit && blob.size >= limit ? ', stopped at the size limit' : '';
    if (download.href) URL.revokeObjectURL(download.href);
    var stamp = new Date().toISOString().replace(/[:.]/g, '-').slice(0, 19);
    download.href = URL.createObjectURL(blob);
    download.download = program + '-' + stamp + '.gif';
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
