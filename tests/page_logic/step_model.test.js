"use strict";

// The program's objects after each step, and the sentence said for it.
const test = require("node:test");
const assert = require("node:assert/strict");
const {load, inLanguage} = require("./page_scripts.js");

const StepModel = load("trace/page/StepModel.js");

// A short run: player 1 makes two cards and a hand slot, lists and pushes
// two cards, draws one, and with player 2 chooses after rejected words.
const run = [
  {l: 1, k: "startUp", p: 0, i: 0, t: "Memory Leak? 0"},
  {l: 2, k: "cardMade", p: 1, i: 1, t: "CCard()"},
  {l: 3, k: "cardMade", p: 1, i: 2, t: "CCard()"},
  {l: 4, k: "handSlotMade", p: 1, i: 1, t: "CCard()"},
  {l: 5, k: "setCardListed", p: 1, i: 2, c: "O 7", t: "O 7"},
  {l: 6, k: "blank", p: 1, i: 0, t: ""},
  {l: 7, k: "listingHeading", p: 1, i: 0, t: "shuffled"},
  {l: 8, k: "listingRow", p: 1, i: 1, cs: ["O 3", "O 7"], t: "O 3 O 7"},
  {l: 9, k: "push", p: 1, i: 1, c: "O 3", a: "0xa0", b: "0", t: "push"},
  {l: 10, k: "push", p: 1, i: 2, c: "O 7", a: "0xb0", b: "0xa0", t: "push"},
  {l: 11, k: "pushesDone", p: 1, i: 0, t: ""},
  {l: 12, k: "drawTop", p: 1, i: 1, c: "O 7", a: "0xb0", b: "0xa0", t: "top"},
  {l: 13, k: "drawBelow", p: 1, i: 1, a: "0xb0", b: "0xa0", t: "below"},
  {l: 14, k: "copiedOut", p: 1, i: 1, c: "O 7", b: "0xa0", t: "copy"},
  {l: 15, k: "copyReturned", p: 1, i: 1, c: "O 7", a: "0xb0", b: "0xa0", t: "returned"},
  {l: 16, k: "drawsDone", p: 1, i: 0, t: ""},
  {l: 17, k: "handHeading", p: 1, i: 0, t: "hand"},
  {l: 18, k: "handLabel", p: 1, i: 0, t: "label"},
  {l: 19, k: "handRow", p: 1, i: 1, cs: ["O 7"], t: "O 7"},
  {l: 20, k: "prompt", p: 1, i: 0, t: "[player 1] choose"},
  {l: 21, k: "positions", p: 1, i: 0, t: "1 2 3 4 5 6"},
  {l: 22, k: "chose", p: 1, i: 0, t: ""},
  {l: 23, k: "prompt", p: 2, i: 0, t: "[player 2] choose"},
  {l: 24, k: "positions", p: 2, i: 0, t: "1 2 3 4 5 6"},
  {l: 25, n: 4, k: "rejections", p: 2, count: 2, t: "not a position", t2: "1 2 3 4 5 6",
    typed: [{after: 1, t: "x"}, {after: 3, t: "y"}]},
  {l: 29, k: "result", p: 0, i: 0, r: [7, 7], f: 2, t: "[선공:Gamer2]"},
];

// The model before each step, and after the last.
function models(steps) {
  const before = [StepModel.empty()];
  steps.forEach((step) => before.push(StepModel.apply(before[before.length - 1], step)));
  return before;
}
const before = models(run);
const after = (line) => before[run.findIndex((step) => step.l === line) + 1];

test("the model starts with two players holding nothing and an empty console", () => {
  const nobody = {set: [], setNote: null, hand: [], stack: [], draw: null, setIndexOf: {}, chosen: null};
  assert.deepEqual(StepModel.empty(), {players: {1: nobody, 2: nobody}, dialogue: [], changed: []});
});

test("each line marks what it shows", () => {
  const cases = [[2, [["set", 1, 0, true]]], [3, [["set", 1, 1, true]]], [4, [["hand", 1, 0, true]]],
    [5, [["set", 1, 1, true]]], [7, [["set-note", 1, 0, true]]], [14, [["draw", 1, "local", true]]], [11, []]];
  for (const [line, changed] of cases) {
    assert.deepEqual(after(line).changed, changed, `line ${line}`);
  }
  const row = StepModel.apply(StepModel.empty(), {k: "handRow", p: 2, i: 4, cs: ["X 1", "X 2", "X 3"]});
  assert.deepEqual(row.changed, [["hand", 2, 3, true], ["hand", 2, 4, true], ["hand", 2, 5, true]]);
});

