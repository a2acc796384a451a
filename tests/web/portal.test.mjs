// The site as game portals show it: in an iframe of a page of another site
// (here a host page on `localhost`, the game on 127.0.0.1). After a click on
// the host page, a click on the game gives it the keys; the keys that play
// or scroll never scroll the host page; Full screen works where the iframe
// allows it and is not offered where it does not; and the game runs when
// the browser refuses the service worker in a third-party frame.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';
import { launchEngine, onlyIn } from './engines.mjs';
import { heedProblems, noseAngle, serve, shippedSite } from './game_page.mjs';

const skip = onlyIn(['chromium', 'firefox'], 'the test reaches into a frame of another site through puppeteer');
// The iframe a portal gives the game, as the README's snippet has it.
const Frame = { width: 480, height: 600 };

let engine;
let site;
let host;
before(async () => {
  if (skip) return;
  engine = await launchEngine();
  site = await serve(shippedSite);
  host = await hostPage();
});
after(async () => {
  await host?.close();
  await site?.close();
  await engine?.close();
});

// A portal's page, far taller than its window, showing the game in an
// iframe; `?allow=` is the iframe's allow attribute (none when empty).
async function hostPage() {
  const server = createServer((request, response) => {
    const allow = new URL(request.url, 'http://x').searchParams.get('allow') ?? 'fullscreen; gamepad';
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(`<!doctype html><html lang="en"><head><title>A portal</title></head>
<body style="margin: 0"><p id="words" style="height: 60px; margin: 0">A game portal</p>
<iframe id="game" src="${site.url}index.html" width="${Frame.width}" height="${Frame.height}"
${allow ? `allow="${allow}"` : ''}></iframe><div style="height: 4000px"></div></body></html>`);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://localhost:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// The host page with the game in its frame, once the game draws.
async function openPortal(query = '', beforeLoad = []) {
  const page = heedProblems(await engine.newPage());
  await page.setViewport({ width: 1024, height: 768 });
  for (const script of beforeLoad) await page.evaluateOnNewDocument(script);
  await page.goto(host.url + query);
  let game;
  for (let tries = 0; !game && tries < 100; tries++) {
    game = page.frames().find((frame) => frame.url().startsWith(site.url));
    if (!game) await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.ok(game, 'the game\'s frame never appeared');
  await game.waitForFunction(() => {
    const canvas = document.getElementById('canvas');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return pixels.some((value, i) => i % 4 !== 3 && value !== 0);
  }, { timeout: 15000 });
  return { page, game };
}

// Where an element of the game's frame is on the host page's viewport.
async function inFrame(page, game, id) {
  const frame = await page.$eval('#game', (element) => {
    const box = element.getBoundingClientRect();
    return { x: box.x + element.clientLeft, y: box.y + element.clientTop };
  });
  const box = await game.$eval(`#${id}`, (element) => {
    const rect = element.getBoundingClientRect();
    return { x: rect.x, y: rect.y, width: rect.width, height: rect.height };
  });
  return { x: frame.x + box.x + box.width / 2, y: frame.y + box.y + box.height / 2, box };
}

// Which way the ship points now, from the frame's canvas; only its lit
// pixels leave the page.
async function noseNow(game) {
  const lit = await game.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const found = [];
    for (let i = 0; i < rgba.length; i += 4) {
      const colour = (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
      if (colour !== 0) found.push([(i / 4) % canvas.width, Math.floor(i / 4 / canvas.width), colour]);
    }
    return found;
  });
  return noseAngle({ lit }, { x: 200, y: 198 });
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Holds `key` until the ship has turned half a radian, or 10 s have gone
// by (a busy machine plays few frames); resolves to how far it turned.
async function turnWith(page, game, key) {
  const before = await noseNow(game);
  const turned = async () => {
    const step = (await noseNow(game)) - before;
    return Math.abs(step - 2 * Math.PI * Math.round(step / (2 * Math.PI)));
  };
  await page.keyboard.down(key);
  const give = Date.now() + 10000;
  while (await turned() <= 0.5 && Date.now() < give) await pause(50);
  await page.keyboard.up(key);
  return turned();
}

test('after a click on the host page, a click on the game gives it the keys, and no key scrolls the host page', { skip }, async () => {
  const { page, game } = await openPortal();
  // The README's frame holds the whole page, with no scroll of its own.
  const spare = await game.evaluate(() => [innerWidth - document.documentElement.scrollWidth,
    innerHeight - document.documentElement.scrollHeight]);
  assert.ok(spare.every((pixels) => pixels >= 0), `the page is larger than its frame by ${spare}`);
  const words = await page.$eval('#words', (element) => {
    const box = element.getBoundingClientRect();
    return { x: box.x + 20, y: box.y + box.height / 2 };
  });
  await page.mouse.click(words.x, words.y);
  assert.equal(await page.evaluate(() => document.activeElement.id), '', 'the host page has the focus');
  const canvas = await inFrame(page, game, 'canvas');
  await page.mouse.click(canvas.x, canvas.y);
  assert.equal(await game.evaluate(() => document.hasFocus() && document.activeElement.id), 'canvas');

  const turned = await turnWith(page, game, 'ArrowRight');
  assert.ok(turned > 0.5, `the ship turned ${turned} rad`);

  for (const key of ['ArrowDown', 'ArrowUp', ' ', 'PageDown', 'End', 'ArrowRight', 'ArrowLeft', 'Control']) {
    await page.keyboard.press(key);
    await pause(100);
    const scrolled = await page.evaluate(() => [scrollX, scrollY]);
    assert.deepEqual(scrolled, [0, 0], `${JSON.stringify(key)} scrolled the host page`);
  }
  assert.equal(await game.evaluate(() => document.activeElement.id), 'canvas');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('Full screen works in a frame that allows it, and is not offered in one that does not', { skip }, async () => {
  const allowed = await openPortal();
  const button = await inFrame(allowed.page, allowed.game, 'fullscreen');
  assert.ok(button.box.width > 0, 'no Full screen button in a frame that allows it');
  await allowed.page.mouse.click(button.x, button.y);
  // The element is set before fullscreenchange reaches the page, which
  // then lays the field out for the whole screen.
  await allowed.game.waitForFunction(
    () => document.fullscreenElement !== null && document.documentElement.classList.contains('full'),
    { timeout: 15000 });
  await allowed.page.close();

  const refused = await openPortal('?allow=');
  assert.equal(await refused.game.$eval('#fullscreen', (element) => element.hidden), true);
  await refused.page.close();
});

test('the game runs in a third-party frame whose service worker the browser refuses', { skip }, async () => {
  const refuse = () => {
    if (window !== window.top && navigator.serviceWorker) {
      navigator.serviceWorker.register = () => Promise.reject(
        new DOMException('Service workers are not allowed in third-party frames', 'SecurityError'));
    }
  };
  const { page, game } = await openPortal('', [refuse]);
  assert.equal(await game.evaluate(() => navigator.serviceWorker.register('service-worker.js').catch((e) => e.name)),
    'SecurityError', 'the frame\'s service worker is not refused');
  const first = await game.evaluate(() => document.getElementById('save-session').disabled);
  assert.equal(first, false, 'the game did not start');
  const canvas = await inFrame(page, game, 'canvas');
  await page.mouse.click(canvas.x, canvas.y);
  const turned = await turnWith(page, game, 'ArrowLeft');
  assert.ok(turned > 0.5, `the game does not play: the ship turned ${turned} rad`);
  assert.deepEqual(page.problems, []);
  await page.close();
});
