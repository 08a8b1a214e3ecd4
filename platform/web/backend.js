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
  let firstFrameDrawn = null;
  const firstFrame = new Promise((resolve) => { firstFrameDrawn = resolve; });

  // Sound.
  let audio = null;
  let master = null;
  let musicBus = null;  // ducked while an effect sounds
  let effectsSounding = 0;
  let unlocked = false;
  let soundPaused = false;
  let pendingGain = 1;
  const clips = new Map();
  const voices = new Map();

  const opened = [];  // links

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
      svg = Module.FS.readFile(path);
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

  // The font of text whose capitals are this many pixels high.
  function textFont(cap) {
    return `bold ${cap / 0.72}px ${kTextFont}`;
  }

  // The width of a string drawn with capitals 1 pixel high, as the draw below sets the font.
  function textWidth(s) {
    if (!measurer) measurer = document.createElement("canvas").getContext("2d");
    measurer.font = textFont(100);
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

  // The backdrop (the last sprite drawn upright, opaque and over the whole view: the scene's background,
  // or a card covering it) carried on into the letterbox bars: the row or column of its picture at the
  // view's edge, stretched across each bar.
  function extendBackdrop(items, count, x, y, w, h) {
    if (x <= 0 && y <= 0) return;
    for (let i = count - 1; i >= 0; --i) {
      if (extendInto(items, i * kStride, x, y, w, h)) return;
    }
  }

  function extendInto(items, o, x, y, w, h) {
    if (items[o] !== 1 || items[o + 3] !== 0 || items[o + 4] !== 0) return false;
    if (items[o + 2] <= 0 || items[o + 5] <= 0 || items[o + 13] < 1) return false;
    const e = images[items[o + 1]];
    if (!e || !e.ready) return false;
    const bw = items[o + 2], bh = items[o + 5], left = items[o + 6] - bw / 2, top = items[o + 7] - bh / 2;
    if (left > x + 0.5 || top > y + 0.5 || left + bw < x + w - 0.5 || top + bh < y + h - 0.5) return false;
    const src = raster(e, pixelsWide(e, items, o));
    const at = (p, from, size, n) => Math.min(n - 1, Math.max(0, Math.floor(((p - from) / size) * n)));
    const x0 = at(x, left, bw, src.width), x1 = at(x + w - 1, left, bw, src.width);
    const y0 = at(y, top, bh, src.height), y1 = at(y + h - 1, top, bh, src.height);
    if (x > 0) {
      ctx.drawImage(src, x0, y0, 1, y1 - y0 + 1, 0, y, x, h);
      ctx.drawImage(src, x1, y0, 1, y1 - y0 + 1, x + w, y, canvas.width - x - w, h);
    }
    if (y > 0) {
      ctx.drawImage(src, x0, y0, x1 - x0 + 1, 1, x, 0, w, y);
      ctx.drawImage(src, x0, y1, x1 - x0 + 1, 1, x, y + h, w, canvas.height - y - h);
    }
    return true;
  }

  // The page's first frame is drawn once every picture in it is rasterised and every text in it measured (which
  // finds its font and shapes it), a few milliseconds of that a frame, so the page's start has no long task (the
  // canvas stays as it is till then); later frames rasterise what they need at once.
  const kFirstSliceMs = 2;
  const measured = new Set();
  function rasterFirst(items, count) {
    const until = performance.now() + kFirstSliceMs;
    for (let i = 0; i < count; ++i) {
      const o = i * kStride;
      if (items[o] === 2) {
        const key = `${items[o + 1]} ${items[o + 8]}`;
        if (measured.has(key)) continue;
        if (performance.now() > until) return false;
        ctx.font = textFont(items[o + 8]);
        ctx.measureText(texts[items[o + 1]]);
        measured.add(key);
        continue;
      }
      const e = items[o] === 1 ? images[items[o + 1]] : null;
      if (!e || !e.ready || rastered(e, pixelsWide(e, items, o))) continue;
      if (performance.now() > until) return false;
      raster(e, pixelsWide(e, items, o));
    }
    return true;
  }

  function draw(items, count, x, y, w, h, br, bg, bb) {
    const started = performance.now();
    if (firstFrameMs === null && !rasterFirst(items, count)) return;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = kBar;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = rgba(br, bg, bb, 1);
    ctx.fillRect(x, y, w, h);
    extendBackdrop(items, count, x, y, w, h);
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
        ctx.font = textFont(cap);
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
    if (firstFrameMs === null) {
      firstFrameMs = performance.now();
      firstFrameDrawn();
    }
    if (++drawCount % 300 === 0) dropIdle();
    if (drawCount % 60 === 0) dropIdlePictures();
    frameMs.push(performance.now() - started);
    if (frameMs.length > 600) frameMs.shift();
  }

  // Sound: the context is made at the first pointer-up, which lets it run (made at the start it is a long task of the
  // page's start, and it could not be heard before anyway). Until then a looping sound waits for it; a one-shot
  // sound is let go.
  const waiting = new Map();  // voice -> [name, loop, gain, music, pan]
  function ensureAudio() {
    if (audio) return;
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    audio = new Ctx();
    master = audio.createGain();
    master.gain.value = pendingGain;
    // A limiter: no sample of the mix passes about -1.4 dBFS.
    const limiter = audio.createDynamicsCompressor();
    limiter.threshold.value = -4;
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.001;
    limiter.release.value = 0.25;
    master.connect(limiter).connect(audio.destination);
    musicBus = audio.createGain();
    musicBus.connect(master);
  }

  // The music under an effect: down in 30 ms, back over a third of a second once the last effect ends.
  function duck(by) {
    effectsSounding = Math.max(0, effectsSounding + by);
    if (!musicBus) return;
    const t = audio.currentTime;
    musicBus.gain.cancelScheduledValues(t);
    musicBus.gain.setTargetAtTime(effectsSounding > 0 ? mix.duckedMusic : 1, t, effectsSounding > 0 ? 0.01 : 0.12);
  }

  function unlock() {
    if (unlocked) return;
    ensureAudio();
    if (!audio) return;
    unlocked = true;
    if (!soundPaused) audio.resume();
    for (const [voice, p] of [...waiting]) {
      waiting.delete(voice);
      play(voice, ...p);
    }
  }

  // Buffers need no context, so the clips are ready before the first tap lets the sound start. The samples are
  // 16-bit from the game, or already from -1 to 1 from the sound worker.
  function clip(name, samples, rate) {
    if (typeof AudioBuffer === "undefined") return;
    const buffer = new AudioBuffer({ numberOfChannels: 1, length: Math.max(1, samples.length), sampleRate: rate });
    if (samples instanceof Float32Array) {
      buffer.copyToChannel(samples, 0);
    } else {
      const data = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; ++i) data[i] = samples[i] / 32768;
    }
    clips.set(name, buffer);
  }

  // The sound worker renders the clips off this thread; plays asked for before a clip arrives wait for it.
  let worker = null;
  const pending = new Map();  // voice -> [name, loop, gain, music, pan]

  function soundWorker() {
    return typeof Worker !== "undefined" && typeof AudioBuffer !== "undefined";
  }

  const requested = new Set();  // asked of the worker and still wanted
  function requestClip(name) {
    requested.add(name);
    if (!worker) {
      worker = new Worker("synth_worker.js");
      worker.onmessage = (e) => {
        const { name, samples, rate, error } = e.data;
        if (error) return log(`web: the sound worker cannot make ${name}: ${error}`);
        if (!requested.delete(name)) return;  // let go of before it came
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

  // A clip the next scene does not use goes, unless a voice plays it or a play waits for it; true when it went.
  function forgetClip(name) {
    const waitsFor = (plays) => [...plays.values()].some((p) => p[0] === name);
    if (waitsFor(pending) || waitsFor(waiting) || [...voices.values()].some((v) => v.name === name)) return false;
    clips.delete(name);
    requested.delete(name);
    return true;
  }

  // The mixer's figures, from the game (platform/mixer.hpp), so both builds sound the same.
  const mix = { duckedMusic: 0.3, loopFade: 0.04, stopFade: 0.04, masterFade: 0.03 };
  function mixSettings(duckedMusic, loopFade, stopFade, masterFade) {
    Object.assign(mix, { duckedMusic, loopFade, stopFade, masterFade });
  }

  function play(voice, name, loop, gain, music, pan) {
    const buffer = clips.get(name);
    if (!buffer) {
      pending.set(voice, [name, loop, gain, music, pan]);
      return;
    }
    if (!unlocked) {
      if (loop) waiting.set(voice, [name, loop, gain, music, pan]);
      return;
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    const g = audio.createGain();
    const t = audio.currentTime;
    // A loop starts anywhere in its wave, so it fades in; a one-shot shapes its own start.
    if (loop) {
      g.gain.setValueAtTime(0, t);
      g.gain.linearRampToValueAtTime(gain, t + mix.loopFade);
    } else {
      g.gain.value = gain;
    }
    const panner = audio.createStereoPanner ? audio.createStereoPanner() : null;
    if (panner) panner.pan.value = pan;
    source.connect(g);
    (panner ? g.connect(panner) : g).connect(music ? musicBus : master);
    const effect = !music && gain > 0;
    const v = { source, g, panner, effect, name };
    source.onended = () => {
      if (voices.get(voice) === v) voices.delete(voice);
      if (v.effect) duck(-1), (v.effect = false);
    };
    voices.set(voice, v);
    if (effect) duck(1);
    source.start();
  }

  // Every stop fades: nothing is cut mid-wave.
  function stop(voice) {
    pending.delete(voice);
    waiting.delete(voice);
    const v = voices.get(voice);
    if (!v) return;
    voices.delete(voice);
    if (v.effect) duck(-1), (v.effect = false);
    const t = audio.currentTime;
    v.g.gain.cancelScheduledValues(t);
    v.g.gain.setValueAtTime(v.g.gain.value, t);
    v.g.gain.linearRampToValueAtTime(0, t + mix.stopFade);
    try {
      v.source.stop(t + mix.stopFade + 0.01);
    } catch (e) {}
  }

  function place(voice, pan) {
    const p = pending.get(voice);
    if (p) p[4] = pan;
    const v = voices.get(voice);
    if (v && v.panner) v.panner.pan.setTargetAtTime(pan, audio.currentTime, 0.02);
  }

  function masterGain(g) {
    pendingGain = g;
    if (!master) return;
    const t = audio.currentTime;
    master.gain.cancelScheduledValues(t);
    master.gain.setValueAtTime(master.gain.value, t);
    master.gain.linearRampToValueAtTime(g, t + mix.masterFade);
  }

  function pauseSound(paused) {
    soundPaused = paused;
    if (!audio || !unlocked) return;
    if (paused) audio.suspend();
    else audio.resume();
  }

  // Pictures, in IndexedDB: database "phonefixer" (version 1), object store "files", each a PNG Blob under its file
  // name. "screenshot.png" is the last picture taken, replaced by each capture as the game's own file; each picture
  // is also kept under the date and time it was taken, "Phone Fixer 2026-12-23 20.15.00.png" (" (2)" and on for more
  // in one second), as on the desktop, until a grown-up deletes it.
  const kLast = "screenshot.png";
  const kDated = /^Phone Fixer \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d( \(\d+\))?\.png$/;

  function database() {
    return new Promise((resolve, reject) => {
      const req = indexedDB.open("phonefixer", 1);
      req.onupgradeneeded = () => req.result.createObjectStore("files");
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
  }

  // One transaction on the files: body(store, done) makes its requests, done(value) gives what it resolves to once
  // the transaction has committed.
  async function transact(mode, body) {
    const db = await database();
    return new Promise((resolve, reject) => {
      const tx = db.transaction("files", mode);
      let result;
      body(tx.objectStore("files"), (value) => { result = value; });
      tx.oncomplete = () => { db.close(); resolve(result); };
      tx.onerror = tx.onabort = () => { db.close(); reject(tx.error); };
    });
  }

  function storeFile(name, blob) {
    return transact("readwrite", (files) => files.put(blob, name));
  }

  function readFile(name) {
    return transact("readonly", (files, done) => {
      const req = files.get(name);
      req.onsuccess = () => done(req.result || null);
    });
  }

  function datedName(d) {
    const two = (n) => String(n).padStart(2, "0");
    return `Phone Fixer ${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ` +
           `${two(d.getHours())}.${two(d.getMinutes())}.${two(d.getSeconds())}`;
  }

  // A new picture: the last one and its dated copy, the name chosen among the names kept in the same transaction,
  // so a second tab saving at once waits for this one and picks the next free name.
  function keepPicture(blob) {
    const base = datedName(new Date());
    return transact("readwrite", (files, done) => {
      files.put(blob, kLast);
      const keys = files.getAllKeys();
      keys.onsuccess = () => {
        const names = new Set(keys.result.map(String));
        let name = base + ".png";
        for (let n = 2; names.has(name); ++n) name = `${base} (${n}).png`;
        files.put(blob, name);
        done(name);
      };
    });
  }

  async function sameBytes(a, b) {
    if (!a || !b || a.size !== b.size) return false;
    const [x, y] = await Promise.all([a.arrayBuffer(), b.arrayBuffer()]);
    const u = new Uint8Array(x), v = new Uint8Array(y);
    for (let i = 0; i < u.length; ++i) if (u[i] !== v[i]) return false;
    return true;
  }

  // Newest first: by the date in the name, then by its number.
  function newestFirst(a, b) {
    const key = (n) => n.replace(/(?: \((\d+)\))?\.png$/, (m, k) => " " + String(k || 1).padStart(6, "0"));
    return key(a) < key(b) ? 1 : key(a) > key(b) ? -1 : 0;
  }

  // The pictures kept, newest first, each once: the last picture is its dated copy, and is listed by itself only
  // when it has none (kept by a build from before the dated copies).
  async function pictures() {
    const all = await transact("readonly", (files, done) => {
      const keys = files.getAllKeys(), values = files.getAll();
      values.onsuccess = () => done(keys.result.map((k, i) => ({ name: String(k), blob: values.result[i] })));
    });
    const list = all.filter((p) => kDated.test(p.name) && p.blob).sort((a, b) => newestFirst(a.name, b.name));
    const last = all.find((p) => p.name === kLast);
    if (last && last.blob && !(list.length && (await sameBytes(last.blob, list[0].blob)))) list.unshift(last);
    return list;
  }

  // A grown-up deletes a picture from the pictures page: its dated copy, and the last picture too when it is the same.
  async function deletePicture(name) {
    const [picture, last] = await Promise.all([readFile(name), readFile(kLast)]);
    const alsoLast = name !== kLast && (await sameBytes(picture, last));
    await transact("readwrite", (files) => {
      files.delete(name);
      if (alsoLast) files.delete(kLast);
    });
    log(`web: a grown-up deleted ${name}`);
    await Promise.all([showPictureButton(), listAlbum()]);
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
      const kept = name === kLast ? keepPicture(blob).then((dated) => {
        log(`web: kept the picture as ${dated}`);
        forgetBitmap(kLast);
        return Promise.all([showPictureButton(), listAlbum()]);
      }) : storeFile(name, blob);
      kept.then(() => captureDone(id, ""), (e) => captureDone(id, String(e && e.message ? e.message : e)));
    }, "image/png");
  }

  // The grown-ups' button shows while any picture is kept.
  function storedNames() {
    return transact("readonly", (files, done) => {
      const req = files.getAllKeys();
      req.onsuccess = () => done(req.result.map(String));
    });
  }

  async function showPictureButton() {
    const names = await storedNames().catch(() => []);
    const b = document.getElementById("picture");
    if (b) b.hidden = !names.some((n) => n === kLast || kDated.test(n));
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
      names = (await storedNames()).filter((n) => kDated.test(n)).sort(newestFirst);
    } catch (e) {
      log("album: the pictures cannot be read: " + (e && e.message ? e.message : e));
    }
    if (Module) Module.ccall("pf_album_listed", null, ["string"], [names.join("\n")]);
  }

  // A grown-up removes a picture from the game's album, as from the pictures page.
  async function removePicture(name) {
    try {
      forgetBitmap(name);
      await deletePicture(name);
      log("album: removed " + name);
    } catch (e) {
      log(`album: cannot remove ${name}: ${e && e.message ? e.message : e}`);
      await listAlbum();
    }
  }

  function attach(module, theCanvas) {
    Module = module;
    canvas = theCanvas;
    ctx = canvas.getContext("2d", { alpha: false });
    ctx.imageSmoothingQuality = "high";
    showPictureButton();
    listAlbum();
  }

  return {
    attach, image, text, textWidth, loading, draw, clip, soundWorker, requestClip, forgetClip, play, stop, place, mixSettings, masterGain, pauseSound, unlock, capture, download, openLink,
    loadSettings, saveSettings, readFile, pictures, deletePicture, log, pictureName, removePicture,
    get lines() { return lines; },
    get opened() { return opened; },
    get frameMs() { return frameMs; },
    get firstFrameMs() { return firstFrameMs; },
    firstFrame,  // resolves once the game's first frame is on the canvas
    get audioState() { return audio ? audio.state : "none"; },
    get clipCount() { return clips.size; },
    get clipNames() { return [...clips.keys()]; },
    get playing() { return voices.size + waiting.size; },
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
