// The page around the program in a real browser (Debian's chromium,
// headless): the warning before anything moves, its messages, phones and
// touch, the picture's size on the screen, the index's pictures.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {site, browser, server, browserSession} from './session.mjs';
import {openPage, frames, waitFrames, waitEnd, waitStarted} from './pages.mjs';

const programs = ['hueloom', 'swirlgaze', 'starpulse'];
await browserSession(programs);

const phone = {width: 390, height: 844};
const touch = {hasTouch: true, isMobile: true};

function canvasPixels(page) {
  return page.evaluate(() => document.getElementById('screen').toDataURL());
}

const visible = (page, selector) => page.locator(selector).isVisible();

// A fresh browser profile: nothing remembered.
async function freshPage(viewport = {width: 1024, height: 768}) {
  const context = await browser.newContext({viewport});
  const page = await context.newPage();
  page.loomErrors = [];
  page.on('pageerror', (e) => page.loomErrors.push(String(e)));
  return {context, page};
}

for (const [how, accept] of [
  ['the Start button', (page) => page.click('#start')],
  ['Enter', (page) => page.keyboard.press('Enter')],
]) {
  test(`hueloom: the warning holds everything until ${how}, and is remembered for the site`, async () => {
    const {context, page} = await freshPage();
    await page.goto(server.url + 'hueloom.html?seed=3');
    assert.ok(await visible(page, '#warning'), 'no warning');
    assert.match(await page.locator('#warning').textContent(), /seizures in people with photosensitive epilepsy/);
    const before = await canvasPixels(page);
    await page.waitForTimeout(2000);
    assert.equal(await canvasPixels(page), before, 'the canvas changed before Start');
    assert.equal(await page.evaluate(() => window.loom.module), null, 'the program started');

    await accept(page);
    await waitStarted(page);
    await waitFrames(page, 10);
    assert.ok(!(await visible(page, '#warning')));
    assert.notEqual(await canvasPixels(page), before, 'nothing is drawn after Start');
    // The key that started it is not the program's: Enter would pick an effect.
    assert.deepEqual(await page.evaluate(() => window.loom.module.loomTaken), []);

    // The next visit (another program of the same site) starts at once.
    const next = await context.newPage();
    await next.goto(server.url + 'starpulse.html?seed=3');
    await waitStarted(next);
    assert.ok(!(await visible(next, '#warning')));
    assert.deepEqual(page.loomErrors, []);
    await context.close();
  });
}

test('the warning is shown again from its link, with nothing on show behind it', async () => {
  const {context, page} = await freshPage();
  await page.goto(server.url + 'swirlgaze.html?seed=1');
  await page.click('#start');
  await waitStarted(page);
  await page.click('#warning-link');
  assert.ok(await visible(page, '#warning'));
  assert.ok(!(await visible(page, '#screen')), 'the picture stays on show');
  // Asked for, the warning comes back at the next visit.
  await page.click('#forget');
  assert.ok(await visible(page, '#screen'));
  const next = await context.newPage();
  await next.goto(server.url + 'swirlgaze.html?seed=1');
  assert.ok(await visible(next, '#warning'));
  await context.close();
});

test('nowarn in the address skips the warning, and the page says so', async () => {
  const {context, page} = await freshPage();
  await page.goto(server.url + 'starpulse.html?seed=1&nowarn');
  await waitStarted(page);
  assert.ok(!(await visible(page, '#warning')));
  assert.match(await page.locator('#warning').textContent(), /nowarn/);
  assert.ok(await visible(page, '#warning-link'));
  await context.close();
});

test('opened as a file, a page says that it must be served and how', async () => {
  const {context, page} = await freshPage();
  await page.goto(pathToFileURL(path.join(site, 'hueloom.html')).href);
  const message = page.locator('#message');
  await message.waitFor({state: 'visible'});
  assert.match(await message.textContent(), /served by a web server.*\n.*sh scripts\/web\.sh/);
  assert.ok(!(await visible(page, '#warning')));
  await context.close();
});

// A refused option: the program's own message, then what the address
// takes, from the page's own list; never a command to run.
for (const [program, query, said] of [
  ['hueloom', 'r=9999', 'hueloom aborting: illegal resolution. (-r)'],
  ['hueloom', 's=zz', 'hueloom aborting: incomprehensible screen type. (-s)'],
  ['swirlgaze', 'seed=abc', 'hueloom fatal error: --seed takes a number from 0 to 4294967295'],
  ['starpulse', 'keys=zz', 'starpulse: --keys takes FRAME:KEY,... with KEY a character, esc, enter or f1..f12'],
]) {
  test(`${program}.html?${query}: the program's message, then the address options`, async () => {
    const page = await openPage(browser, server.url, program, query);
    await waitEnd(page, 10000);
    const text = await page.locator('#message').textContent();
    const lines = text.split('\n');
    assert.equal(lines[1], said);
    assert.match(lines[2], new RegExp(`^${program}\\.html takes in its address: `));
    const names = await page.evaluate(() => window.loom.addressOptions);
    assert.ok(names.includes('seed') && names.includes('nowarn'));
    assert.equal(names.includes('r'), program === 'hueloom');
    for (const name of names) assert.match(lines[2], new RegExp(`(: |, )${name}\\b`), name);
    assert.doesNotMatch(text, /Run hueloom|-\?|--help/);
    await page.close();
  });
}

