// Where the tests find the browser build, and how they skip without it.
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webBuild = process.env.LOOM_WEB_BUILD || path.join(here, '..', '..', 'build-web');

// Ends the test program as skipped (ctest counts status 77 so).
export function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}
