// The page around the game (spoton.js + spoton.wasm): the progress store's folder on the
// browser's persistent storage, the console for scripts (window.spoton), the phone's
// habits (first tap: sound, fullscreen, landscape, tilt permission), tilt from the
// device's orientation with calibration, and links in a new tab.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const statusLine = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const DEG = Math.PI / 180;
  const STORE_DIR = '/spoton';

  const page = {
    started: false,      // the game runs
    failed: null,        // why it cannot run
    scene: '',           // the scene shown
    garageMs: null,      // ms from opening the page to the first garage frame
    startedMs: null,     // ms from opening the page to the game's start
    saving: false,       // a copy of the store to the browser's storage is running
    saveAgain: false,    // writes came in while it ran: copy once more after it
    saves: 0,            // copies finished
    saveError: null,     // the last copy's failure, if any
    storeOwner: false,   // this tab keeps the store (see claimStore)
    waiters: [],         // callers of spoton.saved()
    firstTapDone: false,
    pendingUrl: null,    // a link asked for before the browser allows opening a tab
    tilt: { calibration: null, lastRoll: null, degrees: null, listening: false },
  };

  function show(text) {
    statusLine.textContent = text || '';
    statusLine.style.display = text ? 'block' : 'none';
  }

  // --- the store on the browser's persistent storage (IndexedDB)

  // Copies the changed files of the store's folder to IndexedDB. One copy at a time; writes
  // that come in meanwhile get one more copy after it, so the last write always lands.
  function persist() {
    if (!page.mounted || !page.storeOwner)
      return;
    if (page.saving) {
      page.saveAgain = true;
      return;
    }
    page.saving = true;
    Module.FS.syncfs(false, (err) => {
      page.saving = false;
      if (err) {
        page.saveError = String(err && err.message || err);
        console.error('store: cannot save to the browser storage:', err);
      } else {
        page.saves++;
      }
      if (page.saveAgain) {
        page.saveAgain = false;
        persist();
        return;
      }
      const waiters = page.waiters;
      page.waiters = [];
      waiters.forEach((resolve) => resolve());
    });
  }

  // One tab at a time keeps the store: each tab holds its own copy in memory, and a second
  // tab copying its (older) files back would undo the first tab's coins. The first tab of
  // the game to ask owns it for as long as it is open (a Web Lock where the page may use
  // one, else a question on a broadcast channel that an owning tab answers); any other tab
  // plays on a copy that is not kept, as the desktop game does when its file is in use.
  function claimStore(then) {
    const name = 'spoton-store';
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(name, { ifAvailable: true }, (lock) => {
        then(lock !== null);
        return lock ? new Promise(() => {}) : undefined;  // held until the tab goes
      }).catch(() => then(false));
      return;
    }
    if (typeof BroadcastChannel !== 'function')
      return then(true);
    const channel = new BroadcastChannel(name);
    let answered = false;
    channel.onmessage = (e) => {
      if (e.data === 'owned?' && page.storeOwner)
        channel.postMessage('owned');
      else if (e.data === 'owned')
        answered = true;
    };
    channel.postMessage('owned?');
    setTimeout(() => then(!answered), 250);
  }

  function mountStoreThenStart() {
    claimStore((owner) => {
      page.storeOwner = owner;
      if (!owner)
        console.warn('store: Spot On is open in another tab; progress made here is not kept');
      mountAndStart();
    });
  }

  function mountAndStart() {
    const FS = Module.FS;
    try {
      FS.mkdir(STORE_DIR);
    } catch (e) { /* there already */ }
    FS.mount(IDBFS, {}, STORE_DIR);
    page.mounted = true;
    if (navigator.storage && navigator.storage.persist)
      navigator.storage.persist().catch(() => {});
    // Read what the browser kept from earlier visits, then start the game on it.
    FS.syncfs(true, (err) => {
      if (err)
        console.error('store: cannot read the browser storage; progress will not be kept:', err);
      Module._spoton_start(params.has('manual') ? 1 : 0);
    });
  }

  // The tab goes away or into the background: one more copy (the browser may finish it).
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden')
      persist();
  });
  window.addEventListener('pagehide', persist);

  // --- links

  function openTab(url) {
    window.open(url, '_blank', 'noopener,noreferrer');
  }
  // Browsers open a tab only during a player's gesture: at once when one is active, else
  // at the end of the tap that asked for it.
  function openUrl(url) {
    const active = navigator.userActivation ? navigator.userActivation.isActive : false;
    if (active)
      openTab(url);
    else
      page.pendingUrl = url;
  }
  function openPendingUrl() {
    if (page.pendingUrl) {
      const url = page.pendingUrl;
      page.pendingUrl = null;
      openTab(url);
    }
  }

  // --- tilt: the roll of the device about the axis out of its screen

  function screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === 'number')
      return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  }
  function onOrientation(e) {
    if (e.beta == null || e.gamma == null)
      return;
    const b = e.beta * DEG, g = e.gamma * DEG;
    // Up (away from the ground) in the device's frame, from its orientation angles.
    const ux = -Math.cos(b) * Math.sin(g), uy = Math.sin(b);
    // The same in the screen's frame (the screen turns with the device's rotation).
    const a = screenAngle() * DEG;
    const sx = Math.cos(a) * ux + Math.sin(a) * uy;
    const sy = -Math.sin(a) * ux + Math.cos(a) * uy;
    // Lying flat, the roll is undefined: keep the last one.
    if (Math.hypot(sx, sy) < 0.2)
      return;
    const roll = Math.atan2(-sx, sy);  // clockwise as the player sees the screen
    page.tilt.lastRoll = roll;
    if (page.tilt.calibration === null)
      page.tilt.calibration = roll;
    let d = roll - page.tilt.calibration;
    while (d > Math.PI) d -= 2 * Math.PI;
    while (d < -Math.PI) d += 2 * Math.PI;
    page.tilt.degrees = d / DEG;
    if (page.started)
      Module._spoton_set_tilt(page.tilt.degrees);
  }
  // The way the phone is held now counts as straight ahead (called on entering a level).
  function calibrateTilt() {
    page.tilt.calibration = page.tilt.lastRoll;
    if (page.started && page.tilt.lastRoll !== null)
      Module._spoton_set_tilt(0);
  }
  function listenToOrientation() {
    if (page.tilt.listening)
      return;
    page.tilt.listening = true;
    window.addEventListener('deviceorientation', onOrientation);
  }
  const orientationNeedsPermission = typeof DeviceOrientationEvent !== 'undefined' &&
      typeof DeviceOrientationEvent.requestPermission === 'function';
  if (!orientationNeedsPermission)
    listenToOrientation();

  // --- the first tap: what browsers allow only after a gesture

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function onGesture() {
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended')
      ctx.resume().catch(() => {});
    openPendingUrl();
    if (page.firstTapDone)
      return;
    page.firstTapDone = true;
    if (orientationNeedsPermission) {
      DeviceOrientationEvent.requestPermission()
          .then((answer) => { if (answer === 'granted') listenToOrientation(); })
          .catch(() => {});
    }
    // Fullscreen and landscape where the browser allows them (phones, mostly).
    const root = document.documentElement;
    if (!params.has('windowed') && root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({ navigationUI: 'hide' })
          .then(() => screen.orientation && screen.orientation.lock
                          ? screen.orientation.lock('landscape') : null)
          .catch(() => {});
    }
  }
  for (const type of ['touchend', 'pointerup', 'mouseup', 'keyup', 'click'])
    window.addEventListener(type, onGesture, { capture: true, passive: true });
  // Keep the browser's own gestures (pinch zoom, pull to refresh, long-press menus) off.
  for (const type of ['touchmove', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });

  // --- the module

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (!page.started) show(text ? 'Loading…' : ''); },
    spotonMain: mountStoreThenStart,
    spotonPersist: persist,
    spotonOpenUrl: openUrl,
    spotonCalibrateTilt: calibrateTilt,
    spotonStarted: () => {
      page.started = true;
      page.startedMs = performance.now();
      show('');
      if (!page.storeOwner) {
        show('Spot On is open in another tab: progress made here is not kept.');
        setTimeout(() => show(''), 8000);
      }
      if (page.tilt.degrees !== null)
        Module._spoton_set_tilt(page.tilt.degrees);
    },
    spotonScene: (name) => {
      page.scene = name;
      if (name === 'Garage' && page.garageMs === null)
        page.garageMs = performance.now();
    },
    spotonFailed: (why) => {
      page.failed = why;
      show(why);
    },
    onAbort: (what) => {
      page.failed = 'the game stopped: ' + what;
      show('Something went wrong. Reload the page to play again.');
    },
  };

  // --- the console, for scripts and tests: the same commands and answers as the desktop's

  window.spoton = {
    // One console line in, its JSON answer (a string) out.
    command(line) {
      if (!page.started || !Module.ccall)
        return '{"ok":false,"error":"not available: the game has not started"}';
      return Module.ccall('spoton_command', 'string', ['string'], [String(line)]);
    },
    // Resolves once every write so far is in the browser's storage.
    saved() {
      return new Promise((resolve) => {
        if (!page.saving && !page.saveAgain)
          resolve();
        else
          page.waiters.push(resolve);
      });
    },
    calibrateTilt,
    // What the page knows: started, scene, timings (ms since the page was opened), saves.
    state() {
      return {
        started: page.started, failed: page.failed, scene: page.scene,
        startedMs: page.startedMs, garageMs: page.garageMs, saves: page.saves,
        saveError: page.saveError, storeOwner: page.storeOwner, tiltDegrees: page.tilt.degrees,
        pixelRatio: window.devicePixelRatio,
        canvas: [canvas.width, canvas.height], css: [canvas.clientWidth, canvas.clientHeight],
      };
    },
  };
})();
