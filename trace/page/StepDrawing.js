"use strict";

// Draws a model of the program's objects into the page: each player's set,
// hand and draw as HTML, and the stack as memory is drawn: one box per card
// on the heap, and each pointer (m_top, every nodeNext) an arrow to the box
// whose address it holds. Only what differs from what is shown is touched.
const StepDrawing = (function () {
  const say = pageLanguage.say;
  const svgSpace = "http://www.w3.org/2000/svg";
  const box = {width: 104, height: 30, gapX: 20, gapY: 12, left: 72, nullGap: 12};
  const byId = (id) => document.getElementById(id);

  function svg(tag, attributes) {
    const element = document.createElementNS(svgSpace, tag);
    Object.entries(attributes).forEach(([name, value]) => element.setAttribute(name, value));
    return element;
  }

  // Where the box in `slot` stands, counted from the stack's bottom, in a
  // drawing of `rows` rows: the chain runs left to right, then right to
  // left on the row above, so every arrow stays short, and the stack's top
  // is drawn at the top, next to the hand it is drawn into. A card keeps
  // its place in its row while it is on the stack.
  function place(slot, columns, rows) {
    const row = Math.floor(slot / columns);
    const along = slot % columns;
    const column = row % 2 === 0 ? along : columns - 1 - along;
    return {
      x: box.left + column * (box.width + box.gapX),
      y: (rows - 1 - row) * (box.height + box.gapY),
      row,
    };
  }

  // The arrow from the box in `slot` to the one below it, or to the null
  // mark left of the bottom box.
  function arrowPath(slot, columns, rows) {
    const from = place(slot, columns, rows);
    if (slot === 0) {
      const y = from.y + box.height / 2;
      return withHead(from.x, y, box.left - box.nullGap, y);
    }
    const to = place(slot - 1, columns, rows);
    if (from.row !== to.row) {
      const x = from.x + box.width / 2;
      return withHead(x, from.y + box.height, x, to.y);
    }
    const y = from.y + box.height / 2;
    return to.x > from.x ?
      withHead(from.x + box.width, y, to.x, y) :
      withHead(from.x, y, to.x + box.width, y);
  }

  function withHead(x1, y1, x2, y2) {
    const angle = Math.atan2(y2 - y1, x2 - x1);
    const head = (turn) => `${(x2 - 7 * Math.cos(angle + turn)).toFixed(1)} ${(y2 - 7 * Math.sin(angle + turn)).toFixed(1)}`;
    return `M ${x1} ${y1} L ${x2} ${y2} M ${head(0.45)} L ${x2} ${y2} L ${head(-0.45)}`;
  }

  // As many columns as the pane holds at the drawing's own size, so that
  // its text never shrinks: two at the least, and no more than a row of
  // the 25 cards needs. The player's frame takes its padding and border.
  const frame = 16;
  function columnsFor(area) {
    const room = (area.clientWidth || 560) - frame - box.left - 2 + box.gapX;
    return Math.max(2, Math.min(13, Math.floor(room / (box.width + box.gapX))));
  }

  // Per player: what is shown, to compare with.
  const shown = {1: {}, 2: {}};
  let columns = 0;

  function setAttributes(element, attributes) {
    Object.entries(attributes).forEach(([name, value]) => {
      if (element.getAttribute(name) !== value) {
        element.setAttribute(name, value);
      }
    });
  }

  // A box at a place: its rectangle and the texts in it, positioned one by
  // one rather than moved as a group, which would give the browser one more
  // layer of geometry to keep for every box.
  function boxElement(className, texts) {
    const element = svg("g", {"class": className});
    element.append(svg("rect", {width: box.width, height: box.height, rx: 4}));
    texts.forEach(([textClass, text]) => {
      const label = svg("text", {"class": textClass});
      label.textContent = text;
      element.append(label);
    });
    return element;
  }

  const textBaselines = {"address": 12, "card-name": 25, "top-label": box.height / 2 + 4};

  function moveBox(element, at) {
    const [rect, ...texts] = element.children;
    setAttributes(rect, {x: String(at.x), y: String(at.y)});
    texts.forEach((text) => setAttributes(text, {
      x: String(at.x + box.width / 2),
      y: String(at.y + textBaselines[text.getAttribute("class")]),
    }));
  }

  function nodeElement(node) {
    const element = boxElement("node", [["address", node.address], ["card-name", node.card]]);
    element.dataset.address = node.address;
    element.dataset.card = node.card;
    return element;
  }

  const nullText = () => say("0 (null)", "0 (널)");
  pageLanguage.onChange(() => {
    for (const p of [1, 2]) {
      if (shown[p].nullMark) {
        shown[p].nullMark.textContent = nullText();
      }
    }
  });

  // m_top is a member of the stack object: a small box of its own, in the
  // place the next card pushed would take.
  function pointerParts(p) {
    const arrows = byId(`arrows-${p}`);
    if (!shown[p].pointer) {
      const nullMark = svg("text", {x: (box.left - box.nullGap) / 2, y: box.height / 2 + 4, "class": "null-mark"});
      nullMark.textContent = nullText();
      const pointer = boxElement("top-pointer", [["top-label", "m_top"]]);
      arrows.append(nullMark, pointer);
      shown[p].pointer = pointer;
      shown[p].nullMark = nullMark;
      shown[p].arrows = new Map();
    }
    return {arrows, pointer: shown[p].pointer, paths: shown[p].arrows, nullMark: shown[p].nullMark};
  }

  // Boxes and arrows that stay are left as they are; only what the stack's
  // change moves is touched.
  function drawStack(p, stack) {
    const key = `${columns}: ${stack.map((node) => `${node.address} ${node.card}`).join(" ")}`;
    if (shown[p].stack === key) {
      return;
    }
    shown[p].stack = key;
    const nodes = byId(`stack-${p}`);
    const {arrows, pointer, paths, nullMark} = pointerParts(p);
    const slotOf = (index) => stack.length - 1 - index;
    // The boxes and the place the next push would take.
    const rows = Math.floor(stack.length / columns) + 1;
    const wanted = new Map(stack.map((node) => [node.address, node]));
    Array.from(nodes.children).forEach((element) => {
      const node = wanted.get(element.dataset.address);
      if (!node || node.card !== element.dataset.card) {
        element.remove();
      }
    });
    const existing = new Map(Array.from(nodes.children, (element) => [element.dataset.address, element]));
    stack.forEach((node, index) => {
      const element = existing.get(node.address) || nodeElement(node);
      moveBox(element, place(slotOf(index), columns, rows));
      // Top first, as the stack is read.
      if (nodes.children[index] !== element) {
        nodes.insertBefore(element, nodes.children[index] || null);
      }
    });

    const links = [["m_top", stack.length, stack.length ? stack[0].address : "0"]].concat(
      stack.map((node, index) => [node.address, slotOf(index),
                                  index + 1 < stack.length ? stack[index + 1].address : "0"]));
    const linked = new Set(links.map(([from]) => from));
    paths.forEach((path, from) => {
      if (!linked.has(from)) {
        path.remove();
        paths.delete(from);
      }
    });
    links.forEach(([from, slot, to]) => {
      let path = paths.get(from);
      if (!path) {
        path = svg("path", {"class": "arrow", "data-from": from});
        arrows.insertBefore(path, pointer);
        paths.set(from, path);
      }
      setAttributes(path, {"data-to": to, d: arrowPath(slot, columns, rows)});
    });
    moveBox(pointer, place(stack.length, columns, rows));
    const bottom = place(0, columns, rows);
    setAttributes(nullMark, {y: String(bottom.y + box.height / 2 + 4)});

    const width = box.left + columns * box.width + (columns - 1) * box.gapX + 2;
    const height = rows * box.height + (rows - 1) * box.gapY + 2;
    setAttributes(byId(`drawing-${p}`), {
      viewBox: `-1 -1 ${width} ${height}`, width: String(width), height: String(height),
    });
  }

  // A list with data-choose holds buttons that choose a card by its
  // position; they can be pressed while data-choose is "open".
  function cardItem(list, index) {
    const item = document.createElement("li");
    item.className = "card";
    if (list.dataset.choose) {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.position = String(index + 1);
      button.disabled = list.dataset.choose !== "open";
      item.append(button);
    }
    return item;
  }

  // `cells`: [data-card, text, {class: whether it is on}] for each child of
  // `list`. Classes it does not name, such as a step's marks, stay.
  const drawnCells = new WeakMap();
  function drawCells(list, cells) {
    const key = pageLanguage.current + JSON.stringify(cells);
    if (drawnCells.get(list) === key) {
      return;
    }
    drawnCells.set(list, key);
    while (list.children.length > cells.length) {
      list.lastElementChild.remove();
    }
    cells.forEach(([card, text, classes], index) => {
      const item = list.children[index] || list.appendChild(cardItem(list, index));
      if (item.dataset.card !== card) {
        item.dataset.card = card;
      }
      const label = item.firstElementChild || item;
      if (label.textContent !== text) {
        label.textContent = text;
      }
      const name = say(`Choose position ${index + 1}: ${text}`, `${index + 1}번 위치 선택: ${text}`);
      if (label !== item && label.getAttribute("aria-label") !== name) {
        label.setAttribute("aria-label", name);
      }
      Object.entries(classes).forEach(([name, on]) => {
        if (item.classList.contains(name) !== on) {
          item.classList.toggle(name, on);
        }
      });
    });
  }

  function drawText(element, text) {
    if (element.textContent !== text) {
      element.textContent = text;
    }
  }

  function drawDraw(p, draw) {
    const key = pageLanguage.current + JSON.stringify(draw);
    if (shown[p].draw === key) {
      return;
    }
    shown[p].draw = key;
    const list = byId(`draw-${p}`);
    list.replaceChildren();
    if (!draw) {
      return;
    }
    const parts = [];
    if (draw.local) {
      parts.push(["local", say(`local copy: ${draw.local.card}, nodeNext ${draw.local.next}`,
        `지역 복사본: ${draw.local.card}, nodeNext ${draw.local.next}`)]);
    }
    if (draw.returned) {
      parts.push(["returned", say(`returned copy: ${draw.returned} → hand slot ${draw.draw}`,
        `반환된 복사본: ${draw.returned} → 손패 ${draw.draw}번 칸`)]);
    }
    if (draw.freed) {
      parts.push(["freed", say(`deleted: ${draw.card} at ${draw.address}`,
        `삭제됨: ${draw.address}의 ${draw.card}`)]);
    }
    parts.forEach(([part, text]) => {
      const item = document.createElement("li");
      item.dataset.part = part;
      item.textContent = text;
      if (part === "freed") {
        item.classList.add("freed");
      }
      list.append(item);
    });
  }

  function setNoteText(note) {
    if (!note) {
      return "";
    }
    return note.shuffled ?
      say("25 cards, shuffled in memory; the listing below gives their new order",
        "메모리 안에서 섞인 카드 25장입니다. 아래 목록이 새 순서입니다") :
      say(`${note.more} more to list`, `나열할 카드 ${note.more}장 남음`);
  }

  function drawPlayer(p, player) {
    drawCells(byId(`set-${p}`), player.set.map((cell) => [cell.card, cell.card, {freed: cell.freed}]));
    drawText(byId(`set-note-${p}`), setNoteText(player.setNote));
    drawCells(byId(`hand-${p}`), player.hand.map((card) =>
      [card, card || say("blank", "빈칸"), {chosen: Boolean(card) && card === player.chosen}]));
    drawDraw(p, player.draw);
    drawStack(p, player.stack);
  }

  function drawDialogue(entries) {
    const list = byId("dialogue");
    const empty = entries.length === 0;
    if (byId("console").hidden !== empty) {
      byId("console").hidden = empty;
    }
    if (list.dataset.language !== pageLanguage.current) {
      list.dataset.language = pageLanguage.current;
      list.replaceChildren();
    }
    while (list.children.length > entries.length) {
      list.lastElementChild.remove();
    }
    for (let index = list.children.length; index < entries.length; index += 1) {
      const item = document.createElement("li");
      item.textContent = StepModel.dialogueText(entries[index]);
      if (entries[index].k === "typed") {
        item.className = "typed";
      }
      list.appendChild(item);
    }
  }

  function elementFor([what, p, key]) {
    switch (what) {
      case "set":
        return byId(`set-${p}`).children[key];
      case "set-note":
        return byId(`set-note-${p}`);
      case "hand":
        return byId(`hand-${p}`).children[key];
      case "node":
        return byId(`stack-${p}`).querySelector(`[data-address="${CSS.escape(key)}"]`);
      case "arrow":
        return byId(`arrows-${p}`).querySelector(`[data-from="${CSS.escape(key)}"]`);
      case "null":
        return byId(`arrows-${p}`).querySelector(".null-mark");
      case "draw":
        return byId(`draw-${p}`).querySelector(`[data-part="${key}"]`);
      case "dialogue":
        return byId("dialogue").children[key];
      default:
        return null;
    }
  }

  // The elements marked, each with its mark.
  let marked = new Map();
  let lastModel = null;

  // Draws `model`; returns the elements marked as changed by its step.
  function draw(model) {
    lastModel = model;
    if (columns === 0) {
      columns = columnsFor(byId("state"));
    }
    StepModel.players.forEach((p) => drawPlayer(p, model.players[p]));
    drawDialogue(model.dialogue);
    const marks = new Map();
    model.changed.forEach((change) => {
      const element = elementFor(change);
      if (element) {
        marks.set(element, change[3] ? "changed" : "unprinted");
      }
    });
    // A mark that stays is not touched, so that its element is not styled anew.
    marked.forEach((mark, element) => {
      if (marks.get(element) !== mark) {
        element.classList.remove(mark);
      }
    });
    marks.forEach((mark, element) => {
      if (marked.get(element) !== mark) {
        element.classList.add(mark);
      }
    });
    marked = marks;
    return Array.from(marks.keys());
  }

  // A new width may hold another number of columns; the width is read only
  // then, so that a step lays nothing out.
  window.addEventListener("resize", () => {
    const wanted = columnsFor(byId("state"));
    if (lastModel && wanted !== columns) {
      columns = wanted;
      draw(lastModel);
    }
  });

  return {draw};
}());
