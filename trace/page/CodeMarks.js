"use strict";

// What the code beside the trace shows for a step, decided without a
// document: the frame chosen, the marks over the file shown, the count of
// the loop a frame stands in and the note that names the statements. A
// step's chain (`code.chains[step.x]`) names its statements by place:
// `f` the frames, the statement that wrote the line first and `main`
// last; `b` those that wrote the line's start; `s` those that ran since
// the line before, printing nothing; `t`, where there are any, those that
// may also have run, by what was typed, which a trace does not hold; `lf`,
// `lk` and `lt` the frame that
// loops, what it counts and how many times. A recorded run's chain has
// `r` in place of `b` and `s`: each statement that ran since the line
// before, printing or not, with how often, [place, count]; and where no
// statement of the program's own files was running as it wrote the line,
// no frames.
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
  // chain shorter than that; -1 where it has none.
  function frameShown(chain, chosen) {
    return Math.min(chosen, chain.f.length - 1);
  }

  const ranPlaces = (chain) => (chain.r || []).map(([index]) => index);

  // The file to show: the frame's, or where a chain has no frames, that of
  // the statement that ran last.
  function fileShown(code, chain, depth) {
    if (depth >= 0) {
      return place(code, chain.f[depth]).file;
    }
    const ran = ranPlaces(chain);
    return ran.length ? place(code, ran[ran.length - 1]).file : 0;
  }

  // The marks over `file`, each [line, how], in the order they are laid
  // over each other: what ran unprinted, what the input may have run, what
  // began the line, the calls,
  // the statement that wrote it, and last the frame shown.
  function marks(code, chain, depth, file) {
    return [[chain.s.concat(ranPlaces(chain)), "silent"], [chain.t || [], "typed"], [chain.b, "begun"],
            [chain.f.slice(1), "calling"], [chain.f.slice(0, 1), "wrote"],
            [depth >= 0 ? [chain.f[depth]] : [], "chosen-frame"]]
      .flatMap(([places, how]) => places.map((index) => place(code, index))
        .filter((at) => at.file === file).map((at) => [at.line, how]));
  }

  // A file's lines, split once for all the steps that excerpt it.
  const splitFiles = new WeakMap();
  function linesOfFile(code, file) {
    if (!splitFiles.has(code)) {
      splitFiles.set(code, code.files.map(([, source]) => source.replace(/\n$/, "").split("\n")));
    }
    return splitFiles.get(code)[file];
  }

  // `file`'s lines `wanted`, each with a line of the file around it, runs
  // that touch joined: {file, name, from: [first line of each run],
  // lines: [[line, text, how]]}, `how` the mark laid last, "" for a line
  // around.
  function excerptOf(code, chain, depth, file, wanted) {
    const text = linesOfFile(code, file);
    const how = new Map(marks(code, chain, depth, file));
    const shown = new Set();
    wanted.forEach((line) => [line - 1, line, line + 1]
      .filter((around) => around >= 1 && around <= text.length).forEach((around) => shown.add(around)));
    const lines = Array.from(shown).sort((a, b) => a - b).map((line) => [line, text[line - 1], how.get(line) || ""]);
    const from = lines.filter(([line], at) => at === 0 || lines[at - 1][0] !== line - 1).map(([line]) => line);
    return {file, name: code.files[file][0], from, lines};
  }

  // The marks that the view of the file shown does not hold, so that none
  // is out of sight: for each other file where a statement began the line
  // or ran before it, in the order the chain names them, all its marked
  // lines (a file only called from is in the call stack); then the file
  // shown's marked lines in `outOfSight`.
  function excerpts(code, chain, depth, shownFile, outOfSight = []) {
    const files = [];
    [chain.b, chain.s, chain.t || [], ranPlaces(chain)].forEach((places) => places.forEach((index) => {
      const {file} = place(code, index);
      if (file !== shownFile && !files.includes(file)) {
        files.push(file);
      }
    }));
    const others = files.map((file) => excerptOf(code, chain, depth, file,
      marks(code, chain, depth, file).map(([line]) => line)));
    return outOfSight.length ? others.concat([excerptOf(code, chain, depth, shownFile, outOfSight)]) : others;
  }

  // The count of the loop the frame at `depth` stands in, in words; `count`
  // is how far the loop had come at the step.
  function loopText(chain, depth, count) {
    return depth === chain.lf ? loopWords[chain.lk](count, chain.lt) : "";
  }

  // "CDeck.cpp:46, 47; CCard.cpp:12": the lines of each file, in the
  // chain's order.
  // With `counts`, each line that ran more than once says how often:
  // "CDeck.cpp:13 (25 times), 14".
  function linesOf(code, places, counts = []) {
    const byFile = new Map();
    places.forEach((index, at) => {
      const {file, line} = place(code, index);
      const name = code.files[file][0];
      const shown = counts[at] > 1 ? say(`${line} (${counts[at]} times)`, `${line}(${counts[at]}번)`)
        : String(line);
      byFile.set(name, (byFile.get(name) || []).concat(shown));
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
    if (chain.t && chain.t.length) {
      parts.push(say(`By what was typed, may also have run: ${linesOf(code, chain.t)} (dotted).`,
        `입력한 내용에 따라 앞 줄 뒤로 실행되었을 수도 있는 문장: ${linesOf(code, chain.t)}(점 테두리).`));
    }
    if (chain.r && chain.r.length) {
      const ran = linesOf(code, ranPlaces(chain), chain.r.map(([, count]) => count));
      // The counts' brackets come first, so the note's own come before them.
      parts.push(say(`Ran since the line before (dashed): ${ran}.`, `앞 줄 뒤로 실행된 문장(점선): ${ran}.`));
    }
    if (!chain.f.length) {
      parts.unshift(say("No statement of the program's own files was running when this line left it.",
        "이 줄이 출력될 때 실행 중이던 프로그램 자체 파일의 문장은 없습니다."));
    }
    return parts.join(" ");
  }

  return {place, frameShown, fileShown, marks, linesOfFile, excerpts, loopText, note};
}());
