// The page as an app on a tablet: kept offline by the service worker, the
// first tap asks for fullscreen (not in the installed app, which has it), the
// screen stays on while the game plays, and a phone held upright shows a
// picture asking to turn it while the game waits; an upright tablet plays.
"use strict";
const pfShell = (() => {
  const kIdleMs = 5 * 60 * 1000;  // a tablet left alone this long may sleep again
  // A touch screen of 3:4 or narrower held upright. Below 600 CSS pixels across, the letterboxed game's buttons
  // (about 1.1 of its 12.8 units) would be under 48 px: the game waits for the screen to be turned. From there
  // it plays letterboxed, and the picture is only offered.
  const kUpright = "(orientation: portrait) and (max-aspect-ratio: 3/4) and (pointer: coarse)";
  const kRoomyWidth = 600;
  const upright = matchMedia(kUpright);
  const roomy = matchMedia(`${kUpright} and (min-width: ${kRoomyWidth}px)`);
  const covers = new Set();  // what hides the game: "upright", "pictures"
  let module = null;
  let lock = null;
  let locking = false;
  let lastTouch = performance.now();
  let lockRefused = "";

  function installed() {
    return ["fullscreen", "standalone"].some((m) => matchMedia(`(display-mode: ${m})`).matches) || navigator.standalone === true;
  }

  function keepOffline() {
    if (!("serviceWorker" in navigator)) return pfWeb.log("web: this browser keeps nothing offline, the game needs the network");
    // Ready once a worker is active, which it is only with every file of its build kept.
    navigator.serviceWorker.register("sw.js").then(() => navigator.serviceWorker.ready).then(
      () => pfWeb.log(`web: version ${self.pfVersion}, kept for offline play`),
      (e) => pfWeb.log("web: not kept for offline play: " + e.message));
    // The offline files and the pictures stay when the browser runs short of space.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  // While something covers it the game and its sound wait.
  function cover(what, on) {
    if (on) covers.add(what);
    else covers.delete(what);
    if (module) module._pf_covered(covers.size ? 1 : 0);
    stayAwake();
  }

  function askFullscreen() {
    if (installed() || !document.fullscreenEnabled || document.fullscreenElement) return;
    document.documentElement.requestFullscreen({ navigationUI: "hide" }).then(() => {
      pfWeb.log("web: fullscreen");
      // Only a screen too small to play upright is turned for the child.
      const small = Math.min(screen.width, screen.height) < kRoomyWidth;
      if (small && screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(() => {});
    }, (e) => pfWeb.log("web: fullscreen refused: " + e.message));
  }

  function playing() {
    return document.visibilityState === "visible" && covers.size === 0 && performance.now() - lastTouch < kIdleMs;
  }

  async function stayAwake() {
    if (!("wakeLock" in navigator) || locking) return;
    if (!playing()) {
      if (lock) lock.release();
      return;
    }
    if (lock) return;
    locking = true;
    try {
      lock = await navigator.wakeLock.request("screen");
      lockRefused = "";
      pfWeb.log("web: the screen stays on while the game plays");
      lock.addEventListener("release", () => {
        lock = null;
        pfWeb.log("web: the screen may sleep");
      });
    } catch (e) {
      if (lockRefused !== e.message) pfWeb.log("web: the screen may sleep, no wake lock: " + e.message);
      lockRefused = e.message;
    }
    locking = false;
    if (lock && !playing()) lock.release();
  }

  function start(theModule) {
    module = theModule;
    document.documentElement.dataset.version = self.pfVersion || "";
    // The worker's install fetches every file of the build again: not before the first frame is up and the page idle.
    const whenIdle = (f) => (self.requestIdleCallback ? requestIdleCallback(f, { timeout: 2000 }) : setTimeout(f, 0));
    pfWeb.firstFrame.then(() => whenIdle(keepOffline));
    window.addEventListener("pointerup", askFullscreen, { once: true, capture: true });
    window.addEventListener("pointerdown", () => {
      lastTouch = performance.now();
      stayAwake();
    }, { capture: true });
    document.addEventListener("visibilitychange", stayAwake);
    setInterval(stayAwake, 30000);
    for (const q of [upright, roomy]) q.addEventListener("change", showUpright);
    showUpright();
  }

  function uprightKind() {
    return !upright.matches ? "" : roomy.matches ? "offer" : "turn";
  }

  // The page's CSS shows the picture by the kind, from the first frame of the page on.
  function markUpright() {
    const kind = uprightKind();
    if (kind) document.documentElement.dataset.upright = kind;
    else delete document.documentElement.dataset.upright;
    return kind;
  }

  // Only "turn" covers the game.
  function showUpright() {
    cover("upright", markUpright() === "turn");
  }

  // The page's own texts in the game's language ("pt_BR", "" for English): its lang, and right to left for
  // the languages written so.
  function useLanguage(code) {
    const tag = code ? code.replace(/_/g, "-") : "en";
    document.documentElement.lang = tag;
    document.documentElement.dir = ["ar", "fa", "he", "ur"].includes(tag.split("-")[0]) ? "rtl" : "ltr";
  }

  markUpright();
  return {
    start, cover, installed, useLanguage,
    get upright() { return uprightKind(); },
    get awake() { return lock !== null; },
    get covered() { return [...covers]; },
  };
})();
