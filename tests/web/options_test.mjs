// Each option the page reads from its address reaches the program: the
// page ends on the frame the desktop build records with the same options,
// and that frame is not the one the desktop build ends on without it.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {site, browser, server, browserSession, desktop, lastFrameTool} from './session.mjs';
import {openPage, waitEnd, canvasRGB, desktopLastFrame, titlesShown} from './pages.mjs';

await browserSession(Object.keys(desktop));

// option: the one the row is about; query: the page's address options;
// args: the same run on the desktop; other: desktop options that end on
// another frame, the row's option left out or changed (none for q).
const cases = [
  {option: 'r', program: 'hueloom', query: 'r=800&seed=7&frames=60',
   args: ['-r', '800', '--seed', '7', '--frames', '60'], other: ['--seed', '7', '--frames', '60']},
  {option: 's', program: 'hueloom', query: 's=spider&q&seed=7&frames=60',
   args: ['-s', 'spider', '-q', '--seed', '7', '--frames', '60'],
   other: ['-q', '--seed', '7', '--frames', '60']},
  {option: 'seed', program: 'swirlgaze', query: 'seed=7&frames=60', args: ['--seed', '7', '--frames', '60'],
   other: ['--seed', '8', '--frames', '60']},
  // -q only leaves the title out, which the page shows or not (below).
  {option: 'q', program: 'hueloom', query: 'q&seed=7&frames=60', args: ['-q', '--seed', '7', '--frames', '60']},
  // --cycle counts its seconds in frames of the clock's rate.
  {option: 'fps', program: 'hueloom', query: 'fps=30&q&cycle=1&seed=7&frames=90',
   args: ['--fps', '30', '-q', '--cycle', '1', '--seed', '7', '--frames', '90'],
   other: ['-q', '--cycle', '1', '--seed', '7', '--frames', '90']},
  {option: 'frames', program: 'starpulse', query: 'seed=7&frames=45', args: ['--seed', '7', '--frames', '45'],
   other: ['--seed', '7', '--frames', '90']},
  {option: 'cycle', program: 'hueloom', query: 'cycle=1&q&seed=7&frames=150',
   args: ['--cycle', '1', '-q', '--seed', '7', '--frames', '150'],
   other: ['-q', '--seed', '7', '--frames', '150']},
  {option: 'keys', program: 'hueloom', query: 'keys=30:e&q&seed=7&frames=60',
   args: ['--keys', '30:e', '-q', '--seed', '7', '--frames', '60'],
   other: ['-q', '--seed', '7', '--frames', '60']},
];

function sameFrame(a, b) {
  return a.width === b.width && a.height === b.height && a.rgb.equals(b.rgb);
}

function firstDifference(got, want) {
  if (got.width !== want.width || got.height !== want.height)
    return `${got.width}x${got.height}, not ${want.width}x${want.height}`;
  let first = 0;
  while (got.rgb[first] === want.rgb[first]) ++first;
  const px = Math.floor(first / 3);
  return `pixel (${px % got.width}, ${Math.floor(px / got.width)}) differs`;
}

for (const c of cases) {
  test(`?${c.option}: ${c.program}?${c.query} ends as ${c.program} ${c.args.join(' ')}`, async () => {
    const want = desktopLastFrame(desktop[c.program], lastFrameTool, c.args);
    if (c.other) {
      const other = desktopLastFrame(desktop[c.program], lastFrameTool, c.other);
      assert.ok(!sameFrame(want, other), `${c.other.join(' ')} ends on the same frame: the row shows nothing`);
    }

    const page = await openPage(browser, server.url, c.program, c.query);
    // Each ends in a few seconds; one that never ends fails soon.
    await waitEnd(page, 20000).catch(async () => {
      const shown = await page.evaluate(() => window.loom.module.loomStats.frames);
      assert.fail(`${c.program}?${c.query} had not ended 20 s after it began, at frame ${shown}`);
    });
    assert.equal(await page.evaluate(() => window.loom.status), 0);
    const got = await canvasRGB(page);
    if (!sameFrame(got, want)) assert.fail(`${c.program}?${c.query}: ${firstDifference(got, want)}`);
    if (c.program === 'hueloom') {
      const titles = await titlesShown(page);
      if (c.args.includes('-q')) assert.equal(titles, 0, 'the title was shown');
      else assert.ok(titles > 0, 'the title was never shown');
    }
    assert.deepEqual(page.loomErrors, []);
    await page.close();
  });
}
