// The browser build played in headless Chromium (WebGL 2 on SwiftShader): it loads and
// reaches normal play, taps shoot balls, automatic fire fires, the menu opens, the save
// survives a reload, the picture has content, and the console stays free of errors.
// Needs build-web/ (tools/web). Figures go to $BALLPUSHER_WEB_FIGURES when set.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = process.env.BALLPUSHER_WEB_DIR || path.join(root, 'build-web');
const viewport = { width: 360, height: 640 };
const figures = {};

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':').concat(['/usr/bin'])) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const file = path.join(dir, name);
      if (existsSync(file)) return file;
    }
  }
  throw new Error('no Chromium found (apt-get install chromium)');
}

// The static server the README tells players to use, on a free port.
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(path.join(root, 'tools/web-serve'), ['--port', '0', '--dir', buildDir],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = String(chunk).match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/ballpusher.html` });
    });
    server.on('exit', (code) => reject(new Error(`tools/web-serve ended with ${code}`)));
  });
}

let browser, page, served;
const consoleErrors = [];

// The game's own account of itself; null until the program runs.
async function status(names = []) {
  return page.evaluate((n) => (window.Module && Module.ballpusherStatus ? Module.ballpusherStatus(n) : null), names);
}

// Waits until `check(status)` holds, polling; the status of that moment.
async function until(what, check, { names = [], timeoutMs = 60000 } = {}) {
  const start = Date.now();
  let last;
  while (Date.now() - start < timeoutMs) {
    last = await status(names);
    if (last && check(last)) return last;
    await new Promise((r) => setTimeout(r, 250));
  }
  if (process.env.BALLPUSHER_WEB_FAILURES) await page.screenshot({ path: path.join(process.env.BALLPUSHER_WEB_FAILURES, `${what.replace(/\W+/g, '-')}.png`) });
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}`);
}

// A tap where a player's finger would land: a touch on the canvas at CSS pixels (x, y).
async function tap(x, y) {
  await page.touchscreen.tap(Math.round(x), Math.round(y));
}

async function tapElement(name, timeoutMs = 30000) {
  const s = await until(`${name} on screen`, (st) => st.elements && st.elements[name], { names: [name], timeoutMs });
  const [x, y] = s.elements[name];
  await tap(x, y);
}

async function loadToNormalPlay() {
  const started = Date.now();
  await page.goto(served.url, { waitUntil: 'load' });
  const first = await until('the first frame', (s) => s.frames > 0, { timeoutMs: 120000 });
  const ready = await until('normal play', (s) => s.game_state === 'Nomal', { timeoutMs: 120000 });
  return { first, ready, wallMs: Date.now() - started };
}

// The welcome notice and then the daily bonus board come up on a new game's first
// day (the browser starts with a fresh profile): each is closed with its button.
async function closeStartBoards() {
  for (const name of ['Canvas/PanelUpdateMessage/BtnBack', 'Canvas/PanelDailyBonus/BtnBack']) {
    await tapElement(name);
    await until(`${name} closed`, (st) => !st.elements[name], { names: [name], timeoutMs: 20000 });
  }
}

before(async () => {
  assert.ok(existsSync(path.join(buildDir, 'ballpusher.html')), `${buildDir}/ballpusher.html missing: run tools/web`);
  served = await startServer();
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    `--window-size=${viewport.width},${viewport.height}`, '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
    userDataDir: process.env.BALLPUSHER_WEB_PROFILE });
  page = await browser.newPage();
  await page.setViewport({ ...viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(`page error: ${e.message}`));
});

// CPU seconds (user + system) that Chromium's processes have used so far: its
// renderer and GPU processes are not this process's children, so `time` misses them.
function chromiumCpuSeconds(rootPid) {
  const tick = 100;  // USER_HZ on Linux
  const stats = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const text = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      stats.push({ pid: Number(entry), ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / tick });
    } catch { /* gone meanwhile */ }
  }
  const tree = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of stats) if (!tree.has(p.pid) && tree.has(p.ppid)) { tree.add(p.pid); grew = true; }
  }
  return stats.filter((p) => tree.has(p.pid)).reduce((sum, p) => sum + p.cpu, 0);
}

after(async () => {
  if (browser && browser.process()) figures.chromium_cpu_seconds = chromiumCpuSeconds(browser.process().pid);
  if (browser) await browser.close();
  if (served) served.server.kill();
  if (process.env.BALLPUSHER_WEB_FIGURES) writeFileSync(process.env.BALLPUSHER_WEB_FIGURES, JSON.stringify(figures, null, 2));
});

