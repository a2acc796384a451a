#!/usr/bin/env node
// The page's processor time in headless Chromium while the game runs: the
// test page (build-web/test-site/) with no shots and with 32,767 in flight,
// each watched for a while with the ship left alone. Prints, for each, the
// processor time of the page's renderer process and of all of Chromium's
// processes together as a share of one core, the frame rate, and the
// intervals between the frames put on the canvas (median, 95th percentile,
// longest). Judges nothing: a benchmark, whose figures docs/benchmarks.md keeps.
//
// usage: node bench/web/page_processor_time.mjs [--seconds N] [--shots N,N...]
// (the browser tests' packages installed: npm ci in tests/web)
import { readdir, readFile } from 'node:fs/promises';
import { parseArgs } from 'node:util';
import { launchChromium, openGame, serve, testSite, waitForFrames } from '../../tests/web/game_page.mjs';

const { values: options } = parseArgs({
  options: { seconds: { type: 'string', default: '10' }, shots: { type: 'string', default: '0,32767' } },
});
const seconds = Number(options.seconds);
const shotCounts = options.shots.split(',').map(Number);
if (!(seconds > 0) || shotCounts.some((n) => !Number.isInteger(n) || n < 0 || n > 32767)) {
  console.error('page_processor_time: --seconds wants a positive number, --shots whole numbers from 0 to 32767');
  process.exit(2);
}

// Linux's clock ticks a second for the times in /proc/PID/stat.
const TicksPerSecond = 100;

// Every process under `root`, with its kind (Chromium's --type=, or
// "browser") and processor seconds so far.
async function processTimes(root) {
  const all = [];
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = await readFile(`/proc/${name}/stat`, 'utf8');
      // The command's name is in parentheses and may hold spaces.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const command = await readFile(`/proc/${name}/cmdline`, 'utf8');
      all.push({
        pid: Number(name),
        parent: Number(fields[1]),
        seconds: (Number(fields[11]) + Number(fields[12])) / TicksPerSecond,
        kind: /--type=([a-z-]+)/.exec(command)?.[1] ?? 'browser',
      });
    } catch {
      // Gone meanwhile.
    }
  }
  const mine = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of all) {
      if (!mine.has(p.pid) && mine.has(p.parent)) {
        mine.add(p.pid);
        grew = true;
      }
    }
  }
  return all.filter((p) => mine.has(p.pid));
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

const chromium = await launchChromium();
const site = await serve(testSite);
try {
  const root = chromium.browser.process().pid;
  for (const shots of shotCounts) {
    const page = await openGame(chromium.browser, site, `?shots=${shots}`);
    await waitForFrames(page, 40);
    const before = await processTimes(root);
    const wall = Date.now();
    const shown = await page.evaluate(async (ms) => {
      const first = window.shipShown.length;
      await new Promise((resolve) => setTimeout(resolve, ms));
      return window.shipShown.slice(first).map((s) => s[0]);
    }, seconds * 1000);
    const after = await processTimes(root);
    const span = (Date.now() - wall) / 1000;
    await page.close();

    const used = (kind) => {
      const of = (list) => list.filter((p) => kind === undefined || p.kind === kind);
      const start = new Map(of(before).map((p) => [p.pid, p.seconds]));
      return of(after).reduce((sum, p) => sum + p.seconds - (start.get(p.pid) ?? 0), 0) / span;
    };
    const gaps = shown.slice(1).map((t, i) => t - shown[i]);
    const rate = ((shown.length - 1) * 1000) / (shown.at(-1) - shown[0]);
    const percent = (share) => `${(share * 100).toFixed(1)}%`;
    console.log(`${shots} shots, ${span.toFixed(1)} s: page (renderer) ${percent(used('renderer'))} of a core, ` +
      `all of Chromium ${percent(used())}; ${rate.toFixed(2)} frames/s; frame to frame ` +
      `${percentile(gaps, 0.5).toFixed(1)} ms median, ${percentile(gaps, 0.95).toFixed(1)} ms 95th, ` +
      `${Math.max(...gaps).toFixed(1)} ms longest`);
  }
} finally {
  await site.close();
  await chromium.close();
}
