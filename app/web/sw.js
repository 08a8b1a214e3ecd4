// The game offline: every file of one build kept in one cache, named by its
// version. A new build installs beside the old one while its pages play on, and
// takes over once they are closed, so a page is always one build, never a mix,
// and every file it serves is checked again.
// stamp.mjs fills in the version and each file's SHA-256.
"use strict";
const kVersion = "@VERSION@";
const kFiles = @FILES@;
const kCache = "phonefixer-" + kVersion;

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

// Each file straight from the server, and only as this build wrote it: a file from a later build fails the install.
async function keep(cache, name) {
  const response = await fetch(new Request(name, { cache: "reload" }));
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const body = await response.arrayBuffer();
  const sum = hex(await crypto.subtle.digest("SHA-256", body));
  if (sum !== kFiles[name]) throw new Error(`${name} is not from build ${kVersion}`);
  const type = response.headers.get("Content-Type");
  await cache.put(name, new Response(body, { headers: type ? { "Content-Type": type } : {} }));
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    await caches.delete(kCache);  // what a failed install left
    const cache = await caches.open(kCache);
    try {
      await Promise.all(Object.keys(kFiles).map((name) => keep(cache, name)));
    } catch (e) {
      await caches.delete(kCache);
      throw e;
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("phonefixer-") && name !== kCache) await caches.delete(name);
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.slice(scope.pathname.length);
  if (name === "" || name === "index.html") name = "./";
  if (!(name in kFiles)) return;
  event.respondWith(serve(request, name));
});

// What the cache serves is checked against its sum first: a damaged copy (a cut .js, a garbage .wasm) is dropped and
// kept again from the server, so one bad file never stops the page for good.
async function serve(request, name) {
  const cache = await caches.open(kCache);
  const kept = await cache.match(name);
  if (kept) {
    const sum = hex(await crypto.subtle.digest("SHA-256", await kept.clone().arrayBuffer()));
    if (sum === kFiles[name]) return kept;
    await cache.delete(name);
  }
  try {
    await keep(cache, name);
    return await cache.match(name);
  } catch (e) {
    // The server has another build: this one cannot be made whole, so the network serves from now on while the
    // browser looks for the new worker. Offline (a TypeError) the rest of the cache stays for the next visit.
    if (!(e instanceof TypeError)) {
      await caches.delete(kCache);
      self.registration.update().catch(() => {});
    }
    return fetch(request);
  }
}

self.addEventListener("message", (event) => {
  if (event.data === "version") event.source.postMessage({ version: kVersion });
});
