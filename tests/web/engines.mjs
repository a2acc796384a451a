// The browser engines the page is played in, each behind the same page
// driver, so that a test is written once and run in every one of them.
//
// launchEngine(name) starts one: 'chromium' (Debian's, headless). It
// resolves to { name, browser, newPage(), close() }; `browser` is
// puppeteer's Browser where puppeteer drives the engine.
//
// The page driver is the part of puppeteer's Page that the page's tests
// use, and puppeteer's own Page is it where puppeteer drives the engine:
//   setViewport({ width, height, deviceScaleFactor }), goto(url), title(),
//   evaluate(fn, ...args), waitForFunction(fn, { timeout }, ...args),
//   evaluateOnNewDocument(fn), on('pageerror' | 'console', handler),
//   keyboard.down(key) / up(key) / press(key) (puppeteer's key names),
//   mouse.move(x, y, { steps }) / down() / up(),
//   close().
// Whatever else a test does with a page (phone emulation through
// Chromium's DevTools, a second tab) it does only in the engines that offer
// it.
import { launchChromium as launchChromiumBrowser } from './game_page.mjs';

export const Engines = ['chromium'];

// The engine this run of a test file plays in: $SHIP_ENGINE (CTest sets it
// per registration), Chromium when unset.
export const engineName = process.env.SHIP_ENGINE || 'chromium';
if (!Engines.includes(engineName)) {
  throw new Error(`SHIP_ENGINE is '${engineName}': use ${Engines.join(', ')}`);
}

export async function launchEngine(name = engineName) {
  switch (name) {
    case 'chromium': return launchChromium();
    default: throw new Error(`no browser engine '${name}': use ${Engines.join(', ')}`);
  }
}

// Chromium as game_page.mjs has always launched it.
async function launchChromium() {
  const chromium = await launchChromiumBrowser();
  return { name: 'chromium', newPage: () => chromium.browser.newPage(), ...chromium };
}
