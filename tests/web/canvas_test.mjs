// The two ways the page draws its picture, WebGL (the palette looked up
// by the GPU) and a 2D canvas (expanded by the program): each shows the
// desktop build's frames exactly, the overlays too, and a lost WebGL
// context hands over to a 2D canvas in the middle of a run.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {browser, server, browserSession, desktop, lastFrameTool} from './session.mjs';
import {openPage, waitFrames, waitEnd, canvasRGB, assertSameFrame, canvasKind,
       desktopLastFrame} from './pages.mjs';

const programs = ['hueloom', 'swirlgaze', 'starpulse'];
await browserSession(programs);

// canvas: the address's value; kind: what the page must use then.
const kinds = [
  {canvas: 'webgl', kind: /^webgl2?$/},
  {canvas: '2d', kind: /^2d$/},
];

// Seeded runs whose last frames are compared with the desktop build's:
// the modes' sizes, an effect picked by key, the title screen.
const runs = [
  {program: 'hueloom', query: 'seed=7&frames=120', args: ['--seed', '7', '--frames', '120']},
  {program: 'hueloom', query: 'r=1280&q&seed=5&keys=20:e&frames=60',
   args: ['-r', '1280', '-q', '--seed', '5', '--keys', '20:e', '--frames', '60']},
  {program: 'hueloom', query: 'r=800&q&seed=5&frames=60', args: ['-r', '800', '-q', '--seed', '5', '--frames', '60']},
  {program: 'swirlgaze', query: 'seed=7&frames=90', args: ['--seed', '7', '--frames', '90']},
  {program: 'starpulse', query: 'seed=7&frames=90', args: ['--seed', '7', '--frames', '90']},
];

// Whether the browser gives WebGL at all (the WebGL rows skip without it).
let webgl = null;
async function haveWebGL() {
  if (webgl === null) {
    const page = await browser.newPage();
    webgl = await page.evaluate(() => !!document.createElement('canvas').getContext('webgl'));
    await page.close();
  }
  return webgl;
}

for (const {canvas, kind} of kinds) {
  for (const r of runs) {
    test(`canvas=${canvas}: ${r.program}?${r.query} ends on the desktop build's last frame`, async (t) => {
      if (canvas === 'webgl' && !(await haveWebGL())) return t.skip('this browser gives no WebGL');
      const page = await openPage(browser, server.url, r.program, `${r.query}&canvas=${canvas}`,
                                  {width: 1400, height: 1200});
      await waitEnd(page);
      assert.equal(await page.evaluate(() => window.loom.status), 0);
      assert.match(await canvasKind(page), kind);
      const want = desktopLastFrame(desktop[r.program], lastFrameTool, r.args);
      assertSameFrame(await canvasRGB(page), want, `${r.program} on ${canvas}`);
      assert.deepEqual(page.loomErrors, []);
      await page.close();
    });
  }
}

// The last frame with the guide or the palette view over it (--keys
// presses them): the same on both, and not the bare picture.
for (const key of ['f1', 'f2']) {
  test(`the overlay of ${key} looks the same on WebGL as on a 2D canvas`, async (t) => {
    if (!(await haveWebGL())) return t.skip('this browser gives no WebGL');
    const shown = [];
    for (const {canvas, kind} of kinds) {
      const page = await openPage(browser, server.url, 'hueloom', `q&seed=3&keys=10:${key}&frames=40&canvas=${canvas}`);
      await waitEnd(page);
      assert.match(await canvasKind(page), kind);
      shown.push(await canvasRGB(page));
      await page.close();
    }
    assertSameFrame(shown[0], shown[1], `${key} on webgl and 2d`);
    const bare = desktopLastFrame(desktop.hueloom, lastFrameTool, ['-q', '--seed', '3', '--frames', '40']);
    assert.ok(!shown[0].rgb.equals(bare.rgb), `${key} showed nothing over the picture`);
  });
}

test('a lost WebGL context leaves the run going on a 2D canvas, its frames exact', async (t) => {
  if (!(await haveWebGL())) return t.skip('this browser gives no WebGL');
  const page = await openPage(browser, server.url, 'starpulse', 'seed=7&frames=150&canvas=webgl');
  await waitFrames(page, 20);
  assert.match(await canvasKind(page), /^webgl2?$/);
  await page.evaluate(() => {
    const c = document.getElementById('screen');
    const gl = c.getContext(window.loom.module.loomCanvas);
    gl.getExtension('WEBGL_lose_context').loseContext();
  });
  await waitEnd(page);
  assert.equal(await page.evaluate(() => window.loom.status), 0);
  assert.equal(await canvasKind(page), '2d');
  // The fresh canvas took the old one's place, as the page laid it out.
  assert.equal(await page.locator('canvas#screen').count(), 1);
  const box = await page.locator('#screen').boundingBox();
  assert.ok(box.width >= 640 && Math.abs(box.width / box.height - 4 / 3) < 0.01, `${box.width}x${box.height}`);
  const want = desktopLastFrame(desktop.starpulse, lastFrameTool, ['--seed', '7', '--frames', '150']);
  assertSameFrame(await canvasRGB(page), want, 'starpulse after the context was lost');
  assert.deepEqual(page.loomErrors, []);
  await page.close();
});

// Under GL done in software uploading and drawing the picture costs the
// browser more than the 2D path (bench/web/bench.mjs).
test('by default the page uses WebGL unless the browser\'s GL is done in software', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'seed=1');
  await waitFrames(page, 5);
  const renderer = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl ? gl.getParameter(gl.RENDERER) : 'none';
  });
  const software = renderer === 'none' || /SwiftShader|llvmpipe/i.test(renderer);
  assert.match(await canvasKind(page), software ? /^2d$/ : /^webgl2?$/, renderer);
  await page.close();
});

test('a canvas= the page does not know is refused, naming what it takes', async () => {
  const page = await openPage(browser, server.url, 'starpulse', 'canvas=3d&nowarn', undefined, {warn: true});
  await page.waitForFunction(() => document.getElementById('message').textContent.includes('canvas'), null,
                             {timeout: 10000});
  const text = await page.locator('#message').textContent();
  assert.match(text, /canvas takes 2d or webgl, not "3d"/);
  assert.match(text, /canvas=2d\|webgl/);
  assert.equal(await page.evaluate(() => window.loom.module), null);
  await page.close();
});
