// Debian's chromium, headless, through playwright-core.
import fs from 'node:fs';
import {chromium} from 'playwright-core';

export const chromiumPath = process.env.LOOM_CHROMIUM || '/usr/bin/chromium';

export function haveChromium() { return fs.existsSync(chromiumPath); }

// A browser of its own; as root chromium needs --no-sandbox, which
// playwright passes. Timers keep running in pages that are not in front.
export function launch() {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--disable-background-timer-throttling', '--disable-renderer-backgrounding',
           '--disable-backgrounding-occluded-windows'],
  });
}
