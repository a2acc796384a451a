// What the browser tests share: a static file server for a built site, a
// headless Chromium from Debian's package, and the game's page watched
// through the frames it puts on its canvas.
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webBuild = process.env.SHIP_WEB_BUILD ?? path.resolve(here, '../../build-web');
// The page as shipped, and the same page whose program can preload shots.
export const shippedSite = path.join(webBuild, 'site');
export const testSite = path.join(webBuild, 'test-site');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Serves `dir` on a free port of the loopback address; resolves to
// { url, close }. With `lastModified`, as a plain static host does: each
// file with the Last-Modified of its time on disk and no Cache-Control
// (which lets a browser keep an old file for a tenth of its age), and a 304
// to a request whose copy is as new.
export async function serve(dir, { lastModified = false } = {}) {
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dir, path.normalize(name.endsWith('/') ? `${name}index.html` : name));
    try {
      const headers = { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' };
      if (lastModified) {
        const modified = new Date(Math.floor((await stat(file)).mtimeMs / 1000) * 1000);
        headers['last-modified'] = modified.toUTCString();
        const since = Date.parse(request.headers['if-modified-since'] ?? '');
        if (since >= modified.getTime()) {
          response.writeHead(304, headers).end();
          return;
        }
      }
      const body = await readFile(file);
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// Debian's Chromium, headless, on a fresh profile; it never fetches
// anything of its own.
export async function launchChromium() {
  const profile = await mkdtemp(path.join(tmpdir(), 'ship-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// For a test file played in Chromium on the shipped site: resolves, in its
// tests, to { chromium, site }, started before the first and stopped after
// the last.
export function chromiumOnSite() {
  const suite = {};
  before(async () => {
    suite.chromium = await launchChromium();
    suite.site = await serve(shippedSite);
  });
  after(async () => {
    await suite.site?.close();
    await suite.chromium?.close();
  });
  return suite;
}

// Put into the page before its own scripts: every frame the game shows is
// one putImageData, so wrapping it sees each frame as it goes to the canvas.
// window.shipShown gets [start, duration] (ms) of every one; while
// window.shipRecord is an array, it also gets each frame's lit pixels as
// [x, y, colour] (colour 0xRRGGBB).
export function watchFrames() {
  window.shipShown = [];
  window.shipRecord = null;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    const start = performance.now();
    const result = put.call(this, image, ...rest);
    window.shipShown.push([start, performance.now() - start]);
    if (window.shipRecord) {
      const words = new Uint32Array(image.data.buffer, image.data.byteOffset, image.width * image.height);
      const lit = [];
      for (let i = 0; i < words.length; i++) {
        const rgba = words[i];
        if ((rgba & 0xffffff) !== 0) {
          const colour = ((rgba & 0xff) << 16) | (rgba & 0xff00) | ((rgba >> 16) & 0xff);
          lit.push([i % image.width, Math.floor(i / image.width), colour]);
        }
      }
      window.shipRecord.push({ width: image.width, height: image.height, lit });
    }
    return result;
  };
}

// What a page reports from now on, in page.problems: its errors, thrown or
// written to the console. Returns the page.
export function heedProblems(page) {
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(message.text());
  });
  return page;
}

// Opens the game from `site` (a serve() result) in a new tab, on a screen of
// `deviceScaleFactor` screen pixels a CSS pixel, and waits for its first
// frames; `beforeLoad` functions run in the page before its own scripts.
// page.problems collects the errors the page reports, page.frameWork the
// probe's [arrival, ms] of each frame's work.
export async function openGame(browser, site, query = '', deviceScaleFactor = 1, beforeLoad = []) {
  const page = heedProblems(await browser.newPage());
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor });
  // And the test program's figures.
  page.frameWork = [];
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('frame-work ')) page.frameWork.push([Date.now(), Number(text.split(' ')[1])]);
  });
  await page.evaluateOnNewDocument(watchFrames);
  for (const script of beforeLoad) await page.evaluateOnNewDocument(script);
  await page.goto(`${site.url}index.html${query}`);
  await waitForFrames(page, 2);
  return page;
}

