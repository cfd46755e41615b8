"use strict";

// The lines of a run past where it departs from the game's rules, drawn as
// far as each one's text says what it did, and said in a sentence.
const test = require("node:test");
const assert = require("node:assert/strict");
const {load, inLanguage} = require("./page_scripts.js");

const StepModel = load("trace/page/StepModel.js");

// Player 1 has listed three cards and pushed the first when a line of the
// student's own departs; the lines after it are read by their text: two
// more pushes, the second of which links to nothing, a draw with three
// copies and a card freed, a second draw, a draw from an empty stack, and
// the hand's rows.
const checked = [
  {l: 1, k: "listingHeading", p: 1, i: 0, t: "shuffled"},
  {l: 2, k: "listingRow", p: 1, i: 1, cs: ["O 3", "O 7", "O 9"], t: "O 3 O 7 O 9"},
  {l: 3, k: "push", p: 1, i: 1, c: "O 3", a: "0xa0", b: "0", t: "push"},
];
const departed = [
  {l: 4, k: "unchecked", p: 1, dl: 4, d: "expected push line [2]", t: "DEBUG"},
  {l: 5, k: "unchecked", p: 1, dl: 4, m: "push", i: 2, a: "0xb0", b: "0xa0", t: "[2]"},
  {l: 6, k: "unchecked", p: 1, dl: 4, m: "push", i: 3, a: "0xc0", b: "0", t: "[3]"},
  {l: 7, k: "unchecked", p: 1, dl: 4, m: "pushesDone", t: "done"},
  {l: 8, k: "unchecked", p: 1, dl: 4, m: "drawTop", i: 1, a: "0xc0", b: "", t: "top"},
  {l: 9, k: "unchecked", p: 1, dl: 4, m: "drawBelow", i: 1, a: "0xc0", b: "0", t: "below"},
  {l: 10, k: "unchecked", p: 1, dl: 4, m: "copied", i: 1, t: "copy"},
  {l: 11, k: "unchecked", p: 1, dl: 4, t: "DEBUG in pop"},
  {l: 12, k: "unchecked", p: 1, dl: 4, m: "freed", i: 1, t: "~CCard()"},
  {l: 13, k: "unchecked", p: 1, dl: 4, m: "drawTop", i: 2, a: "0xee", b: "", t: "top"},
  {l: 14, k: "unchecked", p: 1, dl: 4, m: "drawEmpty", i: 3, a: "", b: "", t: "stack is empty"},
  {l: 15, k: "unchecked", p: 1, dl: 4, m: "drawsDone", t: "drawn"},
  {l: 16, k: "unchecked", p: 1, dl: 4, m: "handHeading", t: "hand"},
  {l: 17, k: "unchecked", p: 1, dl: 4, m: "handRow", i: 1, cs: ["X 0", "X 0"], t: "X 0 X 0"},
  {l: 18, k: "unchecked", p: 1, dl: 4, m: "prompt", t: "[player 1] choose"},
  {l: 19, k: "unchecked", p: 2, dl: 4, m: "listingHeading", t: "shuffled"},
  {l: 20, k: "unchecked", p: 2, dl: 4, m: "listingRow", i: 1, cs: ["X 4"], t: "X 4"},
  {l: 21, k: "unchecked", p: 2, dl: 4, m: "made", t: "CCard()"},
  {l: 22, k: "unchecked", p: 2, dl: 4, m: "result", r: [0, 4], f: 2, t: "[선공:Gamer2]:4 / [후공:Gamer1]:0"},
];
const run = checked.concat(departed);

const before = [StepModel.empty()];
run.forEach((step) => before.push(StepModel.apply(before[before.length - 1], step)));
const after = (line) => before[run.findIndex((step) => step.l === line) + 1];
const stackOf = (line, p = 1) => after(line).players[p].stack.map((node) => `${node.address} ${node.card}`);

test("a line that says nothing drawn changes nothing", () => {
  assert.deepEqual(after(4).players, after(3).players);
  assert.deepEqual(after(4).changed, []);
});

