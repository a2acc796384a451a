// The browser engines the page is played in, each behind the same page
// driver, so that a test is written once and run in every one of them.
//
// launchEngine(name) starts one: 'chromium' (Debian's, headless), 'firefox'
// (Debian's ESR, headless, over WebDriver BiDi) or 'webkit' (the MiniBrowser
// of Debian's WebKitGTK under its own Xvfb, over W3C WebDriver). It resolves
// to { name, browser, newPage(), close() }; `browser` is puppeteer's Browser
// where puppeteer drives the engine (Chromium and Firefox), null otherwise.
//
// The page driver is the part of puppeteer's Page that the page's tests
// use, and puppeteer's own Page is it in Chromium and Firefox:
//   setViewport({ width, height, deviceScaleFactor }), goto(url), title(),
//   evaluate(fn, ...args), waitForFunction(fn, { timeout }, ...args),
//   evaluateOnNewDocument(fn), on('pageerror' | 'console', handler),
//   keyboard.down(key) / up(key) / press(key) (puppeteer's key names),
//   mouse.move(x, y, { steps }) / down() / up(),
//   close().
// WebKitPage below is the same over WebDriver. Whatever else a test does
// with a page (phone emulation through Chromium's DevTools, a second tab)
// it does only in the engines that offer it, and elsewhere it skips itself
// and says why (onlyIn).
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { Builder, Key, Origin } from 'selenium-webdriver';
import { launchChromium as launchChromiumBrowser } from './game_page.mjs';

export const Engines = ['chromium', 'firefox', 'webkit'];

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
    case 'webkit': return launchWebKit();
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

// Debian's Firefox ESR over WebDriver BiDi, or the Firefox $FIREFOX names.
// Puppeteer writes its own preferences into the profile (no updates, no
// telemetry, no first-run pages); running as root needs nothing more when
// headless.
async function launchFirefox() {
  const engine = await puppeteerEngine('firefox', {
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
  });
  return { ...engine, newPage: async () => sizedWithoutOrientation(await engine.newPage()) };
}

// Puppeteer sets a Firefox page's viewport with two BiDi commands: its size
// and the screen's orientation. A Firefox that does not know the second
// (ESR 140, as Debian 12 has it without its security suite) answers it with
// "unknown command"; the size alone is then set, through the same BiDi
// command puppeteer sends, which is all the tests ask of a viewport.
function sizedWithoutOrientation(page) {
  const setViewport = page.setViewport.bind(page);
  page.setViewport = async (viewport) => {
    try {
      await setViewport(viewport);
    } catch (error) {
      if (!(error.message.includes('emulation.setScreenOrientationOverride')
        && error.message.includes('unknown command'))) throw error;
      await page.mainFrame().browsingContext.setViewport({
        viewport: { width: viewport.width, height: viewport.height },
        devicePixelRatio: viewport.deviceScaleFactor || null,
      });
    }
  };
  return page;
}

// WebKitGTK's MiniBrowser, which Debian ships in the library's own folder.
function miniBrowser() {
  if (process.env.MINIBROWSER) return process.env.MINIBROWSER;
  for (const dir of ['/usr/lib', ...readdirSync('/usr/lib').map((d) => path.join('/usr/lib', d))]) {
    for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0']) {
      const file = path.join(dir, api, 'MiniBrowser');
      if (existsSync(file)) return file;
    }
  }
  throw new Error('no MiniBrowser in /usr/lib/*/webkit2gtk-4.*/ (Debian: libwebkit2gtk-4.1-0), nor $MINIBROWSER');
}

