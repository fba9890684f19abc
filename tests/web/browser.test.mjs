// The browser build played in headless Chromium (WebGL 2 on SwiftShader): it loads and
// reaches normal play, taps shoot balls, automatic fire fires, the menu opens, the
// world ranking runs on the embedded store, the save survives a reload, the picture
// has content, and the console stays free of errors.
// Needs build-web/ (tools/web). Figures go to $BALLPUSHER_WEB_FIGURES when set.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { Session, phone as viewport, root, sleep } from './session.mjs';

// Frames of every 16-bit WAV file under `dir`, in order of size.
function wavFrameCounts(dir) {
  const counts = [];
  for (const entry of readdirSync(dir, { withFileTypes: true, recursive: true })) {
    if (!entry.isFile() || !entry.name.endsWith('.wav')) continue;
    const wav = readFileSync(path.join(entry.parentPath ?? entry.path, entry.name));
    const channels = wav.readUInt16LE(22);
    for (let at = 12; at + 8 <= wav.length; at += 8 + wav.readUInt32LE(at + 4) + (wav.readUInt32LE(at + 4) & 1)) {
      if (wav.toString('latin1', at, at + 4) === 'data') counts.push(wav.readUInt32LE(at + 4) / (2 * channels));
    }
  }
  return counts.sort((x, y) => x - y);
}

const figures = {};
let s;

before(async () => { s = await Session.open(); });

after(async () => {
  if (s) figures.chromium_cpu_seconds = await s.close();
  if (process.env.BALLPUSHER_WEB_FIGURES) writeFileSync(process.env.BALLPUSHER_WEB_FIGURES, JSON.stringify(figures, null, 2));
});