test("a push read by its text puts its card on the chain it names, and the chain is what m_top holds", () => {
  assert.deepEqual(stackOf(5), ["0xb0 O 7", "0xa0 O 3"]);
  assert.deepEqual(after(5).changed, [["node", 1, "0xb0", true], ["arrow", 1, "0xb0", true], ["arrow", 1, "m_top", true]]);
  // Linked to nothing: the cards below it are out of m_top's reach.
  assert.deepEqual(stackOf(6), ["0xc0 O 9"]);
  assert.deepEqual(after(6).players[1].setIndexOf, {"0xa0": 0, "0xb0": 1, "0xc0": 2});
  // Pushed again, a card stands once, on top.
  const again = StepModel.apply(after(5), {k: "unchecked", p: 1, dl: 4, m: "push", i: 1, a: "0xa0", b: "0xb0"});
  assert.deepEqual(again.players[1].stack.map((node) => node.address), ["0xa0", "0xb0"]);
  // However many are pushed, the chain drawn holds the 99 top cards.
  const many = Array.from({length: 120}, (_, n) => ({k: "unchecked", p: 1, dl: 4, m: "push", i: n + 1,
    a: `0x${(n + 1).toString(16)}0`, b: n ? `0x${n.toString(16)}0` : "0"})).reduce(StepModel.apply, after(3));
  assert.equal(many.players[1].stack.length, 99);
  assert.equal(many.players[1].stack[0].address, "0x780");
  // A push beyond the set listed names no card.
  const unlisted = StepModel.apply(after(5), {k: "unchecked", p: 1, dl: 4, m: "push", i: 9, a: "0xd0", b: "0xb0"});
  assert.deepEqual(unlisted.players[1].stack[0], {address: "0xd0", card: "?"});
});

test("a draw read by its text keeps on through its copies, frees and other lines, then unlinks its card", () => {
  assert.deepEqual(after(8).players[1].draw,
    {draw: 1, address: "0xc0", card: "O 9", local: null, returned: null, freed: false, departed: true});
  assert.deepEqual(after(8).changed, [["arrow", 1, "m_top", true], ["node", 1, "0xc0", true]]);
  assert.deepEqual(after(9).changed, [["arrow", 1, "0xc0", true], ["null", 1, "0", true]]);
  for (const line of [9, 10, 11, 12]) {
    assert.equal(after(line).players[1].draw.address, "0xc0", `line ${line}`);
    assert.deepEqual(stackOf(line), ["0xc0 O 9"], `line ${line}`);
  }
  assert.deepEqual(after(12).changed, []);
  // The next draw's top ends it: its card is unlinked and its set cell freed.
  assert.deepEqual(after(13).players[1].set.map((cell) => cell.freed), [false, false, true]);
  // A top that is not on the chain drawn is a card of its own.
  assert.deepEqual(stackOf(13), ["0xee ?"]);
  assert.equal(after(13).players[1].draw.card, "?");
  // A draw from an empty stack ends the draw before it and changes nothing.
  assert.deepEqual(stackOf(14), []);
  assert.equal(after(14).players[1].draw, null);
  assert.deepEqual(after(14).changed, []);
  // A draw's top moves m_top down the chain where the card below it is.
  const down = StepModel.apply(after(5), {k: "unchecked", p: 1, dl: 4, m: "drawTop", i: 1, a: "0xa0", b: ""});
  assert.deepEqual(down.players[1].stack.map((node) => node.address), ["0xa0"]);
  // A push ends a draw too: its card was unlinked before the push.
  const pushed = StepModel.apply(after(8), {k: "unchecked", p: 1, dl: 4, m: "push", i: 1, a: "0xa0", b: "0xc0"});
  assert.deepEqual(pushed.players[1].stack.map((node) => node.address), ["0xa0"]);
  // A drawn card no push named frees no card of the set.
  assert.deepEqual(Object.keys(after(14).players[1].set), ["0", "1", "2"]);
  assert.deepEqual(after(14).players[1].set.map((cell) => cell.freed), [false, false, true]);
  // The card below the top is marked where it is drawn.
  const below = StepModel.apply(after(5), {k: "unchecked", p: 1, dl: 4, m: "drawBelow", i: 1, a: "0xb0", b: "0xa0"});
  assert.deepEqual(below.changed, [["arrow", 1, "0xb0", true], ["node", 1, "0xa0", true]]);
});

test("a checked draw that ends is not unlinked again", () => {
  const checkedDraw = [{k: "drawTop", p: 1, i: 1, c: "O 3", a: "0xa0", b: "0"},
    {k: "unchecked", p: 1, dl: 5, m: "drawsDone"}].reduce(StepModel.apply, after(3));
  assert.deepEqual(checkedDraw.players[1].stack.map((node) => node.address), ["0xa0"]);
});

