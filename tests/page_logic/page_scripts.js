"use strict";

// The pages' scripts that decide without a document, loaded as a page loads
// them: one after another, each declaring its object in the one global
// scope. The words' language is a stand-in for the page's pageLanguage,
// which the tests switch.
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

const root = path.resolve(__dirname, "../..");

const language = {
  current: "en",
  say: (english, korean) => (language.current === "ko" ? korean : english),
};
globalThis.pageLanguage = language;

const loaded = new Map();

// The object a script declares, named as its file: trace/page/StepModel.js
// gives StepModel. A script is loaded once, as in a page.
function load(file) {
  if (!loaded.has(file)) {
    vm.runInThisContext(fs.readFileSync(path.join(root, file), "utf8"), {filename: file});
    loaded.set(file, vm.runInThisContext(path.basename(file, ".js")));
  }
  return loaded.get(file);
}

// Runs `test` with the page's words in `current`, then back in English.
function inLanguage(current, test) {
  language.current = current;
  try {
    return test();
  } finally {
    language.current = "en";
  }
}

module.exports = {load, inLanguage};
