// The pages in a real browser (Debian's chromium, headless), served from
// the browser build by a server of the test's own on 127.0.0.1.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {site, browser, server, browserSession, desktop, lastFrameTool} from './session.mjs';
import {openPage, frames, waitFrames, waitEnd, canvasRGB, assertSameFrame, desktopLastFrame,
       gifLastFrame, desktopScreenshot} from './pages.mjs';

const programs = ['hueloom', 'swirlgaze', 'starpulse'];
await browserSession(programs);

test('the index page links the three programs', async () => {
  const page = await browser.newPage();
  await page.goto(server.url);
  const links = await page.$$eval('h2 a', (as) => as.map((a) => a.getAttribute('href')));
  assert.deepEqual(links, programs.map((p) => p + '.html'));
  await page.close();
});

for (const program of programs) {
  test(`${program}: the page loads and animates`, async () => {
    // An option the program may not take (cycle) is left out then.
    const page = await openPage(browser, server.url, program, 'seed=3&cycle=30');
    await waitFrames(page, 5);
    const canvas = page.locator('#screen');
    const first = await canvas.screenshot();
    await waitFrames(page, 10);
    const second = await canvas.screenshot();
    assert.ok(!first.equals(second), 'two screenshots 10 frames apart are the same');
    // The picture is letterboxed at 4:3 whatever the mode's own shape.
    const box = await canvas.boundingBox();
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${box.width}x${box.height}`);
    assert.deepEqual(page.loomErrors, []);
    assert.deepEqual(await page.evaluate(() => window.loom.err), []);
    await page.close();
  });

  test(`${program}: ?seed=7&frames=120 ends on the desktop build's last frame`, async () => {
    const page = await openPage(browser, server.url, program, 'seed=7&frames=120');
    await waitEnd(page);
    assert.equal(await page.evaluate(() => window.loom.status), 0);
    const want = desktopLastFrame(desktop[program], lastFrameTool, ['--seed', '7', '--frames', '120']);
    assertSameFrame(await canvasRGB(page), want, program);
    await page.close();
  });
}

test('hueloom: &cycle=1 changes the effect each second, as --cycle 1 does on the desktop', async () => {
  const page = await openPage(browser, server.url, 'hueloom', 'seed=7&q&cycle=1&frames=150');
  await waitEnd(page);
  assert.equal(await page.evaluate(() => window.loom.status), 0);
  const args = ['-q', '--seed', '7', '--frames', '150'];
  const want = desktopLastFrame(desktop.hueloom, lastFrameTool, [...args, '--cycle', '1']);
  assertSameFrame(await canvasRGB(page), want, 'hueloom --cycle 1');
  const still = desktopLastFrame(desktop.hueloom, lastFrameTool, args);
  assert.ok(!want.rgb.equals(still.rgb), 'the effect never changed');
  await page.close();
});

// The --keys name of a key code the page handed to the program.
function keyName(code) {
  return code === 13 ? 'enter' : code === 27 ? 'esc' : String.fromCharCode(code);
}

test('hueloom: keys and effect buttons change the effect, Esc ends', async () => {
  const page = await openPage(browser, server.url, 'hueloom', 'seed=7&q');
  await waitFrames(page, 10);
  const steps = [
    () => page.keyboard.press('1'),
    () => page.click('button[data-key="97"]'),  // comet
    () => page.click('button[data-key="13"]'),  // random
    () => page.keyboard.press('e'),
    () => page.click('button[data-key="102"]'),  // spotsmear
    () => page.keyboard.press('Escape'),
  ];
  for (const step of steps) {
    await step();
    if (step !== steps[steps.length - 1]) await waitFrames(page, 8);
  }
  await waitEnd(page);
  const taken = await page.evaluate(() => window.loom.module.loomTaken);
  assert.deepEqual(taken.map((t) => t[0]), [49, 97, 13, 101, 102, 27]);
  // Each key reached the program between two frames: the desktop build
  // pressing the same keys at the same frames ends on the same picture.
  const keys = taken.map(([code, shown]) => `${shown + 1}:${keyName(code)}`).join(',');
  const want = desktopLastFrame(desktop.hueloom, lastFrameTool, ['-q', '--seed', '7', '--keys', keys]);
  const got = await canvasRGB(page);
  assertSameFrame(got, want, `hueloom --keys ${keys}`);
  // Without the keys the same frame looks otherwise.
  const last = taken[taken.length - 1][1] + 1;
  const still = desktopLastFrame(desktop.hueloom, lastFrameTool,
                                 ['-q', '--seed', '7', '--frames', String(last)]);
  assert.ok(!got.rgb.equals(still.rgb), 'the keys changed nothing');
  assert.deepEqual(page.loomErrors, []);
  await page.close();
});

