// The viewer's side of the program (watch_page.cpp): Module.shipWatch, what
// the viewer's worker (watch_worker.js) calls to load a script, prepare it
// and get its frames.
mergeInto(LibraryManager.library, {
  // The reason the viewer's page (viewer.js) reads as "too large".
  ship_watch_out_of_memory: function () {
    abort('out of memory');
  },
  ship_watch_listen: function () {
    // The frame drawn last as { width, height, pixels } (RGBA, a copy of
    // its own), or null for a frame of no area.
    function picture(at) {
      if (!at) return null;
      const width = _ship_watch_width();
      const height = _ship_watch_height();
      return { width: width, height: height, pixels: HEAPU8.slice(at, at + width * height * 4) };
    }
    Module['shipWatch'] = {
      // The largest script, in bytes, that load takes.
      maxScriptBytes: _ship_watch_max_script_bytes(),
      // Loads a script from its UTF-8 bytes; '' or the parser's line.
      load: function (bytes) {
        const at = _ship_watch_text(bytes.length);
        HEAPU8.set(bytes, at);
        return UTF8ToString(_ship_watch_load());
      },
      // Works out the frames and their times; show works before.
      workOutFrames: function () {
        _ship_watch_work_out_frames();
      },
      frames: function () {
        return _ship_watch_frames();
      },
      // Every frame's time, ms of the session's clock from the first frame
      // (a Float64Array of its own, frame 1 first).
      times: function () {
        const at = _ship_watch_times() >> 3;
        return HEAPF64.slice(at, at + _ship_watch_frames());
      },
      // Prepares about `cost` more of the session (in shots moved); with
      // drawLast, the last frame prepared is drawn (picture()). Whether
      // some is left.
      prepare: function (cost, drawLast) {
        return _ship_watch_prepare(cost, drawLast ? 1 : 0) !== 0;
      },
      // The frames prepared, from 1.
      ready: function () {
        return _ship_watch_ready();
      },
      // Frame `frame`, as picture() gives it.
      show: function (frame) {
        return picture(_ship_watch_show(frame));
      },
      picture: function () {
        return picture(_ship_watch_picture());
      },
      // A clip of frames first to last (0: the session's ends), made a
      // piece at a time: clipAdd adds up to `frames` more and gives '' or
      // the line that says why there is no clip.
      clipStart: function (first, last) {
        _ship_watch_clip_start(first, last);
      },
      clipAdd: function (frames) {
        return UTF8ToString(_ship_watch_clip_add(frames));
      },
      clipDone: function () {
        return _ship_watch_clip_done();
      },
      clipTotal: function () {
        return _ship_watch_clip_total();
      },
      clipFinished: function () {
        return _ship_watch_clip_finished() !== 0;
      },
      // The finished clip's bytes (a Uint8Array of their own); the
      // program's copy goes.
      clipTake: function () {
        const at = _ship_watch_clip_bytes();
        const bytes = HEAPU8.slice(at, at + _ship_watch_clip_size());
        _ship_watch_clip_drop();
        return bytes;
      },
      clipDrop: function () {
        _ship_watch_clip_drop();
      },
      // The program's memory, in bytes.
      memory: function () {
        return HEAPU8.length;
      },
    };
  },
});
