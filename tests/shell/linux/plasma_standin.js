// Runs a script for the Plasma shell against stand-in desktops, the way the shell's
// evaluateScript runs it.
//   node plasma_standin.js SCRIPT_FILE OUT_FILE
//     two desktops without screens; prints the picture each was given as the local path the
//     shell would read (its file: URL decoded), each followed by a NUL, into OUT_FILE. Ends with
//     status 1, saying why, when the script did anything but choose the picture plug-in and
//     write its Image key.
//   node plasma_standin.js SCRIPT_FILE OUT_FILE SCREENS_FILE
//     the screens and desktops SCREENS_FILE gives as JSON, {"screens": [[x, y, width, height],
//     ...], "desktops": [screen, ...]} (a screen of -1 is a desktop on no screen); prints a JSON
//     array into OUT_FILE, for each desktop {"image": local path or null, "fillMode": the value or
//     null}. Ends with status 1 when the script wrote other keys, wrote keys without choosing the
//     picture plug-in, or changed the plug-in of a desktop it gave no picture.
'use strict';
const fs = require('fs');
const vm = require('vm');
const {fileURLToPath} = require('url');

const kGroup = 'Wallpaper/org.kde.image/General/';

class Desktop {
  constructor(screen) {
    this.screen = screen;
    this.wallpaperPlugin = 'org.kde.color';
    this.currentConfigGroup = [];
    this.written = {};
  }
  writeConfig(key, value) {
    this.written[[...this.currentConfigGroup, key].join('/')] = value;
  }
}

function fail(why) {
  console.error(`unexpected: ${why}`);
  process.exit(1);
}

const layout = process.argv[4] ? JSON.parse(fs.readFileSync(process.argv[4], 'utf8')) : null;
const desktops = layout ? layout.desktops.map((s) => new Desktop(s)) : [new Desktop(), new Desktop()];
const context = {desktops: () => desktops.slice()};
if (layout) {
  context.screenGeometry = (screen) => {
    const g = layout.screens[screen];
    if (!g) fail(`the geometry of screen ${screen}, which does not exist`);
    return {x: g[0], y: g[1], width: g[2], height: g[3]};
  };
}
vm.runInNewContext(fs.readFileSync(process.argv[2], 'utf8'), context, {timeout: 5000});

if (!layout) {
  const images = [];
  for (const desktop of desktops) {
    const keys = Object.keys(desktop.written);
    const key = kGroup + 'Image';
    if (desktop.wallpaperPlugin !== 'org.kde.image' || keys.length !== 1 || keys[0] !== key) {
      fail(`plug-in ${desktop.wallpaperPlugin}, keys ${JSON.stringify(keys)}`);
    }
    images.push(fileURLToPath(desktop.written[key]) + '\0');
  }
  fs.writeFileSync(process.argv[3], images.join(''));
} else {
  const shown = [];
  for (const desktop of desktops) {
    const keys = Object.keys(desktop.written);
    const allowed = [kGroup + 'Image', kGroup + 'FillMode'];
    if (keys.some((k) => !allowed.includes(k))) fail(`keys ${JSON.stringify(keys)}`);
    const expected = keys.length > 0 ? 'org.kde.image' : 'org.kde.color';
    if (desktop.wallpaperPlugin !== expected) {
      fail(`plug-in ${desktop.wallpaperPlugin} with keys ${JSON.stringify(keys)}`);
    }
    const image = desktop.written[kGroup + 'Image'];
    const fillMode = desktop.written[kGroup + 'FillMode'];
    shown.push({
      image: image === undefined ? null : fileURLToPath(image),
      fillMode: fillMode === undefined ? null : fillMode,
    });
  }
  fs.writeFileSync(process.argv[3], JSON.stringify(shown));
}
