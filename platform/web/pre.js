// The page's side of the browser build, run before the game's module code.
//
// - Arguments: the settings file in persistent storage; --verbose (the debug
//   log goes to the console); "?scene=NAME" in the
//   address starts another scene (names of letters, digits and "_" only).
// - Settings: the IndexedDB file system is mounted at /persist and read
//   before main runs; Module.scPersist() copies it back, one copy at a time.
// - Sound: browsers keep audio suspended until the player touches the page;
//   the first touch, click or key resumes every audio context. Nothing else
//   waits for it.
// - The page never scrolls, zooms or opens a menu under a child's hand.
// - Output: the debug log (standard error) and standard output go to the
//   console as plain lines; "[web] ..." lines are the page's own.
// - Installable and offline: the page registers the service worker (sw.js,
//   see there), and once the game has drawn its first frame it lets a new
//   build's waiting worker take over for the next start.
// - The first touch asks for full screen and a landscape lock where the
//   browser allows them; where it does not, the "turn your device" view of
//   the page stays as it is.
// - The phone's back button (the browser's history back) is the game's back
//   key and never leaves the page: a guard entry in the history takes it.
// - Module.scEvent(what) hears the game's page events; window.sitecrew holds
//   the timings and queries that tests and measurements read.

(function () {
  // The page's console carries the game's debug log (tests read it there).
  var args = ['--settings', '/persist/settings.json', '--verbose'];
  var scene = new URLSearchParams(location.search).get('scene');
  if (scene !== null) {
    if (/^[A-Za-z0-9_]{1,64}$/.test(scene)) args.push('--scene', scene);
    else console.warn('[web] ignoring the scene name in the address: ' + JSON.stringify(scene));
  }
  Module['arguments'] = args;
})();

Module['print'] = function (text) { console.log(text); };
Module['printErr'] = function (text) { console.log(text); };

var scPage = {
  started: performance.now(),
  firstFrame: null,
  persisted: 0,
  audio: 'none',
  events: []
};
window['sitecrew'] = scPage;

function scShow(id, on) {
  var el = document.getElementById(id);
  if (el) el.style.display = on ? 'flex' : 'none';
}

Module['scEvent'] = function (what) {
  scPage.events.push(what);
  if (what === 'first-frame') {
    scPage.firstFrame = performance.now();
    scShow('loading', false);
    console.log('[web] first frame after ' + scPage.firstFrame.toFixed(0) + ' ms');
    scOffline.started();
  } else if (what === 'quit') {
    scShow('again', true);
    console.log('[web] the game has ended');
  } else {
    scShow('loading', false);
    console.log('[web] ' + what);
  }
};

// --- Settings in IndexedDB ---
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('sc-persist');
  FS.syncfs(true, function (err) {
    if (err) console.warn('[web] stored settings cannot be read (' + err + '); starting fresh');
    removeRunDependency('sc-persist');
  });
});

(function () {
  var busy = false, again = false;
  Module['scPersist'] = function persist() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('[web] settings cannot be stored (' + err + '); they last until the page closes');
      else scPage.persisted++;
      if (again) { again = false; persist(); }
    });
  };
  // A last copy when the page goes away (a copy in flight finishes first).
  window.addEventListener('pagehide', function () { if (typeof FS !== 'undefined' && !busy) Module['scPersist'](); });
})();

// --- Sound on the first touch ---
(function () {
  var contexts = [];
  function track(Base) {
    if (!Base) return Base;
    var Tracked = function (options) {
      var ctx = options === undefined ? new Base() : new Base(options);
      contexts.push(ctx);
      scPage.audio = ctx.state;
      ctx.addEventListener('statechange', function () {
        scPage.audio = ctx.state;
        if (ctx.state === 'running') console.log('[web] sound running');
      });
      return ctx;
    };
    Tracked.prototype = Base.prototype;
    return Tracked;
  }
  if (window.AudioContext) window.AudioContext = track(window.AudioContext);
  if (window.webkitAudioContext) window.webkitAudioContext = track(window.webkitAudioContext);
  function resume() {
    contexts.forEach(function (ctx) {
      if (ctx.state === 'suspended') ctx.resume().catch(function () {});
    });
  }
  ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
})();

