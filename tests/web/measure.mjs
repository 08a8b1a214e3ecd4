// Figures of the web build in headless Chromium: the first frame after
// navigation (cold and with a warm HTTP cache), what is downloaded before it,
// the frame time in each scene while it plays at 60 fps, and the memory.
//   node measure.mjs BUILD_WEB_DIR [RUNS]
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";
import { serve } from "./serve.mjs";
import { openGame, mouseOn } from "./game_page.mjs";
import { playScript } from "./play_script.mjs";

const [buildDir, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 7);
const server = await serve(path.resolve(buildDir), 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true });
const viewport = { width: 1280, height: 720 };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

async function firstFrame(page) {
  await page.waitForFunction(() => typeof pfWeb !== "undefined" && pfWeb.firstFrameMs !== null, null, { timeout: 20000, polling: 5 });
  return page.evaluate(() => pfWeb.firstFrameMs);
}

// Cold: a new context each time. Warm: the same context reloads, its cache revalidated.
const cold = [], warm = [];
let bytes = 0, files = 0, raw = 0;
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  const sizes = [];
  // Over the network only: the art's blob: URLs are read from the downloaded data file.
  page.on("requestfinished", async (r) => {
    if (r.url().startsWith("http")) sizes.push({ url: r.url(), ...(await r.sizes().catch(() => ({}))) });
  });
  await page.goto(base);
  cold.push(await firstFrame(page));
  if (i === 0) {
    // What the first frame needed: everything but the sound worker, which starts after it.
    const before = sizes.filter((x) => !/synth/.test(x.url));
    bytes = before.reduce((s, x) => s + (x.responseBodySize || 0) + (x.responseHeadersSize || 0), 0);
    files = before.length;
  }
  await page.reload();
  warm.push(await firstFrame(page));
  await context.close();
}
for (const f of ["index.html", "backend.js", "phonefixer.js", "phonefixer.wasm", "phonefixer.data"])
  raw += fs.statSync(path.join(buildDir, f)).size;

// Each scene played in real time for three seconds at its busiest moment of the play-through.
const context = await browser.newContext({ viewport });
const game = await openGame(context, base, { step: true });
const frames = {};
const measure = async (name) => {
  await game.page.evaluate(() => { pf.timing.work.length = 0; pf.timing.gaps.length = 0; pf.setStepped(true); });
  await game.page.evaluate(() => pf.setStepped(false));
  await game.page.waitForTimeout(3000);
  const t = await game.page.evaluate(() => ({ work: [...pf.timing.work], gaps: [...pf.timing.gaps], stats: pf.stats() }));
  await game.page.evaluate(() => pf.setStepped(true));
  frames[name] = {
    items: t.stats.items,
    medianMs: median(t.work), p99Ms: pct(t.work, 0.99), maxMs: Math.max(...t.work),
    fps: 1000 / median(t.gaps), late: t.gaps.filter((g) => g > 1000 / 60 * 1.5).length, of: t.gaps.length,
  };
};
const script = playScript(1).replace(/\bshot (\w+)/g, "measure $1");
for (const line of script.split("\n")) {
  if (line.startsWith("measure ")) await measure(line.slice(8));
  else await game.play(line, mouseOn(game.page));
}
const cdp = await context.newCDPSession(game.page);
await cdp.send("Performance.enable");
const metrics = Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
const wasm = await game.page.evaluate(() => Module.HEAP8.length);
const art = await game.page.evaluate(() => [pfWeb.rasterBytes, pfWeb.soundBytes]);
await context.close();
await browser.close();
server.close();

const mb = (b) => (b / 1048576).toFixed(2) + " MB";
console.log(`first frame after navigation: cold ${median(cold).toFixed(0)} ms, warm cache ${median(warm).toFixed(0)} ms (median of ${runs})`);
console.log(`downloaded before the first frame: ${(bytes / 1024).toFixed(0)} KB in ${files} files, gzip (${(raw / 1024).toFixed(0)} KB uncompressed); the sound worker after it`);
for (const [name, f] of Object.entries(frames))
  console.log(`  ${name.padEnd(14)} ${String(f.items).padStart(4)} items  ${f.medianMs.toFixed(2)} ms median, ${f.p99Ms.toFixed(2)} ms p99, ${f.maxMs.toFixed(2)} ms max; ${f.fps.toFixed(1)} fps, ${f.late}/${f.of} frames late`);
console.log(`memory: JS heap ${mb(metrics.JSHeapUsedSize)} used of ${mb(metrics.JSHeapTotalSize)}, wasm memory ${mb(wasm)}, ` +
  `rasterised art ${mb(art[0])}, sound buffers ${mb(art[1])}`);