test("cards are made blank, listed, shuffled and listed again in rows", () => {
  assert.deepEqual(after(3).players[1].set, [{card: "?", freed: false}, {card: "?", freed: false}]);
  assert.deepEqual(after(4).players[1].hand, [""]);
  assert.deepEqual(after(5).players[1].set[1], {card: "O 7", freed: false});
  assert.deepEqual(after(7).players[1].set, []);
  assert.deepEqual(after(7).players[1].setNote, {shuffled: true});
  assert.deepEqual(after(8).players[1].set.map((cell) => cell.card), ["O 3", "O 7"]);
  assert.deepEqual(after(8).players[1].setNote, {more: 23});
  assert.deepEqual(after(8).changed, [["set", 1, 0, true], ["set", 1, 1, true]]);
  assert.deepEqual(after(2).players[2], StepModel.empty().players[2]);
});

test("a full listing leaves no note of more to come", () => {
  const cards = Array.from({length: 25}, (_, index) => `O ${index + 1}`);
  const listed = StepModel.apply(StepModel.empty(), {k: "listingRow", p: 2, i: 1, cs: cards});
  assert.equal(listed.players[2].setNote, null);
  assert.equal(listed.players[2].set.length, 25);
});

test("a push links a card on top, its node, its arrow and m_top's marked", () => {
  assert.deepEqual(after(10).players[1].stack, [{address: "0xb0", card: "O 7"}, {address: "0xa0", card: "O 3"}]);
  assert.deepEqual(after(10).players[1].setIndexOf, {"0xa0": 0, "0xb0": 1});
  assert.deepEqual(after(10).changed, [["node", 1, "0xb0", true], ["arrow", 1, "0xb0", true], ["arrow", 1, "m_top", true]]);
});

test("a draw keeps its local copy until it ends, then unlinks the card, frees it and fills the hand slot", () => {
  assert.deepEqual(after(12).players[1].draw,
    {draw: 1, address: "0xb0", card: "O 7", local: null, returned: null, freed: false});
  assert.deepEqual(after(12).changed, [["arrow", 1, "m_top", true], ["node", 1, "0xb0", true]]);
  assert.deepEqual(after(13).changed, [["arrow", 1, "0xb0", true], ["node", 1, "0xa0", true]]);
  assert.deepEqual(after(14).players[1].draw.local, {card: "O 7", next: "0xa0"});
  const returned = after(15).players[1];
  assert.deepEqual(returned.draw, {draw: 1, address: "0xb0", card: "O 7", local: {card: "O 7", next: "0"},
    returned: "O 7", freed: true});
  assert.deepEqual(returned.stack, [{address: "0xa0", card: "O 3"}]);
  assert.deepEqual(returned.set, [{card: "O 3", freed: false}, {card: "O 7", freed: true}]);
  assert.deepEqual(returned.hand, ["O 7"]);
  assert.deepEqual(after(15).changed, [["draw", 1, "returned", true], ["hand", 1, 0, true],
    ["draw", 1, "local", false], ["draw", 1, "freed", false], ["arrow", 1, "m_top", false]]);
  assert.equal(after(16).players[1].draw, null);
  // The last node's next is the end of the chain.
  const toTheEnd = StepModel.apply(after(12), {k: "drawBelow", p: 1, i: 1, a: "0xb0", b: "0"});
  assert.deepEqual(toTheEnd.changed, [["arrow", 1, "0xb0", true], ["null", 1, "0", true]]);
});

test("a card returned from an address no push named changes no card of the set", () => {
  const stray = StepModel.apply(after(14), {k: "copyReturned", p: 1, i: 2, c: "O 7", a: "0xff", b: "0"});
  assert.deepEqual(stray.players[1].set, after(14).players[1].set);
  assert.deepEqual(stray.players[1].hand, ["", "O 7"]);
  // Pushed before its set was listed again: no card of the set to free.
  const unlisted = [run[8], {k: "drawTop", p: 1, i: 1, c: "O 3", a: "0xa0", b: "0"},
    {k: "copyReturned", p: 1, i: 1, c: "O 3", a: "0xa0", b: "0"}].reduce(StepModel.apply, after(7));
  assert.deepEqual(unlisted.players[1].set, []);
  assert.deepEqual(unlisted.players[1].stack, []);
});

