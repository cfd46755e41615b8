"use strict";

// The trace's lines as the steps hold them: a step stands for line l, or
// lines l to l + n - 1 when it gathers a run of rejections; the step for an
// input that ended, or for a recorded program that stopped, stands for no
// line. The address names a line, or "end".
const StepLines = (function () {
  function lastLineOf(step) {
    return step.l + (step.n || 1) - 1;
  }

  function isEnd(step) {
    return step.k === "inputEnded" || step.k === "stopped";
  }

  // The last line printed by the first `count` steps, 0 before any.
  function lastLineBefore(steps, count) {
    const printed = steps.slice(0, count).filter((step) => !isEnd(step));
    return printed.length ? lastLineOf(printed[printed.length - 1]) : 0;
  }

  // The step whose lines hold line `line`, counted from 1; the first for
  // a line before it, the last printing step for one past the end.
  function indexOfLine(steps, line) {
    let low = 0;
    let high = steps.length - 1;
    // The input's end, which has no line, is never taken.
    while (low < high) {
      const middle = Math.ceil((low + high) / 2);
      if (steps[middle].l <= line) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    return low;
  }

  // The step an address's line= names: "end" is the last step, a number
  // its line, and anything else the first line.
  function indexOfAddressLine(steps, asked) {
    if (asked === "end") {
      return steps.length - 1;
    }
    return indexOfLine(steps, /^-?\d+$/.test(asked) ? Number(asked) : 1);
  }

  // What the address says for step `index`.
  function addressLine(steps, index) {
    return isEnd(steps[index]) ? "end" : String(steps[index].l);
  }

  return {lastLineOf, isEnd, lastLineBefore, indexOfLine, indexOfAddressLine, addressLine};
}());
