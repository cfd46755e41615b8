"use strict";

// Every test here in one process, as the mutation run starts them for each
// fault it makes: far quicker than node --test's process per file. The
// status is 1 when a test fails.
const fs = require("node:fs");
const path = require("node:path");

for (const file of fs.readdirSync(__dirname).sort()) {
  if (file.endsWith(".test.js")) {
    require(path.join(__dirname, file));
  }
}
