"use strict";

// What the code beside the trace shows for a step, decided without a
// document: the frame chosen, the marks over the file shown, the count of
// the loop a frame stands in and the note that names the statements. A
// step's chain (`code.chains[step.x]`) names its statements by place:
// `f` the frames, the statement that wrote the line first and `main`
// last; `b` those that wrote the line's start; `s` those that ran since
// the line before, printing nothing; `lf`, `lk` and `lt` the frame that
// loops, what it counts and how many times.
const CodeMarks = (function () {
  const say = (english, korean) => pageLanguage.say(english, korean);

  const loopWords = {
    push: (n, of) => say(`push ${n} of ${of}`, `쌓기 ${of}번 중 ${n}번째`),
    draw: (n, of) => say(`draw ${n} of ${of}`, `뽑기 ${of}번 중 ${n}번째`),
    card: (n, of) => say(`card ${n} of ${of}`, `카드 ${of}장 중 ${n}번째`),
    handCard: (n, of) => say(`hand card ${n} of ${of}`, `손패 카드 ${of}장 중 ${n}번째`),
    // A row of cards ends where the loop's turn for the next card begins it.
    nextRowCard: (n, of) => say(`card ${n} of ${of}, which begins the next row`,
      `카드 ${of}장 중 ${n}번째, 다음 줄을 시작하는 카드`),
    nextRowHandCard: (n, of) => say(`hand card ${n} of ${of}, which begins the next row`,
      `손패 카드 ${of}장 중 ${n}번째, 다음 줄을 시작하는 카드`),
  };

  // A statement: its function, file and line, and `file:line`.
  function place(code, index) {
    const [name, file, line] = code.places[index];
    return {name, file, line, where: `${code.files[file][0]}:${line}`};
  }

  // The depth of the frame shown: the one chosen, or the outermost of a
  // chain shorter than that.
  function frameShown(chain, chosen) {
    return Math.min(chosen, chain.f.length - 1);
  }

  // The marks over `file`, each [line, how], in the order they are laid
  // over each other: what ran unprinted, what began the line, the calls,
  // the statement that wrote it, and last the frame shown.
  function marks(code, chain, depth, file) {
    return [[chain.s, "silent"], [chain.b, "begun"], [chain.f.slice(1), "calling"],
            [chain.f.slice(0, 1), "wrote"], [[chain.f[depth]], "chosen-frame"]]
      .flatMap(([places, how]) => places.map((index) => place(code, index))
        .filter((at) => at.file === file).map((at) => [at.line, how]));
  }

  // The count of the loop the frame at `depth` stands in, in words; `count`
  // is how far the loop had come at the step.
  function loopText(chain, depth, count) {
    return depth === chain.lf ? loopWords[chain.lk](count, chain.lt) : "";
  }

  // "CDeck.cpp:46, 47; CCard.cpp:12": the lines of each file, in the
  // chain's order.
  function linesOf(code, places) {
    const byFile = new Map();
    places.map((index) => place(code, index)).forEach((at) => {
      const name = code.files[at.file][0];
      byFile.set(name, (byFile.get(name) || []).concat(at.line));
    });
    return Array.from(byFile, ([name, lines]) => `${name}:${lines.join(", ")}`).join("; ");
  }

  function note(code, chain) {
    const parts = [];
    if (chain.b.length) {
      parts.push(say(`The start of this line was written by ${linesOf(code, chain.b)} (underlined).`,
        `이 줄의 앞부분을 출력한 문장: ${linesOf(code, chain.b)}(밑줄).`));
    }
    if (chain.s.length) {
      parts.push(say(`Ran since the line before, printing nothing: ${linesOf(code, chain.s)} (dashed).`,
        `앞 줄 뒤로 아무것도 출력하지 않고 실행된 문장: ${linesOf(code, chain.s)}(점선).`));
    }
    return parts.join(" ");
  }

  return {place, frameShown, marks, loopText, note};
}());
