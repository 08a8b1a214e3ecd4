// The web build in Chromium through real input events: the menu's chain, a tap
// on a phone, the spray dragged onto the phone with a mouse and with a finger, a
// play-through for each phone to the result screen and Home, the picture in
// the browser's storage, the grown-up check before the download and a store
// page, the pictures page's delete, the page's language and direction, the
// settings kept, keys and a gamepad on the focus, and the state compared with the desktop's dump.
//   [PF_WEB_ONLY=TEXT] node run.mjs BUILD_WEB_DIR [DESKTOP_PHONEFIXER] [SCREENSHOT_DIR]
// Exits 77 (skipped) when Chromium or playwright-core is not there.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { serve } from "./serve.mjs";
import { openGame, mouseOn, touchOn } from "./game_page.mjs";
import { playScript, desktopScript } from "./play_script.mjs";
import { appTests } from "./app_tests.mjs";
import { pictureTests } from "./picture_tests.mjs";

const [buildDir, desktopArg, shotDir] = process.argv.slice(2);
const desktop = desktopArg ? path.resolve(desktopArg) : null;
const chromiumPath = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((p) => fs.existsSync(p));
let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch (e) {
  console.log("SKIP: playwright-core is not installed (npm ci in tests/web)");
  process.exit(77);
}
if (!chromiumPath) {
  console.log("SKIP: no Chromium on this machine");
  process.exit(77);
}
if (!buildDir || !fs.existsSync(path.join(buildDir, "phonefixer.wasm"))) {
  console.log(`FAIL: no web build in ${buildDir}`);
  process.exit(1);
}

const server = await serve(path.resolve(buildDir), 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true });
const viewport = { width: 1280, height: 720 };
let failures = 0;
let passes = 0;

function check(ok, what) {
  if (!ok) throw new Error(what);
}

const objects = (dump) => Object.fromEntries(dump.objects.map((o) => [o.name, o]));

// Two dumps are the same state when every number agrees to 0.02 (the page's pointer lands on whole CSS pixels).
function compareDumps(web, desk, where) {
  const diffs = [];
  const walk = (a, b, at) => {
    if (diffs.length > 5) return;
    if (typeof a === "number" && typeof b === "number") {
      if (Math.abs(a - b) > 0.02) diffs.push(`${at}: ${a} in the browser, ${b} on the desktop`);
    } else if (Array.isArray(a) && Array.isArray(b)) {
      if (a.length !== b.length) diffs.push(`${at}: ${a.length} entries in the browser, ${b.length} on the desktop`);
      else a.forEach((v, i) => walk(v, b[i], `${at}[${i}]`));
    } else if (a && b && typeof a === "object" && typeof b === "object") {
      for (const k of new Set([...Object.keys(a), ...Object.keys(b)])) walk(a[k], b[k], at + "." + (a.name ? a.name + "." : "") + k);
    } else if (a !== b) {
      diffs.push(`${at}: ${JSON.stringify(a)} in the browser, ${JSON.stringify(b)} on the desktop`);
    }
  };
  // "sounds" lists what started since the previous dump, and the page is dumped more often than the desktop;
  // "album" counts the pictures each device keeps in its own storage (the page's are written a moment later).
  const { sounds: _webSounds, album: _webAlbum, ...webState } = web;
  const { sounds: _deskSounds, album: _deskAlbum, ...deskState } = desk;
  walk(webState, deskState, where);
  check(diffs.length === 0, `the browser's state differs from the desktop's:\n    ${diffs.join("\n    ")}`);
}

