#!/usr/bin/env node
// The viewer (watch.html) in headless Chromium on long sessions: a made-up
// session of N minutes (turning, thrust, shots held for half of it, the
// window resized each minute) and one of H hours with fire held from the
// start (the shots reach the 32,767 cap after 109 minutes and stay there).
// Prints for each how long the viewer takes to put the first frame on the
// canvas and to have the whole session ready, the longest task on the
// page's main thread meanwhile (as the browser's long-task timing sees
// them, which counts tasks over 50 ms), how long a seek anywhere takes to
// put its frame on the canvas (median, 95th percentile, longest, over a
// fixed set of frames spread at random), whether playing at 8x keeps up
// (how far the session's clock moved against eight times the page's), how
// long "Save clip" takes to make its 400 frames where play stopped, and
// the memory: the program's (the viewer's state, in its worker) and the
// page's renderer process at its peak. Also the length of the link to one
// minute of the short session. Judges nothing: a benchmark, whose figures
// docs/benchmarks.md keeps.
//
// usage: node bench/web/watch_seek_time.mjs [--minutes N] [--hours H] [--seeks N] [--site DIR]
// (--hours 0 leaves the long session out; the browser tests' packages
// installed: npm ci in tests/web)
import { readFile, readdir } from 'node:fs/promises';
import { parseArgs } from 'node:util';
import { launchChromium, serve, shippedSite } from '../../tests/web/game_page.mjs';

const { values: options } = parseArgs({
  options: {
    minutes: { type: 'string', default: '10' },
    hours: { type: 'string', default: '2' },
    seeks: { type: 'string', default: '200' },
    site: { type: 'string', default: shippedSite },
  },
});
const minutes = Number(options.minutes);
const hours = Number(options.hours);
const seeks = Number(options.seeks);
if (!(minutes > 0) || !(hours >= 0) || !Number.isInteger(seeks) || seeks < 1) {
  console.error('watch_seek_time: --minutes wants a positive number, --hours a number from 0, ' +
    '--seeks a whole number from 1');
  process.exit(2);
}
// How long the viewer may take over a session before the benchmark gives up.
const OpenTimeoutMs = 600000;
const FramePeriodMs = 25;

// A pseudo-random sequence of its own, the same every run.
function randomFrom(seed) {
  let random = seed;
  return () => {
    random = (random * 1103515245 + 12345) % 2147483648;
    return random / 2147483648;
  };
}

// A session as a player makes it: a look at the clock about every 25 ms,
// keys held for a while and let go, fire held every other ten seconds (or
// throughout, `fireHeld`), the window resized each minute (unless
// fire is held throughout, as a player who leaves the game running does).
function madeUpSession(ms, fireHeld = false) {
  const lines = ['start 1000000'];
  const next = randomFrom(12345);
  const held = new Map(); // key -> ms when it is let go
  const keys = fireHeld ? [37, 39] : [37, 38, 39];
  const pressed = fireHeld ? 0.0005 : 0.01;
  if (fireHeld) lines.push('down 17');
  for (let t = 0; t < ms; t += FramePeriodMs) {
    for (const [key, until] of held) {
      if (t >= until) {
        lines.push(`up ${key}`);
        held.delete(key);
      }
    }
    for (const key of keys) {
      if (!held.has(key) && next() < pressed) {
        lines.push(`down ${key}`);
        held.set(key, t + 100 + Math.floor(next() * 900));
      }
    }
    if (!fireHeld && t % 20000 === 0) {
      lines.push('down 17');
      held.set(17, t + 10000);
    }
    if (!fireHeld && t > 0 && t % 60000 === 0) {
      lines.push(`size ${300 + Math.floor(next() * 300)} ${250 + Math.floor(next() * 250)}`);
    }
    lines.push(fireHeld ? `wait ${FramePeriodMs}` : `wait ${24 + Math.floor(next() * 3)}`);
  }
  return `${lines.join('\n')}\n`;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

// Put into the page before its own scripts: the long tasks of its main
// thread, and what the viewer's worker tells the page (the frames' times,
// how many are ready, the program's memory).
function watchViewer() {
  window.benchLongTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      window.benchLongTasks.push({ start: entry.startTime, duration: entry.duration });
    }
  }).observe({ type: 'longtask', buffered: true });
  window.benchWorker = { memory: 0, ready: 0, frames: 0, times: null, allReadyAt: 0 };
  const PageWorker = window.Worker;
  window.Worker = class extends PageWorker {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (event) => {
        const message = event.data;
        if (message.memory) window.benchWorker.memory = Math.max(window.benchWorker.memory, message.memory);
        if (message.kind === 'progress') {
          window.benchWorker.ready = message.ready;
          if (message.ready >= window.benchWorker.frames) window.benchWorker.allReadyAt = performance.now();
        }
        if (message.kind === 'clipped') {
          window.benchWorker.clipped = { at: performance.now(), bytes: message.bytes ? message.bytes.length : 0,
            line: message.line };
        }
        if (message.kind === 'timed') {
          window.benchWorker.frames = message.frames;
          // A copy: the page keeps the one it was sent.
          window.benchWorker.times = message.times.slice();
        }
      });
    }
  };
}

