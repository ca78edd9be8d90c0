// The page's buttons and keys of whoever watches: the guide, the palette
// and the speed, drawn over the canvas only and never reaching the program.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {site, browser, server, browserSession, desktop, lastFrameTool} from './session.mjs';
import {openPage, frames, waitFrames, waitEnd, canvasRGB, desktopLastFrame} from './pages.mjs';

await browserSession(['hueloom', 'starpulse']);

// The canvas once it pleases want, or the last one read after 10 s.
async function canvasUntil(page, want) {
  let got;
  for (let i = 0; i < 100; ++i) {
    got = await canvasRGB(page);
    if (want(got)) break;
    await page.waitForTimeout(100);
  }
  return got;
}

function titleHas(page, part) {
  return page.waitForFunction((p) => document.title.includes(p), part, {timeout: 10000});
}

test('hueloom: the guide and palette buttons and keys lie over the held picture', async () => {
  const page = await openPage(browser, server.url, 'hueloom', 'seed=3&q');
  await waitFrames(page, 10);
  assert.equal(await page.textContent('#hint'), 'F1: keys');
  await page.click('#pause');
  await titleHas(page, 'paused');
  const held = await frames(page);
  const picture = await canvasRGB(page);
  const presses = [
    ['the guide button', () => page.click('#guide')],
    ['the palette button', () => page.click('#palette')],
    ['F1', () => page.keyboard.press('F1')],
    ['F2', () => page.keyboard.press('F2')],
  ];
  for (const [what, press] of presses) {
    await press();
    const over = await canvasUntil(page, (c) => !c.rgb.equals(picture.rgb));
    assert.ok(!over.rgb.equals(picture.rgb), `${what} changed nothing`);
    await press();
    const back = await canvasUntil(page, (c) => c.rgb.equals(picture.rgb));
    assert.ok(back.rgb.equals(picture.rgb), `${what} pressed again left something over the picture`);
  }
  // The guide ended the hint; nothing went on while paused.
  assert.equal(await page.isVisible('#hint'), false);
  assert.equal(await frames(page), held);
  assert.deepEqual(page.loomErrors, []);
  await page.close();
});

test('hueloom: the speed buttons show in the title while the speed is not normal', async () => {
  const page = await openPage(browser, server.url, 'hueloom', 'seed=3&q');
  await waitFrames(page, 5);
  const steps = [
    ['#faster', 'speed 2x'], ['#faster', 'speed 4x'], ['#faster', 'speed 4x'],
    ['#normal-speed', null], ['#slower', 'speed 1/2x'], ['#slower', 'speed 1/4x'],
    ['#faster', 'speed 1/2x'], ['#normal-speed', null],
  ];
  for (const [button, want] of steps) {
    await page.click(button);
    await waitFrames(page, 2);
    if (want) await titleHas(page, want);
    else await page.waitForFunction(() => !document.title.includes('speed'), null, {timeout: 10000});
  }
  assert.match(await page.title(), /^hueloom - /);
  await page.close();
});

test('hueloom: the watcher\'s keys during a run leave its last frame as the desktop build\'s', async () => {
  const page = await openPage(browser, server.url, 'hueloom', 'seed=7&q&frames=150');
  for (const key of ['F1', 'F2', 'F6', 'F1', 'F5', 'F5', 'F2', 'F7']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(50);
  }
  await waitEnd(page);
  assert.equal(await page.evaluate(() => window.loom.status), 0);
  const taken = await page.evaluate(() => window.loom.module.loomTaken);
  assert.ok(taken.every((t) => t[0] >= 512), 'a watcher\'s key reached the program');
  const want = desktopLastFrame(process.env.HUELOOM_BIN, lastFrameTool,
                                ['-q', '--seed', '7', '--frames', '150']);
  const got = await canvasRGB(page);
  assert.ok(got.rgb.equals(want.rgb), 'the last frame differs from the desktop build\'s');
  await page.close();
});

test('starpulse: the watcher\'s keys and buttons do not end it', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=6');
  await waitFrames(page, 5);
  for (const key of ['F1', 'F2', 'F5', 'F6', 'F7']) await page.keyboard.press(key);
  for (const b of ['#guide', '#palette', '#slower', '#faster', '#normal-speed']) await page.click(b);
  await waitFrames(page, 10);
  assert.equal(await page.evaluate(() => window.loom.exited), false);
  assert.deepEqual(page.loomErrors, []);
  await page.close();
});
