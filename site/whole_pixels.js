// A game pixel is one canvas pixel, and it covers a whole number of the
// screen's pixels (about devicePixelRatio of them a side), so that the
// picture stays sharp at any zoom. Both pages show their canvas so: the
// game's (game_page.js, which also decides how many game pixels its frame
// holds) and the viewer's. Both load this file before ship.js.
'use strict';
const shipWholePixels = (() => {
  // Layout's 64ths of a CSS pixel may fall a hair short of a whole game
  // pixel; this much short still counts as whole.
  const LayoutSlack = 0.01; // game pixels
  const ratio = () => window.devicePixelRatio || 1;
  // Screen pixels a side of a game pixel.
  const scale = () => Math.max(1, Math.round(ratio()));
  // CSS pixels a side of `pixels` game pixels.
  const cssLength = (pixels) => (pixels * scale()) / ratio();

  return {
    cssLength,

    // Whole game pixels that fit in `css` CSS pixels.
    fitting(css) {
      return Math.floor((css * ratio()) / scale() + LayoutSlack);
    },

    // Sizes the canvas on the page for the game pixels it holds.
    show(canvas) {
      canvas.style.width = cssLength(canvas.width) + 'px';
      canvas.style.height = cssLength(canvas.height) + 'px';
    },

    // Calls `changed` whenever the zoom, and with it the screen pixels a
    // CSS pixel, changes.
    onZoom(changed) {
      const watch = () => {
        matchMedia(`(resolution: ${ratio()}dppx)`).addEventListener('change', () => {
          changed();
          watch();
        }, { once: true });
      };
      watch();
    },
  };
})();
