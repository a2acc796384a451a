// A clip of ship-replay --gif as a browser engine shows it: decoded frame by
// frame where the engine can (WebCodecs' ImageDecoder), every frame of a
// clip across a resize is ship-replay --png's picture of that frame at the
// top left of the largest window, on opaque black, with the clip's delays
// and its loop; where it cannot, the picture an <img> of the clip shows is
// one of them.
import assert from 'node:assert/strict';
import { mkdtemp, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { engineName, launchEngine } from './engines.mjs';
import { launchChromium, pngPicture, samePicture, serve } from './game_page.mjs';
import { runProgram as run } from './run_program.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = process.env.SHIP_SOURCE ?? path.resolve(here, '../..');
const nativeReplay = process.env.SHIP_NATIVE_REPLAY ?? path.join(source, 'build/ship-replay');

// Fires and turns; grows the window, shrinks it to nothing and to a strip,
// grows it past its start.
const Script = ['down 17', 'down 39', ...Array(6).fill('wait 25'), 'up 39', 'down 38',
  'size 520 300', ...Array(4).fill('wait 25'), 'size 0 0', 'wait 25', 'wait 25',
  'size 60 400', ...Array(3).fill('wait 25'), 'up 17', 'size 640 480',
  ...Array(5).fill('wait 25'), ''].join('\n');
const First = 4;
const Last = 18;
// 2 and 3 hundredths of a second in turn, in microseconds.
const DelaysUs = [20_000, 30_000];

let engine;
let site;
let work;
// ship-replay --png's picture of each frame of the clip, in order, as the
// canvas shows it: the same lit pixels on the largest window.
let expected;

before(async () => {
  work = await mkdtemp(path.join(tmpdir(), 'ship-clip-'));
  const frames = path.join(work, 'frames');
  const pictures = await run(nativeReplay, ['--png', frames], Script);
  assert.equal(pictures.status, 0, pictures.stderr);
  const clip = await run(nativeReplay, ['--gif', path.join(work, 'clip.gif'), '--from', `${First}`,
    '--to', `${Last}`], Script);
  assert.equal(clip.status, 0, clip.stderr);
  await writeFile(path.join(work, 'clip.html'), '<!doctype html><title>clip</title>\n');

  // The pictures decoded by Chromium, as the viewer's tests decode them.
  const chromium = await launchChromium();
  const names = new Set(await readdir(frames));
  const drawn = [];
  for (let n = First; n <= Last; n++) {
    const name = `frame-${String(n).padStart(6, '0')}.png`;
    // A window with no area has no picture: nothing lit.
    drawn.push(names.has(name) ? await pngPicture(chromium.browser, path.join(frames, name))
      : { width: 0, height: 0, lit: [] });
  }
  await chromium.close();
  const width = Math.max(...drawn.map((p) => p.width));
  const height = Math.max(...drawn.map((p) => p.height));
  expected = drawn.map((p) => ({ width, height, lit: p.lit }));

  engine = await launchEngine();
  site = await serve(work);
});

after(async () => {
  await site?.close();
  await engine?.close();
  if (work) await rm(work, { recursive: true, force: true });
});

// The clip as the engine decodes it: each frame's size, lit pixels and
// pixels that are not opaque, with its duration; and the loop.
async function decoded() {
  const page = await engine.newPage();
  await page.goto(`${site.url}clip.html`);
  const result = await page.evaluate(async () => {
    const read = (image, width, height) => {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const rgba = context.getImageData(0, 0, width, height).data;
      const lit = [];
      let clear = 0;
      for (let i = 0; i < width * height; i++) {
        const colour = (rgba[i * 4] << 16) | (rgba[i * 4 + 1] << 8) | rgba[i * 4 + 2];
        if (colour !== 0) lit.push([i % width, Math.floor(i / width), colour]);
        if (rgba[i * 4 + 3] !== 255) clear++;
      }
      return { width, height, lit, clear };
    };
    if (typeof ImageDecoder === 'function') {
      const data = new Uint8Array(await (await fetch('clip.gif')).arrayBuffer());
      const decoder = new ImageDecoder({ data, type: 'image/gif', colorSpaceConversion: 'none' });
      await decoder.tracks.ready;
      await decoder.completed;
      const track = decoder.tracks.selectedTrack;
      const frames = [];
      for (let i = 0; i < track.frameCount; i++) {
        const { image } = await decoder.decode({ frameIndex: i });
        frames.push({ ...read(image, image.displayWidth, image.displayHeight), durationUs: image.duration });
        image.close();
      }
      return { by: 'ImageDecoder', repetitions: String(track.repetitionCount), frames };
    }
    const img = document.createElement('img');
    img.src = 'clip.gif';
    await img.decode();
    return { by: '<img>', frames: [read(img, img.naturalWidth, img.naturalHeight)] };
  });
  await page.close();
  return result;
}

test(`the clip's frames as ${engineName} decodes them`, async (t) => {
  const clip = await decoded();
  t.diagnostic(`decoded with ${clip.by}: ${clip.frames.length} frames`);
  for (const frame of clip.frames) assert.equal(frame.clear, 0, 'every pixel is opaque');
  if (clip.by === '<img>') {
    // The engine shows one frame of the animation, whichever it is at.
    const [shown] = clip.frames;
    assert.ok(expected.some((picture) => samePicture(shown, picture)),
      `the <img> shows a picture of ${shown.width} x ${shown.height} that is none of the clip's frames`);
    return;
  }
  assert.equal(clip.repetitions, 'Infinity', 'it loops forever');
  assert.equal(clip.frames.length, expected.length);
  clip.frames.forEach((frame, i) => {
    assert.ok(samePicture(frame, expected[i]), `frame ${First + i} differs from its picture`);
    assert.equal(frame.durationUs, DelaysUs[i % 2], `frame ${First + i}'s delay`);
  });
});
