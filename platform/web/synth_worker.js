// The page's sound worker: renders the game's clips with the synthesizer
// (phonefixer_synth.wasm) and hands each back as 16-bit samples, in the order asked.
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
  const samples = Module.HEAP16.slice(ptr >> 1, (ptr >> 1) + count);
  self.postMessage({ name, samples, rate: Module._pf_synth_rate() }, [samples.buffer]);
};
