// The page on a phone, as the touch and layout tests open it: Chromium's
// phone emulation with a touch screen, driven over its DevTools protocol.
import assert from 'node:assert/strict';
import { waitForFrames, watchFrames } from './game_page.mjs';

export const Controls = ['Turn left', 'Turn right', 'Thrust', 'Fire'];

// The box of the button named `name` (its accessible name), or null when
// there is none or it is not shown.
export async function buttonBox(page, name) {
  const button = await page.$(`aria/${name}[role="button"]`);
  return button ? button.boundingBox() : null;
}

// A new tab on a phone of `width` x `height` CSS pixels, 3 screen pixels a
// CSS pixel, with a touch screen. page.touch(type, points) sends one touch
// event of Chromium's input (type touchStart, touchMove, touchEnd or
// touchCancel; points [{ x, y, id }]).
export async function phonePage(browser, width = 844, height = 390) {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 3, mobile: true });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  page.cdp = cdp;
  page.touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(error.message));
  return page;
}

// Opens the game from `site` on a phone (phonePage) and waits for its first
// frames; page.at[name] is the centre and box of each touch control.
export async function openPhone(browser, site, width = 844, height = 390) {
  const page = await phonePage(browser, width, height);
  await page.evaluateOnNewDocument(watchFrames);
  await page.goto(`${site.url}index.html`);
  await waitForFrames(page, 2);
  page.at = {};
  for (const name of Controls) {
    const box = await buttonBox(page, name);
    assert.ok(box, `no button named "${name}" is shown`);
    page.at[name] = { x: box.x + box.width / 2, y: box.y + box.height / 2, box };
  }
  return page;
}