test("applying a step leaves the model before it as it was", () => {
  const snapshot = JSON.stringify(before);
  models(run);
  run.forEach((step, index) => StepModel.apply(before[index], step));
  assert.equal(JSON.stringify(before), snapshot);
});

test("a hand row marks its slots, and the result each player's chosen card wherever it is held", () => {
  assert.deepEqual(after(19).changed, [["hand", 1, 0, true]]);
  const result = after(29);
  assert.equal(result.players[1].chosen, "O 7");
  assert.equal(result.players[2].chosen, "X 7");
  assert.deepEqual(result.changed.slice(0, 1), [["hand", 1, 0, true]]);
});

test("the console shows what the game wrote and each typed line where it was typed", () => {
  const dialogue = after(29).dialogue;
  assert.deepEqual(dialogue.map((entry) => [entry.k, entry.count ?? entry.t]), [
    ["prompt", "[player 1] choose"], ["positions", "1 2 3 4 5 6"], ["chose", ""],
    ["prompt", "[player 2] choose"], ["positions", "1 2 3 4 5 6"],
    ["rejections", 1], ["typed", "x"], ["rejections", 1], ["typed", "y"], ["result", "[선공:Gamer2]"],
  ]);
  const typedAtTheEnd = StepModel.apply(StepModel.empty(),
    {k: "rejections", p: 1, n: 6, count: 3, t: "no", t2: "1", typed: [{after: 6, t: "z"}]});
  assert.deepEqual(typedAtTheEnd.dialogue.map((entry) => entry.count ?? entry.t), [3, "z"]);
  assert.deepEqual(typedAtTheEnd.changed, [["dialogue", 0, 0, true]]);
  const typedAfterAPrompt = StepModel.apply(StepModel.empty(), {k: "positions", p: 1, t: "1 2", typed: [{t: "4"}]});
  assert.deepEqual(typedAfterAPrompt.dialogue.map((entry) => [entry.k, entry.t]), [["positions", "1 2"], ["typed", "4"]]);
  // Three rejections of two lines each: two words typed while the first
  // was written, and the last two rejections after them.
  const typedEarly = StepModel.apply(StepModel.empty(),
    {k: "rejections", p: 1, n: 6, count: 3, t: "no", t2: "1", typed: [{after: 1, t: "a"}, {after: 2, t: "b"}]});
  assert.deepEqual(typedEarly.dialogue.map((entry) => entry.count ?? entry.t), [1, "a", "b", 2]);
  assert.deepEqual(typedEarly.changed, [["dialogue", 0, 0, true], ["dialogue", 0, 3, true]]);
  const ended = StepModel.apply(StepModel.empty(), {k: "inputEnded", p: 2});
  assert.deepEqual(ended.dialogue, [{k: "inputEnded", p: 2}]);
});

test("the stages begin where a part of the run begins, and the game waits at the positions", () => {
  const stages = run.filter(StepModel.isStage).map((step) => step.l);
  assert.deepEqual(stages, [1, 2, 4, 7, 9, 12, 17, 20, 23, 29]);
  assert.equal(StepModel.isStage({k: "cardMade", p: 2, i: 1}), false);
  assert.equal(StepModel.isStage({k: "blank", p: 1}), false);
  assert.equal(StepModel.isStage({k: "inputEnded", p: 1}), true);
  assert.deepEqual(run.filter(StepModel.waitsForChoice).map((step) => step.l), [21, 24, 25]);
});