// A child process that is gone once close() resolves; a failure to start
// rejects `started` with what it said.
function child(command, args, options) {
  const process_ = spawn(command, args, { ...options, stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  process_.stderr.on('data', (chunk) => { said = (said + chunk).slice(-2000); });
  const exited = new Promise((resolve) => process_.on('exit', resolve));
  const failed = new Promise((resolve, reject) => {
    process_.on('error', (error) => reject(new Error(`${command}: ${error.message}`)));
    exited.then((status) => reject(new Error(`${command} stopped (${status}): ${said.trim()}`)));
  });
  failed.catch(() => {});
  return {
    process: process_,
    failed,
    async close() {
      if (process_.exitCode === null && process_.signalCode === null) process_.kill();
      await exited;
    },
  };
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function within(ms, what, promise) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} took over ${ms} ms`)), ms);
  });
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

// MiniBrowser has no headless mode: it gets an Xvfb of its own, and its
// home (settings, caches, website data) is a fresh folder.
async function launchWebKit() {
  const home = await mkdtemp(path.join(tmpdir(), 'ship-webkit-'));
  const parts = [];
  const close = async () => {
    for (const part of parts.reverse()) await part.close().catch(() => {});
    await rm(home, { recursive: true, force: true });
  };
  try {
    const xvfb = child(process.env.XVFB ?? 'Xvfb',
      ['-displayfd', '1', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
      { env: process.env });
    parts.push(xvfb);
    const display = await within(10000, 'Xvfb', Promise.race([xvfb.failed, new Promise((resolve) => {
      let out = '';
      xvfb.process.stdout.on('data', (chunk) => {
        out += chunk;
        if (out.includes('\n')) resolve(`:${out.trim()}`);
      });
    })]));

    const port = await freePort();
    const env = {
      ...process.env, DISPLAY: display, HOME: home, XDG_CONFIG_HOME: path.join(home, 'config'),
      XDG_CACHE_HOME: path.join(home, 'cache'), XDG_DATA_HOME: path.join(home, 'data'),
      XDG_RUNTIME_DIR: home, NO_AT_BRIDGE: '1', GTK_A11Y: 'none',
      // With no GPU, accelerated compositing goes through the X server's
      // software OpenGL, which on two cores holds a putImageData for tens
      // of milliseconds and the page under 35 frames a second. Painting
      // without it keeps what is measured the page's own work.
      WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    };
    const server = child(process.env.WEBKIT_DRIVER ?? 'WebKitWebDriver', [`--port=${port}`], { env });
    parts.push(server);
    const url = `http://127.0.0.1:${port}`;
    await within(15000, 'WebKitWebDriver', Promise.race([server.failed, (async () => {
      for (;;) {
        try {
          if ((await fetch(`${url}/status`)).ok) return;
        } catch {
          // Not listening yet.
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    })()]));

    const driver = await within(60000, 'a MiniBrowser session', new Builder()
      .disableEnvironmentOverrides()
      .usingServer(url)
      .withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
      })
      .build());
    parts.push({ close: () => within(15000, 'closing the MiniBrowser session', driver.quit()) });
    const page = new WebKitPage(driver);
    return {
      name: 'webkit',
      browser: null,
      // One window plays one page at a time: a new one takes the place of
      // any left open (by a test that failed half-way, say).
      async newPage() {
        if (page.open) await page.close();
        page.open = true;
        return page;
      },
      close,
    };
  } catch (error) {
    await close();
    throw error;
  }
}

// Puppeteer's key names, as WebDriver's key values.
const WebDriverKeys = {
  ArrowLeft: Key.ARROW_LEFT, ArrowUp: Key.ARROW_UP, ArrowRight: Key.ARROW_RIGHT,
  ArrowDown: Key.ARROW_DOWN, Control: Key.CONTROL, Shift: Key.SHIFT, Alt: Key.ALT,
  Enter: Key.ENTER, Escape: Key.ESCAPE, ' ': Key.SPACE, Tab: Key.TAB, PageDown: Key.PAGE_DOWN, End: Key.END,
};
function webDriverKey(name) {
  if (WebDriverKeys[name]) return WebDriverKeys[name];
  const letter = /^Key([A-Z])$/.exec(name);
  if (letter) return letter[1].toLowerCase();
  const digit = /^Digit([0-9])$/.exec(name);
  if (digit) return digit[1];
  throw new Error(`no WebDriver key for '${name}'`);
}

// What WebDriver cannot hear from the page on its own (its errors and its
// console) the page keeps in a list, which every call takes back with it.
function keepPageEvents() {
  if (window.shipDriverEvents) return;
  const events = [];
  window.shipDriverEvents = events;
  window.addEventListener('error', (e) => events.push({ kind: 'pageerror', text: e.message }));
  window.addEventListener('unhandledrejection', (e) => events.push({ kind: 'pageerror', text: String(e.reason) }));
  for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
    const write = console[type];
    console[type] = (...args) => {
      events.push({ kind: 'console', type, text: args.map(String).join(' ') });
      return write.apply(console, args);
    };
  }
}

