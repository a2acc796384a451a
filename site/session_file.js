// A file the browser downloads: a session's script ("Save session" on the
// game's page, and in the viewer's list of recent sessions), or the
// viewer's clip. Both pages load this file before ship.js.
'use strict';
const shipSessionFile = {
  Name: 'ship-session.script',
  // How long the page keeps the file's address: the download has its own
  // copy once it starts.
  KeepAddressMs: 60000,

  save(text) {
    shipSessionFile.download(new Blob([text], { type: 'text/plain' }), shipSessionFile.Name);
  },

  download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), shipSessionFile.KeepAddressMs);
  },
};
