// The page's side of the browser build, run before the game's module code.
//
// - Arguments: the settings file in persistent storage; --verbose (the debug
//   log goes to the console); "?scene=NAME" in the
//   address starts another scene (names of letters, digits and "_" only);
//   "?clock=test" runs the game on the test clock (below).
// - Settings: the IndexedDB file system is mounted at /persist and read
//   while the module compiles, before main runs; Module.scPersist() copies it back, one copy at a time.
// - Sound: browsers keep audio suspended until the player touches the page;
//   the first touch, click or key resumes every audio context. Nothing else
//   waits for it.
// - The page never scrolls, zooms or opens a menu under a child's hand.
// - Output: the debug log (standard error) and standard output go to the
//   console as plain lines; "[web] ..." lines are the page's own.
// - Installable and offline: once the game has drawn its first frame the
//   page registers the service worker (sw.js, see there) and lets a new
//   build's waiting worker take over for the next start.
// - The first touch asks for full screen and a landscape lock where the
//   browser allows them; where it does not, the "turn your device" view of
//   the page stays as it is.
// - The phone's back button (the browser's history back) is the game's back
//   key and never leaves the page: a guard entry in the history takes it.
// - Module.scEvent(what) hears the game's page events; window.sitecrew holds
//   the timings and queries that tests and measurements read, and the
//   console's lines as the page wrote them (sitecrew.log).
// - The test clock: the game runs only the frames the page is asked for,
//   each 1/60 s of game time, as fast as they run (sitecrew.advance).

(function () {
  // The page's console carries the game's debug log (tests read it there).
  var args = ['--settings', '/persist/settings.json', '--verbose'];
  var scene = new URLSearchParams(location.search).get('scene');
  if (scene !== null) {
    if (/^[A-Za-z0-9_]{1,64}$/.test(scene)) args.push('--scene', scene);
    else console.warn('[web] ignoring the scene name in the address: ' + JSON.stringify(scene));
  }
  var clock = new URLSearchParams(location.search).get('clock');
  if (clock !== null) {
    if (clock === 'test') Module['scTestClock'] = true;
    else console.warn('[web] ignoring the clock in the address (only "test"): ' + JSON.stringify(clock));
  }
  Module['arguments'] = args;
})();

var scPage = {
  started: performance.now(),
  firstFrame: null,
  persisted: 0,
  audio: 'none',
  events: [],
  clock: Module['scTestClock'] ? 'test' : 'real',
  log: [],      // every line the page wrote to the console, in order
  inputs: 0,    // touch and key events that reached the page
  times: {}     // when the start's steps were done (performance.now(), ms): for measurements
};
window['sitecrew'] = scPage;

function scLog(text) {
  scPage.log.push(text);
  console.log(text);
}

Module['print'] = scLog;
Module['printErr'] = scLog;

function scShow(id, on) {
  var el = document.getElementById(id);
  if (el) el.style.display = on ? 'flex' : 'none';
}

Module['onRuntimeInitialized'] = function () { scPage.times.runtime = performance.now(); };
Module['scMark'] = function (what) {
  if (what in scPage.times) return;
  scPage.times[what] = performance.now();
  try { performance.mark('sitecrew: ' + what); } catch (e) {}
};


Module['scEvent'] = function (what) {
  scPage.events.push(what);
  Module['scMark'](what);
  if (what === 'first-frame') {
    scPage.firstFrame = performance.now();
    scShow('loading', false);
    scLog('[web] first frame after ' + scPage.firstFrame.toFixed(0) + ' ms');
    scOffline.started();
  } else if (what === 'quit') {
    scShow('again', true);
    scLog('[web] the game has ended');
  } else {
    scShow('loading', false);
    scLog('[web] ' + what);
  }
};

// --- The drawing context, early ---
// The page made it as it was read (shell.html); when it was asked for and made.
if (Module['scContextTimes']) {
  scPage.times['context asked'] = Module['scContextTimes'].asked;
  scPage.times['context made'] = Module['scContextTimes'].made;
}

