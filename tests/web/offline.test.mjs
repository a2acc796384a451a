// The site as an app: small enough, installable, started with the server
// stopped after one visit, and a rebuilt site served in place of the old one
// reaching the page within two starts, as a plain static host serves it.
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { cp, mkdtemp, readdir, readFile, rm, stat, utimes, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';
import { Red, White, launchChromium, openGame, picture, serve, shippedSite } from './game_page.mjs';

const source = process.env.SHIP_SOURCE ?? path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const Worker = 'service-worker.js';
// What the whole site may weigh, every file of it: what a phone downloads
// before the game can start offline.
const SiteLimit = 200_000;

let chromium;
before(async () => {
  chromium = await launchChromium();
});
after(async () => {
  await chromium?.close();
});

// Every file under `dir`, as paths relative to it.
async function filesIn(dir) {
  const entries = await readdir(dir, { recursive: true, withFileTypes: true });
  return entries.filter((e) => e.isFile())
    .map((e) => path.relative(dir, path.join(e.parentPath ?? e.path, e.name))).sort();
}

// The build and the files the worker of the site in `dir` was written with.
async function workerOf(dir) {
  const text = await readFile(path.join(dir, Worker), 'utf8');
  const build = text.match(/^const build = '([^']+)';$/m);
  const files = text.match(/^const files = \[(.*)\];$/m);
  assert.ok(build && files, `${dir}/${Worker} names no build or files`);
  return { build: build[1], files: [...files[1].matchAll(/'([^']+)'/g)].map((m) => m[1]) };
}

// tools/serve-web.py serving `dir` on a free port; resolves to { url, stop }
// once it listens, its address as http://127.0.0.1:PORT/.
async function serveWeb(dir) {
  const server = spawn('python3', [path.join(source, 'tools/serve-web.py'), '--port', '0', dir],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  server.stderr.on('data', (chunk) => { errors += chunk; });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/(http:\/\/127\.0\.0\.1:\d+\/)\n/);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`serve-web exited with ${code}: ${errors}`)));
  });
  const exited = new Promise((resolve) => server.on('exit', resolve));
  return {
    url,
    stop: async () => {
      server.kill();
      await exited;
    },
  };
}

// The game started on `page`: its caption, and the ship alone at the
// centre of its first picture, as the page suite checks them.
async function assertGameStarted(page, where) {
  assert.equal(await page.title(), 'Arrow keys move, CTRL key fires', where);
  const frame = await picture(page);
  assert.deepEqual([frame.width, frame.height], [413, 380], where);
  const at = (x, y) => frame.lit.find((p) => p[0] === x && p[1] === y)?.[2];
  assert.equal(at(200, 190), Red, `${where}: the nose`);
  assert.equal(at(200, 205), White, `${where}: the base`);
  assert.ok(frame.lit.every(([x, y]) => x >= 191 && x <= 209 && y >= 190 && y <= 205),
    `${where}: lit pixels away from the ship`);
}

function controlled(page) {
  return page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
}

function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

test('the whole site is at most 200 KB, and its worker keeps every other file of it', async () => {
  const files = await filesIn(shippedSite);
  let total = 0;
  for (const file of files) total += (await stat(path.join(shippedSite, file))).size;
  assert.ok(total <= SiteLimit, `the site is ${total} bytes: ${files.join(', ')}`);
  for (const needed of ['index.html', 'ship.js', 'ship.wasm', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png']) {
    assert.ok(files.includes(needed), `the site has no ${needed}`);
  }
  const { build, files: kept } = await workerOf(shippedSite);
  assert.deepEqual(kept, files.filter((file) => file !== Worker));
  // The build is the version the page shows, and a hash of the files.
  const shown = (await readFile(path.join(shippedSite, 'index.html'), 'utf8')).match(/id="version">ship ([^<]+)</);
  assert.ok(shown, 'the page shows no version');
  assert.equal(build.slice(0, build.lastIndexOf('-')), shown[1]);
  assert.match(build.slice(build.lastIndexOf('-') + 1), /^[0-9a-f]{16}$/);
});

test('served by play-web\'s server, the site installs, and after one visit starts with the server stopped', async () => {
  const server = await serveWeb(shippedSite);
  let stopped = false;
  try {
    // The types and headers the site needs.
    const types = {
      'ship.wasm': ['application/wasm', null],
      'manifest.webmanifest': ['application/manifest+json', null],
      [Worker]: ['text/javascript', 'no-cache'],
      '': ['text/html; charset=utf-8', 'no-cache'],
    };
    for (const [file, [type, caching]] of Object.entries(types)) {
      const response = await fetch(server.url + file);
      assert.equal(response.status, 200, file);
      assert.deepEqual([response.headers.get('content-type'), response.headers.get('cache-control')],
        [type, caching], file || 'the folder');
    }

    const page = await openGame(chromium.browser, { url: server.url });
    await controlled(page);
    const cdp = await page.createCDPSession();
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);

    await server.stop();
    stopped = true;
    await page.reload();
    await page.waitForFunction(() => window.shipShown.length >= 2, { timeout: 15000 });
    await assertGameStarted(page, 'offline');
    assert.deepEqual(page.problems, []);
    await page.close();
  } finally {
    if (!stopped) await server.stop();
  }
});

