// The viewer's worker: the game's program (ship.js, its main never run)
// plays the session here, off the page's thread, so that the page answers
// keys, buttons and the seek bar whatever the session costs. It prepares
// the session a stretch at a time and answers the page between stretches.
//
// What the page sends ({ kind, ... }; `session` numbers the page's sessions,
// and an answer names the one it is for):
//   open { session, script }   a script's UTF-8 bytes, to load and prepare
//   show { session, frame }    the frame to put on view
//   clip { session, first, last }   a GIF clip of frames first to last
// What it answers:
//   started { maxScriptBytes }                      the program is ready
//   opened { session }                              the script loaded (its
//                                                   first frame follows)
//   refused { session, line }                       or the parser's line
//   timed { session, frames, times }                its frames and their
//                                                   times, worked out
//   progress { session, ready, memory }             frames prepared so far,
//                                                   the program's memory
//   picture { session, frame, width, height, pixels }   a frame drawn
//                                                   (pixels null: no area)
//   clipping { session, done, total }               frames of the clip made
//   clipped { session, first, last, line, bytes }   the clip's GIF bytes,
//                                                   or (bytes null) the
//                                                   line that says why none
//   stopped { line, memory }                        the program stopped
// A frame not prepared yet is answered after the next stretch with the
// last frame prepared, which the page shows while it asks again. A clip is
// made a stretch at a time before any more is prepared, a frame asked for
// answered between its stretches.
'use strict';

// A stretch of preparing takes about this long, so that a seek waits no
// longer for the worker to hear it.
const StretchMs = 25;
// What a stretch starts at, and its bounds, in shots moved (SessionView's
// cost): each next one is sized by how long the last took.
const FirstStretchCost = 1 << 20;
const StretchCostBounds = [1 << 14, 1 << 28];
// Progress goes to the page about this often.
const ProgressEveryMs = 200;

let watch = null;
let session = 0;
let preparing = false;
let stretchCost = FirstStretchCost;
let lastProgress = 0;
// The clip being made: its ends, and how many frames a stretch adds.
let clip = null;
const FirstClipStretch = 4;
// The frame the page asked for and has not had yet.
let wanted = 0;

function send(message, transfer) {
  postMessage(message, transfer || []);
}

function sendPicture(frame, picture) {
  send({ kind: 'picture', session: session, frame: frame, width: picture ? picture.width : 0,
    height: picture ? picture.height : 0, pixels: picture ? picture.pixels : null },
  picture ? [picture.pixels.buffer] : []);
}

function sendProgress() {
  lastProgress = performance.now();
  send({ kind: 'progress', session: session, ready: watch.ready(), memory: watch.memory() });
}

// Work is done a piece at a time, each piece a task of its own, so that the
// page's messages come in between. A message to itself, not a timer: timers
// in a row are held back 4 ms each.
const turns = new MessageChannel();
let turnAsked = false;
function nextTurn() {
  if (turnAsked) return;
  turnAsked = true;
  turns.port2.postMessage(null);
}
turns.port1.onmessage = () => {
  turnAsked = false;
  work();
};

// The frame the page waits for, when it is ready.
function answer() {
  if (!wanted || wanted > watch.ready()) return false;
  const frame = wanted;
  wanted = 0;
  sendPicture(frame, watch.show(frame));
  return true;
}

// What the next stretch does: `amount`, what the last one did in `took`
// ms, scaled towards StretchMs, by half to twice at most.
function nextStretch(amount, took) {
  const scale = took > 0 ? StretchMs / took : 2;
  return amount * Math.min(Math.max(scale, 0.5), 2);
}

// Adds a stretch to the clip; sends it when it is made.
function addToClip() {
  const start = performance.now();
  const line = watch.clipAdd(clip.stretch);
  const took = performance.now() - start;
  clip.stretch = Math.max(1, Math.round(nextStretch(clip.stretch, took)));
  const made = { kind: 'clipped', session: session, first: clip.first, last: clip.last, line: line, bytes: null };
  if (line || watch.clipFinished()) {
    clip = null;
    if (!line) made.bytes = watch.clipTake();
    send(made, made.bytes ? [made.bytes.buffer] : []);
  } else if (performance.now() - clip.told >= ProgressEveryMs) {
    clip.told = performance.now();
    send({ kind: 'clipping', session: session, done: watch.clipDone(), total: watch.clipTotal() });
  }
}

function work() {
  if (answer()) {
    // Answered.
  } else if (clip) {
    addToClip();
  } else if (preparing) {
    // The page waits for a frame past the prepared ones: the stretch ends
    // on a frame drawn, to show meanwhile.
    const following = wanted > 0;
    const start = performance.now();
    preparing = watch.prepare(stretchCost, following);
    const took = performance.now() - start;
    stretchCost = Math.min(Math.max(nextStretch(stretchCost, took), StretchCostBounds[0]), StretchCostBounds[1]);
    if (!preparing || performance.now() - lastProgress >= ProgressEveryMs) sendProgress();
    if (following && wanted > watch.ready()) {
      sendPicture(watch.ready(), watch.picture());
      wanted = 0;
    }
  }
  if (wanted || clip || preparing) nextTurn();
}

const requests = {
  open(message) {
    session = message.session;
    wanted = 0;
    preparing = false;
    if (clip) watch.clipDrop();
    clip = null;
    const line = watch.load(message.script);
    if (line) {
      send({ kind: 'refused', session: session, line: line });
      return;
    }
    // The first frame at once: working out the frames takes a moment on a
    // long session. A session without one is found out by working them out.
    const first = watch.show(1);
    if (first) {
      send({ kind: 'opened', session: session });
      sendPicture(1, first);
    }
    watch.workOutFrames();
    if (!first) send({ kind: 'opened', session: session });
    const times = watch.times();
    send({ kind: 'timed', session: session, frames: watch.frames(), times: times }, [times.buffer]);
    preparing = watch.frames() > 0;
    lastProgress = 0;
  },
  show(message) {
    if (message.session === session) wanted = message.frame;
  },
  clip(message) {
    if (message.session !== session) return;
    watch.clipStart(message.first, message.last);
    clip = { first: message.first, last: message.last, stretch: FirstClipStretch, told: performance.now() };
    send({ kind: 'clipping', session: session, done: 0, total: watch.clipTotal() });
  },
};

// Messages that come before the program is ready wait for it.
const waiting = [];
onmessage = (event) => {
  if (!watch) {
    waiting.push(event.data);
    return;
  }
  requests[event.data.kind](event.data);
  // A frame ready is drawn at once, not a turn later.
  answer();
  nextTurn();
};

self.Module = {
  noInitialRun: true,
  onRuntimeInitialized: () => {
    Module._ship_watch_start();
    watch = Module.shipWatch;
    send({ kind: 'started', maxScriptBytes: watch.maxScriptBytes });
    for (const message of waiting.splice(0)) requests[message.kind](message);
    nextTurn();
  },
  printErr: (line) => console.error(line),
  onAbort: (what) => {
    send({ kind: 'stopped', line: String(what), memory: watch ? watch.memory() : 0 });
  },
};
importScripts('ship.js');
