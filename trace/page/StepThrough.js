"use strict";

// Moving through the steps: keys, buttons, the slider, a click on a line and
// the address. Steps come all at once from the page's own data, or as a
// game prints them (`StepThrough.update` with the steps so far).
const StepThrough = (function () {
  const byId = (id) => document.getElementById(id);
  const trace = byId("trace");
  const description = byId("step-description");
  const slider = byId("slider");
  const position = byId("position");
  const state = byId("state");
  const focusNote = byId("focus-note");

  const steps = [];
  const models = [];
  const sentences = [];
  const lineElements = [];
  let shownIndex = -1;
  let focusPlayer = 1;
  // The trace's last line so far; the step for an input that ended has none.
  let lastLine = 0;

  const {lastLineOf, isEnd} = StepLines;

  // The reader notes after a null pointer that it ends the chain, in the
  // language of the command that made the page; the page says it in its own.
  const endOfChain = /\((?:end of chain|체인의 끝)\)/g;
  function lineText(step) {
    if (step.n > 1) {
      return `${step.t}\n${step.t2}  (\u00d7 ${step.count}, ` +
        pageLanguage.say(`lines ${step.l} to ${lastLineOf(step)})`, `${step.l}~${lastLineOf(step)}번째 줄)`);
    }
    if (step.k === "stopped") {
      return pageLanguage.say("(the program stopped here)", "(프로그램이 여기서 멈춤)");
    }
    return isEnd(step) ? pageLanguage.say("(the input ended here)", "(입력이 여기서 끝남)") :
      step.t.replace(endOfChain, pageLanguage.say("(end of chain)", "(체인의 끝)"));
  }

  // Where the run broke the game's rules, said above the sentence with a
  // way there: from that line on, the lines are the program's own.
  const departure = byId("departure");
  let departureIndex = -1;
  function showDeparture() {
    departure.hidden = departureIndex < 0;
    if (departureIndex >= 0) {
      const {dl, d} = steps[departureIndex];
      byId("departure-text").textContent = pageLanguage.say(
        `This run departs from the game's rules at line ${dl}: ${d}.`,
        `이 실행은 ${dl}번째 줄에서 게임의 규칙을 벗어납니다: ${d}.`);
    }
  }

  // Keeps the first `count` steps.
  function truncate(count) {
    steps.length = Math.min(steps.length, count);
    models.length = steps.length;
    sentences.length = steps.length;
    lineElements.splice(steps.length).forEach((item) => {
      const block = item.parentElement;
      item.remove();
      if (!block.firstChild) {
        block.remove();
      }
    });
    lastLine = StepLines.lastLineBefore(steps, steps.length);
    if (departureIndex >= steps.length) {
      departureIndex = -1;
      showDeparture();
    }
    StepChanges.truncate(steps.length);
    slider.max = String(Math.max(0, steps.length - 1));
    if (shownIndex >= steps.length) {
      shownIndex = -1;
      go(steps.length - 1);
    }
    if (steps.length === 0) {
      StepDrawing.draw(StepModel.empty());
      description.textContent = "";
      position.textContent = "";
    }
  }

  // The steps so far, of which those shown before may have changed at the
  // end: a run of rejections grows.
  function update(stepsSoFar) {
    let same = 0;
    while (same < steps.length && same < stepsSoFar.length &&
           JSON.stringify(steps[same]) === JSON.stringify(stepsSoFar[same])) {
      same += 1;
    }
    const shown = shownIndex;
    truncate(same);
    stepsSoFar.slice(same).forEach(append);
    // A step shown that changed is shown anew.
    if (shown >= same) {
      go(Math.min(shown, steps.length - 1));
    }
  }

  // The lines stand in blocks that the browser skips drawing while they are
  // out of sight, so that a step costs the same in a long trace as in a
  // short one.
  const linesInBlock = 32;

  // Every block is as wide as the longest line so far, drawn or not, so that
  // a sideways scroll bar is there from the start rather than appearing over
  // the line shown once its neighbours are drawn. Wide characters take two
  // columns.
  let longestLine = 0;
  function widenBlocksFor(text) {
    const columns = Math.max(...text.split("\n").map((line) =>
      Array.from(line).reduce((sum, character) => sum + (character.codePointAt(0) > 0x7f ? 2 : 1), 0)));
    if (columns > longestLine) {
      longestLine = columns;
      trace.style.setProperty("--longest-line", `${columns}ch`);
    }
  }

  function blockWithRoom() {
    const last = trace.lastElementChild;
    if (last && last.children.length < linesInBlock) {
      return last;
    }
    const block = document.createElement("ol");
    block.className = "trace-block";
    return trace.appendChild(block);
  }

  function append(step) {
    const before = models.length ? models[models.length - 1] : StepModel.empty();
    steps.push(step);
    if (!isEnd(step)) {
      lastLine = lastLineOf(step);
    }
    models.push(StepModel.apply(before, step));
    sentences.push(StepModel.sentence(before, step));
    const item = document.createElement("li");
    item.dataset.line = isEnd(step) ? "end" : String(step.l);
    item.dataset.index = String(steps.length - 1);
    if (isEnd(step)) {
      item.className = "end";
    }
    item.textContent = lineText(step);
    StepChanges.add(step, steps.length - 1);
    if (step.d !== undefined && departureIndex < 0) {
      departureIndex = steps.length - 1;
      item.classList.add("departs");
      showDeparture();
    }
    widenBlocksFor(item.textContent);
    blockWithRoom().appendChild(item);
    lineElements.push(item);
    slider.max = String(steps.length - 1);
    if (shownIndex >= 0) {
      showPosition();
    }
  }

  function showPosition() {
    const step = steps[shownIndex];
    position.textContent = step.k === "stopped" ?
      pageLanguage.say(`${lastLine} of ${lastLine}, then the program stopped`,
        `${lastLine} / ${lastLine}, 그 뒤 프로그램이 멈춤`) :
      isEnd(step) ? pageLanguage.say(`${lastLine} of ${lastLine}, then the input ended`,
        `${lastLine} / ${lastLine}, 그 뒤 입력이 끝남`) :
      pageLanguage.say(`${step.l} of ${lastLine}`, `${step.l} / ${lastLine}`);
  }

  // The address may say more than the line: the page that plays the game
  // keeps its seed there too.
  function addressParts() {
    return new URLSearchParams(window.location.hash.slice(1));
  }

  function addressOf(index) {
    const parts = addressParts();
    parts.set("line", StepLines.addressLine(steps, index));
    return `#${parts}`;
  }

  // The address names the line shown. Browsers refuse to have it rewritten
  // hundreds of times a second, so it is rewritten at most once in
  // `addressPause` ms: at once after a pause, and while moving, as soon as
  // the pause is over. Whatever may read the address or leave the page has
  // it written at once (`showAddressNow`).
  const addressPause = 150;
  let addressTimer = 0;
  let addressWrittenAt = -Infinity;
  function showAddress() {
    window.clearTimeout(addressTimer);
    addressTimer = 0;
    if (shownIndex < 0) {
      return;
    }
    const address = addressOf(shownIndex);
    if (window.location.hash !== address) {
      addressWrittenAt = window.performance.now();
      try {
        window.history.replaceState(null, "", address);
      } catch (error) {
        window.location.replace(address);
      }
    }
  }

  function showAddressSoon() {
    if (addressTimer !== 0) {
      return;
    }
    const wait = addressWrittenAt + addressPause - window.performance.now();
    if (wait <= 0) {
      showAddress();
    } else {
      addressTimer = window.setTimeout(showAddress, wait);
    }
  }

  // A write still waiting is made now: before a reload or a bookmark (a
  // key that does not move), before the address bar or a menu takes the
  // focus, before the pointer reaches the browser's own buttons, and when
  // the page that plays comes to rest.
  function showAddressNow() {
    if (addressTimer !== 0) {
      showAddress();
    }
  }
  window.addEventListener("blur", showAddressNow);
  document.documentElement.addEventListener("mouseleave", showAddressNow);

  // On a phone the drawing's note stays at its top, over what scrolls
  // under it: how high it is, read again once its text or the window
  // changes.
  let noteHeight = null;
  function heldNoteHeight() {
    if (noteHeight === null) {
      noteHeight = getComputedStyle(focusNote).position === "sticky" ? focusNote.offsetHeight : 0;
    }
    return noteHeight;
  }
  window.addEventListener("resize", () => {
    noteHeight = null;
  });

  // Each element is brought into sight within the pane that scrolls it, and
  // only there: scrollIntoView would weigh every scrolling box around it on
  // every step. This reads the layout, so it waits for the next frame: a
  // burst of moves lays the page out once.
  const margin = 4;
  function keepInSight(element, behavior = "auto") {
    const pane = element.closest(".trace, .state, .dialogue");
    if (!pane || !element.isConnected) {
      return;
    }
    const box = element.getBoundingClientRect();
    const frame = pane.getBoundingClientRect();
    const note = pane === state ? heldNoteHeight() : 0;
    const top = frame.top + pane.clientTop + note;
    const bottom = frame.top + pane.clientTop + pane.clientHeight;
    if (box.top < top) {
      pane.scrollBy({top: -(top - box.top + margin), behavior});
    } else if (box.bottom > bottom) {
      pane.scrollBy({top: Math.min(box.bottom - bottom + margin, box.top - top - margin), behavior});
    }
    // A line wider than its pane shows from its start.
    const left = frame.left + pane.clientLeft;
    if (box.left < left) {
      pane.scrollLeft -= left - box.left;
    }
  }

  // A sentence longer than its box starts from its top and says that it
  // scrolls, where a phone shows no scroll bar.
  let sentenceShown = null;
  function showSentenceFits() {
    if (description.textContent !== sentenceShown) {
      sentenceShown = description.textContent;
      description.scrollTop = 0;
    }
    description.classList.toggle("scrolls", description.scrollHeight > description.clientHeight);
  }

  let scrollFrame = 0;
  let toScroll = [];
  function scrollIntoViewSoon(elements) {
    toScroll = elements;
    if (scrollFrame === 0) {
      scrollFrame = window.requestAnimationFrame(() => {
        scrollFrame = 0;
        toScroll.forEach((element) => keepInSight(element));
        showSentenceFits();
      });
    }
  }

  // Brought into sight smoothly, after the step shown has been scrolled to,
  // and kept there while that step is shown.
  let alsoInSight = null;
  function bringIntoSight(element) {
    alsoInSight = element;
    window.requestAnimationFrame(() => window.requestAnimationFrame(() => keepInSight(element, "smooth")));
  }

  // A new size moves every line and box: what was in sight is brought back,
  // also when only a pane changes size, as when a message above it grows.
  const bringBack = () => scrollIntoViewSoon(alsoInSight ? toScroll.concat([alsoInSight]) : toScroll);
  window.addEventListener("resize", bringBack);
  if (window.ResizeObserver) {
    const resized = new ResizeObserver(bringBack);
    document.querySelectorAll(".trace, .state").forEach((pane) => resized.observe(pane));
  }

  function go(index, scrollTrace = true) {
    if (steps.length === 0) {
      return;
    }
    const target = Math.max(0, Math.min(steps.length - 1, index));
    if (target !== shownIndex) {
      alsoInSight = null;
      if (shownIndex >= 0) {
        lineElements[shownIndex].removeAttribute("aria-current");
      }
      shownIndex = target;
      const step = steps[target];
      lineElements[target].setAttribute("aria-current", "step");
      if (step.p === 1 || step.p === 2) {
        focusPlayer = step.p;
      }
      const focus = step.k === "result" ? "both" : String(focusPlayer);
      if (state.dataset.focus !== focus) {
        state.dataset.focus = focus;
        noteHeight = null;
        focusNote.textContent = focus === "both" ?
          pageLanguage.say("Showing both players' hands.", "두 플레이어의 손패를 보여 줍니다.") :
          pageLanguage.say(`Showing player ${focus}, whom this line is about; player ${3 - focusPlayer} is hidden on a narrow screen.`,
            `이 줄이 다루는 플레이어 ${focus}의 것을 보여 줍니다. 좁은 화면에서는 플레이어 ${3 - focusPlayer}의 것을 숨깁니다.`);
      }
      const marked = StepDrawing.draw(models[target]);
      description.textContent = sentences[target];
      slider.value = String(target);
      showPosition();
      // Those that follow the step have the next frame first: what they
      // write there is laid out by the one read of the layout that this
      // page's scrolling of its panes makes after them.
      showListeners.forEach((listener) => listener());
      scrollIntoViewSoon((scrollTrace ? [lineElements[target]] : []).concat(marked));
    }
    showAddressSoon();
  }

  function indexInAddress() {
    return StepLines.indexOfAddressLine(steps, addressParts().get("line"));
  }

  function goToEvent(matches, direction) {
    for (let index = shownIndex + direction; index >= 0 && index < steps.length; index += direction) {
      if (matches(steps[index])) {
        go(index);
        return;
      }
    }
  }

  // Told of every move the reader makes, as against the page's own.
  const userMoveListeners = [];
  // Told whenever another step is shown, however it came to be.
  const showListeners = [];
  const byUser = (move) => (...values) => {
    userMoveListeners.forEach((listener) => listener());
    move(...values);
  };

  // As many lines as the trace pane shows at once.
  function linesInPane() {
    const pane = trace.closest(".trace");
    const line = lineElements[Math.max(0, shownIndex)];
    const height = line ? line.getBoundingClientRect().height : 0;
    return height > 0 ? Math.max(1, Math.floor(pane.clientHeight / height) - 1) : 1;
  }

  function goByLines(lines) {
    const step = steps[shownIndex];
    const line = step && !isEnd(step) ? step.l : lastLine;
    if (lines > 0 && line + lines > lastLine) {
      go(steps.length - 1);
    } else {
      go(StepLines.indexOfLine(steps, Math.max(1, line + lines)));
    }
  }

  const isPush = (step) => step.k === "push";
  const isDraw = (step) => step.k === "drawTop";
  const moves = {
    first: () => go(0),
    previous: () => go(shownIndex - 1),
    next: () => go(shownIndex + 1),
    last: () => go(steps.length - 1),
    "previous-push": () => goToEvent(isPush, -1),
    "next-push": () => goToEvent(isPush, 1),
    "previous-draw": () => goToEvent(isDraw, -1),
    "next-draw": () => goToEvent(isDraw, 1),
    "previous-stage": () => goToEvent(StepModel.isStage, -1),
    "next-stage": () => goToEvent(StepModel.isStage, 1),
  };
  Object.entries(moves).forEach(([id, move]) => byId(id).addEventListener("click", byUser(move)));
  byId("go-to-departure").addEventListener("click", byUser(() => go(departureIndex)));
  StepChanges.onChoose(byUser(go));

  slider.addEventListener("input", byUser(() => go(Number(slider.value))));
  trace.addEventListener("click", byUser((event) => {
    const item = event.target.closest("li");
    if (item) {
      go(Number(item.dataset.index), false);
    }
  }));
  // Up, Down, Page Up and Page Down scroll the drawing, the console and the
  // code panes where they have the focus, as in any pane; elsewhere they move.
  const scrollingKeys = new Set(["ArrowUp", "ArrowDown", "PageUp", "PageDown"]);
  const keys = {
    ArrowRight: moves.next, ArrowDown: moves.next, ArrowLeft: moves.previous, ArrowUp: moves.previous,
    Home: moves.first, End: moves.last,
    PageDown: () => goByLines(linesInPane()), PageUp: () => goByLines(-linesInPane()),
  };
  document.addEventListener("keydown", (event) => {
    const modified = event.altKey || event.ctrlKey || event.metaKey;
    if (modified || !keys[event.key]) {
      showAddressNow();
    }
    if (event.target === slider || event.target.tagName === "INPUT" || modified ||
        (scrollingKeys.has(event.key) && event.target.closest && event.target.closest(".state, .dialogue, .code-view"))) {
      return;
    }
    if (keys[event.key]) {
      event.preventDefault();
      byUser(keys[event.key])();
    }
  });
  // An address naming no line is put right at once, unless the page takes
  // the change itself: the page that plays the game opens another deal
  // anew.
  let takenByThePage = () => false;
  window.addEventListener("hashchange", () => {
    if (steps.length === 0) {
      return;
    }
    if (takenByThePage()) {
      // The page opens anew: a rewrite still waiting would put the old
      // deal's line back into the address before it does.
      window.clearTimeout(addressTimer);
      addressTimer = 0;
      return;
    }
    byUser(go)(indexInAddress());
    showAddress();
  });

  // In another language every sentence and line note is written anew, and
  // the step shown is drawn again.
  pageLanguage.onChange(() => {
    steps.forEach((step, index) => {
      sentences[index] = StepModel.sentence(index ? models[index - 1] : StepModel.empty(), step);
      const text = lineText(step);
      if (lineElements[index].textContent !== text) {
        lineElements[index].textContent = text;
      }
    });
    showDeparture();
    state.dataset.focus = "";
    const shown = shownIndex;
    if (shown >= 0) {
      lineElements[shown].removeAttribute("aria-current");
      shownIndex = -1;
      go(shown, false);
    }
  });

  const data = byId("trace-data");
  if (data) {
    JSON.parse(data.textContent).forEach(append);
    go(indexInAddress());
    showAddress();
  }

  return {
    update,
    go,
    indexInAddress,
    step: (index) => steps[index],
    onUserMove: (listener) => userMoveListeners.push(listener),
    // For a move the reader asked for that is not one of these moves.
    userMoved: () => userMoveListeners.forEach((listener) => listener()),
    onShow: (listener) => showListeners.push(listener),
    showAddressNow,
    takeAddressChanges: (taker) => {
      takenByThePage = taker;
    },
    bringIntoSight,
    shownIndex: () => shownIndex,
    count: () => steps.length,
  };
}());
