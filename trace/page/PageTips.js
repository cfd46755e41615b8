"use strict";

// Tooltips: the text of an element's data-tip, shown when the pointer rests
// on it or the keyboard brings the focus to it, and hidden by Escape. The
// tip stands inside the window and beside what it explains, never over it:
// below or above it, whichever has room (above first for the moves, whose
// sentence is below them), else beside it. A heading's tip explains its
// whole row. Nor does it cover what the learner must see meanwhile: a
// field typed in, a note or confirmation (data-keep-clear) and a hand
// whose cards may be chosen; where these leave no room next to the
// element, the tip stands just past the nearest of them.
(function () {
  const tip = document.createElement("div");
  tip.id = "page-tip";
  tip.className = "page-tip";
  tip.setAttribute("role", "tooltip");
  tip.hidden = true;
  document.body.appendChild(tip);

  const gap = 4;
  let shownFor = null;
  let shownByPointer = false;

  function explained(element) {
    return element.closest(".cards-row") || element;
  }

  const keptClear = "[data-keep-clear], [data-choose=\"open\"]";
  const apart = (one, other) => one.bottom <= other.top || one.top >= other.bottom ||
    one.right <= other.left || one.left >= other.right;

  function place(element) {
    const box = explained(element).getBoundingClientRect();
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    // A few words a line, and never wider than the window.
    tip.style.maxWidth = `${Math.min(288, width - 2 * gap)}px`;
    tip.style.left = "0px";
    tip.style.top = "0px";
    const size = tip.getBoundingClientRect();
    const at = (top, left) => ({top, left, bottom: top + size.height, right: left + size.width});
    const left = Math.max(gap, Math.min(element.getBoundingClientRect().left, width - gap - size.width));
    const below = at(box.bottom + gap, left);
    const above = at(box.top - gap - size.height, left);
    const level = Math.max(gap, Math.min(box.top, height - gap - size.height));
    const beside = [at(level, box.right + gap), at(level, box.left - gap - size.width)];
    const inside = (place) => place.top >= gap && place.bottom <= height - gap &&
      place.left >= gap && place.right <= width - gap;
    const kept = Array.from(document.querySelectorAll(keptClear), (other) => other.getBoundingClientRect())
      .filter((other) => other.width > 0 && other.height > 0 && apart(other, box));
    const sides = element.closest("nav") ? [above, below] : [below, above];
    const distance = (place) => Math.abs(place.top + size.height / 2 - (box.top + box.bottom) / 2);
    const past = kept.flatMap((other) => [at(other.bottom + gap, left), at(other.top - gap - size.height, left)])
      .sort((one, other) => distance(one) - distance(other));
    const free = (place) => inside(place) && apart(place, box) && kept.every((other) => apart(place, other));
    // Where no place has room, the tip stands at the window's edge on the
    // side with more.
    const chosen = sides.concat(beside, past).find(free) ?? sides.find(inside) ??
      at(box.top > height - box.bottom ? gap : height - gap - size.height, left);
    tip.style.left = `${chosen.left}px`;
    tip.style.top = `${Math.max(gap, chosen.top)}px`;
  }

  function describe(element, described) {
    const ids = (element.getAttribute("aria-describedby") || "").split(" ").filter((id) => id && id !== tip.id);
    if (described) {
      ids.push(tip.id);
    }
    if (ids.length) {
      element.setAttribute("aria-describedby", ids.join(" "));
    } else {
      element.removeAttribute("aria-describedby");
    }
  }

  function show(element, byPointer) {
    if (shownFor && shownFor !== element) {
      describe(shownFor, false);
    }
    shownFor = element;
    shownByPointer = byPointer;
    tip.textContent = element.dataset.tip;
    tip.hidden = false;
    describe(element, true);
    place(element);
  }

  function hide() {
    if (shownFor) {
      describe(shownFor, false);
      shownFor = null;
    }
    tip.hidden = true;
  }

  const withTip = (target) => (target instanceof Element ? target.closest("[data-tip]") : null);

  document.addEventListener("mouseover", (event) => {
    const element = withTip(event.target);
    if (element && element !== shownFor) {
      show(element, true);
    } else if (!element && shownByPointer) {
      hide();
    }
  });
  document.documentElement.addEventListener("mouseleave", () => {
    if (shownByPointer) {
      hide();
    }
  });
  document.addEventListener("focusin", (event) => {
    if (withTip(event.target) === event.target && event.target.matches(":focus-visible")) {
      show(event.target, false);
    }
  });
  document.addEventListener("focusout", (event) => {
    if (event.target === shownFor) {
      hide();
    }
  });
  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && shownFor) {
      hide();
    }
  });
  // A tip follows its element when a pane scrolls or the window changes
  // size, and goes when its element goes out of sight.
  function follow() {
    if (!shownFor) {
      return;
    }
    const box = shownFor.getBoundingClientRect();
    const pane = shownFor.parentElement.closest(".trace, .state, .dialogue");
    const frame = pane ? pane.getBoundingClientRect() : {top: 0, bottom: window.innerHeight};
    if (box.height === 0 || box.bottom <= frame.top || box.top >= frame.bottom) {
      hide();
    } else {
      place(shownFor);
    }
  }
  window.addEventListener("resize", follow);
  document.addEventListener("scroll", follow, true);
  pageLanguage.onChange(() => {
    if (shownFor) {
      show(shownFor, shownByPointer);
    }
  });
}());