test('a message over the picture stands on a dark panel', async () => {
  const page = await openPage(browser, server.url, 'hueloom', 'seed=1&q&keys=30:esc');
  await waitEnd(page);
  const style = await page.locator('#message').evaluate((e) => {
    const s = getComputedStyle(e);
    return {background: s.backgroundColor, color: s.color};
  });
  const rgba = (css) => css.match(/[\d.]+/g).map(Number);
  const [r, g, b, a = 1] = rgba(style.background);
  assert.ok(a >= 0.8 && r + g + b < 60, `background ${style.background}`);
  const [tr, tg, tb] = rgba(style.color);
  assert.ok(tr + tg + tb > 600, `text ${style.color}`);
  // It covers the middle of the picture, where the pattern is.
  const panel = await page.locator('#message').boundingBox();
  const picture = await page.locator('#screen').boundingBox();
  const middle = picture.y + picture.height / 2;
  assert.ok(panel.y < middle + picture.height / 4 && panel.y + panel.height > middle - picture.height / 4);
  await page.close();
});

for (const program of programs) {
  test(`${program} at 390x844: one row of controls, no key names, no sideways scroll`, async () => {
    const page = await openPage(browser, server.url, program, 'seed=1', phone, touch);
    await waitFrames(page, 3);
    const got = await page.evaluate(() => ({
      scroll: document.documentElement.scrollWidth, width: document.documentElement.clientWidth,
      header: document.querySelector('header').getBoundingClientRect().height,
      kbd: [...document.querySelectorAll('kbd')].filter((k) => k.getClientRects().length).length,
    }));
    assert.ok(got.scroll <= got.width, `${got.scroll} wide in ${got.width}`);
    assert.ok(got.header < 60, `controls ${got.header} px high`);
    assert.equal(got.kbd, 0, 'desktop key names shown');
    // The menu opens with the rest, still without key names or scrolling.
    await page.locator('#menu').tap();
    assert.ok(await visible(page, '#record'));
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), got.width);
    await page.locator('#record').tap();
    assert.ok(!(await visible(page, '#record')), 'the menu stays open');
    assert.deepEqual(page.loomErrors, []);
    await page.close();
  });
}

test('hueloom on a phone: a tap is Enter, a long press ends it', async () => {
  const page = await openPage(browser, server.url, 'hueloom', 'seed=1&q', phone, touch);
  await waitFrames(page, 5);
  // With the menu open, a tap on the picture only closes it.
  await page.locator('#menu').tap();
  await page.locator('#screen').tap({position: {x: 20, y: 280}});
  assert.ok(!(await visible(page, '#record')), 'the menu stays open');
  await page.locator('#screen').tap();
  await waitFrames(page, 5);
  assert.deepEqual((await page.evaluate(() => window.loom.module.loomTaken)).map((t) => t[0]), [13]);
  assert.equal(await page.evaluate(() => window.loom.exited), false);
  const box = await page.locator('#screen').boundingBox();
  const point = {x: box.x + box.width / 2, y: box.y + box.height / 2};
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await page.waitForTimeout(1000);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await waitEnd(page, 10000);
  assert.deepEqual((await page.evaluate(() => window.loom.module.loomTaken)).map((t) => t[0]), [13, 27]);
  await page.close();
});

test('on a phone the fullscreen button fills the screen, and the stop button ends hueloom', async () => {
  const page = await openPage(browser, server.url, 'hueloom', 'seed=1&q', phone, touch);
  await waitFrames(page, 3);
  await page.locator('#fullscreen').tap();
  await page.waitForFunction(() => document.fullscreenElement, null, {timeout: 5000});
  await page.evaluate(() => document.exitFullscreen());
  await page.locator('button[data-key="27"]').tap();
  await waitEnd(page, 10000);
  assert.equal(await page.evaluate(() => window.loom.status), 0);
  await page.close();
});

for (const program of ['swirlgaze', 'starpulse']) {
  test(`${program} on a phone: a tap ends it`, async () => {
    const page = await openPage(browser, server.url, program, 'seed=1', phone, touch);
    await waitFrames(page, 5);
    await page.locator('#screen').tap();
    await waitEnd(page, 10000);
    assert.equal(await page.evaluate(() => window.loom.status), 0);
    await page.close();
  });
}