test('where the browser gives the page no worker, the game runs all the same', async () => {
  const site = await serve(shippedSite);
  try {
    const cases = {
      'no service workers': () => { delete Navigator.prototype.serviceWorker; },
      'registration refused': () => {
        ServiceWorkerContainer.prototype.register = () => Promise.reject(new DOMException('refused', 'SecurityError'));
      },
    };
    for (const [where, withhold] of Object.entries(cases)) {
      const page = await openGame(chromium.browser, site, '', 1, [withhold]);
      await assertGameStarted(page, where);
      assert.deepEqual(page.problems, [], where);
      assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null, where);
      await page.close();
    }
  } finally {
    await site.close();
  }
});

test('a rebuilt site served in place of the old one runs at the second start, and the old build\'s files are gone', async () => {
  const scratch = await mkdtemp(path.join(tmpdir(), 'ship-update-'));
  const served = path.join(scratch, 'served');
  const rebuilt = path.join(scratch, 'rebuilt');
  let site;
  try {
    // The old build, a day old.
    await cp(shippedSite, served, { recursive: true });
    const dayAgo = new Date(Date.now() - 24 * 3600 * 1000);
    for (const file of await filesIn(served)) await utimes(path.join(served, file), dayAgo, dayAgo);
    const old = await workerOf(served);
    site = await serve(served, { lastModified: true });

    const page = await openGame(chromium.browser, site);
    await controlled(page);
    const versionText = () => page.$eval('#version', (e) => e.textContent);
    const oldText = await versionText();
    assert.equal((await cacheNames(page)).length, 1);
    assert.ok((await cacheNames(page))[0].endsWith(` ${old.build}`), `the cache is ${await cacheNames(page)}`);

    // The new build: one page's text changed, at the same version, and its
    // worker written as the build writes it.
    await cp(shippedSite, rebuilt, { recursive: true });
    const index = path.join(rebuilt, 'index.html');
    const newText = `${oldText} rebuilt`;
    await writeFile(index, (await readFile(index, 'utf8')).replace(`>${oldText}<`, `>${newText}<`));
    const version = old.build.slice(0, old.build.lastIndexOf('-'));
    await promisify(execFile)(process.env.CMAKE ?? 'cmake', [
      `-DSITE=${rebuilt}`, `-DVERSION=${version}`,
      `-DTEMPLATE=${path.join(source, 'site/service_worker.js')}`,
      '-P', path.join(source, 'site/site_worker.cmake')]);
    const fresh = await workerOf(rebuilt);
    assert.notEqual(fresh.build, old.build, 'a page with other bytes is the same build');
    assert.ok(fresh.build.startsWith(`${version}-`));
    assert.deepEqual(fresh.files, old.files);
    await cp(rebuilt, served, { recursive: true });

    // The first start may still run the old build; it finds the new one,
    // which takes the old one's place.
    await page.reload();
    await page.waitForFunction(() => window.shipShown.length >= 2, { timeout: 15000 });
    await page.waitForFunction(async (build) => {
      const names = await caches.keys();
      return names.length === 1 && names[0].endsWith(` ${build}`);
    }, { timeout: 15000, polling: 100 }, fresh.build);

    // The second start runs it.
    await page.reload();
    await page.waitForFunction(() => window.shipShown.length >= 2, { timeout: 15000 });
    assert.equal(await versionText(), newText);
    await assertGameStarted(page, 'the new build');
    const names = await cacheNames(page);
    assert.equal(names.length, 1, `caches: ${names}`);
    assert.ok(names[0].endsWith(` ${fresh.build}`), `caches: ${names}`);
    assert.deepEqual(page.problems, []);
    await page.close();
  } finally {
    await site?.close();
    await rm(scratch, { recursive: true, force: true });
  }
});
