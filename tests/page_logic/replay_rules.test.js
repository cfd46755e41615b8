"use strict";

// Replay's next state after a step, and what a key does to it.
const test = require("node:test");
const assert = require("node:assert/strict");
const {load} = require("./page_scripts.js");

load("trace/page/StepModel.js");
const ReplayRules = load("trace/page/ReplayRules.js");

test("Replay plays on, pauses where the game waited or at a stage if asked, and ends at the last step", () => {
  const push = {k: "push", p: 1, i: 2};
  const firstPush = {k: "push", p: 1, i: 1};
  const cases = [
    [3, 10, push, false, "playing"],
    [3, 10, push, true, "playing"],
    [3, 10, {k: "positions", p: 1}, false, "paused"],
    [3, 10, {k: "rejections", p: 2}, false, "paused"],
    [3, 10, firstPush, false, "playing"],
    [3, 10, firstPush, true, "paused"],
    [8, 10, push, false, "playing"],
    [9, 10, push, false, "off"],
    [9, 10, {k: "positions", p: 1}, true, "off"],
    [10, 10, undefined, false, "off"],
    [0, 1, {k: "startUp"}, true, "off"],
  ];
  for (const [next, count, step, atStages, expected] of cases) {
    assert.equal(ReplayRules.stateAfter(next, count, step, atStages), expected,
      `step ${next} of ${count}, ${JSON.stringify(step)}, at stages: ${atStages}`);
  }
});

test("R toggles Replay, a modifier alone or a control's own key leaves it, any other key stops it", () => {
  const cases = [
    [{key: "r"}, {}, "toggle"],
    [{key: "R", shiftKey: true}, {}, "toggle"],
    [{key: "r"}, {onControls: true}, "toggle"],
    [{key: "r"}, {typesText: true}, "stop"],
    [{key: "r", ctrlKey: true}, {}, "stop"],
    [{key: "r", altKey: true}, {}, "stop"],
    [{key: "r", metaKey: true}, {}, "stop"],
    ...["Shift", "Control", "Alt", "Meta", "AltGraph", "CapsLock"].map((key) => [{key}, {}, "none"]),
    [{key: "a"}, {}, "stop"],
    [{key: "Escape"}, {onControls: true}, "stop"],
    [{key: "ArrowRight"}, {}, "stop"],
    [{key: "Enter"}, {}, "stop"],
    [{key: "Enter"}, {onControls: true}, "none"],
    [{key: " "}, {onControls: true}, "none"],
    [{key: " "}, {}, "stop"],
    ...["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Home", "End", "PageUp", "PageDown"]
      .flatMap((key) => [[{key}, {onControls: true, onPace: true}, "none"], [{key}, {onControls: true}, "stop"]]),
    [{key: "Tab"}, {onControls: true, onPace: true}, "stop"],
  ];
  for (const [event, target, expected] of cases) {
    assert.equal(ReplayRules.keyEffect(event, target), expected, `${JSON.stringify(event)} on ${JSON.stringify(target)}`);
  }
  assert.equal(ReplayRules.keyEffect({key: "x"}), "stop");
});
