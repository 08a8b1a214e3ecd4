// The web build as an app on a tablet: its manifest and icons, the whole game
// offline after one visit, a new build taking over on the next visit and never
// mixing with the old, a damaged file in its cache mended, a phone held upright
// and turned, an upright tablet, fullscreen and the screen kept on.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve } from "./serve.mjs";
import { openGame, mouseOn, touchOn } from "./game_page.mjs";
import { playScript } from "./play_script.mjs";
import { stamp } from "../../app/web/stamp.mjs";

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const tablet = { viewport: { width: 800, height: 1280 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// The service worker of this page is running, with every file kept.
function offlineReady(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return { version: self.pfVersion, active: !!registration.active, caches: await caches.keys() };
  });
}

// The service workers' versions by id with their status, as DevTools sees them from page.
async function workerVersions(page) {
  const cdp = await page.context().newCDPSession(page);
  const versions = new Map();
  const checks = new Set();
  cdp.on("ServiceWorker.workerVersionUpdated", ({ versions: list }) => {
    for (const v of list) versions.set(v.versionId, v.status);
    for (const c of checks) c();
  });
  await cdp.send("ServiceWorker.enable");
  const until = (found, what) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(what)), 15000);
    const check = () => {
      const id = [...versions].find(([i, status]) => found(i, status));
      if (!id) return;
      clearTimeout(timer);
      checks.delete(check);
      resolve(id[0]);
    };
    checks.add(check);
    check();
  });
  return { until };
}

