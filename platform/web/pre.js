// The page's side of the browser build, run before the game's module code.
//
// - Arguments: the settings file in persistent storage; "?scene=NAME" in the
//   address starts another scene (names of letters, digits and "_" only).
// - Settings: the IndexedDB file system is mounted at /persist and read
//   before main runs; Module.scPersist() copies it back, one copy at a time.
// - Sound: browsers keep audio suspended until the player touches the page;
//   the first touch, click or key resumes every audio context. Nothing else
//   waits for it.
// - The page never scrolls, zooms or opens a menu under a child's hand.
// - Output: the debug log (standard error) and standard output go to the
//   console as plain lines; "[web] ..." lines are the page's own.
// - Module.scEvent(what) hears the game's page events; window.sitecrew holds
//   the timings and queries that tests and measurements read.

(function () {
  var args = ['--settings', '/persist/settings.json'];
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
scPage.scene = function () { return Module.ccall('sc_web_scene', 'string', [], []); };
scPage.frameStats = function (reset) {
  return JSON.parse(Module.ccall('sc_web_frame_stats', 'string', ['number'], [reset ? 1 : 0]));
};
scPage.getSetting = function (key) { return Module.ccall('sc_web_get_setting', 'number', ['string'], [key]); };
scPage.setSetting = function (key, value) {
  Module.ccall('sc_web_set_setting', null, ['string', 'number'], [key, value]);
};
