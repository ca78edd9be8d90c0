// What every browser test file starts with: the page build of the programs
// it opens and chromium (the file is skipped without them), a server of the
// site on 127.0.0.1 and a browser, opened before the file's tests and
// closed after them. browser and server are live: set once the tests start.
import {before, after} from 'node:test';
import fs from 'node:fs';
import path from 'node:path';
import {webBuild, skip} from './web_build.mjs';

export const site = path.join(webBuild, 'site');
export const desktop = {
  hueloom: process.env.HUELOOM_BIN,
  swirlgaze: process.env.SWIRLGAZE_BIN,
  starpulse: process.env.STARPULSE_BIN,
};
export const lastFrameTool = process.env.LAST_FRAME_BIN;

export let browser, server;

export async function browserSession(programs) {
  const {haveChromium, chromiumPath} = await import('./browser.mjs').catch(() =>
    skip('playwright-core is not installed (sh scripts/deps.sh test)'));
  if (!haveChromium()) skip(`no chromium at ${chromiumPath}`);
  for (const p of programs) {
    if (!fs.existsSync(path.join(site, p + '.wasm'))) skip(`no page build of ${p} in ${site}`);
  }
  const {launch} = await import('./browser.mjs');
  const {serve} = await import('./server.mjs');
  before(async () => {
    server = await serve(site);
    browser = await launch();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
}