// Each step's sentence holds these words, in English and in Korean.
const said = {
  1: ["is a fixed start-up line", "고정된 시작 줄"],
  2: ["Card 1 of 25 of player 1's set is made on the heap", "플레이어 1 세트의 카드 25장 중 1번째가"],
  4: ["Player 1 is being constructed: hand slot 1 of 6", "플레이어 1을 생성하는 중입니다: 플레이어 안의 CCard인 손패 칸 6개 중 1번째"],
  5: ["Player 1's constructor lists card 2 of the 25 it was given: O 7.", "플레이어 1의 생성자가 받은 카드 25장 중 2번째를 나열합니다: O 7."],
  6: ["An empty line in player 1's part of the run.", "실행 중 플레이어 1 부분의 빈 줄입니다."],
  7: ["Player 1's set is listed after its shuffle.", "플레이어 1의 세트를 섞은 뒤 나열합니다."],
  8: ["Player 1's shuffled set, cards 1 to 2: O 3, O 7.", "플레이어 1의 섞은 세트, 1~2번째 카드: O 3, O 7."],
  9: ["push 1 of 25: O 3 at 0xa0 is linked on top: its nodeNext is set to the old top, 0, the end of the chain, and m_top now holds 0xa0.",
    "쌓기 25번 중 1번째: 맨 위에 연결되는 카드는 O 3(0xa0)입니다. 그 nodeNext에는 이전 top 값이, m_top에는 이 카드의 주소가 들어갑니다: nodeNext 0 (체인의 끝), m_top 0xa0."],
  10: ["the old top, 0xa0 (O 3), and m_top now holds 0xb0.", "nodeNext 0xa0 (O 3), m_top 0xb0."],
  11: ["Player 1's 25 cards are all on the stack, O 7 on top.", "플레이어 1의 카드 25장이 모두 스택에 있으며, 맨 위는 O 7입니다."],
  12: ["Player 1, draw 1 of 6: pop reads m_top, 0xb0: the top card, O 7.", "플레이어 1, 뽑기 6번 중 1번째: pop이 m_top 값을 읽습니다: 0xb0. 맨 위 카드는 O 7입니다."],
  13: ["pop reads the top card's nodeNext, 0xa0 (O 3). Nothing has changed yet.", "nodeNext 값을 읽습니다: 0xa0 (O 3). 아직"],
  14: ["makes a local copy of O 7, copying its nodeNext 0xa0 too.", "O 7의 지역 복사본을 만들며, nodeNext 0xa0도 복사합니다."],
  15: ["assigned into hand slot 1: O 7. Not printed before this line: the local copy's nodeNext was set to 0, m_top moved to 0xa0, and the card at 0xb0 was unlinked",
    "손패 1번 칸에 대입됩니다: O 7. 이 줄 앞에서 출력되지 않은 것: 지역 복사본의 nodeNext가 0이 되었고, m_top은 0xa0 값으로 옮겨졌으며, 0xb0의 카드는"],
  16: ["Player 1 has drawn six cards", "플레이어 1이 카드 여섯 장을 뽑았습니다."],
  17: ["Player 1's hand is shown: the heading.", "플레이어 1의 손패를 보여 줍니다: 제목."],
  18: ["Player 1's hand is shown: the label.", "플레이어 1의 손패를 보여 줍니다: 이름표."],
  19: ["Player 1's hand, slot 1: O 7.", "플레이어 1의 손패, 1번째 칸: O 7."],
  20: ["Player 1 is asked to choose one card by its position.", "플레이어 1에게 위치로 카드 한 장을 고르라고 묻습니다."],
  21: ["The positions player 1 may choose from; the game now waits for player 1 to type one.",
    "플레이어 1이 고를 수 있는 위치입니다. 게임은 이제 플레이어 1이 하나를"],
  22: ["The game has read player 1's position and writes an empty line", "게임이 플레이어 1의 위치를 읽고 빈 줄을 출력합니다."],
  24: ["The positions player 2 may choose from; the game now waits for player 2 to type one.",
    "플레이어 2가 고를 수 있는 위치입니다. 게임은 이제 플레이어 2가 하나를"],
  25: ["2 words that player 2 typed were rejected", "플레이어 2가 입력한 단어 2개가 거부되었습니다."],
  29: ["Player 2 attacks first (선공), player 1 second (후공): player 1's chosen card is O 7 (hand slot 1), player 2's is X 7 (hand slots ).",
    "플레이어 2가 선공, 플레이어 1이 후공입니다: 플레이어 1이 고른 카드는 O 7(손패 1번 칸), 플레이어 2는 X 7(손패 번 칸)입니다."],
};

test("each step is said in a sentence in either language, with its values and the right particles", () => {
  run.forEach((step, index) => {
    const [english, korean] = said[step.l] || [];
    if (!english) {
      return;
    }
    assert.ok(StepModel.sentence(before[index], step).includes(english), `line ${step.l}: ${StepModel.sentence(before[index], step)}`);
    const inKorean = inLanguage("ko", () => StepModel.sentence(before[index], step));
    assert.ok(inKorean.includes(korean), `line ${step.l}: ${inKorean}`);
  });
});

