// The world ranking of the browser build against a real Parse Server on another
// origin: the page on its own 127.0.0.1 port, the server on another, so that every
// request is a cross-origin one with its preflight. The page learns the server from
// the site's backend.json, as a deployment sets it. Uses the server tools/test started
// ($BALLPUSHER_TEST_PARSE_ENV) or starts a throwaway one; where none can start, the
// test is skipped (in CI, CI=true, it fails instead).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { Session, root } from './session.mjs';

let s, backend, startedState, scratch, problem;

function readEnv(file) {
  const values = {};
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    const m = line.match(/^(\w+)=(.*)$/);
    if (m) values[m[1]] = m[2];
  }
  return { url: values.BALLPUSHER_BACKEND_URL, appId: values.BALLPUSHER_BACKEND_APP_ID, clientKey: values.BALLPUSHER_BACKEND_CLIENT_KEY };
}

function startParseServer() {
  if (process.env.BALLPUSHER_TEST_PARSE_ENV) return readEnv(process.env.BALLPUSHER_TEST_PARSE_ENV);
  const out = execFileSync(path.join(root, 'tools/parse-server/start'), { encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
  startedState = out.trim().split('\n').pop();
  return readEnv(path.join(startedState, 'backend.env'));
}

// The REST API as any other client sees it (the page's own requests go through the browser).
async function rest(method, route, body) {
  const response = await fetch(`${backend.url}${route}`, {
    method,
    headers: { 'X-Parse-Application-Id': backend.appId, 'X-Parse-Client-Key': backend.clientKey, 'Content-Type': 'application/json' },
    body: body ? JSON.stringify(body) : undefined,
  });
  const answer = await response.json();
  assert.ok(response.ok, `${method} ${route}: ${response.status} ${JSON.stringify(answer)}`);
  return answer;
}

const countRecords = async (where = {}) =>
  (await rest('GET', `/classes/Ranking?count=1&limit=0&where=${encodeURIComponent(JSON.stringify(where))}`)).count;

before(async () => {
  try {
    backend = startParseServer();
  } catch (e) {
    problem = `no Parse Server: ${e.message}`;
    if (process.env.CI === 'true') throw new Error(problem);
    return;
  }
  scratch = mkdtempSync(path.join(os.tmpdir(), 'ballpusher-web-ranking-'));
  const settings = path.join(scratch, 'backend.json');
  writeFileSync(settings, JSON.stringify({ serverURL: backend.url, applicationId: backend.appId, clientKey: backend.clientKey }));
  s = await Session.open({ serverArgs: ['--backend', settings] });
});

after(async () => {
  if (s) await s.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
  if (startedState) execFileSync(path.join(root, 'tools/parse-server/stop'), [startedState], { stdio: 'inherit' });
});

describe('browser build with a Parse Server on another origin', () => {
  test('signs in, submits its record under the typed name and reads the board, every request across origins', async (t) => {
    if (problem) return t.skip(problem);
    assert.notEqual(new URL(backend.url).origin, s.served.origin, 'the page and the server are two origins');
    // Another player's record, there before ours.
    const other = `web-other-${Date.now()}`;
    const name = 'たろうWeb';
    await rest('POST', '/classes/Ranking', { mobileID: other, name: 'ほかのひと', strStandardScore: '1',
      doubleupBase: 1, doubleupDigit: 0, doubleupRoundNum: 1, doubleupCollectionNum: 0 });
    const started = new Date();

    await s.loadToNormalPlay();
    await s.closeStartBoards();
    await s.tapElement('Canvas/PanelBallPusher/PanelPlaying/BtnWorldRanking');
    // The name, typed as a player types it: the field's tap brings up the keyboard.
    await s.tapElement('Canvas/PanelWorldRanking/Enter/NameField');
    await s.page.waitForFunction(() => document.activeElement && document.activeElement.id === 'text-entry', { timeout: 10000 });
    await s.page.keyboard.type(name);
    await s.page.keyboard.press('Enter');
    await s.page.waitForFunction(() => document.activeElement.id !== 'text-entry', { timeout: 10000 });
    await s.tapElement('Canvas/PanelWorldRanking/Enter/BtnEnter');
    const board = await s.until('the ranking board', (st) => st.elements['Canvas/PanelWorldRanking/Menu'],
      { names: ['Canvas/PanelWorldRanking/Menu', 'Canvas/PanelWorldRanking/Wait/Text'], timeoutMs: 60000 });

    // The record the page saved, with its owner's session: the installation's account
    // was signed up on the way.
    const mine = (await rest('GET', `/classes/Ranking?where=${encodeURIComponent(JSON.stringify(
      { createdAt: { $gt: { __type: 'Date', iso: started.toISOString() } }, mobileID: { $ne: other } }))}`)).results;
    assert.equal(mine.length, 1, `one new record: ${JSON.stringify(mine)}`);
    assert.equal(mine[0].name, name, 'the typed name');
    const owners = Object.keys(mine[0].ACL || {}).filter((k) => k !== '*');
    assert.equal(owners.length, 1, `the record is its owner's to write: ${JSON.stringify(mine[0].ACL)}`);
    // The board counted and fetched what the server holds, the other player's record among it.
    const total = await countRecords();
    assert.equal(board.ranking_counted, total);
    assert.equal(board.ranking_fetched, total);
    assert.ok(await countRecords({ mobileID: other }) === 1);
  });

  test('no errors in the console', (t) => {
    if (problem) return t.skip(problem);
    assert.deepEqual(s.consoleErrors, []);
  });
});
