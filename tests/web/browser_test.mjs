// The browser build played by touch in Debian's headless Chromium.
//
//   SITECREW_URL=http://127.0.0.1:PORT/ SITECREW_WEB=BUILD/web node --test tests/web/browser_test.mjs
//
// tools/web_test.sh builds the game, serves it and runs this. Each test has
// its own browser (own storage), and the tests run side by side, as many at
// a time as the machine has cores (at most three; SC_BROWSERS sets it, or the older SITECREW_JOBS). The page's console carries the game's debug log, read here as
// in the headless playthroughs; the page's window.sitecrew answers where an
// object shows on the page.
//
// Most tests play on the page's test clock ("?clock=test"): the game runs
// the frames a test asks for, 1/60 s of game time each, as fast as they
// run, and the touches come through the browser's own touch events between
// frames, so that a test waits for game time, never for the wall clock. A
// few play in real time, as a child's browser does: the first start with
// its sound and full screen, pinching and swiping, portrait, and a new build.

import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { availableParallelism, tmpdir } from 'node:os';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const repo = join(here, '..', '..');
const base = process.env.SITECREW_URL;
const shots = process.env.SITECREW_SHOTS || '';
const web = process.env.SITECREW_WEB || '';
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const landscape = { width: 1280, height: 720 };
// Tests side by side, one a core: the whole game by touch, the longest,
// takes one, and the others pass through the rest in its time.
const jobs = Number(process.env.SC_BROWSERS || process.env.SITECREW_JOBS) || Math.min(3, Math.max(1, availableParallelism()));
// Chromium's sandbox refuses to start as root; nobody else needs it off.
const sandbox = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
const fps = 60;

before(() => {
  assert.ok(base, 'SITECREW_URL must name the served build, e.g. http://127.0.0.1:8080/');
});

// A browser of the test's own: side by side, each has its own GPU process
// (which draws and presents every page of its browser), so that one
// test's frames never hold up another's touches.
async function launch(t) {
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    // No GPU here: WebGL2 through SwiftShader.
    args: [...sandbox, '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  t.after(() => browser.close());
  return browser;
}

// A page of the game with its console collected. As on a phone or tablet
// (mobile: true) the page's viewport settings count, pinching zooms a page
// that allows it, and sound stays suspended until the first touch.
// route: false leaves the page's requests alone (the service worker's own
// fetches and the context's offline switch are then as on a phone); the
// page is served from this machine either way. clock: 'test' (the default)
// or 'real' (the page's own animation frames, as in a child's browser).
async function open(t, { scene, viewport = landscape, mobile = false, route = true, clock = 'test' } = {}) {
  const browser = await launch(t);
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: mobile });
  t.after(() => context.close());
  // Nothing leaves this machine: requests to anywhere but the served build fail here.
  const served = new URL(base).origin;
  const outside = [];
  if (route) {
    await context.route('**/*', (route) => {
      const url = route.request().url();
      if (url.startsWith(served + '/') || url.startsWith('data:')) return route.continue();
      outside.push(url);
      return route.abort();
    });
  }
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  const url = new URL('sitecrew.html', base);
  if (scene) url.searchParams.set('scene', scene);
  if (clock === 'test') url.searchParams.set('clock', 'test');
  await page.goto(url.href);
  const test = clock === 'test';
  const fingers = new Map();   // the fingers on the glass, as last sent
  // CDP's own evaluation: unlike page.evaluate, it is no user gesture.
  const run = async (expression) => {
    const r = await game.cdp.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) {
      const e = r.exceptionDetails;
      throw new Error(`${expression}: ${e.exception?.description || e.text}`);
    }
    return r.result.value;
  };
  const game = {
    page, lines, errors, context, outside, clock,
    cdp: await context.newCDPSession(page),
    sent: 0,   // touch and key events sent, for the test clock's count of those that arrived
    async started() {
      if (test) {
        await page.waitForFunction(() => window.sitecrew && window.sitecrew.events.includes('started'), null, { timeout: 30000 });
        // A new page has heard no touches yet.
        game.sent = 0;
        fingers.clear();
        await game.frames(1);
      }
      await page.waitForFunction(() => window.sitecrew && window.sitecrew.firstFrame !== null, null, { timeout: 30000 });
    },
    // Test clock: the page runs frames (sitecrew.advance in pre.js) once the
    // touches and keys sent so far have reached it.
    advance: (req) => run(`window.sitecrew.advance(${JSON.stringify({ ...req, inputs: game.sent })})`),
    async frames(n) {
      const r = await game.advance({ frames: n });
      assert.equal(r.frames, n, `${n} frames run (the game has ended or has not started)`);
    },
    // Game time on the test clock, the wall clock's in real time.
    seconds: (s) => (test ? game.frames(Math.round(s * fps)) : page.waitForTimeout(s * 1000)),
    // The page's console lines, as it wrote them (from index `from` on).
    log: (from = 0) => run(`window.sitecrew.log.slice(${from})`),
    // Where the next line is looked for from: only what came since.
    mark: async () => (test ? run('window.sitecrew.log.length') : lines.length),
    // A console line equal to text (or matching it, a RegExp), among the
    // lines from `from` (a mark) on, within `seconds`: of game time on the
    // test clock, which runs until the frame that writes it, and of the wall
    // clock in real time. Reads only the console in real time: unlike
    // page.evaluate, which counts as a user gesture, waiting leaves the page
    // untouched.
    async waitLine(text, seconds = 10, from = 0) {
      if (test) {
        const req = text instanceof RegExp ? { pattern: text.source } : { line: text };
        const r = await game.advance({ ...req, from, frames: Math.round(seconds * fps) });
        if (r.found) return r.at;
        assert.fail(`no console line "${text}" within ${seconds} s of game time; the console had:\n  ${(await game.log()).join('\n  ')}`);
      }
      const end = Date.now() + seconds * 1000;
      const match = text instanceof RegExp ? (l) => text.test(l) : (l) => l === text;
      while (Date.now() < end) {
        if (lines.slice(from).some(match)) return;
        await page.waitForTimeout(50);
      }
      assert.fail(`no console line "${text}" within ${seconds} s; the console had:\n  ${lines.join('\n  ')}`);
    },
    // Whether the console has a line equal to text (from `from` on).
    has: async (text, from = 0) => (test ? (await game.log(from)).includes(text) : lines.slice(from).includes(text)),
    // Runs the game until `ready` (a function of the page, with `arg`) holds, checking every few frames.
    async until(ready, arg, seconds, what) {
      for (let f = 0; ; f += 3) {
        if (await page.evaluate(ready, arg)) return;
        assert.ok(f < seconds * fps, `${what} within ${seconds} s`);
        await game.seconds(3 / fps);
      }
    },
    // The page as it shows (on the test clock, the game drawn as it stands first).
    async screenshot() {
      if (test) await run('window.sitecrew.draw()');
      return page.screenshot();
    },
    async locate(name) {
      const at = await page.evaluate((n) => window.sitecrew.locate(n), name);
      assert.ok(at.found, `no object "${name}" in scene ${await game.scene()}`);
      return at;
    },
    scene: () => page.evaluate(() => window.sitecrew.scene()),
    audio: () => page.evaluate(() => window.sitecrew.audio),
    setting: (key) => page.evaluate((k) => window.sitecrew.getSetting(k), key),
    // Where the page has scrolled or zoomed to: all zeros and scale 1 when it holds still.
    view: () => page.evaluate(() => ({
      x: window.scrollX, y: window.scrollY, scale: window.visualViewport.scale,
      left: window.visualViewport.offsetLeft, top: window.visualViewport.offsetTop,
    })),
    // Fingers through the browser's own touch events, as {id, x, y}: for
    // touchStart and touchMove every finger on the glass, for touchEnd the
    // fingers that lift (none listed: all of them). A move that moves no
    // finger is not sent: the browser would make no event of it.
    async touch(type, points) {
      const at = (p) => [Math.fround(p.x), Math.fround(p.y)];
      if (type === 'touchMove') {
        if (!points.some((p) => { const f = fingers.get(p.id); return !f || f[0] !== at(p)[0] || f[1] !== at(p)[1]; })) return;
      }
      if (type === 'touchEnd') {
        if (fingers.size === 0) return;
        for (const id of points.length ? points.map((p) => p.id) : [...fingers.keys()]) fingers.delete(id);
      } else {
        for (const p of points) fingers.set(p.id, at(p));
      }
      game.sent++;
      await game.cdp.send('Input.dispatchTouchEvent', {
        type,
        touchPoints: points.map((p) => ({ id: p.id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 })),
      });
    },
    // A press for a frame and the release, as the headless driver's tap
    // (on the test clock a frame after each; in real time 80 ms down).
    async tap(x, y, id = 0) {
      await game.touch('touchStart', [{ id, x, y }]);
      if (test) await game.frames(1);
      else await page.waitForTimeout(80);
      await game.touch('touchEnd', []);
      if (test) await game.frames(1);
    },
    // The back key (Escape) through the browser's key events.
    async back() {
      for (const type of ['keyDown', 'keyUp']) {
        await game.cdp.send('Input.dispatchKeyEvent', { type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
      }
      game.sent++;
    },
  };
  return game;
}

// Colours and lit share of a screenshot, measured by the browser itself.
async function looks(page, png) {
  const probe = await page.context().newPage();
  try {
    return await probe.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      let lit = 0;
      for (let i = 0; i < d.length; i += 4) {
        colours.add(((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4));
        if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
      }
      return { colours: colours.size, lit: lit / (d.length / 4) };
    }, png.toString('base64'));
  } finally {
    await probe.close();
  }
}

