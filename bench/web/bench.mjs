// Frames per second each page reaches in headless chromium, and the share
// of a frame (at the rate reached) that the work takes there (timed in the page
// with performance.now between its waits) against the desktop build's
// share (headless, --fps 0, timed per frame). Then what a frame of each
// page costs the browser (the processor time of all its processes: page,
// GPU, browser) against a bare page that only puts one ImageData of the
// same size on a canvas shown at the same size, as often: its floor.
//   node bench/web/bench.mjs [DESKTOP_BUILD_DIR] [SECONDS] [QUERY]
// QUERY is added to each page's address (canvas=webgl: WebGL even where
// GL is done in software).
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
const extra = process.argv[4] ? '&' + process.argv[4] : '';
// Room for the largest mode at 1x beside the controls.
const viewport = {width: 1300, height: 1100};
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
    const page = await openPage(browser, server.url, program, query + extra, viewport, {titles: false});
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
  console.table(rows);
  console.log('canvas:', await canvasUsed());
  await costs();
} finally {
  await browser.close();
  await server.close();
}

// How the pages draw, and the GL renderer the browser has.
async function canvasUsed() {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=1' + extra, viewport, {titles: false});
  await waitFrames(page, 2);
  const used = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return window.loom.module.loomCanvas + ' (GL: ' + (info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'none') + ')';
  });
  await page.close();
  return used;
}

// Processor time (ms) of every process under this one: the browser's.
function browserCpuMs() {
  const parent = new Map(), ticks = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
    } catch {
      continue;  // gone meanwhile
    }
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(+pid, +f[1]);
    ticks.set(+pid, +f[11] + +f[12]);  // utime, stime
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (p === process.pid) {
        if (pid !== process.pid) total += t;
        break;
      }
    }
  }
  return total * 10;  // 100 ticks a second
}

// The bare page: one ImageData, a byte of it changed and put each frame, at
// fps on the same schedule as the programs' waits (timers).
function bare(width, height, cssWidth, cssHeight, fps) {
  document.body.style.margin = '0';
  document.body.style.background = '#000';
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.style.cssText = `width:${cssWidth}px;height:${cssHeight}px;image-rendering:pixelated`;
  document.body.appendChild(canvas);
  const context = canvas.getContext('2d', {alpha: false});
  const image = context.createImageData(width, height);
  for (let i = 0; i < image.data.length; ++i) image.data[i] = (i * 2654435761) >>> 24;
  window.bareFrames = 0;
  const period = 1000 / fps;
  let next = performance.now();
  const tick = () => {
    image.data[window.bareFrames % image.data.length] ^= 255;
    context.putImageData(image, 0, 0);
    window.bareFrames++;
    next += period;
    setTimeout(tick, Math.max(0, next - performance.now()));
  };
  tick();
}

// Processor time and frames shown over the benchmark's seconds.
async function measure(page, shown) {
  await page.waitForTimeout(500);
  const a = {cpu: browserCpuMs(), frames: await page.evaluate(shown)};
  await page.waitForTimeout(seconds * 1000);
  const b = {cpu: browserCpuMs(), frames: await page.evaluate(shown)};
  const frames = b.frames - a.frames;
  return {ms: (b.cpu - a.cpu) / frames, fps: frames / seconds};
}

function median(xs) { return [...xs].sort((x, y) => x - y)[Math.floor(xs.length / 2)]; }

async function costs() {
  const table = [];
  for (const [program, , query] of runs) {
    const page = [], floor = [];
    let fps = 0, size = null;
    // Interleaved, each round a pair close in time, so that the machine's
    // load falls on both alike; the ratio is the median of the pairs'.
    for (let round = 0; round < 5; ++round) {
      const p = await openPage(browser, server.url, program, query + extra, viewport, {titles: false});
      await waitFrames(p, 30);
      size = await p.locator('#screen').evaluate((c) => ({
        width: c.width, height: c.height, cssWidth: c.getBoundingClientRect().width,
        cssHeight: c.getBoundingClientRect().height,
      }));
      const got = await measure(p, () => window.loom.module.loomStats.presents);
      await p.close();
      page.push(got.ms);
      fps = got.fps;
      const b = await browser.newPage({viewport});
      await b.evaluate(([f, s, r]) => new Function('return ' + f)()(s.width, s.height, s.cssWidth, s.cssHeight, r),
                       [bare.toString(), size, fps]);
      floor.push((await measure(b, () => window.bareFrames)).ms);
      await b.close();
    }
    table.push({
      program: program + (query.includes('r=') ? ' ' + query.match(/r=(\d+)/)[1] : ''),
      'shown at': `${size.width}x${size.height} as ${size.cssWidth}x${size.cssHeight}`,
      fps: fps.toFixed(1),
      'page ms/frame': median(page).toFixed(2),
      'bare ms/frame': median(floor).toFixed(2),
      'page / bare': median(page.map((ms, i) => ms / floor[i])).toFixed(2),
    });
  }
  console.log('What a frame costs the browser (all its processes), against a bare putImageData page:');
  console.table(table);
}
