// The viewer's picture on a screen smaller than the session's window: the
// page (viewer.css) shrinks the canvas to fit, and a shrunk picture is drawn
// smoothly, as whole pixels would drop some of the session's rows and
// columns. Where it fits, it stays in whole pixels (whole_pixels.js). And a
// session that opens is scrolled into view.
'use strict';
(() => {
  const canvas = document.getElementById('canvas');
  // Layout's 64ths of a CSS pixel are not a shrink.
  const Slack = 0.5; // CSS pixels
  const check = () => {
    const shrunk = canvas.clientWidth + Slack < parseFloat(canvas.style.width)
      || canvas.clientHeight + Slack < parseFloat(canvas.style.height);
    canvas.classList.toggle('shrunk', shrunk);
  };
  new ResizeObserver(check).observe(canvas);
  new MutationObserver(check).observe(canvas, { attributes: true, attributeFilter: ['style', 'width', 'height'] });

  // A session that opens comes into view whole, on a phone turned sideways
  // as from the list of recent sessions below it: when the view shows, and
  // again when its first picture comes and gives the canvas its size.
  const view = document.getElementById('view');
  const bringIntoView = () => {
    if (!view.hidden) view.scrollIntoView({ block: 'nearest' });
  };
  new MutationObserver(bringIntoView).observe(view, { attributes: true, attributeFilter: ['hidden'] });
  let pictured = false;
  new MutationObserver(() => {
    const now = canvas.width > 0 && canvas.height > 0;
    if (now && !pictured) bringIntoView();
    pictured = now;
  }).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
})();