describe('browser build', () => {
  test('loads with a WebGL 2 canvas, fills a portrait screen and reaches normal play', async () => {
    const { first, ready, wallMs } = await loadToNormalPlay();
    figures.first_frame_ms = first.first_frame_ms;
    figures.load_to_normal_play_ms = wallMs;
    assert.deepEqual(ready.screen, [viewport.width, viewport.height], 'the canvas is the phone screen, pixel for pixel');
    const gl = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { webgl2: !!c.getContext('webgl2'), loadingHidden: document.getElementById('loading').classList.contains('done') };
    });
    assert.ok(gl.webgl2, 'a WebGL 2 context');
    assert.ok(gl.loadingHidden, 'the loading page gives way to the game');
    assert.ok(ready.ball_pool > 0, 'a new game owns a ball pool');
    await closeStartBoards();
  });

  test('a tap on the field shoots a ball where the finger is: the pool goes down, a ball appears', async () => {
    const before = await status();
    for (let i = 0; i < 3; i++) {
      await tap(viewport.width * (0.35 + 0.15 * i), viewport.height * 0.3);
      await new Promise((r) => setTimeout(r, 400));
    }
    const shot = await until('shots to land in the totals', (s) => s.in_ball_total >= before.in_ball_total + 3);
    assert.ok(shot.ball_pool <= before.ball_pool - 3, `pool ${before.ball_pool} → ${shot.ball_pool}`);
    assert.ok(shot.balls_in_play > 0, 'balls on the field');
  });

  test('the menu opens and closes again', async () => {
    await tapElement('Canvas/PanelBallPusher/PanelPlaying/BtnMenu');
    await until('the menu', (s) => s.menu_open === true);
    await tapElement('Canvas/PanelMenu/BtnBack');
    await until('the menu closed', (s) => s.menu_open === false && s.game_state === 'Nomal');
  });

  test('automatic fire shoots with no taps and stops again', async () => {
    await tapElement('Canvas/PanelBallPusher/PanelPlaying/BtnAuto');
    const on = await until('automatic fire on', (s) => s.auto_level > 0);
    // Each automatic shot takes a ball from the pool; what the get areas paid back
    // went into the pool and the paid total alike, taps into the shot-in total.
    const spent = (s) => (on.ball_pool - s.ball_pool) + (s.get_ball_total - on.get_ball_total) -
      (s.in_ball_total - on.in_ball_total);
    const fired = await until('automatic shots', (s) => spent(s) >= 3, { timeoutMs: 90000 });
    assert.equal(fired.in_ball_total, on.in_ball_total, 'no taps made these shots');
    // The button steps through the levels and back to none.
    for (let i = 0; i < 8 && (await status()).auto_level !== 0; i++) {
      await tapElement('Canvas/PanelBallPusher/PanelPlaying/BtnAuto');
      await new Promise((r) => setTimeout(r, 600));
    }
    assert.equal((await status()).auto_level, 0);
  });

  test('runs at a measurable frame rate', async () => {
    const a = await status();
    const t0 = Date.now();
    await new Promise((r) => setTimeout(r, 5000));
    const b = await status();
    const seconds = (Date.now() - t0) / 1000;
    figures.fps = (b.frames - a.frames) / seconds;
    figures.fixed_steps_per_second = (b.fixed_steps - a.fixed_steps) / seconds;
    figures.engine_ms_per_frame = (b.engine_ms - a.engine_ms) / Math.max(1, b.frames - a.frames);
    assert.ok(b.frames > a.frames, 'frames keep coming');
  });

  test('a screenshot of normal play shows the machine, not an empty canvas', async () => {
    const shot = await page.screenshot({ type: 'png', encoding: 'base64' });
    if (process.env.BALLPUSHER_WEB_SCREENSHOT) writeFileSync(process.env.BALLPUSHER_WEB_SCREENSHOT, Buffer.from(shot, 'base64'));
    // Decoded by the page itself: counts of colours overall and in bands down the screen.
    const stats = await page.evaluate(async (data) => {
      const img = new Image();
      img.src = `data:image/png;base64,${data}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Map();
      const bands = Array.from({ length: 4 }, () => new Set());
      let bright = 0;
      for (let i = 0; i < px.length; i += 4) {
        const key = ((px[i] >> 3) << 10) | ((px[i + 1] >> 3) << 5) | (px[i + 2] >> 3);
        colours.set(key, (colours.get(key) || 0) + 1);
        const row = Math.floor(i / 4 / c.width);
        bands[Math.min(3, Math.floor(row * 4 / c.height))].add(key);
        if (px[i] + px[i + 1] + px[i + 2] > 300) bright++;
      }
      const total = px.length / 4;
      return { width: c.width, height: c.height, colours: colours.size,
        commonest: Math.max(...colours.values()) / total, bands: bands.map((b) => b.size), bright: bright / total };
    }, shot);
    assert.equal(stats.width, viewport.width);
    assert.ok(stats.colours > 300, `only ${stats.colours} colours`);
    assert.ok(stats.commonest < 0.5, `one colour covers ${Math.round(stats.commonest * 100)}%`);
    assert.ok(stats.bands.every((n) => n > 40), `a band of the screen is flat: ${stats.bands}`);
    assert.ok(stats.bright > 0.01, 'lit parts and texts show');
  });

  test('the save survives a reload: the game continues where it was', async () => {
    // Saves are written on returns to normal play and every ten seconds of it, then
    // copied to IndexedDB; wait for a copy made after the shots above.
    const shots = await status();
    const storedBefore = await page.evaluate(() => Module.ballpusherStorage.stored);
    await page.waitForFunction((n) => Module.ballpusherStorage.stored > n && !Module.ballpusherStorage.busy,
      { timeout: 120000, polling: 250 }, storedBefore);
    const saved = await status();
    assert.ok(saved.in_ball_total >= shots.in_ball_total);
    await page.reload({ waitUntil: 'load' });
    const again = await until('normal play after the reload', (s) => s.game_state === 'Nomal' && s.in_ball_total > 0,
      { timeoutMs: 120000 });
    assert.ok(again.in_ball_total >= shots.in_ball_total, `shots ${shots.in_ball_total}, after reload ${again.in_ball_total}`);
    const files = await page.evaluate(() => FS.readdir(Module.ballpusherStorage.dir).filter((f) => !f.startsWith('.')));
    assert.ok(files.length > 0, 'save files in the data folder');
    assert.ok(files.every((f) => !f.endsWith('.tmp')), `no half-written file left: ${files}`);
  });

  test('no errors in the console', () => {
    assert.deepEqual(consoleErrors, []);
  });
});
