// The browser build's download and start: node bench/web_start.mjs URL SITE_DIR [RUNS]
// (scripts/test-web --bench builds, serves and runs it). Prints
// - each file of the build, raw and gzip-compressed as the server sends it;
// - per run, in a fresh browser context (nothing cached, no compiled code kept): the bytes
//   that came over the wire, the time from opening the page to the game's start (download,
//   compile, store read) and to the first frame of the garage (which includes the splash's
//   3 s), and what is left once the splash is taken off.
// Headless Chromium drawing with SwiftShader (software GL), as in the tests. Figures only.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const [url, site, runsArg] = process.argv.slice(2);
if (!url || !site) {
  console.error('usage: node bench/web_start.mjs URL SITE_DIR [RUNS]');
  process.exit(2);
}
const runs = Number(runsArg || 5);
const SPLASH_MS = 3000;

const kb = (n) => (n / 1024).toFixed(0).padStart(7) + ' KB';
let raw = 0, gz = 0;
console.log('file                 raw        gzip');
for (const f of fs.readdirSync(site).sort()) {
  const bytes = fs.readFileSync(path.join(site, f));
  const z = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += z;
  console.log(`${f.padEnd(16)} ${kb(bytes.length)} ${kb(z)}`);
}
console.log(`${'total'.padEnd(16)} ${kb(raw)} ${kb(gz)}  (${(gz / 1048576).toFixed(2)} MB compressed)`);

const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.SPOTON_CHROMIUM || '/usr/bin/chromium', headless: 'new', args,
});
const rows = [];
try {
  for (let i = 0; i < runs; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    let wire = 0;
    cdp.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
    await page.goto(url);
    await page.waitForFunction(() => window.spoton && spoton.state().garageMs !== null,
                               { timeout: 120000, polling: 50 });
    const s = await page.evaluate(() => spoton.state());
    rows.push({ wire, started: s.startedMs, garage: s.garageMs });
    console.log(`run ${i + 1}: ${kb(wire)} over the wire, started ${s.startedMs.toFixed(0)} ms, ` +
                `garage ${s.garageMs.toFixed(0)} ms (${(s.garageMs - SPLASH_MS).toFixed(0)} ms beyond the splash)`);
    await context.close();
  }
} finally {
  await browser.close();
}
const median = (xs) => {
  const v = [...xs].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
};
const range = (xs) => `${Math.min(...xs).toFixed(0)}–${Math.max(...xs).toFixed(0)}`;
const started = rows.map((r) => r.started), garage = rows.map((r) => r.garage);
console.log(`median of ${rows.length}: started ${median(started).toFixed(0)} ms (${range(started)}), ` +
            `garage ${median(garage).toFixed(0)} ms (${range(garage)}), ` +
            `${(median(garage) - SPLASH_MS).toFixed(0)} ms beyond the ${SPLASH_MS / 1000} s splash`);
