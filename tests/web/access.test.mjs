// Both pages as people with other means than a mouse and eyes meet them:
// axe-core (WCAG 2.1 A and AA, and its best practices) finds nothing on the
// game page and the viewer, on a computer and on a phone held both ways,
// the viewer empty (listing the sessions kept) and showing a session; every control the keyboard
// reaches shows where the focus is; the game field says what it is and how
// to play.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';
import { chromiumOnSite, waitForFrames, watchFrames } from './game_page.mjs';
import { phonePage } from './phone.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const Rules = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'];
const session = await readFile(path.join(here, 'desktop_session.script'));
const withSession = `watch.html#s=${deflateRawSync(session).toString('base64url')}`;

const suite = chromiumOnSite();

const screens = [
  { name: 'a computer', open: async () => {
    const page = await suite.chromium.browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    return page;
  } },
  { name: 'a phone held upright', open: () => phonePage(suite.chromium.browser, 390, 844) },
  { name: 'a phone turned sideways', open: () => phonePage(suite.chromium.browser, 844, 390) },
];

// Opens `address` on a screen, ready: the game drawing, or the viewer
// showing its session or, with no link, the sessions kept.
async function opened(screen, address) {
  const page = await screen.open();
  await page.evaluateOnNewDocument(watchFrames);
  await page.goto(suite.site.url + address);
  if (address === 'index.html') {
    await waitForFrames(page, 2);
  } else if (address === 'watch.html') {
    // The session the game's page just played is listed.
    await page.waitForFunction(() => document.querySelector('#recent-list li'), { timeout: 15000 });
  } else {
    await page.waitForFunction(() => !document.getElementById('view').hidden, { timeout: 15000 });
  }
  return page;
}

// axe-core's findings on the page, one line each. It is given to the page
// through the browser's protocol, which the page's policy does not govern.
async function findings(page) {
  await page.evaluate(axeSource);
  const violations = await page.evaluate((tags) => axe.run(document, { runOnly: { type: 'tag', values: tags } })
    .then((result) => result.violations.map((v) => `${v.impact} ${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`)),
  Rules);
  return violations;
}

test('axe-core finds nothing on the game page and the viewer, empty or with a session, on a computer and a phone', async () => {
  for (const screen of screens) {
    for (const address of ['index.html', 'watch.html', withSession]) {
      const page = await opened(screen, address);
      const what = `${address.slice(0, 10)} on ${screen.name}`;
      assert.deepEqual(await findings(page), [], what);
      assert.deepEqual(page.problems ?? [], [], what);
      await page.close();
    }
  }
});

// What has the focus after each Tab (Shift+Tab where `back`), and whether a
// ring shows around it or around the element that holds it.
async function tabbing(page, presses, back = false) {
  const stops = [];
  for (let i = 0; i < presses; i++) {
    if (back) await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (back) await page.keyboard.up('Shift');
    stops.push(await page.evaluate(() => {
      const focused = document.activeElement;
      const ringed = (element) => {
        const style = getComputedStyle(element);
        return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
      };
      const name = focused.getAttribute('aria-label') || focused.textContent.trim() || focused.id;
      return { name, ring: ringed(focused) || ringed(focused.parentElement) };
    }));
  }
  return stops;
}

test('every control the keyboard reaches shows a focus ring', async () => {
  const game = await opened(screens[0], 'index.html');
  // From the canvas, which has the keyboard from the start, on through the
  // buttons and back to it.
  const gameStops = [...await tabbing(game, 3), ...await tabbing(game, 3, true)];
  await game.close();
  const viewer = await opened(screens[0], withSession);
  const viewerStops = await tabbing(viewer, 10);
  await viewer.close();
  const stops = [...gameStops, ...viewerStops];
  assert.ok(stops.some((stop) => stop.name.startsWith('The game:')), 'the game field is not reached');
  for (const name of ['Save session', 'Full screen', 'Play', 'One frame back', 'Frame', 'Save clip', 'Clip to here',
    'Play the game']) {
    assert.ok(stops.some((stop) => stop.name === name), `"${name}" is not reached: ${JSON.stringify(stops)}`);
  }
  for (const stop of stops) assert.ok(stop.ring, `no ring around "${stop.name}"`);
});

test('the game field says what it is and how to play', async () => {
  const page = await opened(screens[0], 'index.html');
  const field = await page.$('aria/[role="application"]');
  assert.ok(field, 'the field is no application');
  const name = await field.evaluate((canvas) => canvas.getAttribute('aria-label'));
  assert.equal(await field.evaluate((canvas) => canvas.id), 'canvas');
  for (const words of ['ship', 'arrows turn', 'thrusts', 'Ctrl fires', 'touch screen']) {
    assert.ok(name.includes(words), `the field's name says nothing of "${words}": ${name}`);
  }
  await page.close();
});
