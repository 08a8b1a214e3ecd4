// Driving the web build's page in Chromium: the pointer through real mouse or
// touch events, the game's time through the headless runner's script lines.
//   const game = await openGame(context, base, { step: true });   (or { page } for one set up already)
//   await game.play("tap Play_Button\nwait 7", mouseOn(game.page));
export async function openGame(context, base, { step = true, page = null } = {}) {
  page = page || (await context.newPage());
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(base + (step ? "?step" : ""));
  await page.waitForFunction(() => window.pf && window.pf.ready, null, { timeout: 20000 });
  return new GamePage(page, errors);
}

// Mouse input: one pointermove per move, as the desktop's window gets one motion event.
export function mouseOn(page) {
  return {
    name: "mouse",
    down: async (p) => {
      await page.mouse.move(p.x, p.y);
      await page.mouse.down();
    },
    move: (p) => page.mouse.move(p.x, p.y),
    up: () => page.mouse.up(),
  };
}

// Touch input: a finger through the DevTools protocol, as a tablet's screen sends it.
export async function touchOn(page) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  let last = null;
  return {
    name: "touch",
    down: (p) => touch("touchStart", [{ x: (last = p).x, y: p.y, id: 1 }]),
    move: (p) => touch("touchMove", [{ x: (last = p).x, y: p.y, id: 1 }]),
    up: () => touch("touchEnd", []),
  };
}

class GamePage {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;
    this.dumps = {};
  }

  async run(script) {
    const error = await this.page.evaluate((s) => pf.run(s), script);
    if (error) throw new Error(`script "${script}": ${error.trim()}`);
  }

  async point(target) {
    const text = await this.page.evaluate(
      (t) => (t.length === 1 ? pf.pointOf(t[0]) : pf.pointAt(Number(t[0]), Number(t[1]))), target);
    if (!text) throw new Error(`no object "${target.join(" ")}" on the page`);
    const [x, y] = text.split(" ").map(Number);
    return { x, y };
  }

  dump() {
    return this.page.evaluate(() => JSON.parse(pf.dump()));
  }

  stats() {
    return this.page.evaluate(() => pf.stats());
  }

  // Lets the page draw what the game has reached (the page draws on its own frames).
  async settle() {
    await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  }

  // The runner's script, with the pointer lines sent as input to the page. dump NAME keeps the
  // state under NAME; shot NAME is a screenshot of the page for onShot.
  async play(script, input, onShot) {
    let held = null;
    for (const raw of script.split("\n")) {
      const line = raw.trim();
      if (!line || line.startsWith("#")) continue;
      const [cmd, ...args] = line.split(/\s+/);
      if (cmd === "tap") {
        const p = await this.point(args);
        await input.down(p);
        await this.run("frames 1");
        await input.up(p);
        await this.run("frames 1");
      } else if (cmd === "press") {
        held = await this.point(args);
        await input.down(held);
      } else if (cmd === "move") {
        held = await this.point(args);
        await input.move(held);
      } else if (cmd === "release") {
        await input.up(held);
        held = null;
      } else if (cmd === "dump") {
        this.dumps[args[0]] = await this.dump();
      } else if (cmd === "shot") {
        await this.settle();
        if (onShot) await onShot(args[0], this.page);
      } else {
        await this.run(line);
      }
    }
  }
}
