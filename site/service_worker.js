// The site's service worker: it keeps every file of one build of the site in
// a cache of that build's own, so that once the page has been opened the
// game starts with no network. The build (the version and a hash of the
// files' bytes) and the list of files are written in when the site is built
// (site_worker.cmake); a site with any byte changed is another worker, which
// the browser finds at the next start, puts in place of this one, and whose
// files the start after that runs.
const build = '@SHIP_SITE_BUILD@';
const files = [@SHIP_SITE_FILES@];
// One cache per site folder and build: other sites on the same host keep
// theirs.
const prefix = `ship ${self.registration.scope} `;
const cacheName = prefix + build;

self.addEventListener('install', (event) => {
  // Past the HTTP cache: it may still hold the last build's files for hours.
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

// Takes over from the last build at once and deletes its files; a page
// already running keeps what it has loaded.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith(prefix) && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's files from this build's cache, whatever the address's query;
// the folder itself is its index.html. Anything else from the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.pathname.endsWith('/')) url.pathname += 'index.html';
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(url.href, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