test('a mouse click on the picture presses no key', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=1');
  await waitFrames(page, 5);
  await page.locator('#screen').click();
  await waitFrames(page, 5);
  assert.equal(await page.evaluate(() => window.loom.exited), false);
  await page.close();
});

// The picture's size on the screen: the largest whole multiple of its own
// width that fits, at 4:3; smaller than 1x it fits the space.
for (const [program, query, viewport, width] of [
  ['starpulse', 'seed=1', {width: 900, height: 700}, 640],
  ['starpulse', 'seed=1', {width: 1400, height: 1100}, 1280],
  ['hueloom', 'seed=1&q', {width: 1400, height: 1100}, 1280],
  ['hueloom', 'seed=1&q', {width: 1300, height: 900}, 640],
  ['hueloom', 'seed=1&q&r=1280', {width: 1400, height: 1100}, 1280],
  ['hueloom', 'seed=1&q&r=1280', {width: 1000, height: 1000}, 1000],
  ['swirlgaze', 'seed=1', phone, 390],
]) {
  test(`${program}.html?${query} at ${viewport.width}x${viewport.height}: shown ${width} wide`, async () => {
    const page = await openPage(browser, server.url, program, query, viewport);
    await waitFrames(page, 2);
    const got = await page.locator('#screen').evaluate((c) => {
      const box = c.getBoundingClientRect();
      return {width: box.width, height: box.height, rendering: getComputedStyle(c).imageRendering};
    });
    assert.equal(got.width, width);
    assert.ok(Math.abs(got.height - width * 3 / 4) < 1, `${got.height} high`);
    assert.equal(got.rendering, 'pixelated');
    await page.close();
  });
}

test('the index shows each program as a moving picture, the warning above them', async () => {
  const page = await browser.newPage({viewport: {width: 1024, height: 768}});
  await page.goto(server.url);
  const warning = await page.locator('.warning').boundingBox();
  assert.match(await page.locator('.warning').textContent(), /photosensitive epilepsy/);
  const pictures = page.locator('img.preview');
  await page.waitForFunction(() => [...document.querySelectorAll('img.preview')].every((i) => i.complete));
  const shown = await pictures.evaluateAll((imgs) => imgs.map((i) => ({
    src: i.getAttribute('src'), width: i.naturalWidth, top: i.getBoundingClientRect().top,
    link: i.closest('a') && i.closest('a').getAttribute('href'),
  })));
  assert.deepEqual(shown.slice(0, 3).map((s) => s.link), programs.map((p) => p + '.html'));
  let total = 0;
  for (const [i, s] of shown.entries()) {
    assert.ok(s.width > 0, `${s.src} did not load`);
    assert.ok(s.top > warning.y, `${s.src} above the warning`);
    if (i < 3) total += fs.statSync(path.join(site, s.src)).size;
  }
  // Each plays: two looks a little apart differ.
  for (let i = 0; i < 3; ++i) {
    const picture = pictures.nth(i);
    await picture.hover();
    const first = await picture.screenshot();
    await page.waitForTimeout(700);
    assert.ok(!first.equals(await picture.screenshot()), `${shown[i].src} stands still`);
  }
  assert.ok(total < 300 * 1024, `the pictures take ${total} bytes`);
  // The examples are pictures too, each a link to a page with options.
  const examples = await page.locator('img.example').evaluateAll((imgs) => imgs.map((i) => ({
    width: i.naturalWidth, link: i.closest('a').getAttribute('href'),
  })));
  assert.ok(examples.length >= 3);
  for (const e of examples) {
    assert.ok(e.width > 0, `the picture of ${e.link} did not load`);
    assert.match(e.link, /^hueloom\.html\?./);
  }
  await page.close();
});

test('on a phone turned sideways the warning\'s Start stays in reach', async () => {
  const {context, page} = await freshPage({width: 844, height: 390});
  await page.goto(server.url + 'hueloom.html?seed=1');
  await page.locator('#start').scrollIntoViewIfNeeded();
  await page.click('#start');
  await waitStarted(page);
  await context.close();
});

test('the index at 390x844: no sideways scroll, each program\'s picture plays on a tap', async () => {
  const context = await browser.newContext({viewport: phone, ...touch});
  const page = await context.newPage();
  await page.goto(server.url);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth));
  // The first tap plays the loop; the second follows the link.
  const picture = page.locator('img.preview').first();
  await picture.tap();
  assert.equal(await picture.getAttribute('src'), await picture.getAttribute('data-loop'));
  assert.equal(new URL(page.url()).pathname, '/');
  await picture.tap();
  await page.waitForURL(/hueloom\.html$/);
  await context.close();
});
