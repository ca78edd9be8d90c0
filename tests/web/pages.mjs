// Driving one program's page: open it, wait for frames or its end, read
// back its canvas.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Opens program's page with the address options in query; page errors
// are collected in page.loomErrors.
export async function openPage(browser, site, program, query = '', viewport = {width: 900, height: 700}) {
  const page = await browser.newPage({viewport});
  page.loomErrors = [];
  page.on('pageerror', (e) => page.loomErrors.push(String(e)));
  await page.goto(`${site}${program}.html${query ? '?' + query : ''}`);
  await page.waitForFunction(() => window.loom && window.loom.module, null, {timeout: 30000});
  return page;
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

export function waitEnd(page, timeout = 60000) {
  return page.waitForFunction(() => window.loom.exited, null, {timeout});
}

// The canvas as width, height and RGB bytes.
export async function canvasRGB(page) {
  const got = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < rgba.length; i += 4)
      s += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return {width: c.width, height: c.height, rgb: btoa(s)};
  });
  return {width: got.width, height: got.height, rgb: Buffer.from(got.rgb, 'base64')};
}

// The last image of a GIF file, as width, height and RGB.
export function gifLastFrame(lastFrameTool, gif) {
  const ppm = spawnSync(lastFrameTool, [gif], {maxBuffer: 1 << 26});
  if (ppm.status !== 0) throw new Error(`${lastFrameTool}: ${ppm.stderr}`);
  const header = ppm.stdout.subarray(0, 32).toString('latin1').match(/^P6\n(\d+) (\d+)\n255\n/);
  return {width: +header[1], height: +header[2], rgb: ppm.stdout.subarray(header[0].length)};
}

// The last frame of the desktop build's headless recording of the same
// run (args without --headless and --record), as width, height and RGB.
export function desktopLastFrame(bin, lastFrameTool, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'loom-page-'));
  try {
    const gif = path.join(dir, 'run.gif');
    const run = spawnSync(bin, ['--headless', ...args, '--record', gif], {cwd: dir, timeout: 120000});
    if (run.status !== 0) throw new Error(`${bin} ${args.join(' ')}: status ${run.status}: ${run.stderr}`);
    return gifLastFrame(lastFrameTool, gif);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// The screenshot the desktop build saves in a headless run of args (with
// --frames and an f12 in --keys): its name and bytes.
export function desktopScreenshot(bin, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'loom-page-'));
  try {
    const run = spawnSync(bin, ['--headless', ...args], {cwd: dir, timeout: 120000, encoding: 'latin1'});
    // The name, then the command that draws it again.
    const line = run.stdout.split('\n').find((l) => /^\w+\d{4}\.png(  |$)/.test(l));
    const name = line && line.split(' ')[0];
    if (run.status !== 0 || !name) throw new Error(`${bin} ${args.join(' ')}: status ${run.status}: ${run.stderr}`);
    return {name, png: fs.readFileSync(path.join(dir, name))};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}
