// The browser engines the page is played in, each behind the same page
// driver, so that a test is written once and run in every one of them.
//
// launchEngine(name) starts one: 'chromium' (Debian's, headless) or
// 'firefox' (Debian's ESR, headless, over WebDriver BiDi). It resolves to
// { name, browser, newPage(), close() }; `browser` is puppeteer's Browser
// where puppeteer drives the engine (Chromium and Firefox).
//
// The page driver is the part of puppeteer's Page that the page's tests
// use, and puppeteer's own Page is it in Chromium and Firefox:
//   setViewport({ width, height, deviceScaleFactor }), goto(url), title(),
//   evaluate(fn, ...args), waitForFunction(fn, { timeout }, ...args),
//   evaluateOnNewDocument(fn), on('pageerror' | 'console', handler),
//   keyboard.down(key) / up(key) / press(key) (puppeteer's key names),
//   mouse.move(x, y, { steps }) / down() / up(),
//   close().
// Whatever else a test does with a page (phone emulation through
// Chromium's DevTools, a second tab) it does only in the engines that offer
// it, and elsewhere it skips itself and says why (onlyIn).
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { launchChromium as launchChromiumBrowser } from './game_page.mjs';

export const Engines = ['chromium', 'firefox'];

// The engine this run of a test file plays in: $SHIP_ENGINE (CTest sets it
// per registration), Chromium when unset.
export const engineName = process.env.SHIP_ENGINE || 'chromium';
if (!Engines.includes(engineName)) {
  throw new Error(`SHIP_ENGINE is '${engineName}': use ${Engines.join(', ')}`);
}

// For a test that needs what only some engines offer: `skip` for
// node:test's test(), false where the test runs.
export function onlyIn(names, why) {
  return names.includes(engineName) ? false : `${why}: ${names.join(', ')} only`;
}

export async function launchEngine(name = engineName) {
  switch (name) {
    case 'chromium': return launchChromium();
    case 'firefox': return launchFirefox();
    default: throw new Error(`no browser engine '${name}': use ${Engines.join(', ')}`);
  }
}

// A puppeteer browser on a fresh profile that goes when it closes.
async function puppeteerEngine(name, launch) {
  const profile = await mkdtemp(path.join(tmpdir(), `ship-${name}-`));
  const browser = await puppeteer.launch({ ...launch, headless: true, userDataDir: profile });
  return {
    name,
    browser,
    newPage: () => browser.newPage(),
    async close() {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Chromium as game_page.mjs has always launched it.
async function launchChromium() {
  const chromium = await launchChromiumBrowser();
  return { name: 'chromium', newPage: () => chromium.browser.newPage(), ...chromium };
}

// Debian's Firefox ESR over WebDriver BiDi. Puppeteer writes its own
// preferences into the profile (no updates, no telemetry, no first-run
// pages); running as root needs nothing more when headless.
function launchFirefox() {
  return puppeteerEngine('firefox', {
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
  });
}
