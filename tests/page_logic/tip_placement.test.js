"use strict";

// Where a tooltip stands, for windows, elements and tips of given sizes.
const test = require("node:test");
const assert = require("node:assert/strict");
const {load} = require("./page_scripts.js");

const TipPlacement = load("trace/page/TipPlacement.js");
const gap = TipPlacement.gap;

const box = (top, left, height, width) => ({top, left, bottom: top + height, right: left + width});
const window = {width: 800, height: 600};
const tip = {width: 200, height: 60};

function placed(options) {
  return TipPlacement.place(Object.assign({window, size: tip, kept: []}, options));
}

function overlaps(one, other) {
  return !(one.bottom <= other.top || one.top >= other.bottom || one.right <= other.left ||
    one.left >= other.right);
}

test("a tip with room on both sides stands below its element, or above where asked", () => {
  const element = box(200, 100, 30, 80);
  assert.deepEqual(placed({box: element, left: 100}), {top: 230 + gap, left: 100});
  assert.deepEqual(placed({box: element, left: 100, aboveFirst: true}), {top: 200 - gap - 60, left: 100});
});

test("a tip whose height does not fit below stands above, and one that does not fit above stands below", () => {
  // Below would end 1 pixel past the window's last usable line.
  const nearTheBottom = box(600 - gap - 60 - gap - 30 + 1, 100, 30, 80);
  assert.equal(placed({box: nearTheBottom, left: 100}).top, nearTheBottom.top - gap - 60);
  // Just fits below.
  const justFits = box(600 - gap - 60 - gap - 30, 100, 30, 80);
  assert.equal(placed({box: justFits, left: 100}).top, justFits.bottom + gap);
  const nearTheTop = box(gap + 60 + gap - 1, 100, 30, 80);
  assert.equal(placed({box: nearTheTop, left: 100, aboveFirst: true}).top, nearTheTop.bottom + gap);
  const justFitsAbove = box(gap + 60 + gap, 100, 30, 80);
  assert.equal(placed({box: justFitsAbove, left: 100, aboveFirst: true}).top, gap);
});

test("a tip with no room above or below stands beside its element, right first, level with it", () => {
  const tall = box(20, 100, 560, 80);
  assert.deepEqual(placed({box: tall, left: 100}), {top: 20, left: 180 + gap});
  const atTheRight = box(20, 560, 560, 200);
  assert.deepEqual(placed({box: atTheRight, left: 560}), {top: 20, left: 560 - gap - 200});
  // Right of it the tip would end 1 pixel past the window's last usable column.
  const justTooFarRight = box(20, 500, 560, 800 - gap - 200 - gap - 500 + 1);
  assert.equal(placed({box: justTooFarRight, left: 500}).left, 500 - gap - 200);
  // Level with an element low in the window, a tall tip is moved up to fit.
  const low = box(300, 100, 296, 80);
  assert.deepEqual(placed({box: low, left: 100, size: {width: 200, height: 500}}), {top: 600 - gap - 500, left: 180 + gap});
});

test("a tip stays inside the window: its left is moved in from either edge", () => {
  assert.equal(placed({box: box(100, 700, 20, 90), left: 700}).left, 800 - gap - 200);
  assert.equal(placed({box: box(100, -50, 20, 90), left: -50}).left, gap);
});

test("a tip keeps clear of what must stay in sight, standing just past the nearest of it", () => {
  const element = box(200, 100, 30, 80);
  const field = box(236, 0, 40, 800);
  const place = placed({box: element, left: 100, kept: [field]});
  const shown = box(place.top, place.left, 60, 200);
  assert.ok(!overlaps(shown, field) && !overlaps(shown, element));
  assert.equal(place.top, 200 - gap - 60);
  // Above and below both taken: past the nearer kept box.
  const above = box(120, 0, 76, 800);
  const past = placed({box: element, left: 100, kept: [field, above]});
  const pastBox = box(past.top, past.left, 60, 200);
  assert.ok(!overlaps(pastBox, field) && !overlaps(pastBox, above) && !overlaps(pastBox, element));
  assert.equal(past.top, field.bottom + gap);
});

test("the nearest place past what is kept clear of is taken, wherever it stands in the list", () => {
  // Above and below the element are kept clear of; past the upper box is
  // 99 pixels from the element's middle, past the lower one 109.
  const element = box(200, 100, 30, 80);
  const upper = box(150, 0, 46, 800);
  const lower = box(236, 0, 54, 800);
  for (const kept of [[lower, upper], [upper, lower]]) {
    assert.deepEqual(placed({box: element, left: 100, kept}), {top: 150 - gap - 60, left: 100});
  }
});

test("a tip may touch what is kept clear of on any side", () => {
  const element = box(200, 100, 30, 80);
  const below = box(230 + gap, 100, 60, 200);
  const touching = {under: box(below.bottom, 0, 50, 800), over: box(below.top - 2, 0, 2, 800),
    right: box(below.top, below.right, 60, 10), left: box(below.top, below.left - 10, 60, 10)};
  for (const [side, kept] of Object.entries(touching)) {
    assert.deepEqual(placed({box: element, left: 100, kept: [kept]}), {top: below.top, left: 100}, side);
  }
});

test("what is hidden, or what the element itself covers, is not kept clear of", () => {
  const element = box(200, 100, 30, 80);
  const below = {top: 200 + 30 + gap, left: 100};
  for (const kept of [box(250, 0, 0, 800), box(240, 150, 40, 0), box(190, 90, 60, 120)]) {
    assert.deepEqual(placed({box: element, left: 100, kept: [kept]}), below, JSON.stringify(kept));
  }
});

test("where no place has room, the tip stands at the window's edge on the side with more room", () => {
  const small = {width: 300, height: 100};
  const upper = box(10, 10, 50, 280);
  assert.equal(placed({box: upper, left: 10, window: small}).top, 100 - gap - 60);
  const lower = box(45, 10, 50, 280);
  assert.equal(placed({box: lower, left: 10, window: small}).top, gap);
  // As much room above as below: the lower edge.
  const middle = box(25, 10, 50, 280);
  assert.equal(placed({box: middle, left: 10, window: small}).top, 100 - gap - 60);
  // A tip taller than the window starts at its top.
  assert.equal(placed({box: upper, left: 10, window: small, size: {width: 200, height: 150}}).top, gap);
});
