// The shipped page in each browser engine (engines.mjs): the window as it
// opens, its first picture, resizing, what the page keeps from the browser,
// and the errors a broken site shows.
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { deflateRawSync } from 'node:zlib';
import { launchEngine, onlyIn } from './engines.mjs';
import {
  Red, White, openGame, picture, recordFrames, serve, shippedSite, waitForFrames,
} from './game_page.mjs';

let engine;
let site;
before(async () => {
  engine = await launchEngine();
  site = await serve(shippedSite);
});
after(async () => {
  await site?.close();
  await engine?.close();
});

test('the page opens as the game window: caption, 413 x 380 canvas with the keyboard, the ship alone', async () => {
  const page = await openGame(engine, site);
  assert.equal(await page.title(), 'Arrow keys move, CTRL key fires');
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return {
      width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height,
      focused: document.activeElement === canvas, ratio: window.devicePixelRatio,
    };
  });
  assert.deepEqual(
    { width: layout.width, height: layout.height, focused: layout.focused },
    { width: 413, height: 380, focused: true });
  // One game pixel a screen pixel at this ratio.
  assert.equal(layout.ratio, 1);
  assert.deepEqual([layout.cssWidth, layout.cssHeight], [413, 380]);

  const frame = await picture(page);
  const at = (x, y) => frame.lit.find((p) => p[0] === x && p[1] === y)?.[2];
  assert.equal(at(200, 190), Red, 'the nose');
  for (let x = 192; x <= 209; x++) assert.equal(at(x, 205), White, `the base at x = ${x}`);
  for (const [x, y, colour] of frame.lit) {
    assert.ok(x >= 191 && x <= 209 && y >= 190 && y <= 205, `lit pixel outside the ship at ${x}, ${y}`);
    assert.ok(colour === Red || colour === White, `pixel ${x}, ${y} is ${colour.toString(16)}`);
    if (colour === White) assert.equal(y, 205, `white pixel off the base at ${x}, ${y}`);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('on denser screens a game pixel is a whole number of screen pixels, and the client area stays 413 x 380', {
  skip: onlyIn(['chromium', 'firefox'], 'the screen pixels a CSS pixel are set through the browser\'s own protocol'),
}, async () => {
  for (const [ratio, pixelsAcross] of [[1.5, 2], [2, 2], [3, 3]]) {
    const page = await openGame(engine, site, '', ratio);
    const seen = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return [canvas.width, canvas.height, box.width * devicePixelRatio, box.height * devicePixelRatio];
    });
    // Layout keeps sizes in 64ths of a CSS pixel: near enough to round.
    assert.deepEqual(seen.map(Math.round),
      [413, 380, 413 * pixelsAcross, 380 * pixelsAcross], `at ${ratio} screen pixels a CSS pixel`);
    await page.close();
  }
});

test('the shipped program has no test entry point', async () => {
  for (const file of ['ship.js', 'ship.wasm']) {
    const text = (await readFile(path.join(shippedSite, file))).toString('latin1');
    for (const probe of ['frame-work', 'probe_page']) {
      assert.ok(!text.includes(probe), `${file} contains ${probe}`);
    }
  }
});

test('dragging the frame corner resizes the client area and moves the wrap edges', async () => {
  const page = await openGame(engine, site);
  const corner = await page.evaluate(() => {
    const box = document.getElementById('frame').getBoundingClientRect();
    return { x: box.right - 3, y: box.bottom - 3 };
  });
  await page.mouse.move(corner.x, corner.y);
  await page.mouse.down();
  await page.mouse.move(corner.x - 113, corner.y - 130, { steps: 5 });
  await page.mouse.up();
  await waitForFrames(page, 2);
  const size = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return [canvas.width, canvas.height];
  });
  assert.deepEqual(size, [300, 250]);
  assert.equal((await picture(page)).height, 250);

  // A shot fired up leaves through the top and comes in at the new bottom
  // edge at once (through the old one, 380, it would take 40 more frames).
  const frames = await recordFrames(page, async () => {
    await page.keyboard.down('Control');
    await waitForFrames(page, 2);
    await page.keyboard.up('Control');
  }, 90);
  const shotRows = frames.map((f) => f.lit.filter(([x, y]) => y < 188 || y > 207).map((p) => p[1]));
  const top = shotRows.findLastIndex((rows) => rows.length > 0 && Math.min(...rows) <= 4);
  assert.ok(top > 0, 'the shot reached the top edge');
  const next = shotRows.slice(top + 1, top + 4).flat();
  assert.ok(next.some((y) => y >= 240 && y < 250), `after the top the shot is at rows ${next}`);
  await page.close();
});

