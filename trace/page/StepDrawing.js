"use strict";

// Draws a model of the program's objects into the page: each player's set,
// hand and draw as HTML, and the stack as memory is drawn: one box per card
// on the heap, and each pointer (m_top, every nodeNext) an arrow to the box
// whose address it holds. Only what differs from what is shown is touched.
const StepDrawing = (function () {
  const svgSpace = "http://www.w3.org/2000/svg";
  const box = {width: 104, height: 30, gapX: 20, gapY: 12, left: 56};
  const byId = (id) => document.getElementById(id);

  function svg(tag, attributes) {
    const element = document.createElementNS(svgSpace, tag);
    Object.entries(attributes).forEach(([name, value]) => element.setAttribute(name, value));
    return element;
  }

  // Where the box in `slot` (0 for the top) stands: the chain runs left to
  // right, then right to left on the next row, so every arrow stays short.
  function place(slot, columns) {
    const row = Math.floor(slot / columns);
    const along = slot % columns;
    const column = row % 2 === 0 ? along : columns - 1 - along;
    return {
      x: box.left + column * (box.width + box.gapX),
      y: row * (box.height + box.gapY),
      row,
    };
  }

  // An arrow from the box in `slot` to the one after it, with its head.
  function chainPath(slot, columns) {
    const from = place(slot, columns);
    const to = place(slot + 1, columns);
    let x1;
    let y1;
    let x2;
    let y2;
    if (from.row !== to.row) {
      x1 = x2 = from.x + box.width / 2;
      y1 = from.y + box.height;
      y2 = to.y;
    } else {
      const rightward = to.x > from.x;
      x1 = rightward ? from.x + box.width : from.x;
      x2 = rightward ? to.x : to.x + box.width;
      y1 = y2 = from.y + box.height / 2;
    }
    return withHead(x1, y1, x2, y2);
  }

  function withHead(x1, y1, x2, y2) {
    const angle = Math.atan2(y2 - y1, x2 - x1);
    const head = (turn) => `${(x2 - 7 * Math.cos(angle + turn)).toFixed(1)} ${(y2 - 7 * Math.sin(angle + turn)).toFixed(1)}`;
    return `M ${x1} ${y1} L ${x2} ${y2} M ${head(0.45)} L ${x2} ${y2} L ${head(-0.45)}`;
  }

  function columnsFor(area) {
    // Five columns keep both stacks on one screen; a narrow screen, which
    // shows one player, takes four.
    return (area.clientWidth || 560) >= 500 ? 5 : 4;
  }

  // Per player: what is shown, to compare with.
  const shown = {1: {}, 2: {}};
  let columns = 0;

  function drawStack(p, stack, force) {
    const key = stack.map((node) => node.address).join(" ");
    if (!force && shown[p].stack === key) {
      return;
    }
    shown[p].stack = key;
    const nodes = byId(`stack-${p}`);
    const arrows = byId(`arrows-${p}`);
    const existing = new Map(Array.from(nodes.children, (element) => [element.dataset.address, element]));
    const wanted = new Set(stack.map((node) => node.address));
    existing.forEach((element, address) => {
      if (!wanted.has(address)) {
        element.remove();
      }
    });
    stack.forEach((node, slot) => {
      let element = existing.get(node.address);
      if (!element) {
        element = svg("g", {"class": "node", "data-address": node.address, "data-card": node.card});
        element.append(svg("rect", {width: box.width, height: box.height, rx: 4}));
        const address = svg("text", {x: box.width / 2, y: 12, "class": "address"});
        address.textContent = node.address;
        const card = svg("text", {x: box.width / 2, y: 25, "class": "card-name"});
        card.textContent = node.card;
        element.append(address, card);
      }
      const at = place(slot, columns);
      element.setAttribute("transform", `translate(${at.x} ${at.y})`);
      // Top first, as the stack is read.
      if (nodes.children[slot] !== element) {
        nodes.insertBefore(element, nodes.children[slot] || null);
      }
    });

    const paths = [];
    const top = place(0, columns);
    paths.push(["m_top", stack.length ? stack[0].address : "0",
                withHead(box.left - 12, top.y + box.height / 2, box.left, top.y + box.height / 2)]);
    stack.forEach((node, slot) => {
      paths.push([node.address, slot + 1 < stack.length ? stack[slot + 1].address : "0",
                  chainPath(slot, columns)]);
    });
    arrows.replaceChildren();
    const label = svg("text", {x: 0, y: top.y + box.height / 2 + 4, "class": "top-label"});
    label.textContent = "m_top";
    arrows.append(label);
    paths.forEach(([from, to, d]) => arrows.append(svg("path", {"class": "arrow", d, "data-from": from, "data-to": to})));
    const end = place(stack.length, columns);
    const nullMark = svg("text", {x: end.x + box.width / 2, y: end.y + box.height / 2 + 5, "class": "null-mark"});
    nullMark.textContent = "0 (null)";
    arrows.append(nullMark);

    const rows = Math.floor(stack.length / columns) + 1;
    const width = box.left + columns * box.width + (columns - 1) * box.gapX + 2;
    const height = rows * box.height + (rows - 1) * box.gapY + 2;
    byId(`drawing-${p}`).setAttribute("viewBox", `-1 -1 ${width} ${height}`);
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

  // `cells`: [data-card, text, classes] for each child of `list`.
  function drawCells(list, cells) {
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
        if (label !== item) {
          label.setAttribute("aria-label", `Choose position ${index + 1}: ${text}`);
        }
      }
      const className = `card ${classes}`.trim();
      if (item.className !== className) {
        item.className = className;
      }
    });
  }

  function drawText(element, text) {
    if (element.textContent !== text) {
      element.textContent = text;
    }
  }

  function drawDraw(p, draw) {
    const key = JSON.stringify(draw);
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
      parts.push(["local", `local copy: ${draw.local.card}, nodeNext ${draw.local.next}`]);
    }
    if (draw.returned) {
      parts.push(["returned", `returned copy: ${draw.returned} → hand slot ${draw.draw}`]);
    }
    if (draw.freed) {
      parts.push(["freed", `deleted: ${draw.card} at ${draw.address}`]);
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

  function drawPlayer(p, player, force) {
    drawCells(byId(`set-${p}`), player.set.map((cell) => [cell.card, cell.card, cell.freed ? "freed" : ""]));
    drawText(byId(`set-note-${p}`), player.setNote);
    drawCells(byId(`hand-${p}`), player.hand.map((card) =>
      [card, card || "blank", card && card === player.chosen ? "chosen" : ""]));
    drawDraw(p, player.draw);
    drawStack(p, player.stack, force);
  }

  function drawDialogue(entries) {
    const list = byId("dialogue");
    const empty = entries.length === 0;
    if (byId("console").hidden !== empty) {
      byId("console").hidden = empty;
    }
    while (list.children.length > entries.length) {
      list.lastElementChild.remove();
    }
    for (let index = list.children.length; index < entries.length; index += 1) {
      const item = document.createElement("li");
      item.textContent = StepModel.dialogueText(entries[index]);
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
        return byId(`stack-${p}`).querySelector(`[data-address="${key}"]`);
      case "arrow":
        return byId(`arrows-${p}`).querySelector(`[data-from="${key}"]`);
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

  let marked = [];
  let lastModel = null;

  // Draws `model`; returns the elements marked as changed by its step.
  function draw(model, force = false) {
    lastModel = model;
    if (columns === 0) {
      columns = columnsFor(byId("state"));
      force = true;
    }
    StepModel.players.forEach((p) => drawPlayer(p, model.players[p], force));
    drawDialogue(model.dialogue);
    marked.forEach((element) => element.classList.remove("changed", "unprinted"));
    marked = [];
    model.changed.forEach((change) => {
      const element = elementFor(change);
      if (element) {
        element.classList.add(change[3] ? "changed" : "unprinted");
        marked.push(element);
      }
    });
    return marked;
  }

  // A new width may hold another number of columns; the width is read only
  // then, so that a step lays nothing out.
  window.addEventListener("resize", () => {
    const wanted = columnsFor(byId("state"));
    if (lastModel && wanted !== columns) {
      columns = wanted;
      draw(lastModel, true);
    }
  });

  return {draw};
}());
