// Sessions outlive their tab: the game's page keeps the session it records
// in the browser's storage as it goes, so a crash loses at most the last
// second; the viewer opened with no link lists the kept sessions under
// "Recent sessions", newest first, to watch, save, share or delete, and
// keeps no more than 20 of them or 50 MB; where storage is refused, absent
// or full, one line says so and the page works as before.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { inflateRawSync } from 'node:zlib';
import { chromiumOnSite, heedProblems, openGame, waitForFrames } from './game_page.mjs';
import { runProgram as run } from './run_program.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = process.env.SHIP_SOURCE ?? path.resolve(here, '../..');
const nativeReplay = process.env.SHIP_NATIVE_REPLAY ?? path.join(source, 'build/ship-replay');
// Frames the game shows in a second.
const FramesASecond = 40;

const suite = chromiumOnSite();

// Each test has a browser profile of its own (a browser context), whose
// storage starts empty.
const freshContext = () => suite.chromium.browser.createBrowserContext();

async function framesOf(script) {
  const replayed = await run(nativeReplay, [], Buffer.from(script));
  assert.equal(replayed.status, 0, `ship-replay refuses the session: ${replayed.stderr}`);
  return replayed.stdout.toString().split('\n').filter((line) => line.startsWith('frame ')).length;
}

async function openViewer(context, address = 'watch.html') {
  const page = heedProblems(await context.newPage());
  await page.goto(suite.site.url + address);
  return page;
}

// The list as shown: each item's words and its buttons' names.
async function listed(page) {
  await page.waitForFunction(() => document.getElementById('recent-list').children.length > 0
    || document.getElementById('recent-note').textContent !== '', { timeout: 15000 });
  return page.evaluate(() => [...document.querySelectorAll('#recent-list li')].map((item) => ({
    words: item.querySelector('span').textContent,
    buttons: [...item.querySelectorAll('button')].map((button) => button.textContent),
  })));
}

test('a session outlives a crash of its tab, but for its last second, and the viewer lists it to watch', async () => {
  const context = await freshContext();
  const game = await openGame(context, suite.site);
  await game.keyboard.down('ArrowRight');
  await game.keyboard.down('Control');
  await waitForFrames(game, 60);
  await game.keyboard.up('Control');
  await game.keyboard.up('ArrowRight');
  await waitForFrames(game, 30);
  const played = await game.evaluate(() => Module.shipSessionScript());
  // Gone at once, with no time to save anything more.
  const cdp = await game.createCDPSession();
  const crashed = new Promise((resolve) => game.once('error', resolve));
  cdp.send('Page.crash').catch(() => {});
  await crashed;

  const viewer = await openViewer(context);
  const heading = await viewer.$('::-p-aria([name="Recent sessions"][role="heading"])');
  assert.ok(heading, 'no heading "Recent sessions"');
  const items = await listed(viewer);
  assert.equal(items.length, 1);
  assert.match(items[0].words, /^.*\d{4}.*, 0:0[1-9]$/, 'the date and the length');
  assert.deepEqual(items[0].buttons, ['Watch', 'Save', 'Share', 'Delete']);
  const kept = await viewer.evaluate(async () => shipSessionStore.script((await shipSessionStore.list())[0].id));
  // What was kept is what was played, but for the pass that was still in
  // progress when it was kept, and at most the last second.
  const keptLines = kept.split('\n');
  assert.deepEqual(keptLines.slice(0, -2), played.split('\n').slice(0, keptLines.length - 2));
  const [keptFrames, playedFrames] = [await framesOf(kept), await framesOf(played)];
  assert.ok(keptFrames >= playedFrames - FramesASecond, `kept ${keptFrames} of ${playedFrames} frames`);
  assert.ok(kept.includes('down 17'), 'the shot was not kept');

  await viewer.click('#recent-list li:first-child button');
  await viewer.waitForFunction(() => !document.getElementById('view').hidden, { timeout: 15000 });
  assert.equal(await viewer.$eval('#position', (position) => position.textContent), `frame 1 of ${keptFrames}`);
  assert.deepEqual(viewer.problems, []);
  await context.close();
});

// Sessions put into the store as the game's page puts them: `sizes[i]`
// bytes of script each, started a minute apart, the last `ago` minutes ago;
// resolves to their start times.
function keepSessions(page, sizes, ago = 0) {
  return page.evaluate(async (bytes, minutes) => {
    const starts = [];
    const Minute = 60000;
    const first = Date.now() - (minutes + bytes.length) * Minute;
    for (const size of bytes) {
      const started = first + starts.length * Minute;
      starts.push(started);
      const session = await shipSessionStore.begin(started);
      const body = 'wait 25\n'.repeat(Math.max(0, Math.floor((size - 8) / 8)));
      await session.add(`start 0\n${body}`, '');
    }
    return starts;
  }, sizes, ago);
}

