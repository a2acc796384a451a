// The page's side of the session recording (session_recording.cpp): the
// script for the page's JavaScript, the "Save session" button below the
// field, which downloads it as a file (session_file.js), "Share link", which
// copies a link to the viewer that plays it (share_link.js), and the session
// kept in the browser as it goes (session_keeping.js).
mergeInto(LibraryManager.library, {
  // The viewer's link to a script (share_link.js, which the page loads),
  // copied where the clipboard lets the page write to it, and shown on the
  // page either way, ready to select.
  $shareLink__deps: ['$showShared'],
  $shareLink: function (text) {
    return shipShareLink.offer(text, location.href).then((offered) => showShared(offered.note, offered.link));
  },
  $showShared: function (what, link) {
    const note = document.getElementById('share-note');
    const field = document.getElementById('shared-link');
    if (note) note.textContent = what;
    if (field) {
      field.value = link;
      field.hidden = !link;
      if (link) field.select();
    }
  },

  ship_session_listen__deps: ['$shareLink', '$keepSession'],
  ship_session_listen: function () {
    const script = () => UTF8ToString(_ship_session_script());
    Module['shipSessionScript'] = script;
    keepSession();
    // The keyboard goes back to the game.
    const backToGame = () => {
      const canvas = document.getElementById('canvas');
      if (canvas) canvas.focus({ preventScroll: true });
    };
    // Keys typed in the link's field are the field's, so that it can be
    // copied with the keyboard: the game's own listener, on the window in
    // the capture phase, is added after this one and never sees them. Key
    // releases still reach the game, so that nothing stays held.
    const field = document.getElementById('shared-link');
    if (field) {
      addEventListener('keydown', (event) => {
        if (event.target === field) event.stopImmediatePropagation();
      }, true);
    }
    const share = document.getElementById('share-link');
    if (share) {
      share.addEventListener('click', () => {
        shareLink(script()).then(backToGame, (error) => showShared('The link could not be made: ' + error, ''));
      });
      share.disabled = false;
    }
    const button = document.getElementById('save-session');
    if (!button) return;
    button.addEventListener('click', () => {
      shipSessionFile.save(script());
      backToGame();
    });
    button.disabled = false;
  },
});
