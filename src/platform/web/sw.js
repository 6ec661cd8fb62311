// Vexmoor's service worker: the whole site in one cache, so the game plays
// offline after one visit. The build writes the list of files with the
// SHA-256 of each, the game's version and a hash of that list (the build):
// a new build is a new worker with a new cache.
//
// A build is taken whole or not at all: installing fetches every file past
// the HTTP cache and checks it against its hash (a file of another build,
// say from a server half way through an upload, fails the install, and the
// worker before stays). The new worker takes over only when no page of the
// old one is open (no skipWaiting), so a running page never gets files of
// another build; it then deletes the caches of its own scope's other builds.
// Caches are named by the worker's scope: copies of the game in two folders
// of one origin (a stable one and a beta) keep their own.
'use strict';

var VERSION = '@VERSION@';
var BUILD = '@BUILD@';
var FILES = @FILES@;
var SCOPE = new URL(self.registration.scope).pathname;
var OURS = 'vexmoor ' + SCOPE + ' ';
var CACHE = OURS + VERSION + '+' + BUILD;
// A download that makes no progress for this long has failed.
var STALL_MS = 30000;
var KNOWN = {};
FILES.forEach(function(f) { KNOWN[f[0]] = true; });

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function(b) {
    return (b < 16 ? '0' : '') + b.toString(16);
  }).join('');
}

// The file's bytes, fetched past the HTTP cache, given up when no byte comes
// for STALL_MS.
function fetchBytes(path) {
  var controller = new AbortController();
  var timer = 0;
  var arm = function() {
    clearTimeout(timer);
    timer = setTimeout(function() { controller.abort(); }, STALL_MS);
  };
  arm();
  return fetch(new Request(path, {cache: 'no-cache', signal: controller.signal})).then(function(response) {
    if (!response.ok) throw new Error(path + ': HTTP ' + response.status);
    var type = response.headers.get('Content-Type');
    var reader = response.body.getReader(), parts = [], size = 0;
    var read = function() {
      return reader.read().then(function(r) {
        if (r.done) {
          var all = new Uint8Array(size), at = 0;
          parts.forEach(function(p) { all.set(p, at); at += p.length; });
          return {bytes: all.buffer, type: type};
        }
        arm();
        parts.push(r.value);
        size += r.value.length;
        return read();
      });
    };
    return read();
  }).then(function(file) {
    clearTimeout(timer);
    return file;
  }, function(err) {
    clearTimeout(timer);
    throw err;
  });
}

// The file checked against its hash, as a response of its own: a host that
// redirects (say /index.html to /) gives a redirected response, which the
// browser refuses to show for a navigation; only the body is kept, under
// the site's own address.
function fetchChecked(file) {
  return fetchBytes(file[0]).then(function(got) {
    return crypto.subtle.digest('SHA-256', got.bytes).then(function(digest) {
      if (hex(digest) !== file[1]) throw new Error(file[0] + ' is not the file of this build');
      var headers = got.type ? {'Content-Type': got.type} : {};
      return new Response(got.bytes, {status: 200, headers: headers});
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
      return k.indexOf(OURS) === 0 && k !== CACHE;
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
