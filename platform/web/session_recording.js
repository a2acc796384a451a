// The page's side of the session recording (session_recording.cpp): the
// script for the page's JavaScript, and the "Save session" button below the
// field, which downloads it as a file.
mergeInto(LibraryManager.library, {
  ship_session_listen: function () {
    const script = () => UTF8ToString(_ship_session_script());
    Module['shipSessionScript'] = script;
    const button = document.getElementById('save-session');
    if (!button) return;
    button.addEventListener('click', () => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([script()], { type: 'text/plain' }));
      link.download = 'ship-session.script';
      link.click();
      // The download has its own copy once it starts.
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      // The keyboard goes back to the game.
      const canvas = document.getElementById('canvas');
      if (canvas) canvas.focus({ preventScroll: true });
    });
    button.disabled = false;
  },
});
