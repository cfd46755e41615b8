"use strict";

// Tooltips: the text of an element's data-tip, shown when the pointer rests
// on it or the keyboard brings the focus to it, and hidden by Escape. The
// tip stands inside the window and beside what it explains, never over it:
// below or above it, whichever has room (above first for the moves, whose
// sentence is below them). A heading's tip explains its whole row.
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

  function place(element) {
    const box = explained(element).getBoundingClientRect();
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    // A few words a line, and never wider than the window.
    tip.style.maxWidth = `${Math.min(288, width - 2 * gap)}px`;
    tip.style.left = "0px";
    tip.style.top = "0px";
    const size = tip.getBoundingClientRect();
    const below = box.bottom + gap;
    const above = box.top - gap - size.height;
    const fits = (top) => top >= gap && top + size.height <= height - gap;
    const sides = element.closest("nav") ? [above, below] : [below, above];
    // Where neither side has room, the tip stands at the window's edge on
    // the side with more.
    const top = sides.find(fits) ?? (box.top > height - box.bottom ? gap : height - gap - size.height);
    const left = Math.max(gap, Math.min(element.getBoundingClientRect().left, width - gap - size.width));
    tip.style.left = `${left}px`;
    tip.style.top = `${Math.max(gap, top)}px`;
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
