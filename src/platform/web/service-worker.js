// Keeps the site for offline play. Each of its files is fetched from the server whenever it
// answers (asking it whether the file changed, so a new version served is the one played)
// and kept; when the server does not answer, the kept copy is served. A page visited once
// thus plays without a network, and never mixes files of two versions while online.
var kept = 'rymdduell';
var site = ['./', 'rymdduell.js', 'rymdduell.wasm', 'rymdduell-sound.js', 'manifest.webmanifest',
            'icon.svg'];
var scope = new URL('./', self.location).href;
var known = site.map(function (file) { return new URL(file, scope).href; });

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(kept).then(function (cache) {
    return cache.addAll(site.map(function (file) { return new Request(file, {cache: 'no-cache'}); }));
  }).then(function () { return self.skipWaiting(); }));
});
self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  url.hash = '';
  // The page under any link (?replay=, ?computer=) is the one page; recordings and the rest
  // go to the server as ever.
  var key = request.mode === 'navigate' && url.href.indexOf(scope) === 0 ? scope : url.href;
  if (known.indexOf(key) < 0) return;
  event.respondWith(fetch(request.mode === 'navigate' ? key : request, {cache: 'no-cache'})
      .then(function (response) {
        if (response.ok) {
          var copy = response.clone();
          caches.open(kept).then(function (cache) { return cache.put(key, copy); });
        }
        return response;
      }).catch(function () {
        return caches.match(key).then(function (response) { return response || Response.error(); });
      }));
});
