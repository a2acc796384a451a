// The viewer opened with no link lists the sessions the game's page kept in
// the browser (session_store.js), under "Recent sessions", newest first:
// each with its date and length, to watch (in this viewer), save as a file
// (session_file.js), share as a link (share_link.js) or delete.
'use strict';
(() => {
  const section = document.getElementById('recent');
  const list = document.getElementById('recent-list');
  const note = document.getElementById('recent-note');
  const field = document.getElementById('recent-link');
  if (location.hash.length > 1) return;
  section.hidden = false;

  function say(line, link = '') {
    note.textContent = line;
    field.value = link;
    field.hidden = !link;
    if (link) field.select();
  }

  // "m:ss" of the session's clock.
  function length(ms) {
    const seconds = Math.round(ms / 1000);
    return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
  }

  const actions = {
    Watch: (script, name) => shipOpenSession(new File([script], name)),
    Save: (script) => shipSessionFile.save(script),
    Share: async (script) => {
      const offered = await shipShareLink.offer(script, location.href);
      say(offered.note, offered.link);
    },
  };

  function shown(session) {
    const item = document.createElement('li');
    const when = new Date(session.started).toLocaleString();
    const name = `The session of ${when}`;
    const what = document.createElement('span');
    what.textContent = `${when}, ${length(session.ms)}`;
    item.append(what);
    const button = (label, act) => {
      const made = document.createElement('button');
      made.type = 'button';
      made.textContent = label;
      made.setAttribute('aria-label', `${label} the session of ${when}`);
      made.addEventListener('click', () => act().catch((error) => say(`${name}: ${error.message}`)));
      item.append(' ', made);
    };
    for (const [label, act] of Object.entries(actions)) {
      button(label, async () => act(await shipSessionStore.script(session.id), name));
    }
    button('Delete', async () => {
      await shipSessionStore.remove(session.id);
      item.remove();
      if (!list.children.length) say('No session is kept.');
    });
    return item;
  }

  shipSessionStore.list().then((sessions) => {
    if (!sessions.length) say('No session is kept: the game\'s page keeps each session it plays.');
    list.append(...sessions.map(shown));
  }, (error) => say(`Recent sessions cannot be shown: ${error.message}`));
})();
