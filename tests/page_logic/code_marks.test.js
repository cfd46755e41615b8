"use strict";

// What the code beside the trace marks, counts and says for a step.
const test = require("node:test");
const assert = require("node:assert/strict");
const {load, inLanguage} = require("./page_scripts.js");

const CodeMarks = load("trace/page/CodeMarks.js");

// Two files; a line written by draw() in CDeck.cpp, called from
// getSixCard() in the same file, called from main() in Main.cpp. Its start
// was written in Main.cpp, and since the line before one statement ran in
// each file and another in CDeck.cpp, printing nothing.
const code = {
  files: [["src/Main.cpp", ""], ["src/CDeck.cpp", ""]],
  places: [
    ["main", 0, 40], ["getSixCard", 1, 12], ["draw", 1, 30], ["main", 0, 38],
    ["draw", 1, 27], ["main", 0, 36], ["draw", 1, 28],
  ],
};
const chain = {f: [2, 1, 0], b: [3], s: [4, 5, 6], lf: 1, lk: "draw", lt: 6};

test("a place is its function, file and line, and file:line", () => {
  assert.deepEqual(CodeMarks.place(code, 1), {name: "getSixCard", file: 1, line: 12, where: "src/CDeck.cpp:12"});
});

test("the frame shown is the one chosen, or the outermost of a shorter chain", () => {
  assert.deepEqual([0, 1, 2, 3, 9].map((chosen) => CodeMarks.frameShown(chain, chosen)), [0, 1, 2, 2, 2]);
});

test("each file shown has the marks of its own statements, every caller among them, the frame shown last", () => {
  const cases = [
    [0, 1, [[27, "silent"], [28, "silent"], [12, "calling"], [30, "wrote"], [30, "chosen-frame"]]],
    [1, 1, [[27, "silent"], [28, "silent"], [12, "calling"], [30, "wrote"], [12, "chosen-frame"]]],
    [2, 0, [[36, "silent"], [38, "begun"], [40, "calling"], [40, "chosen-frame"]]],
    [0, 0, [[36, "silent"], [38, "begun"], [40, "calling"]]],
  ];
  for (const [depth, file, marks] of cases) {
    assert.deepEqual(CodeMarks.marks(code, chain, depth, file), marks, `frame ${depth}, file ${file}`);
  }
  assert.deepEqual(CodeMarks.marks(code, {f: [5], b: [], s: []}, 0, 1), []);
});

// The marks of the other files shown where they stand, without a click.
test("the other files' marks are excerpted with a line around each, runs that touch joined", () => {
  const sources = {
    files: [["src/Main.cpp", Array.from({length: 45}, (_, at) => `main ${at + 1}`).join("\n") + "\n"],
            ["src/CDeck.cpp", Array.from({length: 30}, (_, at) => `deck ${at + 1}`).join("\n") + "\n"]],
    places: code.places,
  };
  assert.deepEqual(CodeMarks.excerpts(sources, chain, 0, 1), [{
    file: 0, name: "src/Main.cpp", from: [35],
    lines: [[35, "main 35", ""], [36, "main 36", "silent"], [37, "main 37", ""], [38, "main 38", "begun"],
            [39, "main 39", ""], [40, "main 40", "calling"], [41, "main 41", ""]],
  }]);
  const [deck] = CodeMarks.excerpts(sources, chain, 2, 0);
  assert.equal(deck.name, "src/CDeck.cpp");
  assert.deepEqual(deck.from, [11, 26], "a run for the call at 12, one for 27 to 30 at the file's end");
  assert.deepEqual(deck.lines.map(([line, , how]) => [line, how]),
    [[11, ""], [12, "calling"], [13, ""], [26, ""], [27, "silent"], [28, "silent"], [29, ""], [30, "wrote"]]);
  assert.deepEqual(CodeMarks.excerpts(sources, {f: [2], b: [], s: [4]}, 0, 1), [], "one file, nothing else");
  const atTheTop = {files: sources.files, places: [["draw", 1, 30], ["main", 0, 1]]};
  assert.deepEqual(CodeMarks.excerpts(atTheTop, {f: [0], b: [], s: [1]}, 0, 1)[0].lines,
    [[1, "main 1", "silent"], [2, "main 2", ""]], "no line before the file's first");
  assert.deepEqual(CodeMarks.excerpts(sources, {f: [2, 0], b: [], s: [4]}, 0, 1), [],
    "a file only called from is in the call stack");
});

test("the file shown's marks that its view does not hold come after the other files'", () => {
  const sources = {
    files: [["src/Main.cpp", Array.from({length: 45}, (_, at) => `main ${at + 1}`).join("\n") + "\n"],
            ["src/CDeck.cpp", Array.from({length: 30}, (_, at) => `deck ${at + 1}`).join("\n") + "\n"]],
    places: code.places,
  };
  const [main, deck] = CodeMarks.excerpts(sources, chain, 0, 1, [12]);
  assert.equal(deck.name, "src/CDeck.cpp");
  assert.deepEqual(deck.lines.map(([line, , how]) => [line, how]), [[11, ""], [12, "calling"], [13, ""]],
    "only the lines out of sight, each with the mark it has in the view");
  assert.equal(main.name, "src/Main.cpp");
  assert.deepEqual(CodeMarks.excerpts(sources, chain, 0, 1, []).map(({name}) => name), ["src/Main.cpp"],
    "the file shown is not excerpted where its view holds every mark");
});

