// One browser build in one headless Chromium (WebGL 2 on SwiftShader), as the browser
// tests drive it: the page served by tools/web-serve, touches where a finger lands,
// and the game's own status answer to wait on.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = process.env.BALLPUSHER_WEB_DIR || path.join(root, 'build-web');
export const phone = { width: 360, height: 640 };
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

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

// The static server the README tells players to use, on a free port; `extra` are
// more of its arguments.
function startServer(extra) {
  return new Promise((resolve, reject) => {
    const server = spawn(path.join(root, 'tools/web-serve'), ['--port', '0', '--dir', buildDir, ...extra],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = String(chunk).match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ server, origin: `http://127.0.0.1:${m[1]}`, url: `http://127.0.0.1:${m[1]}/ballpusher.html` });
    });
    server.on('exit', (code) => reject(new Error(`tools/web-serve ended with ${code}`)));
  });
}

// CPU seconds (user + system) that Chromium's processes have used so far: its
// renderer and GPU processes are not this process's children, so `time` misses them.
function cpuSecondsOfTree(rootPid) {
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

// Headless Chromium lets any page play sound at once; a phone's browser keeps an audio
// context suspended until the page has been touched. This puts that rule back into
// the page before its scripts run.
function autoplayRule() {
  const Native = window.AudioContext;
  if (!Native) return;
  // Headless Chromium counts the test's navigation as the user's activation, so the
  // page's own inputs are what count here.
  let touched = false;
  for (const type of ['touchend', 'mouseup', 'keydown', 'pointerup']) {
    window.addEventListener(type, (e) => { if (e.isTrusted) touched = true; }, { capture: true });
  }
  const allowed = () => touched;
  class Guarded extends Native {
    constructor(...args) {
      super(...args);
      if (!allowed()) Native.prototype.suspend.call(this);
    }
    resume() { return allowed() ? super.resume() : Promise.resolve(); }
  }
  window.AudioContext = Guarded;
  window.webkitAudioContext = Guarded;
}

export class Session {
  // `serverArgs`: more arguments of tools/web-serve; `viewport`: puppeteer's.
  static async open({ serverArgs = [], viewport = {} } = {}) {
    assert.ok(existsSync(path.join(buildDir, 'ballpusher.html')), `${buildDir}/ballpusher.html missing: run tools/web`);
    const s = new Session();
    s.viewport = { ...phone, hasTouch: true, isMobile: true, deviceScaleFactor: 1, ...viewport };
    s.served = await startServer(serverArgs);
    const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      `--window-size=${s.viewport.width},${s.viewport.height}`, '--autoplay-policy=user-gesture-required'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    s.browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args,
      userDataDir: process.env.BALLPUSHER_WEB_PROFILE });
    s.page = await s.browser.newPage();
    await s.page.setViewport(s.viewport);
    await s.page.evaluateOnNewDocument(autoplayRule);
    s.cdp = await s.page.createCDPSession();
    s.consoleErrors = [];
    s.page.on('console', (m) => { if (m.type() === 'error') s.consoleErrors.push(m.text()); });
    s.page.on('pageerror', (e) => s.consoleErrors.push(`page error: ${e.message}`));
    return s;
  }

  async close() {
    const cpu = this.browser && this.browser.process() ? cpuSecondsOfTree(this.browser.process().pid) : 0;
    if (this.browser) await this.browser.close();
    if (this.served) this.served.server.kill();
    return cpu;
  }

  // The game's own account of itself; null until the program runs.
  async status(names = []) {
    return this.page.evaluate((n) => (window.Module && Module.ballpusherStatus ? Module.ballpusherStatus(n) : null), names);
  }

  // Waits until `check(status)` holds, polling; the status of that moment.
  async until(what, check, { names = [], timeoutMs = 60000 } = {}) {
    const start = Date.now();
    let last;
    while (Date.now() - start < timeoutMs) {
      last = await this.status(names);
      if (last && check(last)) return last;
      await sleep(250);
    }
    if (process.env.BALLPUSHER_WEB_FAILURES) {
      await this.page.screenshot({ path: path.join(process.env.BALLPUSHER_WEB_FAILURES, `${what.replace(/\W+/g, '-')}.png`) });
    }
    throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}`);
  }

  // A tap where a player's finger would land: a touch on the canvas at CSS pixels (x, y).
  async tap(x, y) {
    await this.page.touchscreen.tap(Math.round(x), Math.round(y));
  }

  // Where a user-interface element is on screen, waiting for it to show.
  async centreOf(name, timeoutMs = 30000) {
    const s = await this.until(`${name} on screen`, (st) => st.elements && st.elements[name], { names: [name], timeoutMs });
    return s.elements[name];
  }

  async tapElement(name, timeoutMs = 30000) {
    const [x, y] = await this.centreOf(name, timeoutMs);
    await this.tap(x, y);
  }

  async untilGone(name, timeoutMs = 20000) {
    await this.until(`${name} closed`, (st) => !st.elements[name], { names: [name], timeoutMs });
  }

  async loadToNormalPlay() {
    const started = Date.now();
    await this.page.goto(this.served.url, { waitUntil: 'load' });
    const first = await this.until('the first frame', (s) => s.frames > 0, { timeoutMs: 120000 });
    const ready = await this.until('normal play', (s) => s.game_state === 'Nomal', { timeoutMs: 120000 });
    return { first, ready, wallMs: Date.now() - started };
  }

  // The welcome notice and then the daily bonus board come up on a new game's first
  // day (the browser starts with a fresh profile): each is closed with its button.
  async closeStartBoards() {
    for (const name of ['Canvas/PanelUpdateMessage/BtnBack', 'Canvas/PanelDailyBonus/BtnBack']) {
      await this.tapElement(name);
      await this.untilGone(name);
    }
  }

  // Waits until the page has copied the save folder to IndexedDB after this moment.
  async untilStored(timeoutMs = 120000) {
    const before = await this.page.evaluate(() => Module.ballpusherStorage.stored);
    await this.page.waitForFunction((n) => Module.ballpusherStorage.stored > n && !Module.ballpusherStorage.busy,
      { timeout: timeoutMs, polling: 250 }, before);
  }
}
