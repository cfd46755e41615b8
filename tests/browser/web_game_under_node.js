"use strict";
// Runs the game's web build under node as its page runs it: the same
// pinned environment, standard output and error as bytes, and standard
// input handed over only after the game has started to wait for it.
// Usage: node web_game_under_node.js MODULE.js MODULE.wasm [GAME ARGUMENT ...]
// Standard input is the game's; the exit status is the game's.
const fs = require("fs");

const [modulePath, wasmPath, ...gameArguments] = process.argv.slice(2);
const createCardGame = require(modulePath);
const compiled = new WebAssembly.Module(fs.readFileSync(wasmPath));
let input = fs.readFileSync(0);

createCardGame({
  instantiateWasm(imports, receive) {
    const instance = new WebAssembly.Instance(compiled, imports);
    receive(instance, compiled);
    return instance.exports;
  },
  preRun: [(module) => {
    module.ENV.LANG = "C.UTF-8";
    module.ENV._ = "./cardgame";
  }],
  gameOutput(fd, bytes) {
    fs.writeSync(fd, bytes);
  },
  gameInput(room, deliver) {
    setImmediate(() => {
      const given = input.subarray(0, room);
      input = input.subarray(given.length);
      deliver(given);
    });
  },
}).then((module) => {
  const args = ["./cardgame", ...gameArguments];
  const argv = module._malloc(4 * (args.length + 1));
  args.forEach((argument, index) => {
    const bytes = Buffer.from(`${argument}\0`);
    const at = module._malloc(bytes.length);
    module.HEAPU8.set(bytes, at);
    module.HEAPU32[(argv >> 2) + index] = at;
  });
  module.HEAPU32[(argv >> 2) + args.length] = 0;
  return module.ccall("main", "number", ["number", "number"], [args.length, argv], {async: true});
}).then((status) => {
  process.exitCode = status;
});
