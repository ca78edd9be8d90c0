// The page's side of the web window (put before the program's own script):
// keys from the keyboard and the page's buttons wait here until the program
// takes them, as do the page's requests to start or stop a recording.
// A key is its PC code: an ASCII code, or 256 + the scan code of an
// extended key (sent to the program as 0 then the scan code); 512 + 1 and
// 512 + 2 are the viewer's screenshot and Pause keys, 512 + 3 to 512 + 7
// its guide, palette, slower, faster and normal speed keys, which never
// reach the program.
Module['loomKeys'] = [];
Module['loomCommands'] = [];
// Keys the program took, each with the frames it had shown then.
Module['loomTaken'] = [];
// frames: of the frame loop, shown so far; workMs: time awake between
// waits; presents and presentMs: pictures shown, the time that took (the
// palette lookup and the canvas); seed: the one the run uses.
Module['loomStats'] = {frames: 0, workMs: 0, presents: 0, presentMs: 0, seed: null};

Module['loomPress'] = function(code) { Module['loomKeys'].push(code & 255); };
Module['loomPressExtended'] = function(scan) { Module['loomKeys'].push(256 + (scan & 255)); };
// true: start a recording; false: stop it and hand the file to
// Module.onRecording(blob).
Module['loomRecord'] = function(on) { Module['loomCommands'].push(on ? 1 : 2); };
// The size at which the page's recording stops and is handed over as it is:
// it is kept in the page's memory.
if (Module['loomRecordLimit'] === undefined) Module['loomRecordLimit'] = 256 * 1048576;
// The viewer's keys, as F12 and Pause press them: a screenshot, handed to
// Module.onScreenshot(blob, name) once saved; the retrace clock held or let go.
Module['loomScreenshot'] = function() {
  Module['loomShotsAsked']++;
  Module['loomKeys'].push(512 + 1);
};
// Screenshots asked for by whoever watches (the button, F12, PrintScreen),
// not yet handed over: the others come from the address's keys.
Module['loomShotsAsked'] = 0;
Module['loomPause'] = function() { Module['loomKeys'].push(512 + 2); };
// The guide (F1), the palette view (F2), the speed (F5, F6, F7); the title
// bar's text goes to Module.onTitle(text) and stays in Module.loomTitle.
Module['loomGuide'] = function() { Module['loomKeys'].push(512 + 3); };
Module['loomPalette'] = function() { Module['loomKeys'].push(512 + 4); };
Module['loomSlower'] = function() { Module['loomKeys'].push(512 + 5); };
Module['loomFaster'] = function() { Module['loomKeys'].push(512 + 6); };
Module['loomNormalSpeed'] = function() { Module['loomKeys'].push(512 + 7); };

// The viewer's keys under their own names. The keys the program reads under
// theirs, loomCharCodes and loomScanCodes, come from the program
// (window_web.cpp) when its window opens.
Module['loomViewerKeys'] = {
  'F12': 512 + 1, 'PrintScreen': 512 + 1, 'Pause': 512 + 2,
  'F1': 512 + 3, 'F2': 512 + 4, 'F5': 512 + 5, 'F6': 512 + 6, 'F7': 512 + 7
};

// The code a key press types, or -1 for none.
Module['loomKeyCode'] = function(e) {
  var viewer = Module['loomViewerKeys'][e.key];
  if (viewer !== undefined) return viewer;
  var code = Module['loomCharCodes'][e.key];
  if (code !== undefined) return code;
  var scan = Module['loomScanCodes'][e.key];
  if (scan !== undefined) return 256 + scan;
  if (e.key.length !== 1) return -1;
  var c = e.key.charCodeAt(0);
  if (e.ctrlKey && !e.altKey) {
    var lower = e.key.toLowerCase().charCodeAt(0);
    return lower >= 97 && lower <= 122 ? lower - 96 : -1;  // control codes, as on the PC
  }
  if (e.metaKey) return -1;
  return c >= 32 && c < 127 ? c : -1;
};

Module['loomOnKey'] = function(e) {
  if (e.target && /^(INPUT|TEXTAREA|SELECT)$/.test(e.target.tagName)) return;
  // The fullscreen toggles belong to the page, never to the program.
  if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
    e.preventDefault();
    if (!e.repeat && Module['onFullscreenKey']) Module['onFullscreenKey']();
    return;
  }
  var code = Module['loomKeyCode'](e);
  if (code < 0) return;
  if (e.key === 'PrintScreen') Module['loomPrintDown'] = true;
  if (code === 512 + 1) Module['loomShotsAsked']++;
  // Browser shortcuts (Ctrl+R, ...) keep working; everything else is the program's.
  if (!e.ctrlKey && !e.metaKey) e.preventDefault();
  Module['loomKeys'].push(code);
};

// Some systems keep PrintScreen's press to themselves and let the page see
// only its release: a release without a press takes the screenshot then.
Module['loomOnKeyUp'] = function(e) {
  if (e.key !== 'PrintScreen') return;
  if (!Module['loomPrintDown']) {
    Module['loomShotsAsked']++;
    Module['loomKeys'].push(512 + 1);
  }
  Module['loomPrintDown'] = false;
};
