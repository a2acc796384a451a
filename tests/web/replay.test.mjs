// The replay tool built for node prints what the native one prints, byte
// for byte: on every golden script, on a few hundred of the model's random
// scripts, and on a bad script (its error line and status); and its clips
// (--gif, giflib built for WebAssembly) are the native one's, byte for byte.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { webBuild } from './game_page.mjs';
import { runProgram as run } from './run_program.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = process.env.SHIP_SOURCE ?? path.resolve(here, '../..');
const nativeReplay = process.env.SHIP_NATIVE_REPLAY ?? path.join(source, 'build/ship-replay');
const nodeReplay = path.join(webBuild, 'ship-replay.js');
const RandomScripts = 300;
const Seed = 4040;
const Flags = ['--shots', '--draw'];

async function sameOutput(script, name, flags = Flags) {
  const [native, web] = await Promise.all([
    run(nativeReplay, flags, script),
    run(process.execPath, [nodeReplay, ...flags], script),
  ]);
  assert.equal(web.status, native.status, `${name}: exit status`);
  assert.equal(web.stderr, native.stderr, `${name}: standard error`);
  if (!web.stdout.equals(native.stdout)) {
    const a = native.stdout.toString().split('\n');
    const b = web.stdout.toString().split('\n');
    const line = a.findIndex((text, i) => text !== b[i]);
    assert.fail(`${name}: line ${line + 1} differs\n  native: ${a[line]}\n  node:   ${b[line]}`);
  }
}

test('golden scripts', async () => {
  const dir = path.join(source, 'tests/golden');
  const scripts = (await readdir(dir)).filter((name) => name.endsWith('.script'));
  assert.ok(scripts.length > 0);
  for (const name of scripts) await sameOutput(await readFile(path.join(dir, name)), name);
});

test(`${RandomScripts} random scripts from the model's generator`, async () => {
  const { stdout } = await promisify(execFile)('python3', ['-c', `
import json, random, sys
sys.path.insert(0, ${JSON.stringify(path.join(source, 'tests/model'))})
import differential
rng = random.Random(${Seed})
print(json.dumps([differential.random_script(rng) for _ in range(${RandomScripts})]))
`], { maxBuffer: 1 << 26 });
  const scripts = JSON.parse(stdout);
  assert.equal(scripts.length, RandomScripts);
  // Two at a time: one per core.
  for (let i = 0; i < scripts.length; i += 2) {
    await Promise.all(scripts.slice(i, i + 2).map((script, j) => sameOutput(script, `random script ${i + j}\n${script}`)));
  }
});

test('a bad script: the same error line and status', async () => {
  await sameOutput('wait 25\ndown 37\nsize 10\n', 'bad script');
  await sameOutput('start 5\nstart 6\n', 'second start');
});

// Fires and turns, grows the window, shrinks it to nothing, grows it again.
const ResizingScript = ['down 17', 'down 39', ...Array(12).fill('wait 25'), 'up 39', 'down 38',
  'size 520 300', ...Array(8).fill('wait 25'), 'size 0 0', 'wait 25', 'wait 25',
  'size 640 480', ...Array(10).fill('wait 25'), ''].join('\n');

test('clips: the same GIF bytes as the native ship-replay --gif', async (t) => {
  const dir = await mkdtemp(path.join(os.tmpdir(), 'ship-clip-'));
  t.after(() => rm(dir, { recursive: true, force: true }));
  const recorded = await readFile(path.join(source, 'docs/record-example.script'));
  const cases = [
    ['a clip across a resize', ResizingScript, ['--from', '5', '--to', '30']],
    ['a recorded session, whole', recorded, []],
    ['one frame', recorded, ['--from', '100', '--to', '100']],
  ];
  for (const [name, script, range] of cases) {
    const nativeClip = path.join(dir, 'native.gif');
    const nodeClip = path.join(dir, 'node.gif');
    const [native, web] = await Promise.all([
      run(nativeReplay, ['--gif', nativeClip, ...range], script),
      run(process.execPath, [nodeReplay, '--gif', nodeClip, ...range], script),
    ]);
    assert.equal(native.status, 0, `${name}: native: ${native.stderr}`);
    assert.equal(web.status, 0, `${name}: node: ${web.stderr}`);
    assert.ok(web.stdout.equals(native.stdout), `${name}: the report`);
    const [a, b] = await Promise.all([readFile(nativeClip), readFile(nodeClip)]);
    assert.ok(a.length > 0 && a.subarray(0, 6).toString() === 'GIF89a', `${name}: a GIF`);
    assert.ok(a.equals(b), `${name}: ${a.length} native bytes, ${b.length} from node, first different at ${a.findIndex((x, i) => x !== b[i])}`);
  }
  // A clip that cannot be made: the same line and status.
  await sameOutput(ResizingScript, 'past the end', ['--gif', path.join(dir, 'x.gif'), '--to', '999']);
});
