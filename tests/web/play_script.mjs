// The whole game for one phone, in the headless runner's script language: the
// menu, the choice, the cleaning, the repair, the result screen, its picture, Home.
// "shot NAME" lines are the page's screenshots; the desktop runner is given the
// script without them.
const rub = (tool, x, y, frames) => `press ${tool}\nframes 1\nmove ${x} ${y}\nframes ${frames}\nrelease\nframes 1`;

export function playScript(phone) {
  const display = `LcdMobile${phone}`;
  const power = phone === 2 ? "On_Button1" : "On_Button";
  return [
    "dump start", "wait 0.5", "shot menu_coming", "wait 3.5", "shot menu", "dump menu",
    "tap Play_Button", "wait 7", "shot selection",
    `tap Mobile${phone}`, "wait 3", "dump choice",
    "tap Next_Button", "wait 3", "shot cleaning", "tap Box", "wait 3",
    "tap Cleaner_Button", "wait 3", rub("Cleaner", -0.4, 0, 401), "wait 2", "dump sprayed",
    "tap Towel_Button", "wait 3", rub("Towel", -0.4, 0, 183), "wait 2",
    "tap Dryer_Button", "wait 3", "press Dryer", "frames 1", "move -3.5 -1", "frames 60", "shot dryer",
    "frames 641", "release", "frames 1", "wait 2", "dump cleaned", "shot cleaned",
    "tap Next_Button", "wait 3", "tap Box", "wait 3", "shot repair",
    "tap jeck_button", "wait 3",
    ...["Jeck", "Jeck1", "Jeck2", "Jeck3"].map((j) => rub(j, 0, -1, 2)),
    "wait 2.5", "tap Laser_Button", "wait 4", rub("Laser", 0, -1, 2), "wait 15",
    "tap Plass_Button", "wait 3", rub("Plass", 0.5, -1, 2), "wait 4",
    "tap Wire1", "wait 10", rub("jumper", 0.7, -1.5, 2), "wait 4",
    "tap Wire1", "wait 10", rub(display, 0, -0.8, 2), "wait 3",
    `tap ${power}`, "wait 5", "dump repaired", "shot repaired",
    "tap Next_Button", "wait 2", "dump result", "shot result",
    "tap Camera_Button", "frames 40", "dump pictured",
    "tap Home_Button", "frames 2", "dump home",
  ].join("\n");
}

// The same script for the desktop's headless runner: dumps to files, no page screenshots.
export function desktopScript(script) {
  return script
    .split("\n")
    .filter((l) => !l.startsWith("shot "))
    .map((l) => (l.startsWith("dump ") ? `${l}.json` : l))
    .join("\n") + "\n";
}
