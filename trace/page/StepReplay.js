"use strict";

// Replay: the run from its first line, a step at a time at the pace chosen,
// so that a learner sees the stacks fill and empty. It pauses where the
// game waited for a choice, and at every stage if asked; Replay (or R) goes
// on from a pause. Any other key or click, or any move of the reader's,
// stops it where it is. The button's data-replay says what it is doing:
// off, playing or paused.
(function () {
  const byId = (id) => document.getElementById(id);
  const button = byId("replay");
  const controls = byId("replay-controls");
  const pace = byId("replay-pace");
  const atStages = byId("replay-stages");
  const say = pageLanguage.say;

  let timer = 0;

  const labels = {
    off: () => say("▶ Replay", "▶ 다시 보기"),
    playing: () => say("■ Stop", "■ 멈추기"),
    paused: () => say("▶ Go on", "▶ 계속"),
  };

  function setState(state) {
    window.clearTimeout(timer);
    timer = 0;
    button.dataset.replay = state;
    button.setAttribute("aria-pressed", String(state !== "off"));
    button.textContent = labels[state]();
  }

  function tick() {
    timer = 0;
    const next = StepThrough.shownIndex() + 1;
    if (next < StepThrough.count()) {
      StepThrough.go(next);
    }
    const state = ReplayRules.stateAfter(next, StepThrough.count(), StepThrough.step(next), atStages.checked);
    if (state === "playing") {
      schedule();
    } else {
      setState(state);
    }
  }

  function schedule() {
    timer = window.setTimeout(tick, 1000 / Number(pace.value));
  }

  function play(fromTheStart) {
    if (StepThrough.count() === 0) {
      return;
    }
    // The reader takes over from whatever moved the view.
    StepThrough.userMoved();
    setState("playing");
    if (fromTheStart) {
      StepThrough.go(0);
    }
    schedule();
  }

  function stop() {
    if (button.dataset.replay !== "off") {
      setState("off");
    }
  }

  function toggle() {
    const state = button.dataset.replay;
    if (state === "playing") {
      stop();
    } else {
      play(state === "off");
    }
  }

  button.addEventListener("click", toggle);
  // A new pace takes effect at the next step.
  pace.addEventListener("change", () => {
    if (button.dataset.replay === "playing") {
      window.clearTimeout(timer);
      schedule();
    }
  });

  const typesText = (target) => target.tagName === "INPUT" && target.type !== "checkbox";
  document.addEventListener("keydown", (event) => {
    const effect = ReplayRules.keyEffect(event, {typesText: typesText(event.target),
      onControls: controls.contains(event.target), onPace: event.target === pace});
    if (effect === "toggle") {
      event.preventDefault();
      toggle();
    } else if (effect === "stop") {
      stop();
    }
  }, true);
  document.addEventListener("pointerdown", (event) => {
    if (!controls.contains(event.target)) {
      stop();
    }
  }, true);
  StepThrough.onUserMove(stop);
  pageLanguage.onChange(() => {
    button.textContent = labels[button.dataset.replay]();
  });
  setState("off");
}());
