// The browser build as a player's browser runs it: headless Chromium (WebGL2 on SwiftShader) opens the page
// that scripts/web/serve.py serves, the flight benchmark flies an attempt to its landing, and the progress that
// landing wrote must still be there after the page is loaded again; a finger then plays the tutorial's first
// step with the sound on. scripts/test-web.sh runs this with node --test after building and serving the page.
//
//   PEDALWING_WEB_URL   the page's address (http://127.0.0.1:PORT/)
//   PEDALWING_CHROMIUM  the browser (default /usr/bin/chromium)
//   PEDALWING_WEB_SHOTS where the screenshots go (default the system's temporary folder)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import puppeteer from 'puppeteer-core';

const BASE = process.env.PEDALWING_WEB_URL;
const SHOTS = process.env.PEDALWING_WEB_SHOTS || os.tmpdir();
// The seed and stage of the README's landed screenshot: the flight benchmark lands and unlocks a part.
const FLIGHT = '?stage=landed&seed=4';
const SAVES = '/saves/pedalwing';
const MINUTE = 60 * 1000;
const PHONE = { width: 640, height: 320, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };

let browser;
let page;
let profile;
const log = [];

function problems() {
  return log.filter((line) => /^(pageerror|error):|\[error\]|Aborted\(|could not be (read|written)/.test(line));
}

async function waitForLog(pattern, timeout) {
  const until = Date.now() + timeout;
  for (;;) {
    const found = log.find((line) => pattern.test(line));
    if (found) return found;
    assert.deepEqual(problems(), [], 'the page reported problems');
    if (Date.now() > until) assert.fail(`no ${pattern} in the page's log within ${timeout / 1000} s; the last lines:\n` + log.slice(-15).join('\n'));
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

// The store's rows as the page holds them in its saves folder, read with SQLite's own shell from a copy.
async function storedValues() {
  const files = await page.evaluate((folder) => {
    const FS = window.Module.FS;
    const copies = {};
    for (const name of FS.readdir(folder)) {
      if (!FS.isFile(FS.stat(folder + '/' + name).mode)) continue;
      let text = '';
      for (const byte of FS.readFile(folder + '/' + name)) text += String.fromCharCode(byte);
      copies[name] = btoa(text);
    }
    return copies;
  }, SAVES);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pedalwing-saves-'));
  try {
    for (const [name, data] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), Buffer.from(data, 'base64'));
    assert.ok(files['store.db'], `no store.db among the saves (${Object.keys(files).join(', ')})`);
    const rows = execFileSync('sqlite3', [path.join(folder, 'store.db'), 'SELECT key, value FROM kv ORDER BY key'], { encoding: 'utf8' });
    return { names: Object.keys(files), values: Object.fromEntries(rows.trim().split('\n').filter(Boolean).map((row) => row.split('|'))) };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function gameRunning() {
  await page.waitForFunction(() => window.Module && window.Module.pedalwingPage && window.Module.pedalwingPage.running,
    { timeout: 3 * MINUTE, polling: 250 });
}

before(async () => {
  assert.ok(BASE, 'PEDALWING_WEB_URL names the served page');
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pedalwing-chromium-'));
  browser = await puppeteer.launch({
    executablePath: process.env.PEDALWING_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    protocolTimeout: 10 * MINUTE,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  page = await browser.newPage();
  // A small phone held sideways: cheap to draw in software.
  await page.setViewport(PHONE);
  page.on('console', (message) => log.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => log.push(`pageerror: ${error}`));
});

after(async () => {
  if (browser) await browser.close();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

test('the page loads, starts the game on WebGL2 and takes its loading screen away', async () => {
  await page.goto(BASE + FLIGHT);
  const graphics = await waitForLog(/Graphics: /, 3 * MINUTE);
  assert.match(graphics, /OpenGL ES 3\.0 \(WebGL 2\.0/);
  await gameRunning();
  assert.equal(await page.$eval('#loading', (element) => element.hidden), true);
  assert.deepEqual(problems(), []);
});

test('the flight benchmark flies to its landing and the end screen shows', async () => {
  await waitForLog(/Screenshot stage: the attempt landed at frame \d+/, 8 * MINUTE);
  await waitForLog(/Screenshot stage: the end screen shows from frame \d+/, 3 * MINUTE);
});

test('a screenshot of the end screen is a real picture', async () => {
  const file = path.join(SHOTS, 'web-end-screen.png');
  const png = await page.screenshot({ path: file });
  // Decoded by the browser itself: how many colours, and how far apart the darkest and brightest pixels are.
  const picture = await browser.newPage();
  try {
    const stats = await picture.evaluate(async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const colours = new Set();
      let darkest = 255;
      let brightest = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
        const luma = 0.2126 * pixels[i] + 0.7152 * pixels[i + 1] + 0.0722 * pixels[i + 2];
        darkest = Math.min(darkest, luma);
        brightest = Math.max(brightest, luma);
      }
      return { width: image.width, height: image.height, colours: colours.size, spread: brightest - darkest };
    }, Buffer.from(png).toString('base64'));
    assert.equal(stats.width, 640);
    assert.equal(stats.height, 320);
    assert.ok(stats.colours > 500, `only ${stats.colours} colours in ${file}`);
    assert.ok(stats.spread > 100, `light and dark only ${stats.spread} apart in ${file}`);
  } finally {
    await picture.close();
  }
});

test('the progress that landing wrote is kept in IndexedDB and is there after the page is loaded again', async () => {
  // The landing's record in the store file, then every write of the saves folder to IndexedDB done.
  const until = Date.now() + MINUTE;
  let saved;
  for (;;) {
    saved = await storedValues();
    if (Number(saved.values['DATA.BEST_DISTANCE']) > 0) break;
    assert.ok(Date.now() < until, `no best distance in the store: ${JSON.stringify(saved.values)}`);
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  await page.waitForFunction(() => {
    const saves = window.Module.pedalwingPage.saves;
    return saves.mounted && saves.syncs > 0 && !saves.syncing && !saves.again;
  }, { timeout: MINUTE, polling: 100 });

  // A plain visit, as a player coming back: the game starts on what the last visit kept.
  log.length = 0;
  await page.goto(BASE);
  await gameRunning();
  const restored = await storedValues();
  assert.equal(restored.values['DATA.BEST_DISTANCE'], saved.values['DATA.BEST_DISTANCE']);
  for (const key of Object.keys(saved.values).filter((name) => name.startsWith('UNLOCKED.')))
    assert.equal(restored.values[key], saved.values[key], key);
  assert.deepEqual(restored.names.filter((name) => name.includes('.corrupt')), [], 'the store was set aside as damaged');
  assert.deepEqual(problems(), []);
});

test('a phone held upright is asked to turn it, and the game counts as covered until it is turned back', async () => {
  const covered = () => page.evaluate(() => ({
    shown: getComputedStyle(document.getElementById('turn')).display !== 'none',
    worded: document.querySelector('#turn .message').textContent.length > 0,
    obscured: window.Module.pedalwingPage.isObscured(),
  }));
  await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false });
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display !== 'none', { timeout: 10000 });
  assert.deepEqual(await covered(), { shown: true, worded: true, obscured: true });
  await page.setViewport(PHONE);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none', { timeout: 10000 });
  assert.deepEqual(await covered(), { shown: false, worded: true, obscured: false });
});

test('a finger on the pedal control completes the tutorial\'s first step, and the sound plays', async () => {
  // The last visit flew with the autopilot, which does no tutorial step: the first flight through the shed's
  // door starts the tutorial at its first step.
  log.length = 0;
  await page.goto(BASE + '?stage=door');
  await waitForLog(/Tutorial Pedal start/, 5 * MINUTE);
  // The pedal control sits in the bottom right corner; a press held on it pedals (touchstart alone, no lift).
  const touch = await page.target().createCDPSession();
  await touch.send('Input.dispatchTouchEvent', {
    type: 'touchStart', touchPoints: [{ x: PHONE.width - 57, y: PHONE.height - 55, id: 1 }],
  });
  try {
    await waitForLog(/Tutorial Pedal completed/, 2 * MINUTE);
    await waitForLog(/Tutorial StandingBoost start/, MINUTE);
  } finally {
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  // emscripten's OpenAL over Web Audio: once that touch has ended its context runs (the page resumes it on the
  // gesture, which takes a moment) and a source plays (the music).
  const sound = () => page.evaluate(() => {
    if (typeof AL === 'undefined' || !AL.currentCtx) return null;
    const sources = Object.values(AL.currentCtx.sources).filter(Boolean);
    return {
      state: AL.currentCtx.audioCtx.state,
      playing: sources.filter((source) => source.state === 0x1012 /* AL_PLAYING */).length,
    };
  });
  const until = Date.now() + 10000;
  while ((await sound())?.state !== 'running' && Date.now() < until) await new Promise((resolve) => setTimeout(resolve, 100));
  const heard = await sound();
  assert.ok(heard, 'no OpenAL context on the page');
  assert.equal(heard.state, 'running');
  assert.ok(heard.playing > 0, 'no sound source plays');
  await page.screenshot({ path: path.join(SHOTS, 'web-tutorial.png') });
  assert.deepEqual(problems(), []);
});