// Linux's clock ticks a second for the times in /proc/PID/stat.
const TicksPerSecond = 100;

// Chromium's renderer processes (the page's, with its worker): their peak
// resident memory (VmHWM), the largest, in bytes, and their processor time
// so far, together, in seconds, which other work on the machine stretches
// less than the wall clock.
async function renderers() {
  let peak = 0;
  let seconds = 0;
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const command = await readFile(`/proc/${name}/cmdline`, 'utf8');
      if (!command.includes('--type=renderer') || !command.includes('ship-chromium-')) continue;
      const status = await readFile(`/proc/${name}/status`, 'utf8');
      peak = Math.max(peak, Number(/VmHWM:\s+(\d+) kB/.exec(status)[1]) * 1024);
      const stat = await readFile(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      seconds += (Number(fields[11]) + Number(fields[12])) / TicksPerSecond;
    } catch {
      // Gone meanwhile.
    }
  }
  return { peak, seconds };
}

// Waits for `condition` to hold in the page, asking again every 50 ms (a
// wait of the browser's own would outlast the protocol's patience).
async function until(page, condition) {
  const start = Date.now();
  while (!(await page.evaluate(condition))) {
    if (Date.now() - start > OpenTimeoutMs) throw new Error(`the viewer took over ${OpenTimeoutMs / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Opens `script` in a fresh tab as a dropped file and measures the viewer
// on it.
async function measure(browser, site, script) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchViewer);
  await page.goto(`${site.url}watch.html`);
  // The file made first, in a task of its own: the viewer's work is timed
  // from the drop, and its long tasks counted from there.
  await page.evaluate((text) => {
    window.benchFile = new File([text], 'long.script');
  }, script);
  const before = await renderers();
  // The first frame: timed from the drop to its picture on the canvas.
  const opening = await page.evaluate(async () => {
    const start = performance.now();
    window.benchDropAt = start;
    const transfer = new DataTransfer();
    transfer.items.add(window.benchFile);
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, cancelable: true }));
    const position = document.getElementById('position');
    const message = document.getElementById('message');
    while (position.textContent === '' && message.textContent === '') {
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
    return { ms: performance.now() - start, message: message.textContent, position: position.textContent };
  });
  if (opening.message) throw new Error(`the viewer refused the session: ${opening.message}`);
  // Its frames, once the viewer has worked them out.
  await until(page, () => / of \d+$/.test(document.getElementById('position').textContent));
  const frames = Number(/of (\d+)/.exec(await page.$eval('#position', (p) => p.textContent))[1]);
  // All of it ready, from the drop.
  await until(page, () => window.benchWorker.allReadyAt > 0);
  const readyMs = await page.evaluate(() => window.benchWorker.allReadyAt - window.benchDropAt);
  const readySeconds = (await renderers()).seconds - before.seconds;

  // Seeks to frames spread at random over the session, each timed from the
  // seek bar's move to the frame's picture on the canvas.
  const times = await page.evaluate(async (count, last) => {
    const seek = document.getElementById('seek');
    const position = document.getElementById('position');
    let random = 777;
    const result = [];
    for (let i = 0; i < count; i++) {
      random = (random * 1103515245 + 12345) % 2147483648;
      const frame = 1 + Math.floor((random / 2147483648) * last);
      const shown = `frame ${frame} of ${last}`;
      if (position.textContent === shown) continue;
      const start = performance.now();
      const drawn = new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          if (position.textContent === shown) {
            observer.disconnect();
            resolve();
          }
        });
        observer.observe(position, { childList: true, characterData: true, subtree: true });
      });
      seek.value = String(frame);
      seek.dispatchEvent(new Event('input'));
      await drawn;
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
    await new Promise((resolve) => setTimeout(resolve, 200));
    const first = frameNow();
    const clockAt = (n) => window.benchWorker.times[n - 1];
    document.getElementById('play').click();
    const start = performance.now();
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const last = frameNow();
    const real = performance.now() - start;
    document.getElementById('play').click();
    return { real, session: clockAt(last) - clockAt(first), frames: last - first };
  });
  // "Save clip" where play stopped: the 400 frames before, timed from the
  // press to the clip's bytes on the page. The download itself is left
  // out: it goes nowhere.
  const clip = await page.evaluate(async () => {
    HTMLAnchorElement.prototype.click = () => {};
    window.benchWorker.clipped = null;
    const start = performance.now();
    document.getElementById('save-clip').click();
    while (!window.benchWorker.clipped) await new Promise((resolve) => setTimeout(resolve, 1));
    return { ms: window.benchWorker.clipped.at - start, ...window.benchWorker.clipped,
      ends: document.getElementById('clip-ends').textContent };
  });
  if (clip.line) throw new Error(`the viewer made no clip: ${clip.line}`);
  const longest = await page.evaluate(() => Math.max(0, ...window.benchLongTasks
    .filter((task) => task.start >= window.benchDropAt).map((task) => task.duration)));
  const memory = await page.evaluate(() => window.benchWorker.memory);
  const renderer = (await renderers()).peak;
  await page.close();
  return { frames, opening, readyMs, readySeconds, times, played, clip, longest, memory, renderer };
}

function report(name, script, result) {
  const mb = (bytes) => `${(bytes / 1048576).toFixed(0)} MB`;
  const { times } = result;
  console.log(`${name}: ${result.frames} frames, ${(script.length / 1024).toFixed(0)} KB of script`);
  console.log(`  first frame on the canvas: ${result.opening.ms.toFixed(0)} ms; ` +
    `all ready: ${(result.readyMs / 1000).toFixed(1)} s (the page's processor time meanwhile ` +
    `${result.readySeconds.toFixed(1)} s)`);
  console.log(`  longest main-thread task: ${result.longest > 0 ? `${result.longest.toFixed(0)} ms` : 'none over 50 ms'}`);
  console.log(`  seek to a frame, ${times.length} seeks: median ${percentile(times, 0.5).toFixed(1)} ms, ` +
    `95th percentile ${percentile(times, 0.95).toFixed(1)} ms, longest ${Math.max(...times).toFixed(1)} ms`);
  console.log(`  8x for ${(result.played.real / 1000).toFixed(1)} s: the session moved ` +
    `${(result.played.session / 1000).toFixed(1)} s (${(result.played.session / result.played.real).toFixed(2)}x), ` +
    `${result.played.frames} frames`);
  console.log(`  "Save clip", ${result.clip.ends.replace(/^Clip: f/, 'f')}: ${result.clip.ms.toFixed(0)} ms, ` +
    `${(result.clip.bytes / 1024).toFixed(0)} KB`);
  console.log(`  memory: the program ${mb(result.memory)}, the page's renderer at its peak ${mb(result.renderer)}`);
}

const sessions = [[`${minutes} min`, madeUpSession(minutes * 60000)]];
if (hours > 0) sessions.push([`${hours} h, fire held`, madeUpSession(hours * 3600000, true)]);
const oneMinute = madeUpSession(60000);
const chromium = await launchChromium();
const site = await serve(options.site);
try {
  for (const [name, script] of sessions) report(name, script, await measure(chromium.browser, site, script));
  // The link as the game page's "Share link" makes it, in the browser.
  const page = await chromium.browser.newPage();
  await page.goto(`${site.url}watch.html`);
  const linkLength = await page.evaluate(async (text) => {
    const packed = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const bytes = new Uint8Array(await new Response(packed).arrayBuffer());
    return 'watch.html#s='.length + Math.ceil((bytes.length * 4) / 3);
  }, oneMinute);
  await page.close();
  console.log(`link to a minute of the ${minutes} min session (${(oneMinute.length / 1024).toFixed(0)} KB of ` +
    `script): ${linkLength} characters after the site's address`);
} finally {
  await site.close();
  await chromium.close();
}
