// Frames per second each page reaches in headless chromium, and the share
// of a frame (at the rate reached) that the work takes there (timed in the page
// with performance.now between its waits) against the desktop build's
// share (headless, --fps 0, timed per frame).
//   node bench/web/bench.mjs [DESKTOP_BUILD_DIR] [SECONDS]
// Needs sh scripts/web.sh build and the test set-up (playwright-core).
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launch} from '../../tests/web/browser.mjs';
import {serve} from '../../tests/web/server.mjs';
import {openPage, waitFrames} from '../../tests/web/pages.mjs';
import {webBuild} from '../../tests/web/web_build.mjs';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const desktopDir = path.resolve(process.argv[2] || path.join(root, 'build'));
const seconds = Number(process.argv[3] || 5);
const runs = [
  ['hueloom', ['-q', '--seed', '1'], 'seed=1&q'],
  ['hueloom', ['-q', '-r', '1280', '--seed', '1'], 'r=1280&seed=1&q'],
  ['swirlgaze', ['--seed', '1'], 'seed=1'],
  ['starpulse', ['--seed', '1'], 'seed=1'],
];

// Milliseconds a frame of the desktop build takes: the difference of two
// headless runs without waits, so that start-up and drawing drop out.
function desktopFrameMs(program, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'loom-bench-'));
  const time = (n) => {
    const start = process.hrtime.bigint();
    const r = spawnSync(path.join(desktopDir, program), ['--headless', '--fps', '0', ...args,
                                                          '--frames', String(n)],
                       {cwd: dir, env: {...process.env, HUELOOM: dir + '/'}});
    if (r.status !== 0) throw new Error(`${program}: ${r.stderr}`);
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  try {
    time(10);  // hueloom's cache screen, in dir
    let best = Infinity;
    for (let i = 0; i < 3; ++i) best = Math.min(best, (time(11000) - time(1000)) / 10000);
    return best;
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

const server = await serve(path.join(webBuild, 'site'));
const browser = await launch();
const rows = [];
try {
  for (const [program, args, query] of runs) {
    const page = await openPage(browser, server.url, program, query, {width: 1280, height: 1024});
    await waitFrames(page, 30);
    const stats = () => page.evaluate(() => ({...window.loom.module.loomStats, now: performance.now()}));
    const a = await stats();
    await page.waitForTimeout(seconds * 1000);
    const b = await stats();
    await page.close();
    const frames = b.frames - a.frames;
    const work = (b.workMs - a.workMs) / frames;
    const present = (b.presentMs - a.presentMs) / frames;
    const frameMs = (b.now - a.now) / frames;
    const desk = desktopFrameMs(program, args);
    rows.push({
      program: program + (query.includes('r=') ? ' ' + query.match(/r=(\d+)/)[1] : ''),
      'page fps': (frames * 1000 / (b.now - a.now)).toFixed(1),
      'page ms/frame': work.toFixed(2),
      'showing it': present.toFixed(2),
      'page share': (100 * work / frameMs).toFixed(1) + ' %',
      'program share': (100 * (work - present) / frameMs).toFixed(1) + ' %',
      'desktop ms/frame': desk.toFixed(3),
      'desktop share': (100 * desk / frameMs).toFixed(1) + ' %',
    });
  }
} finally {
  await browser.close();
  await server.close();
}
console.table(rows);
