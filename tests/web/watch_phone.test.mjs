// The viewer on a phone, held upright and turned sideways: the page is as
// wide as the phone and never scrolls sideways, the whole picture is on the
// screen (shrunk smoothly where the session's window is larger than the
// screen, in whole pixels where it fits), every control is big enough for
// a finger, and turned sideways the controls stand beside the picture.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';
import { chromiumOnSite } from './game_page.mjs';
import { phonePage } from './phone.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
// A finger's least target, in CSS pixels a side.
const FingerSize = 44;

// 413 x 380 at first, then 300 x 250 and 500 x 420: larger than either way
// of holding a phone.
const large = await readFile(path.join(here, 'desktop_session.script'));
const suite = chromiumOnSite();

const link = (script) => `watch.html#s=${deflateRawSync(script).toString('base64url')}`;

// The viewer's layout on the phone: the viewport and how far it scrolls,
// the zoom, the canvas (its box, the whole-pixel size it asked for, its
// smoothing) and the box of every control shown.
function layout(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height, right: r.right + scrollX, bottom: r.bottom + scrollY };
    };
    return {
      viewport: [innerWidth, innerHeight],
      scrolled: scrollY,
      scale: visualViewport.scale,
      sideways: document.documentElement.scrollWidth - innerWidth,
      canvas: box(canvas),
      asked: [parseFloat(canvas.style.width), parseFloat(canvas.style.height)],
      rendering: getComputedStyle(canvas).imageRendering,
      controls: [...document.querySelectorAll('button, input, select, a')]
        .filter((control) => control.getClientRects().length > 0)
        .map((control) => ({ name: control.getAttribute('aria-label') || control.textContent.trim() || control.id, ...box(control) })),
    };
  });
}

const phones = [[390, 844], [844, 390]];

test('on a phone either way up the viewer fits the screen: no zooming out, no sideways scroll, controls a finger can hit', async () => {
  for (const [width, height] of phones) {
    const page = await phonePage(suite.chromium.browser, width, height);
    await page.goto(suite.site.url + link(large));
    await page.waitForFunction(() => !document.getElementById('view').hidden, { timeout: 15000 });
    const seen = await layout(page);
    const what = `${width} x ${height}`;
    assert.deepEqual([seen.viewport[0], seen.scale, seen.sideways], [width, 1, 0], `${what}: the layout viewport`);
    const { canvas } = seen;
    assert.ok(canvas.x >= 0 && canvas.right <= width && canvas.y >= seen.scrolled
      && canvas.bottom <= seen.scrolled + height, `${what}: the picture is off the screen: ${JSON.stringify(canvas)}`);
    // Shrunk, and smoothly, as the session's window is larger than the screen.
    assert.ok(canvas.width < seen.asked[0] || canvas.height < seen.asked[1], `${what}: not shrunk`);
    assert.equal(seen.rendering, 'auto', `${what}: a shrunk picture is drawn in whole pixels`);
    for (const control of seen.controls) {
      assert.ok(control.width >= FingerSize && control.height >= FingerSize,
        `${what}: "${control.name}" is ${control.width} x ${control.height}`);
      assert.ok(control.x >= 0 && control.right <= width, `${what}: "${control.name}" is off the screen`);
    }
    const play = seen.controls.find((control) => control.name === 'Play');
    if (width > height) {
      // Beside the picture, within its height.
      assert.ok(play.x >= canvas.right && play.y < canvas.bottom, `${what}: Play is not beside the picture`);
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

test('on a phone a session that fits is shown in whole pixels, 3 screen pixels a game pixel', async () => {
  const small = Buffer.from('start 0\nsize 100 80\nwait 30\nwait 30\n');
  for (const [width, height] of phones) {
    const page = await phonePage(suite.chromium.browser, width, height);
    await page.goto(suite.site.url + link(small));
    await page.waitForFunction(() => !document.getElementById('view').hidden, { timeout: 15000 });
    const seen = await layout(page);
    assert.deepEqual([seen.canvas.width, seen.canvas.height], [100, 80], `${width} x ${height}`);
    assert.equal(seen.rendering, 'pixelated');
    await page.close();
  }
});
