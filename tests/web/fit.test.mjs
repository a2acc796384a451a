// The page fits the screen: on a phone, in both orientations and after
// turning it, the field is the whole visible screen in whole screen pixels a
// game pixel, and nothing scrolls; the full-screen button does the same on
// a computer.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launchChromium, openGame, picture, serve, shippedSite, waitForFrames } from './game_page.mjs';
import { Controls, buttonBox, openPhone } from './phone.mjs';

let chromium;
let site;
before(async () => {
  chromium = await launchChromium();
  site = await serve(shippedSite);
});
after(async () => {
  await site?.close();
  await chromium?.close();
});

// The page's layout as it stands: the viewport, how far the page could
// scroll, the canvas's size in game pixels and its box in screen pixels.
function layout(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const ratio = devicePixelRatio;
    return {
      viewport: [innerWidth, innerHeight],
      scrolls: [document.documentElement.scrollWidth - innerWidth, document.documentElement.scrollHeight - innerHeight],
      canvas: [canvas.width, canvas.height],
      screen: [box.left * ratio, box.top * ratio, box.width * ratio, box.height * ratio].map((v) => Math.round(v * 64) / 64),
      screenSize: [innerWidth * ratio, innerHeight * ratio],
    };
  });
}

// The field fills the screen: its game pixels are `across` screen pixels a
// side, whole, from the top left corner, and less than one game pixel is
// left over at the right and the bottom. The game draws at that size.
async function assertFills(page, across, where) {
  await waitForFrames(page, 2);
  const seen = await layout(page);
  assert.deepEqual(seen.scrolls, [0, 0], `${where}: the page can scroll`);
  const [left, top, width, height] = seen.screen;
  assert.deepEqual([left, top], [0, 0], `${where}: the field does not start at the corner`);
  assert.deepEqual([width, height], seen.canvas.map((n) => n * across),
    `${where}: ${seen.canvas} game pixels on ${width} x ${height} screen pixels`);
  for (const i of [0, 1]) {
    const spare = seen.screenSize[i] - seen.screen[2 + i];
    assert.ok(spare >= 0 && spare < across, `${where}: ${spare} screen pixels spare across axis ${i}`);
  }
  const frame = await picture(page);
  assert.deepEqual([frame.width, frame.height], seen.canvas, `${where}: the game draws at another size`);
  return seen;
}

test('on a phone the field fills the screen in both orientations, and turning the phone re-fits it', async () => {
  for (const [width, height] of [[844, 390], [390, 844]]) {
    const page = await openPhone(chromium.browser, site, width, height);
    const where = `${width} x ${height}`;
    const seen = await assertFills(page, 3, where);
    // One game pixel a CSS pixel at 3 screen pixels a CSS pixel.
    assert.deepEqual(seen.canvas, [width, height]);
    // The controls are on the screen, clear of the field's middle third.
    for (const name of Controls) {
      const box = page.at[name].box;
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height,
        `${where}: ${name} is off the screen`);
      const overMiddle = box.x < (2 * width) / 3 && box.x + box.width > width / 3 &&
        box.y < (2 * height) / 3 && box.y + box.height > height / 3;
      assert.ok(!overMiddle, `${where}: ${name} is over the middle of the field`);
    }
    // Turned the other way.
    await page.cdp.send('Emulation.setDeviceMetricsOverride', {
      width: height, height: width, deviceScaleFactor: 3, mobile: true,
      screenOrientation: width > height ? { type: 'portraitPrimary', angle: 0 } : { type: 'landscapePrimary', angle: 90 },
    });
    const turned = await assertFills(page, 3, `${where} turned`);
    assert.deepEqual(turned.canvas, [height, width]);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

test('the full-screen button makes the field the whole screen, and leaving full screen gives back the window', async () => {
  const page = await openGame(chromium.browser, site, '', 2);
  assert.ok(await page.evaluate(() => document.fullscreenEnabled));
  const button = await buttonBox(page, 'Full screen');
  assert.ok(button && button.width >= 44 && button.height >= 44, `the button is ${JSON.stringify(button)}`);
  await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
  const full = await assertFills(page, 2, 'full screen');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas', 'the canvas lost the keyboard');
  // In full screen the button stays, in its corner.
  const corner = await buttonBox(page, 'Full screen');
  assert.ok(corner && corner.y < 100 && corner.x > full.viewport[0] / 2, `the button is at ${JSON.stringify(corner)}`);
  await page.mouse.click(corner.x + corner.width / 2, corner.y + corner.height / 2);
  await page.waitForFunction(() => document.fullscreenElement === null);
  await waitForFrames(page, 2);
  assert.deepEqual((await layout(page)).canvas, [413, 380]);
  await page.close();
});
