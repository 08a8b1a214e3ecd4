// The game offline: every file of one build kept in one cache, named by its
// version. A new build installs beside the old one while its pages play on, and
// takes over once they are closed, so a page is always one build, never a mix.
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
  event.respondWith((async () => {
    const kept = await (await caches.open(kCache)).match(name);
    return kept || fetch(request);
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "version") event.source.postMessage({ version: kVersion });
});
