// The page's sound worker: renders the game's clips with the synthesizer
// (phonefixer_synth.wasm) and hands each back as samples from -1 to 1, in the order asked.
"use strict";
const ready = new Promise((resolve) => {
  self.Module = { onRuntimeInitialized: resolve, print: () => {}, printErr: () => {} };
});
importScripts("phonefixer_synth.js");

self.onmessage = async (e) => {
  await ready;
  const name = e.data;
  const ptr = Module.ccall("pf_synth", "number", ["string"], [name]);
  if (!ptr) return self.postMessage({ name, error: "no such clip" });
  const count = Module._pf_synth_count();
  // As the page's sound buffers hold them, so the page only copies them in.
  const samples = new Float32Array(count);
  const from = Module.HEAP16.subarray(ptr >> 1, (ptr >> 1) + count);
  for (let i = 0; i < count; ++i) samples[i] = from[i] / 32768;
  self.postMessage({ name, samples, rate: Module._pf_synth_rate() }, [samples.buffer]);
};
