// The browser build's programs, run under node, against the desktop build:
// the same seeded headless runs must leave byte-identical files (the
// recording, hueloom's cache screens), the same messages and status.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {webBuild, skip} from './web_build.mjs';

const desktop = {
  hueloom: process.env.HUELOOM_BIN,
  swirlgaze: process.env.SWIRLGAZE_BIN,
  starpulse: process.env.STARPULSE_BIN,
};
const nodeBuild = (program) => path.join(webBuild, 'node', program + '.js');
for (const p of Object.keys(desktop)) {
  if (!fs.existsSync(nodeBuild(p))) skip(`no node build of ${p} in ${webBuild}`);
}

const runs = [
  ['hueloom', ['-q', '--seed', '7', '--frames', '60']],
  // Every effect key, Enter's random slot and the ending key.
  ['hueloom', ['-q', '--seed', '11', '--keys',
               '3:1,6:2,9:3,12:4,15:a,18:b,21:c,24:d,27:e,30:f,33:g,36:enter,40:esc']],
  // The spider, drawn in one thread where no thread can be started.
  ['hueloom', ['-q', '-r', '800', '-s', 'spider', '--seed', '5', '--frames', '20']],
  ['hueloom', ['-r', '1024', '-s', 'vortex-centered', '--seed', '3', '--frames', '10']],
  ['hueloom', ['-x', '-r', '1280', '-s', 'v']],
  ['hueloom', ['-r', 'abc']],
  ['hueloom', ['-r', '9999']],
  ['swirlgaze', ['--seed', '4321', '--frames', '60']],
  ['swirlgaze', ['--seed', '9', '--keys', '20:x']],
  ['starpulse', ['--seed', '2024', '--frames', '60']],
  ['starpulse', ['--seed', '3', '--keys', '25:q']],
  ['starpulse', ['--seed', '1', '--frames', '5', '--record', '/nonexistent/folder/x.gif']],
  // PNGs through the same libpng and zlib: the last frame, screenshots
  // (palette cycling between them), the drawn picture of a run that ends
  // before its first frame.
  ['hueloom', ['-q', '--seed', '7', '--frames', '30', '--keys', '10:f12,30:f12', '--record', 'run.png']],
  ['swirlgaze', ['--seed', '9', '--frames', '30', '--keys', '15:f12']],
  ['hueloom', ['-x', '-r', '800', '-s', 'spider', '--seed', '2', '--frames', '5', '--record', 'wall.png']],
];

// Runs one program in a fresh folder: its status, messages and the files
// it left there.
function run(command, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'loom-web-'));
  try {
    // HUELOOM empty: the desktop's cache in the current folder, as the
    // browser's; the folder left out of the paths printed (the browser
    // build's are bare names).
    const r = spawnSync(command[0], [...command.slice(1), '--headless', ...args], {
      cwd: dir, encoding: 'latin1', timeout: 120000, env: {...process.env, HUELOOM: '', HOME: dir},
    });
    const files = {};
    for (const name of fs.readdirSync(dir).sort())
      files[name] = fs.readFileSync(path.join(dir, name));
    // The free memory differs by nature: the machine's or the wasm heap's.
    const out = r.stdout.replace(/had \d+ bytes free/, 'had N bytes free').split(dir + '/').join('');
    return {status: r.status, signal: r.signal, out, err: r.stderr, files};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

for (const [program, args] of runs) {
  test(`${program} ${args.join(' ')}`, () => {
    const withRecording = args.includes('--record') ? args : [...args, '--record', 'run.gif'];
    const want = run([desktop[program]], withRecording);
    const got = run([process.execPath, nodeBuild(program)], withRecording);
    assert.equal(got.signal, null);
    assert.deepEqual({status: got.status, out: got.out, err: got.err},
                     {status: want.status, out: want.out, err: want.err});
    assert.deepEqual(Object.keys(got.files), Object.keys(want.files));
    for (const name of Object.keys(want.files))
      assert.ok(got.files[name].equals(want.files[name]), `${name} differs`);
  });
}

// Without ffmpeg's libraries the browser build records GIFs and PNGs
// only: a video is refused before anything is drawn, naming those two.
test('the browser build refuses a video recording', () => {
  for (const name of ['run.mp4', 'run.webm', 'run.avi']) {
    const got = run([process.execPath, nodeBuild('hueloom')], ['--frames', '3', '--record', name]);
    assert.equal(got.status, 1, got.err);
    assert.match(got.err, /--record takes a file name ending in \.gif or \.png\n$/);
    assert.deepEqual(Object.keys(got.files), []);
  }
});
