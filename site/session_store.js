// The sessions the game's page records, kept in the browser's storage
// (IndexedDB) so that a reload, a closed tab or a crash loses at most the
// last moment of one: the game's page adds to its session as it goes
// (session_keeping.js), the viewer lists them (recent_sessions.js). The
// last MaxSessions sessions are kept, and no more than MaxBytes of them:
// the oldest go first. Both pages load this file before ship.js.
'use strict';
const shipSessionStore = (() => {
  const Database = 'ship-sessions';
  const Version = 1;
  const MaxSessions = 20;
  const MaxBytes = 50 * 1024 * 1024;
  // A session's text in pieces: each piece is what one keeping added.
  const Pieces = (id) => IDBKeyRange.bound([id, 0], [id, Infinity]);

  // Storage the page cannot have; its message says why.
  class Refused extends Error {}

  function why(error) {
    const name = error ? error.name : '';
    if (name === 'QuotaExceededError') return new Refused('the browser\'s storage for this site is full');
    return new Refused(`the browser refuses the page its storage (${name || error})`);
  }

  const settled = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(why(request.error));
  });
  const finished = (transaction) => new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = () => reject(why(transaction.error));
  });

  let opened = null;
  function open() {
    if (opened) return opened;
    opened = new Promise((resolve, reject) => {
      let request;
      try {
        // Reading indexedDB itself throws where the browser forbids it.
        if (!window.indexedDB) throw new Refused('this browser gives the page no storage');
        request = indexedDB.open(Database, Version);
      } catch (error) {
        reject(error instanceof Refused ? error : why(error));
        return;
      }
      request.onupgradeneeded = () => {
        request.result.createObjectStore('sessions', { keyPath: 'id' });
        request.result.createObjectStore('pieces', { keyPath: ['id', 'n'] });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(why(request.error));
    });
    return opened;
  }

  // A page the browser keeps aside when it is left (to go back to it) must
  // not hold the storage it may be in the middle of using: the next page
  // (the viewer, say) would wait for it. It opens again if it comes back.
  addEventListener('pagehide', () => {
    if (!opened) return;
    opened.then((db) => db.close(), () => {});
    opened = null;
  });

  // Milliseconds of the session's clock that `text` waits.
  function waited(text) {
    let ms = 0;
    for (const wait of text.matchAll(/^wait (\d+)$/gm)) ms += Number(wait[1]);
    return ms;
  }

  // Newest first, every session after the limits goes, but `current`.
  function dropOldest(transaction, sessions, current) {
    sessions.sort((a, b) => b.started - a.started);
    let count = 0;
    let bytes = 0;
    for (const session of sessions) {
      count += 1;
      bytes += session.bytes;
      if (session.id !== current && (count > MaxSessions || bytes > MaxBytes)) {
        transaction.objectStore('sessions').delete(session.id);
        transaction.objectStore('pieces').delete(Pieces(session.id));
      }
    }
  }

  return {
    Refused,

    // A new session, started at `started` (ms since 1970): resolves to
    // { add(written, pending) }, which adds `written` (the recording's text
    // since the last add) and keeps `pending` (the pass in progress, which
    // may still change) in place of the last one, in one transaction.
    async begin(started) {
      await open();
      const id = `${started}-${Math.random().toString(36).slice(2)}`;
      let pieces = 0;
      let bytes = 0;
      let ms = 0;
      return {
        async add(written, pending) {
          const db = await open();
          const transaction = db.transaction(['sessions', 'pieces'], 'readwrite');
          const done = finished(transaction);
          if (written) transaction.objectStore('pieces').put({ id, n: pieces, text: written });
          const writtenMs = waited(written);
          const session = {
            id, started, pieces: pieces + (written ? 1 : 0), pending,
            bytes: bytes + written.length + pending.length, ms: ms + writtenMs + waited(pending),
          };
          const sessions = transaction.objectStore('sessions');
          sessions.put(session);
          sessions.getAll().onsuccess = (event) => dropOldest(transaction, event.target.result, id);
          await done;
          pieces = session.pieces;
          bytes += written.length;
          ms += writtenMs;
        },
      };
    },

    // Every session kept, newest first: { id, started, bytes, ms }.
    async list() {
      const db = await open();
      const sessions = await settled(db.transaction('sessions').objectStore('sessions').getAll());
      return sessions.sort((a, b) => b.started - a.started)
        .map((session) => ({ id: session.id, started: session.started, bytes: session.bytes, ms: session.ms }));
    },

    // A kept session's script, as far as it was kept.
    async script(id) {
      const db = await open();
      const transaction = db.transaction(['sessions', 'pieces']);
      const [session, pieces] = await Promise.all([
        settled(transaction.objectStore('sessions').get(id)),
        settled(transaction.objectStore('pieces').getAll(Pieces(id))),
      ]);
      if (!session) throw new Refused('it is no longer kept');
      return pieces.map((piece) => piece.text).join('') + session.pending;
    },

    async remove(id) {
      const db = await open();
      const transaction = db.transaction(['sessions', 'pieces'], 'readwrite');
      const done = finished(transaction);
      transaction.objectStore('sessions').delete(id);
      transaction.objectStore('pieces').delete(Pieces(id));
      await done;
    },
  };
})();
