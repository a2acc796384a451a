// A gamepad in headless Chromium, given to the page by the test: before the
// page loads, navigator.getGamepads is replaced by one that reports the pads
// the test holds (window.shipPads), in the standard mapping, and the test
// sends gamepadconnected and gamepaddisconnected as a browser would. The
// pad turns, thrusts and fires as the keys do, is let go when it is pulled
// out, and counts only while the page has the keyboard.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  launchChromium, noseAngle, openGame, recordFrames, serve, shippedSite, shotsIn, standsStill, unwound,
  waitForFrames,
} from './game_page.mjs';

// Radians a frame of turning: 15 degrees with 3.14159 for pi.
const TurnStep = 47.12385 / 180;
// Where the standard mapping puts the controls.
const South = 0;
const East = 1;
const Trigger = 7;
const DPadUp = 12;
const DPadRight = 15;
const StickX = 0;
const StickY = 1;

// Runs in the page before its scripts: four empty slots, and
// window.shipPads to plug pads in, press them and pull them out.
function standInPads() {
  const slots = [null, null, null, null];
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true,
    value: () => slots.map((pad) => (pad ? { ...pad, axes: [...pad.axes], buttons: [...pad.buttons] } : null)),
  });
  const send = (type, gamepad) => {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', { value: gamepad });
    window.dispatchEvent(event);
  };
  const button = (value, pressed) => ({ pressed, touched: value > 0, value });
  window.shipPads = {
    plugIn(slot, mapping = 'standard') {
      slots[slot] = {
        id: 'stand-in pad', index: slot, connected: true, mapping, timestamp: performance.now(),
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => button(0, false)),
      };
      send('gamepadconnected', slots[slot]);
    },
    pullOut(slot) {
      const pad = { ...slots[slot], connected: false };
      slots[slot] = null;
      send('gamepaddisconnected', pad);
    },
    // `value` 0 to 1; pressed past half-way, as browsers have it.
    button(slot, which, value) {
      slots[slot].buttons[which] = button(value, value > 0.5);
      slots[slot].timestamp = performance.now();
    },
    axis(slot, which, value) {
      slots[slot].axes[which] = value;
      slots[slot].timestamp = performance.now();
    },
  };
}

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

// The game with a pad plugged into slot 0.
async function openWithPad() {
  const page = await openGame(chromium.browser, site, '', 1, [standInPads]);
  await page.evaluate(() => window.shipPads.plugIn(0));
  return page;
}

const pad = (page, call, ...args) => page.evaluate((c, a) => window.shipPads[c](...a), call, args);

// How far the nose turned from the first picture to the last.
function turnedBy(frames) {
  const angles = unwound(frames.map((frame) => noseAngle(frame)));
  return angles.at(-1) - angles[0];
}

function checkTurn(frames, sign, what) {
  // Unwound: on a busy machine the turn may pass pi, where the angle wraps.
  const angles = unwound(frames.map((frame) => noseAngle(frame)));
  for (let i = 1; i < angles.length; i++) {
    assert.ok((angles[i] - angles[i - 1]) * sign >= -0.05, `${what}: frame ${i} turned back: ${angles}`);
  }
  const turned = angles.at(-1) - angles[0];
  assert.ok(turned * sign > 3 * TurnStep, `${what}: turned by ${turned} rad`);
}

test('D-pad right turns the ship while held and stops on release', async () => {
  const page = await openWithPad();
  const turning = await recordFrames(page, async () => {
    await pad(page, 'button', 0, DPadRight, 1);
    await waitForFrames(page, 6);
    await pad(page, 'button', 0, DPadRight, 0);
  });
  checkTurn(turning, 1, 'D-pad right');
  const released = await recordFrames(page, async () => {}, 12);
  assert.ok(standsStill(released), 'the ship still turns after the button came up');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the left stick turns left once past half-way, not at it', async () => {
  const page = await openWithPad();
  const halfWay = await recordFrames(page, () => pad(page, 'axis', 0, StickX, -0.5), 8);
  assert.ok(standsStill(halfWay, 0), 'the stick at half-way turned the ship');
  const turning = await recordFrames(page, async () => {
    await pad(page, 'axis', 0, StickX, -0.75);
    await waitForFrames(page, 6);
    await pad(page, 'axis', 0, StickX, 0);
  });
  checkTurn(turning, -1, 'the stick pushed left');
  const released = await recordFrames(page, async () => {}, 12);
  assert.ok(standsStill(released), 'the ship still turns with the stick at rest');
  await page.close();
});

for (const [what, press, letGo] of [
  ['D-pad up', (page) => pad(page, 'button', 0, DPadUp, 1), (page) => pad(page, 'button', 0, DPadUp, 0)],
  ['the east button', (page) => pad(page, 'button', 0, East, 1), (page) => pad(page, 'button', 0, East, 0)],
  ['the stick pushed up', (page) => pad(page, 'axis', 0, StickY, -1), (page) => pad(page, 'axis', 0, StickY, 0)],
]) {
  test(`${what} thrusts the ship along its nose`, async () => {
    const page = await openWithPad();
    // Held long enough that a press seen a frame late still drifts the ship
    // well past the threshold (four frames' thrust was seen to give exactly
    // three rows).
    await press(page);
    await waitForFrames(page, 8);
    await letGo(page);
    const drift = await recordFrames(page, async () => {}, 10);
    const tops = drift.map((frame) => Math.min(...frame.lit.map((p) => p[1])));
    assert.ok(tops.at(-1) < tops[0] - 3, `the nose's row went from ${tops[0]} to ${tops.at(-1)}`);
    await page.close();
  });
}

