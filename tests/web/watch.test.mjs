// The viewer (watch.html) against ship-replay --png: a session recorded on
// the desktop with ship-record, opened from a link and from a file, shows at
// every frame visited, forward and back, exactly the picture ship-replay
// draws of it. The game page's "Share link" gives a link the viewer plays,
// copied or shown, on a phone too. Its clip buttons save and share
// ship-replay --gif's bytes. Bad links and files each get one line, play
// nothing, and leave the page ready for the next file.
import assert from 'node:assert/strict';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import {
  heedProblems, launchChromium, openGame, pngPicture, serve, shippedSite, testSite, waitForFrames,
} from './game_page.mjs';
import { buttonBox, openPhone } from './phone.mjs';
import { runProgram as run } from './run_program.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = process.env.SHIP_SOURCE ?? path.resolve(here, '../..');
const nativeReplay = process.env.SHIP_NATIVE_REPLAY ?? path.join(source, 'build/ship-replay');
// Played by hand in ship-record's window: turns, thrust, shots, the window
// made smaller and then larger.
const sessionFile = path.join(here, 'desktop_session.script');

let chromium;
let site;
let work;
let session;
// ship-replay --png's pictures of the session: frame number -> file.
let drawn;
before(async () => {
  chromium = await launchChromium();
  site = await serve(shippedSite);
  work = await mkdtemp(path.join(tmpdir(), 'ship-watch-'));
  session = await readFile(sessionFile);
  const pictures = path.join(work, 'frames');
  const result = await run(nativeReplay, ['--png', pictures], session);
  assert.equal(result.status, 0, `ship-replay --png failed: ${result.stderr}`);
  drawn = new Map((await readdir(pictures)).map((name) => [Number(/\d+/.exec(name)[0]), path.join(pictures, name)]));
});
after(async () => {
  await site?.close();
  await chromium?.close();
  if (work) await rm(work, { recursive: true, force: true });
});

function linkTo(script, frame) {
  const encoded = deflateRawSync(script).toString('base64url');
  return `watch.html#s=${encoded}${frame ? `&f=${frame}` : ''}`;
}

async function openViewer(address = 'watch.html') {
  const page = heedProblems(await chromium.browser.newPage());
  await page.goto(site.url + address);
  return page;
}

// What the page shows: the one line, whether a session is on view, the
// frame counter and the canvas's picture.
async function shown(page) {
  const state = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const image = canvas.width && canvas.height
      ? canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height) : null;
    return {
      message: document.getElementById('message').textContent,
      viewing: !document.getElementById('view').hidden,
      position: document.getElementById('position').textContent,
      width: canvas.width,
      height: canvas.height,
      rgba: image ? Array.from(image.data) : [],
    };
  });
  const lit = [];
  for (let i = 0; i < state.width * state.height; i++) {
    const colour = (state.rgba[i * 4] << 16) | (state.rgba[i * 4 + 1] << 8) | state.rgba[i * 4 + 2];
    if (colour !== 0) lit.push([i % state.width, Math.floor(i / state.width), colour]);
  }
  return { ...state, rgba: undefined, picture: { width: state.width, height: state.height, lit } };
}

async function waitForSession(page) {
  await page.waitForFunction(() => !document.getElementById('view').hidden ||
    document.getElementById('message').textContent !== '', { timeout: 15000 });
}

// The viewer's worker draws the frames: waits until frame `frame` of
// `frames` is the one on the canvas.
async function showing(page, frame, frames) {
  await page.waitForFunction((text) => document.getElementById('position').textContent === text,
    { timeout: 15000 }, `frame ${frame} of ${frames}`);
}

async function seekTo(page, frame) {
  await page.evaluate((n) => {
    const seek = document.getElementById('seek');
    seek.value = String(n);
    seek.dispatchEvent(new Event('input'));
  }, frame);
}

