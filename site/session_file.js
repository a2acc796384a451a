// A session's script saved as a file the browser downloads: "Save session"
// on the game's page, and in the viewer's list of recent sessions. Both
// pages load this file before ship.js.
'use strict';
const shipSessionFile = {
  Name: 'ship-session.script',
  // How long the page keeps the file's address: the download has its own
  // copy once it starts.
  KeepAddressMs: 60000,

  save(text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = shipSessionFile.Name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), shipSessionFile.KeepAddressMs);
  },
};