// The page driver over W3C WebDriver. WebDriver has no hook before a
// document's own scripts, so what evaluateOnNewDocument() is given runs as
// soon as the page has loaded (the load of its HTML, before the game's
// program has compiled), and the page's events are heard from then on.
class WebKitPage {
  constructor(driver) {
    this.driver = driver;
    this.open = false;
    this.onLoad = [];
    this.handlers = { pageerror: [], console: [] };
    this.keyboard = {
      down: (key) => this.driver.actions({ async: true }).keyDown(webDriverKey(key)).perform(),
      up: (key) => this.driver.actions({ async: true }).keyUp(webDriverKey(key)).perform(),
      press: (key) => this.driver.actions({ async: true })
        .keyDown(webDriverKey(key)).keyUp(webDriverKey(key)).perform(),
    };
    // The mouse, in CSS pixels of the viewport.
    let at = { x: 0, y: 0 };
    const pointer = () => this.driver.actions({ async: true });
    this.mouse = {
      move: async (x, y, { steps = 1 } = {}) => {
        const from = at;
        for (let i = 1; i <= steps; i++) {
          const to = { x: from.x + ((x - from.x) * i) / steps, y: from.y + ((y - from.y) * i) / steps };
          await pointer().move({ x: Math.round(to.x), y: Math.round(to.y), origin: Origin.VIEWPORT }).perform();
        }
        at = { x, y };
      },
      down: () => pointer().press().perform(),
      up: () => pointer().release().perform(),
    };
  }

  on(event, handler) {
    if (!this.handlers[event]) throw new Error(`WebKitPage hears no '${event}'`);
    this.handlers[event].push(handler);
    return this;
  }

  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    if (deviceScaleFactor !== 1) throw new Error('WebDriver cannot set the screen pixels a CSS pixel');
    // The window's rectangle is its outside: leave room for MiniBrowser's
    // toolbar.
    await this.driver.manage().window().setRect({ x: 0, y: 0, width, height: height + 100 });
  }

  async evaluateOnNewDocument(fn) {
    this.onLoad.push(fn);
  }

  async goto(url) {
    await this.driver.get(url);
    await this.evaluate(keepPageEvents);
    for (const fn of this.onLoad) await this.evaluate(fn);
  }

  title() {
    return this.driver.getTitle();
  }

  // Runs `fn(...args)` in the page and resolves to what it returns (or
  // resolves to); args and result go as JSON.
  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      const events = () => (window.shipDriverEvents ? window.shipDriverEvents.splice(0) : []);
      Promise.resolve().then(() => (${fn.toString()})(...arguments[0])).then(
        (value) => done({ value: value === undefined ? null : value, events: events() }),
        (error) => done({ error: String(error && error.stack || error), events: events() }));`;
    const answer = await this.driver.executeAsyncScript(script, args);
    for (const event of answer.events) {
      if (event.kind === 'pageerror') {
        for (const handler of this.handlers.pageerror) handler(new Error(event.text));
      } else {
        const message = { type: () => event.type, text: () => event.text };
        for (const handler of this.handlers.console) handler(message);
      }
    }
    if (answer.error !== undefined) throw new Error(`in the page: ${answer.error}`);
    return answer.value ?? undefined;
  }

  // Resolves once `fn(...args)` is true in the page, polling there. The
  // test is written into the script the driver runs, not evaluated in the
  // page, whose policy allows no eval.
  async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
    await this.driver.manage().setTimeouts({ script: timeout + 10000 });
    const poll = `async (ms, given) => {
      const test = (${fn.toString()});
      const give = performance.now() + ms;
      while (!(await test(...given))) {
        if (performance.now() > give) return false;
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
      return true;
    }`;
    const waited = await this.evaluate({ toString: () => poll }, timeout, args);
    if (!waited) throw new Error(`waiting for ${fn} failed: ${timeout} ms exceeded`);
  }

  // Lets go of every key and leaves the window blank for the next page.
  async close() {
    this.open = false;
    this.onLoad = [];
    this.handlers = { pageerror: [], console: [] };
    await this.driver.actions().clear();
    await this.driver.get('about:blank');
  }
}
