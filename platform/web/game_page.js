// The page's side of the browser backend (web_runtime.cpp): the canvas the
// game draws on, the frame around it that the player resizes, and the yield
// that gives the page its turn between two passes of the game's loop. It
// fits the canvas with the page's whole_pixels.js, and is configured with
// the game's key codes (@CtrlKey@ is game/constants.h's CtrlKey) before it
// goes into the program.
mergeInto(LibraryManager.library, {
  $shipPage: {
    canvas: null,
    context: null,
    // The game's loop, paused in a yield, and what resumes it.
    wake: null,
    resume: null,
    channel: null,
  },

  // The canvas fits the frame the player resizes, which starts at `width` x
  // `height` game pixels: the canvas holds as many whole game pixels as the
  // frame does, each on whole screen pixels (whole_pixels.js).
  $shipPageFit: function (frame, canvas, width, height) {
    const pixels = shipWholePixels;
    let cssWidth = pixels.cssLength(width);
    let cssHeight = pixels.cssLength(height);
    const fit = () => {
      const w = pixels.fitting(cssWidth);
      const h = pixels.fitting(cssHeight);
      if (canvas.width !== w) canvas.width = w;
      if (canvas.height !== h) canvas.height = h;
      pixels.show(canvas);
    };
    frame.style.width = cssWidth + 'px';
    frame.style.height = cssHeight + 'px';
    fit();
    // The player resizes the frame...
    new ResizeObserver((entries) => {
      const box = entries[entries.length - 1].contentRect;
      cssWidth = box.width;
      cssHeight = box.height;
      fit();
    }).observe(frame);
    // ...or zooms, which changes the screen pixels a CSS pixel.
    pixels.onZoom(fit);
  },

  // The canvas takes the keyboard now and whenever the frame is clicked.
  // While it has it, the keys that scroll a page do not: the arrows are
  // kept by the game itself, and these, which the game does not play, by
  // the canvas, so that they scroll neither this page nor a page that shows
  // the game in a frame (a game portal's), which a frame that cannot scroll
  // hands them to. Elsewhere on the page (a button, the link's field) they
  // do what they always do.
  $shipPageFocus: function (frame, canvas) {
    const ScrollKeys = [' ', 'PageUp', 'PageDown', 'Home', 'End'];
    canvas.addEventListener('keydown', (event) => {
      if (ScrollKeys.indexOf(event.key) >= 0) event.preventDefault();
    });
    frame.addEventListener('pointerdown', () => canvas.focus({ preventScroll: true }));
    canvas.focus({ preventScroll: true });
  },

  // The full-screen button, where the browser can show a page full screen.
  // In full screen the field is the whole screen (index.html's .full);
  // turning the phone or leaving full screen resizes the frame, which
  // re-fits the canvas.
  $shipPageFullScreen: function (canvas) {
    const button = document.getElementById('fullscreen');
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!button || !request || !(document.fullscreenEnabled || document.webkitFullscreenEnabled)) return;
    const current = () => document.fullscreenElement || document.webkitFullscreenElement;
    const changed = () => {
      root.classList.toggle('full', Boolean(current()));
      button.setAttribute('aria-pressed', String(Boolean(current())));
      canvas.focus({ preventScroll: true });
    };
    document.addEventListener('fullscreenchange', changed);
    document.addEventListener('webkitfullscreenchange', changed);
    button.addEventListener('click', () => {
      if (current()) {
        (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      } else {
        const asked = request.call(root, { navigationUI: 'hide' });
        if (asked) asked.catch(() => {});
      }
    });
    changed();
    button.hidden = false;
  },

  // A message to oneself comes back as soon as the page has run what was
  // already waiting, without the 4 ms floor browsers put under repeated
  // zero timeouts: a 25 ms frame period needs finer steps than that.
  $shipPageWakeUp__deps: ['$shipPage'],
  $shipPageWakeUp: function () {
    shipPage.resume = () => {
      const wake = shipPage.wake;
      shipPage.wake = null;
      if (wake) wake();
    };
    shipPage.channel = new MessageChannel();
    shipPage.channel.port1.onmessage = shipPage.resume;
  },

  // 0, or what the page lacks: 1 the frame and its canvas, 2 a 2D context,
  // 3 the whole-pixel fit (whole_pixels.js).
  ship_page_open__deps: ['$shipPage', '$shipPageFit', '$shipPageFocus', '$shipPageFullScreen', '$shipPageWakeUp'],
  ship_page_open: function (width, height, caption) {
    document.title = UTF8ToString(caption);
    const frame = document.getElementById('frame');
    const canvas = document.getElementById('canvas');
    if (!frame || !canvas || canvas.tagName !== 'CANVAS' || canvas.parentElement !== frame) {
      return 1;
    }
    const context = canvas.getContext('2d', { alpha: false });
    if (!context) {
      return 2;
    }
    if (typeof shipWholePixels === 'undefined') {
      return 3;
    }
    shipPage.canvas = canvas;
    shipPage.context = context;
    shipPageFit(frame, canvas, width, height);
    shipPageFocus(frame, canvas);
    shipPageFullScreen(canvas);
    shipPageWakeUp();
    return 0;
  },

  // The touch controls: the page's elements with a data-key (index.html's
  // buttons), each pressing the key of that code. Every finger holds the
  // control under it, if any, and lets go when it lifts or slides off; one
  // sliding onto another control lets go of the first and presses the
  // second, as on a real pad. The game hears each finger as an input of its
  // own, so fingers on different controls hold them all at once.
  ship_page_touch_controls: function (queue) {
    const controls = document.querySelectorAll('[data-key]');
    if (controls.length === 0) return;
    const root = document.documentElement;
    // Shown on touch screens, and on any other from its first touch.
    if (matchMedia('(pointer: coarse)').matches) root.classList.add('touch');
    const fingers = new Map(); // a touch's identifier -> the code it holds
    const held = (code) => [...fingers.values()].includes(code);
    const hold = (finger, code) => {
      const was = fingers.get(finger) || 0;
      if (code === was) return;
      if (code) fingers.set(finger, code);
      else fingers.delete(finger);
      const fire = held(@CtrlKey@) ? 1 : 0;
      if (was) _ship_page_touch(queue, finger, was, 0, fire);
      if (code) _ship_page_touch(queue, finger, code, 1, fire);
    };
    const under = (touch) => {
      // Old engines' parsers behind the build know no ?. operator.
      const element = document.elementFromPoint(touch.clientX, touch.clientY);
      const control = element && element.closest('[data-key]');
      return control ? Number(control.dataset.key) : 0;
    };
    const show = () => {
      for (const control of controls) control.classList.toggle('held', held(Number(control.dataset.key)));
    };
    const onTouch = (event) => {
      root.classList.add('touch');
      if (event.type === 'touchcancel') {
        for (const finger of [...fingers.keys()]) hold(finger, 0);
      } else {
        const lifted = event.type === 'touchend';
        for (const touch of event.changedTouches) hold(touch.identifier >>> 0, lifted ? 0 : under(touch));
      }
      show();
      // No scrolling, zooming, selecting or mouse clicks made of touches:
      // the fingers are the game's. A tap on an ordinary button still
      // makes its click, and the link to the session can be selected.
      const target = event.target instanceof Element ? event.target : null;
      if (event.cancelable && !(target && target.closest('button:not([data-key]), input'))) event.preventDefault();
    };
    for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
      document.addEventListener(type, onTouch, { passive: false });
    }
    // The runtime lets go of everything when the page loses the keyboard or
    // is hidden; the fingers held then hold nothing now.
    const forget = () => {
      fingers.clear();
      show();
    };
    addEventListener('blur', forget);
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) forget();
    });
    // A long press brings no menu, but on the link to the session (to copy
    // it).
    document.addEventListener('contextmenu', (event) => {
      if (!(event.target instanceof HTMLInputElement)) event.preventDefault();
    });
  },

  // Milliseconds since 1970 that move steadily while the page lives:
  // performance.now() counts from the page's start, its time origin says
  // when that was.
  ship_page_clock: function () {
    return performance.timeOrigin + performance.now();
  },

  ship_page_show__deps: ['$shipPage'],
  ship_page_show: function (pixels, width, height) {
    // A view of the game's memory, not a copy; putImageData copies it once.
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    shipPage.context.putImageData(new ImageData(bytes, width, height), 0, 0);
  },

  // The page sleeps on a timer when the game has that long to wait; browsers
  // hold a timer set from a timer's own task to 4 ms at least, so a shorter
  // wait, like none, is a message.
  ship_page_yield__deps: ['$shipPage'],
  ship_page_yield: function (sleepMs) {
    return Asyncify.handleSleep((wake) => {
      shipPage.wake = wake;
      if (sleepMs >= 4) {
        setTimeout(shipPage.resume, sleepMs);
      } else {
        shipPage.channel.port2.postMessage(null);
      }
    });
  },
});
