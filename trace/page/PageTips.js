"use strict";

// Tooltips: the text of an element's data-tip, shown when the pointer rests
// on it or the keyboard brings the focus to it, and hidden by Escape. The
// tip stands beside what it explains (TipPlacement says where), above first
// for the moves, whose sentence is below them; a heading's tip explains its
// whole row. It keeps clear of what the learner must see meanwhile: a
// field typed in, a note or confirmation (data-keep-clear) and a hand
// whose cards may be chosen.
(function () {
  const tip = document.createElement("div");
  tip.id = "page-tip";
  tip.className = "page-tip";
  tip.setAttribute("role", "tooltip");
  tip.hidden = true;
  document.body.appendChild(tip);

  let shownFor = null;
  let shownByPointer = false;

  function explained(element) {
    return element.closest(".cards-row") || element;
  }

  const keptClear = "[data-keep-clear], [data-choose=\"open\"]";

  function place(element) {
    const width = document.documentElement.clientWidth;
    // A few words a line, and never wider than the window.
    tip.style.maxWidth = `${Math.min(288, width - 2 * TipPlacement.gap)}px`;
    tip.style.left = "0px";
    tip.style.top = "0px";
    const {top, left} = TipPlacement.place({
      box: explained(element).getBoundingClientRect(),
      left: element.getBoundingClientRect().left,
      size: tip.getBoundingClientRect(),
      window: {width, height: document.documentElement.clientHeight},
      kept: Array.from(document.querySelectorAll(keptClear), (other) => other.getBoundingClientRect()),
      aboveFirst: element.closest("nav") !== null,
    });
    tip.style.left = `${left}px`;
    tip.style.top = `${top}px`;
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
