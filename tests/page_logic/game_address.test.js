"use strict";

// The game's page's address: which seeds it takes, and when it names
// another game than the one shown.
const test = require("node:test");
const assert = require("node:assert/strict");
const {load} = require("./page_scripts.js");

const GameAddress = load("web/page/GameAddress.js");
const GameInput = load("web/page/GameInput.js");

test("a seed is decimal digits up to 2^64 - 1, dealt as the number written plainly", () => {
  const cases = [
    ["0", "0"], ["5", "5"], ["007", "7"], ["18446744073709551615", "18446744073709551615"],
    [`${"0".repeat(40)}18446744073709551615`, "18446744073709551615"],
    ["18446744073709551616", null], ["99999999999999999999999", null],
    ["", null], [" 5", null], ["5 ", null], ["-1", null], ["+1", null], ["1e3", null], ["0x10", null],
    ["5\n", null], ["\u0663", null], ["５", null], [null, null],
  ];
  for (const [text, seed] of cases) {
    assert.equal(GameAddress.seedOf(text), seed, JSON.stringify(text));
  }
});

test("an address names the game shown only with its seed, all that was typed, and the input's end as it stands", () => {
  const typed = GameInput.create();
  typed.type("3\n");
  const ended = GameInput.create();
  ended.type("3\n");
  ended.end();
  const cases = [
    ["seed=5&input=3%0A", typed, true],
    ["input=3%0A&seed=5&line=9&lang=ko", typed, true],
    ["seed=5&input=3%0A&end", typed, false],
    ["seed=5&input=3%0A&end", ended, true],
    ["seed=5&input=3%0A&end=", ended, true],
    ["seed=5&input=3%0A", ended, false],
    ["seed=5&input=3", typed, false],
    ["seed=5&input=3%0A4", typed, false],
    ["seed=05&input=3%0A", typed, false],
    ["seed=6&input=3%0A", typed, false],
    ["input=3%0A", typed, false],
    ["seed=5", GameInput.create(), true],
    ["seed=5&input=", GameInput.create(), true],
    ["seed=5", typed, false],
  ];
  for (const [address, input, same] of cases) {
    assert.equal(GameAddress.asksFor(new URLSearchParams(address), "5", input), same, address);
  }
});
