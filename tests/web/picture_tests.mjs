// The pictures in the browser's storage as two tabs of the game keep them at
// once: every picture under its own dated name, none written over.
import { openGame } from "./game_page.mjs";

// Every tab's clock on one second, so every picture wants the same dated name.
function sameSecond() {
  const fixed = new Date(2026, 11, 24, 10, 0, 0).getTime();
  const RealDate = Date;
  // eslint-disable-next-line no-global-assign
  Date = class extends RealDate {
    constructor(...args) {
      super(...(args.length ? args : [fixed]));
    }
    static now() {
      return fixed;
    }
  };
}

export async function pictureTests({ test, check, base }) {
  await test("two tabs saving at once keep every picture, each under its own name", async (context) => {
    await context.addInitScript(sameSecond);
    const tabs = [await openGame(context, base, { step: true }), await openGame(context, base, { step: true })];
    const each = 3;
    // The page's capture, as the result screen asks it, three times at once in each tab.
    await Promise.all(tabs.map((tab, t) => tab.page.evaluate(([t, each]) => {
      for (let i = 0; i < each; ++i) pfWeb.capture(9000 + t * 10 + i, "screenshot.png", 0, 0, 64, 36, 64, 36);
    }, [t, each])));
    const names = () => tabs[0].page.evaluate(() => pfWeb.pictures().then((list) => list.map((p) => p.name)));
    const want = tabs.length * each;
    // Each capture ends with its log line in its tab.
    const saved = (tab) => tab.page.evaluate(() => pfWeb.lines.filter((l) => l.startsWith("web: kept the picture as ")).length);
    for (let tries = 0; tries < 50 && (await Promise.all(tabs.map(saved))).reduce((a, b) => a + b) < want; ++tries)
      await tabs[0].page.waitForTimeout(100);
    const kept = await names();
    const base2 = "Phone Fixer 2026-12-24 10.00.00";
    const expected = [...Array.from({ length: want - 1 }, (_, i) => `${base2} (${want - i}).png`), `${base2}.png`];
    check(JSON.stringify(kept) === JSON.stringify(expected), `kept ${kept.length} of ${want} pictures: ${kept}`);
    for (const tab of tabs) check(tab.errors.length === 0, tab.errors.join("; "));
  });
}
