// The grown-ups' pictures page: every picture kept in the browser's storage,
// newest first, each to see, download and delete (a second tap makes sure).
// The game opens it only once the grown-ups' check has let it through; while
// it shows the game waits.
"use strict";
const pfPictures = (() => {
  let texts = {};
  let urls = [];

  function setTexts(t) {
    texts = t;
    const button = document.getElementById("picture");
    button.textContent = t.button;
    button.title = t.buttonTitle;
  }

  function element(tag, props, ...children) {
    const e = Object.assign(document.createElement(tag), props);
    e.append(...children);
    return e;
  }

  function card({ name, blob }) {
    const url = URL.createObjectURL(blob);
    urls.push(url);
    const size = `${Math.max(1, Math.round(blob.size / 1024))} KB`;
    const remove = element("button", { textContent: texts.delete, className: "delete" });
    const li = element("li", {},
      element("img", { src: url, alt: name }),
      element("span", { className: "name" }, name, element("small", {}, size)),
      element("div", { className: "actions" },
              element("a", { href: url, download: name, textContent: texts.download, className: "download" }), remove));
    remove.addEventListener("click", async () => {
      if (!remove.classList.contains("sure")) {
        remove.classList.add("sure");
        remove.textContent = texts.deleteSure;
        return;
      }
      remove.disabled = true;
      try {
        await pfWeb.deletePicture(name);
      } catch (e) {
        pfWeb.log(`web: ${name} cannot be deleted: ` + (e && e.message ? e.message : e));
        remove.disabled = false;
        return;
      }
      const list = li.parentElement;
      li.remove();
      if (list && !list.children.length) list.replaceWith(element("p", { textContent: texts.none }));
    });
    return li;
  }

  async function open() {
    const page = document.getElementById("pictures");
    close();
    let list = null;
    try {
      list = await pfWeb.pictures();
    } catch (e) {
      pfWeb.log("web: the pictures cannot be read: " + (e && e.message ? e.message : e));
    }
    const back = element("button", { textContent: texts.close, className: "close" });
    back.addEventListener("click", close);
    const items = !list ? [element("p", { textContent: texts.unreadable })]
      : list.length === 0 ? [element("p", { textContent: texts.none })]
      : [element("ul", {}, ...list.map(card))];
    page.replaceChildren(
      element("header", {}, element("h1", { textContent: texts.title }), back),
      ...items,
      element("footer", { textContent: `${texts.version} ${self.pfVersion || "?"}` }));
    page.hidden = false;
    window.addEventListener("keydown", onKey, { capture: true });
    pfShell.cover("pictures", true);
    pfWeb.log(`web: the pictures page shows ${list ? list.length : 0} pictures`);
  }

  // Escape leaves the page before it reaches the game.
  function onKey(e) {
    if (e.key !== "Escape") return;
    e.stopImmediatePropagation();
    close();
  }

  function close() {
    const page = document.getElementById("pictures");
    if (page.hidden) return;
    page.hidden = true;
    window.removeEventListener("keydown", onKey, { capture: true });
    page.replaceChildren();
    for (const url of urls) URL.revokeObjectURL(url);
    urls = [];
    pfShell.cover("pictures", false);
  }

  return { setTexts, open, close, get shown() { return !document.getElementById("pictures").hidden; } };
})();