test('a wrong option in the address ends the program with its message', async () => {
  const page = await openPage(browser, server.url, 'hueloom', 'r=abc');
  await waitEnd(page, 10000);
  assert.notEqual(await page.evaluate(() => window.loom.status), 0);
  assert.match(await page.locator('#message').textContent(), /incomprehensible resolution/);
  await page.close();
});

test('the fullscreen button fills the screen with the picture at 4:3', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=1', {width: 1000, height: 600});
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement, null, {timeout: 5000});
  const box = await page.locator('#screen').boundingBox();
  assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${box.width}x${box.height}`);
  await page.keyboard.press('F11');
  await page.waitForFunction(() => !document.fullscreenElement, null, {timeout: 5000});
  assert.equal(await page.evaluate(() => window.loom.exited), false);  // F11 is no key of the program
  await page.close();
});

// The codes the page hands over for the keys it knows by name: ordinary
// ones as themselves, extended ones as 256 + their PC scan code.
test('hueloom: the named keys reach the program as the PC typed them', async () => {
  const want = [
    ['Enter', 13], ['Backspace', 8], ['Tab', 9],
    // F1, F2 and F5-F7 are the watcher's (512 + n), never the program's.
    ['F1', 512 + 3], ['F2', 512 + 4], ['F3', 256 + 61], ['F4', 256 + 62], ['F5', 512 + 5],
    ['F6', 512 + 6], ['F7', 512 + 7], ['F8', 256 + 66], ['F9', 256 + 67], ['F10', 256 + 68],
    ['ArrowUp', 256 + 72], ['ArrowLeft', 256 + 75], ['ArrowRight', 256 + 77],
    ['ArrowDown', 256 + 80], ['Home', 256 + 71], ['End', 256 + 79], ['PageUp', 256 + 73],
    ['PageDown', 256 + 81], ['Insert', 256 + 82], ['Delete', 256 + 83], ['Escape', 27],
  ];
  const page = await openPage(browser, server.url, 'hueloom', 'seed=3&q');
  await waitFrames(page, 5);
  for (const [key] of want) await page.keyboard.press(key);
  await waitEnd(page);
  const taken = await page.evaluate(() => window.loom.module.loomTaken);
  assert.deepEqual(taken.map((t) => t[0]), want.map((w) => w[1]));
  assert.deepEqual(page.loomErrors, []);
  await page.close();
});

test('starpulse: any key ends it', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=2');
  await waitFrames(page, 5);
  await page.keyboard.press('x');
  await waitEnd(page, 10000);
  assert.equal(await page.evaluate(() => window.loom.status), 0);
  await page.close();
});

test('a hidden page pauses the program, which then goes on at its pace', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=4');
  await waitFrames(page, 5);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(300);  // a frame under way finishes
  const paused = await frames(page);
  await page.waitForTimeout(1500);
  assert.ok((await frames(page)) - paused <= 1, 'frames went on while hidden');
  await setHidden(false);
  const resumed = await frames(page);
  await page.waitForTimeout(1000);
  // 60 a second as before, not the 90 missed while hidden on top.
  const after = (await frames(page)) - resumed;
  assert.ok(after >= 20 && after <= 75, `${after} frames in the second after`);
  await page.close();
});

async function saveDownload(download) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'loom-download-'));
  const file = path.join(dir, download.suggestedFilename());
  await download.saveAs(file);
  return {file, dir};
}

test('a recording under way when the program ends is offered, whole', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=7&frames=120');
  const download = page.waitForEvent('download', {timeout: 60000});
  await page.click('#record');
  await waitEnd(page);
  const saved = await saveDownload(await download);
  try {
    assert.match(path.basename(saved.file), /^starpulse-.*\.gif$/);
    const want = desktopLastFrame(desktop.starpulse, lastFrameTool, ['--seed', '7', '--frames', '120']);
    assertSameFrame(gifLastFrame(lastFrameTool, saved.file), want, 'recording');
    assertSameFrame(await canvasRGB(page), want, 'canvas');
  } finally {
    fs.rmSync(saved.dir, {recursive: true, force: true});
  }
  await page.close();
});

test('the record button starts and stops a recording while the program runs', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=5');
  await page.click('#record');
  await waitFrames(page, 10);
  const download = page.waitForEvent('download', {timeout: 30000});
  await page.click('#record');
  const saved = await saveDownload(await download);
  try {
    const gif = fs.readFileSync(saved.file);
    assert.equal(gif.subarray(0, 6).toString('latin1'), 'GIF89a');
    assert.deepEqual([gif.readUInt16LE(6), gif.readUInt16LE(8)], [320, 200]);
    assert.equal(gifLastFrame(lastFrameTool, saved.file).width, 320);
  } finally {
    fs.rmSync(saved.dir, {recursive: true, force: true});
  }
  // The program goes on, and can record again.
  await waitFrames(page, 5);
  assert.equal(await page.locator('#record').textContent(), 'Record');
  assert.equal(await page.evaluate(() => window.loom.exited), false);
  await page.close();
});

async function downloaded(download) {
  const saved = await saveDownload(download);
  try {
    return {name: path.basename(saved.file), png: fs.readFileSync(saved.file)};
  } finally {
    fs.rmSync(saved.dir, {recursive: true, force: true});
  }
}

for (const program of programs) {
  test(`${program}: a scripted f12 on the last frame is kept and offered, the desktop build's PNG`, async () => {
    const page = await openPage(browser, server.url, program, 'seed=7&frames=120&keys=120:f12');
    let unasked = 0;
    page.on('download', () => ++unasked);
    await waitEnd(page);
    await page.waitForTimeout(500);
    assert.equal(unasked, 0, 'the address\'s key started a download');
    const download = page.waitForEvent('download', {timeout: 10000});
    await page.click('#screenshot-download');
    const got = await downloaded(await download);
    const want = desktopScreenshot(desktop[program], ['--seed', '7', '--frames', '120', '--keys', '120:f12']);
    assert.equal(got.name, want.name);
    assert.ok(got.png.equals(want.png), `${got.name} differs from the desktop build's`);
    const out = await page.evaluate(() => window.loom.out);
    assert.ok(out.some((line) => line.startsWith(want.name + '  ')), 'its name is not printed');
    await page.close();
  });
}

