"use strict";

// Replays the steps of a checked trace, one line at a time. The steps come
// from the trace reader's own walk over the trace; nothing here reads the
// trace's text again.
(function () {
  const steps = JSON.parse(document.getElementById("trace-data").textContent);
  const stageKinds = new Set(["startUp", "listingHeading", "pushesDone", "drawsDone",
                              "handHeading", "prompt", "result"]);
  const drawKinds = new Set(["drawTop"]);
  const pushKinds = new Set(["push"]);
  const players = [1, 2];

  const byId = (id) => document.getElementById(id);
  const traceList = byId("trace");
  const description = byId("step-description");
  const slider = byId("slider");
  const position = byId("position");

  function lastLineOf(step) {
    return step.l + (step.n || 1) - 1;
  }

  function pointerText(pointer) {
    return pointer === "0" ? "0, the end of the chain" : pointer;
  }

  // What the program's objects are after the step at `index`.
  function emptyModel() {
    return {
      sets: {1: [], 2: []},
      stacks: {1: [], 2: []},
      draws: {1: null, 2: null},
      hands: {1: [], 2: []},
      dialogue: [],
      changed: [],
    };
  }

  function apply(model, step) {
    const p = step.p;
    model.changed = [];
    switch (step.k) {
      case "cardMade":
        model.sets[p][step.i - 1] = "?";
        model.changed.push(["set", p, step.i - 1]);
        break;
      case "setCardListed":
        model.sets[p][step.i - 1] = step.c;
        model.changed.push(["set", p, step.i - 1]);
        break;
      case "listingHeading":
        model.sets[p] = [];
        break;
      case "listingRow":
        step.cs.forEach((card, offset) => {
          model.sets[p].push(card);
          model.changed.push(["set", p, step.i - 1 + offset]);
        });
        break;
      case "push":
        model.stacks[p].unshift({address: step.a, card: step.c});
        model.changed.push(["stack", p, step.a]);
        break;
      case "drawTop":
        model.draws[p] = {draw: step.i, address: step.a, card: step.c, local: null,
                          returned: null, freed: false};
        model.changed.push(["stack", p, step.a], ["draw", p, "source"]);
        break;
      case "drawBelow":
        model.changed.push(["stack", p, step.b]);
        break;
      case "copiedOut":
        model.draws[p] = Object.assign({}, model.draws[p], {local: step.c});
        model.changed.push(["draw", p, "local"]);
        break;
      case "copyReturned":
        model.draws[p] = Object.assign({}, model.draws[p], {returned: step.c, freed: true});
        model.stacks[p] = model.stacks[p].filter((box) => box.address !== step.a);
        model.hands[p].push(step.c);
        model.changed.push(["draw", p, "returned"], ["draw", p, "source"],
                           ["hand", p, step.i - 1]);
        break;
      case "handRow":
        step.cs.forEach((card, offset) => model.changed.push(["hand", p, step.i - 1 + offset]));
        break;
      case "prompt":
      case "rejections":
      case "chose":
      case "result":
        model.dialogue.push(step);
        model.changed.push(["dialogue", 0, model.dialogue.length - 1]);
        break;
      default:
        break;
    }
  }

  // One plain sentence for what the line did.
  function sentence(step) {
    const p = step.p;
    switch (step.k) {
      case "startUp":
        return "The program starts. \u201cMemory Leak? 0\u201d is a fixed start-up line, not a measurement.";
      case "cardMade":
        return `Card ${step.i} of player ${p}'s set is made on the heap; its constructor writes CCard().`;
      case "handSlotMade":
        return `Player ${p} is being built: hand slot ${step.i} is made as a blank card, CCard().`;
      case "setCardListed":
        return `Player ${p} lists card ${step.i} of its set: ${step.c}.`;
      case "blank":
        return "An empty line.";
      case "listingHeading":
        return `Player ${p}'s set has been shuffled; its listing follows.`;
      case "listingRow":
        return `Cards ${step.i} to ${step.i + step.cs.length - 1} of player ${p}'s shuffled set: ${step.cs.join(", ")}.`;
      case "push":
        return `push ${step.i}: ${step.c} at ${step.a} becomes the top; its nodeNext is the old top ${pointerText(step.b)}.`;
      case "pushesDone":
        return `All 25 of player ${p}'s cards are on the stack, the last one pushed on top.`;
      case "drawTop":
        return `draw ${step.i}: m_top is ${step.c} at ${step.a}.`;
      case "drawBelow":
        return `draw ${step.i}: below it, m_top->nodeNext is ${pointerText(step.b)}, which becomes the new top.`;
      case "copiedOut":
        return `draw ${step.i}: ${step.c} is copied into a local card, the first copy; the copy's nodeNext is cleared.`;
      case "copyReturned":
        return `draw ${step.i}: the heap card at ${step.a} is unlinked and freed, silently; a copy of the local card is returned into hand slot ${step.i}.`;
      case "drawsDone":
        return `Player ${p} has drawn six cards; the other 19 stay on the stack.`;
      case "handHeading":
        return `Player ${p}'s hand is shown.`;
      case "handLabel":
        return `Player ${p}'s label.`;
      case "handRow":
        return `Hand slots ${step.i} to ${step.i + step.cs.length - 1} of player ${p}: ${step.cs.join(", ")}.`;
      case "prompt":
        return `Player ${p} is asked to choose one card by its position.`;
      case "positions":
        return `The positions player ${p} may choose from; the game now waits for a word.`;
      case "rejections":
        return `${step.count} ${step.count === 1 ? "word" : "words"} that player ${p} typed ${step.count === 1 ? "was" : "were"} rejected; each time the notice and the positions were written again.`;
      case "chose":
        return "Player 1 has chosen; the number shows on the result line.";
      case "result":
        return `Player ${step.f} attacks first: player 1 chose ${step.r[0]} and player 2 chose ${step.r[1]}; the higher number attacks first, and player 2 on a tie.`;
      default:
        return "";
    }
  }

  function dialogueText(step) {
    switch (step.k) {
      case "prompt":
        return step.t;
      case "rejections":
        return `${step.count} rejected: ${step.t}`;
      case "chose":
        return "Player 1 chose a position.";
      default:
        return step.t;
    }
  }

  // The trace, one element per step.
  const lineElements = steps.map((step, index) => {
    const item = document.createElement("li");
    item.dataset.line = String(step.l);
    item.dataset.index = String(index);
    item.tabIndex = -1;
    item.textContent = step.n > 1 ? `${step.t}\n${step.t2}  (\u00d7 ${step.count}, lines ${step.l} to ${lastLineOf(step)})` : step.t;
    traceList.appendChild(item);
    return item;
  });

  slider.max = String(steps.length - 1);

  let current = -1;
  let model = emptyModel();
  let marked = [];

  function modelAt(index) {
    if (index < current) {
      model = emptyModel();
      current = -1;
    }
    while (current < index) {
      current += 1;
      apply(model, steps[current]);
    }
    return model;
  }

  // Rendering touches only what differs from what is shown; each draw panel
  // is redrawn whole, so what it shows is kept to compare with.
  const shownDraws = {};

  function cardElement(tag, card) {
    const element = document.createElement(tag);
    element.className = "card";
    element.dataset.card = card;
    element.textContent = card;
    return element;
  }

  function renderCards(list, cards) {
    while (list.children.length > cards.length) {
      list.lastElementChild.remove();
    }
    cards.forEach((card, index) => {
      const existing = list.children[index];
      if (!existing) {
        list.appendChild(cardElement("li", card));
      } else if (existing.dataset.card !== card) {
        existing.dataset.card = card;
        existing.textContent = card;
      }
    });
  }

  function renderStack(p, boxes) {
    const list = byId(`stack-${p}`);
    const wanted = new Set(boxes.map((box) => box.address));
    Array.from(list.children).forEach((element) => {
      if (!wanted.has(element.dataset.address)) {
        element.remove();
      }
    });
    boxes.forEach((box, index) => {
      const at = list.children[index];
      if (at && at.dataset.address === box.address) {
        return;
      }
      const element = document.createElement("li");
      element.dataset.address = box.address;
      element.dataset.card = box.card;
      element.textContent = `${box.card} at ${box.address}`;
      list.insertBefore(element, at || null);
    });
  }

  function renderDraw(p, draw) {
    const key = JSON.stringify(draw);
    if (shownDraws[p] === key) {
      return;
    }
    shownDraws[p] = key;
    const list = byId(`draw-${p}`);
    list.replaceChildren();
    if (!draw) {
      return;
    }
    const rows = [
      ["source", `draw ${draw.draw}`, `${draw.card} at ${draw.address}${draw.freed ? " (freed)" : ""}`],
      ["local", "local copy", draw.local || "not yet made"],
      ["returned", "returned copy", draw.returned || "not yet made"],
    ];
    rows.forEach(([part, term, value]) => {
      const title = document.createElement("dt");
      title.textContent = term;
      const detail = document.createElement("dd");
      detail.dataset.part = part;
      detail.textContent = value;
      if (part === "source" && draw.freed) {
        detail.classList.add("freed");
      }
      list.append(title, detail);
    });
  }

  function renderDialogue(entries) {
    const list = byId("dialogue");
    while (list.children.length > entries.length) {
      list.lastElementChild.remove();
    }
    for (let index = list.children.length; index < entries.length; index += 1) {
      const item = document.createElement("li");
      item.textContent = dialogueText(entries[index]);
      list.appendChild(item);
    }
  }

  function elementFor([where, p, key]) {
    switch (where) {
      case "set":
        return byId(`set-${p}`).children[key];
      case "stack":
        return byId(`stack-${p}`).querySelector(`[data-address="${key}"]`);
      case "draw":
        return byId(`draw-${p}`).querySelector(`[data-part="${key}"]`);
      case "hand":
        return byId(`hand-${p}`).children[key];
      case "dialogue":
        return byId("dialogue").children[key];
      default:
        return null;
    }
  }

  function render(index) {
    const state = modelAt(index);
    players.forEach((p) => {
      renderCards(byId(`set-${p}`), state.sets[p].map((card) => card || "?"));
      renderStack(p, state.stacks[p]);
      renderDraw(p, state.draws[p]);
      renderCards(byId(`hand-${p}`), state.hands[p]);
    });
    renderDialogue(state.dialogue);
    marked.forEach((element) => element.classList.remove("changed"));
    marked = state.changed.map(elementFor).filter(Boolean);
    marked.forEach((element) => element.classList.add("changed"));
  }

  let shownIndex = -1;
  let addressTimer = 0;
  let scrollFrame = 0;

  // The address names the line shown. Browsers refuse to have it rewritten
  // hundreds of times a second, so it follows once the moving pauses.
  function showAddress() {
    const address = `#line=${steps[shownIndex].l}`;
    if (window.location.hash !== address) {
      try {
        window.history.replaceState(null, "", address);
      } catch (error) {
        window.location.replace(address);
      }
    }
  }

  function go(index, scroll) {
    const target = Math.max(0, Math.min(steps.length - 1, index));
    if (target === shownIndex) {
      return;
    }
    if (shownIndex >= 0) {
      lineElements[shownIndex].removeAttribute("aria-current");
    }
    shownIndex = target;
    const step = steps[target];
    lineElements[target].setAttribute("aria-current", "step");
    render(target);
    description.textContent = sentence(step);
    slider.value = String(target);
    position.textContent = `${step.l} of ${lastLineOf(steps[steps.length - 1])}`;
    window.clearTimeout(addressTimer);
    addressTimer = window.setTimeout(showAddress, 150);
    // Scrolling lays the page out, so it waits for the next frame: a burst
    // of moves lays it out once.
    if (scroll !== false && scrollFrame === 0) {
      scrollFrame = window.requestAnimationFrame(() => {
        scrollFrame = 0;
        lineElements[shownIndex].scrollIntoView({block: "nearest"});
      });
    }
  }

  // The step whose lines hold line `line`, counted from 1.
  function indexOfLine(line) {
    let low = 0;
    let high = steps.length - 1;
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

  function lineInAddress() {
    const found = /^#line=(\d+)$/.exec(window.location.hash);
    return found ? Number(found[1]) : 1;
  }

  function goToEvent(kinds, direction) {
    for (let index = shownIndex + direction; index >= 0 && index < steps.length;
      index += direction) {
      if (kinds.has(steps[index].k)) {
        go(index);
        return;
      }
    }
  }

  const moves = {
    first: () => go(0),
    previous: () => go(shownIndex - 1),
    next: () => go(shownIndex + 1),
    last: () => go(steps.length - 1),
    "previous-push": () => goToEvent(pushKinds, -1),
    "next-push": () => goToEvent(pushKinds, 1),
    "previous-draw": () => goToEvent(drawKinds, -1),
    "next-draw": () => goToEvent(drawKinds, 1),
    "previous-stage": () => goToEvent(stageKinds, -1),
    "next-stage": () => goToEvent(stageKinds, 1),
  };
  Object.entries(moves).forEach(([id, move]) => byId(id).addEventListener("click", move));

  slider.addEventListener("input", () => go(Number(slider.value)));
  traceList.addEventListener("click", (event) => {
    const item = event.target.closest("li");
    if (item) {
      go(Number(item.dataset.index), false);
    }
  });
  document.addEventListener("keydown", (event) => {
    if (event.target === slider || event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    const keys = {ArrowRight: moves.next, ArrowLeft: moves.previous, Home: moves.first,
                  End: moves.last};
    if (keys[event.key]) {
      event.preventDefault();
      keys[event.key]();
    }
  });
  window.addEventListener("hashchange", () => go(indexOfLine(lineInAddress())));

  go(indexOfLine(lineInAddress()));
}());
