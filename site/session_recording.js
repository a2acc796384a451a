// The page's side of the session recording (session_recording.cpp): the
// script for the page's JavaScript, the "Save session" button below the
// field, which downloads it as a file, and "Share link", which copies a
// link to the viewer that plays it.
mergeInto(LibraryManager.library, {
  // The viewer's link to a script (share_link.js, which the page loads),
  // copied where the clipboard lets the page write to it, and shown on the
  // page either way, ready to select.
  $shareLink__deps: ['$showShared'],
  $shareLink: async function (text) {
    const link = await shipShareLink.make(text, location.href);
    let copied = false;
    try {
      if (navigator.clipboard) {
        await navigator.clipboard.writeText(link);
        copied = true;
      }
    } catch (refused) {
      copied = false;
    }
    showShared(copied ? 'Link copied:' : 'The clipboard is not available; the link:', link);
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

  ship_session_listen__deps: ['$shareLink'],
  ship_session_listen: function () {
    const script = () => UTF8ToString(_ship_session_script());
    Module['shipSessionScript'] = script;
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
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([script()], { type: 'text/plain' }));
      link.download = 'ship-session.script';
      link.click();
      // The download has its own copy once it starts.
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      backToGame();
    });
    button.disabled = false;
  },
});