test("a player's number takes its own particle, a count its own number", () => {
  const sentence = (step, current = "ko") => inLanguage(current, () => StepModel.sentence(StepModel.empty(), step));
  assert.match(sentence({k: "handSlotMade", p: 2, i: 6}), /^플레이어 2를 생성하는 중입니다: .* 6개 중 6번째가/);
  assert.match(sentence({k: "drawsDone", p: 2}), /^플레이어 2가 카드 여섯 장을/);
  assert.match(sentence({k: "inputEnded", p: 1}), /^플레이어 1이 고르기 전에 입력이 끝났습니다: .*상태 1로/);
  assert.match(sentence({k: "inputEnded", p: 2}, "en"), /^The input ended before player 2 chose: no result; the game exits with status 1\.$/);
  assert.match(sentence({k: "rejections", p: 1, count: 1}, "en"), /^1 word that player 1 typed was rejected;/);
  assert.match(sentence({k: "result", p: 0, r: [9, 2], f: 1}), /^플레이어 1이 선공, 플레이어 2가 후공입니다/);
  assert.match(sentence({k: "blank", p: 0}, "en"), /^An empty line\.$/);
  assert.equal(sentence({k: "blank", p: 0}), "빈 줄입니다.");
  assert.equal(sentence({k: "unknown", p: 1}), "");
  assert.match(sentence({k: "listingRow", p: 2, i: 25, cs: ["X 1"]}, "en"), /^Player 2's shuffled set, card 25: X 1\.$/);
  assert.match(sentence({k: "handRow", p: 2, i: 4, cs: ["X 1", "X 2", "X 3"]}), /^플레이어 2의 손패, 4~6번째 칸: X 1, X 2, X 3\.$/);
  assert.match(sentence({k: "handRow", p: 2, i: 4, cs: ["X 1", "X 2"]}, "en"), /^Player 2's hand, slots 4 to 5: X 1, X 2\.$/);
  // A link to an address no push named.
  assert.match(sentence({k: "push", p: 1, i: 3, c: "O 1", a: "0xc0", b: "0xee"}, "en"), /the old top, 0xee \(\?\), and/);
});

test("a chosen card held in two slots names both", () => {
  const hand = StepModel.empty();
  hand.players[1].hand = ["O 4", "O 9", "O 4"];
  hand.players[2].hand = ["X 5"];
  const result = {k: "result", p: 0, r: [4, 5], f: 2};
  assert.match(StepModel.sentence(hand, result), /O 4 \(hand slots 1 and 3\), player 2's is X 5 \(hand slot 1\)/);
  assert.match(inLanguage("ko", () => StepModel.sentence(hand, result)), /O 4\(손패 1번, 3번 칸\), 플레이어 2는 X 5\(손패 1번 칸\)/);
  assert.deepEqual(StepModel.apply(hand, result).changed.slice(0, 3), [["hand", 1, 0, true], ["hand", 1, 2, true], ["hand", 2, 0, true]]);
});

test("the console's lines: what was typed made visible, rejections counted, the end said", () => {
  const cases = [
    [{k: "typed", t: "a\u0000b\u001f\u007f\u00a0c"}, "a\u2400b\u241f\u2421\u237dc", null],
    [{k: "typed", t: "가 나 \t"}, "가 나 \u2409", null],
    [{k: "rejections", count: 3, t: "bad"}, "3 rejected: bad", "3개 거부됨: bad"],
    [{k: "chose"}, "Player 1's choice is read; the game writes an empty line.", "플레이어 1의 선택을 읽었습니다. 게임은 빈 줄을 출력합니다."],
    [{k: "inputEnded", p: 2}, "Input ended before player 2 chose: exit status 1.", "플레이어 2가 고르기 전에 입력이 끝남: 종료 상태 1."],
    [{k: "prompt", t: "[player 1]"}, "[player 1]", null],
  ];
  for (const [entry, english, korean] of cases) {
    assert.equal(StepModel.dialogueText(entry), english);
    assert.equal(inLanguage("ko", () => StepModel.dialogueText(entry)), korean ?? english);
  }
});