// --- Offline: the service worker ---
var scOffline = (function () {
  var registration = null, running = false;
  function takeOver() {
    // The running page has all its files: a waiting build may replace this
    // one for the next start.
    if (running && registration && registration.waiting) registration.waiting.postMessage('take-over');
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      registration = reg;
      reg.addEventListener('updatefound', function () {
        var worker = reg.installing;
        if (worker) worker.addEventListener('statechange', function () {
          if (worker.state === 'installed') takeOver();
        });
      });
      takeOver();
      return navigator.serviceWorker.ready;
    }).then(function () {
      scPage.offline = true;
      console.log('[web] the game is kept for playing offline');
    }).catch(function (err) {
      console.warn('[web] the game cannot be kept for offline play (' + err + ')');
    });
  }
  scPage.offline = false;
  return { started: function () { running = true; takeOver(); } };
})();

// --- Full screen and landscape on the first touch ---
(function () {
  // scPage.fullscreen: "no" until the first touch, then "on", "locked" (and
  // held in landscape) or "refused" (the turn view stays).
  var asked = false;
  scPage.fullscreen = 'no';
  function ask() {
    if (asked) return;
    asked = true;
    var root = document.documentElement;
    var already = document.fullscreenElement ||
      (window.matchMedia && window.matchMedia('(display-mode: fullscreen)').matches);
    var full = already ? Promise.resolve() :
      (document.fullscreenEnabled && root.requestFullscreen) ? root.requestFullscreen({ navigationUI: 'hide' }) :
      Promise.reject(new Error('no full screen'));
    full.then(function () {
      scPage.fullscreen = 'on';
      if (screen.orientation && screen.orientation.lock) {
        return screen.orientation.lock('landscape').then(function () { scPage.fullscreen = 'locked'; });
      }
    }).catch(function () {
      if (scPage.fullscreen === 'no') scPage.fullscreen = 'refused';
    });
  }
  // Events that let a page ask for full screen.
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, ask, { capture: true, passive: true });
  });
})();

// --- The back button ---
(function () {
  function guard() { history.pushState({ sitecrew: 'guard' }, ''); }
  if (!(history.state && history.state.sitecrew === 'guard')) guard();
  window.addEventListener('popstate', function () {
    guard();
    if (typeof Module['ccall'] === 'function' && scPage.firstFrame !== null) {
      Module.ccall('sc_web_back', null, [], []);
    }
  });
})();

// --- No scrolling, zooming or menus ---
(function () {
  function stop(e) { e.preventDefault(); }
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  document.addEventListener('contextmenu', stop, { passive: false });
  document.addEventListener('wheel', function (e) { if (e.ctrlKey) e.preventDefault(); }, { passive: false });
})();

// --- Queries (after the module has started) ---
scPage.locate = function (name) {
  return JSON.parse(Module.ccall('sc_web_locate', 'string', ['string'], [name]));
};
scPage.gate = function () { return JSON.parse(Module.ccall('sc_web_gate', 'string', [], [])); };
// An automation TARGET (a name, "tag:TAG" or "X Y" in world units) on the page.
scPage.locateTarget = function (target) {
  return JSON.parse(Module.ccall('sc_web_locate_target', 'string', ['string'], [target]));
};
scPage.scene = function () { return Module.ccall('sc_web_scene', 'string', [], []); };
scPage.frameStats = function (reset) {
  return JSON.parse(Module.ccall('sc_web_frame_stats', 'string', ['number'], [reset ? 1 : 0]));
};
scPage.getSetting = function (key) { return Module.ccall('sc_web_get_setting', 'number', ['string'], [key]); };
scPage.setSetting = function (key, value) {
  Module.ccall('sc_web_set_setting', null, ['string', 'number'], [key, value]);
};
