// The keys in each browser engine (engines.mjs), as a player presses them:
// the arrows turn and thrust, Ctrl fires, other keys do nothing, and keys
// held when the page loses the keyboard are let go.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launchEngine } from './engines.mjs';
import {
  noseAngle, openGame, picture, recordFrames, samePicture, serve, shippedSite,
  waitForFrames,
} from './game_page.mjs';

// Radians a frame of turning: 15 degrees with 3.14159 for pi.
const TurnStep = 47.12385 / 180;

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

// Holds `key` for `frames` frames of the game.
async function hold(page, key, frames) {
  await page.keyboard.down(key);
  await waitForFrames(page, frames);
  await page.keyboard.up(key);
}

// Every frame after the first `settle` is the same picture as the last.
function standsStill(frames, settle = 2) {
  const last = frames.at(-1);
  return frames.slice(settle).every((frame) => samePicture(frame, last));
}

// Shots are the lit pixels away from the ship at the centre, in 4-pixel
// crosses; each one's centre.
function shotsIn(frame) {
  const away = frame.lit.filter(([x, y]) => Math.abs(x - 200) > 12 || Math.abs(y - 200) > 12);
  return away.filter(([x, y]) => away.some(([u, v]) => u === x - 1 && v === y + 1) &&
    away.some(([u, v]) => u === x + 1 && v === y + 1)).map(([x, y]) => [x, y + 1]);
}

for (const [key, sign] of [['ArrowRight', 1], ['ArrowLeft', -1]]) {
  test(`${key} turns the ship while held and stops on release`, async () => {
    const page = await openGame(engine, site);
    const turning = await recordFrames(page, () => hold(page, key, 6));
    const angles = turning.map((frame) => noseAngle(frame));
    assert.ok(angles.at(-1) * sign > 3 * TurnStep, `turned to ${angles.at(-1)} rad`);
    for (let i = 1; i < angles.length; i++) {
      assert.ok((angles[i] - angles[i - 1]) * sign >= -0.05, `frame ${i} turned back: ${angles}`);
    }
    const released = await recordFrames(page, async () => {}, 12);
    assert.ok(standsStill(released), 'the ship still turns after the key came up');
    await page.close();
  });
}

test('a Ctrl tap fires one shot, which keeps moving', async () => {
  const page = await openGame(engine, site);
  const frames = await recordFrames(page, () => hold(page, 'Control', 2), 24);
  const shots = frames.slice(-12).map(shotsIn);
  for (const seen of shots) assert.equal(seen.length, 1, `shots seen: ${JSON.stringify(seen)}`);
  // Fired along the nose, straight up, 3 pixels a frame.
  assert.equal(shots[0][0][0], 200);
  assert.ok(shots.at(-1)[0][1] < shots[0][0][1] - 20, `the shot went from ${shots[0]} to ${shots.at(-1)}`);
  await page.close();
});

test('the up arrow thrusts the ship along its nose, and it drifts on', async () => {
  const page = await openGame(engine, site);
  await hold(page, 'ArrowUp', 4);
  const drift = await recordFrames(page, async () => {}, 10);
  const tops = drift.map((frame) => Math.min(...frame.lit.map((p) => p[1])));
  assert.ok(tops.at(-1) < tops[0] - 3, `the nose's row went from ${tops[0]} to ${tops.at(-1)}`);
  const lefts = drift.map((frame) => Math.min(...frame.lit.map((p) => p[0])));
  assert.deepEqual(new Set(lefts).size, 1, 'thrust straight up moved the ship sideways');
  await page.close();
});

test('other keys change nothing', async () => {
  const page = await openGame(engine, site);
  const before = await picture(page);
  const frames = await recordFrames(page, async () => {
    for (const key of ['KeyA', 'Space', 'ArrowDown', 'Shift', 'Enter', 'Digit5', 'Escape']) {
      await hold(page, key, 2);
    }
  }, 3);
  assert.ok(frames.length >= 14, `only ${frames.length} frames`);
  for (const frame of frames) assert.ok(samePicture(frame, before), 'the picture changed');
  await page.close();
});

test('keys held when the page loses the keyboard are let go', async () => {
  const page = await openGame(engine, site);
  await page.keyboard.down('ArrowRight');
  await page.keyboard.down('Control');
  await waitForFrames(page, 3);
  // Another tab takes the keyboard, then this one gets it back; the keys
  // never come up here.
  const other = await engine.newPage();
  await other.bringToFront();
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 200)));
  assert.equal(await page.evaluate(() => document.hasFocus()), false);
  await page.bringToFront();
  await other.close();
  await waitForFrames(page, 3);
  const after = await recordFrames(page, async () => {}, 12);
  const angles = after.map((frame) => noseAngle(frame));
  assert.ok(angles.every((a) => a === angles[0]), `the ship still turns: ${angles}`);
  const shots = after.map((frame) => shotsIn(frame).length);
  assert.ok(shots.every((n) => n === shots[0]), `the ship still fires: ${shots}`);
  await page.close();
});