// The first frames of the session's window at a new size, from the sizes
// of ship-replay's pictures (a PNG's width and height are at bytes 16 and 20).
async function resizedFrames() {
  const sizes = await Promise.all([...drawn.keys()].sort((a, b) => a - b).map(async (n) => {
    const bytes = await readFile(drawn.get(n));
    return [n, bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
  }));
  const resized = sizes.filter(([, w, h], i) => i > 0 && (w !== sizes[i - 1][1] || h !== sizes[i - 1][2]))
    .map(([n]) => n);
  assert.ok(resized.length >= 2, 'the session should resize its window twice');
  return resized;
}

// The frame on view is ship-replay's picture of frame `frame`, or, for a
// frame of no area (no file), an empty canvas.
async function assertFrame(page, frame, frames) {
  await showing(page, frame, frames);
  const now = await shown(page);
  assert.equal(now.position, `frame ${frame} of ${frames}`);
  if (!drawn.has(frame)) {
    assert.deepEqual([now.width, now.height], [0, 0], `frame ${frame} has no area but shows a picture`);
    return;
  }
  const expected = await pngPicture(chromium.browser, drawn.get(frame));
  assert.ok(expected.lit.length > 0);
  assert.deepEqual(now.picture, expected, `the viewer's frame ${frame} is not ship-replay's`);
}

// The first frame, the first after each resize, the last, and the frames
// around them, visited forward and back with the seek bar, the arrow keys
// and the step buttons.
async function checkFrames(page) {
  const frames = Math.max(...drawn.keys());
  const resized = await resizedFrames();
  for (const frame of [1, resized[0], frames, resized[1], resized[0] + 1]) {
    await seekTo(page, frame);
    await assertFrame(page, frame, frames);
  }
  await page.keyboard.press('ArrowLeft');
  await assertFrame(page, resized[0], frames);
  await page.keyboard.press('ArrowLeft');
  await assertFrame(page, resized[0] - 1, frames);
  await page.click('::-p-aria([name="One frame on"][role="button"])');
  await assertFrame(page, resized[0], frames);
}

test('a desktop session opened from a link shows ship-replay\'s picture at every frame visited', async () => {
  const page = await openViewer(linkTo(session, 7));
  await waitForSession(page);
  const frames = Math.max(...drawn.keys());
  // The link's frame, paused.
  await assertFrame(page, 7, frames);
  assert.equal(await page.$eval('#play', (button) => button.textContent), 'Play');
  await checkFrames(page);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a desktop session opened from a file plays, steps and seeks to ship-replay\'s pictures', async () => {
  const page = await openViewer();
  const picker = await page.$('#file');
  await picker.uploadFile(sessionFile);
  await waitForSession(page);
  const frames = Math.max(...drawn.keys());
  await assertFrame(page, 1, frames);
  // Played at 8x with Space, and paused with Space on the way.
  await page.select('#speed', '8');
  await page.keyboard.press(' ');
  await page.waitForFunction(() => /^frame (\d+)/.exec(document.getElementById('position').textContent)[1] > 20);
  await page.keyboard.press(' ');
  // Paused at the frame the seek bar shows, which the canvas comes to.
  const paused = Number(await page.$eval('#seek', (seek) => seek.value));
  await assertFrame(page, paused, frames);
  await checkFrames(page);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a frame of a window shrunk to nothing shows as empty', async () => {
  const script = Buffer.from('start 0\nwait 30\nsize 0 0\nwait 30\nsize 100 80\nwait 30\n');
  const page = await openViewer(linkTo(script, 2));
  await waitForSession(page);
  await showing(page, 2, 3);
  const now = await shown(page);
  assert.equal(now.position, 'frame 2 of 3');
  assert.deepEqual([now.width, now.height, now.message], [0, 0, '']);
  await page.keyboard.press('ArrowRight');
  await showing(page, 3, 3);
  assert.deepEqual([(await shown(page)).width, (await shown(page)).height], [100, 80]);
  await page.close();
});

// Waits for a download of the page's to arrive whole in `folder`.
async function downloaded(folder, name) {
  const file = path.join(folder, name);
  for (let tries = 0; tries < 300; tries++) {
    const names = await readdir(folder);
    // Chromium writes a download aside and renames it when it is whole.
    if (names.includes(name) && !names.some((other) => other.endsWith('.crdownload'))) return readFile(file);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`the download never arrived as ${file}`);
}

async function replayClip(script, first, last) {
  const file = path.join(work, `clip-${first}-${last}.gif`);
  const native = await run(nativeReplay, ['--gif', file, '--from', `${first}`, '--to', `${last}`], script);
  assert.equal(native.status, 0, native.stderr);
  return readFile(file);
}

test('the viewer\'s clip buttons save and share ship-replay --gif\'s clip of the same frames, byte for byte', async () => {
  const downloads = await mkdtemp(path.join(work, 'downloads-'));
  const cdp = await chromium.browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  // The desktop session made longer than a clip: idle before it closes.
  const text = session.toString();
  assert.match(text, /\nclose\n$/);
  const longer = Buffer.from(text.replace(/close\n$/, `${'wait 25\n'.repeat(500)}close\n`));
  const resized = await resizedFrames();
  const clipButton = (name) => page.click(`::-p-aria([name="${name}"][role="button"])`);
  const ends = () => page.$eval('#clip-ends', (span) => span.textContent);
  const count = (n) => n.toLocaleString('en-US');
  const clipNote = (text) => page.waitForFunction((line) => document.getElementById('clip-note').textContent === line,
    { timeout: 15000 }, text);

  // A browser that can share files (a phone's, stood in for here): the
  // files the page hands it.
  const page = await chromium.browser.newPage();
  heedProblems(page);
  await page.evaluateOnNewDocument(() => {
    window.shipShared = [];
    navigator.canShare = (data) => Array.isArray(data.files) && data.files.every((file) => file.type === 'image/gif');
    navigator.share = async (data) => {
      for (const file of data.files) {
        const bytes = new Uint8Array(await file.arrayBuffer());
        let binary = '';
        for (const byte of bytes) binary += String.fromCharCode(byte);
        window.shipShared.push({ name: file.name, base64: btoa(binary) });
      }
    };
  });
  await page.goto(site.url + linkTo(longer, 1));
  await waitForSession(page);
  await page.waitForFunction(() => / of \d+$/.test(document.getElementById('position').textContent));
  const frames = Number(/ of (\d+)$/.exec(await page.$eval('#position', (span) => span.textContent))[1]);
  assert.ok(frames > 600, `the longer session has ${frames} frames`);
  await seekTo(page, frames - 5);
  await showing(page, frames - 5, frames);

  // Ten seconds that end at the frame on view.
  const shownFrame = frames - 5;
  assert.equal(await ends(), `Clip: frames ${count(shownFrame - 399)} to ${count(shownFrame)}`);
  await clipButton('Save clip');
  const tenSeconds = await downloaded(downloads, `ship-clip-${shownFrame}.gif`);
  assert.ok(tenSeconds.equals(await replayClip(longer, shownFrame - 399, shownFrame)),
    'the viewer\'s ten seconds are not ship-replay\'s clip of them');
  assert.match(await page.$eval('#clip-note', (note) => note.textContent),
    new RegExp(`^Saved ship-clip-${shownFrame}\\.gif \\([\\d,]+ KB\\)$`));

  // Fewer than ten seconds before the frame: from frame 1.
  await seekTo(page, 30);
  await showing(page, 30, frames);
  assert.equal(await ends(), 'Clip: frames 1 to 30');
  await clipButton('Save clip');
  assert.ok((await downloaded(downloads, 'ship-clip-30.gif')).equals(await replayClip(longer, 1, 30)));

  // Ends set by the buttons, across both resizes, then shared.
  const [first, last] = [resized[0] - 3, resized[1] + 3];
  await seekTo(page, first);
  await clipButton('Clip from here');
  await seekTo(page, last);
  await clipButton('Clip to here');
  await seekTo(page, 5);
  assert.equal(await ends(), `Clip: frames ${count(first)} to ${count(last)}`);
  await clipButton('Share clip');
  await page.waitForFunction(() => window.shipShared.length === 1, { timeout: 15000 });
  const [shared] = await page.evaluate(() => window.shipShared);
  assert.equal(shared.name, `ship-clip-${last}.gif`);
  assert.ok(Buffer.from(shared.base64, 'base64').equals(await replayClip(longer, first, last)),
    'the shared clip is not ship-replay\'s clip of its frames');
  await clipNote('');

  // One end set: the other ten seconds away; cleared, the frame on view.
  await clipButton('Clear clip ends');
  await seekTo(page, 12);
  await clipButton('Clip from here');
  assert.equal(await ends(), `Clip: frames 12 to ${count(411)}`);
  await clipButton('Clear clip ends');
  assert.equal(await ends(), 'Clip: frames 1 to 12');
  assert.deepEqual(page.problems, []);
  await page.close();

  // Where the browser cannot share files, there is no Share button.
  const plain = await openViewer(linkTo(session, 1));
  await waitForSession(plain);
  assert.equal(await plain.$eval('#share-clip', (button) => button.hidden), true);
  await plain.close();
});

test('a session too large for the program\'s memory says so in one line, and the next file plays', async () => {
  // The test site's program may take 64 MB; the viewer's states kept for
  // half an hour with fire held take more.
  const lines = ['start 0', 'down 17'];
  for (let n = 0; n < 72000; n++) lines.push(n % 400 === 100 ? 'down 39' : n % 400 === 160 ? 'up 39' : 'wait 25');
  const tooLarge = Buffer.from(`${lines.join('\n')}\n`);
  const small = await serve(testSite);
  try {
    const page = heedProblems(await chromium.browser.newPage());
    await page.goto(small.url + linkTo(tooLarge));
    await page.waitForFunction(() => document.getElementById('message').textContent !== '', { timeout: 60000 });
    assert.equal(await page.$eval('#message', (line) => line.textContent),
      'The link is too large for the memory this browser gives the viewer');
    assert.equal(await page.$eval('#view', (view) => view.hidden), true);
    // A fresh program: the next session plays.
    await (await page.$('#file')).uploadFile(sessionFile);
    await waitForSession(page);
    await assertFrame(page, 1, Math.max(...drawn.keys()));
    assert.equal(await page.$eval('#message', (line) => line.textContent), '');
    // The program's stop is said on the page, not as an error of its own.
    console.log("PROBLEMS", JSON.stringify(page.problems));
    assert.deepEqual(page.problems.filter((problem) => !/out of memory|Aborted/.test(problem)), []);
    await page.close();
  } finally {
    await small.close();
  }
});

// Puts a file on the page as if dropped there.
async function drop(page, name, bytes) {
  await page.evaluate((fileName, data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], fileName));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, cancelable: true }));
  }, name, Buffer.from(bytes).toString('base64'));
}