// --- The start in tasks ---
// Module.scNextTask(fn, arg) calls the game's fn(arg) in a task of its own,
// after what the page has waiting (input, a paint that is due): a message to
// the page, which no timer's minimum delay holds back.
(function () {
  var channel = new MessageChannel(), queue = [];
  channel.port1.onmessage = function () {
    var task = queue.shift();
    callUserCallback(function () { getWasmTableEntry(task.fn)(task.arg); });
  };
  Module['scNextTask'] = function (fn, arg) {
    queue.push({ fn: fn, arg: arg });
    channel.port2.postMessage(0);
  };
})();

// --- Settings in IndexedDB, and the game's data ---
// The stored settings were read as the page loaded (shell.html): here they
// are put in place in /persist as the IndexedDB file system itself would
// (it later stores them back from there). Where that read failed, the file
// system reads them. Main waits for them, not the other way round: the data
// package is unpacked and the module instantiated meanwhile.
Module['preInit'] = Module['preInit'] || [];
Module['preInit'].push(function () {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('sc-persist');
  function read(err) {
    scPage.times['settings read'] = performance.now();
    if (err) console.warn('[web] stored settings cannot be read (' + err + '); starting fresh');
    removeRunDependency('sc-persist');
  }
  function place(stored) {
    if (Module['scTimes'] && Module['scTimes'].stored) scPage.times['settings fetched'] = Module['scTimes'].stored;
    if (!stored) { FS.syncfs(true, read); return; }
    // In the file system's order: folders before what is in them.
    var order = stored.keys.map(function (k, i) { return i; });
    order.sort(function (a, b) { return stored.keys[a] < stored.keys[b] ? -1 : stored.keys[a] > stored.keys[b] ? 1 : 0; });
    try {
      order.forEach(function (i) {
        var path = stored.keys[i], entry = stored.values[i];
        if (FS.isDir(entry.mode)) FS.mkdirTree(path, entry.mode);
        else if (FS.isFile(entry.mode)) FS.writeFile(path, entry.contents, { canOwn: true });
        else return;
        FS.chmod(path, entry.mode);
        FS.utime(path, entry.timestamp, entry.timestamp);
      });
    } catch (e) {
      read(e);
      return;
    }
    // The file system uses this connection for its own copies back.
    IDBFS.dbs['/persist'] = stored.db;
    read(null);
  }
  // Files are written once the module's memory is there (the file system
  // tells its own buffers from others by it).
  scInstantiated(function () {
    if (Module['scStored']) Module['scStored'](place);
    else place(null);
    // The data package's loader waits for the module's start to unpack its
    // files (it has them by now or will soon): it runs now, so that they
    // are unpacked as they come, while the settings are read, not after.
    var loaders = Module['preRun'] || [];
    if (typeof loaders === 'function') loaders = [loaders];
    Module['preRun'] = [];
    loaders.forEach(function (loader) { loader(); });
  });
});

