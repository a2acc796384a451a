// The viewer's clips (watch.html). "Save clip" saves the ten seconds (400
// frames) that end at the frame on view, or from frame 1 when there are
// fewer, as ship-clip-<its last frame>.gif; "Clip from here" and "Clip to
// here" set either end instead, the other end then ten seconds away, or
// where the other button set it. "Share clip" hands the GIF to the
// device's share sheet, where the browser shares files. The viewer's
// worker makes the clip with ship-replay --gif's encoder (watch_worker.js),
// so the page goes on answering meanwhile.
'use strict';
// `viewer` is the viewer's side: frames() and frame(), the session's frames
// and the frame on view (0 and 0 with no session), and ask(first, last),
// which has the worker make a clip. What the worker answers comes back to
// clipping and clipped.
function shipClipButtons(viewer) {
  const ClipFrames = 400;
  const element = (id) => document.getElementById(id);
  const saveButton = element('save-clip');
  const shareButton = element('share-clip');
  const note = element('clip-note');
  const count = (n) => n.toLocaleString('en-US');
  // The ends the buttons set, 0 where none is.
  let from = 0;
  let to = 0;
  // What the clip being made is for ('save' or 'share'), and the last clip
  // made, { first, last, bytes }: asked for again, it is not made anew.
  let making = '';
  let made = null;

  function ends() {
    if (from && to) return { first: from, last: to };
    if (from) return { first: from, last: Math.min(viewer.frames(), from + ClipFrames - 1) };
    const last = to || viewer.frame();
    return { first: Math.max(1, last - ClipFrames + 1), last };
  }
  function show() {
    const { first, last } = ends();
    element('clip-ends').textContent = viewer.frames() ? `Clip: frames ${count(first)} to ${count(last)}` : '';
    element('clip-clear').hidden = !from && !to;
  }

  function file(clip) {
    return new File([clip.bytes], `ship-clip-${clip.last}.gif`, { type: 'image/gif' });
  }
  function sharesFiles() {
    try {
      return Boolean(navigator.canShare) && navigator.canShare({ files: [file({ bytes: new Uint8Array(1), last: 1 })] });
    } catch {
      return false;
    }
  }
  shareButton.hidden = !sharesFiles();

  const uses = {
    save(clip) {
      const gif = file(clip);
      shipSessionFile.download(gif, gif.name);
      note.textContent = `Saved ${gif.name} (${count(Math.ceil(gif.size / 1024))} KB)`;
    },
    async share(clip) {
      note.textContent = '';
      try {
        await navigator.share({ files: [file(clip)] });
      } catch (error) {
        // Put away unshared: nothing to say. A clip that took long to make
        // may have outlived the press that asked to share it.
        if (error.name === 'NotAllowedError') note.textContent = 'The clip is ready: press Share clip again to share it';
        else if (error.name !== 'AbortError') note.textContent = `The clip cannot be shared: ${error.message}`;
      }
    },
  };

  function setMaking(use) {
    making = use;
    saveButton.disabled = Boolean(use);
    shareButton.disabled = Boolean(use);
  }
  function start(use) {
    if (making || !viewer.frames()) return;
    const { first, last } = ends();
    if (made && made.first === first && made.last === last) {
      uses[use](made);
      return;
    }
    setMaking(use);
    note.textContent = 'Making the clip';
    viewer.ask(first, last);
  }
  saveButton.addEventListener('click', () => start('save'));
  shareButton.addEventListener('click', () => start('share'));
  element('clip-from').addEventListener('click', () => {
    from = viewer.frame();
    if (to < from) to = 0;
    show();
  });
  element('clip-to').addEventListener('click', () => {
    to = viewer.frame();
    if (from > to) from = 0;
    show();
  });
  element('clip-clear').addEventListener('click', () => {
    from = 0;
    to = 0;
    show();
  });

  return {
    // The frame on view or the session changed.
    shown: show,
    // A new session, or none: its ends and its clips go.
    reset() {
      from = 0;
      to = 0;
      made = null;
      setMaking('');
      note.textContent = '';
      show();
    },
    clipping(progress) {
      if (making) note.textContent = `Making the clip: frame ${count(progress.done)} of ${count(progress.total)}`;
    },
    clipped(clip) {
      const use = making;
      setMaking('');
      if (clip.line) {
        note.textContent = `No clip: ${clip.line}`;
        return;
      }
      made = clip;
      if (use) uses[use](clip);
    },
  };
}