test('the page keeps the arrows and Ctrl shortcuts from the browser, not other keys', async () => {
  const page = await openGame(engine, site);
  await page.evaluate(() => {
    window.stopped = {};
    document.addEventListener('keydown', (e) => {
      window.stopped[(e.ctrlKey ? 'Ctrl+' : '') + e.code] = e.defaultPrevented;
    });
  });
  for (const key of ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'KeyA', 'Tab']) {
    await page.keyboard.press(key);
  }
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyS');
  await page.keyboard.press('KeyP');
  await page.keyboard.up('Control');
  const stopped = await page.evaluate(() => window.stopped);
  assert.deepEqual(stopped, {
    ArrowLeft: true, ArrowUp: true, ArrowRight: true, ArrowDown: true, KeyA: false, Tab: false,
    'Ctrl+ControlLeft': true, 'Ctrl+KeyS': true, 'Ctrl+KeyP': true,
  });
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  await page.close();
});

// A copy of the site with one thing changed, served for one test.
async function brokenSite(change) {
  const dir = await mkdtemp(path.join(tmpdir(), 'ship-site-'));
  await cp(shippedSite, dir, { recursive: true });
  await change(dir);
  const served = await serve(dir);
  return { ...served, close: async () => { await served.close(); await rm(dir, { recursive: true }); } };
}

async function shownLine(broken) {
  const page = await engine.newPage();
  await page.goto(`${broken.url}index.html`);
  await page.waitForFunction(() => document.getElementById('controls').textContent.startsWith('ship:'),
    { timeout: 15000 });
  const line = await page.evaluate(() => document.getElementById('controls').textContent);
  await page.close();
  await broken.close();
  return line;
}

test('a page without the game window says why instead of the controls', async () => {
  const broken = await brokenSite(async (dir) => {
    const file = path.join(dir, 'index.html');
    const html = await readFile(file, 'utf8');
    await writeFile(file, html.replace(/<div id="frame">.*<\/div>/, ''));
  });
  assert.equal(await shownLine(broken),
    'ship: cannot open the game window: the page has no <canvas id="canvas"> inside a <div id="frame">');
});

test('a site missing its program says so', async () => {
  const broken = await brokenSite((dir) => rm(path.join(dir, 'ship.wasm')));
  assert.match(await shownLine(broken), /^ship: .*ship\.wasm/);
});

// Both pages as served with a policy that runs scripts from the site's own
// files and no script or event handler written into a page. It allows eval,
// which WebKit's driver runs the test's own scripts through.
async function guardedSite(change = async () => {}) {
  const policy = '<meta http-equiv="Content-Security-Policy" content="script-src \'self\' \'unsafe-eval\'">';
  return brokenSite(async (dir) => {
    for (const name of ['index.html', 'watch.html']) {
      const file = path.join(dir, name);
      await writeFile(file, (await readFile(file, 'utf8')).replace('<head>', `<head>\n${policy}`));
    }
    await change(dir);
  });
}

async function openWithProblems(address) {
  const page = await engine.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(message.text());
  });
  await page.goto(address);
  return page;
}

test('with scripts from the site\'s own files alone, the game and the viewer run', async () => {
  const guarded = await guardedSite();
  try {
    const game = await openGame(engine, guarded);
    assert.equal((await picture(game)).width, 413);
    assert.deepEqual(game.problems, []);
    await game.close();
    const script = deflateRawSync('start 0\nwait 25\nwait 25\n').toString('base64url');
    const viewer = await openWithProblems(`${guarded.url}watch.html#s=${script}&f=2`);
    // Frame 1 first, then the link's frame, from the viewer's worker.
    await viewer.waitForFunction(() => document.getElementById('position').textContent === 'frame 2 of 2',
      { timeout: 15000 });
    assert.deepEqual(viewer.problems, []);
    await viewer.close();
  } finally {
    await guarded.close();
  }
});

test('a site missing ship.js says so on both pages', async () => {
  const guarded = await guardedSite((dir) => rm(path.join(dir, 'ship.js')));
  try {
    for (const [name, line] of [['index.html', 'controls'], ['watch.html', 'message']]) {
      const page = await openWithProblems(guarded.url + name);
      await page.waitForFunction((id) => document.getElementById(id).textContent.startsWith('ship:'),
        { timeout: 15000 }, line);
      assert.equal(await page.evaluate((id) => document.getElementById(id).textContent, line),
        `ship: cannot load ship.js (the site is ${name}, ship.js and ship.wasm in one folder, served over http or https)`);
      await page.close();
    }
  } finally {
    await guarded.close();
  }
});