function saveShot(name, png) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  writeFileSync(join(shots, name), png);
}

// The debug lines the headless game writes on its way into the main menu
// (tests/scripts: "log TEXT"); the console carries them as plain lines.
const menuLog = [
  'ads: banner create unit= position=Top handle=1',
  'ads: banner show handle=1',
  'ads: interstitial create unit= handle=2',
  'ads: video initialize game= test_mode=false',
];

function assertInOrder(lines, want) {
  let at = 0;
  for (const w of want) {
    const i = lines.indexOf(w, at);
    assert.ok(i >= 0, `the console has "${w}" after the lines before it; it had:\n  ${lines.join('\n  ')}`);
    at = i + 1;
  }
}

// A copy of the build served from its own folder, so that a test can put a
// new build in its place.
async function serveCopy(t) {
  const dir = mkdtempSync(join(tmpdir(), 'sitecrew-web-'));
  cpSync(web, dir, { recursive: true });
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const fetched = new Map();   // path -> requests served
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    if (path.includes('..')) { res.writeHead(400); res.end(); return; }
    fetched.set(path, (fetched.get(path) || 0) + 1);
    try {
      const body = readFileSync(join(dir, path));
      res.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  t.after(() => { server.close(); rmSync(dir, { recursive: true, force: true }); });
  return { dir, fetched, url: `http://127.0.0.1:${server.address().port}/sitecrew.html` };
}

// A page of its own on a served copy of the build (landscape, touch), closed
// when the test ends.
async function pageOnCopy(t) {
  const site = await serveCopy(t);
  const browser = await launch(t);
  const context = await browser.newContext({ viewport: landscape, hasTouch: true });
  t.after(() => context.close());
  return { site, page: await context.newPage() };
}

// The build marks itself by a line at the end of its data script.
function newBuild(dir, mark, { withWorker = true } = {}) {
  appendFileSync(join(dir, 'sitecrew.data.js'), `\nwindow.scBuildMark = ${mark};\n`);
  if (withWorker) {
    const r = spawnSync('python3', [join(repo, 'tools', 'web_app.py'), dir, join(repo, 'assets', 'art')], { encoding: 'utf8' });
    assert.equal(r.status, 0, r.stderr);
  }
}

// --- The whole game by touch: the headless whole-game script on the test clock ---

// A script's lines with every "#! play: OTHER.sc" replaced by OTHER's
// commands, less its "#!" lines and "set" commands (as tests/scripts/run_script.py).
function expandScript(file) {
  const out = [];
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    if (line.startsWith('#! play:')) {
      const other = join(dirname(file), line.split(':')[1].trim());
      for (const l of expandScript(other)) if (!l.startsWith('#!') && l.trim().split(/\s+/)[0] !== 'set') out.push(l);
    } else {
      out.push(line);
    }
  }
  return out;
}

