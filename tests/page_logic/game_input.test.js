"use strict";

// What the game's page hands the game when it reads, from what was typed.
const test = require("node:test");
const assert = require("node:assert/strict");
const {load} = require("./page_scripts.js");

const GameInput = load("web/page/GameInput.js");

const text = (bytes) => (bytes === null ? null : new TextDecoder().decode(bytes));

test("before anything is typed a read waits; after the input's end it is empty", () => {
  const input = GameInput.create();
  assert.equal(input.canRead(), false);
  assert.equal(input.read(100, 1), null);
  input.end();
  assert.equal(input.canRead(), true);
  assert.equal(text(input.read(100, 1)), "");
  assert.equal(text(input.read(100, 1)), "");
  assert.deepEqual(input.echoes, []);
});

test("lines typed at once are read one at a time, each echoed once after the output line it answers", () => {
  const input = GameInput.create();
  input.type("3\n5\n");
  assert.equal(input.typed, "3\n5\n");
  assert.equal(text(input.read(4096, 40)), "3\n");
  assert.equal(input.canRead(), true);
  assert.equal(text(input.read(4096, 55)), "5\n");
  assert.equal(input.canRead(), false);
  assert.equal(input.read(4096, 56), null);
  assert.deepEqual(input.echoes, [{line: 40, t: "3"}, {line: 55, t: "5"}]);
});

test("a line longer than one read is given whole over several reads, echoed once", () => {
  const input = GameInput.create();
  const line = `${"x".repeat(10)}\n`;
  input.type(line);
  input.type("2\n");
  const reads = [input.read(4, 7), input.read(4, 8), input.read(4, 9)].map(text);
  assert.deepEqual(reads, ["xxxx", "xxxx", "xx\n"]);
  assert.equal(text(input.read(4, 10)), "2\n");
  assert.deepEqual(input.echoes, [{line: 7, t: "x".repeat(10)}, {line: 10, t: "2"}]);
});

test("a line that is not ended is read as it stands, Korean counted in bytes, and the end follows it", () => {
  const input = GameInput.create();
  input.type("");
  assert.equal(input.canRead(), false);
  input.type("한");
  input.end();
  assert.deepEqual(Array.from(input.read(2, 1)), [0xed, 0x95]);
  assert.deepEqual(Array.from(input.read(2, 1)), [0x9c]);
  assert.equal(text(input.read(2, 1)), "");
  assert.deepEqual(input.echoes, [{line: 1, t: "한"}]);
  assert.equal(input.typed, "한");
  const twoDigits = GameInput.create();
  twoDigits.type("4\n12");
  assert.deepEqual([twoDigits.read(100, 1), twoDigits.read(100, 2), twoDigits.read(100, 3)].map(text), ["4\n", "12", null]);
});
