// Measures the browser build beside a bare WebGL2 page (bench/web_bare.html,
// one quad) served the same way, in Debian's headless Chromium:
// - the first frame: from the start of the page load to the game's first
//   drawn frame (sitecrew.firstFrame), against the bare page's, fresh
//   browser context each time (nothing cached), as the machine runs and
//   with the CPU slowed 4x (CDP Emulation.setCPUThrottlingRate), and the
//   longest task on the page's main thread until a second after it;
// - the bytes of a first visit: every byte the server sent to one fresh
//   visit until the game is kept for offline play, and each file the visit
//   fetched more than once;
// - frame work with the CPU slowed 6x in every scene: the first frame
//   (step + draw, measured in the page; the scene's images load in it),
//   then the worst and the mean of the frames after it, against a 12 ms
//   bound.
// It checks nothing; it prints the figures.
//
//   node bench/web_bench.mjs BUILD/web [--rounds N] [--seconds S] [--scenes a,b] [--skip-frames]
//   node bench/web_bench.mjs BUILD/web --serve    only serve them, for Lighthouse
//   node bench/web_bench.mjs BUILD/web --before OTHER/web ...
//       another build (main's) beside it in the same rounds of the first
//       frame (and served under /before/)
//   node bench/web_bench.mjs BUILD/web --frames-only [--before OTHER/web] [--rounds N]
//       only the frame work at 6x; with --before, another build (main's)
//       beside it, scene by scene in the same rounds, medians of N rounds
//
// The server is its own (gzip when the browser asks for it, as most static
// servers do; no Cache-Control, as python's http.server). playwright-core
// comes from tests/web (tools/web_test.sh installs it); CHROMIUM names the
// browser (default: chromium on PATH). WebGL runs on SwiftShader (no GPU).

