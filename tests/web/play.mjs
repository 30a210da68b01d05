// The browser build played in headless Chromium: node play.mjs URL
// - the console bridge (window.spoton.command) answers as the desktop console does;
// - level 1 entered through the garage's level grid and won through the console;
// - a screenshot of the drive is a real picture;
// - the coins and the unlock survive a reload and a closed tab;
// - level 1 won again with two fingers on the screen (gas pedal + steering wheel);
// - tilt follows dispatched device-orientation events, calibrated on entering a level;
// - a crash vibrates through navigator.vibrate;
// - the first tap starts the sound and goes fullscreen, and a link opens in a new tab;
// - the page fits the screen at a high pixel ratio, drawn at a capped ratio.
// Frames advance only on console commands (?manual), so every run plays the same game.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const url = process.argv[2];
if (!url) {
  console.error('usage: node play.mjs URL');
  process.exit(2);
}
const shotDir = process.env.SPOTON_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'spoton-web-'));
const failures = [];
let passes = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail === undefined ? '' : ': ' + detail}`);
  if (ok) passes += 1;
  else failures.push(name);
  return ok;
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spoton-web-profile-'));
const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--window-size=1280,720'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
const browser = await puppeteer.launch({
  executablePath: process.env.SPOTON_CHROMIUM || '/usr/bin/chromium',
  headless: 'new', userDataDir: profile, args,
});

async function openGame(page, query) {
  await page.setViewport({ width: 1280, height: 720 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url + query);
  await page.waitForFunction(() => window.spoton && (spoton.state().started || spoton.state().failed),
                             { timeout: 60000 });
  const state = await page.evaluate(() => spoton.state());
  if (!check('the game starts in the page', state.started && !state.failed && errors.length === 0,
             JSON.stringify({ failed: state.failed, errors })))
    throw new Error('the game did not start');
  return page;
}
async function command(page, line) {
  const text = await page.evaluate((l) => spoton.command(l), line);
  try {
    return JSON.parse(text);
  } catch {
    return { ok: false, error: 'not JSON: ' + text };
  }
}
async function enterLevel1(page) {
  for (const line of ['click OnPlay', 'frames 1', 'click LevelButton0']) {
    const a = await command(page, line);
    if (!a.ok) return a;
  }
  await command(page, 'ad close');  // the interstitial, when one was on show
  await command(page, 'wait 1');
  return command(page, 'scene');
}

// A frame of the game as the console draws it, judged in the page: enough distinct colours
// and contrast to be a picture rather than a blank or flat frame.
async function judgeScreenshot(page, name) {
  const a = await command(page, `screenshot /tmp/${name}.png`);
  if (!a.ok) return { ok: false, why: a.error };
  return page.evaluate(async (file) => {
    const bytes = Module.FS.readFile(file);
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = document.createElement('canvas');
    c.width = bitmap.width;
    c.height = bitmap.height;
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let sum = 0, sum2 = 0, n = 0;
    for (let i = 0; i < px.length; i += 4 * 7) {
      colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
      const l = 0.3 * px[i] + 0.59 * px[i + 1] + 0.11 * px[i + 2];
      sum += l;
      sum2 += l * l;
      n++;
    }
    const sd = Math.sqrt(Math.max(0, sum2 / n - (sum / n) ** 2));
    let b64 = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      b64 += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return { ok: colours.size >= 64 && sd >= 20, width: c.width, height: c.height,
             colours: colours.size, contrast: Math.round(sd), png: btoa(b64) };
  }, `/tmp/${name}.png`);
}

// Touches through the browser's own input pipeline (as a phone's screen sends them), at
// CSS pixels of the page; `points` are every finger down after this event.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
// The CSS-pixel centre of an on-screen element named in the console's `ui` answer.
async function elementCentre(page, name) {
  const ui = await command(page, 'ui');
  const e = (ui.elements || []).find((x) => x.name === name);
  if (!e) return null;
  const scale = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.width / c.clientWidth;
  });
  return { x: (e.rect[0] + e.rect[2] / 2) / scale, y: (e.rect[1] + e.rect[3] / 2) / scale,
           w: e.rect[2] / scale, h: e.rect[3] / scale };
}

try {
  // --- first visit: the console bridge, level 1 through the grid, a screenshot
  let page = await openGame(await browser.newPage(), '?manual');
  let a = await command(page, 'scene');
  check('the console answers as on the desktop', a.ok && a.name === 'Splash' && a.buildIndex === 0,
        JSON.stringify(a));
  a = await command(page, 'no-such-command');
  check('a wrong command answers an error line', a.ok === false && typeof a.error === 'string');
  a = await command(page, 'autopilot on');
  check('the autopilot says it is not in this build', a.ok === false && /^not available/.test(a.error),
        a.error);
  await command(page, 'wait 3.5');
  a = await command(page, 'scene');
  check('the splash leads to the garage', a.name === 'Garage', a.name);
  a = await enterLevel1(page);
  check('level 1 entered through the level grid', a.ok && a.name === 'GamePlay', JSON.stringify(a));
  await command(page, 'drive 1 0');
  await command(page, 'wait 2');
  const shot = await judgeScreenshot(page, 'drive');
  check('a screenshot of the drive is a real picture', shot.ok,
        shot.why || `${shot.width}x${shot.height}, ${shot.colours} colours, contrast ${shot.contrast}`);
  if (shot.png) fs.writeFileSync(path.join(shotDir, 'drive.png'), Buffer.from(shot.png, 'base64'));
  await command(page, 'wait 6');
  await command(page, 'drive 0 0');
  await command(page, 'wait 8');
  await command(page, 'ad close');
  const coins = (await command(page, 'store get CC')).value;
  const unlocked = (await command(page, 'store get Levels1')).value;
  check('level 1 won through the console: coins paid, level 2 unlocked',
        coins >= 300 && coins <= 799 && unlocked === 1, `CC=${coins}, Levels1=${unlocked}`);
  await page.evaluate(() => spoton.saved());
  const saves = (await page.evaluate(() => spoton.state())).saves;
  check('the store was copied to the browser storage', saves > 0, `${saves} copies`);
  await page.screenshot({ path: path.join(shotDir, 'page.png') });

  // --- reload: the progress is still there, and the page's own loop runs the game
  await page.goto(url);  // the same page again, this time on the browser's own frames
  await page.waitForFunction(() => window.spoton && spoton.state().started, { timeout: 60000 });
  a = await command(page, 'store dump');
  check('a reload keeps the coins and the unlock',
        a.ok && a.store.CC === coins && a.store.Levels1 === 1 && a.store.FirstRun === 1,
        `CC=${a.store && a.store.CC}, Levels1=${a.store && a.store.Levels1}`);
  await page.waitForFunction(() => spoton.state().scene === 'Garage', { timeout: 30000 });
  const timing = await page.evaluate(() => spoton.state());
  check('without ?manual the browser\'s frames run the game to the garage', timing.scene === 'Garage',
        `garage after ${Math.round(timing.garageMs)} ms`);
  await page.close();

  // --- a closed tab and a new one: still there; level 1 again, driven with two fingers
  page = await openGame(await browser.newPage(), '?manual');
  a = await command(page, 'store get CC');
  check('a closed tab keeps the coins', a.value === coins, `CC=${a.value}`);
  // A second tab of the game meanwhile plays on a copy of its own that is not kept.
  const other = await openGame(await browser.newPage(), '?manual');
  const owners = [await page.evaluate(() => spoton.state().storeOwner),
                  await other.evaluate(() => spoton.state().storeOwner)];
  check('the first tab keeps the store, a second one does not', owners[0] && !owners[1],
        JSON.stringify(owners));
  await page.bringToFront();
  await command(page, 'wait 3.5');
  a = await enterLevel1(page);
  check('level 1 entered again', a.name === 'GamePlay', a.name);
  a = await command(page, 'vehicle');
  check('the steering wheel scheme is on', a.controlScheme === 'SteeringWheel', a.controlScheme);
  const gas = await elementCentre(page, 'Gas#1');
  const wheel = await elementCentre(page, 'SteeringWheel#0');
  if (check('the gas pedal and the wheel are on screen', gas && wheel)) {
    const cdp = await page.target().createCDPSession();
    const top = { id: 2, x: wheel.x, y: wheel.y - wheel.h * 0.35 };
    const pedal = { id: 1, x: gas.x, y: gas.y };
    await touch(cdp, 'touchStart', [pedal]);
    await touch(cdp, 'touchStart', [pedal, top]);
    await command(page, 'wait 0.5');
    // Turn the wheel a quarter to the right while the pedal is held, then back.
    const right = { id: 2, x: wheel.x + wheel.w * 0.35, y: wheel.y };
    await touch(cdp, 'touchMove', [pedal, right]);
    await command(page, 'frames 2');
    const turned = await command(page, 'inspect SteeringWheel#0');
    const moving = await command(page, 'vehicle');
    const angle = turned.localEulerAngles ? turned.localEulerAngles[2] : 0;
    check('two fingers at once: the pedal drives while the wheel turns',
          Math.abs(angle) > 10 && moving.speed > 0.5,
          `wheel ${angle.toFixed(1)}°, speed ${moving.speed.toFixed(2)} m/s`);
    await touch(cdp, 'touchMove', [pedal, top]);
    await command(page, 'wait 7.5');
    await touch(cdp, 'touchEnd', [top]);
    await touch(cdp, 'touchEnd', []);
    await command(page, 'wait 8');
    await command(page, 'ad close');
    a = await command(page, 'store get CC');
    check('level 1 won again with touch: more coins', a.value >= coins + 300, `CC=${a.value}`);
    await cdp.detach();
  }

  // --- tilt: device-orientation events steer the tilt scheme, calibrated on entering
  await command(page, 'load Garage');
  await command(page, 'wait 1');
  a = await command(page, 'click SetControls2');
  check('the tilt scheme chosen in the garage', a.ok, a.error);
  // Held tilted back by 60° and a little to the left: that is straight ahead once in the level.
  const orient = (beta, gamma) => page.evaluate((b, g) => {
    window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha: 0, beta: b, gamma: g }));
  }, beta, gamma);
  await orient(60, -10);
  a = await enterLevel1(page);
  await command(page, 'frames 1');
  let tilt = (await page.evaluate(() => spoton.state())).tiltDegrees;
  check('entering the level takes the way the phone is held as straight ahead',
        Math.abs(tilt) < 0.01, `${tilt}`);
  // Each trial: back to the garage, into level 1 held as before, then tilted and driven.
  const drift = async (gamma) => {
    await command(page, 'load Garage');
    await command(page, 'wait 1');
    await orient(60, -10);
    await enterLevel1(page);
    await orient(60, gamma);
    const before = await command(page, 'vehicle');
    await command(page, 'drive 1 0');
    await command(page, 'wait 2');
    await command(page, 'drive 0 0');
    const after = await command(page, 'vehicle');
    return { tilt: (await page.evaluate(() => spoton.state())).tiltDegrees,
             dx: after.position[0] - before.position[0] };
  };
  const right = await drift(25);
  const left = await drift(-45);
  check('tilting right steers right, left steers left', Math.sign(right.dx) !== Math.sign(left.dx) &&
        Math.abs(right.dx) > 0.2 && Math.abs(left.dx) > 0.2 && right.tilt > 10 && left.tilt < -10,
        `tilt ${right.tilt.toFixed(1)}° → x ${right.dx.toFixed(2)} m, ` +
        `tilt ${left.tilt.toFixed(1)}° → x ${left.dx.toFixed(2)} m`);

  // --- a crash shakes the phone: the game's vibration reaches navigator.vibrate
  await page.evaluate(() => {
    window.vibrations = [];
    Object.defineProperty(navigator, 'vibrate', {
      configurable: true, value: (ms) => { window.vibrations.push(ms); return true; },
    });
  });
  await orient(60, -10);
  // Full lock for a moment, then straight on into the side wall.
  await command(page, 'drive 1 1');
  await command(page, 'wait 1.5');
  await command(page, 'drive 1 0');
  await command(page, 'wait 5');
  await command(page, 'drive 0 0');
  await command(page, 'wait 1');
  const shaken = await page.evaluate(() => window.vibrations);
  a = await command(page, 'device');
  check('a crash into the wall vibrates the phone', shaken.length > 0 && a.vibrations > 0,
        `navigator.vibrate(${shaken.join(', ')}), device vibrations ${a.vibrations}`);
  const touchCoins = (await command(page, 'store get CC')).value;
  await page.evaluate(() => spoton.saved());
  // The second tab, opened before the wins, writes last: its older copy must not win.
  await command(other, 'store set Sound 0');
  await other.evaluate(() => spoton.saved());
  await other.close();
  await page.close();
  page = await openGame(await browser.newPage(), '?manual');
  a = await command(page, 'store dump');
  check('a second tab\'s writes do not undo the first tab\'s progress',
        a.store.CC === touchCoins && a.store.Sound === 1, `CC=${a.store.CC}, Sound=${a.store.Sound}`);
  await page.close();

  // --- the first tap: sound starts, and the garage's privacy link opens in a new tab
  // (a fresh browser context: no earlier gesture on this site counts)
  const fresh = await browser.createBrowserContext();
  page = await openGame(await fresh.newPage(), '?manual&windowed');
  await command(page, 'wait 3.5');
  const soundBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
                                                Module.SDL2.audioContext.state);
  const link = await elementCentre(page, 'OpenLink');
  if (check('the privacy link is on screen', link)) {
    const cdp = await page.target().createCDPSession();
    const finger = { id: 1, x: link.x, y: link.y };
    // The tab may open on the finger's touch or on its lift (when the browser allows it
    // only then); a new tab in front holds back the old tab's input, so it is closed first.
    let popup = null;
    const opened = fresh.waitForTarget((t) => t.url().startsWith('https://spoton.game/privacy'),
                                         { timeout: 15000 }).then((t) => (popup = t), () => null);
    const closePopup = async () => {
      if (!popup) return;
      const p = await popup.page();
      if (p) await p.close();
      await page.bringToFront();
    };
    await touch(cdp, 'touchStart', [finger]);
    await Promise.race([opened, new Promise((r) => setTimeout(r, 2000))]);
    await closePopup();
    const lifted = touch(cdp, 'touchEnd', []);
    await command(page, 'frames 2');
    if (!popup) {
      await opened;
      await closePopup();
    }
    await lifted;
    const soundAfter = await page.evaluate(() => Module.SDL2.audioContext.state);
    // (headless Chromium starts Web Audio unsuspended; a phone's browser waits for the tap)
    check('after the first tap the sound runs', soundAfter === 'running', `${soundBefore} → ${soundAfter}`);
    a = await command(page, 'device');
    check('a tap on the privacy link opens it in a new tab, the game stays',
          popup !== null && page.url().startsWith(url) &&
          (a.openedUrls || []).includes('https://spoton.game/privacy'),
          JSON.stringify(a.openedUrls));
    await cdp.detach();
  }
  await fresh.close();

  // --- a phone's screen: pixel ratio 3 is drawn at 2, the page neither scrolls nor zooms
  page = await browser.newPage();
  await page.emulate({ viewport: { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true,
                                   hasTouch: true, isLandscape: true },
                       userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.goto(url + '?manual');
  await page.waitForFunction(() => window.spoton && spoton.state().started, { timeout: 60000 });
  await command(page, 'frames 2');
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const fit = await page.evaluate(() => ({
    s: spoton.state(), scrollW: document.documentElement.scrollWidth,
    scrollH: document.documentElement.scrollHeight, w: innerWidth, h: innerHeight,
  }));
  check('at pixel ratio 3 the canvas fills the screen, drawn at ratio 2, nothing scrolls',
        fit.s.css[0] === fit.w && fit.s.css[1] === fit.h && fit.s.canvas[0] === 2 * fit.w &&
        fit.s.canvas[1] === 2 * fit.h && fit.scrollW <= fit.w && fit.scrollH <= fit.h,
        `css ${fit.s.css}, canvas ${fit.s.canvas}, page ${fit.w}x${fit.h}, scroll ${fit.scrollW}x${fit.scrollH}`);
  // The first tap asks for fullscreen (and landscape, which a desktop browser refuses).
  const cdp = await page.target().createCDPSession();
  await touch(cdp, 'touchStart', [{ id: 1, x: 400, y: 180 }]);
  await touch(cdp, 'touchEnd', []);
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 })
      .catch(() => {});
  const full = await page.evaluate(() => document.fullscreenElement &&
                                         document.fullscreenElement.tagName);
  check('the first tap goes fullscreen', full === 'HTML', String(full));
  await cdp.detach();
  await page.close();
} catch (e) {
  check('the run ends without an exception', false, e.stack || String(e));
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`screenshots in ${shotDir}`);
console.log(`web: ${passes} passed, ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