const keptStarts = (page) => page.evaluate(async () => (await shipSessionStore.list()).map((s) => s.started));
const keptBytes = (page) => page.evaluate(async () => (await shipSessionStore.list()).map((s) => s.bytes));

test('the store keeps the last 20 sessions or 50 MB of them, whichever is less, dropping the oldest', async () => {
  const context = await freshContext();
  const page = await openViewer(context);
  const small = await keepSessions(page, Array(22).fill(100), 100);
  assert.deepEqual(await keptStarts(page), small.slice(2).reverse(), 'over 20 sessions');
  const MB = 1024 * 1024;
  const large = await keepSessions(page, [20 * MB, 20 * MB, 20 * MB]);
  assert.deepEqual(await keptStarts(page), large.slice(1).reverse(), `over 50 MB: ${await keptBytes(page)}`);
  await context.close();
});

test('the recent sessions are listed newest first, and each is saved, shared and deleted from the list', async () => {
  const context = await freshContext();
  const setup = await openViewer(context);
  const starts = await keepSessions(setup, [100, 200, 300]);
  await setup.close();
  const page = await openViewer(context);
  const items = await listed(page);
  const dates = await page.evaluate((times) => times.map((t) => new Date(t).toLocaleString()), starts);
  assert.deepEqual(items.map((item) => item.words.split(', 0:')[0]), dates.reverse());
  const name = (label) => `::-p-aria([name="${label} the session of ${dates[1]}"][role="button"])`;

  await page.evaluate(() => {
    HTMLAnchorElement.prototype.click = function () {
      window.shipSaved = this.download;
    };
  });
  await page.click(name('Save'));
  await page.waitForFunction(() => window.shipSaved !== undefined);
  assert.equal(await page.evaluate(() => window.shipSaved), 'ship-session.script');

  await page.click(name('Share'));
  await page.waitForFunction(() => document.getElementById('recent-link').value !== '');
  const link = await page.$eval('#recent-link', (field) => field.value);
  const script = inflateRawSync(Buffer.from(/#s=([A-Za-z0-9_-]+)$/.exec(link)[1], 'base64url')).toString();
  assert.equal(script.length, 200 - ((200 - 8) % 8));
  assert.match(await page.$eval('#recent-note', (note) => note.textContent), /^(Link copied:|The clipboard is not available; the link:)$/);

  await page.click(name('Delete'));
  await page.waitForFunction(() => document.getElementById('recent-list').children.length === 2);
  assert.deepEqual(await keptStarts(page), [starts[2], starts[0]]);
  assert.deepEqual(page.problems, []);
  await context.close();
});

const refusals = [
  { what: 'no storage', line: 'this browser gives the page no storage',
    before: () => Object.defineProperty(window, 'indexedDB', { get: () => undefined }) },
  { what: 'storage refused', line: 'the browser refuses the page its storage (SecurityError)',
    before: () => Object.defineProperty(window, 'indexedDB', {
      get: () => {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      },
    }) },
  { what: 'storage full', line: 'the browser\'s storage for this site is full', quota: 1 },
];

test('with storage absent, refused or full, one line says so, and the game plays, saves and shares', async () => {
  for (const refusal of refusals) {
    const context = await freshContext();
    if (refusal.quota) {
      const setup = await context.newPage();
      const cdp = await setup.createCDPSession();
      await cdp.send('Storage.overrideQuotaForOrigin', { origin: suite.site.url.replace(/\/$/, ''), quotaSize: refusal.quota });
    }
    const game = await openGame(context, suite.site, '', 1, refusal.before ? [refusal.before] : []);
    await game.waitForFunction(() => document.getElementById('keep-note').textContent !== '', { timeout: 15000 });
    assert.equal(await game.$eval('#keep-note', (note) => note.textContent),
      `This session is not kept in the browser: ${refusal.line}`, refusal.what);
    await waitForFrames(game, 10);
    await game.evaluate(() => {
      HTMLAnchorElement.prototype.click = function () {
        window.shipSaved = this.download;
      };
      document.getElementById('save-session').click();
      document.getElementById('share-link').click();
    });
    assert.equal(await game.evaluate(() => window.shipSaved), 'ship-session.script', refusal.what);
    await game.waitForFunction(() => document.getElementById('shared-link').value !== '', { timeout: 15000 });
    assert.deepEqual(game.problems, [], refusal.what);
    if (refusal.before) {
      const viewer = await context.newPage();
      await viewer.evaluateOnNewDocument(refusal.before);
      await viewer.goto(`${suite.site.url}watch.html`);
      await listed(viewer);
      assert.equal(await viewer.$eval('#recent-note', (note) => note.textContent),
        `Recent sessions cannot be shown: ${refusal.line}`);
    }
    await context.close();
  }
});
