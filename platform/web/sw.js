// The service worker of the browser build: the whole game is kept in one
// cache per build, so that a second visit, or the installed app, starts and
// plays with no network.
//
// tools/web_app.py fills in the build's version (a digest of every cached
// file) and the files. A new build is a new worker:
// - install takes every file of the new build into its own cache and
//   checks the files against the version's digest. The page registers the
//   worker once it has drawn its first frame, so on a first visit the
//   browser already holds every file the page fetched: install takes those
//   from the browser's cache, without the network. Only when they do not
//   make the build (a file the browser did not keep, or kept from an older
//   build) does it fetch the files again from the server; a server caught
//   half-way through an update then fails the install and the old build
//   stays;
// - the new worker then waits: the page that is running was started from
//   the old cache and keeps it. Once that page has everything it loads (its
//   first frame), it tells the waiting worker to take over (pre.js), and the
//   next start is the new build, whole. Never a half of each.
// - activate removes the older builds' caches.
// Requests for anything else go to the network as usual.

const VERSION = '@VERSION@';
const FILES = '@FILES@';
const CACHE = 'sitecrew-' + VERSION;
const PREFIX = 'sitecrew-';

async function digestOf(parts) {
  let size = 0;
  for (const p of parts) size += p.byteLength;
  const all = new Uint8Array(size);
  let at = 0;
  for (const p of parts) {
    all.set(new Uint8Array(p), at);
    at += p.byteLength;
  }
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', all));
  return Array.from(hash, (b) => b.toString(16).padStart(2, '0')).join('').slice(0, VERSION.length);
}

// The build's files fetched in `mode` (a Request cache mode), or null when
// they are not build VERSION.
async function fetchFiles(mode) {
  const encoder = new TextEncoder();
  const responses = [];
  const parts = [];
  for (const file of FILES) {
    const response = await fetch(new Request(file, { cache: mode }));
    if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
    parts.push(encoder.encode(file).buffer, await response.clone().arrayBuffer());
    responses.push([file, response]);
  }
  return (await digestOf(parts)) === VERSION ? responses : null;
}

async function fetchBuild() {
  const responses = (await fetchFiles('force-cache')) || (await fetchFiles('reload'));
  if (!responses) throw new Error(`the served files are not build ${VERSION}`);
  const cache = await caches.open(CACHE);
  for (const [file, response] of responses) await cache.put(file, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil(fetchBuild().catch(async (err) => {
    await caches.delete(CACHE);
    throw err;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope).pathname;
  if (!url.pathname.startsWith(scope)) return;
  const file = url.pathname.slice(scope.length) || 'sitecrew.html';
  if (!FILES.includes(file)) return;
  // "?scene=NAME" (another scene) and "?clock=test" are the same page.
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(file);
    return hit || fetch(request);
  })());
});
