// The viewer (watch.html): plays a session's replay script, from a link
// (share_link.js), a chosen file or a dropped one. The game's program
// (ship.js, its main never run) plays and draws each frame; this page only
// asks for them. A script is data: what the page says of it goes in as
// text, never as markup. Loaded before ship.js, whose settings it makes.
'use strict';
(() => {
  const BytesPerMB = 1024 * 1024;
  const Site = 'the site is watch.html, ship.js and ship.wasm in one folder, served over http or https';
  const element = (id) => document.getElementById(id);
  const canvas = element('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  const view = element('view');
  const seek = element('seek');
  const playButton = element('play');

  // Input the viewer cannot play; its message says why, after the name of
  // where it came from.
  class BadInput extends Error {}

  function say(line) {
    element('message').textContent = line;
  }

  // The program's settings, which ship.js reads as it starts, and its
  // Module.shipWatch once it is ready.
  let programReady;
  const program = new Promise((resolve) => {
    programReady = resolve;
  });
  window.Module = {
    noInitialRun: true,
    onRuntimeInitialized: () => {
      Module._ship_watch_open();
      programReady(Module.shipWatch);
    },
    printErr: (line) => console.error(line),
    onAbort: (what) => say('ship: the viewer stopped: ' + what),
  };

  // The session shown: its frames, the one on the canvas, and while playing
  // where the session's clock and the page's stood when play began.
  let watch = null;
  let frames = 0;
  let frame = 0;
  let playing = false;
  let playFrom = { clock: 0, page: 0 };
  let opening = 0;

  function draw(n) {
    frame = Math.min(Math.max(1, n), frames);
    const picture = watch.show(frame);
    const width = picture ? picture.width : 0;
    const height = picture ? picture.height : 0;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    if (picture) context.putImageData(new ImageData(picture.pixels, width, height), 0, 0);
    shipWholePixels.show(canvas);
    seek.value = String(frame);
    element('position').textContent = `frame ${frame} of ${frames}`;
  }
  shipWholePixels.onZoom(() => shipWholePixels.show(canvas));

  function setPlaying(on) {
    playing = on && frames > 0;
    playButton.textContent = playing ? 'Pause' : 'Play';
    if (playing) {
      if (frame >= frames) draw(1);
      restartClock();
      requestAnimationFrame(tick);
    }
  }
  function restartClock() {
    playFrom = { clock: watch.time(frame), page: performance.now() };
  }
  function speed() {
    return Number(element('speed').value);
  }
  // Plays at the session's own pace: the frame shown is the last one whose
  // time has come, so at 8x most frames are played but never drawn.
  function tick(now) {
    if (!playing) return;
    const clock = playFrom.clock + (now - playFrom.page) * speed();
    let n = frame;
    while (n < frames && watch.time(n + 1) <= clock) n++;
    if (n !== frame) draw(n);
    if (frame >= frames) setPlaying(false);
    else requestAnimationFrame(tick);
  }
  function step(by) {
    if (frames === 0) return;
    setPlaying(false);
    draw(frame + by);
  }

  playButton.addEventListener('click', () => setPlaying(!playing));
  element('back').addEventListener('click', () => step(-1));
  element('on').addEventListener('click', () => step(1));
  seek.addEventListener('input', () => {
    draw(Number(seek.value));
    if (playing) restartClock();
  });
  element('speed').addEventListener('change', () => {
    if (playing) restartClock();
  });
  addEventListener('keydown', (event) => {
    if (frames === 0 || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.target instanceof HTMLSelectElement && event.key !== ' ') return;
    if (event.key === ' ') {
      event.preventDefault();
      setPlaying(!playing);
    } else if ((event.key === 'ArrowLeft' || event.key === 'ArrowRight') && !playing) {
      event.preventDefault();
      step(event.key === 'ArrowRight' ? 1 : -1);
    }
  });

  // What went wrong with a source, in one line: "<source> <what>"; anything
  // that is not bad input is still said, as what it is.
  function failed(source, error) {
    const bad = error instanceof BadInput || error instanceof shipShareLink.BadLink;
    say(`${source} ${bad ? error.message : 'cannot be read (' + error + ')'}`);
  }

  function megabytes(bytes) {
    return `${bytes / BytesPerMB} MB`;
  }

  // A script is UTF-8 text without NUL bytes; anything else is not one.
  function checkText(bytes) {
    let text;
    try {
      text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
      text = null;
    }
    if (text === null || text.includes('\0')) throw new BadInput('is not a replay script (it is not text)');
  }

  // Opens a session: `read(maxBytes)` resolves to { script, frame }, its
  // bytes and the frame to show first, or refuses a script over maxBytes.
  // Whatever was shown goes first, so a session that cannot be played
  // leaves nothing playing.
  async function open(source, read) {
    const mine = ++opening;
    setPlaying(false);
    frames = 0;
    view.hidden = true;
    // Its picture goes with it.
    canvas.width = 0;
    canvas.height = 0;
    say('');
    let session;
    try {
      watch = await program;
      session = await read(watch.maxScriptBytes);
      checkText(session.script);
    } catch (error) {
      if (mine === opening) failed(source, error);
      return;
    }
    if (mine !== opening) return;
    const error = watch.load(session.script);
    if (error) {
      say(`${source}: ${error}`);
      return;
    }
    if (watch.frames() === 0) {
      say(`${source} holds a session with no frames`);
      return;
    }
    frames = watch.frames();
    seek.max = String(frames);
    view.hidden = false;
    draw(session.frame);
  }

  function openFile(file) {
    if (!file) return;
    open(file.name, async (maxBytes) => {
      if (file.size > maxBytes) throw new BadInput(`is over ${megabytes(maxBytes)}, more than a session can be`);
      return { script: new Uint8Array(await file.arrayBuffer()), frame: 1 };
    });
  }

  function openLink() {
    const hash = location.hash;
    // An address with no fragment is no link.
    if (hash.length <= 1) return;
    open('The link', async (maxBytes) => {
      const session = await shipShareLink.read(hash, maxBytes);
      if (!session.script) throw new BadInput(`holds a session over ${megabytes(maxBytes)}`);
      return session;
    });
  }

  element('file').addEventListener('change', (event) => openFile(event.target.files[0]));
  // The list of recent sessions (recent_sessions.js) opens one as a file.
  window.shipOpenSession = openFile;
  addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    openFile(event.dataTransfer.files[0]);
  });
  addEventListener('hashchange', openLink);
  openLink();

  // ship.js's own tag follows this script's. Its load error does not
  // bubble: it is heard here on its way down to the tag.
  addEventListener('error', (event) => {
    if (event.target instanceof HTMLScriptElement && event.target.getAttribute('src') === 'ship.js') {
      say(`ship: cannot load ship.js (${Site})`);
    }
  }, true);
  if (typeof WebAssembly !== 'object') say('ship: this browser cannot run WebAssembly');
})();