// A burst of screenshots is offered whole, one download at a time.
test('starpulse: a burst of 40 screenshots is offered whole', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=6');
  await waitFrames(page, 5);
  const names = [];
  page.on('download', (d) => names.push(d.suggestedFilename()));
  await page.focus('#screen');
  for (let i = 0; i < 40; ++i) {
    await page.keyboard.press('F12');
    await page.waitForTimeout(16);
  }
  const want = Array.from({length: 40}, (_, i) => `starpulse${String(i).padStart(4, '0')}.png`);
  for (let waited = 0; names.length < 40 && waited < 60000; waited += 200) await page.waitForTimeout(200);
  assert.deepEqual(names, want);
  assert.deepEqual(await page.evaluate(() => window.loom.offered), want);
  await page.close();
});

// Many scripted shots never start a download; the list keeps the last ones.
test('starpulse: the address\'s screenshots stay in the page until asked for', async () => {
  const keys = Array.from({length: 150}, (_, i) => `${i + 1}:f12`).join(',');
  const page = await openPage(browser, server.url, 'starpulse', `seed=6&frames=160&keys=${keys}`);
  let unasked = 0;
  page.on('download', () => ++unasked);
  await waitEnd(page);
  await page.waitForTimeout(500);
  assert.equal(unasked, 0);
  assert.equal(await page.locator('#screenshot-download').textContent(), 'Save 100 screenshots');
  await page.close();
});

