// A session played on the page and saved with its "Save session" button is a
// replay script that the Linux ship-replay and the Windows one under Wine
// play to the same output, and whose last frame, drawn by ship-replay --png,
// is the picture the page showed when the session was saved.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  launchChromium, litPixels, openGame, pngPicture, serve, shippedSite, waitForFrames,
} from './game_page.mjs';
import { runProgram as run } from './run_program.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = process.env.SHIP_SOURCE ?? path.resolve(here, '../..');
const nativeReplay = process.env.SHIP_NATIVE_REPLAY ?? path.join(source, 'build/ship-replay');
const windowsBuild = process.env.SHIP_WINDOWS_BUILD ?? path.join(source, 'build-windows');
const windowsReplay = path.join(windowsBuild, 'ship-replay.exe');
const wine = process.env.SHIP_WINE ?? '/usr/lib/wine/wine64';
const Flags = ['--shots', '--draw'];

let chromium;
let site;
let downloads;
before(async () => {
  chromium = await launchChromium();
  site = await serve(shippedSite);
  downloads = await mkdtemp(path.join(tmpdir(), 'ship-session-'));
});
after(async () => {
  await site?.close();
  await chromium?.close();
  if (downloads) await rm(downloads, { recursive: true, force: true });
});

async function hold(page, key, frames) {
  await page.keyboard.down(key);
  await waitForFrames(page, frames);
  await page.keyboard.up(key);
}

async function waitForFile(file) {
  for (let tries = 0; tries < 200 && !existsSync(file); tries++) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.ok(existsSync(file), `the download never arrived as ${file}`);
}

test('a session saved from the page replays the same on Linux and Windows, to the picture the page showed', async () => {
  assert.ok(existsSync(windowsReplay),
    `${windowsReplay} is missing: the Windows build (tools/build-windows.sh) comes first`);
  const cdp = await chromium.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

  const page = await openGame(chromium.browser, site);
  // Turning, thrust, a shot fired while turning, then the window resized as
  // a player would (the page's window, and the game's frame dragged
  // smaller), and a few frames of the ship and the shot moving on.
  await hold(page, 'ArrowRight', 4);
  await hold(page, 'ArrowUp', 5);
  await page.keyboard.down('ArrowLeft');
  await hold(page, 'Control', 2);
  await page.keyboard.up('ArrowLeft');
  await page.setViewport({ width: 700, height: 520 });
  await page.evaluate(() => {
    const frame = document.getElementById('frame');
    frame.style.width = '331px';
    frame.style.height = '290px';
  });
  await waitForFrames(page, 6);

  // Saved just after a frame went to the canvas, while the game waits for
  // the page before its next pass: the script must hold that frame's pass,
  // which the recorder has not finished yet. The picture is read and the
  // button clicked in the same task, so no frame can come between them.
  const button = await page.$('::-p-aria([name="Save session"][role="button"])');
  assert.ok(button, 'the page has no "Save session" button');
  const shown = await page.evaluate((save) => new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    const context = canvas.getContext('2d');
    context.putImageData = function (...args) {
      delete context.putImageData;
      CanvasRenderingContext2D.prototype.putImageData.apply(this, args);
      queueMicrotask(() => {
        const image = context.getImageData(0, 0, canvas.width, canvas.height);
        save.click();
        resolve({ width: image.width, height: image.height, rgba: Array.from(image.data) });
      });
    };
  }), button);
  const saved = path.join(downloads, 'ship-session.script');
  await waitForFile(saved);
  const script = await readFile(saved);
  const text = script.toString();
  assert.deepEqual(page.problems, []);
  await page.close();

  for (const line of ['down 39', 'down 38', 'down 37', 'down 17', 'up 17', 'size 331 290']) {
    assert.ok(text.split('\n').includes(line), `the script has no "${line}":\n${text}`);
  }

  const wineEnv = { ...process.env, WINEPREFIX: path.join(windowsBuild, 'wine-prefix'), WINEDEBUG: '-all' };
  const pictures = path.join(downloads, 'frames');
  const [native, windows, drawn] = await Promise.all([
    run(nativeReplay, Flags, script),
    run(wine, [windowsReplay, ...Flags], script, wineEnv),
    run(nativeReplay, ['--png', pictures], script),
  ]);
  for (const [name, result] of [['native', native], ['Windows', windows], ['--png', drawn]]) {
    assert.equal(result.status, 0, `the ${name} replay failed: ${result.stderr}`);
  }
  assert.ok(native.stdout.length > 0);
  assert.ok(native.stdout.equals(windows.stdout), 'the Linux and Windows replays print different output');

  const last = (await readdir(pictures)).filter((name) => name.endsWith('.png')).sort().at(-1);
  const replayed = await pngPicture(chromium.browser, path.join(pictures, last));
  const onPage = litPixels(shown.width, shown.height, shown.rgba);
  assert.deepEqual([replayed.width, replayed.height], [331, 290]);
  assert.ok(onPage.lit.length > 0, 'the page showed an empty field');
  assert.deepEqual(onPage, replayed, `the page's picture is not ${last}`);
});