test('bad links and files get one line each, play nothing, and the next file plays', async () => {
  const refused = Buffer.from('start 0\nwait 25\nfly 3\n');
  const parser = (await run(nativeReplay, [], refused)).stderr.trim().replace(/^ship-replay: /, '');
  assert.match(parser, /^line 3: /);
  // Far more than 64 MB of script in a link of a few tens of kilobytes.
  const bomb = Buffer.alloc(65 * 1024 * 1024, 'wait 25\n');
  const png = await readFile(drawn.get(1));
  const cases = [
    { link: 'watch.html#s=ab$cd', line: 'The link is damaged: its session is not base64url' },
    { link: 'watch.html#s=A', line: 'The link is damaged: its session is not base64url' },
    { link: `watch.html#s=${Buffer.from('not deflate at all').toString('base64url')}`,
      line: 'The link is damaged: its session does not inflate' },
    { link: `watch.html#s=${deflateRawSync(session).subarray(0, 200).toString('base64url')}`,
      line: 'The link is damaged: its session does not inflate' },
    { link: linkTo(session, 'x'), line: 'The link is damaged: its frame "x" is not a frame number' },
    { link: linkTo(refused), line: `The link: ${parser}` },
    { link: linkTo(bomb), line: 'The link holds a session over 64 MB' },
    { file: 'picture.png', bytes: png, line: 'picture.png is not a replay script (it is not text)' },
    { file: 'bad.script', bytes: refused, line: `bad.script: ${parser}` },
    { file: 'empty.script', bytes: Buffer.alloc(0), line: 'empty.script: line 1: the script is empty' },
  ];
  const page = await openViewer();
  for (const bad of cases) {
    if (bad.link) {
      await page.goto('about:blank');
      await page.goto(site.url + bad.link);
    } else {
      await drop(page, bad.file, bad.bytes);
    }
    await waitForSession(page);
    const now = await shown(page);
    assert.deepEqual([now.message, now.viewing], [bad.line, false], bad.link ?? bad.file);
  }
  // A file far over the limit is refused by its size, before it is read.
  await page.evaluate(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(65 * 1024 * 1024)], 'huge.script'));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, cancelable: true }));
  });
  await waitForSession(page);
  assert.equal((await shown(page)).message, 'huge.script is over 64 MB, more than a session can be');

  const good = path.join(work, 'good.script');
  await writeFile(good, session);
  await (await page.$('#file')).uploadFile(good);
  await page.waitForFunction(() => !document.getElementById('view').hidden);
  await assertFrame(page, 1, Math.max(...drawn.keys()));
  assert.equal((await shown(page)).message, '');
  assert.deepEqual(page.problems, []);
  await page.close();
});

