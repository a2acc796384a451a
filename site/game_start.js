// The game's page as it starts (index.html): the settings the program
// (ship.js, whose tag follows this script's) reads as it starts, why the
// game cannot start if it cannot, and the service worker that lets it start
// offline next time.
'use strict';
(() => {
  const Site = 'the site is index.html, ship.js and ship.wasm in one folder, served over http or https';

  // The game's own messages (why it cannot start) replace the line of
  // controls, so that they cannot go unseen; everything goes to the console.
  function showError(line) {
    console.error(line);
    if (line.startsWith('ship:')) {
      const shown = document.getElementById('controls');
      shown.textContent = line;
      shown.className = 'error';
    }
  }

  window.Module = {
    printErr: showError,
    onAbort: (what) => showError(`ship: the game stopped: ${what} (${Site})`),
  };
  // A script's load error does not bubble: it is heard here on its way
  // down to ship.js's tag.
  addEventListener('error', (event) => {
    if (event.target instanceof HTMLScriptElement && event.target.getAttribute('src') === 'ship.js') {
      showError(`ship: cannot load ship.js (${Site})`);
    }
  }, true);
  if (typeof WebAssembly !== 'object') showError('ship: this browser cannot run WebAssembly');

  // Once opened, the game starts with no network (service-worker.js). The
  // worker is always fetched past the HTTP cache, so that a new build is
  // found at the next start. Where there is no worker (a page opened from
  // a file, or over plain http from another machine), the game runs all
  // the same.
  if ('serviceWorker' in navigator) {
    addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' }).catch((error) => {
        console.warn('ship: the game will not start offline: ' + error.message);
      });
    });
  }
})();
