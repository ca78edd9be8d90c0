// Driving one program's page: open it, wait for frames or its end, read
// back its canvas.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';

// Counts the pictures shown on the canvas that are white on black and
// nothing else (hueloom's title is the only such picture of hueloom) in
// window.loomTitles: those put on a 2D canvas, and those drawn on a WebGL
// one, as RGBA or as the one-byte picture looked up in the 256-entry
// palette uploaded with it.
function countTitles() {
  window.loomTitles = 0;
  // n pixels of colours (RGBA), each its own or (indices) looked up.
  function title(colours, indices, n) {
    let white = 0;
    for (let i = 0; i < n; ++i) {
      const k = indices ? 4 * indices[i] : 4 * i;
      const sum = colours[k] + colours[k + 1] + colours[k + 2];
      if (sum === 765) ++white;
      else if (sum !== 0) return false;
    }
    return white > 0;
  }
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(image, ...rest) {
    if (title(image.data, null, image.data.length / 4)) ++window.loomTitles;
    return put.call(this, image, ...rest);
  };
  for (const gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!gl) continue;
    const sub = gl.prototype.texSubImage2D, draw = gl.prototype.drawArrays;
    gl.prototype.texSubImage2D = function(target, level, x, y, w, h, format, type, data) {
      if (data instanceof Uint8Array) {
        if (format === this.RGBA && w === 256 && h === 1) this.loomPalette = data.slice();
        else this.loomPicture = {rgba: format === this.RGBA, data, n: w * h};
      }
      return sub.apply(this, arguments);
    };
    gl.prototype.drawArrays = function(...args) {
      const p = this.loomPicture;
      this.loomPicture = null;
      if (p && (p.rgba ? title(p.data, null, p.n) : title(this.loomPalette, p.data, p.n))) ++window.loomTitles;
      return draw.apply(this, args);
    };
  }
}

// Opens program's page with the address options in query (and nowarn,
// unless warn is set: then the page is left at its warning); page errors
// are collected in page.loomErrors. More of the page's settings (hasTouch,
// isMobile) may be given in more; titles: false leaves the titles
// uncounted (the benchmark's pages, as a user's).
export async function openPage(browser, site, program, query = '', viewport = {width: 900, height: 700},
                               {warn = false, titles = true, ...more} = {}) {
  const page = await browser.newPage({viewport, ...more});
  page.loomErrors = [];
  page.on('pageerror', (e) => page.loomErrors.push(String(e)));
  if (titles) await page.addInitScript(countTitles);
  const options = warn ? query : query ? query + '&nowarn' : 'nowarn';
  await page.goto(`${site}${program}.html${options ? '?' + options : ''}`);
  if (!warn) await waitStarted(page);
  return page;
}

// Waits until the program has started.
export function waitStarted(page) {
  return page.waitForFunction(() => window.loom && window.loom.module, null, {timeout: 30000});
}

// Frames the program has shown so far.
export function frames(page) {
  return page.evaluate(() => window.loom.module.loomStats.frames);
}

// Waits until n more frames have been shown.
export async function waitFrames(page, n) {
  const until = (await frames(page)) + n;
  await page.waitForFunction((k) => window.loom.module.loomStats.frames >= k, until,
                             {timeout: 30000, polling: 20});
}

// How many times hueloom's title has been put on the canvas.
export function titlesShown(page) {
  return page.evaluate(() => window.loomTitles);
}

export function waitEnd(page, timeout = 60000) {
  return page.waitForFunction(() => window.loom.exited, null, {timeout});
}

// The canvas as width, height and RGB bytes, copied onto a 2D canvas of
// the test's (a WebGL canvas has no 2D context to read).
// Fails with the first pixel that differs, where two frames (canvasRGB's
// or desktopLastFrame's) are not the same.
export function assertSameFrame(got, want, what) {
  assert.deepEqual([got.width, got.height], [want.width, want.height], what);
  if (!got.rgb.equals(want.rgb)) {
    let first = 0;
    while (got.rgb[first] === want.rgb[first]) ++first;
    const px = Math.floor(first / 3);
    assert.fail(`${what}: pixel (${px % got.width}, ${Math.floor(px / got.width)}) differs`);
  }
}

export async function canvasRGB(page) {
  const got = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const context = copy.getContext('2d');
    context.drawImage(c, 0, 0);
    const rgba = context.getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < rgba.length; i += 4)
      s += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return {width: c.width, height: c.height, rgb: btoa(s)};
  });
  return {width: got.width, height: got.height, rgb: Buffer.from(got.rgb, 'base64')};
}

// How the page draws its picture: 'webgl2', 'webgl' or '2d'.
export function canvasKind(page) {
  return page.evaluate(() => window.loom.module.loomCanvas);
}

// The last image of a GIF file, as width, height and RGB.
export function gifLastFrame(lastFrameTool, gif) {
  return gifFrames(lastFrameTool, gif, false)[0];
}

// Every frame of a GIF as giflib shows it (all of them, or the last).
export function gifFrames(lastFrameTool, gif, every = true) {
  const ppm = spawnSync(lastFrameTool, every ? ['--every', gif] : [gif], {maxBuffer: 1 << 30});
  if (ppm.status !== 0) throw new Error(`${lastFrameTool}: ${ppm.stderr}`);
  const frames = [];
  for (let at = 0; at < ppm.stdout.length;) {
    const head = ppm.stdout.subarray(at, at + 32).toString('latin1').match(/^P6\n(\d+) (\d+)\n255\n/);
    const [width, height] = [+head[1], +head[2]];
    const from = at + head[0].length;
    frames.push({width, height, rgb: ppm.stdout.subarray(from, from + width * height * 3)});
    at = from + width * height * 3;
  }
  return frames;
}

// The last frame of the desktop build's headless recording of the same
// run (args without --headless and --record), as width, height and RGB.
export function desktopLastFrame(bin, lastFrameTool, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'loom-page-'));
  try {
    const gif = path.join(dir, 'run.gif');
    const run = spawnSync(bin, ['--headless', ...args, '--record', gif],
                          {cwd: dir, timeout: 120000, env: desktopEnv(dir)});
    if (run.status !== 0) throw new Error(`${bin} ${args.join(' ')}: status ${run.status}: ${run.stderr}`);
    return gifLastFrame(lastFrameTool, gif);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// A desktop run's variables: its files in dir, as a page keeps them in
// its own memory (HUELOOM empty: the cache in the current folder; a HOME
// without a pictures folder: screenshots there too).
function desktopEnv(dir) {
  const env = {...process.env, HOME: dir, HUELOOM: ''};
  delete env.XDG_CONFIG_HOME;
  return env;
}

// The screenshot the desktop build saves in a headless run of args (with
// --frames and an f12 in --keys): its name and bytes. It prints the full
// path; the folder is dir, the HOME given having no pictures folder.
export function desktopScreenshot(bin, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'loom-page-'));
  try {
    const run = spawnSync(bin, ['--headless', ...args],
                          {cwd: dir, timeout: 120000, encoding: 'latin1', env: desktopEnv(dir)});
    // The full path, then the command that draws it again.
    const line = run.stdout.split('\n').find((l) => /\/\w+\d{4}\.png(  |$)/.test(l));
    const name = line && path.basename(line.split('  ')[0]);
    if (run.status !== 0 || !name) throw new Error(`${bin} ${args.join(' ')}: status ${run.status}: ${run.stderr}`);
    return {name, png: fs.readFileSync(path.join(dir, name))};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}