// The Record button's recording lives in the page's memory: at its limit it
// stops and offers what it has.
test('starpulse: a recording stops at its size limit and is offered', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=6');
  await waitFrames(page, 5);
  await page.evaluate(() => { window.loom.module.loomRecordLimit = 1 << 20; });
  const download = page.waitForEvent('download', {timeout: 60000});
  await page.click('#record');
  const saved = await saveDownload(await download);
  try {
    const gif = fs.readFileSync(saved.file);
    assert.equal(gif.subarray(0, 6).toString(), 'GIF89a');
    assert.equal(gif[gif.length - 1], 0x3b, 'the GIF is not finished');
    assert.ok(gif.length >= 1 << 20, `${gif.length} bytes`);
  } finally {
    fs.rmSync(saved.dir, {recursive: true, force: true});
  }
  assert.match(await page.locator('#download').textContent(), /size limit/);
  assert.ok((await page.evaluate(() => window.loom.err)).some((l) => /size limit/.test(l)));
  assert.equal(await page.locator('#record').textContent(), 'Record');
  assert.equal(await page.evaluate(() => window.loom.exited), false);
  await page.close();
});

test('starpulse: Pause holds the picture; the screenshot button, F12 and PrintScreen save it', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=6');
  await waitFrames(page, 10);
  await page.click('#pause');
  await page.waitForTimeout(300);  // the press is taken at the next retrace
  const held = await frames(page);
  await page.waitForTimeout(500);
  assert.equal(await frames(page), held, 'frames went on while paused');

  let download = page.waitForEvent('download', {timeout: 10000});
  await page.click('#screenshot');
  const first = await downloaded(await download);
  download = page.waitForEvent('download', {timeout: 10000});
  await page.keyboard.press('F12');
  const second = await downloaded(await download);
  // PrintScreen too, once for its press and release.
  download = page.waitForEvent('download', {timeout: 10000});
  await page.keyboard.press('PrintScreen');
  const third = await downloaded(await download);
  assert.deepEqual([first.name, second.name, third.name],
                   ['starpulse0000.png', 'starpulse0001.png', 'starpulse0002.png']);

  // Both are the picture on show: the desktop build's screenshot once as
  // many frames have been shown as when the page's program took the key.
  const taken = await page.evaluate(() => window.loom.module.loomTaken);
  const shots = taken.filter((t) => t[0] === 512 + 1).map((t) => t[1]);
  assert.deepEqual(shots, [held, held, held]);
  const n = String(held + 1);
  const want = desktopScreenshot(desktop.starpulse, ['--seed', '6', '--frames', n, '--keys', `${n}:f12`]);
  const text = (png) => png.toString('latin1').match(/tEXtCommand\0([^\0]*?)....IDAT/s)?.[1];
  assert.ok(first.png.equals(want.png), `the screenshot differs from the desktop build's: ${text(first.png)} / ${text(want.png)}`);
  assert.ok(second.png.equals(want.png) && third.png.equals(want.png), 'a key saved another picture');

  // Pause again lets the clock go; the keys never reached the program.
  await page.keyboard.press('Pause');
  await waitFrames(page, 5);
  assert.equal(await page.evaluate(() => window.loom.exited), false);
  assert.deepEqual(page.loomErrors, []);
  await page.close();
});

