#!/usr/bin/env node
// The viewer (watch.html) in headless Chromium on a long session: a made-up
// session of N minutes (turning, thrust, shots held for half of it, the
// window resized each minute). Prints how long the viewer takes to open it,
// to show a frame after a seek anywhere, forward or back (median, 95th
// percentile, longest, over a fixed set of frames spread at random), and
// whether playing at 8x keeps up: how far the session's clock moved against
// eight times the page's. Also the length of the link to one minute of it.
// Judges nothing: a benchmark, whose figures docs/benchmarks.md keeps.
//
// usage: node bench/web/watch_seek_time.mjs [--minutes N] [--seeks N]
// (the browser tests' packages installed: npm ci in tests/web)
import { parseArgs } from 'node:util';
import { launchChromium, serve, shippedSite } from '../../tests/web/game_page.mjs';

const { values: options } = parseArgs({
  options: { minutes: { type: 'string', default: '10' }, seeks: { type: 'string', default: '200' } },
});
const minutes = Number(options.minutes);
const seeks = Number(options.seeks);
if (!(minutes > 0) || !Number.isInteger(seeks) || seeks < 1) {
  console.error('watch_seek_time: --minutes wants a positive number, --seeks a whole number from 1');
  process.exit(2);
}

// A session as a player makes it: a look at the clock about every 25 ms,
// keys held for a while and let go, fire held every other ten seconds.
function madeUpSession(ms) {
  const lines = ['start 1000000'];
  let random = 12345;
  const next = () => {
    random = (random * 1103515245 + 12345) % 2147483648;
    return random / 2147483648;
  };
  const held = new Map(); // key -> ms when it is let go
  for (let t = 0; t < ms; t += 25) {
    for (const [key, until] of held) {
      if (t >= until) {
        lines.push(`up ${key}`);
        held.delete(key);
      }
    }
    for (const key of [37, 38, 39]) {
      if (!held.has(key) && next() < 0.01) {
        lines.push(`down ${key}`);
        held.set(key, t + 100 + Math.floor(next() * 900));
      }
    }
    if (t % 20000 === 0) {
      lines.push('down 17');
      held.set(17, t + 10000);
    }
    if (t > 0 && t % 60000 === 0) lines.push(`size ${300 + Math.floor(next() * 300)} ${250 + Math.floor(next() * 250)}`);
    lines.push(`wait ${24 + Math.floor(next() * 3)}`);
  }
  return `${lines.join('\n')}\n`;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

const script = madeUpSession(minutes * 60000);
const oneMinute = madeUpSession(60000);
const chromium = await launchChromium();
const site = await serve(shippedSite);
try {
  const page = await chromium.browser.newPage();
  await page.goto(`${site.url}watch.html`);
  await page.waitForFunction(() => window.Module && Module.shipWatch !== undefined, { timeout: 15000 });
  // Opened as a dropped file, timed from the drop to the first frame.
  const opening = await page.evaluate(async (text) => {
    const start = performance.now();
    const transfer = new DataTransfer();
    transfer.items.add(new File([text], 'long.script'));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, cancelable: true }));
    while (document.getElementById('view').hidden && document.getElementById('message').textContent === '') {
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
    return { ms: performance.now() - start, message: document.getElementById('message').textContent,
      position: document.getElementById('position').textContent };
  }, script);
  if (opening.message) throw new Error(`the viewer refused the session: ${opening.message}`);
  const frames = Number(/of (\d+)/.exec(opening.position)[1]);

  // Seeks to frames spread at random over the session, each timed from the
  // seek bar's move to the frame's pixels on the canvas.
  const times = await page.evaluate((count, last) => {
    const seek = document.getElementById('seek');
    let random = 777;
    const result = [];
    for (let i = 0; i < count; i++) {
      random = (random * 1103515245 + 12345) % 2147483648;
      const frame = 1 + Math.floor((random / 2147483648) * last);
      const start = performance.now();
      seek.value = String(frame);
      seek.dispatchEvent(new Event('input'));
      result.push(performance.now() - start);
    }
    return result;
  }, seeks, frames);

  // Played at 8x for a few seconds from the middle.
  const played = await page.evaluate(async () => {
    const seek = document.getElementById('seek');
    seek.value = String(Math.floor(Number(seek.max) / 2));
    seek.dispatchEvent(new Event('input'));
    const speed = document.getElementById('speed');
    speed.value = '8';
    speed.dispatchEvent(new Event('change'));
    const frameNow = () => Number(/^frame (\d+)/.exec(document.getElementById('position').textContent)[1]);
    const first = frameNow();
    const clockAt = (n) => Module.shipWatch.time(n);
    document.getElementById('play').click();
    const start = performance.now();
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const last = frameNow();
    const real = performance.now() - start;
    document.getElementById('play').click();
    return { real, session: clockAt(last) - clockAt(first), frames: last - first };
  });
  // The link as the game page's "Share link" makes it, in the browser.
  const linkLength = await page.evaluate(async (text) => {
    const packed = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const bytes = new Uint8Array(await new Response(packed).arrayBuffer());
    return 'watch.html#s='.length + Math.ceil((bytes.length * 4) / 3);
  }, oneMinute);
  await page.close();

  console.log(`session: ${minutes} min, ${frames} frames, ${(script.length / 1024).toFixed(0)} KB of script`);
  console.log(`open (read, play through, first frame): ${opening.ms.toFixed(0)} ms`);
  console.log(`seek to a frame, ${seeks} seeks: median ${percentile(times, 0.5).toFixed(1)} ms, ` +
    `95th percentile ${percentile(times, 0.95).toFixed(1)} ms, longest ${Math.max(...times).toFixed(1)} ms`);
  console.log(`8x for ${(played.real / 1000).toFixed(1)} s: the session moved ${(played.session / 1000).toFixed(1)} s ` +
    `(${(played.session / played.real).toFixed(2)}x), ${played.frames} frames`);
  console.log(`link to a minute of it (${(oneMinute.length / 1024).toFixed(0)} KB of script): ` +
    `${linkLength} characters after the site's address`);
} finally {
  await site.close();
  await chromium.close();
}
