// The viewer's side of the program (watch_page.cpp): Module.shipWatch, what
// the viewer (viewer.js) calls to load a script and to get its frames.
mergeInto(LibraryManager.library, {
  ship_watch_listen: function () {
    Module['shipWatch'] = {
      // The largest script, in bytes, that load takes.
      maxScriptBytes: _ship_watch_max_script_bytes(),
      // Loads a script from its UTF-8 bytes; '' or the parser's line.
      load: function (bytes) {
        const at = _ship_watch_text(bytes.length);
        HEAPU8.set(bytes, at);
        return UTF8ToString(_ship_watch_load());
      },
      frames: function () {
        return _ship_watch_frames();
      },
      // ms of the session's clock from the first frame to this one.
      time: function (frame) {
        return _ship_watch_time(frame);
      },
      // Frame `frame` as { width, height, pixels } (RGBA, a view of the
      // program's memory until its next call), or null for a frame of no
      // area.
      show: function (frame) {
        const at = _ship_watch_show(frame);
        if (!at) return null;
        const width = _ship_watch_width();
        const height = _ship_watch_height();
        return { width: width, height: height, pixels: new Uint8ClampedArray(HEAPU8.buffer, at, width * height * 4) };
      },
    };
  },
});
