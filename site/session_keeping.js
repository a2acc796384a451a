// The page keeps the session it records in the browser's storage
// (session_store.js, which the page loads), so that a reload, a closed tab
// or a crash loses at most the last KeepEveryMs of it: that often, and when
// the page is hidden, it adds only what the recorder has written since,
// and the pass in progress. Where the browser gives the page no storage, or
// its storage is full, one line on the page says so and the page stops
// trying; the game plays on, and "Save session" and "Share link" work as
// ever.
mergeInto(LibraryManager.library, {
  $keepSession: function () {
    const KeepEveryMs = 500;
    if (typeof shipSessionStore === 'undefined') return;
    let from = 0; // bytes of the recording kept
    let session = null;
    let busy = false;
    let timer = 0;
    const stop = (error) => {
      clearInterval(timer);
      timer = -1;
      const line = 'This session is not kept in the browser: ' +
        (error instanceof shipSessionStore.Refused ? error.message : String(error));
      const note = document.getElementById('keep-note');
      if (note) note.textContent = line;
      console.warn('ship: ' + line);
    };
    const keep = () => {
      if (busy || timer < 0) return;
      busy = true;
      const written = _ship_session_written();
      const text = UTF8ToString(_ship_session_written_from(from));
      const pending = UTF8ToString(_ship_session_pending());
      const begun = session ? Promise.resolve(session) : shipSessionStore.begin(Date.now());
      begun.then((kept) => {
        session = kept;
        return kept.add(text, pending);
      }).then(() => {
        from = written;
      }, stop).then(() => {
        busy = false;
      });
    };
    timer = setInterval(keep, KeepEveryMs);
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) keep();
    });
    keep();
  },
});