// Records like recordFrames, with the time each frame was shown (ms).
async function recordTimedFrames(page, during, after) {
  const first = await page.evaluate(() => {
    window.shipRecord = [];
    return window.shipShown.length;
  });
  await during();
  await waitForFrames(page, after);
  return page.evaluate((from) => {
    const frames = window.shipRecord;
    window.shipRecord = null;
    return frames.map((frame, i) => ({ ...frame, shown: window.shipShown[from + i][0] }));
  }, first);
}

// A shot is drawn at 197 in the frame it is fired from the ship at rest
// (the centre is 200), and 3 pixels higher each frame after.
const FiredY = 197;
// Between working out a frame and showing it: a frame's shot is fired at
// its tick, which is not quite when it shows.
const ShowSlackMs = 15;

test('the south button held fires a shot every 200 ms', async () => {
  const page = await openWithPad();
  const frames = await recordTimedFrames(page, async () => {
    await pad(page, 'button', 0, South, 1);
    await waitForFrames(page, 24);
    await pad(page, 'button', 0, South, 0);
  }, 14);
  const last = frames.length - 1;
  const fired = shotsIn(frames.at(-1)).map(([, y]) => last - (FiredY - y) / 3).sort((a, b) => a - b);
  assert.ok(fired.length >= 2 && fired.every(Number.isInteger), `shots fired at frames ${fired}`);
  for (let i = 1; i < fired.length; i++) {
    const since = (frame) => frames[frame].shown - frames[fired[i - 1]].shown;
    assert.ok(since(fired[i]) >= 200 - ShowSlackMs, `a shot ${since(fired[i])} ms after the one before`);
    assert.ok(since(fired[i] - 1) < 200 + ShowSlackMs, `no shot ${since(fired[i] - 1)} ms after the one before`);
  }
  const counts = frames.slice(-6).map((frame) => shotsIn(frame).length);
  assert.ok(counts.every((n) => n === fired.length), `shots fired after letting go: ${counts}`);
  await page.close();
});

test('the right trigger fires once pulled past half-way, not at it', async () => {
  const page = await openWithPad();
  const halfWay = await recordFrames(page, () => pad(page, 'button', 0, Trigger, 0.5), 12);
  assert.ok(halfWay.every((frame) => shotsIn(frame).length === 0), 'the trigger at half-way fired');
  const pulled = await recordFrames(page, async () => {
    await pad(page, 'button', 0, Trigger, 0.75);
    await waitForFrames(page, 2);
    await pad(page, 'button', 0, Trigger, 0);
  }, 10);
  assert.equal(shotsIn(pulled.at(-1)).length, 1, 'one shot for a short pull');
  await page.close();
});

test('a pad pulled out mid-turn stops the turn; another plugged in plays, one of no known layout does not', async () => {
  const page = await openWithPad();
  await pad(page, 'button', 0, DPadRight, 1);
  await waitForFrames(page, 4);
  const pulled = await recordFrames(page, () => pad(page, 'pullOut', 0), 12);
  assert.ok(standsStill(pulled), 'the ship still turns with the pad pulled out');

  await pad(page, 'plugIn', 2, '');
  await pad(page, 'button', 2, DPadRight, 1);
  const unknown = await recordFrames(page, async () => {}, 8);
  assert.ok(standsStill(unknown, 0), 'a pad of no known layout turned the ship');

  await pad(page, 'plugIn', 1);
  await pad(page, 'axis', 1, StickX, -1);
  const turning = await recordFrames(page, () => waitForFrames(page, 6));
  const turned = turnedBy(turning);
  assert.ok(turned < -3 * TurnStep, `the new pad turned by ${turned} rad`);
  await page.close();
});

test('a pad counts only while the page has the keyboard, and a control still held plays again when it is back', async () => {
  const page = await openWithPad();
  await pad(page, 'button', 0, DPadRight, 1);
  await waitForFrames(page, 3);
  const other = await chromium.browser.newPage();
  await other.bringToFront();
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 200)));
  assert.equal(await page.evaluate(() => document.hasFocus()), false);
  // Fire pressed and let go while the keyboard is elsewhere (and the game
  // still runs): no shot.
  const shownBefore = await page.evaluate(() => window.shipShown.length);
  await pad(page, 'button', 0, South, 1);
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
  await pad(page, 'button', 0, South, 0);
  const shownAway = (await page.evaluate(() => window.shipShown.length)) - shownBefore;
  assert.ok(shownAway >= 4, `only ${shownAway} frames shown with the keyboard elsewhere`);

  await page.bringToFront();
  await other.close();
  const back = await recordFrames(page, () => waitForFrames(page, 6), 10);
  assert.ok(back.every((frame) => shotsIn(frame).length === 0), 'the pad fired with the keyboard elsewhere');
  const turned = turnedBy(back);
  assert.ok(turned > 2 * TurnStep, `D-pad right, still held, turned by ${turned} rad`);
  await page.close();
});
