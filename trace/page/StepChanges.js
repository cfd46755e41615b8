"use strict";

// Where the page's run is held against an original run of the same seed
// and input: each way it departs from it, as the comparison says it, listed
// above the sentence with a way to the line where it shows.
const StepChanges = (function () {
  const say = pageLanguage.say;
  const byId = (id) => document.getElementById(id);
  const changes = [];  // {index, line, message}, in the order of the steps
  let choose = () => {};

  function show() {
    byId("changes").hidden = changes.length === 0;
    byId("changes-summary").textContent = say(
      `How this run departs from the original run: ${changes.length}`,
      `이 실행이 원래 실행과 다른 점: ${changes.length}가지`);
    byId("changes-list").replaceChildren(...changes.map(({index, line, message}) => {
      const item = document.createElement("li");
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.index = String(index);
      button.textContent = line === undefined ? say("The end", "끝") : say(`Line ${line}`, `${line}번째 줄`);
      button.addEventListener("click", () => choose(index));
      item.append(button, ` ${message}`);
      return item;
    }));
  }

  // The changes that step `index` tells, where it tells any.
  function add(step, index) {
    if (step.cd) {
      step.cd.forEach((message) => changes.push({index, line: step.l, message}));
      show();
    }
  }

  // Only the changes of the first `count` steps stay.
  function truncate(count) {
    const kept = changes.filter(({index}) => index < count);
    if (kept.length !== changes.length) {
      changes.splice(0, changes.length, ...kept);
      show();
    }
  }

  pageLanguage.onChange(show);
  return {add, truncate, onChoose: (callback) => { choose = callback; }};
}());