function closeServer(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

export async function appTests({ test, check, base, buildDir, shot }) {
  await test("the manifest names the game, a landscape fullscreen app, and its icons are there at their sizes", async (context) => {
    const missing = [];
    context.on("response", (r) => r.status() >= 400 && missing.push(`${r.status()} ${r.url()}`));
    const game = await openGame(context, base, { step: true });
    const page = game.page;
    const cdp = await context.newCDPSession(page);
    const { errors, data } = await cdp.send("Page.getAppManifest");
    check(errors.length === 0, `the manifest has errors: ${JSON.stringify(errors)}`);
    const manifest = JSON.parse(data);
    check(manifest.name === "Phone Fixer" && manifest.short_name === "Phone Fixer", "not the game's name");
    check(["fullscreen", "standalone"].includes(manifest.display), `display ${manifest.display}`);
    check(manifest.orientation === "landscape", `orientation ${manifest.orientation}`);
    check(/^#[0-9A-F]{6}$/i.test(manifest.theme_color) && /^#[0-9A-F]{6}$/i.test(manifest.background_color), "no theme colours");
    const icons = await page.evaluate(async (list) => {
      const out = [];
      for (const icon of list) {
        const r = await fetch(icon.src);
        const bmp = r.ok && icon.type === "image/png" ? await createImageBitmap(await r.blob()) : null;
        out.push({ ...icon, status: r.status, w: bmp ? bmp.width : 0, h: bmp ? bmp.height : 0 });
      }
      return out;
    }, manifest.icons);
    for (const [size, purpose] of [[192, "any"], [512, "any"], [512, "maskable"]]) {
      const icon = icons.find((i) => i.sizes === `${size}x${size}` && i.purpose.split(" ").includes(purpose));
      check(icon, `no ${size} px ${purpose} icon`);
      check(icon.status === 200 && icon.w === size && icon.h === size, `the ${size} px ${purpose} icon is ${icon.w}x${icon.h} (${icon.status})`);
    }
    const favicon = await page.evaluate(async () => {
      const link = document.querySelector("link[rel=icon]");
      return link ? (await fetch(link.href)).status : 0;
    });
    check(favicon === 200, `no favicon (${favicon})`);
    await offlineReady(page);
    // A test browser's context is a private window, where nothing installs; nothing else may stand in the way.
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    const blocking = installabilityErrors.filter((e) => e.errorId !== "in-incognito");
    check(blocking.length === 0, `not installable: ${JSON.stringify(blocking)}`);
    check(missing.length === 0, `requests that failed: ${missing.join(", ")}`);
    check(game.errors.length === 0, game.errors.join("; "));
  });

  await test("after one visit the whole game plays with no network", async (context) => {
    const server = await serve(path.resolve(buildDir), 0);
    const here = `http://127.0.0.1:${server.address().port}/`;
    const game = await openGame(context, here, { step: true });
    const first = await offlineReady(game.page);
    check(first.active && first.caches.includes(`phonefixer-${first.version}`), `not kept offline: ${JSON.stringify(first)}`);
    await closeServer(server);
    await context.setOffline(true);
    await game.page.reload();
    await game.page.waitForFunction(() => window.pf && window.pf.ready, null, { timeout: 20000 });
    check(await game.page.evaluate(() => !!navigator.serviceWorker.controller), "the page did not come from the service worker");
    await game.page.waitForFunction(() => pfWeb.clipCount >= 3, null, { timeout: 8000 })  // the menu's
      .catch(() => check(false, "the sound worker did not deliver the clips offline"));
    await game.play(playScript(1), mouseOn(game.page));
    check(game.dumps.result.scene === 4 && game.dumps.home.scene === 0, "the play-through did not reach the result and Home");
    const lines = await game.page.evaluate(() => pfWeb.lines);
    const bad = lines.filter((l) => l.startsWith("error:") || l.startsWith("web: cannot"));
    check(bad.length === 0, bad.join("; "));
    check(game.errors.length === 0, game.errors.join("; "));
  });

  // A copy damaged in the cache: a garbage .wasm, a .js cut in half.
  for (const [name, damage] of [["phonefixer.wasm", "garbage"], ["backend.js", "cut"]]) {
    await test(`a ${damage} ${name} in the offline cache is fetched again and the game starts`, async (context) => {
      const server = await serve(path.resolve(buildDir), 0);
      const here = `http://127.0.0.1:${server.address().port}/`;
      try {
        const game = await openGame(context, here, { step: true });
        const { version } = await offlineReady(game.page);
        await game.page.evaluate(async ([cacheName, file, how]) => {
          const cache = await caches.open(cacheName);
          const kept = await cache.match(file);
          const body = await kept.arrayBuffer();
          const bad = how === "cut" ? body.slice(0, body.byteLength >> 1) : new TextEncoder().encode("not a build file").buffer;
          await cache.put(file, new Response(bad, { headers: { "Content-Type": kept.headers.get("Content-Type") } }));
        }, [`phonefixer-${version}`, name, damage]);
        for (const visit of ["mended", "from the mended cache"]) {
          game.errors.length = 0;
          await game.page.reload();
          await game.page.waitForFunction(() => window.pf && window.pf.ready, null, { timeout: 20000 })
            .catch(() => check(false, `the game did not start (${visit}): ${game.errors.join("; ")}`));
          if (visit === "from the mended cache") await closeServer(server);
        }
        check(await game.page.evaluate(() => !!navigator.serviceWorker.controller), "the page did not come from the service worker");
        const size = await game.page.evaluate(async ([cacheName, file]) => {
          const kept = await (await caches.open(cacheName)).match(file);
          return kept ? (await kept.arrayBuffer()).byteLength : -1;
        }, [`phonefixer-${version}`, name]);
        check(size === fs.statSync(path.join(buildDir, name)).size, `the cache keeps ${size} bytes of ${name}`);
        check(game.errors.length === 0, game.errors.join("; "));
      } finally {
        await closeServer(server).catch(() => {});
      }
    });
  }

  await test("a new build takes over on the next visit, never mixed with the old", async (context) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pf-web-next-"));
    for (const f of fs.readdirSync(buildDir))
      if (fs.statSync(path.join(buildDir, f)).isFile()) fs.copyFileSync(path.join(buildDir, f), path.join(dir, f));
    const server = await serve(dir, 0);
    const here = `http://127.0.0.1:${server.address().port}/`;
    try {
      const visit = async () => {
        const game = await openGame(context, here, { step: true });
        const seen = await game.page.evaluate(() => ({
          version: self.pfVersion, page: document.documentElement.dataset.version, edition: pfWeb.edition || 1,
          marked: document.body.innerHTML.includes("next build"),
        }));
        return { game, seen };
      };
      const one = await visit();
      const old = (await offlineReady(one.game.page)).version;
      const oldWorker = await (await workerVersions(one.game.page)).until((id, status) => status === "activated", "no worker");
      await one.game.page.close();

      // The next build, half copied: its worker and page are there, its backend.js not yet.
      const backend = path.join(dir, "backend.js");
      const oldBackend = fs.readFileSync(backend);
      fs.appendFileSync(backend, "\npfWeb.edition = 2;\n");
      const newBackend = fs.readFileSync(backend);
      fs.writeFileSync(path.join(dir, "index.html"),
                       fs.readFileSync(path.join(dir, "index.html"), "utf8").replace("</body>", "<!-- next build --></body>"));
      const next = stamp(dir, old.split("+")[0]);
      check(next !== old, "the new build has the old version");
      fs.writeFileSync(backend, oldBackend);

      // Each visit is all the old build. Chromium puts the new worker off while a busy game page is open;
      // closed, the new worker refuses the half copy, then installs from the whole one and, with no page
      // of the old build left, takes its place.
      for (const [copied, outcome] of [[false, "redundant"], [true, "activated"]]) {
        if (copied) fs.writeFileSync(backend, newBackend);
        const two = await visit();
        check(two.seen.version === old && two.seen.page === old && two.seen.edition === 1 && !two.seen.marked,
              `the old build's visit mixes in the new: ${JSON.stringify(two.seen)}`);
        await two.game.page.close();
        const watcher = await context.newPage();
        await (await workerVersions(watcher)).until((id, status) => status === outcome && id !== oldWorker,
          copied ? "the new build did not install" : "the half-copied build was not refused");
        await watcher.close();
      }

      const three = await visit();
      check(three.seen.version === next && three.seen.page === next && three.seen.edition === 2 && three.seen.marked,
            `the next visit is not all the new build ${next}: ${JSON.stringify(three.seen)}`);
      await three.game.page.waitForFunction((v) => caches.keys().then((k) => k.length === 1 && k[0] === `phonefixer-${v}`),
                                            next, { polling: 100, timeout: 5000 })
        .catch(async () => check(false, `the old build is still kept: ${await three.game.page.evaluate(() => caches.keys())}`));
      check(three.game.errors.length === 0, three.game.errors.join("; "));
    } finally {
      await closeServer(server);
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  await test("a phone held upright shows a picture to turn it and the game waits; turned, the game fills the screen", async (context) => {
    const game = await openGame(context, base, { step: false });
    const page = game.page;
    const state = () => page.evaluate(() => ({
      turn: getComputedStyle(document.getElementById("turn")).display !== "none",
      canvas: getComputedStyle(document.getElementById("game")).visibility,
      covered: pfShell.covered,
      frame: JSON.parse(pf.dump()).frame,
      drawn: pf.stats().frames,
      size: [document.getElementById("game").width, document.getElementById("game").height],
    }));
    await page.waitForFunction(() => pfWeb.firstFrameMs !== null, null, { timeout: 5000 })
      .catch(() => check(false, "no first frame behind the picture"));
    await page.waitForTimeout(300);
    const upright = await state();
    check(upright.turn && upright.canvas === "hidden" && upright.covered.includes("upright"),
          `no picture to turn the phone: ${JSON.stringify(upright)}`);
    await page.waitForTimeout(300);
    const later = await state();
    check(later.frame === upright.frame, "the game went on behind the picture");
    check(later.drawn === upright.drawn, `the page drew ${later.drawn - upright.drawn} frames behind the picture`);
    await shot("phone_portrait", page);
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => pfShell.covered.length === 0, null, { timeout: 3000 });
    await page.waitForTimeout(4500);
    const turned = await state();
    check(!turned.turn && turned.canvas === "visible", `the picture stays in landscape: ${JSON.stringify(turned)}`);
    check(turned.size[0] === 844 * 3 && turned.size[1] === 390 * 3, `the canvas has ${turned.size}, not the screen's pixels`);
    check(turned.frame > upright.frame, "the game did not go on once turned");
    check(turned.drawn > upright.drawn + 60, `only ${turned.drawn - upright.drawn} frames drawn once turned`);
    await shot("phone_landscape", page);
    const touch = await touchOn(page);
    const p = await game.point(["Play_Button"]);
    await touch.down(p);
    await touch.up(p);
    await page.waitForFunction(() => pf.stats().scene === 1, null, { timeout: 5000 })
      .catch(() => check(false, "a finger on Play did not lead to the phone choice"));
    const lines = await page.evaluate(() => pfWeb.lines);
    check(lines.includes("web: the page covers the game, game and sound paused") &&
          lines.includes("web: the game shows again, game and sound go on"), "no log lines for the picture");
  }, phone);

  await test("an upright tablet plays the game letterboxed, the picture to turn it offered below, not over it", async (context) => {
    const game = await openGame(context, base, { step: false });
    const page = game.page;
    const state = () => page.evaluate(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return { top: r.top, bottom: r.bottom, h: r.height }; };
      const turn = document.getElementById("turn");
      return {
        kind: pfShell.upright,
        turn: getComputedStyle(turn).display !== "none",
        box: box(turn), img: box(turn.querySelector("img")),
        canvas: getComputedStyle(document.getElementById("game")).visibility,
        covered: pfShell.covered,
        frame: JSON.parse(pf.dump()).frame,
      };
    });
    await page.waitForTimeout(300);
    const upright = await state();
    check(upright.kind === "offer" && upright.covered.length === 0 && upright.canvas === "visible",
          `the game does not play upright: ${JSON.stringify(upright)}`);
    // The 16:9 game is 450 px tall across 800, in the middle: the picture lies in the bar below it.
    const gameBottom = 640 + 225;
    check(upright.turn && upright.box.top >= gameBottom - 1 && upright.img.h > 40 && upright.img.bottom <= 1280,
          `the picture to turn is not offered below the game: ${JSON.stringify(upright)}`);
    await page.waitForFunction((f) => JSON.parse(pf.dump()).frame > f, upright.frame, { timeout: 5000 })
      .catch(() => check(false, "the game waits behind the picture"));
    await page.waitForTimeout(4200);
    await shot("tablet_portrait", page);
    const touch = await touchOn(page);
    const p = await game.point(["Play_Button"]);
    check(p.y > 640 - 225 && p.y < gameBottom, `Play is not in the letterboxed game: ${JSON.stringify(p)}`);
    await touch.down(p);
    await touch.up(p);
    await page.waitForFunction(() => pf.stats().scene === 1, null, { timeout: 5000 })
      .catch(() => check(false, "a finger on Play did not lead to the phone choice"));
    await page.setViewportSize({ width: 1280, height: 800 });
    // The page's mark follows the media query's change event, a moment after the query itself.
    await page.waitForFunction(() => pfShell.upright === "" && getComputedStyle(document.getElementById("turn")).display === "none",
                               null, { timeout: 3000 }).catch(() => check(false, "the picture stays once the tablet is turned"));
    check(game.errors.length === 0, game.errors.join("; "));
  }, tablet);

  for (const installed of [false, true]) {
    await test(installed ? "the installed app asks for no fullscreen, the screen stays on"
                         : "the first tap asks for fullscreen and the screen stays on while the game plays", async (context) => {
      const page = await context.newPage();
      // Headless Chromium cannot emulate the display mode: the page hears the installed app's answer.
      if (installed)
        await page.addInitScript(() => {
          const real = window.matchMedia.bind(window);
          window.matchMedia = (q) => (q === "(display-mode: fullscreen)" ? { ...real("all"), matches: true, media: q } : real(q));
        });
      const game = await openGame(context, base, { step: false, page });
      check((await page.evaluate(() => pfShell.installed())) === installed, "the page does not know how it runs");
      await page.waitForFunction(() => pfShell.awake, null, { timeout: 3000 })
        .catch(async () => check(false, `no wake lock: ${(await page.evaluate(() => pfWeb.lines)).filter((l) => l.includes("sleep"))}`));
      await page.mouse.click(20, 20);
      await page.waitForTimeout(300);
      const full = await page.evaluate(() => ({ element: !!document.fullscreenElement, lines: pfWeb.lines.filter((l) => l.includes("fullscreen")) }));
      if (installed) check(!full.element && full.lines.length === 0, `the installed app asked for fullscreen: ${full.lines}`);
      else check(full.element && full.lines.includes("web: fullscreen"), `no fullscreen after the first tap: ${full.lines}`);
      // Hidden, the lock goes; shown again, it comes back.
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
      await setHidden(true);
      await page.waitForFunction(() => !pfShell.awake, null, { timeout: 3000 });
      await setHidden(false);
      await page.waitForFunction(() => pfShell.awake, null, { timeout: 3000 });
      check(game.errors.length === 0, game.errors.join("; "));
    });
  }
}
