// Runs the browser build headless under node:
//   node run.js build/web/dressup.js [--work DIR] [dressup options...]
// With --work the program runs in DIR of the host (mounted as its working folder), so a
// script's relative paths (its dumps) are read and written there.
'use strict';
const path = require('path');
const program = path.resolve(process.argv[2]);
let args = process.argv.slice(3);
let work = null;
const at = args.indexOf('--work');
if (at >= 0) {
  work = path.resolve(args[at + 1]);
  args.splice(at, 2);
}
// Node's fetch takes no file paths, which the program's loader would use for the .wasm; without
// it the loader reads the file from disk. The packed content is read relative to the working folder.
delete globalThis.fetch;
process.chdir(path.dirname(program));
process.argv = [process.argv[0], program].concat(args);
const fs = require('fs');
// The files a page fetches beside the packed content (arriving.json) are there from the start.
function putArrivingFiles() {
  const list = path.join(path.dirname(program), 'arriving.json');
  if (!fs.existsSync(list)) return;
  for (const file of JSON.parse(fs.readFileSync(list, 'utf8')).files) {
    Module.FS.mkdirTree(path.posix.dirname(file.path));
    Module.FS.writeFile(file.path, fs.readFileSync(path.join(path.dirname(program), file.url)));
  }
}
const Module = {
  preRun: [function () {
    putArrivingFiles();
    if (!work) return;
    Module.FS.mkdir('/work');
    Module.FS.mount(Module.NODEFS, { root: work }, '/work');
    Module.FS.chdir('/work');
  }],
};
// The program takes a Module object only from its own scope, so it runs inside one that has it.
const vm = require('vm');
const source = fs.readFileSync(program, 'utf8');
vm.runInThisContext('(function (Module, require, __filename, __dirname, module) {' + source + '\n})', { filename: program })(
  Module, require, program, path.dirname(program), { exports: {} });
