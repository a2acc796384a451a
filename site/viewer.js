// The viewer (watch.html): plays a session's replay script, from a link
// (share_link.js), a chosen file or a dropped one. The game's program
// (ship.js, its main never run) plays and draws each frame in the viewer's
// worker (watch_worker.js); this page only asks for them, so it answers at
// once however long the session. A script is data: what the page says of
// it goes in as text, never as markup.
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

  // The program runs in the viewer's worker (watch_worker.js), which plays
  // the session and draws its frames; this page asks for them and puts
  // them on the canvas. `program` resolves to the worker's started message
  // once it is ready.
  let worker;
  let program = new Promise(() => {});
  let heard = {};
  function startWorker() {
    const mine = new Worker('watch_worker.js');
    let started = false;
    worker = mine;
    program = new Promise((resolve) => {
      heard.started = resolve;
    });
    // A program stopped and put aside says no more.
    mine.onmessage = (event) => {
      const message = event.data;
      if (worker !== mine) return;
      if (message.kind === 'started') started = true;
      if (message.kind === 'started' || message.kind === 'stopped') heard[message.kind](message);
      else if (message.session === opening) heard[message.kind](message);
    };
    mine.onerror = (event) => {
      event.preventDefault();
      if (worker !== mine) return;
      // ship.js that cannot load: the worker's first line fails. Later, a
      // fault the program did not stop for itself stops it all the same.
      if (!started) say(`ship: cannot load ship.js (${Site})`);
      else heard.stopped({ line: event.message });
    };
  }

  // The session shown: its frames and their times, how many are prepared,
  // the frame the page wants on view, the one on the canvas, and while
  // playing where the session's clock and the page's stood when play began.
  let frames = 0;
  let times = null;
  let ready = 0;
  let wanted = 0;
  let onCanvas = 0;
  let asking = false;
  let playing = false;
  let playFrom = { clock: 0, page: 0 };
  let opening = 0;
  let source = '';
  let firstFrame = 1;
  const count = (n) => n.toLocaleString('en-US');
  // The clip buttons (clip_buttons.js), whose clips the worker makes.
  const clips = shipClipButtons({
    frames: () => frames,
    frame: () => wanted,
    ask: (first, last) => worker.postMessage({ kind: 'clip', session: opening, first, last }),
  });
  heard.clipping = clips.clipping;
  heard.clipped = clips.clipped;

  // The frame to put on view: asked of the worker, one question at a time,
  // the latest wish asked next. A frame not prepared yet comes as the last
  // one prepared, and is asked again until it comes.
  function want(n) {
    wanted = Math.min(Math.max(1, n), frames);
    seek.value = String(wanted);
    clips.shown();
    ask();
  }
  function ask() {
    if (asking || frames === 0 || wanted === onCanvas) return;
    asking = true;
    worker.postMessage({ kind: 'show', session: opening, frame: wanted });
  }
  heard.picture = (picture) => {
    asking = false;
    onCanvas = picture.frame;
    // Sized anew only when the size changes: a new size costs the page a
    // layout, which a seek need not wait for.
    if (canvas.width !== picture.width || canvas.height !== picture.height) {
      canvas.width = picture.width;
      canvas.height = picture.height;
      shipWholePixels.show(canvas);
    }
    if (picture.pixels) {
      context.putImageData(new ImageData(new Uint8ClampedArray(picture.pixels.buffer), picture.width,
        picture.height), 0, 0);
    }
    showPosition();
    ask();
  };
  function showPosition() {
    element('position').textContent = frames ? `frame ${onCanvas} of ${frames}` : `frame ${onCanvas}`;
  }
  heard.opened = () => {
    view.hidden = false;
  };
  heard.refused = (refused) => {
    say(`${source}: ${refused.line}`);
  };
  // The frames known, the seek bar and the keys work, and the frame asked
  // for first comes.
  heard.timed = (timed) => {
    if (timed.frames === 0) {
      view.hidden = true;
      say(`${source} holds a session with no frames`);
      return;
    }
    frames = timed.frames;
    times = timed.times;
    seek.max = String(frames);
    showPosition();
    want(firstFrame);
  };
  heard.progress = (progress) => {
    ready = progress.ready;
    element('progress').textContent = ready < frames ? `frame ${count(ready)} of ${count(frames)} ready` : '';
    ask();
  };
  heard.stopped = (stopped) => {
    setPlaying(false);
    frames = 0;
    clips.reset();
    view.hidden = true;
    // The program's own reason when it asks for more memory than the
    // browser gives it (watch_page.cpp).
    say(/out of memory/.test(stopped.line) && source
      ? `${source} is too large for the memory this browser gives the viewer`
      : 'ship: the viewer stopped: ' + stopped.line);
    // Its memory goes with it.
    worker.terminate();
    startWorker();
  };
  shipWholePixels.onZoom(() => shipWholePixels.show(canvas));

  function setPlaying(on) {
    playing = on && frames > 0;
    playButton.textContent = playing ? 'Pause' : 'Play';
    if (playing) {
      if (wanted >= frames) want(1);
      restartClock();
      requestAnimationFrame(tick);
    }
  }
  function restartClock() {
    playFrom = { clock: times[wanted - 1], page: performance.now() };
  }
  function speed() {
    return Number(element('speed').value);
  }
  // Plays at the session's own pace: the frame wanted is the last one whose
  // time has come, so at 8x most frames are played but never drawn. Play
  // waits at the last frame prepared.
  function tick(now) {
    if (!playing) return;
    const clock = playFrom.clock + (now - playFrom.page) * speed();
    let n = wanted;
    while (n < frames && times[n] <= clock) n++;
    if (n > ready) {
      n = Math.max(ready, 1);
      playFrom = { clock: times[n - 1], page: now };
    }
    if (n !== wanted) want(n);
    if (wanted >= frames) setPlaying(false);
    else requestAnimationFrame(tick);
  }
  function step(by) {
    if (frames === 0) return;
    setPlaying(false);
    want(wanted + by);
  }

  playButton.addEventListener('click', () => setPlaying(!playing));
  element('back').addEventListener('click', () => step(-1));
  element('on').addEventListener('click', () => step(1));
  seek.addEventListener('input', () => {
    if (frames === 0) return;
    want(Number(seek.value));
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
  // leaves nothing playing. The first frame is on view as soon as the
  // worker has it, the frame asked for as soon as it is prepared; the rest
  // is prepared behind it.
  async function open(from, read) {
    const mine = ++opening;
    setPlaying(false);
    frames = 0;
    wanted = 0;
    clips.reset();
    view.hidden = true;
    // Its picture goes with it.
    canvas.width = 0;
    canvas.height = 0;
    say('');
    element('progress').textContent = '';
    let session;
    try {
      const started = await program;
      session = await read(started.maxScriptBytes);
      checkText(session.script);
    } catch (error) {
      if (mine === opening) failed(from, error);
      return;
    }
    if (mine !== opening) return;
    source = from;
    firstFrame = session.frame;
    ready = 0;
    onCanvas = 0;
    asking = false;
    const script = session.script;
    worker.postMessage({ kind: 'open', session: mine, script }, [script.buffer]);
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
  if (typeof WebAssembly !== 'object') say('ship: this browser cannot run WebAssembly');
  else startWorker();
  addEventListener('hashchange', openLink);
  openLink();
})();
