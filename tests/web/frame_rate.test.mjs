// 40 frames a second in each browser engine (engines.mjs), with no shots
// and with 32,767 shots in flight, and how much of each 25 ms frame the
// work takes. A timing: it wants the machine to itself, so it first waits
// (up to three minutes) until less than one processor's worth of it is
// busy, and says so when it cannot judge.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { availableParallelism } from 'node:os';
import { after, before, test } from 'node:test';
import { launchEngine } from './engines.mjs';
import { openGame, serve, testSite, waitForFrames } from './game_page.mjs';

const MeasureMs = 5000;
const WantedRate = 40; // frames a second
const Tolerance = 1; // frames a second
// The longest a frame's work (moving, drawing, putting it on the canvas)
// may take and still leave most of its 25 ms free.
const MostWorkMs = 12.5;
// Quiet: less than one processor's worth of the machine busy over the last
// SampleMs. (The load average says the same of the last minute, so it
// would keep the test waiting for a minute after the busy suites before it.)
const QuietProcessors = 1;
const SampleMs = 2000;
const MostWaitMs = 180000;

// The processors' busy and total time so far, in the kernel's ticks.
async function processorTicks() {
  const fields = (await readFile('/proc/stat', 'utf8')).split('\n')[0].trim().split(/\s+/).slice(1).map(Number);
  const total = fields.reduce((sum, n) => sum + n, 0);
  const idle = fields[3] + fields[4]; // idle and waiting for I/O
  return { busy: total - idle, total };
}

// How many processors' worth of the machine was busy over SampleMs.
async function busyProcessors() {
  const before = await processorTicks();
  await new Promise((resolve) => setTimeout(resolve, SampleMs));
  const after = await processorTicks();
  const total = after.total - before.total;
  return total > 0 ? ((after.busy - before.busy) / total) * availableParallelism() : 0;
}

// Resolves to the processors busy once fewer than QuietProcessors are, or
// to the last reading when that takes too long.
async function quietMachine() {
  const give = Date.now() + MostWaitMs;
  let busy = await busyProcessors();
  while (busy >= QuietProcessors && Date.now() < give) busy = await busyProcessors();
  return Number(busy.toFixed(2));
}

let engine;
let site;
let busy;
before(async () => {
  busy = await quietMachine();
  engine = await launchEngine();
  site = await serve(testSite);
});
after(async () => {
  await site?.close();
  await engine?.close();
});

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

for (const shots of [0, 32767]) {
  test(`40 frames a second with ${shots} shots in flight`, async (t) => {
    if (busy >= QuietProcessors) {
      t.skip(`not judged: the machine stayed busy (${busy} processors busy)`);
      return;
    }
    const page = await openGame(engine, site, `?shots=${shots}`);
    await waitForFrames(page, 40);
    const from = Date.now();
    const shown = await page.evaluate(async (ms) => {
      const first = window.shipShown.length;
      await new Promise((resolve) => setTimeout(resolve, ms));
      return window.shipShown.slice(first);
    }, MeasureMs);
    await page.close();
    const work = page.frameWork.filter(([at]) => at >= from).map(([, ms]) => ms);

    const span = shown.at(-1)[0] - shown[0][0];
    const rate = ((shown.length - 1) * 1000) / span;
    const putMs = shown.map((s) => s[1]);
    // Work and showing, each at its 95th percentile: no more than that for
    // nineteen frames in twenty.
    const frameMs = percentile(work, 0.95) + percentile(putMs, 0.95);
    const report = `${shots} shots: ${rate.toFixed(2)} frames/s over ${(span / 1000).toFixed(2)} s; ` +
      `a frame's work ${percentile(work, 0.5).toFixed(2)} ms median, ${percentile(work, 0.95).toFixed(2)} ms 95th, ` +
      `putImageData ${percentile(putMs, 0.5).toFixed(2)} ms median, ${percentile(putMs, 0.95).toFixed(2)} ms 95th ` +
      `(${busy} processors busy before)`;
    t.diagnostic(report);
    console.log(report);
    assert.ok(Math.abs(rate - WantedRate) <= Tolerance, report);
    assert.ok(work.length > 100, `only ${work.length} frames' work reported`);
    assert.ok(frameMs <= MostWorkMs, report);
  });
}