describe('browser build', () => {
  test('loads with a WebGL 2 canvas, fills a portrait screen and reaches normal play', async () => {
    const { first, ready, wallMs } = await s.loadToNormalPlay();
    figures.first_frame_ms = first.first_frame_ms;
    figures.load_to_normal_play_ms = wallMs;
    assert.deepEqual(ready.screen, [viewport.width, viewport.height], 'the canvas is the phone screen, pixel for pixel');
    const gl = await s.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { webgl2: !!c.getContext('webgl2'), loadingHidden: document.getElementById('loading').classList.contains('done') };
    });
    assert.ok(gl.webgl2, 'a WebGL 2 context');
    assert.ok(gl.loadingHidden, 'the loading page gives way to the game');
    assert.ok(ready.ball_pool > 0, 'a new game owns a ball pool');
  });

  test('every sound is decoded from its Ogg Vorbis whole, and stays off until the first touch wakes it', async () => {
    const before = await s.until('the sound output', (st) => st.audio !== 'none');
    assert.equal(before.audio, 'suspended', 'no sound before the page is touched');
    // The page's buffers against the desktop's WAV files: the same sounds, frame for frame.
    const buffered = await s.page.evaluate(() => Object.values(AL.buffers).filter((b) => b && b.length > 0)
      .map((b) => b.length).sort((x, y) => x - y));
    assert.deepEqual(buffered, wavFrameCounts(path.join(root, 'build/resources/Sound')));
    await s.closeStartBoards();
    await s.until('the sound woken by the first touch', (st) => st.audio === 'running', { timeoutMs: 10000 });
  });

  test('a tap on the field shoots a ball where the finger is: the pool goes down, a ball appears', async () => {
    const before = await s.status();
    for (let i = 0; i < 3; i++) {
      await s.tap(viewport.width * (0.35 + 0.15 * i), viewport.height * 0.3);
      await sleep(400);
    }
    const shot = await s.until('shots to land in the totals', (st) => st.in_ball_total >= before.in_ball_total + 3);
    assert.ok(shot.ball_pool <= before.ball_pool - 3, `pool ${before.ball_pool} → ${shot.ball_pool}`);
    assert.ok(shot.balls_in_play > 0, 'balls on the field');
  });

  test('more fingers than one: one shot per tap, and no finger left held', async () => {
    // Fingers by letter, on the field; a gap of a few frames between events, so
    // that each would be seen on its own.
    const at = { a: [0.35, 0.3], b: [0.65, 0.3], c: [0.5, 0.35] };
    const cases = [
      { what: 'a second finger lifted before the first', steps: ['a+', 'b+', 'b-', 'a-'], shots: 1 },
      { what: 'the first finger lifted before the second', steps: ['a+', 'b+', 'a-', 'b-'], shots: 1 },
      { what: 'a new finger while the second is still down', steps: ['a+', 'b+', 'a-', 'c+', 'c-', 'b-'], shots: 2 },
      { what: 'a touch the browser cancels', steps: ['a+', 'b+', 'cancel'], shots: 1 },
    ];
    // Each touch event names the fingers that went down or lifted; a cancel ends all.
    const finger = (name) => ({ id: name.charCodeAt(0), x: Math.round(at[name][0] * viewport.width),
      y: Math.round(at[name][1] * viewport.height) });
    for (const c of cases) {
      const before = await s.status();
      for (const step of c.steps) {
        const [type, touchPoints] = step === 'cancel' ? ['touchCancel', []]
          : [step.endsWith('+') ? 'touchStart' : 'touchEnd', [finger(step[0])]];
        await s.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
        await sleep(700);
      }
      const after = await s.until(`${c.what}: the shots`, (st) => st.in_ball_total >= before.in_ball_total + c.shots && !st.pointer_held);
      await sleep(1000);
      const settled = await s.status();
      assert.equal(settled.in_ball_total - before.in_ball_total, c.shots, c.what);
      assert.equal(after.pointer_held, false, `${c.what}: the pointer is let go`);
    }
    // And a plain tap still shoots afterwards.
    const before = await s.status();
    await s.tap(viewport.width * 0.5, viewport.height * 0.3);
    await s.until('a tap after the fingers', (st) => st.in_ball_total === before.in_ball_total + 1);
  });

  test('hiding the page pauses the game and holds its sound; showing it goes on', async () => {
    const other = await s.browser.newPage();
    await other.bringToFront();
    const hidden = await s.until('the pause', (st) => st.application_paused && st.audio === 'suspended', { timeoutMs: 10000 });
    await sleep(1000);
    assert.equal((await s.status()).fixed_steps, hidden.fixed_steps, 'the simulation stands still while hidden');
    await s.page.bringToFront();
    await other.close();
    const shown = await s.until('the return', (st) => !st.application_paused && st.audio === 'running', { timeoutMs: 10000 });
    await s.until('steps again', (st) => st.fixed_steps > shown.fixed_steps);
  });

  test('the safe area keeps the game clear of a notch and a gesture bar, and taps still land', async () => {
    const names = ['Canvas/PanelBallPusher/PanelPlaying/BtnMenu', 'Canvas/PanelBallPusher/PanelPlaying/BtnAuto',
      'Canvas/PanelBallPusher/PanelPlaying/BtnWorldRanking'];
    const inset = { top: 48, bottom: 34 };  // CSS pixels, as a notched phone has them
    const band = viewport.height - inset.top - inset.bottom;
    await s.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: inset });
    const safe = await s.until('the canvas inside the insets', (st) => st.screen[1] === band, { names });
    assert.deepEqual(safe.screen, [Math.round(Math.min(viewport.width, band * 9 / 16)), band], 'a 9:16 strip of the band');
    assert.deepEqual(safe.safe_area, [0, 0, ...safe.screen], 'all of the canvas is safe');
    await sleep(500);  // a frame for the panels to fit
    const placed = await s.status(names);
    for (const name of names) {
      const [, y] = placed.elements[name];
      assert.ok(y > inset.top && y < viewport.height - inset.bottom, `${name} at ${y}, inside the safe area`);
    }
    // A tap on a control lands on it with the canvas moved down.
    await s.tapElement(names[0]);
    await s.until('the menu', (st) => st.menu_open === true);
    await s.tapElement('Canvas/PanelMenu/BtnBack');
    await s.until('the menu closed', (st) => st.menu_open === false);
    await s.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
    await s.until('the whole screen again', (st) => st.screen[1] === viewport.height);
  });

  test('the menu opens and closes again', async () => {
    await s.tapElement('Canvas/PanelBallPusher/PanelPlaying/BtnMenu');
    await s.until('the menu', (st) => st.menu_open === true);
    await s.tapElement('Canvas/PanelMenu/BtnBack');
    await s.until('the menu closed', (st) => st.menu_open === false && st.game_state === 'Nomal');
  });

  test('automatic fire shoots with no taps and stops again', async () => {
    await s.tapElement('Canvas/PanelBallPusher/PanelPlaying/BtnAuto');
    const on = await s.until('automatic fire on', (st) => st.auto_level > 0);
    // Each automatic shot takes a ball from the pool; what the get areas paid back
    // went into the pool and the paid total alike, taps into the shot-in total.
    const spent = (st) => (on.ball_pool - st.ball_pool) + (st.get_ball_total - on.get_ball_total) -
      (st.in_ball_total - on.in_ball_total);
    const fired = await s.until('automatic shots', (st) => spent(st) >= 3, { timeoutMs: 90000 });
    assert.equal(fired.in_ball_total, on.in_ball_total, 'no taps made these shots');
    // The button steps through the levels and back to none.
    for (let i = 0; i < 8 && (await s.status()).auto_level !== 0; i++) {
      await s.tapElement('Canvas/PanelBallPusher/PanelPlaying/BtnAuto');
      await sleep(600);
    }
    assert.equal((await s.status()).auto_level, 0);
  });

  test('runs at a measurable frame rate', async () => {
    const a = await s.status();
    const t0 = Date.now();
    await sleep(5000);
    const b = await s.status();
    const seconds = (Date.now() - t0) / 1000;
    figures.fps = (b.frames - a.frames) / seconds;
    figures.fixed_steps_per_second = (b.fixed_steps - a.fixed_steps) / seconds;
    figures.engine_ms_per_frame = (b.engine_ms - a.engine_ms) / Math.max(1, b.frames - a.frames);
    assert.ok(b.frames > a.frames, 'frames keep coming');
  });

  test('a screenshot of normal play shows the machine, not an empty canvas', async () => {
    const shot = await s.page.screenshot({ type: 'png', encoding: 'base64' });
    if (process.env.BALLPUSHER_WEB_SCREENSHOT) writeFileSync(process.env.BALLPUSHER_WEB_SCREENSHOT, Buffer.from(shot, 'base64'));
    // Decoded by the page itself: counts of colours overall and in bands down the screen.
    const stats = await s.page.evaluate(async (data) => {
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

  test('the world ranking runs on the embedded store in the page, whose file reaches IndexedDB on its own', async () => {
    const menu = 'Canvas/PanelWorldRanking/Menu';
    await s.tapElement('Canvas/PanelBallPusher/PanelPlaying/BtnWorldRanking');
    await s.tapElement('Canvas/PanelWorldRanking/Enter/BtnEnter');
    const board = await s.until('the ranking board', (st) => st.elements[menu], { names: [menu] });
    assert.equal(board.ranking_counted, 1, "the player's own record, alone in a new store");
    assert.equal(board.ranking_fetched, 1);
    // The store's commit had the page copy the folder, before the board's count and
    // fetch: once that copy is done, IndexedDB's copy of the file is the file, with
    // the record in it, and no journal was caught half-way.
    await s.page.waitForFunction(() => !Module.ballpusherStorage.busy, { timeout: 30000, polling: 100 });
    const copy = await s.page.evaluate(() => new Promise((resolve) => {
      const dir = Module.ballpusherStorage.dir;
      const open = indexedDB.open(dir);
      open.onerror = () => resolve({ error: String(open.error) });
      open.onsuccess = () => {
        const files = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA');
        const keys = files.getAllKeys();
        const store = files.get(`${dir}/backend-local.sqlite`);
        store.onsuccess = () => {
          const kept = store.result && store.result.contents;
          const now = FS.readFile(`${dir}/backend-local.sqlite`);
          resolve({ keys: keys.result.map((k) => k.slice(dir.length + 1)),
            same: !!kept && kept.length === now.length && kept.every((b, i) => b === now[i]),
            record: !!kept && new TextDecoder('latin1').decode(kept).includes('No Name') });
        };
      };
    }));
    assert.ok(copy.same && copy.record, `IndexedDB holds the store as it is: ${JSON.stringify(copy)}`);
    const kept = copy.keys;
    assert.ok(kept.includes('backend-user.json'), `the account's session is kept too: ${kept}`);
    assert.ok(!kept.some((k) => /-journal$|-wal$|\.new$|\.tmp$/.test(k)), `only whole files: ${kept}`);
    await s.tapElement('Canvas/PanelWorldRanking/Menu/Mode/BtnBack');
    await s.untilGone(menu);
    await s.until('normal play again', (st) => st.game_state === 'Nomal' && !st.menu_open);
  });

  test('the save survives a reload: the game continues where it was', async () => {
    // Saves are written on returns to normal play and every ten seconds of it, then
    // copied to IndexedDB; wait for a copy made after the shots above.
    const shots = await s.status();
    await s.untilStored();
    const saved = await s.status();
    assert.ok(saved.in_ball_total >= shots.in_ball_total);
    await s.page.reload({ waitUntil: 'load' });
    const again = await s.until('normal play after the reload', (st) => st.game_state === 'Nomal' && st.in_ball_total > 0,
      { timeoutMs: 120000 });
    assert.ok(again.in_ball_total >= shots.in_ball_total, `shots ${shots.in_ball_total}, after reload ${again.in_ball_total}`);
    const files = await s.page.evaluate(() => FS.readdir(Module.ballpusherStorage.dir).filter((f) => !f.startsWith('.')));
    assert.ok(files.length > 0, 'save files in the data folder');
    assert.ok(files.every((f) => !f.endsWith('.tmp')), `no half-written file left: ${files}`);
    assert.ok(files.includes('backend-local.sqlite'), `the embedded store came back: ${files}`);
  });

  test('no errors in the console', () => {
    assert.deepEqual(s.consoleErrors, []);
  });
});
