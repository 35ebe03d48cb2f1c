// The browser build played by touch in Debian's headless Chromium.
//
//   SITECREW_URL=http://127.0.0.1:PORT/ node --test tests/web/browser_test.mjs
//
// tools/web_test.sh builds the game, serves it and runs this. Each test has
// its own browser context (own storage). The page's console carries the
// game's debug log, read here as in the headless playthroughs; the page's
// window.sitecrew answers where an object shows on the page.

import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const repo = join(here, '..', '..');
const base = process.env.SITECREW_URL;
const shots = process.env.SITECREW_SHOTS || '';
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const landscape = { width: 1280, height: 720 };
// Chromium's sandbox refuses to start as root; nobody else needs it off.
const sandbox = process.getuid?.() === 0 ? ['--no-sandbox'] : [];

let browser;

before(async () => {
  assert.ok(base, 'SITECREW_URL must name the served build, e.g. http://127.0.0.1:8080/');
  browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    // No GPU here: WebGL2 through SwiftShader.
    args: [...sandbox, '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
});

after(async () => {
  if (browser) await browser.close();
});

// A page of the game with its console collected. As on a phone or tablet
// (mobile: true) the page's viewport settings count, pinching zooms a page
// that allows it, and sound stays suspended until the first touch.
async function open(t, { scene, viewport = landscape, mobile = false } = {}) {
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: mobile });
  t.after(() => context.close());
  // Nothing leaves this machine: requests to anywhere but the served build fail here.
  const served = new URL(base).origin;
  const outside = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(served + '/') || url.startsWith('data:')) return route.continue();
    outside.push(url);
    return route.abort();
  });
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  const url = new URL('sitecrew.html', base);
  if (scene) url.searchParams.set('scene', scene);
  await page.goto(url.href);
  const game = {
    page, lines, errors, context, outside,
    cdp: await context.newCDPSession(page),
    async started() {
      await page.waitForFunction(() => window.sitecrew && window.sitecrew.firstFrame !== null, null, { timeout: 30000 });
    },
    // A console line equal to text (or matching it, a RegExp). Reads only
    // the console: unlike page.evaluate, which counts as a user gesture,
    // waiting here leaves the page untouched.
    async waitLine(text, timeout = 10000) {
      const end = Date.now() + timeout;
      const match = text instanceof RegExp ? (l) => text.test(l) : (l) => l === text;
      while (Date.now() < end) {
        if (lines.some(match)) return;
        await page.waitForTimeout(50);
      }
      assert.fail(`no console line "${text}" within ${timeout} ms; the console had:\n  ${lines.join('\n  ')}`);
    },
    async locate(name) {
      const at = await page.evaluate((n) => window.sitecrew.locate(n), name);
      assert.ok(at.found, `no object "${name}" in scene ${await game.scene()}`);
      return at;
    },
    scene: () => page.evaluate(() => window.sitecrew.scene()),
    audio: () => page.evaluate(() => window.sitecrew.audio),
    // Where the page has scrolled or zoomed to: all zeros and scale 1 when it holds still.
    view: () => page.evaluate(() => ({
      x: window.scrollX, y: window.scrollY, scale: window.visualViewport.scale,
      left: window.visualViewport.offsetLeft, top: window.visualViewport.offsetTop,
    })),
    // Fingers through the browser's own touch events, as {id, x, y}: for
    // touchStart and touchMove every finger on the glass, for touchEnd the
    // fingers that lift (none listed: all of them).
    touch: (type, points) =>
      game.cdp.send('Input.dispatchTouchEvent', {
        type,
        touchPoints: points.map((p) => ({ id: p.id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 })),
      }),
    async tap(x, y, id = 0) {
      await game.touch('touchStart', [{ id, x, y }]);
      await page.waitForTimeout(80);
      await game.touch('touchEnd', []);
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

test('the page loads, the main menu draws and a touch on "play" reaches the level select', async (t) => {
  const game = await open(t, { mobile: true });
  // Untouched until the menu draws: the browser holds the sound back and
  // the game runs without it.
  await game.waitLine(/^\[web\] first frame after \d+ ms$/, 30000);
  await game.page.waitForTimeout(500);
  assert.ok(!game.lines.includes('[web] sound running'), 'no sound before the first touch');
  assert.equal(await game.audio(), 'suspended', 'sound waits for the first touch');
  assert.equal(await game.scene(), 'mainmenu');
  assert.ok(game.lines.includes('[web] scene loaded: mainmenu'), 'the console names the loaded scene');
  assertInOrder(game.lines, menuLog);

  // The intro flies the title in for 1 s and then enables "play".
  await game.page.waitForTimeout(1500);
  const png = await game.page.screenshot();
  saveShot('mainmenu.png', png);
  const seen = await looks(game.page, png);
  assert.ok(seen.colours > 30 && seen.lit > 0.5, `the menu is drawn (${JSON.stringify(seen)})`);

  const play = await game.locate('play');
  await game.tap(play.x, play.y);
  await game.waitLine('[web] scene loaded: scene1');
  assert.equal(await game.scene(), 'scene1');
  await game.waitLine('[web] sound running');
  assert.equal(await game.audio(), 'running', 'sound runs after the first touch');
  assert.deepEqual(game.errors, []);
});

test('pinching and swiping neither zoom nor scroll the page', async (t) => {
  const game = await open(t, { mobile: true });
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

test('a second finger presses a job button while the first finger rests on the screen', async (t) => {
  const game = await open(t, { scene: 'scene1' });
  await game.started();
  const t1 = await game.locate('t1');
  const rest = { id: 1, x: 20, y: 20 };
  const press = { id: 2, x: t1.x, y: t1.y };
  await game.touch('touchStart', [rest]);
  await game.page.waitForTimeout(100);
  await game.touch('touchStart', [rest, press]);
  await game.page.waitForTimeout(100);
  await game.touch('touchEnd', [press]);
  await game.waitLine('lv1');
  await game.waitLine('test1');
  await game.touch('touchEnd', [rest]);
  assert.deepEqual(game.errors, []);
});

test('a finger drags the cement sack in scene 2 and the page stays put', async (t) => {
  if (!existsSync(join(repo, 'data', 'scenes', 'scene2.json'))) {
    t.skip('data/scenes/scene2.json is not there yet: no scene 2 to drag in');
    return;
  }
  const game = await open(t, { scene: 'scene2', mobile: true });
  await game.started();
  await game.page.waitForTimeout(500);
  const start = await game.locate('cement');
  const finger = { id: 1, x: start.x, y: start.y };
  await game.touch('touchStart', [finger]);
  const steps = 12;
  for (let i = 1; i <= steps; i++) {
    await game.page.waitForTimeout(30);
    await game.touch('touchMove', [{ ...finger, x: start.x + (150 * i) / steps, y: start.y - (100 * i) / steps }]);
  }
  await game.page.waitForTimeout(200);
  const held = await game.locate('cement');
  const moved = Math.hypot(held.x - start.x - 150, held.y - start.y + 100);
  assert.ok(moved < 30, `the sack follows the finger: from ${start.x},${start.y} to ${held.x},${held.y}`);
  assert.ok(Math.abs(held.wx - start.wx) > 0.5, 'the sack moved in the world');

  assert.deepEqual(await game.view(), { x: 0, y: 0, scale: 1, left: 0, top: 0 }, 'the page neither scrolls nor zooms');
  await game.touch('touchEnd', []);
  saveShot('scene2.png', await game.page.screenshot());
  assert.deepEqual(game.errors, []);
});

test('settings written by the game survive a reload', async (t) => {
  const game = await open(t);
  await game.started();
  assert.equal(await game.page.evaluate(() => window.sitecrew.getSetting('level2_saves')), 0);
  const before = await game.page.evaluate(() => window.sitecrew.persisted);
  await game.page.evaluate(() => window.sitecrew.setSetting('level2_saves', 1));
  await game.page.waitForFunction((n) => window.sitecrew.persisted > n, before, { timeout: 10000 });
  await game.page.reload();
  await game.started();
  assert.equal(await game.page.evaluate(() => window.sitecrew.getSetting('level2_saves')), 1);
});

test('in portrait the page asks to be turned and the game holds still', async (t) => {
  const game = await open(t, { viewport: { width: 720, height: 1280 } });
  await game.page.waitForFunction(() => window.sitecrew && window.sitecrew.events.length > 0, null, { timeout: 30000 });
  const turn = () => game.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  assert.equal(await turn(), 'flex');
  assert.equal(await game.page.evaluate(() => window.sitecrew.firstFrame), null, 'no game frame runs in portrait');
  await game.page.setViewportSize(landscape);
  await game.started();
  assert.equal(await turn(), 'none');
});

test('"rate" opens the store page in a new tab', async (t) => {
  const game = await open(t);
  await game.started();
  await game.page.waitForTimeout(1500);
  const rate = await game.locate('rate');
  const tab = game.context.waitForEvent('page', { timeout: 10000 });
  await game.tap(rate.x, rate.y);
  const opened = await tab;
  assert.notEqual(opened, game.page, 'the game stays in its own tab');
  assert.ok(game.lines.some((l) => l.startsWith('link: open market://details?id=')), 'the game asked for the rating link');
  // The new tab asks for the store's web page (stopped before it leaves the machine).
  await opened.waitForLoadState().catch(() => {});
  assert.ok(game.outside.some((u) => /^https:\/\/play\.google\.com\/store\/apps\/details\?id=/.test(u)),
    `the store page was asked for: ${JSON.stringify(game.outside)}`);
});