test("rows read by their text fill the set and the hand, and the prompt is said at the console", () => {
  assert.deepEqual(after(17).players[1].hand, ["X 0", "X 0"]);
  assert.deepEqual(after(17).changed, [["hand", 1, 0, true], ["hand", 1, 1, true]]);
  assert.deepEqual(after(18).dialogue.map((entry) => entry.t), ["[player 1] choose"]);
  assert.deepEqual(after(19).players[2].setNote, {shuffled: true});
  assert.deepEqual(after(19).changed, [["set-note", 2, 0, true]]);
  assert.deepEqual(after(20).players[2].set, [{card: "X 4", freed: false}]);
  assert.equal(after(20).players[2].setNote, null);
  assert.deepEqual(after(20).changed, [["set", 2, 0, true]]);
  assert.deepEqual(after(21).players, after(20).players);
  // The result names each player's chosen card, marked where a hand holds
  // it: player 1's hand, filled by value, holds no O 0.
  assert.equal(after(22).players[1].chosen, "O 0");
  assert.equal(after(22).players[2].chosen, "X 4");
  assert.deepEqual(after(22).changed, [["dialogue", 0, 1, true]]);
  const withHand = [{k: "unchecked", p: 2, dl: 4, m: "handRow", i: 1, cs: ["X 7", "X 4"]},
    departed[departed.length - 1]].reduce(StepModel.apply, after(21));
  assert.deepEqual(withHand.changed, [["hand", 2, 1, true], ["dialogue", 0, 1, true]]);
  assert.deepEqual(after(22).dialogue.map((entry) => entry.t), ["[player 1] choose", "[선공:Gamer2]:4 / [후공:Gamer1]:0"]);
  // A listing read by its text begins the set afresh, and its rows stand
  // at their own positions.
  const relisted = [{k: "unchecked", p: 1, dl: 4, m: "listingHeading"},
    {k: "unchecked", p: 1, dl: 4, m: "listingRow", i: 2, cs: ["O 5", "O 6"]}].reduce(StepModel.apply, after(6));
  assert.deepEqual(Object.keys(relisted.players[1].set), ["1", "2"]);
  assert.deepEqual(relisted.players[1].set.slice(1).map((cell) => cell.card), ["O 5", "O 6"]);
  assert.deepEqual(relisted.changed, [["set", 1, 1, true], ["set", 1, 2, true]]);
});

