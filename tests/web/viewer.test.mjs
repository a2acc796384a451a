// The viewer (watch.html) in each browser engine (engines.mjs), on a
// session with fire held from its start: opened from a link, it shows a
// frame at once and the link's frame once that is prepared, the rest
// prepared behind it in its worker; frames visited with the seek bar across
// the session, forward and back, are ship-replay --png's pictures of them,
// pixel for pixel; and the clip it saves is ship-replay --gif's, byte for
// byte.
import assert from 'node:assert/strict';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';
import { launchEngine } from './engines.mjs';
import { serve, shippedSite } from './game_page.mjs';
import { runProgram as run } from './run_program.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = process.env.SHIP_SOURCE ?? path.resolve(here, '../..');
const nativeReplay = process.env.SHIP_NATIVE_REPLAY ?? path.join(source, 'build/ship-replay');

// Fire held throughout, turning now and then, the window resized once: a
// shot every 200 ms, so the frames grow dearer as the session goes on.
function fireHeld(frames) {
  const lines = ['start 5000', 'down 17'];
  for (let n = 1; n <= frames; n++) {
    if (n % 400 === 100) lines.push('down 39');
    if (n % 400 === 160) lines.push('up 39');
    if (n === Math.floor(frames / 2)) lines.push('size 350 300');
    lines.push('wait 25');
  }
  return Buffer.from(`${lines.join('\n')}\n`);
}
const Frames = 3000;
const LinkFrame = 2400;
// The last frame of the clip saved: its ten seconds cross the resize.
const ClipEnd = 1700;
// Visited in this order: far, back, near the start, the end, steps.
const Visits = [2900, 700, 1, Frames, 1501, 1500, 1499, 2401, 40];

let engine;
let site;
let work;
let pictures;
before(async () => {
  engine = await launchEngine();
  site = await serve(shippedSite);
  work = await mkdtemp(path.join(tmpdir(), 'ship-viewer-'));
  pictures = path.join(work, 'frames');
  const result = await run(nativeReplay, ['--png', pictures], fireHeld(Frames));
  assert.equal(result.status, 0, `ship-replay --png failed: ${result.stderr}`);
  assert.equal((await readdir(pictures)).length, Frames);
});
after(async () => {
  await site?.close();
  await engine?.close();
  if (work) await rm(work, { recursive: true, force: true });
});

async function pictureFile(frame) {
  const name = (await readdir(pictures)).find((file) => Number(/\d+/.exec(file)[0]) === frame);
  return readFile(path.join(pictures, name));
}

// Waits for frame `frame` on the canvas, then holds the canvas against
// ship-replay's picture of it, decoded by the same browser: how many pixels
// differ, and both sizes.
async function compare(page, frame) {
  await page.waitForFunction((text) => document.getElementById('position').textContent === text,
    { timeout: 60000 }, `frame ${frame} of ${Frames}`);
  return page.evaluate(async (png) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const decoded = document.createElement('canvas');
    decoded.width = bitmap.width;
    decoded.height = bitmap.height;
    const context = decoded.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const expected = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const canvas = document.getElementById('canvas');
    const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let differ = 0;
    for (let i = 0; i < Math.min(expected.length, shown.length); i += 4) {
      if (expected[i] !== shown[i] || expected[i + 1] !== shown[i + 1] || expected[i + 2] !== shown[i + 2]) differ++;
    }
    return { differ, shown: [canvas.width, canvas.height], expected: [bitmap.width, bitmap.height] };
  }, (await pictureFile(frame)).toString('base64'));
}

test('a session with fire held opens from a link at its frame and seeks to ship-replay\'s pictures', async () => {
  const page = await engine.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  const link = `watch.html#s=${deflateRawSync(fireHeld(Frames)).toString('base64url')}&f=${LinkFrame}`;
  await page.goto(site.url + link);
  // Something on view at once, the link's frame once it is prepared.
  await page.waitForFunction(() => /^frame \d+/.test(document.getElementById('position').textContent),
    { timeout: 15000 });
  const first = await compare(page, LinkFrame);
  assert.deepEqual(first, { differ: 0, shown: first.expected, expected: first.expected }, `frame ${LinkFrame}`);
  for (const frame of Visits) {
    await page.evaluate((n) => {
      const seek = document.getElementById('seek');
      seek.value = String(n);
      seek.dispatchEvent(new Event('input'));
    }, frame);
    const now = await compare(page, frame);
    assert.deepEqual(now, { differ: 0, shown: now.expected, expected: now.expected }, `frame ${frame}`);
  }
  assert.equal(await page.evaluate(() => document.getElementById('message').textContent), '');
  assert.deepEqual(problems, []);
  await page.close();
});

// What the page saves, taken where it hands the file to the browser: the
// file's name and its bytes, in base64.
function takeSaved() {
  const blobs = new Map();
  const address = URL.createObjectURL;
  URL.createObjectURL = (blob) => {
    const made = address(blob);
    blobs.set(made, blob);
    return made;
  };
  window.shipSaved = [];
  HTMLAnchorElement.prototype.click = function () {
    const name = this.download;
    blobs.get(this.href).arrayBuffer().then((buffer) => {
      let binary = '';
      for (const byte of new Uint8Array(buffer)) binary += String.fromCharCode(byte);
      window.shipSaved.push({ name, base64: btoa(binary) });
    });
  };
}

test('"Save clip" saves ship-replay --gif\'s clip of the ten seconds before the frame on view', async () => {
  const page = await engine.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${site.url}watch.html#s=${deflateRawSync(fireHeld(Frames)).toString('base64url')}&f=${ClipEnd}`);
  await page.waitForFunction((text) => document.getElementById('position').textContent === text,
    { timeout: 60000 }, `frame ${ClipEnd} of ${Frames}`);
  await page.evaluate(takeSaved);
  await page.evaluate(() => document.getElementById('save-clip').click());
  await page.waitForFunction(() => window.shipSaved.length === 1, { timeout: 60000 });
  const [saved] = await page.evaluate(() => window.shipSaved);
  assert.equal(saved.name, `ship-clip-${ClipEnd}.gif`);
  const file = path.join(work, 'clip.gif');
  const native = await run(nativeReplay, ['--gif', file, '--from', `${ClipEnd - 399}`, '--to', `${ClipEnd}`],
    fireHeld(Frames));
  assert.equal(native.status, 0, native.stderr);
  assert.ok(Buffer.from(saved.base64, 'base64').equals(await readFile(file)),
    `the clip saved of frames ${ClipEnd - 399} to ${ClipEnd} is not ship-replay's`);
  assert.deepEqual(problems, []);
  await page.close();
});
