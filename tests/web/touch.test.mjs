// The touch controls in headless Chromium's phone emulation: several fingers
// at once, each holding the control under it, on the same path as the keys;
// and the browser's own gestures kept out of play.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  Red, White, launchChromium, noseAngle, openGame, recordFrames, serve, shippedSite, waitForFrames,
} from './game_page.mjs';
import { Controls, buttonBox, openPhone } from './phone.mjs';

// Radians a frame of turning: 15 degrees with 3.14159 for pi.
const TurnStep = 47.12385 / 180;

let chromium;
let site;
before(async () => {
  chromium = await launchChromium();
  site = await serve(shippedSite);
});
after(async () => {
  await site?.close();
  await chromium?.close();
});

// One finger on each named control (`id`s from 1), in that order.
function fingersOn(page, names, firstId = 1) {
  return names.map((name, i) => ({ x: page.at[name].x, y: page.at[name].y, id: firstId + i }));
}

// What a frame shows: where the ship is (its red sides' centre), which way
// it points, and how many shots (white crosses away from the ship).
function seen(frame) {
  const red = frame.lit.filter((p) => p[2] === Red);
  const x = red.reduce((sum, p) => sum + p[0], 0) / red.length;
  const y = red.reduce((sum, p) => sum + p[1], 0) / red.length;
  const away = frame.lit.filter(([u, v, c]) => c === White && Math.hypot(u - x, v - y) > 16);
  const has = (u, v) => away.some((p) => p[0] === u && p[1] === v);
  const shots = away.filter(([u, v]) => has(u - 1, v + 1) && has(u + 1, v + 1) && has(u, v + 2)).length;
  return { x, y, angle: noseAngle(frame, { x: Math.round(x), y: Math.round(y) }), shots };
}

// How far the ship turned over `frames` (radians, clockwise), a whole turn
// and more included.
function turned(frames) {
  const angles = frames.map((frame) => seen(frame).angle);
  let sum = 0;
  for (let i = 1; i < angles.length; i++) {
    const step = angles[i] - angles[i - 1];
    sum += step - 2 * Math.PI * Math.round(step / (2 * Math.PI));
  }
  return sum;
}

const cases = [
  { fingers: ['Turn right'], turn: 1 },
  { fingers: ['Turn left'], turn: -1 },
  { fingers: ['Thrust'], moves: true },
  { fingers: ['Fire'], fires: true },
  { fingers: ['Turn left', 'Fire'], turn: -1, fires: true },
  { fingers: ['Turn right', 'Thrust', 'Fire'], turn: 1, moves: true, fires: true },
  // As with the keys, a turn pressed while the other is held is dropped.
  { fingers: ['Turn left', 'Turn right'], turn: -1 },
];

