// The desktop's GIF recordings as a browser decodes them: every frame the
// colours giflib shows, for pictures that change all over (the code's table
// full and kept, then cleared), in part (transparent holes) and not at all.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {browser, server, browserSession, desktop, lastFrameTool} from './session.mjs';
import {gifFrames, assertSameFrame} from './pages.mjs';

await browserSession([]);

const runs = [
  ['hueloom', ['-q', '--seed', '1', '-r', '640', '--keys', '1:1', '--frames', '40']],
  ['hueloom', ['-q', '--seed', '2', '--frames', '90']],
  ['swirlgaze', ['--seed', '1', '--frames', '12']],
  ['starpulse', ['--seed', '1', '--frames', '60']],
];

for (const [program, args] of runs) {
  test(`${program} ${args.join(' ')}: chromium shows every frame as giflib does`, async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'loom-gif-'));
    try {
      const gif = path.join(dir, 'run.gif');
      const r = spawnSync(desktop[program], [...args, '--headless', '--record', gif],
                          {env: {...process.env, HUELOOM: dir}, encoding: 'latin1'});
      assert.equal(r.status, 0, r.stderr);
      const want = gifFrames(lastFrameTool, gif);
      // ImageDecoder wants a page of a trustworthy origin: the test server's.
      const page = await browser.newPage();
      await page.goto(`${server.url}index.html`);
      const got = await page.evaluate(async (b64) => {
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        const decoder = new ImageDecoder({data: bytes, type: 'image/gif'});
        await decoder.tracks.ready;
        const frames = [];
        for (let i = 0; i < decoder.tracks.selectedTrack.frameCount; ++i) {
          const {image} = await decoder.decode({frameIndex: i});
          const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
          const g = canvas.getContext('2d');
          g.drawImage(image, 0, 0);
          image.close();
          const rgba = g.getImageData(0, 0, canvas.width, canvas.height).data;
          const rgb = new Uint8Array(rgba.length / 4 * 3);
          for (let p = 0, q = 0; p < rgba.length; p += 4, q += 3) {
            rgb[q] = rgba[p];
            rgb[q + 1] = rgba[p + 1];
            rgb[q + 2] = rgba[p + 2];
          }
          let text = '';
          for (let k = 0; k < rgb.length; k += 0x8000)
            text += String.fromCharCode(...rgb.subarray(k, k + 0x8000));
          frames.push({width: canvas.width, height: canvas.height, rgb: btoa(text)});
        }
        return frames;
      }, fs.readFileSync(gif).toString('base64'));
      await page.close();
      assert.equal(got.length, want.length);
      got.forEach((f, i) => assertSameFrame({...f, rgb: Buffer.from(f.rgb, 'base64')}, want[i],
                                            `frame ${i}`));
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  });
}
