// The replay tool built for node prints what the native one prints, byte
// for byte: on every golden script, on a few hundred of the model's random
// scripts, and on a bad script (its error line and status).
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readdir, readFile } from 'node:fs/promises';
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

async function sameOutput(script, name) {
  const [native, web] = await Promise.all([
    run(nativeReplay, Flags, script),
    run(process.execPath, [nodeReplay, ...Flags], script),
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