import { createReadStream, readFileSync, readdirSync, statSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { basename, dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { execFileSync } from 'node:child_process';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..');
const args = process.argv.slice(2);
const web = args[0] && !args[0].startsWith('--') ? resolve(args[0]) : null;
function opt(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
if (!web || !existsSync(join(web, 'sitecrew.html'))) {
  console.error('usage: node bench/web_bench.mjs BUILD/web [--rounds N] [--seconds S] [--scenes a,b] [--skip-frames]');
  process.exit(2);
}
const rounds = Number(opt('--rounds', 5));
const seconds = Number(opt('--seconds', 5));
const skipFrames = args.includes('--skip-frames');
const framesOnly = args.includes('--frames-only');
const before = opt('--before', null) && resolve(opt('--before', null));
const require = createRequire(join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');

// --- The server: the build's folder, and the bare page at /bare.html ---
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json' };
const gz = new Map();
let sent = new Map();   // path -> {requests, bytes}
const server = createServer((req, res) => {
  let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  // The other build (--before) under /before/.
  const dir = before && path.startsWith('/before/') ? before : web;
  if (dir === before) path = path.slice('/before'.length);
  const file = path === '/bare.html' ? join(here, 'web_bare.html') : join(dir, path === '/' ? 'sitecrew.html' : path.slice(1));
  if (!file.startsWith(dir) && file !== join(here, 'web_bare.html') || !existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  const st = statSync(file);
  const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Last-Modified': st.mtime.toUTCString() };
  let body = null;
  if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && extname(file) !== '.png') {
    const key = file + ':' + st.mtimeMs;
    if (!gz.has(key)) gz.set(key, gzipSync(readFileSync(file), { level: 6 }));
    body = gz.get(key);
    headers['Content-Encoding'] = 'gzip';
  } else {
    body = readFileSync(file);
  }
  headers['Content-Length'] = body.length;
  const s = sent.get(path) || { requests: 0, bytes: 0 };
  s.requests++;
  s.bytes += body.length;
  sent.set(path, s);
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/`;

if (args.includes('--serve')) {
  // Only the server, for an outside tool (Lighthouse) to load the same pages.
  console.log(`serving ${base}sitecrew.html and ${base}bare.html (Ctrl-C stops)`);
  await new Promise(() => {});
}

const chromiumPath = process.env.CHROMIUM || (() => {
  try { return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(); } catch { return '/usr/bin/chromium'; }
})();
const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

async function open(url, throttle, ready) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  const page = await context.newPage();
  // The main thread's long tasks (over 50 ms), from the start of the load.
  await page.addInitScript(() => {
    window.scLongTasks = [];
    try {
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.scLongTasks.push(e.duration);
      }).observe({ type: 'longtask', buffered: true });
    } catch (e) {}
  });
  if (throttle !== 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  }
  await page.goto(url);
  await page.waitForFunction(ready, null, { timeout: 120000 });
  return { context, page };
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (x) => x.toFixed(0).padStart(5) + ' ms';

// Where the game's start went, from the page's own marks and the resource
// timings (ms from the start of the page load).
const timeline = () => {
  const t = { ...window.sitecrew.times, script: window.sitecrew.started, 'first-frame': window.sitecrew.firstFrame };
  for (const e of performance.getEntriesByType('resource')) {
    const f = e.name.replace(/^.*\//, '').replace(/\?.*$/, '');
    if (/^sitecrew\.(js|wasm|data)$/.test(f)) t[f + ' loaded'] = e.responseEnd;
  }
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  if (paint) t['first contentful paint'] = paint.startTime;
  return t;
};

// --- The first frame ---
// With --before, the other build's page beside this one's in every round
// (which of the two goes first alternates).
const pages = before ? [['before', 'before/'], ['this build', '']] : [['game', '']];
for (const throttle of framesOnly ? [] : [1, 4]) {
  const bare = [], bareContext = [];
  const got = new Map(pages.map(([name]) => [name, { first: [], steps: [], longest: [] }]));
  for (let r = 0; r < rounds; r++) {
    let o = await open(base + 'bare.html', throttle, () => window.bare && window.bare.firstFrame !== null);
    bare.push(await o.page.evaluate(() => window.bare.firstFrame));
    bareContext.push(await o.page.evaluate(() => window.bare.contextMade - window.bare.contextAsked));
    await o.context.close();
    for (const [name, prefix] of r % 2 ? [...pages].reverse() : pages) {
      const g = got.get(name);
      o = await open(base + prefix + 'sitecrew.html', throttle, () => window.sitecrew && window.sitecrew.firstFrame !== null);
      g.first.push(await o.page.evaluate(() => window.sitecrew.firstFrame));
      g.steps.push(await o.page.evaluate(timeline));
      // The longest task until a second after the first frame (sound opens then).
      await o.page.waitForTimeout(1000);
      g.longest.push(await o.page.evaluate(() => Math.max(0, ...window.scLongTasks)));
      await o.context.close();
    }
  }
  const b = median(bare);
  console.log(`First frame, CPU x${throttle}: bare WebGL2 page ${ms(b)} (medians of ${rounds}; making its context ${median(bareContext).toFixed(0)} ms)`);
  for (const [name, g] of got) {
    const f = median(g.first);
    console.log(`  ${name}: ${ms(f)} (${(f / b).toFixed(2)}x the bare page; ${g.first.map((x) => x.toFixed(0)).join(' ')})`);
    const names = [...new Set(g.steps.flatMap((t) => Object.keys(t)))]
      .map((k) => [k, median(g.steps.map((t) => t[k]).filter((x) => x !== undefined))])
      .sort((x, y) => x[1] - y[1]);
    console.log('    the start (medians): ' + names.map(([k, v]) => `${k} ${v.toFixed(0)}`).join(', '));
    console.log(`    the longest main-thread task of the start: ${median(g.longest).toFixed(0)} ms (median; ${g.longest.map((x) => x.toFixed(0)).join(' ')})`);
  }
}

// --- The bytes of a first visit ---
if (!framesOnly) {
  sent = new Map();
  const o = await open(base + 'sitecrew.html', 1, () => window.sitecrew && window.sitecrew.firstFrame !== null);
  await o.page.waitForFunction(() => window.sitecrew.offline === true, null, { timeout: 120000 }).catch(() => {});
  await o.page.waitForTimeout(1500);
  await o.context.close();
  let total = 0;
  const twice = [];
  for (const [path, s] of [...sent].sort()) {
    total += s.bytes;
    if (s.requests > 1) twice.push(`${path} x${s.requests}`);
  }
  const own = readdirSync(web).filter((f) => !f.endsWith('.tmp'));
  const once = own.reduce((n, f) => n + (sent.has('/' + f) ? gzipSync(readFileSync(join(web, f)), { level: 6 }).length : 0), 0);
  console.log(`First visit: ${(total / 1048576).toFixed(2)} MiB sent (gzip where asked), each file once would be ${(once / 1048576).toFixed(2)} MiB; ` +
    (twice.length ? `fetched more than once: ${twice.join(', ')}` : 'every file fetched once'));
  for (const [path, s] of [...sent].sort((a, b) => b[1].bytes - a[1].bytes)) {
    console.log(`  ${path.padEnd(24)} ${String(s.requests).padStart(2)}x ${(s.bytes / 1024).toFixed(1).padStart(9)} KiB`);
  }
}

// --- Frame work on a CPU slowed 6x ---
if (!skipFrames) {
  const all = readdirSync(join(root, 'data', 'scenes')).filter((f) => f.endsWith('.json')).map((f) => basename(f, '.json'))
    .filter((s) => /^[A-Za-z0-9_]+$/.test(s))
    .sort((a, b) => (a.match(/\d+/) ? Number(a.match(/\d+/)[0]) : -1) - (b.match(/\d+/) ? Number(b.match(/\d+/)[0]) : -1));
  const scenes = opt('--scenes', null)?.split(',') || all;
  const bound = 12;
  // One scene of one build: its first frame, then the frames after it.
  const measure = async (prefix, scene) => {
    const o = await open(base + prefix + 'sitecrew.html?scene=' + scene, 6, () => window.sitecrew && window.sitecrew.firstFrame !== null);
    const first = await o.page.evaluate(() => window.sitecrew.frameStats(true));
    await o.page.waitForTimeout(seconds * 1000);
    const s = await o.page.evaluate(() => window.sitecrew.frameStats(false));
    await o.context.close();
    return { first: first.work_max_ms, ...s };
  };
  console.log(`Frame work with the CPU slowed 6x: the scene's first frame (its images load), then the ${seconds} s after it:`);
  if (!before) {
    let worst = null;
    for (const scene of scenes) {
      const s = await measure('', scene);
      const over = s.work_max_ms > bound ? `  over ${bound} ms` : '';
      console.log(`  ${scene.padEnd(10)} first ${s.first.toFixed(1).padStart(6)} ms  then ${String(s.frames).padStart(4)} frames: work mean ${s.work_mean_ms.toFixed(2).padStart(6)} ms  worst ${s.work_max_ms.toFixed(2).padStart(6)} ms  interval mean ${s.interval_mean_ms.toFixed(1)} ms${over}`);
      if (!worst || s.work_max_ms > worst.work_max_ms) worst = { scene, ...s };
    }
    if (worst) console.log(`  worst frame after the first: ${worst.work_max_ms.toFixed(2)} ms in ${worst.scene}`);
  } else {
    // Both builds, scene by scene, in the same rounds (which goes first alternates).
    const got = new Map(scenes.map((s) => [s, { before: [], after: [] }]));
    for (let r = 0; r < rounds; r++)
      for (const scene of scenes)
        for (const which of r % 2 ? ['after', 'before'] : ['before', 'after'])
          got.get(scene)[which].push(await measure(which === 'before' ? 'before/' : '', scene));
    const f = (x) => x.toFixed(2).padStart(6);
    const line = (xs) => `first ${median(xs.map((x) => x.first)).toFixed(0).padStart(4)} ms, mean ${f(median(xs.map((x) => x.work_mean_ms)))}, ` +
      `worst ${f(median(xs.map((x) => x.work_max_ms)))} (${f(Math.max(...xs.map((x) => x.work_max_ms)))} at most), ` +
      `interval ${median(xs.map((x) => x.interval_mean_ms)).toFixed(1)}`;
    console.log(`  medians of ${rounds} rounds (ms): before = ${before}`);
    for (const scene of scenes) {
      const g = got.get(scene);
      console.log(`  ${scene.padEnd(10)} before: ${line(g.before)}`);
      console.log(`  ${''.padEnd(10)} after:  ${line(g.after)}`);
    }
  }
}

await browser.close();
server.close();
