// 40 frames a second in each browser engine (engines.mjs), with no shots
// and with 32,767 shots in flight, and how much of each 25 ms frame the
// work takes. A timing: it wants the machine to itself, so it first waits
// (up to three minutes) for the load average to drop below 1, and says so
// when it cannot judge.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import { launchEngine } from './engines.mjs';
import { openGame, serve, testSite, waitForFrames } from './game_page.mjs';

const MeasureMs = 5000;
const WantedRate = 40; // frames a second
const Tolerance = 1; // frames a second
// The longest a frame's work (moving, drawing, putting it on the canvas)
// may take and still leave most of its 25 ms free.
const MostWorkMs = 12.5;
const QuietLoad = 1;
const MostWaitMs = 180000;

async function loadAverage() {
  return Number((await readFile('/proc/loadavg', 'utf8')).split(' ')[0]);
}

// Resolves to the 1-minute load average once it is below QuietLoad, or to
// the last reading when that takes too long.
async function quietMachine() {
  const give = Date.now() + MostWaitMs;
  let load = await loadAverage();
  while (load >= QuietLoad && Date.now() < give) {
    await new Promise((resolve) => setTimeout(resolve, 5000));
    load = await loadAverage();
  }
  return load;
}

let engine;
let site;
let load;
before(async () => {
  load = await quietMachine();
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
    if (load >= QuietLoad) {
      t.skip(`not judged: the machine stayed busy (load average ${load})`);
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
      `(load average ${load})`;
    t.diagnostic(report);
    console.log(report);
    assert.ok(Math.abs(rate - WantedRate) <= Tolerance, report);
    assert.ok(work.length > 100, `only ${work.length} frames' work reported`);
    assert.ok(frameMs <= MostWorkMs, report);
  });
}
