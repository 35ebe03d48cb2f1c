// Measures the browser build (not a test: it prints figures, it checks nothing).
//
//   SITECREW_URL=http://127.0.0.1:PORT/ node tests/web/measure.mjs BUILD/web
//
// - download size of each file the page fetches, raw and gzipped (level 9);
// - time from the start of the page load to the first drawn frame in headless
//   Chromium (fresh context each time, so nothing is cached), over 5 loads;
// - per scene: the time one frame's work takes (step + draw, measured in the
//   page) and the interval between animation frames, over 5 s after 1 s,
//   as the machine runs and with the CPU slowed four times by the browser's
//   own throttling (a slow phone), against the 16.7 ms budget of 60 Hz.
// WebGL runs on SwiftShader here (no GPU), so the frame figures are an upper
// bound for a machine with a GPU.

import { readdirSync, readFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const web = process.argv[2];
const base = process.env.SITECREW_URL;
if (!web || !base) {
  console.error('usage: SITECREW_URL=... node measure.mjs BUILD/web');
  process.exit(2);
}

const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
console.log('Download size:');
let raw = 0, packed = 0;
for (const f of ['sitecrew.html', 'sitecrew.js', 'sitecrew.wasm', 'sitecrew.data.js', 'sitecrew.data']) {
  const bytes = readFileSync(join(web, f));
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`  ${f.padEnd(18)} ${kb(bytes.length).padStart(12)}  gzipped ${kb(gz).padStart(12)}`);
}
console.log(`  ${'total'.padEnd(18)} ${kb(raw).padStart(12)}  gzipped ${kb(packed).padStart(12)}`);

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});

async function load(query, throttle = 1) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  const page = await context.newPage();
  if (throttle !== 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  }
  await page.goto(new URL('sitecrew.html' + query, base).href);
  await page.waitForFunction(() => window.sitecrew && window.sitecrew.firstFrame !== null, null, { timeout: 60000 });
  return { context, page };
}

const firsts = [];
for (let i = 0; i < 5; i++) {
  const { context, page } = await load('');
  firsts.push(await page.evaluate(() => window.sitecrew.firstFrame));
  await context.close();
}
firsts.sort((a, b) => a - b);
console.log(`First frame after page load: median ${firsts[2].toFixed(0)} ms (min ${firsts[0].toFixed(0)}, max ${firsts[4].toFixed(0)})`);

const scenes = readdirSync(join(here, '..', '..', 'data', 'scenes'))
  .filter((f) => f.endsWith('.json'))
  .map((f) => basename(f, '.json'))
  .filter((s) => /^[A-Za-z0-9_]+$/.test(s));
const budget = 1000 / 60;
for (const throttle of [1, 4]) {
  console.log(throttle === 1
    ? 'Frame time by scene (work = step + draw in the page; interval = between animation frames):'
    : `With the CPU slowed ${throttle} times (Emulation.setCPUThrottlingRate):`);
  const rows = [];
  for (const scene of scenes) {
    const { context, page } = await load('?scene=' + scene, throttle);
    await page.waitForTimeout(1000);
    await page.evaluate(() => window.sitecrew.frameStats(true));
    await page.waitForTimeout(5000);
    const s = await page.evaluate(() => window.sitecrew.frameStats(false));
    rows.push({ scene, ...s });
    console.log(`  ${scene.padEnd(10)} frames ${String(s.frames).padStart(4)}  work mean ${s.work_mean_ms.toFixed(2)} ms  max ${s.work_max_ms.toFixed(2)} ms  interval mean ${s.interval_mean_ms.toFixed(2)} ms  max ${s.interval_max_ms.toFixed(1)} ms`);
    await context.close();
  }
  const busiest = rows.reduce((a, b) => (b.work_mean_ms > a.work_mean_ms ? b : a), rows[0]);
  if (busiest) {
    const within = rows.filter((r) => r.work_mean_ms <= budget).length;
    console.log(`  busiest scene: ${busiest.scene}, ${busiest.work_mean_ms.toFixed(2)} ms of work a frame (${(1000 / busiest.interval_mean_ms).toFixed(0)} frames a second); ${within} of ${rows.length} scenes within the ${budget.toFixed(1)} ms budget on average`);
  }
}
await browser.close();