function desktopDumps(script) {
  if (!desktop) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pf-web-desk-"));
  fs.writeFileSync(path.join(dir, "play.txt"), desktopScript(script));
  execFileSync(desktop, ["--headless", "--script", "play.txt", "--log", "log.txt", "--data-dir", "data"], {
    cwd: dir,
    env: { ...process.env, XDG_CONFIG_HOME: path.join(dir, "config"), XDG_CACHE_HOME: path.join(dir, "cache"),
           SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy", SDL_RENDER_DRIVER: "software" },
  });
  const dumps = {};
  for (const f of fs.readdirSync(dir)) if (f.endsWith(".json")) dumps[f.slice(0, -5)] = JSON.parse(fs.readFileSync(path.join(dir, f), "utf8"));
  fs.rmSync(dir, { recursive: true, force: true });
  return dumps;
}

async function shot(name, page) {
  if (shotDir) await page.screenshot({ path: path.join(shotDir, `${name}.png`) });
}

// PF_WEB_ONLY=TEXT runs only the tests whose names hold TEXT.
const only = process.env.PF_WEB_ONLY || "";

async function test(name, body, options = {}) {
  if (!name.includes(only)) return;
  const context = await browser.newContext({ viewport, acceptDownloads: true, ...options });
  await context.route(/^https:\/\//, (r) => r.abort());
  const started = Date.now();
  try {
    await body(context);
    ++passes;
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failures;
    console.log(`FAIL ${name}: ${e.message}`);
  } finally {
    await context.close();
  }
}

if (shotDir) fs.mkdirSync(shotDir, { recursive: true });

await test("the menu comes in by its chain in real time and waits for Play", async (context) => {
  const game = await openGame(context, base, { step: false });
  const early = objects(await game.dump());
  check(early.Play_Button.position[1] > 3.6, "Play is on the screen before its chain brings it in");
  await game.page.waitForTimeout(4500);
  const menu = objects(await game.dump());
  check(menu.Play_Button.position[1] < 0.5, `Play did not come down (y ${menu.Play_Button.position[1]})`);
  check(menu.Play_Button.button === true, "Play is not enabled after the chain");
  const stats = await game.stats();
  check(stats.frames > 200, `only ${stats.frames} frames drawn in 4.5 s`);
  // The menu's clips (its music, the tap, the "not yet") come from the sound worker as it loads; the sound runs
  // at the latest once the first click lifts.
  await game.page.waitForFunction(() => pfWeb.clipCount >= 3, null, { timeout: 5000 })
    .catch(() => check(false, "the sound worker did not deliver the clips"));
  check((await game.page.evaluate(() => pfWeb.playing)) > 0, "the menu's music is not playing");
  await game.page.mouse.click(20, 360);
  await game.page.waitForFunction(() => pfWeb.audioState === "running", null, { timeout: 3000 })
    .catch(() => check(false, "the sound did not start on the first tap"));
  check(game.errors.length === 0, game.errors.join("; "));
});

await test("a broken first scene: the page says the game could not start and the log names the file", async (context) => {
  // The page's own start, with the menu's scene file cut short in the game's files before the game reads it.
  await context.addInitScript(() => {
    let module;
    Object.defineProperty(window, "Module", { configurable: true, get: () => module, set: (m) => {
      const start = m.onRuntimeInitialized;
      m.onRuntimeInitialized = function () {
        m.FS.writeFile("/assets/scenes/main_menu.json", '{"scene": 0, "objects": [{"name": ');
        return start.call(this);
      };
      module = m;
    } });
  });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(base);
  await page.waitForFunction(() => document.getElementById("loading").textContent === "The game could not start.", null,
                             { timeout: 20000 }).catch(() => check(false, "the page does not say the game could not start"));
  const lines = await page.evaluate(() => pfWeb.lines);
  check(lines.some((l) => l.startsWith("web: ") && l.includes("main_menu.json")), `no line names the scene file: ${lines.join("; ")}`);
  check(errors.length === 0, errors.join("; "));
});

await test("a tall HiDPI window: the view letterboxed at the screen's pixels, a finger still hits Play", async (context) => {
  const game = await openGame(context, base, { step: true });
  const size = await game.page.evaluate(() => [document.getElementById("game").width, document.getElementById("game").height]);
  check(size[0] === 1600 && size[1] === 1800, `the canvas has ${size} pixels, not the screen's 1600x1800`);
  const scroll = await game.page.evaluate(() => [document.documentElement.scrollHeight, innerHeight]);
  check(scroll[0] <= scroll[1], "the page scrolls");
  await game.play("wait 4\nshot tall\ntap Play_Button\nwait 1", await touchOn(game.page), (n, page) => shot(n, page));
  check((await game.dump()).scene === 1, "the finger on Play did not lead to the phone choice");
}, { viewport: { width: 800, height: 900 }, deviceScaleFactor: 2, hasTouch: true });

for (const [phone, inputName] of [[1, "mouse"], [2, "touch"]]) {
  await test(`phone ${phone} played through with the ${inputName}, the same state as the desktop's`, async (context) => {
    const game = await openGame(context, base, { step: true });
    const input = inputName === "mouse" ? mouseOn(game.page) : await touchOn(game.page);
    const script = playScript(phone);
    await game.play(script, input, (name, page) => shot(`phone${phone}_${name}`, page));
    const d = game.dumps;
    check(d.choice.game.i_selectedMobile === phone, "the tap on the phone did not choose it");
    check(d.sprayed.game.check1 !== undefined, "no cleaning state");
    const sprayed = objects(d.sprayed);
    check(Object.keys(sprayed).some((n) => n.startsWith("Spot")), "no smudges in the cleaning scene");
    const cleaned = objects(d.cleaned);
    check([1, 2, 3, 4, 5].every((i) => cleaned[`Spot${i}`].tint[3] === 0), "a smudge is left after the drags");
    check(objects(d.repaired)[`CorrectMobile${phone}`].tint[3] >= 1, "the working screen is not lit");
    check(d.result.scene === 4, "the result screen did not come");
    check(d.home.scene === 0, "Home did not lead to the menu");
    // Back at the menu the page holds none of the cleaning's and the repair's own sounds.
    const held = await game.page.evaluate(() => pfWeb.clipNames);
    const stale = ["spray", "towel", "dryer", "laser", "pliers", "jumper", "screw_turn"].filter((c) => held.includes(c));
    check(stale.length === 0, `the page still holds ${stale.join(", ")} at the menu`);
    check(held.includes("whoosh"), `the menu's whoosh is not held: ${held.join(", ")}`);
    const lines = await game.page.evaluate(() => pfWeb.lines);
    check(!lines.some((l) => l.startsWith("error:")), lines.filter((l) => l.startsWith("error:")).join("; "));
    await game.page
      .waitForFunction(() => pfWeb.lines.includes("capture: saved screenshot.png in the browser's storage"), null, { timeout: 5000 })
      .catch(() => check(false, "the picture was not kept"));
    const picture = await game.page.evaluate(async () => {
      const blob = await pfWeb.readFile("screenshot.png");
      if (!blob) return null;
      const bmp = await createImageBitmap(blob);
      const head = new Uint8Array(await blob.slice(0, 4).arrayBuffer());
      return { size: blob.size, w: bmp.width, h: bmp.height, png: head[1] === 0x50 && head[2] === 0x4e };
    });
    check(picture && picture.png && picture.w === 1280 && picture.h === 720, `no 1280x720 PNG in storage: ${JSON.stringify(picture)}`);
    // One play, one picture: the last picture is its dated copy, listed once.
    const kept = await game.page.evaluate(async () => (await pfWeb.pictures()).map((p) => p.name));
    check(kept.length === 1 && /^Phone Fixer \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.png$/.test(kept[0]),
          `not one dated picture after one play: ${kept}`);
    check(game.errors.length === 0, game.errors.join("; "));
    const desk = desktopDumps(script);
    if (desk) {
      check(Object.keys(d).every((name) => desk[name]), "the desktop runner did not write every dump");
      for (const name of Object.keys(d)) compareDumps(d[name], desk[name], name);
    }
  });
}

await test("the store page and the pictures page wait for the grown-up check", async (context) => {
  const game = await openGame(context, base, { step: false });
  const page = game.page;
  await page.waitForTimeout(4200);
  const click = async (p) => {
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await page.waitForTimeout(60);
    await page.mouse.up();
    await page.waitForTimeout(60);
  };
  const answerGate = async () => {
    await page.waitForFunction(() => pf.stats().gate === 1, null, { timeout: 3000 });
    const hold = await game.point(["gate:hold"]);
    await page.mouse.move(hold.x, hold.y);
    await page.mouse.down();
    await page.waitForFunction(() => pf.stats().gate === 2, null, { timeout: 5000 }).catch(async () => {
      throw new Error(`the gate did not ask its sum: ${JSON.stringify(await game.stats())} ${(await page.evaluate(() => pfWeb.lines)).slice(-4)}`);
    });
    await page.mouse.up();
    const right = (await game.stats()).rightAnswer;
    await page.waitForTimeout(100);
    await shot("gate-answer", page);
    // The answer's digits, typed on the keys, then the tick.
    for (const digit of String(right)) await click(await game.point([`gate:key${digit}`]));
    await click(await game.point(["gate:enter"]));
  };
  // Escape, like a tap outside, closes the check and opens nothing.
  await click(await game.point(["Rateus_Button"]));
  await page.waitForFunction(() => pf.stats().gate === 1, null, { timeout: 3000 });
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => pfWeb.lines.includes("link: the grown-up gate closed, nothing opened"), null, { timeout: 3000 })
    .catch(() => check(false, "Escape did not close the check"));
  await click(await game.point(["Rateus_Button"]));
  check((await page.evaluate(() => pfWeb.opened)).length === 0, "the store page opened before the check");
  await shot("gate", page);
  const popup = context.waitForEvent("page", { timeout: 5000 });
  await answerGate();
  const tab = await popup;
  const opened = await page.evaluate(() => pfWeb.opened);
  check(opened.length === 1 && opened[0].startsWith("https://"), `not one store page: ${opened}`);
  await tab.close();
  await page.bringToFront();

  // Pictures in storage show the grown-ups' button; it asks the check before their page opens.
  const older = "Phone Fixer 2026-12-24 09.00.00.png", newer = "Phone Fixer 2026-12-24 10.00.00.png";
  await page.evaluate(async (names) => {
    const c = document.createElement("canvas");
    c.width = 4;
    c.height = 4;
    const blob = await new Promise((r) => c.toBlob(r, "image/png"));
    return new Promise((resolve) => {
      const req = indexedDB.open("phonefixer", 1);
      req.onsuccess = () => {
        const tx = req.result.transaction("files", "readwrite");
        for (const name of names) tx.objectStore("files").put(blob, name);
        tx.oncomplete = resolve;
      };
    });
  }, ["screenshot.png", older, newer]);
  await page.reload();
  await page.waitForFunction(() => window.pf && window.pf.ready, null, { timeout: 20000 });
  await page.waitForSelector("#picture:not([hidden])", { timeout: 3000 });
  await page.click("#picture");
  check(await page.locator("#pictures").isHidden(), "the pictures page opened before the check");
  await answerGate();
  await page.waitForSelector("#pictures:not([hidden]) li", { timeout: 5000 })
    .catch(() => check(false, "the pictures page did not open after the check"));
  // The last picture is the newer one: listed once, by its date.
  const listed = () => page.$$eval("#pictures li a.download", (links) => links.map((a) => a.download));
  check(JSON.stringify(await listed()) === JSON.stringify([newer, older]), `the pictures listed: ${await listed()}`);
  const small = await page.$$eval("#picture, #pictures button, #pictures a.download", (all) =>
    all.map((e) => { const r = e.getBoundingClientRect(); return [e.textContent, Math.round(r.width), Math.round(r.height)]; })
       .filter(([, w, h]) => w < 48 || h < 48));
  check(small.length === 0, `buttons under 48 px: ${JSON.stringify(small)}`);
  const footer = await page.textContent("#pictures footer");
  check(footer.includes(await page.evaluate(() => self.pfVersion)), `no version on the page: ${footer}`);
  await shot("pictures", page);
  const frame = (await game.dump()).frame;
  const download = page.waitForEvent("download", { timeout: 8000 }).catch(() => null);
  await page.click(`#pictures a[download="${older}"]`);
  const file = await download;
  check(file && file.suggestedFilename() === older, `no download of ${older}`);
  check((await game.dump()).frame === frame, "the game went on under the pictures page");
  // Delete asks again on the same button; the newer one, the last picture, goes with its copy.
  const remove = `#pictures li:has(a[download="${newer}"]) button.delete`;
  await page.click(remove);
  check(JSON.stringify(await listed()) === JSON.stringify([newer, older]), "one tap on Delete deleted");
  await shot("pictures-delete", page);
  await page.click(remove);
  await page.waitForFunction((n) => !document.querySelector(`#pictures a[download="${n}"]`), newer, { timeout: 3000 })
    .catch(() => check(false, `${newer} is still on the page`));
  const stored = await page.evaluate(() => pfWeb.pictures().then((list) => list.map((p) => p.name)));
  check(JSON.stringify(stored) === JSON.stringify([older]), `kept after the delete: ${stored}`);
  await page.keyboard.press("Escape");
  check(await page.locator("#pictures").isHidden(), "Escape did not close the pictures page");
  await page.waitForFunction((f) => JSON.parse(pf.dump()).frame > f, frame, { timeout: 3000 })
    .catch(() => check(false, "the game did not go on after the pictures page"));
});

await test("a hidden page pauses the game and its sound", async (context) => {
  const game = await openGame(context, base, { step: false });
  await game.page.waitForTimeout(500);
  const setHidden = (hidden) => game.page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const frame = (await game.dump()).frame;
  await game.page.waitForTimeout(500);
  check((await game.dump()).frame === frame, "the game went on while the page was hidden");
  await setHidden(false);
  await game.page.waitForTimeout(300);
  check((await game.dump()).frame > frame, "the game did not go on when the page came back");
  const lines = await game.page.evaluate(() => pfWeb.lines);
  check(lines.includes("web: page hidden, game and sound paused") && lines.includes("web: page shown, game and sound go on"),
        "no log lines for hiding and showing");
});

await test("art not drawn for ten seconds gives back its raster", async (context) => {
  const game = await openGame(context, base, { step: false });
  await game.page.waitForTimeout(4200);
  const menuArt = (paths) => paths.filter((p) => p.includes("/art/menu/"));
  check(menuArt(await game.page.evaluate(() => pfWeb.rasterised)).length > 0, "the menu's art was never rasterised");
  const p = await game.point(["Play_Button"]);
  await game.page.mouse.click(p.x, p.y);
  await game.page.waitForFunction(() => pf.stats().scene === 1, null, { timeout: 5000 });
  // The raster goes after 600 frames not drawn: ten seconds at 60 fps, longer on a busy machine.
  await game.page
    .waitForFunction(() => !pfWeb.rasterised.some((p) => p.includes("/art/menu/")), null, { timeout: 60000 })
    .catch(() => {});
  const left = await game.page.evaluate(() => pfWeb.rasterised);
  check(menuArt(left).length === 0, `the menu's art is still rasterised: ${menuArt(left)}`);
  check(left.some((p) => p.includes("/art/selection/")), "the phone choice lost its own art");
});

await test("the settings are kept in localStorage and M mutes", async (context) => {
  const game = await openGame(context, base, { step: false });
  const before = await game.page.evaluate(() => localStorage.getItem("phonefixer.settings"));
  check(before && /mute\s*=\s*(off|false|no|0)/.test(before), `no settings written: ${before}`);
  await game.page.keyboard.press("m");
  const after = await game.page.evaluate(() => localStorage.getItem("phonefixer.settings"));
  check(/mute\s*=\s*(on|true|yes|1)/.test(after), `muting was not kept: ${after}`);
  await game.page.reload();
  await game.page.waitForFunction(() => window.pf && window.pf.ready, null, { timeout: 20000 });
  await game.page.keyboard.press("m");
  const lines = await game.page.evaluate(() => pfWeb.lines);
  check(lines.includes("sound: on"), "the mute did not survive a reload");
});

for (const [locale, language, comment, dir] of [["de-DE", "de", "# Alles stumm schalten: on oder off.", "ltr"],
                                                ["ar-EG", "ar", "# كتم كل الأصوات: on أو off.", "rtl"]]) {
  await test(`a browser in ${locale}: the grown-ups' texts, the page's lang and direction, the settings' comments in ${language}`, async (context) => {
    const game = await openGame(context, base, { step: false });
    const state = JSON.parse(await game.page.evaluate(() => pf.dump()));
    check(state.language === language, `the language is "${state.language}"`);
    const page = await game.page.evaluate(() => ({ lang: document.documentElement.lang, dir: document.documentElement.dir,
                                                   button: getComputedStyle(document.getElementById("picture")).direction }));
    check(page.lang === language && page.dir === dir && page.button === dir, `the page is not in ${language}, ${dir}: ${JSON.stringify(page)}`);
    const settings = await game.page.evaluate(() => localStorage.getItem("phonefixer.settings"));
    check(settings && settings.includes(comment), `the settings are not explained in ${language}: ${settings}`);
    await game.page.waitForTimeout(4200);
    const rate = await game.point(["Rateus_Button"]);
    await game.page.mouse.click(rate.x, rate.y);
    await game.page.waitForFunction(() => pf.stats().gate === 1, null, { timeout: 3000 });
    await shot(`gate-${language}`, game.page);
  }, { locale });
}

await test("the fixed phone's apps answer a finger in the page, and the title menu's album opens and closes", async (context) => {
  const game = await openGame(context, base, { step: true });
  const input = mouseOn(game.page);
  await game.run("load 4\nwait 2");
  // Three pictures kept in the browser's storage, the second of the painting.
  const kept = async (n) => {
    for (let i = 0; i < 50 && (await game.dump()).album.pictures < n; ++i) await game.page.waitForTimeout(100);
    return (await game.dump()).album.pictures;
  };
  await game.play("tap Camera_Button\nframes 40\nwait 2", input, shot);
  check(await kept(1) === 1, "the first picture is not in the album");
  await game.play("tap App_Paint\nwait 1\npress -0.5 1.5\nframes 1\nmove 0.5 0.5\nframes 6\nrelease\nframes 2\n" +
    "tap Camera_Button\nframes 40\nwait 2\ntap Phone_HomeKey\nwait 1", input, shot);
  await game.page.waitForTimeout(1100);  // the copies are named by the second
  await game.play("tap Camera_Button\nframes 40\nwait 2", input, shot);
  check(await kept(3) === 3, `three pictures kept, the album has ${(await game.dump()).album.pictures}`);
  await game.play("tap App_Xylophone\nwait 1\ndump xylophone\ntap Xylo_Bar3\nframes 2\ndump struck\ntap Phone_HomeKey\nwait 1\n" +
    "dump closed\ntap App_Paint\nwait 1\npress -0.5 1.5\nframes 1\nmove 0.5 0.5\nframes 6\nrelease\nframes 2\ndump painted\n" +
    "tap Phone_HomeKey\nwait 1\nload 0\nwait 2\ntap Album_Button\nwait 1\ndump album\nshot album\ntap Album_Next\nwait 1\ndump next\nshot album_next\ntap Album_Close\nwait 1\ndump shut", input, shot);
  const d = game.dumps;
  check(d.xylophone.app === "Xylophone", `the xylophone did not open: ${d.xylophone.app}`);
  check(d.struck.sounds.includes("xylo3"), `the bar did not sound: ${d.struck.sounds}`);
  check(d.closed.app === null, "the home key did not close the app");
  check(d.painted.app === "Paint" && d.painted.objects.filter((o) => o.name === "PaintDot").length > 10,
    "a stroke left no paint");
  check(d.album.album.open === true && d.shut.album.open === false, `the album: ${JSON.stringify(d.album.album)} then ${JSON.stringify(d.shut.album)}`);
  check(d.album.album.pictures === 3 && d.album.album.at === 0, `the album shows ${JSON.stringify(d.album.album)}`);
  check(d.next.album.at === 1 && d.next.album.picture !== d.album.album.picture, `Next shows ${JSON.stringify(d.next.album)}`);
  check(d.album.album.picture > d.next.album.picture, "the newest is not first");
  const drawn = await game.page.evaluate(() => pfWeb.lines.filter((l) => l.startsWith("album: cannot draw")));
  check(drawn.length === 0, drawn.join("; "));
  // The bin asks the grown-ups' check; only a grown-up's answer removes the picture shown, the newest.
  await game.play("tap Album_Button\nwait 1\ntap Album_Delete\nframes 2", input, shot);
  check((await game.dump()).gate?.unlocks === "album", "the bin did not ask the grown-ups' check");
  check(await kept(3) === 3, "a picture went before the check");
  const press = async (target, frames) => {
    const p = await game.point([target]);
    await input.down(p);
    await game.run(frames);
    await input.up(p);
    await game.run("frames 1");
  };
  await press("gate:hold", "wait 2.2");
  for (const digit of String((await game.stats()).rightAnswer)) await press(`gate:key${digit}`, "frames 1");
  await press("gate:enter", "frames 2");
  let left = 3;
  for (let i = 0; i < 50 && left !== 2; ++i) {
    await game.page.waitForTimeout(100);
    await game.run("frames 1");
    left = (await game.dump()).album.pictures;
  }
  check(left === 2, `the grown-up's answer left ${left} pictures`);
  const after = await game.dump();
  check(after.album.open && after.album.picture === d.next.album.picture, `the wall shows ${JSON.stringify(after.album)}`);
  check(game.errors.length === 0, game.errors.join("; "));
});

await test("the page's keys and a gamepad move the focus and act on it", async (context) => {
  const game = await openGame(context, base, { step: true });
  await game.run("wait 4");
  await game.page.keyboard.press("Tab");
  check((await game.dump()).focus === "Play_Button", "the first key did not show the focus on Play");
  await game.page.keyboard.press("Space");
  await game.run("frames 2\nwait 7");
  check((await game.dump()).scene === 1, "Space did not press Play");
  // A gamepad in the standard layout: the right shoulder steps the focus on, A acts.
  const pad = async (button) => {
    await game.page.evaluate((b) => {
      const buttons = Array.from({ length: 17 }, (_, i) => ({ pressed: i === b, value: i === b ? 1 : 0 }));
      navigator.getGamepads = () => [{ index: 0, buttons, axes: [0, 0, 0, 0] }];
    }, button);
    await game.settle();
    await game.page.evaluate(() => { navigator.getGamepads = () => [null]; });
    await game.settle();
  };
  await pad(5);
  check((await game.dump()).focus === "Mobile2", "the pad's shoulder did not step the focus to the black phone");
  await pad(0);
  await game.run("frames 2");
  check((await game.dump()).game.i_selectedMobile === 2, "the pad's A did not choose the black phone");
  await game.run("wait 3");
  await pad(0);  // A again, once the unplugged pad let go of it: Next
  await game.run("frames 2");
  check((await game.dump()).scene === 2, "a second A after the pad went did not press Next");
  check(game.errors.length === 0, game.errors.join("; "));
});

await appTests({ test, check, base, buildDir, shot });
await pictureTests({ test, check, base });

await browser.close();
server.close();
console.log(`browser: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
