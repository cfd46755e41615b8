"use strict";

// What Replay does, decided from the facts alone: where it stops or
// pauses after a step, and what a key does to it.
const ReplayRules = (function () {
  function isPause(step, atStages) {
    return StepModel.waitsForChoice(step) || (atStages && StepModel.isStage(step));
  }

  // The state once step `next` of `count` is shown: off at the last step,
  // paused where it pauses, else still playing.
  function stateAfter(next, count, step, atStages) {
    if (next >= count - 1) {
      return "off";
    }
    return isPause(step, atStages) ? "paused" : "playing";
  }

  const modifiers = new Set(["Shift", "Control", "Alt", "Meta", "AltGraph", "CapsLock"]);
  // The keys a control of the replay's own takes for itself: a button or
  // the box pressed, another pace picked.
  const pressing = new Set(["Enter", " "]);
  const picking = new Set(["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Home", "End", "PageUp", "PageDown"]);

  // "toggle", "stop" or "none" for a key pressed on a target that
  // `typesText`, is `onControls` (one of the replay's) or `onPace`.
  function keyEffect(event, {typesText = false, onControls = false, onPace = false} = {}) {
    const plain = !event.altKey && !event.ctrlKey && !event.metaKey;
    if (plain && (event.key === "r" || event.key === "R") && !typesText) {
      return "toggle";
    }
    const takenByControl = onControls && (pressing.has(event.key) || (onPace && picking.has(event.key)));
    return modifiers.has(event.key) || takenByControl ? "none" : "stop";
  }

  return {stateAfter, keyEffect};
}());