// Plays automation commands by touch on the test clock, frame for frame as
// the headless driver does: a tap is a press, a frame, the release and a
// frame; a glide moves the finger once a frame; a drag or carry presses,
// runs a frame, glides and lets go for a frame; waits run the script's
// frames, and a wait for a line or a scene stops on the frame it comes
// (and fails after the script's MAX). Only the finger is the browser's
// touch, landing between frames. dump, get, shot, screen and
// check-offscreen only read the game and are left to the headless run.
// `resting`: fingers ({id, x, y}) that stay on the glass all the while.
async function playByTouch(game, lines, resting = []) {
  let logFrom = 0;
  let at = null;   // where the finger is, while it is down
  const frames = (s) => Math.round(s * fps);
  const where = async (target) => {
    const p = await game.page.evaluate((t) => window.sitecrew.locateTarget(t), target);
    assert.ok(p.found, `no target "${target}" in scene ${await game.scene()}`);
    return p;
  };
  // Splits a command's words into targets ("X Y" pairs or names) and the rest.
  const targets = async (words, n) => {
    const found = [];
    let i = 0;
    while (found.length < n) {
      if (!isNaN(Number(words[i])) && !isNaN(Number(words[i + 1]))) {
        found.push(await where(`${words[i]} ${words[i + 1]}`));
        i += 2;
      } else {
        found.push(await where(words[i]));
        i += 1;
      }
    }
    return { found, rest: words.slice(i) };
  };
  const glide = async (to, seconds) => {
    const steps = Math.max(1, frames(seconds));
    const from = at;
    for (let k = 1; k <= steps; k++) {
      at = { x: from.x + ((to.x - from.x) * k) / steps, y: from.y + ((to.y - from.y) * k) / steps };
      await game.touch('touchMove', [...resting, { id: 1, ...at }]);
      await game.frames(1);
    }
  };
  const down = async (p) => { at = { x: p.x, y: p.y }; await game.touch('touchStart', [...resting, { id: 1, ...at }]); await game.frames(1); };
  const up = async () => { await game.touch('touchEnd', resting.length ? [{ id: 1, ...at }] : []); at = null; await game.frames(1); };
  const text = (line, word) => {
    let rest = line.slice(line.indexOf(word) + word.length).trim();
    let max = 30;
    let t;
    if (rest.startsWith('"')) {
      const close = rest.indexOf('"', 1);
      t = rest.slice(1, close);
      rest = rest.slice(close + 1).trim();
      if (rest) max = Number(rest);
    } else {
      const m = rest.match(/^(.*?)(?:\s+(\d+(?:\.\d+)?))?$/);
      t = m[1];
      if (m[2]) max = Number(m[2]);
    }
    return { t, max };
  };
  const tail = async () => `the console's last lines:\n  ${(await game.log()).slice(-30).join('\n  ')}`;

  const run = async (block) => {
    for (let n = 0; n < block.length; n++) {
      const line = block[n].replace(/#.*$/, '').trim();
      if (!line) continue;
      const w = line.split(/\s+/);
      switch (w[0]) {
        case 'repeat': {
          let depth = 1, end = n + 1;
          for (; end < block.length; end++) {
            const first = block[end].replace(/#.*$/, '').trim().split(/\s+/)[0];
            if (first === 'repeat') depth++;
            else if (first === 'end' && --depth === 0) break;
          }
          for (let k = 0; k < Number(w[1]); k++) await run(block.slice(n + 1, end));
          n = end;
          break;
        }
        case 'wait': { const f = frames(Number(w[1])); if (f > 0) await game.frames(f); break; }
        case 'tap': { const [p] = (await targets(w.slice(1), 1)).found; await down(p); await up(); break; }
        case 'press': { const [p] = (await targets(w.slice(1), 1)).found; await down(p); break; }
        case 'move': { const { found: [p], rest } = await targets(w.slice(1), 1); await glide(p, rest[0] ? Number(rest[0]) : 1 / fps); break; }
        case 'release': {
          if (w.length > 1) {
            const [p] = (await targets(w.slice(1), 1)).found;
            await game.touch('touchMove', [...resting, { id: 1, x: p.x, y: p.y }]);
          }
          await up();
          break;
        }
        case 'drag': {
          const { found: [a, b], rest } = await targets(w.slice(1), 2);
          await down(a);
          await glide(b, rest[0] ? Number(rest[0]) : 0.5);
          await up();
          break;
        }
        case 'carry': {
          const { found: [item, part, to], rest } = await targets(w.slice(1), 3);
          await down(item);
          await glide({ x: item.x + to.x - part.x, y: item.y + to.y - part.y }, rest[0] ? Number(rest[0]) : 0.5);
          await up();
          break;
        }
        case 'key': await game.back(); await game.frames(1); break;
        case 'wait-log': {
          const { t, max } = text(line, 'wait-log');
          const r = await game.advance({ line: t, from: logFrom, frames: frames(max) });
          assert.ok(r.found, `no console line "${t}" within ${max} s (line ${n + 1}: ${line}); ${await tail()}`);
          logFrom = r.at + 1;
          break;
        }
        case 'wait-scene': {
          const max = Number(w[2] || 30);
          const r = await game.advance({ scene: w[1], frames: frames(max) });
          assert.ok(r.found, `scene ${w[1]} did not load within ${max} s (in ${await game.scene()}); ${await tail()}`);
          break;
        }
        case 'dump': case 'get': case 'shot': case 'screen': case 'check-offscreen': break;
        default: assert.fail(`a command the touch player does not know: ${line}`);
      }
    }
  };
  await run(lines);
}

// A finger pressed on `from`, glided over `steps` moves by (dx, dy) page
// pixels, `every` frames apart, held still for `hold` frames and lifted.
async function glide(game, from, dx, dy, id, { steps = 10, every = 2, hold = 6, letGo = true } = {}) {
  await game.touch('touchStart', [{ id, x: from.x, y: from.y }]);
  for (let i = 1; i <= steps; i++) {
    await game.frames(every);
    await game.touch('touchMove', [{ id, x: from.x + (dx * i) / steps, y: from.y + (dy * i) / steps }]);
  }
  await game.frames(hold);
  if (letGo) {
    await game.touch('touchEnd', []);
    await game.frames(1);
  }
}

const haveScenes = (...names) => names.every((n) => existsSync(join(repo, 'data', 'scenes', `${n}.json`)));

describe('the browser build', { concurrency: jobs }, () => {
  // The headless whole-game script played by touch on the test clock: job 1
  // from the main menu, jobs 2 and 3 as each opens, the end screen and home;
  // what was won is still there after a restart. (First: it is the longest.)
  test('the whole game by touch from a fresh start: three jobs, the end screen, home, and it is remembered', { timeout: 30 * 60 * 1000 }, async (t) => {
    const script = join(repo, 'tests', 'scripts', 'whole_game.sc');
    const lines = expandScript(script);
    const needs = (lines.find((l) => l.startsWith('#! needs:')) || '#! needs:').split(':')[1].trim().split(/\s+/).filter(Boolean);
    const missing = needs.filter((n) => !haveScenes(n));
    assert.deepEqual(missing, [], `the whole game needs the scene files of ${missing.join(' ')}`);
    const game = await open(t, { mobile: true });
    await game.started();
    await playByTouch(game, lines);
    assert.equal(await game.scene(), 'scene1');
    assert.equal(await game.setting('level2_saves'), 1);
    assert.equal(await game.setting('level3_saves'), 1);
    assert.equal(await game.setting('building_color'), 3);
    const log = await game.log();
    for (const want of ['lv1', 'lv2', 'lv3', 'objssss', '[web] scene loaded: scene11', '[web] scene loaded: mainmenu'])
      assert.ok(log.includes(want), `the console has "${want}"`);
    assert.ok(!log.some((l) => l.startsWith('error')), log.filter((l) => l.startsWith('error')).join('\n'));
    await game.page.waitForFunction(() => window.sitecrew.persisted > 0, null, { timeout: 10000 });
    await game.page.reload();
    await game.started();
    for (const [key, value] of [['level2_saves', 1], ['level3_saves', 1], ['building_color', 3]])
      assert.equal(await game.setting(key), value, `${key} after a restart`);
    assert.deepEqual(game.errors, []);
  });

  // Job 2 by touch: the crane truck's six trips, scene 8's pieces and walls,
  // the pump; its "next" returns to the level-select screen with job 3
  // unlocked. The finger acts as a child would: it waits until what it is to
  // touch has come and stands still, and does a slide again when the first
  // one did not take.
  test('job 2 plays by touch from the crane trips back to the level-select screen', { timeout: 15 * 60 * 1000 }, async (t) => {
    assert.ok(haveScenes('scene7', 'scene8', 'scene10'), 'job 2 needs the scene files of scenes 7, 8 and 10');
    const game = await open(t, { scene: 'scene7', mobile: true });
    await game.started();
    const wait = (s) => game.seconds(s);
    const press = async (name) => { const a = await game.locate(name); await game.touch('touchStart', [{ id: 1, x: a.x, y: a.y }]); };
    const lift = () => game.touch('touchEnd', []);
    const tapOn = async (name) => { const a = await game.locate(name); await game.tap(a.x, a.y, 1); };
    const near = (a, x, y, d = 0.01) => Math.abs(a.wx - x) <= d && Math.abs(a.wy - y) <= d;
    const tail = async (n) => `the console's last lines:\n  ${(await game.log()).slice(-n).join('\n  ')}`;
    // Until `name` stands at (x, y) in the world; fails after s seconds.
    const arrived = async (name, x, y, s = 15) => {
      for (let f = 0; f <= s * fps; f += 3, await wait(3 / fps)) {
        if (near(await game.locate(name), x, y)) return;
      }
      assert.fail(`"${name}" never reached (${x}, ${y}): it stands at ${JSON.stringify(await game.locate(name))}; ${await tail(40)}`);
    };
    // A finger from where one object is to where another is, in small moves (and lifted, unless letGo is false).
    const slide = async (from, to, steps = 8, letGo = true) => {
      const a = await game.locate(from);
      const b = await game.locate(to);
      await glide(game, a, b.x - a.x, b.y - a.y, 1, { steps, every: 2, hold: 4, letGo });
    };
    // Taps "next" until the scene it leads to has loaded.
    const next = async (scene) => {
      for (let i = 0; i < 40 && (await game.scene()) !== scene; i++) {
        await tapOn('next');
        await wait(0.5);
      }
      assert.equal(await game.scene(), scene);
    };

    // Scene 7: hold the drive button until the truck stands at the trip's point, tap the crane button.
    const points = [-7, -4.5, -2, 0, 3, 6.5];
    for (const x of points) {
      await wait(2);
      await press('crain_btn');
      for (let i = 0; i < 200 && (await game.locate('crain')).wx < x; i++) await wait(0.1);
      await lift();
      await wait(0.3);
      await tapOn('btn1');
      for (let i = 0; i < 200 && (await game.locate('crain')).wx > -15.85; i++) await wait(0.1);
    }
    await wait(1.5);
    await next('scene8');

    // Scene 8. A piece is taken once it has landed at its drop spot; a placed piece is parked at (20, 20).
    const left = [-1.17, -2.73];
    const right = [6.48, -2.73];
    const dropsRight = (n) => n === 4 || n === 8 || n === 12 || n >= 16;
    const piece = async (n) => {
      const [x, y] = dropsRight(n) ? right : left;
      await arrived(`item${n}`, x, y);
      for (let i = 0; i < 5 && !near(await game.locate(`item${n}`), 20, 20); i++) {
        await wait(0.2);
        await slide(`item${n}`, `item${n}a`);
      }
      await arrived(`item${n}`, 20, 20, 1);
    };
    for (const n of [1, 2, 3, 4]) await piece(n);
    const tools = [[1.28, -1.49], [1.28, -1.49], [1.28, -1.49], [4.46, -0.93]];
    const sprayers = [[1.33, -1.49], [1.33, -1.49], [1.33, -1.49], [3.99, -1.52]];
    for (let turn = 1; turn <= 4; turn++) {
      const mark = await game.mark();
      // The grip is offered once the tool has come in; half a second after its tap the tool is armed.
      await arrived('inst', ...tools[turn - 1]);
      await wait(0.2);
      await tapOn('handle');
      await wait(0.8);
      // Carry the tool onto the layer: the zone takes it over ("sjasjd") and plasters the layer.
      for (let i = 0; i < 5 && !(await game.has('sjasjd', mark)); i++) {
        await slide('handle', `layer${turn}`, 8, false);
        for (let k = 0; k < 10 && !(await game.has('sjasjd', mark)); k++) await wait(0.1);
        await lift();
        await wait(0.2);
      }
      await game.waitLine(`step${turn}`, 15, mark);
      // Sixteen passes of the sprayer fill the wall part, which then switches itself off and sends the
      // sprayer away; a pass that did not take is made again.
      const [sx, sy] = sprayers[turn - 1];
      await arrived('kandi', sx, sy);
      await wait(0.2);
      const trail = [];
      for (let pass = 0; pass < 40 && (await game.locate(`part${turn}`)).collider; pass++) {
        await arrived('kandi', sx, sy, 3);   // back home after the last pass
        await slide('kandi_body', `part${turn}`, 4);
        await wait(0.1);
        trail.push((await game.locate(`part${turn}`)).alpha);
      }
      const done = await game.locate(`part${turn}`);
      assert.ok(done.alpha > 1 && done.collider === false,
        `wall part ${turn} not sprayed: ${JSON.stringify(done)} (after each pass: ${trail.join(' ')}); the sprayer ${JSON.stringify(await game.locate('kandi'))}; ` +
        await tail(30));
      await arrived('kandi', 1.33, -4.22, 3);
    }
    await game.waitLine('step9 else', 5);
    for (let n = 5; n <= 22; n++) await piece(n);
    await wait(1);
    await next('scene10');

    // Scene 10: the motor, 5 s of pumping, next.
    await wait(0.5);
    await tapOn('motor');
    await wait(5.5);
    await next('scene1');
    assert.equal(await game.setting('level3_saves'), 1);
    assert.deepEqual(game.errors, []);
    const log = await game.log();
    assert.ok(!log.some((l) => l.startsWith('error')), log.filter((l) => l.startsWith('error')).join('\n'));
  });

  test('scene 6 by touch: ten items fitted, then "next" opens job 2 on the level select and it stays open', async (t) => {
    const game = await open(t, { scene: 'scene6', mobile: true });
    await game.started();
    assert.equal(await game.setting('level2_saves'), 0);
    // Each item drops in (1 s) after the camera has reached its stop (2 or 3 s).
    const waits = { 1: 3.3, 2: 4.3, 7: 4.3 };
    for (let n = 1; n <= 10; n++) {
      await game.seconds(waits[n] || 1.3);
      const item = await game.locate(`item${n}`);
      const outline = await game.locate(`item${n}a`);
      await glide(game, item, outline.x - item.x, outline.y - item.y, n, { steps: 12 });
    }
    await game.waitLine('ads: video ready=false', 3);
    await game.seconds(0.5);
    const stored = await game.page.evaluate(() => window.sitecrew.persisted);
    const next = await game.locate('next');
    await game.tap(next.x, next.y);
    await game.waitLine('[web] scene loaded: scene1', 5);
    assert.equal(await game.setting('level2_saves'), 1, 'job 2 is unlocked');
    saveShot('scene6_done.png', await game.screenshot());
    // The game in the browser started again: job 2 is still open.
    await game.page.waitForFunction((n) => window.sitecrew.persisted > n, stored, { timeout: 10000 });
    await game.page.reload();
    await game.started();
    assert.equal(await game.setting('level2_saves'), 1, 'job 2 stays open after a restart');
    assert.deepEqual(game.errors, []);
  });

  test('scene 5 by touch: a pot chosen and confirmed, the brush tapped, the first wall painted stroke by stroke', async (t) => {
    const game = await open(t, { scene: 'scene5', mobile: true });
    await game.started();
    await game.seconds(0.3);
    for (const pot of ['paint1', 'paint3']) {
      const at = await game.locate(pot);
      await game.tap(at.x, at.y);
      await game.seconds(0.15);
    }
    const cont = await game.locate('cont');
    await game.tap(cont.x, cont.y);
    await game.waitLine('camera count:0', 3);
    assert.equal(await game.setting('building_color'), 3, 'the last pot is stored');
    await game.seconds(1.3);  // the camera reaches the first wall
    const brush = await game.locate('brush');
    await game.tap(brush.x, brush.y);
    await game.seconds(0.8);   // the brush dips, then the tool can be carried
    // Each stroke carries the tool so that the brush lands on the wall part
    // and lets go (the tool goes back to its station); sixteen finish it.
    let strokes = 0;
    while (!(await game.has('step4 calls::1')) && strokes < 24) {
      const tool = await game.locate('inst');
      const onTool = await game.locate('brush');
      const wall = await game.locate('p1');
      await glide(game, tool, wall.x - onTool.x, wall.y - onTool.y, 10 + strokes);
      await game.seconds(0.1);
      strokes++;
    }
    await game.waitLine('step4 calls::1', 3);
    assert.ok(strokes >= 16, `a wall part takes sixteen strokes (${strokes})`);
    await game.waitLine('camera count:1', 3);
    saveShot('scene5.png', await game.screenshot());
    assert.deepEqual(game.errors, []);
  });

  test('scene 3 by touch: the grip loads the trowel, the trowel spreads the first layer, the first piece goes on', async (t) => {
    const game = await open(t, { scene: 'scene3', mobile: true });
    await game.started();
    await game.waitLine('camera count:0');
    await game.seconds(2.4);  // the camera, then the bowl and the trowel
    const grip = await game.locate('handle');
    await game.tap(grip.x, grip.y);
    await game.seconds(0.9);
    const drag = async (from, to, id) => {
      const a = await game.locate(from);
      const b = await game.locate(to);
      await glide(game, a, b.x - a.x, b.y - a.y, id, { steps: 12 });
    };
    await drag('inst', 'layer1', 2);
    await game.waitLine('caling for animationS', 3);
    // The layer fills (144 physics steps), the trowel goes back, the piece comes in.
    await game.seconds(5.5);
    await drag('wall1', 'wall1a', 3);
    await game.waitLine('camera count:1', 3);
    assertInOrder(await game.log(), ['camera count:0', 'count:0', 'Arrow', 'sjasjd', 'caling for animationS', 'camera count:1', 'count:1']);
    saveShot('scene3.png', await game.screenshot());
    assert.deepEqual(game.errors, []);
  });

  test('a finger drags the cement sack in scene 2 and the page stays put', async (t) => {
    assert.ok(haveScenes('scene2'), 'no data/scenes/scene2.json: no scene 2 to drag in');
    const game = await open(t, { scene: 'scene2', mobile: true });
    await game.started();
    await game.seconds(0.5);
    const start = await game.locate('cement');
    await glide(game, start, 150, -100, 1, { steps: 12, hold: 12, letGo: false });
    const held = await game.locate('cement');
    const moved = Math.hypot(held.x - start.x - 150, held.y - start.y + 100);
    assert.ok(moved < 30, `the sack follows the finger: from ${start.x},${start.y} to ${held.x},${held.y}`);
    assert.ok(Math.abs(held.wx - start.wx) > 0.5, 'the sack moved in the world');

    assert.deepEqual(await game.view(), { x: 0, y: 0, scale: 1, left: 0, top: 0 }, 'the page neither scrolls nor zooms');
    await game.touch('touchEnd', []);
    await game.frames(1);
    saveShot('scene2.png', await game.screenshot());
    assert.deepEqual(game.errors, []);
  });

  // A thumb holding the phone rests on the glass first: the finger that
  // plays still drags (the pointer goes to the finger that lands while the
  // thumb holds nothing).
  test('a thumb resting in a corner does not keep another finger from filling the mixer in scene 2', async (t) => {
    assert.ok(haveScenes('scene2'), 'no data/scenes/scene2.json');
    const game = await open(t, { scene: 'scene2', mobile: true });
    await game.started();
    await game.seconds(0.5);
    assert.equal((await game.locate('Arrow3')).alpha, 0);
    const thumb = { id: 9, x: 10, y: landscape.height - 10 };
    await game.touch('touchStart', [thumb]);
    await game.frames(2);
    const from = await game.mark();
    await playByTouch(game, [
      'drag cement tag:tag2', 'wait 5.3', 'drag bucket tag:tag2', 'wait 5.3',
      'drag bucket1 tag:tag2', 'wait 5.3', 'drag bal tag:tag2', 'wait 3.6',
    ], [thumb]);
    assert.deepEqual((await game.log(from)).filter((l) => l === 'Arrow'), ['Arrow', 'Arrow', 'Arrow', 'Arrow'],
      'each of the four picked up');
    assert.equal((await game.locate('Arrow3')).alpha, 1, 'all four poured: the mixer\'s button is offered');
    await game.touch('touchEnd', [thumb]);
    await game.frames(1);   // the thumb's own lift reaches the page: it rested all the while
    assert.deepEqual(game.errors, []);
  });

  test('a second finger presses a job button while the first finger rests on the screen', async (t) => {
    const game = await open(t, { scene: 'scene1' });
    await game.started();
    const t1 = await game.locate('t1');
    const rest = { id: 1, x: 20, y: 20 };
    const press = { id: 2, x: t1.x, y: t1.y };
    await game.touch('touchStart', [rest]);
    await game.seconds(0.1);
    await game.touch('touchStart', [rest, press]);
    await game.seconds(0.1);
    await game.touch('touchEnd', [press]);
    await game.waitLine('lv1');
    await game.waitLine('test1');
    await game.touch('touchEnd', [rest]);
    assert.deepEqual(game.errors, []);
  });

  // In real time, as in a child's browser: the first start, its sound and full screen.
  test('the page loads, the main menu draws and a touch on "play" reaches the level select', async (t) => {
    const game = await open(t, { mobile: true, clock: 'real' });
    // Untouched until the menu draws: the browser holds the sound back and
    // the game runs without it.
    await game.waitLine(/^\[web\] first frame after \d+ ms$/, 30);
    await game.page.waitForTimeout(500);
    assert.ok(!game.lines.includes('[web] sound running'), 'no sound before the first touch');
    assert.equal(await game.audio(), 'suspended', 'sound waits for the first touch');
    assert.equal(await game.scene(), 'mainmenu');
    assert.ok(game.lines.includes('[web] scene loaded: mainmenu'), 'the console names the loaded scene');
    assertInOrder(game.lines, menuLog);

    // The intro flies the title in for 1 s and then enables "play".
    await game.page.waitForTimeout(1500);
    const png = await game.screenshot();
    saveShot('mainmenu.png', png);
    const seen = await looks(game.page, png);
    assert.ok(seen.colours > 30 && seen.lit > 0.5, `the menu is drawn (${JSON.stringify(seen)})`);

    const play = await game.locate('play');
    await game.tap(play.x, play.y);
    await game.waitLine('[web] scene loaded: scene1');
    assert.equal(await game.scene(), 'scene1');
    await game.waitLine('[web] sound running');
    assert.equal(await game.audio(), 'running', 'sound runs after the first touch');
    // The first touch asked for full screen (a phone's browser may refuse it).
    await game.page.waitForFunction(() => window.sitecrew.fullscreen !== 'no', null, { timeout: 5000 });
    assert.deepEqual(game.errors, []);
  });

  test('pinching and swiping neither zoom nor scroll the page', async (t) => {
    const game = await open(t, { mobile: true, clock: 'real' });
    await game.started();
    const still = { x: 0, y: 0, scale: 1, left: 0, top: 0 };
    assert.deepEqual(await game.view(), still);
    // Two fingers spread apart in the middle of the screen (a page that
    // allowed it would zoom in about four times), then one finger swipes
    // up and to the left.
    const mid = { x: landscape.width / 2, y: landscape.height / 2 };
    const a = { id: 1, ...mid }, b = { id: 2, x: mid.x + 60, y: mid.y };
    await game.touch('touchStart', [a]);
    await game.touch('touchStart', [a, b]);
    for (let i = 1; i <= 15; i++) {
      await game.page.waitForTimeout(16);
      await game.touch('touchMove', [{ ...a, x: a.x - 20 * i }, { ...b, x: b.x + 20 * i }]);
    }
    await game.touch('touchEnd', []);
    await game.page.waitForTimeout(300);
    assert.deepEqual(await game.view(), still, 'a pinch does not zoom');
    const f = { id: 3, x: landscape.width - 300, y: landscape.height - 100 };
    await game.touch('touchStart', [f]);
    for (let i = 1; i <= 15; i++) {
      await game.page.waitForTimeout(16);
      await game.touch('touchMove', [{ ...f, x: f.x - 30 * i, y: f.y - 30 * i }]);
    }
    await game.touch('touchEnd', []);
    await game.page.waitForTimeout(300);
    assert.deepEqual(await game.view(), still, 'a swipe does not scroll');
    assert.deepEqual(game.errors, []);
  });

  test('in portrait the page asks to be turned and the game holds still', async (t) => {
    const game = await open(t, { viewport: { width: 720, height: 1280 }, clock: 'real' });
    await game.page.waitForFunction(() => window.sitecrew && window.sitecrew.events.length > 0, null, { timeout: 30000 });
    const turn = () => game.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    assert.equal(await turn(), 'flex');
    assert.equal(await game.page.evaluate(() => window.sitecrew.firstFrame), null, 'no game frame runs in portrait');
    await game.page.setViewportSize(landscape);
    await game.started();
    assert.equal(await turn(), 'none');
  });

  test('"rate" shows the grown-ups\' gate, and its right answer opens the store page in a new tab', async (t) => {
    const game = await open(t);
    await game.started();
    await game.seconds(1.5);
    const rate = await game.locate('rate');
    let tabs = 0;
    game.context.on('page', () => tabs++);
    await game.tap(rate.x, rate.y);
    await game.until(() => window.sitecrew.gate().mode === 'gate', null, 5, 'the gate is up');
    const gate = await game.page.evaluate(() => window.sitecrew.gate());
    assert.match(gate.question, /^Grown-ups: tap \w+(, \w+){5}$/);
    const png = await game.screenshot();
    saveShot('gate.png', png);
    await game.seconds(0.5);
    assert.equal(tabs, 0, 'nothing opens before the answer');
    const tab = game.context.waitForEvent('page', { timeout: 10000 });
    for (const d of gate.answer) {
      const [x, y] = gate.boxes[String(d)];
      await game.tap(x, y);
      await game.seconds(0.1);
    }
    const opened = await tab;
    // Frames past the answer: a second tab could only come of a second link the game asked for.
    await game.seconds(0.3);
    const links = (await game.log()).filter((l) => l.startsWith('link: open '));
    assert.equal(links.length, 1, `one link asked for: ${links.join(', ')}`);
    assert.equal(tabs, 1, 'one tab for one answer');
    assert.equal((await game.page.evaluate(() => window.sitecrew.gate())).mode, 'closed');
    assert.notEqual(opened, game.page, 'the game stays in its own tab');
    assert.ok((await game.log()).some((l) => l.startsWith('link: open market://details?id=')), 'the game asked for the rating link');
    // The new tab asks for the store's web page (stopped before it leaves the machine).
    await opened.waitForLoadState().catch(() => {});
    assert.ok(game.outside.some((u) => /^https:\/\/play\.google\.com\/store\/apps\/details\?id=/.test(u)),
      `the store page was asked for: ${JSON.stringify(game.outside)}`);
  });

  test('the browser\'s back in the main menu opens the leave dialog and the page stays', async (t) => {
    const game = await open(t);
    await game.started();
    await game.seconds(1.5);   // the intro ends and the menu takes the back key
    const url = game.page.url();
    const closed = await game.locate('dialoge');
    // The browser's own back (its history), as the phone's back button; the
    // page hears it as a popstate.
    const back = async () => {
      const { currentIndex, entries } = await game.cdp.send('Page.getNavigationHistory');
      assert.ok(currentIndex > 0, 'the page has a history entry to go back from');
      const heard = await game.page.evaluate(() => window.sitecrew.backs);
      await game.cdp.send('Page.navigateToHistoryEntry', { entryId: entries[currentIndex - 1].id });
      await game.page.waitForFunction((n) => window.sitecrew.backs > n, heard, { timeout: 5000 });
    };
    await back();
    await game.seconds(1.5);
    assert.equal(game.page.url(), url, 'the page stays');
    assert.equal(await game.scene(), 'mainmenu');
    const open_ = await game.locate('dialoge');
    assert.ok(Math.abs(open_.wx) < 1 && Math.abs(closed.wx) > 5, `the dialog slides in: from ${closed.wx} to ${open_.wx}`);
    // A second back is taken the same way: the page never leaves by itself.
    await back();
    await game.seconds(0.3);
    assert.equal(game.page.url(), url);
    assert.deepEqual(game.errors, []);
  });

  test('a lost WebGL context is restored: the menu draws again and its state is unchanged', async (t) => {
    const game = await open(t);
    await game.started();
    await game.seconds(1.5);
    // The extension is taken while the context is there (a lost one gives none).
    const lose = (what) => game.page.evaluate((w) => {
      if (!window.scLose) window.scLose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      if (w === 'lose') window.scLose.loseContext(); else window.scLose.restoreContext();
    }, what);
    const title = await game.locate('play');
    await lose('lose');
    await game.page.waitForFunction(() => window.sitecrew.events.includes('context-lost'), null, { timeout: 10000 });
    const frames = (await game.page.evaluate(() => window.sitecrew.frameStats(true))).frames;
    await game.seconds(1);
    assert.equal((await game.page.evaluate(() => window.sitecrew.frameStats(false))).frames, 0,
      `no game frame runs while the context is lost (${frames} before)`);
    await lose('restore');
    await game.page.waitForFunction(() => window.sitecrew.events.includes('context-restored'), null, { timeout: 10000 });
    await game.seconds(0.8);
    const png = await game.screenshot();
    saveShot('mainmenu_restored.png', png);
    const seen = await looks(game.page, png);
    assert.ok(seen.colours > 30 && seen.lit > 0.5, `the menu is drawn again (${JSON.stringify(seen)})`);
    assert.equal(await game.scene(), 'mainmenu');
    assert.deepEqual(await game.locate('play'), title, 'the scene is where it was');
    // And it plays on.
    await game.tap(title.x, title.y);
    await game.waitLine('[web] scene loaded: scene1');
    assert.deepEqual(game.errors, []);
  });

  test('after one visit the game starts and plays with the network cut', async (t) => {
    const game = await open(t, { route: false });
    await game.started();
    await game.page.waitForFunction(() => window.sitecrew.offline === true, null, { timeout: 30000 });
    // The worker has the whole build and controls the page after a reload.
    await game.page.reload();
    await game.started();
    assert.ok(await game.page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker serves the page');
    await game.context.setOffline(true);
    await game.page.reload();
    await game.started();
    assert.equal(await game.scene(), 'mainmenu');
    await game.seconds(1.5);
    const play = await game.locate('play');
    await game.tap(play.x, play.y);
    await game.waitLine('[web] scene loaded: scene1');
    assert.deepEqual(game.errors, []);
  });

  test('settings written by the game survive a reload', async (t) => {
    const game = await open(t);
    await game.started();
    assert.equal(await game.setting('level2_saves'), 0);
    const before = await game.page.evaluate(() => window.sitecrew.persisted);
    await game.page.evaluate(() => window.sitecrew.setSetting('level2_saves', 1));
    await game.frames(1);   // the frame after the change asks for the copy
    await game.page.waitForFunction((n) => window.sitecrew.persisted > n, before, { timeout: 10000 });
    await game.page.reload();
    await game.started();
    assert.equal(await game.setting('level2_saves'), 1);
  });

  test('the web app manifest is valid and its icons load', async (t) => {
    const game = await open(t);
    await game.started();
    const found = await game.page.evaluate(() => {
      const link = document.querySelector('link[rel="manifest"]');
      return link ? link.href : null;
    });
    assert.ok(found, 'the page links its manifest');
    const res = await game.page.request.get(found);
    assert.equal(res.status(), 200);
    const manifest = await res.json();
    assert.equal(manifest.name, 'Site Crew');
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    const start = new URL(manifest.start_url, found);
    assert.equal((await game.page.request.get(start.href)).status(), 200, 'the start page is served');
    const sizes = manifest.icons.map((i) => i.sizes);
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), `icons at the sizes phones ask for: ${sizes}`);
    assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'), 'a maskable icon');
    for (const icon of manifest.icons) {
      const size = Number(icon.sizes.split('x')[0]);
      const drawn = await game.page.evaluate(async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        return [img.naturalWidth, img.naturalHeight];
      }, new URL(icon.src, found).href);
      assert.deepEqual(drawn, [size, size], `${icon.src} loads at ${icon.sizes}`);
    }
  });

  test('a first visit fetches each file of the build once, the offline copy included', async (t) => {
    if (!web) {
      t.skip('SITECREW_WEB does not name the build folder');
      return;
    }
    const { site, page } = await pageOnCopy(t);
    await page.goto(site.url);
    await page.waitForFunction(() => window.sitecrew && window.sitecrew.firstFrame !== null, null, { timeout: 30000 });
    await page.waitForFunction(() => window.sitecrew.offline === true, null, { timeout: 30000 });
    assert.ok(await page.evaluate(async () => (await caches.keys()).some((k) => k.startsWith('sitecrew-'))), 'the build is kept');
    // The browser fetches the page's icon on its own schedule, before or
    // after the worker keeps it (and this server asks it to check again):
    // that one may come twice.
    const twice = [...site.fetched].filter(([path, n]) => n > 1 && !path.startsWith('icon-'))
      .map(([path, n]) => `${path} x${n}`);
    assert.deepEqual(twice, [], 'no file of the game is downloaded twice');
    for (const f of ['sitecrew.html', 'sitecrew.js', 'sitecrew.wasm', 'sitecrew.data.js', 'sitecrew.data']) {
      assert.equal(site.fetched.get(f), 1, `${f} is fetched once`);
    }
  });

  // In real time: the worker's update runs on the browser's own time.
  test('a new build replaces the kept one at the next start, whole, and a half-served one never does', async (t) => {
    if (!web) {
      t.skip('SITECREW_WEB does not name the build folder');
      return;
    }
    const { site, page } = await pageOnCopy(t);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const start = async () => {
      await page.waitForFunction(() => window.sitecrew && window.sitecrew.firstFrame !== null, null, { timeout: 30000 });
      return page.evaluate(() => window.scBuildMark ?? 0);
    };
    const kept = () => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('sitecrew-')));
    await page.goto(site.url);
    assert.equal(await start(), 0);
    await page.waitForFunction(() => window.sitecrew.offline === true, null, { timeout: 30000 });
    const first = await kept();
    assert.equal(first.length, 1, `one build kept: ${first}`);

    // Build 1 goes up. The start that finds it still plays the kept build;
    // once it has drawn, build 1 takes over, and the next start is build 1.
    newBuild(site.dir, 1);
    await page.reload();
    assert.equal(await start(), 0, 'the running start is the kept build, whole');
    for (let i = 0; ; i++) {
      const keys = await kept();
      if (keys.length === 1 && keys[0] !== first[0]) break;
      assert.ok(i < 150, `build 1 is kept in the end: ${keys}`);
      await page.waitForTimeout(200);
    }
    await page.reload();
    assert.equal(await start(), 1, 'the next start is the new build');
    const second = await kept();

    // A server caught half-way: the new worker is up but the data is still
    // build 1's. The worker's check fails it, and build 1 stays whole.
    const data = readFileSync(join(site.dir, 'sitecrew.data.js'));
    newBuild(site.dir, 2);
    writeFileSync(join(site.dir, 'sitecrew.data.js'), data);
    await page.reload();
    assert.equal(await start(), 1);
    await page.waitForTimeout(3000);
    assert.deepEqual(await kept(), second, 'the half-served build is not kept');
    await page.reload();
    assert.equal(await start(), 1, 'and does not start');
    assert.deepEqual(errors, []);
  });
});
