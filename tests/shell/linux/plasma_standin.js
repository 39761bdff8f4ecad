// Runs a script for the Plasma shell against two stand-in desktops, the way the shell's
// evaluateScript runs it, and prints the picture each desktop was given as the local path the
// shell would read (its file: URL decoded), each followed by a NUL, into OUT_FILE. Ends with
// status 1, saying why, when the script did anything but choose the picture plug-in and write
// its Image key.
//   node plasma_standin.js SCRIPT_FILE OUT_FILE
'use strict';
const fs = require('fs');
const vm = require('vm');
const {fileURLToPath} = require('url');

class Desktop {
  constructor() {
    this.wallpaperPlugin = 'org.kde.color';
    this.currentConfigGroup = [];
    this.written = {};
  }
  writeConfig(key, value) {
    this.written[[...this.currentConfigGroup, key].join('/')] = value;
  }
}

const desktops = [new Desktop(), new Desktop()];
const images = [];
vm.runInNewContext(fs.readFileSync(process.argv[2], 'utf8'), {desktops: () => desktops.slice()},
                   {timeout: 5000});
for (const desktop of desktops) {
  const keys = Object.keys(desktop.written);
  const key = 'Wallpaper/org.kde.image/General/Image';
  if (desktop.wallpaperPlugin !== 'org.kde.image' || keys.length !== 1 || keys[0] !== key) {
    console.error(`unexpected: plug-in ${desktop.wallpaperPlugin}, keys ${JSON.stringify(keys)}`);
    process.exit(1);
  }
  images.push(fileURLToPath(desktop.written[key]) + '\0');
}
fs.writeFileSync(process.argv[3], images.join(''));
