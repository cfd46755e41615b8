"use strict";

// Which step holds a line, and which line an address names.
const test = require("node:test");
const assert = require("node:assert/strict");
const {load} = require("./page_scripts.js");

const StepLines = load("trace/page/StepLines.js");

// Lines 1 and 2, a run of rejections on lines 3 to 6, line 7, and then the
// input's end, which stands for no line.
const steps = [
  {k: "startUp", l: 1},
  {k: "blank", l: 2},
  {k: "rejections", l: 3, n: 4, count: 2},
  {k: "positions", l: 7},
  {k: "inputEnded", p: 1},
];

test("each line is found in the step that holds it; before the first, the first; past the last, the last printed", () => {
  const cases = [[1, 0], [2, 1], [3, 2], [4, 2], [6, 2], [7, 3], [8, 3], [1000000, 3], [0, 0], [-5, 0]];
  for (const [line, index] of cases) {
    assert.equal(StepLines.indexOfLine(steps, line), index, `line ${line}`);
  }
  assert.equal(StepLines.indexOfLine(steps.slice(0, 1), 9), 0);
  assert.equal(StepLines.indexOfLine([{k: "inputEnded", p: 1}], 1), 0);
});

test("the address's line= names a step: a number its line, end the last step, anything else the first", () => {
  const cases = [["4", 2], ["7", 3], ["end", 4], ["-3", 0], ["0", 0], ["abc", 0], ["", 0], [null, 0],
    ["1e3", 0], ["4.5", 0], [" 4", 0], ["99999999999999999999", 3]];
  for (const [asked, index] of cases) {
    assert.equal(StepLines.indexOfAddressLine(steps, asked), index, `line=${asked}`);
  }
});

test("a step's place in the address is its first line, or end", () => {
  assert.deepEqual(steps.map((_, index) => StepLines.addressLine(steps, index)), ["1", "2", "3", "7", "end"]);
});

test("the last line printed counts a run of rejections whole and the input's end not at all", () => {
  assert.deepEqual([0, 1, 2, 3, 4, 5].map((count) => StepLines.lastLineBefore(steps, count)), [0, 1, 2, 6, 7, 7]);
  assert.deepEqual(steps.map(StepLines.lastLineOf).slice(0, 4), [1, 2, 6, 7]);
  assert.deepEqual(steps.map(StepLines.isEnd), [false, false, false, false, true]);
});