test('fingers on the controls turn, thrust and fire, one, two or three at once', async () => {
  for (const { fingers, turn = 0, moves = false, fires = false } of cases) {
    const page = await openPhone(chromium.browser, site);
    const what = fingers.join(' + ');
    const held = await recordFrames(page, async () => {
      await page.touch('touchStart', fingersOn(page, fingers));
      await waitForFrames(page, 8);
      await page.touch('touchEnd', []);
    }, 1);
    const angle = turned(held);
    if (turn === 0) {
      assert.ok(Math.abs(angle) < TurnStep / 2, `${what} turned the ship ${angle} rad`);
    } else {
      assert.ok(angle * turn > 3 * TurnStep, `${what} turned the ship ${angle} rad`);
    }
    // Everything lets go with the fingers: the ship drifts on if it was
    // thrust, turns and fires no more.
    const after = await recordFrames(page, async () => {}, 14);
    // A shot just fired is among the ship's pixels for a few frames, and
    // the fingers' lifting may reach the game a frame late.
    const settled = after.slice(6);
    const [first, last] = [seen(settled[0]), seen(settled.at(-1))];
    const drift = Math.hypot(last.x - first.x, last.y - first.y);
    assert.equal(drift > 2, moves, `${what}: the ship drifted ${drift} px after the fingers lifted`);
    assert.ok(Math.abs(turned(settled)) < TurnStep / 2, `${what}: still turning after the fingers lifted`);
    assert.equal(last.shots > 0, fires, `${what} left ${last.shots} shots`);
    assert.equal(last.shots, first.shots, `${what}: still firing after the fingers lifted`);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

test('lifting one of two fingers lets go of its control alone; a cancel lets go of the rest', async () => {
  const page = await openPhone(chromium.browser, site);
  const [turn, fire] = fingersOn(page, ['Turn right', 'Fire']);
  await page.touch('touchStart', [turn, fire]);
  await waitForFrames(page, 4);
  await page.touch('touchEnd', [fire]);
  // Fire held gives a shot every 200 ms: 20 frames would see two more.
  const lifted = await recordFrames(page, () => waitForFrames(page, 20));
  assert.ok(turned(lifted) > 15 * TurnStep, `the other finger turned only ${turned(lifted)} rad`);
  const shots = lifted.slice(6).map((frame) => seen(frame).shots);
  assert.ok(shots[0] > 0 && shots.every((n) => n === shots[0]), `shots after the lift: ${shots}`);
  await page.touch('touchCancel', []);
  await waitForFrames(page, 1);
  const cancelled = await recordFrames(page, () => waitForFrames(page, 6));
  assert.ok(Math.abs(turned(cancelled)) < TurnStep / 2, 'still turning after the cancel');
  await page.close();
});

test('a finger sliding from one turn control onto the other switches the turn, and off both stops it', async () => {
  const page = await openPhone(chromium.browser, site);
  const [left, right] = fingersOn(page, ['Turn left', 'Turn right']);
  const onLeft = await recordFrames(page, async () => {
    await page.touch('touchStart', [left]);
    await waitForFrames(page, 6);
  });
  const onRight = await recordFrames(page, async () => {
    await page.touch('touchMove', [{ ...right, id: left.id }]);
    await waitForFrames(page, 8);
  });
  // Up off the controls onto the field, still touching.
  const offBoth = await recordFrames(page, async () => {
    await page.touch('touchMove', [{ x: right.x, y: 60, id: left.id }]);
    await waitForFrames(page, 8);
  });
  await page.touch('touchEnd', []);
  assert.ok(turned(onLeft) < -3 * TurnStep, `turned ${turned(onLeft)} rad on the left control`);
  // A frame or two may still turn the old way before the slide arrives.
  assert.ok(turned(onRight) > 3 * TurnStep, `turned ${turned(onRight)} rad on the right control`);
  assert.ok(Math.abs(turned(offBoth.slice(3))) < TurnStep / 2, 'still turning off the controls');
  await page.close();
});

test('the controls are buttons big enough to hit, shown on touch screens and on others from the first touch', async () => {
  const page = await openPhone(chromium.browser, site);
  for (const name of Controls) {
    const { box } = page.at[name];
    assert.ok(box.width >= 44 && box.height >= 44, `${name} is ${box.width} x ${box.height}`);
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 844 && box.y + box.height <= 390,
      `${name} is off the screen`);
    // Under the thumbs: the lower half, the turns on the left, the rest on the right.
    assert.ok(box.y > 390 / 2, `${name} is not in the lower half`);
    assert.equal(box.x + box.width / 2 < 844 / 2, name.startsWith('Turn'), `${name} is on the wrong side`);
  }
  await page.close();

  const desktop = await openGame(chromium.browser, site);
  const shown = () => Promise.all(Controls.map(async (name) => Boolean(await buttonBox(desktop, name))));
  assert.deepEqual(await shown(), [false, false, false, false]);
  await desktop.evaluate(() => document.dispatchEvent(new TouchEvent('touchstart', { cancelable: true })));
  assert.deepEqual(await shown(), [true, true, true, true]);
  await desktop.close();
});

test("the browser's gestures stay out of play: no scroll, zoom, selection or long-press menu", async () => {
  const page = await openPhone(chromium.browser, site);
  await page.evaluate(() => {
    window.menus = [];
    window.doubleClicks = 0;
    // Listened for after the page's own handlers.
    addEventListener('contextmenu', (event) => window.menus.push(event.defaultPrevented));
    addEventListener('dblclick', () => window.doubleClicks++);
  });
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const middle = { x: 422, y: 195 };
  const swipe = async (from, dx, dy, id) => {
    await page.touch('touchStart', [{ ...from, id }]);
    for (let i = 1; i <= 10; i++) await page.touch('touchMove', [{ x: from.x + dx * i, y: from.y + dy * i, id }]);
    await page.touch('touchEnd', []);
  };
  // A double tap on the field and on a control.
  for (const at of [middle, page.at.Thrust]) {
    for (const id of [1, 2]) {
      await page.touch('touchStart', [{ ...at, id }]);
      await page.touch('touchEnd', []);
      await pause(60);
    }
  }
  // Swipes up and down, from the field and from a control; a pinch.
  await swipe(middle, 0, -25, 3);
  await swipe({ x: 422, y: 20 }, 0, 30, 4);
  await swipe(page.at.Fire, -30, -20, 5);
  await page.touch('touchStart', [{ x: 400, y: 195, id: 6 }, { x: 440, y: 195, id: 7 }]);
  for (let i = 1; i <= 10; i++) {
    await page.touch('touchMove', [{ x: 400 - 15 * i, y: 195, id: 6 }, { x: 440 + 15 * i, y: 195, id: 7 }]);
  }
  await page.touch('touchEnd', []);
  // Long presses, on the field and on a control, and a right click.
  for (const [at, id] of [[middle, 8], [page.at['Turn left'], 9]]) {
    await page.touch('touchStart', [{ ...at, id }]);
    await pause(1200);
    await page.touch('touchEnd', []);
  }
  await page.mouse.click(middle.x, middle.y, { button: 'right' });
  await pause(500);
  const after = await page.evaluate(() => ({
    scroll: [scrollX, scrollY, visualViewport.offsetLeft, visualViewport.offsetTop],
    scale: visualViewport.scale,
    selected: String(getSelection()),
    menus: window.menus,
    doubleClicks: window.doubleClicks,
  }));
  assert.deepEqual(after.scroll, [0, 0, 0, 0], 'the page scrolled');
  assert.equal(after.scale, 1, 'the page zoomed');
  assert.equal(after.selected, '');
  assert.equal(after.doubleClicks, 0, 'a double tap reached the page as a double click');
  assert.ok(after.menus.length > 0 && after.menus.every((prevented) => prevented),
    `menus asked for: ${after.menus}`);
  await page.close();
});
