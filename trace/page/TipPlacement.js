"use strict";

// Where a tooltip stands, from the sizes alone: inside the window and
// beside what it explains, never over it: below or above it, whichever has
// room (above first where asked), else beside it. Nor does it cover what
// must stay in sight (`kept`); where these leave no room next to the
// element, the tip stands just past the nearest of them. Boxes are
// {top, right, bottom, left} in the window's pixels.
const TipPlacement = (function () {
  const gap = 4;

  const apart = (one, other) => one.bottom <= other.top || one.top >= other.bottom ||
    one.right <= other.left || one.left >= other.right;

  // `box` is what the tip explains and `left` the left of the element it
  // belongs to; `size` the tip's {width, height}; `window` the window's
  // {width, height}. Returns the tip's {top, left}.
  function place({box, left: elementLeft, size, window, kept, aboveFirst = false}) {
    const at = (top, left) => ({top, left, bottom: top + size.height, right: left + size.width});
    const left = Math.max(gap, Math.min(elementLeft, window.width - gap - size.width));
    const below = at(box.bottom + gap, left);
    const above = at(box.top - gap - size.height, left);
    const level = Math.max(gap, Math.min(box.top, window.height - gap - size.height));
    const beside = [at(level, box.right + gap), at(level, box.left - gap - size.width)];
    const inside = (place) => place.top >= gap && place.bottom <= window.height - gap &&
      place.left >= gap && place.right <= window.width - gap;
    const clear = kept.filter((other) => other.right > other.left && other.bottom > other.top &&
      apart(other, box));
    const sides = aboveFirst ? [above, below] : [below, above];
    const distance = (place) => Math.abs(place.top + size.height / 2 - (box.top + box.bottom) / 2);
    const past = clear.flatMap((other) => [at(other.bottom + gap, left), at(other.top - gap - size.height, left)])
      .sort((one, other) => distance(one) - distance(other));
    const free = (place) => inside(place) && apart(place, box) && clear.every((other) => apart(place, other));
    // Where no place has room, the tip stands at the window's edge on the
    // side with more.
    const chosen = sides.concat(beside, past).find(free) ?? sides.find(inside) ??
      at(box.top > window.height - box.bottom ? gap : window.height - gap - size.height, left);
    return {top: Math.max(gap, chosen.top), left: chosen.left};
  }

  return {gap, place};
}());