export async function framesShown(page) {
  return page.evaluate(() => window.shipShown.length);
}

// Waits until `count` more frames have been shown.
export async function waitForFrames(page, count) {
  const target = (await framesShown(page)) + count;
  await page.waitForFunction((n) => window.shipShown.length >= n, { timeout: 15000 }, target);
}

// Records the lit pixels of every frame shown while `during` runs, and of
// `after` more frames; resolves to the list of frames.
export async function recordFrames(page, during, after = 0) {
  await page.evaluate(() => {
    window.shipRecord = [];
  });
  await during();
  if (after > 0) await waitForFrames(page, after);
  return page.evaluate(() => {
    const frames = window.shipRecord;
    window.shipRecord = null;
    return frames;
  });
}

// The picture on the canvas now, read back from it: its size and lit pixels.
export async function picture(page) {
  await page.evaluate(() => {
    window.shipRecord = [];
  });
  await waitForFrames(page, 1);
  return page.evaluate(() => {
    const frame = window.shipRecord.at(-1);
    window.shipRecord = null;
    return frame;
  });
}

// A picture as its size and lit pixels [x, y, 0xRRGGBB], from RGBA bytes.
export function litPixels(width, height, rgba) {
  const lit = [];
  for (let i = 0; i < width * height; i++) {
    const colour = (rgba[i * 4] << 16) | (rgba[i * 4 + 1] << 8) | rgba[i * 4 + 2];
    if (colour !== 0) lit.push([i % width, Math.floor(i / width), colour]);
  }
  return { width, height, lit };
}

// A PNG file's pixels, decoded by the browser with no colour conversion.
export async function pngPicture(browser, file) {
  const page = await browser.newPage();
  const base64 = (await readFile(file)).toString('base64');
  const { width, height, rgba } = await page.evaluate(async (data) => {
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const image = context.getImageData(0, 0, bitmap.width, bitmap.height);
    return { width: bitmap.width, height: bitmap.height, rgba: Array.from(image.data) };
  }, base64);
  await page.close();
  return litPixels(width, height, rgba);
}

export const Red = 0xff0000;
export const White = 0xffffff;

// Angles frame by frame as one turn that goes on past a half turn, not
// back from pi to -pi: a busy machine may hold a key for more frames.
export function unwound(angles) {
  const turned = [angles[0]];
  for (let i = 1; i < angles.length; i++) {
    const step = angles[i] - angles[i - 1];
    turned.push(turned[i - 1] + step - 2 * Math.PI * Math.round(step / (2 * Math.PI)));
  }
  return turned;
}

// The ship's outline among a frame's lit pixels: which way its nose points,
// in radians clockwise from up, from the red sides against the white base.
export function noseAngle(frame, near = { x: 200, y: 200 }, reach = 14) {
  const mine = frame.lit.filter(([x, y]) => Math.abs(x - near.x) <= reach && Math.abs(y - near.y) <= reach);
  const mean = (colour) => {
    const of = mine.filter((p) => p[2] === colour);
    return {
      x: of.reduce((sum, p) => sum + p[0], 0) / of.length,
      y: of.reduce((sum, p) => sum + p[1], 0) / of.length,
    };
  };
  const red = mean(Red);
  const white = mean(White);
  return Math.atan2(red.x - white.x, white.y - red.y);
}

export function samePicture(a, b) {
  return a.width === b.width && a.height === b.height && JSON.stringify(a.lit) === JSON.stringify(b.lit);
}

// Every frame after the first `settle` is the same picture as the last.
export function standsStill(frames, settle = 2) {
  const last = frames.at(-1);
  return frames.slice(settle).every((frame) => samePicture(frame, last));
}

// Shots are the lit pixels away from the ship at the centre, in 4-pixel
// crosses; each one's centre.
export function shotsIn(frame) {
  const away = frame.lit.filter(([x, y]) => Math.abs(x - 200) > 12 || Math.abs(y - 200) > 12);
  return away.filter(([x, y]) => away.some(([u, v]) => u === x - 1 && v === y + 1) &&
    away.some(([u, v]) => u === x + 1 && v === y + 1)).map(([x, y]) => [x, y + 1]);
}
