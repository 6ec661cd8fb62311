// Vexmoor's service worker: the whole site in one cache, so the game plays
// offline after one visit. The build writes the list of files with the
// SHA-256 of each, and names the cache after a hash of that list: a new
// build is a new worker with a new cache.
//
// A build is taken whole or not at all: installing fetches every file past
// the HTTP cache and checks it against its hash (a file of another build,
// say from a server half way through an upload, fails the install, and the
// worker before stays). The new worker takes over only when no page of the
// old one is open (no skipWaiting), so a running page never gets files of
// another build; it then deletes every other build's cache.
'use strict';

var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'vexmoor-' + VERSION;
var SCOPE = new URL('./', self.location).pathname;
var KNOWN = {};
FILES.forEach(function(f) { KNOWN[f[0]] = true; });

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function(b) {
    return (b < 16 ? '0' : '') + b.toString(16);
  }).join('');
}

function fetchChecked(file) {
  return fetch(new Request(file[0], {cache: 'no-cache'})).then(function(response) {
    if (!response.ok) throw new Error(file[0] + ': HTTP ' + response.status);
    return response.clone().arrayBuffer().then(function(bytes) {
      return crypto.subtle.digest('SHA-256', bytes);
    }).then(function(digest) {
      if (hex(digest) !== file[1]) throw new Error(file[0] + ' is not the file of this build');
      return response;
    });
  });
}

self.addEventListener('install', function(event) {
  var made = false;
  event.waitUntil(Promise.all(FILES.map(fetchChecked)).then(function(responses) {
    return caches.has(CACHE).then(function(had) {
      made = !had;
      return caches.open(CACHE);
    }).then(function(cache) {
      return Promise.all(responses.map(function(r, i) { return cache.put(FILES[i][0], r); }));
    });
  }).catch(function(err) {
    // Nothing of a failed build stays (a cache it did not make stays as it was).
    return (made ? caches.delete(CACHE) : Promise.resolve()).then(function() { throw err; });
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(keys) {
    return Promise.all(keys.filter(function(k) {
      return k.indexOf('vexmoor-') === 0 && k !== CACHE;
    }).map(function(k) { return caches.delete(k); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin || url.pathname.indexOf(SCOPE) !== 0) return;
  var path = decodeURIComponent(url.pathname.slice(SCOPE.length));
  if (path === '' && request.mode === 'navigate') path = 'index.html';
  if (!KNOWN[path]) return;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(path);
  }).then(function(cached) {
    return cached || fetch(request);
  }));
});
