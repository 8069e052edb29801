// Runs the browser build headless under node: node run.js build/web/dressup.js [dressup options...]
// Node's fetch takes no file paths, which the program's loader would use for the .wasm; without
// it the loader reads the file from disk.
'use strict';
const path = require('path');
const program = path.resolve(process.argv[2]);
delete globalThis.fetch;
// The packed content is read relative to the working folder.
process.chdir(path.dirname(program));
process.argv = [process.argv[0], program].concat(process.argv.slice(3));
require(program);
