// The keys in each browser engine (engines.mjs), as a player presses them:
// the arrows turn and thrust, Ctrl fires, other keys do nothing, and keys
// held when the page loses the keyboard are let go.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launchEngine, onlyIn } from './engines.mjs';
import {
  noseAngle, openGame, picture, recordFrames, samePicture, serve, shippedSite, shotsIn, standsStill, unwound,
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


for (const [key, sign] of [['ArrowRight', 1], ['ArrowLeft', -1]]) {
  test(`${key} turns the ship while held and stops on release`, async () => {
    const page = await openGame(engine, site);
    const turning = await recordFrames(page, () => hold(page, key, 6));
    const angles = unwound(turning.map((frame) => noseAngle(frame)));
    assert.ok(angles.at(-1) * sign > 3 * TurnStep, `turned to ${angles.at(-1)} rad`);
    for (let i = 1; i < angles.length; i++) {
      assert.ok((angles[i] - angles[i - 1]) * sign >= -0.05, `frame ${i} turned back: ${angles}`);
    }
    const released = await recordFrames(page, async () => {}, 12);
    assert.ok(standsStill(released), 'the ship still turns after the key came up');
    await page.close();
  });
}

// A tap is Ctrl held for less than the 200 ms between two shots of a held
// Ctrl, with room for a frame either side. The page's clock says how long
// it was held: on a busy machine the driver's key-up can come late.
const TapMs = 150;

test('a Ctrl tap fires one shot, which keeps moving', async (t) => {
  const held = [];
  for (let attempt = 0; attempt < 3; attempt++) {
    const page = await openGame(engine, site);
    await page.evaluate(() => {
      window.ctrlAt = [];
      const note = (e) => e.key === 'Control' && !e.repeat && window.ctrlAt.push(performance.now());
      document.addEventListener('keydown', note);
      document.addEventListener('keyup', note);
    });
    const frames = await recordFrames(page, () => hold(page, 'Control', 2), 24);
    const [down, up] = await page.evaluate(() => window.ctrlAt);
    await page.close();
    held.push(Math.round(up - down));
    if (!(up - down < TapMs)) continue;

    const shots = frames.slice(-12).map(shotsIn);
    for (const seen of shots) assert.equal(seen.length, 1, `shots seen: ${JSON.stringify(seen)}`);
    // Fired along the nose, straight up, 3 pixels a frame.
    assert.equal(shots[0][0][0], 200);
    assert.ok(shots.at(-1)[0][1] < shots[0][0][1] - 20, `the shot went from ${shots[0]} to ${shots.at(-1)}`);
    return;
  }
  t.skip(`not judged: the machine was too busy for a tap (Ctrl held ${held.join(', ')} ms)`);
});

test('the up arrow thrusts the ship along its nose, and it drifts on', async () => {
  const page = await openGame(engine, site);
  // 0.1 pixels a frame more speed each frame: 0.8 after eight, well over
  // the 3 rows in 9 frames asked below.
  await hold(page, 'ArrowUp', 8);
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
    for (const key of ['KeyA', ' ', 'ArrowDown', 'Shift', 'Enter', 'Digit5', 'Escape']) {
      await hold(page, key, 2);
    }
  }, 3);
  assert.ok(frames.length >= 14, `only ${frames.length} frames`);
  for (const frame of frames) assert.ok(samePicture(frame, before), 'the picture changed');
  await page.close();
});

// Among frames of a ship standing still, the shots: what is lit in some of
// the frames but not in all of them, in 8-connected pieces, one a shot
// (shots move 3 pixels a frame, and two fired 200 ms apart are far from
// each other). A shot crossing the ship's lines keeps the pixels off them,
// so it is counted there too. The number of shots in each frame.
function movingShots(frames) {
  const key = ([x, y]) => `${x},${y}`;
  const still = new Set(frames[0].lit.map(key));
  for (const frame of frames.slice(1)) {
    const lit = new Set(frame.lit.map(key));
    for (const pixel of still) if (!lit.has(pixel)) still.delete(pixel);
  }
  return frames.map((frame) => {
    const moving = new Set(frame.lit.map(key).filter((pixel) => !still.has(pixel)));
    let pieces = 0;
    for (const start of moving) {
      pieces++;
      const todo = [start];
      moving.delete(start);
      while (todo.length > 0) {
        const [x, y] = todo.pop().split(',').map(Number);
        for (let dx = -1; dx <= 1; dx++) {
          for (let dy = -1; dy <= 1; dy++) {
            const next = `${x + dx},${y + dy}`;
            if (moving.delete(next)) todo.push(next);
          }
        }
      }
    }
    return pieces;
  });
}

test('keys held when the page loses the keyboard are let go', {
  skip: onlyIn(['chromium', 'firefox'], 'another tab takes the keyboard'),
}, async () => {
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
  const shots = movingShots(after);
  assert.ok(shots.every((n) => n === shots[0]), `the ship still fires: ${shots}`);
  await page.close();
});