test("only the frame that loops counts, in words for what it counts", () => {
  assert.deepEqual([0, 1, 2].map((depth) => CodeMarks.loopText(chain, depth, 4)), ["", "draw 4 of 6", ""]);
  const words = [
    ["push", 25, "push 3 of 25", "쌓기 25번 중 3번째"],
    ["draw", 6, "draw 3 of 6", "뽑기 6번 중 3번째"],
    ["card", 25, "card 3 of 25", "카드 25장 중 3번째"],
    ["handCard", 6, "hand card 3 of 6", "손패 카드 6장 중 3번째"],
    ["nextRowCard", 25, "card 3 of 25, which begins the next row", "카드 25장 중 3번째, 다음 줄을 시작하는 카드"],
    ["nextRowHandCard", 6, "hand card 3 of 6, which begins the next row",
     "손패 카드 6장 중 3번째, 다음 줄을 시작하는 카드"],
  ];
  for (const [kind, total, english, korean] of words) {
    const looping = {f: [0], lf: 0, lk: kind, lt: total};
    assert.equal(CodeMarks.loopText(looping, 0, 3), english);
    assert.equal(inLanguage("ko", () => CodeMarks.loopText(looping, 0, 3)), korean);
  }
});

test("the note names the lines that began the line and those that ran unprinted, file by file", () => {
  assert.equal(CodeMarks.note(code, chain),
    "The start of this line was written by src/Main.cpp:38 (underlined). " +
    "Ran since the line before, printing nothing: src/CDeck.cpp:27, 28; src/Main.cpp:36 (dashed).");
  assert.equal(inLanguage("ko", () => CodeMarks.note(code, chain)),
    "이 줄의 앞부분을 출력한 문장: src/Main.cpp:38(밑줄). " +
    "앞 줄 뒤로 아무것도 출력하지 않고 실행된 문장: src/CDeck.cpp:27, 28; src/Main.cpp:36(점선).");
  assert.equal(CodeMarks.note(code, {f: [2], b: [], s: [6, 4]}),
    "Ran since the line before, printing nothing: src/CDeck.cpp:28, 27 (dashed).");
  assert.equal(CodeMarks.note(code, {f: [2], b: [3], s: []}),
    "The start of this line was written by src/Main.cpp:38 (underlined).");
  assert.equal(CodeMarks.note(code, {f: [2], b: [], s: []}), "");
});

// What only some input runs: the trace cannot tell whether it ran.
test("what the typed input may have run is marked and named apart from what surely ran", () => {
  const reading = {f: [2], b: [], s: [4], t: [6]};
  assert.deepEqual(CodeMarks.marks(code, reading, 0, 1),
    [[27, "silent"], [28, "typed"], [30, "wrote"], [30, "chosen-frame"]]);
  assert.equal(CodeMarks.note(code, reading),
    "Ran since the line before, printing nothing: src/CDeck.cpp:27 (dashed). " +
    "By what was typed, may also have run: src/CDeck.cpp:28 (dotted).");
  assert.equal(inLanguage("ko", () => CodeMarks.note(code, reading)),
    "앞 줄 뒤로 아무것도 출력하지 않고 실행된 문장: src/CDeck.cpp:27(점선). " +
    "입력한 내용에 따라 앞 줄 뒤로 실행되었을 수도 있는 문장: src/CDeck.cpp:28(점 테두리).");
});

// A recorded run's chain: every statement that ran since the line before,
// with how often, and no frames where none of the program's own files was
// running as the line left it.
test("a recorded line marks and counts all that ran, and shows a file even without frames", () => {
  const recorded = {f: [2, 0], b: [], s: [], r: [[4, 25], [6, 1], [5, 2]]};
  assert.deepEqual(CodeMarks.marks(code, recorded, 0, 1),
    [[27, "silent"], [28, "silent"], [30, "wrote"], [30, "chosen-frame"]]);
  assert.equal(CodeMarks.note(code, recorded),
    "Ran since the line before (dashed): src/CDeck.cpp:27 (25 times), 28; src/Main.cpp:36 (2 times).");
  assert.equal(inLanguage("ko", () => CodeMarks.note(code, recorded)),
    "앞 줄 뒤로 실행된 문장(점선): src/CDeck.cpp:27(25번), 28; src/Main.cpp:36(2번).");
  const frameless = {f: [], b: [], s: [], r: [[4, 1], [5, 1]]};
  assert.equal(CodeMarks.frameShown(frameless, 0), -1);
  assert.equal(CodeMarks.fileShown(code, frameless, -1), 0, "the file of the statement that ran last");
  assert.deepEqual(CodeMarks.marks(code, frameless, -1, 0), [[36, "silent"]]);
  assert.match(CodeMarks.note(code, frameless), /^No statement of the program's own files was running/);
});