test('hueloom: ?seed=7&keys=30:c,60:e&frames=120 ends on the desktop build\'s last frame', async () => {
  const page = await openPage(browser, server.url, 'hueloom', 'seed=7&keys=30:c,60:e&frames=120');
  await waitEnd(page);
  assert.equal(await page.evaluate(() => window.loom.status), 0);
  const want = desktopLastFrame(desktop.hueloom, lastFrameTool,
                                ['--seed', '7', '--keys', '30:c,60:e', '--frames', '120']);
  assertSameFrame(await canvasRGB(page), want, 'hueloom');
  await page.close();
});

// The Link button's address replays what was shown: the seed came from the
// clock, keys came from the address and from the keyboard; opened, it ends
// on the frame that was on show when the link was made.
test('hueloom: the Link address replays what was shown so far', async () => {
  const page = await openPage(browser, server.url, 'hueloom', 'q&keys=10:c');
  await waitFrames(page, 20);
  await page.keyboard.press('e');
  await waitFrames(page, 10);
  await page.click('#pause');
  await page.waitForTimeout(300);
  const shown = await frames(page);
  const held = await canvasRGB(page);
  await page.click('#link');
  const address = await page.locator('#link-text').inputValue();
  await page.close();
  const url = new URL(address);
  assert.equal(url.searchParams.get('frames'), String(shown));
  assert.match(url.searchParams.get('seed'), /^\d+$/);
  assert.match(url.searchParams.get('keys'), /^10:c,\d+:e$/);
  assert.ok(url.searchParams.has('q'));
  const again = await openPage(browser, server.url, 'hueloom', url.search.slice(1));
  await waitEnd(again);
  assertSameFrame(await canvasRGB(again), held, address);
  await again.close();
});

// WebM from the canvas through the browser's recorder: at the rate the
// program showed its frames, as long as it recorded.
test('swirlgaze: Record makes a WebM at the program\'s rate when asked', async () => {
  if (!fs.existsSync('/usr/bin/ffprobe')) return;
  const page = await openPage(browser, server.url, 'swirlgaze', 'seed=3');
  await page.selectOption('#record-kind', 'webm');
  await waitFrames(page, 5);
  const download = page.waitForEvent('download', {timeout: 30000});
  await page.click('#record');
  await page.waitForTimeout(8000);
  await page.click('#record');
  const saved = await saveDownload(await download);
  const seconds = await page.evaluate(() => window.loom.videoMs / 1000);
  // At the program's rate: as many frames as it showed meanwhile (a loaded
  // machine may show fewer than its 30 a second).
  const shown = await page.evaluate(() => window.loom.videoFrames);
  try {
    assert.match(path.basename(saved.file), /^swirlgaze-.*\.webm$/);
    const {spawnSync} = await import('node:child_process');
    const probe = spawnSync('/usr/bin/ffprobe', ['-v', 'error', '-select_streams', 'v:0', '-count_frames',
                            '-show_entries', 'stream=codec_name,nb_read_frames:packet=pts_time',
                            '-of', 'json', saved.file], {encoding: 'utf8'});
    assert.equal(probe.status, 0, probe.stderr);
    const info = JSON.parse(probe.stdout);
    assert.match(info.streams[0].codec_name, /^vp[89]$/);
    const times = info.packets.map((p) => Number(p.pts_time)).sort((a, b) => a - b);
    const rate = (times.length - 1) / (times[times.length - 1] - times[0]);
    const duration = times[times.length - 1] - times[0] + 1 / rate;
    // Within 5 % on a quiet machine; a browser beside other busy tests
    // drops and bunches frames of its capture, hence the wider bound.
    const bound = 0.15;
    assert.ok(Math.abs(duration - seconds) <= bound * seconds,
              `${duration} s for ${seconds} s (${times.length} frames from ${times[0]} s)`);
    // Its capture may drop frames under load, never add them: not above
    // the rate shown, and not far below it.
    const shownRate = shown / seconds;
    assert.ok(rate <= (1 + bound) * shownRate && rate >= shownRate / 2,
              `${rate} frames a second, ${shownRate} shown`);
  } finally {
    fs.rmSync(saved.dir, {recursive: true, force: true});
  }
  await page.close();
});
