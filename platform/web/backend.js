// The browser half of the web backend: the canvas, the art rasterised from SVG,
// text, Web Audio, screenshots in IndexedDB, links, settings in localStorage.
// The game's C++ calls in through EM_JS (platform/web/*.cpp); the page calls
// pfWeb.attach(Module) once the runtime is up.
"use strict";

const pfWeb = (() => {
  const kBar = "#2B2D42";
  const kStride = 20;
  const kMaxRaster = 4096;
  const kIdleFrames = 600;     // art not drawn for this long gives back its raster (a HiDPI tablet has little to spare)
  let drawCount = 0;
  const kLogLines = 4000;
  let Module = null;
  let canvas = null;
  let ctx = null;
  const images = [];  // by id: {img, ready, failed, aspect, raster, rasterW, tints}
  const texts = [];
  const lines = [];
  const frameMs = [];
  let firstFrameMs = null;

  // Sound.
  let audio = null;
  let master = null;
  let unlocked = false;
  let soundPaused = false;
  let pendingGain = 1;
  const clips = new Map();
  const voices = new Map();

  // Pictures.
  let picture = null;
  const opened = [];

  // The album: the kept copies by the ids the drawer gives them, each read from storage when first drawn and
  // given back when it has not been drawn for a while; one that cannot be drawn is one line, and its frame shows.
  const kAlbumMaxBytes = 16 << 20;
  const albumNames = [];
  const albumBitmaps = new Map();  // name -> {bitmap, failed, lastUsed}

  function log(line) {
    lines.push(line);
    if (lines.length > kLogLines) lines.splice(0, lines.length - kLogLines);
  }

  function image(id, path) {
    const entry = { path, img: new Image(), ready: false, failed: false, aspect: 1, raster: null, rasterW: 0, tints: new Map() };
    images[id] = entry;
    let svg;
    try {
      svg = Module.FS.readFile(path, { encoding: "utf8" });
    } catch (e) {
      entry.failed = true;
      log("web: cannot read " + path);
      return;
    }
    const url = URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" }));
    entry.img.onload = () => {
      entry.aspect = entry.img.naturalHeight / Math.max(1, entry.img.naturalWidth);
      entry.ready = true;
      URL.revokeObjectURL(url);
    };
    entry.img.onerror = () => {
      entry.failed = true;
      log("web: cannot draw " + path);
      URL.revokeObjectURL(url);
    };
    entry.img.src = url;
  }

  function text(id, s) {
    texts[id] = s;
  }

  const kTextFont = '"DejaVu Sans", "Verdana", "Arial", "Noto Sans CJK SC", sans-serif';
  let measurer = null;

  // The width of a string drawn with capitals 1 pixel high, as the draw below sets the font.
  function textWidth(s) {
    if (!measurer) measurer = document.createElement("canvas").getContext("2d");
    measurer.font = `bold ${100 / 0.72}px ${kTextFont}`;
    return measurer.measureText(s).width / 100;
  }

  // The art at about the pixels it covers, in steps of a fifth so a pulsing button does not redraw it every frame.
  function rasterWidth(pixelsWide) {
    return Math.min(kMaxRaster, Math.pow(2, Math.ceil(Math.log2(Math.max(4, pixelsWide)) * 4) / 4));
  }

  function rastered(entry, pixelsWide) {
    return entry.raster && entry.rasterW >= rasterWidth(pixelsWide) * 0.99;
  }

  function raster(entry, pixelsWide) {
    const want = rasterWidth(pixelsWide);
    if (rastered(entry, pixelsWide)) return entry.raster;
    const c = document.createElement("canvas");
    c.width = Math.ceil(want);
    c.height = Math.max(1, Math.ceil(want * entry.aspect));
    c.getContext("2d").drawImage(entry.img, 0, 0, c.width, c.height);
    entry.raster = c;
    entry.rasterW = c.width;
    entry.tints.clear();
    return c;
  }

  // A tinted copy: the colour multiplied in, the art's own alpha kept.
  function tinted(entry, src, r, g, b) {
    const q = (v) => Math.round(Math.max(0, Math.min(1, v)) * 63);
    const key = (q(r) << 12) | (q(g) << 6) | q(b);
    let c = entry.tints.get(key);
    if (c) return c;
    c = document.createElement("canvas");
    c.width = src.width;
    c.height = src.height;
    const t = c.getContext("2d");
    t.drawImage(src, 0, 0);
    t.globalCompositeOperation = "multiply";
    t.fillStyle = `rgb(${(q(r) * 255) / 63}, ${(q(g) * 255) / 63}, ${(q(b) * 255) / 63})`;
    t.fillRect(0, 0, c.width, c.height);
    t.globalCompositeOperation = "destination-in";
    t.drawImage(src, 0, 0);
    entry.tints.set(key, c);
    return c;
  }

  function dropIdle() {
    for (const e of images) {
      if (!e || !e.raster || drawCount - (e.lastUsed || 0) < kIdleFrames) continue;
      e.raster = null;
      e.rasterW = 0;
      e.tints.clear();
    }
  }

  function rgba(r, g, b, a) {
    return `rgba(${Math.round(r * 255)}, ${Math.round(g * 255)}, ${Math.round(b * 255)}, ${a})`;
  }

  function pixelsWide(e, items, o) {
    return Math.max(items[o + 8], items[o + 9] / Math.max(e.aspect, 1e-3));
  }

  // How many of the images are still loading; art that failed is not waited for.
  function loading(ids) {
    let n = 0;
    for (const id of ids) {
      const e = images[id];
      if (e && !e.ready && !e.failed) ++n;
    }
    return n;
  }

  function draw(items, count, x, y, w, h, br, bg, bb) {
    const started = performance.now();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = kBar;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = rgba(br, bg, bb, 1);
    ctx.fillRect(x, y, w, h);
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    const ppu = h / 7.2;
    for (let i = 0; i < count; ++i) {
      const o = i * kStride;
      const op = items[o];
      ctx.globalAlpha = Math.max(0, Math.min(1, items[o + 13]));
      if (op === 1) {
        const e = images[items[o + 1]];
        if (!e || !e.ready) continue;
        e.lastUsed = drawCount;
        let src = raster(e, pixelsWide(e, items, o));
        const shade = items[o + 14];
        const r = items[o + 10] * shade, g = items[o + 11] * shade, b = items[o + 12] * shade;
        if (r < 0.99 || g < 0.99 || b < 0.99) src = tinted(e, src, r, g, b);
        ctx.setTransform(items[o + 2], items[o + 3], items[o + 4], items[o + 5], items[o + 6], items[o + 7]);
        ctx.drawImage(src, -0.5, -0.5, 1, 1);
      } else if (op === 2) {
        const s = texts[items[o + 1]];
        const cap = items[o + 8];
        ctx.setTransform(items[o + 2], items[o + 3], items[o + 4], items[o + 5], items[o + 6], items[o + 7]);
        ctx.font = `bold ${cap / 0.72}px ${kTextFont}`;
        ctx.textAlign = "center";
        ctx.direction = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF]/.test(s) ? "rtl" : "ltr";
        ctx.textBaseline = "alphabetic";
        const outline = items[o + 9];
        if (outline > 0) {
          ctx.lineJoin = "round";
          ctx.lineWidth = outline * 2;
          ctx.strokeStyle = rgba(items[o + 15], items[o + 16], items[o + 17], items[o + 18]);
          ctx.strokeText(s, 0, cap / 2);
        }
        ctx.fillStyle = rgba(items[o + 10], items[o + 11], items[o + 12], 1);
        ctx.fillText(s, 0, cap / 2);
      } else if (op === 4) {
        const bitmap = albumBitmap(albumNames[items[o + 1]]);
        if (!bitmap) continue;
        ctx.setTransform(items[o + 2], items[o + 3], items[o + 4], items[o + 5], items[o + 6], items[o + 7]);
        ctx.drawImage(bitmap, -0.5, -0.5, 1, 1);
      } else if (op === 3) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.fillStyle = rgba(items[o + 10], items[o + 11], items[o + 12], 1);
        ctx.fillRect(x, y, w, h);
      }
    }
    ctx.restore();
    ctx.globalAlpha = 1;
    if (firstFrameMs === null) firstFrameMs = performance.now();
    if (++drawCount % 300 === 0) dropIdle();
    if (drawCount % 60 === 0) dropIdlePictures();
    frameMs.push(performance.now() - started);
    if (frameMs.length > 600) frameMs.shift();
  }

  // Sound: the context is made at once but only runs after the first pointer-up.
  function ensureAudio() {
    if (audio) return;
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    audio = new Ctx();
    master = audio.createGain();
    master.gain.value = pendingGain;
    master.connect(audio.destination);
  }

  function unlock() {
    ensureAudio();
    if (!audio || unlocked) return;
    unlocked = true;
    if (!soundPaused) audio.resume();
  }

  // Buffers need no context, so the clips are ready before the first tap lets the sound start.
  function clip(name, samples, rate) {
    if (typeof AudioBuffer === "undefined") return;
    const buffer = new AudioBuffer({ numberOfChannels: 1, length: Math.max(1, samples.length), sampleRate: rate });
    const data = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) data[i] = samples[i] / 32768;
    clips.set(name, buffer);
  }

  // The sound worker renders the clips off this thread; plays asked for before a clip arrives wait for it.
  let worker = null;
  const pending = new Map();  // voice -> [name, loop, gain]

  function soundWorker() {
    return typeof Worker !== "undefined" && typeof AudioBuffer !== "undefined";
  }

  function requestClip(name) {
    if (!worker) {
      worker = new Worker("synth_worker.js");
      worker.onmessage = (e) => {
        const { name, samples, rate, error } = e.data;
        if (error) return log(`web: the sound worker cannot make ${name}: ${error}`);
        clip(name, samples, rate);
        for (const [voice, p] of [...pending]) {
          if (p[0] !== name) continue;
          pending.delete(voice);
          play(voice, ...p);
        }
      };
      worker.onerror = (e) => log("web: the sound worker failed: " + (e.message || "unknown"));
    }
    worker.postMessage(name);
  }

  function play(voice, name, loop, gain) {
    const buffer = clips.get(name);
    if (!buffer) {
      pending.set(voice, [name, loop, gain]);
      return;
    }
    ensureAudio();
    if (!audio) return;
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    const g = audio.createGain();
    g.gain.value = gain;
    source.connect(g).connect(master);
    source.onended = () => voices.delete(voice);
    voices.set(voice, source);
    source.start();
  }

  function stop(voice) {
    pending.delete(voice);
    const source = voices.get(voice);
    if (!source) return;
    voices.delete(voice);
    try {
      source.stop();
    } catch (e) {}
  }

  function masterGain(g) {
    pendingGain = g;
    if (master) master.gain.value = g;
  }

  function pauseSound(paused) {
    soundPaused = paused;
    if (!audio || !unlocked) return;
    if (paused) audio.suspend();
    else audio.resume();
  }

  // Pictures: kept in IndexedDB under their file name.
  function database() {
    return new Promise((resolve, reject) => {
      const req = indexedDB.open("phonefixer", 1);
      req.onupgradeneeded = () => req.result.createObjectStore("files");
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
  }

  async function storeFile(name, blob) {
    const db = await database();
    await new Promise((resolve, reject) => {
      const tx = db.transaction("files", "readwrite");
      tx.objectStore("files").put(blob, name);
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  }

  async function readFile(name) {
    const db = await database();
    const blob = await new Promise((resolve, reject) => {
      const req = db.transaction("files").objectStore("files").get(name);
      req.onsuccess = () => resolve(req.result || null);
      req.onerror = () => reject(req.error);
    });
    db.close();
    return blob;
  }

  function captureDone(id, error) {
    Module.ccall("pf_capture_done", null, ["number", "string"], [id, error]);
  }

  function capture(id, name, x, y, w, h, outW, outH) {
    const c = document.createElement("canvas");
    c.width = outW;
    c.height = outH;
    c.getContext("2d").drawImage(canvas, x, y, w, h, 0, 0, outW, outH);
    c.toBlob((blob) => {
      if (!blob) return captureDone(id, "the browser could not encode the picture");
      const kept = name === "screenshot.png" ? storeFile(name, blob).then(() => keepCopy(blob)).then(listAlbum)
                                             : storeFile(name, blob);
      kept.then(
        () => {
          if (name === "screenshot.png") {
            forgetBitmap(name);
            picture = blob;
            showPictureButton();
          }
          captureDone(id, "");
        },
        (e) => captureDone(id, String(e && e.message ? e.message : e)));
    }, "image/png");
  }

  function showPictureButton() {
    const b = document.getElementById("picture");
    if (b) b.hidden = !picture;
  }

  async function storedNames() {
    const db = await database();
    const names = await new Promise((resolve, reject) => {
      const req = db.transaction("files").objectStore("files").getAllKeys();
      req.onsuccess = () => resolve(req.result.map(String));
      req.onerror = () => reject(req.error);
    });
    db.close();
    return names;
  }

  // Each picture also kept under its date and time, "Phone Fixer 2026-12-23 20.15.00.png" as on the desktop,
  // so the next one does not replace it.
  async function keepCopy(blob) {
    const d = new Date();
    const two = (n) => String(n).padStart(2, "0");
    const base = `Phone Fixer ${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ` +
                 `${two(d.getHours())}.${two(d.getMinutes())}.${two(d.getSeconds())}`;
    const names = new Set(await storedNames());
    let name = base + ".png";
    for (let n = 2; names.has(name); ++n) name = `${base} (${n}).png`;
    await storeFile(name, blob);
  }

  // The pictures in storage: the last one taken first, then the dated copies, newest first.
  async function pictures() {
    const stored = await storedNames();
    const names = stored.filter((n) => n.endsWith(".png") && n !== "screenshot.png").sort().reverse();
    if (stored.includes("screenshot.png")) names.unshift("screenshot.png");
    const list = [];
    for (const name of names) {
      const blob = await readFile(name);
      if (blob) list.push({ name, blob });
    }
    return list;
  }

  // The grown-up passed the check: the pictures page opens, to see and download any of them.
  function download() {
    pfPictures.open();
  }

  function openLink(url) {
    opened.push(url);
    window.open(url, "_blank", "noopener");
    return true;
  }

  function loadSettings() {
    try {
      return localStorage.getItem("phonefixer.settings");
    } catch (e) {
      return null;
    }
  }

  function saveSettings(text) {
    try {
      localStorage.setItem("phonefixer.settings", text);
    } catch (e) {
      log("web: settings not kept: " + e);
    }
  }

  function pictureName(id, name) {
    albumNames[id] = name;
  }

  function albumBitmap(drawn) {
    if (!drawn) return null;
    // The picture just taken is named in the capture's folder, "browser storage".
    const name = drawn.replace(/^browser storage\//, "");
    let entry = albumBitmaps.get(name);
    // One not in storage yet (the picture just taken is written a moment after it shows) is asked for again later.
    if (entry && entry.missingUntil !== undefined && drawCount >= entry.missingUntil) entry = null;
    if (!entry) {
      entry = { bitmap: null, failed: false, lastUsed: drawCount };
      albumBitmaps.set(name, entry);
      readFile(name)
        .then((blob) => {
          if (!blob) {
            entry.missingUntil = drawCount + 30;
            return null;
          }
          if (blob.size > kAlbumMaxBytes) throw new Error(`over ${kAlbumMaxBytes} bytes`);
          return createImageBitmap(blob);
        })
        .then((bitmap) => { entry.bitmap = bitmap; },
              (e) => { entry.failed = true; log(`album: cannot draw ${name}: ${e && e.message ? e.message : e}`); });
    }
    entry.lastUsed = drawCount;
    return entry.bitmap;
  }

  function forgetBitmap(name) {
    const e = albumBitmaps.get(name);
    if (e && e.bitmap) e.bitmap.close();
    albumBitmaps.delete(name);
  }

  function dropIdlePictures() {
    for (const [name, e] of albumBitmaps) {
      if (e.failed || !e.bitmap || drawCount - e.lastUsed < 120) continue;
      e.bitmap.close();
      albumBitmaps.delete(name);
    }
  }

  // The dated copies, newest first, for the game's album.
  async function listAlbum() {
    let names = [];
    try {
      names = (await storedNames()).filter((n) => n.endsWith(".png") && n !== "screenshot.png").sort().reverse();
    } catch (e) {
      log("album: the pictures cannot be read: " + (e && e.message ? e.message : e));
    }
    if (Module) Module.ccall("pf_album_listed", null, ["string"], [names.join("\n")]);
  }

  async function removePicture(name) {
    try {
      const db = await database();
      await new Promise((resolve, reject) => {
        const tx = db.transaction("files", "readwrite");
        tx.objectStore("files").delete(name);
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      });
      db.close();
      forgetBitmap(name);
      log("album: removed " + name);
    } catch (e) {
      log(`album: cannot remove ${name}: ${e && e.message ? e.message : e}`);
    }
    await listAlbum();
  }

  function attach(module, theCanvas) {
    Module = module;
    canvas = theCanvas;
    ctx = canvas.getContext("2d", { alpha: false });
    ctx.imageSmoothingQuality = "high";
    readFile("screenshot.png").then((blob) => {
      picture = blob;
      showPictureButton();
    }, () => {});
    listAlbum();
  }

  return {
    attach, image, text, textWidth, loading, draw, clip, soundWorker, requestClip, play, stop, masterGain, pauseSound, unlock, capture, download, openLink,
    loadSettings, saveSettings, readFile, pictures, log, pictureName, removePicture,
    get lines() { return lines; },
    get opened() { return opened; },
    get frameMs() { return frameMs; },
    get firstFrameMs() { return firstFrameMs; },
    get audioState() { return audio ? audio.state : "none"; },
    get clipCount() { return clips.size; },
    get playing() { return voices.size; },
    // Bytes of the rasterised art and its tinted copies, and of the sound buffers.
    get rasterBytes() {
      let n = 0;
      for (const e of images) if (e && e.raster) {
        n += e.raster.width * e.raster.height * 4;
        for (const t of e.tints.values()) n += t.width * t.height * 4;
      }
      return n;
    },
    get rasterised() { return images.filter((e) => e && e.raster).map((e) => e.path); },
    get soundBytes() {
      let n = 0;
      for (const b of clips.values()) n += b.length * 4;
      return n;
    },
  };
})();
