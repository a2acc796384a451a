// The link to the viewer that plays a session: watch.html#s= and the
// script's UTF-8 text compressed with raw DEFLATE, in base64url without
// padding; &f=N opens it paused at frame N (numbered from 1, as ship-replay
// numbers them). The game's page makes it ("Share link", in
// session_recording.js), as does the viewer's list of recent sessions, and
// the viewer reads it (viewer.js); both pages load this file before ship.js.
'use strict';
const shipShareLink = (() => {
  const Viewer = 'watch.html';
  const Compression = 'deflate-raw';
  // Bytes a call to String.fromCharCode takes at once, well within any
  // engine's limit on a call's arguments.
  const CharCodeChunk = 0x8000;

  // A link that is damaged; its message says how, after "The link ".
  class BadLink extends Error {}

  function toBase64url(bytes) {
    let binary = '';
    for (let at = 0; at < bytes.length; at += CharCodeChunk) {
      binary += String.fromCharCode.apply(null, bytes.subarray(at, at + CharCodeChunk));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
      throw new BadLink('is damaged: its session is not base64url');
    }
    const padding = '='.repeat((4 - (text.length % 4)) % 4);
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/') + padding);
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  function joined(chunks, size) {
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // Inflates raw DEFLATE, stopping as soon as the text passes `maxBytes`: a
  // short link can stand for far more. Resolves to the text, or to null
  // when it is longer than that.
  async function inflate(bytes, maxBytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream(Compression));
    const reader = stream.getReader();
    const chunks = [];
    let size = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) return joined(chunks, size);
        size += value.length;
        if (size > maxBytes) {
          reader.cancel().catch(() => {});
          return null;
        }
        chunks.push(value);
      }
    } catch {
      throw new BadLink('is damaged: its session does not inflate');
    }
  }

  function fields(hash) {
    return new URLSearchParams(hash.replace(/^#/, ''));
  }

  // The viewer's address, from the page at `base`, that plays `text`.
  async function make(text, base) {
    const packed = new Blob([text]).stream().pipeThrough(new CompressionStream(Compression));
    const bytes = new Uint8Array(await new Response(packed).arrayBuffer());
    return new URL(`${Viewer}#s=${toBase64url(bytes)}`, base).href;
  }

  return {
    BadLink,
    make,

    // The link to `text`, copied where the clipboard lets the page write to
    // it: resolves to { link, note }, the words to show before the link.
    async offer(text, base) {
      const link = await make(text, base);
      try {
        if (navigator.clipboard) {
          await navigator.clipboard.writeText(link);
          return { link, note: 'Link copied:' };
        }
      } catch {
        // Refused: the link is shown all the same.
      }
      return { link, note: 'The clipboard is not available; the link:' };
    },

    // The session in an address's fragment: { script, frame }, the script's
    // bytes (null when they pass `maxBytes`) and the frame to open at (1
    // when the link names none). A damaged link, or one with no session, is
    // a BadLink.
    async read(hash, maxBytes) {
      const link = fields(hash);
      if (!link.has('s')) throw new BadLink('is damaged: it holds no session');
      const frame = link.get('f');
      if (frame !== null && !/^[1-9][0-9]{0,9}$/.test(frame)) {
        throw new BadLink(`is damaged: its frame "${frame}" is not a frame number`);
      }
      const script = await inflate(fromBase64url(link.get('s') || ''), maxBytes);
      return { script, frame: frame === null ? 1 : Number(frame) };
    },
  };
})();