// The session a viewer's link holds, and how many frames ship-replay makes
// of it.
async function linkedSession(link) {
  const encoded = /#s=([A-Za-z0-9_-]+)$/.exec(link);
  assert.ok(encoded, `not a link to the viewer: ${link}`);
  const script = inflateRawSync(Buffer.from(encoded[1], 'base64url'));
  const replayed = await run(nativeReplay, [], script);
  assert.equal(replayed.status, 0, `ship-replay refuses the link's session: ${replayed.stderr}`);
  return { script, frames: replayed.stdout.toString().split('\n').filter((l) => l.startsWith('frame ')).length };
}

// The link plays in the viewer: all its frames, the first on view.
async function assertPlays(link) {
  const { frames } = await linkedSession(link);
  assert.ok(link.startsWith(site.url + 'watch.html#s='), link);
  const page = await openViewer(link.slice(site.url.length));
  await waitForSession(page);
  await showing(page, 1, frames);
  const now = await shown(page);
  assert.deepEqual([now.message, now.position], ['', `frame 1 of ${frames}`]);
  await page.close();
}

test('"Share link" copies a link the viewer plays, and shows it where the clipboard is refused', async () => {
  await chromium.browser.defaultBrowserContext().overridePermissions(site.url.replace(/\/$/, ''),
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await openGame(chromium.browser, site);
  await page.keyboard.down('ArrowRight');
  await page.keyboard.down('Control');
  await waitForFrames(page, 10);
  await page.keyboard.up('Control');
  await page.keyboard.up('ArrowRight');
  await page.click('::-p-aria([name="Share link"][role="button"])');
  await page.waitForFunction(() => document.getElementById('share-note').textContent !== '');
  assert.equal(await page.$eval('#share-note', (note) => note.textContent), 'Link copied:');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(await page.$eval('#shared-link', (field) => field.value), copied);
  const { script } = await linkedSession(copied);
  assert.ok(script.toString().split('\n').includes('down 17'), 'the link\'s session has no shot');
  await assertPlays(copied);

  // A browser that gives the page no clipboard: the link is on the page.
  await page.evaluate(() => Object.defineProperty(navigator, 'clipboard', { value: undefined }));
  await page.click('::-p-aria([name="Share link"][role="button"])');
  await page.waitForFunction(() => document.getElementById('share-note').textContent.startsWith('The clipboard'));
  const onPage = await page.$eval('#shared-link', (field) => (field.hidden ? '' : field.value));
  await assertPlays(onPage);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('on a phone the session\'s buttons are over the field, and a tap on "Share link" shows the link', async () => {
  const page = await openPhone(chromium.browser, site);
  for (const name of ['Save session', 'Share link']) {
    const box = await buttonBox(page, name);
    assert.ok(box, `no "${name}" button is shown`);
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    const onTop = await page.evaluate((px, py) => document.elementFromPoint(px, py).textContent, x, y);
    assert.equal(onTop, name, `"${name}" is under something else`);
  }
  const share = await buttonBox(page, 'Share link');
  const at = { x: share.x + share.width / 2, y: share.y + share.height / 2, id: 1 };
  await page.touch('touchStart', [at]);
  await page.touch('touchEnd', []);
  await page.waitForFunction(() => !document.getElementById('shared-link').hidden, { timeout: 5000 });
  await assertPlays(await page.$eval('#shared-link', (field) => field.value));
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a bad link opened in a tab that shows a session takes its place: only the message stays', async () => {
  for (const bad of [
    { hash: '#s=ab$cd', line: 'The link is damaged: its session is not base64url' },
    { hash: `#s=${deflateRawSync(session).toString('base64url')}&f=0`,
      line: 'The link is damaged: its frame "0" is not a frame number' },
    { hash: '#f=3', line: 'The link is damaged: it holds no session' },
  ]) {
    const page = await openViewer(linkTo(session, 5));
    await waitForSession(page);
    await page.evaluate((hash) => {
      location.hash = hash;
    }, bad.hash);
    await page.waitForFunction(() => document.getElementById('message').textContent !== '', { timeout: 15000 });
    const now = await shown(page);
    assert.deepEqual([now.message, now.viewing, now.width, now.height], [bad.line, false, 0, 0], bad.hash);
    // Nothing of the old session can be reached: its controls are gone
    // with it, and the keys step nothing.
    assert.equal(await page.$('::-p-aria([name="Play"][role="button"])'), null, bad.hash);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press(' ');
    const after = await shown(page);
    assert.deepEqual([after.viewing, after.width, after.message], [false, 0, bad.line], bad.hash);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});
