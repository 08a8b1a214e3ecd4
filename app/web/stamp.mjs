// The build's last step: the service worker and the page's version.js, stamped
// with the files the game needs, the languages it has catalogs for and a version
// that changes whenever any file does.
//   node stamp.mjs BUILD_WEB_DIR GAME_VERSION
// Every top-level file the page loads (by its kind) is kept; the service worker
// checks each against its SHA-256 as it keeps it, so a cache is one build or none.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const kKinds = [".html", ".js", ".wasm", ".data", ".webmanifest", ".png", ".svg", ".mo"];
const kOwn = ["sw.js", "version.js"];  // written here from the sum of the others

export function stamp(dir, gameVersion) {
  const files = fs.readdirSync(dir)
    .filter((f) => kKinds.includes(path.extname(f)) && !kOwn.includes(f) && fs.statSync(path.join(dir, f)).isFile())
    .sort();
  if (!files.includes("index.html")) throw new Error(`stamp: no index.html in ${dir}`);
  const hashes = {};
  const all = crypto.createHash("sha256");
  for (const f of files) {
    const h = crypto.createHash("sha256").update(fs.readFileSync(path.join(dir, f))).digest("hex");
    hashes[f === "index.html" ? "./" : f] = h;
    all.update(f + " " + h + "\n");
  }
  const version = `${gameVersion}+${all.digest("hex").slice(0, 10)}`;
  // The languages with a catalog beside the page (phonefixer-LANG.mo), for the page to fetch its own.
  const catalogs = files.filter((f) => /^phonefixer-.+\.mo$/.test(f)).map((f) => f.slice(11, -3));
  const versionScript = `self.pfVersion = ${JSON.stringify(version)};\nself.pfCatalogs = ${JSON.stringify(catalogs)};\n`;
  hashes["version.js"] = crypto.createHash("sha256").update(versionScript).digest("hex");
  const here = path.dirname(fileURLToPath(import.meta.url));
  const worker = fs.readFileSync(path.join(here, "sw.js"), "utf8")
    .replace("@VERSION@", version)
    .replace("@FILES@", JSON.stringify(hashes, null, 2));
  writeIfChanged(path.join(dir, "version.js"), versionScript);
  writeIfChanged(path.join(dir, "sw.js"), worker);
  return version;
}

// An unchanged build leaves the files as they are, so the browser sees nothing new.
function writeIfChanged(file, text) {
  if (fs.existsSync(file) && fs.readFileSync(file, "utf8") === text) return;
  fs.writeFileSync(file, text);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, gameVersion] = process.argv.slice(2);
  if (!dir || !gameVersion) {
    console.error("usage: node stamp.mjs BUILD_WEB_DIR GAME_VERSION");
    process.exit(2);
  }
  try {
    console.log(`Phone Fixer for the browser, version ${stamp(dir, gameVersion)}`);
  } catch (e) {
    console.error(e.message);
    process.exit(1);
  }
}