// The module compiled as it downloaded (shell.html; or from its bytes where
// the browser cannot, or that failed), instantiated here. scInstantiated(fn):
// fn() once the module's memory is there (before main).
var scInstantiated = (function () {
  var waiting = [], ready = false;
  Module['instantiateWasm'] = function (imports, receive) {
    function fromBytes() {
      return fetch('sitecrew.wasm', { credentials: 'same-origin' }).then(function (r) {
        if (!r.ok) throw new Error('sitecrew.wasm: HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (bytes) { return WebAssembly.compile(bytes); });
    }
    var compiled = Module['scWasm'] ? Module['scWasm'].catch(function (err) {
      console.warn('[web] the module could not be compiled as it came (' + err + '); again from its bytes');
      return fromBytes();
    }) : fromBytes();
    compiled.then(function (module) {
      scPage.times['module compiled'] = performance.now();
      return WebAssembly.instantiate(module, imports);
    }).then(function (instance) {
      scPage.times['module instantiated'] = performance.now();
      receive(instance);
      ready = true;
      waiting.splice(0).forEach(function (fn) { fn(); });
    }, function (err) { abort(err); });
    return {};
  };
  return function (fn) { if (ready) fn(); else waiting.push(fn); };
})();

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
        if (ctx.state === 'running') scLog('[web] sound running');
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
// Registered once the game has drawn its first frame: by then the page has
// fetched every file of the build, and the worker's install takes them from
// the browser's cache rather than downloading the build a second time (and
// it does not compete with the page's own downloads).
var scOffline = (function () {
  var registration = null, running = false;
  function takeOver() {
    // The running page has all its files: a waiting build may replace this
    // one for the next start.
    if (running && registration && registration.waiting) registration.waiting.postMessage('take-over');
  }
  function register() {
    if (!('serviceWorker' in navigator && window.isSecureContext)) return;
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
      scLog('[web] the game is kept for playing offline');
    }).catch(function (err) {
      console.warn('[web] the game cannot be kept for offline play (' + err + ')');
    });
  }
  scPage.offline = false;
  return {
    started: function () {
      if (running) return;
      running = true;
      register();
    }
  };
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
  scPage.backs = 0;   // the backs the page has heard
  window.addEventListener('popstate', function () {
    scPage.backs++;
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

// --- The test clock ---
// Under "?clock=test" no frame runs until the page is asked for it:
//   sitecrew.advance({frames, line, pattern, from, scene, inputs})
// runs `frames` frames of 1/60 s each, back to back, yielding to the page's
// other work (stored settings, sound, input) between runs of them. The
// frames are not drawn as they run (the page shows them twice a second);
// sitecrew.draw() draws the game as it stands, e.g. before a screenshot.
// With `line` (a console line equal to it), `pattern` (a RegExp's source,
// for a line that matches it) or `scene` (the loaded scene) it stops on the
// frame where that is first there, looking from sitecrew.log index `from`
// on and before any frame (none runs when it is there already), after at
// most `frames` frames (30 s of game time by default). `inputs`: first wait
// until that many touch and key events have reached the page, so
// that those just sent land before the frames run.
// Resolves to {frames, found, at}: the frames run, whether what was looked
// for is there (without anything to look for: whether all frames ran; they
// stop early when the game has not started or has ended), and the line's
// index in sitecrew.log (-1 when none).
// Requests run one after another, in the order made.
(function () {
  ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function () { scPage.inputs++; }, { capture: true, passive: true });
  });
  var chunkMs = 20;      // frames run back to back for about this long, then the page gets its turn
  var inputWaitMs = 5000;
  var queue = Promise.resolve();
  var channel = new MessageChannel(), yielded = [];
  channel.port1.onmessage = function () { yielded.shift()(); };
  function yieldNow() {
    return new Promise(function (ok) { yielded.push(ok); channel.port2.postMessage(0); });
  }
  function run(req) {
    req = req || {};
    var look = req.line !== undefined || req.pattern !== undefined || req.scene !== undefined;
    var limit = req.frames !== undefined ? req.frames : look ? 30 * 60 : 0;
    var re = req.pattern !== undefined ? new RegExp(req.pattern) : null;
    var from = req.from || 0;
    var scene = Module.cwrap('sc_web_scene', 'string', []);
    var step = Module.cwrap('sc_web_step', 'number', ['number']);
    var ran = 0, at = -1;
    function seen() {
      if (req.scene !== undefined) return scene() === req.scene;
      for (var i = from; i < scPage.log.length; i++) {
        var l = scPage.log[i];
        if (re ? re.test(l) : l === req.line) { at = i; return true; }
      }
      from = scPage.log.length;
      return false;
    }
    var waitUntil = performance.now() + inputWaitMs;
    function inputs() {
      if (scPage.inputs >= (req.inputs || 0)) return Promise.resolve();
      if (performance.now() > waitUntil) {
        return Promise.reject(new Error('only ' + scPage.inputs + ' of ' + req.inputs + ' touch and key events reached the page'));
      }
      return new Promise(function (ok) { setTimeout(ok, 1); }).then(inputs);
    }
    function chunk() {
      var end = performance.now() + chunkMs;
      var found = look && seen(), stopped = false;
      while (!found && ran < limit) {
        if (!step(0)) { stopped = true; break; }
        ran++;
        found = look && seen();
        if (performance.now() > end) break;
      }
      if (found || stopped || ran >= limit) return { frames: ran, found: look ? found : ran >= limit, at: at };
      return yieldNow().then(chunk);
    }
    return inputs().then(chunk);
  }
  scPage.draw = function () { Module.ccall('sc_web_draw', null, [], []); };
  scPage.advance = function (req) {
    if (!Module['scTestClock']) return Promise.reject(new Error('the page runs on the real clock ("?clock=test" for the test clock)'));
    var done = queue.then(function () { return run(req); });
    queue = done.catch(function () {});
    return done;
  };
})();