// Each line's sentence, in English and in Korean.
const said = {
  4: ["Here the run departs from the game's rules: expected push line [2]. From this line on the lines are shown as the program wrote them, each drawn as far as its text says what it did.",
    "여기서 실행이 게임의 규칙을 벗어납니다: expected push line [2]. 이 줄부터는 프로그램이 출력한 그대로 보여 주며, 줄마다 그 내용이 말하는 만큼 그림에 나타냅니다."],
  5: ["Read by its text, past the departure at line 4: Player 1, push [2]: the card at 0xb0 is linked on top, its nodeNext 0xa0 (O 3); m_top now holds 0xb0.",
    "4번째 줄에서 벗어난 뒤의 줄을 그 내용대로 읽습니다: 플레이어 1, [2]번 쌓기: 0xb0의 카드가 맨 위에 연결됩니다. nodeNext는 0xa0 (O 3), m_top은 0xb0입니다."],
  6: ["its nodeNext 0, the end of the chain; m_top now holds 0xc0.", "nodeNext는 0 (체인의 끝), m_top은 0xc0입니다."],
  7: ["Player 1's pushes end; the chain from m_top holds 1 card.", "플레이어 1의 쌓기가 끝납니다. m_top에서 이어지는 카드는 1장입니다."],
  8: ["Player 1, draw 1: pop reads m_top, 0xc0: the top card, O 9.", "플레이어 1, 1번째 뽑기: pop이 m_top 값을 읽습니다: 0xc0. 맨 위 카드는 O 9입니다."],
  9: ["Player 1, draw 1: pop reads the top card's nodeNext, 0, the end of the chain.", "플레이어 1, 1번째 뽑기: pop이 맨 위 카드의 nodeNext 값을 읽습니다: 0 (체인의 끝)."],
  10: ["a card is copied; the copy constructor prints this line.", "카드가 복사됩니다. 복사 생성자가 이 줄을 출력합니다."],
  11: ["A line the program wrote after its run departed from the game's rules at line 4; the drawing does not change.",
    "실행이 4번째 줄에서 게임의 규칙을 벗어난 뒤에 프로그램이 출력한 줄입니다. 그림은 바뀌지 않습니다."],
  12: ["a card is destroyed; its destructor prints this line.", "카드가 소멸합니다. 소멸자가 이 줄을 출력합니다."],
  13: ["Player 1, draw 2: pop reads m_top, 0xee: the top card, ?.", "플레이어 1, 2번째 뽑기: pop이 m_top 값을 읽습니다: 0xee. 맨 위 카드는 ?입니다."],
  14: ["Player 1, draw 3: the stack is empty, so pop has no card to give.", "플레이어 1, 3번째 뽑기: 스택이 비어 있어 pop이 줄 카드가 없습니다."],
  15: ["Player 1's draws end.", "플레이어 1의 뽑기가 끝납니다."],
  16: ["Player 1's hand is shown: the heading.", "플레이어 1의 손패를 보여 줍니다: 제목."],
  17: ["Player 1's hand, slots 1 to 2: X 0, X 0.", "플레이어 1의 손패, 1~2번째 칸: X 0, X 0."],
  18: ["Player 1 is asked to choose one card by its position.", "플레이어 1에게 위치로 카드 한 장을 고르라고 묻습니다."],
  19: ["past the departure at line 4: Player 2's set is listed after its shuffle.", "플레이어 2의 세트를 섞은 뒤 나열합니다."],
  20: ["Player 2's shuffled set, card 1: X 4.", "플레이어 2의 섞은 세트, 1번째 카드: X 4."],
  21: ["a card is made; its constructor prints CCard().", "카드가 만들어집니다. 생성자가 CCard() 줄을 출력합니다."],
  22: ["Player 2 attacks first (선공) with 4, player 1 second (후공) with 0.",
    "플레이어 2가 선공(고른 숫자 4), 플레이어 1이 후공(고른 숫자 0)입니다."],
};

test("each line past the departure is said in either language, read by its text", () => {
  run.forEach((step, index) => {
    const [english, korean] = said[step.l] || [];
    if (!english) {
      return;
    }
    const inEnglish = StepModel.sentence(before[index], step);
    assert.ok(inEnglish.endsWith(english), `line ${step.l}: ${inEnglish}`);
    const inKorean = inLanguage("ko", () => StepModel.sentence(before[index], step));
    assert.ok(inKorean.endsWith(korean), `line ${step.l}: ${inKorean}`);
  });
  const two = StepModel.sentence(after(5), {k: "unchecked", p: 1, dl: 4, m: "pushesDone"});
  assert.ok(two.endsWith("holds 2 cards."), two);
  // A line not yet checked when the rules broke, before the departure.
  const held = {k: "unchecked", p: 1, l: 3, dl: 4, t: "x"};
  assert.match(StepModel.sentence(after(3), held), /^A line not yet checked when the run broke the game's rules at line 4/);
  assert.match(inLanguage("ko", () => StepModel.sentence(after(3), held)), /^실행이 4번째 줄에서 게임의 규칙을 벗어날 때 아직 확인하지 않은 줄이며/);
  assert.match(StepModel.sentence(after(3), Object.assign({}, held, {l: 4})), /^A line the program wrote after/);
});

test("a departure that reads as a line of the game is a stage, the others are not", () => {
  assert.equal(StepModel.isStage(departed[0]), true);
  assert.deepEqual(departed.slice(1).filter(StepModel.isStage), []);
});

test("held against an original run, a line's sentence goes on with how the run departs from it there", () => {
  const step = Object.assign({}, departed[1], {cd: ["from line 5: pushes differ", "line 5: a line of its own"]});
  assert.ok(StepModel.sentence(after(4), step).endsWith(
    "m_top now holds 0xb0. Against the original run: from line 5: pushes differ; line 5: a line of its own."));
  assert.ok(inLanguage("ko", () => StepModel.sentence(after(4), step)).endsWith(
    "m_top은 0xb0입니다. 원래 실행과 견주면: from line 5: pushes differ; line 5: a line of its own."));
  assert.equal(StepModel.sentence(after(4), departed[1]).includes("Against"), false);
});
