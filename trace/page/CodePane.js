"use strict";

// The game's own code beside the trace: for the line shown, the statement
// that wrote it, the calls that led there (innermost first, as a debugger's
// call stack), the statements that wrote the line's start and those that
// ran since the line before without printing. The code and where each line
// was written come from the page's data, or from the game's module
// (`CodePane.load`).
const CodePane = (function () {
  const byId = (id) => document.getElementById(id);
  const say = (english, korean) => pageLanguage.say(english, korean);
  const pane = byId("code");
  const toggle = byId("code-toggle");
  const callStack = byId("call-stack");
  const note = byId("code-note");
  const fileName = byId("code-file-name");
  const view = byId("code-view");
  const others = byId("code-others");

  function setText(element, text) {
    if (element.textContent !== text) {
      element.textContent = text;
    }
  }

  let code = null;
  let shownFile = -1;
  let shownStep = null;
  let selectedFrame = 0;

  const place = (index) => CodeMarks.place(code, index);

  // A file is one block of text beside its line numbers, and the marks
  // are bars behind its lines, each as high as a line: a step moves a few
  // bars and scrolls, and lays no line of code out anew. Each file is laid
  // out once, when first shown, and kept laid out while another is shown.
  const sheet = view.appendChild(document.createElement("div"));
  sheet.className = "code-sheet";
  const marks = sheet.appendChild(document.createElement("div"));
  marks.className = "code-marks";
  const lineHeight = 15;
  const fileBlocks = new Map();

  function fileBlock(file) {
    if (!fileBlocks.has(file)) {
      const block = sheet.appendChild(document.createElement("div"));
      block.className = "code-file";
      const lines = CodeMarks.linesOfFile(code, file);
      const numbers = block.appendChild(document.createElement("pre"));
      numbers.className = "code-numbers";
      numbers.setAttribute("aria-hidden", "true");
      numbers.textContent = lines.map((_, at) => at + 1).join("\n");
      block.appendChild(document.createElement("pre")).className = "code-text";
      block.lastChild.textContent = lines.join("\n");
      fileBlocks.set(file, block);
    }
    return fileBlocks.get(file);
  }

  function showFile(file) {
    if (shownFile !== file) {
      if (fileBlocks.has(shownFile)) {
        delete fileBlocks.get(shownFile).dataset.shown;
      }
      shownFile = file;
      fileBlock(file).dataset.shown = "true";
      const [name] = code.files[file];
      view.dataset.file = name;
      setText(fileName, name);
    }
  }

  // The marks wanted, in the order they are laid over each other: each
  // bar is touched only where it differs from what it showed, so that a
  // step in the same statements as the one before restyles none.
  function showMarks(wanted) {
    wanted.forEach(([line, how], at) => {
      const bar = marks.children[at] || marks.appendChild(document.createElement("div"));
      const className = `code-mark ${how}`;
      if (bar.className !== className) {
        bar.className = className;
      }
      if (bar.dataset.line !== String(line)) {
        bar.dataset.line = String(line);
        bar.style.transform = `translateY(${(line - 1) * lineHeight}px)`;
      }
    });
    Array.from(marks.children).slice(wanted.length).forEach((bar) => {
      if (bar.className !== "code-mark unused") {
        bar.className = "code-mark unused";
      }
    });
  }

  // The lines of the file shown that its view, scrolled to `top` and
  // `height` high, does not hold whole, of those marked.
  let shownChain = null;
  let markedLines = [];
  let statementLine = 0;
  function marksOutOfSight(top, height) {
    if (!isOpen()) {
      return [];
    }
    const first = Math.ceil(top / lineHeight) + 1;
    const last = Math.floor((top + height) / lineHeight);
    return markedLines.filter((line) => line < first || line > last);
  }

  // The step's statements and the file shown, which the excerpts' key
  // begins with.
  const statementsShown = () => `${shownStep.x}:${CodeMarks.frameShown(shownChain, selectedFrame)}:${shownFile}`;

  // The marked lines out of the view's sight, under it: those of the file
  // shown and of the other files, and the key they are laid out by. The
  // last worked out are kept, as a step weighs the same ones again while
  // it looks for the view's height.
  let lastExcerpts = {key: "", excerpts: []};
  function excerptsFor(outOfSight) {
    if (!shownChain) {
      return {key: "", excerpts: []};
    }
    const key = `${statementsShown()}:${outOfSight}:${pageLanguage.current}`;
    if (lastExcerpts.key !== key) {
      const depth = CodeMarks.frameShown(shownChain, selectedFrame);
      lastExcerpts = {key, excerpts: CodeMarks.excerpts(code, shownChain, depth, shownFile, outOfSight)};
    }
    return lastExcerpts;
  }

  // Each excerpt is its heading, its lines and a gap where lines are left
  // out, each row one line high.
  const rowText = (line, text) => `${String(line).padStart(4)}  ${text}`;
  const excerptRows = ({name, file, from, lines}) => [file === shownFile
    ? say(`${name}: marked lines out of the view above`, `${name}: 위 창에 보이지 않는 표시된 줄`) : name]
    .concat(lines.flatMap(([line, text], at) => (at > 0 && from.includes(line) ? ["  \u22ee"] : [])
      .concat([rowText(line, text)])));

  let laidOut = [];
  function layOutOthers({key, excerpts}) {
    others.dataset.key = key;
    laidOut = excerpts;
    others.replaceChildren(...excerpts.map((excerpt) => {
      const {file, name, from, lines} = excerpt;
      const block = document.createElement("section");
      block.className = file === shownFile ? "code-excerpt out-of-sight" : "code-excerpt";
      block.dataset.file = name;
      const heading = block.appendChild(document.createElement("code"));
      heading.className = "code-excerpt-name";
      [heading.textContent] = excerptRows(excerpt);
      const rows = block.appendChild(document.createElement("pre")).appendChild(document.createElement("code"));
      lines.forEach(([line, text, how], at) => {
        if (at > 0 && from.includes(line)) {
          rows.appendChild(document.createElement("span")).className = "code-excerpt-gap";
        }
        const row = rows.appendChild(document.createElement("span"));
        row.className = how ? `code-excerpt-line ${how}` : "code-excerpt-line";
        row.dataset.line = String(line);
        row.textContent = rowText(line, text);
      });
      return block;
    }));
    others.hidden = excerpts.length === 0;
  }

  // What the style sheet sets changes only with the window's size (the
  // narrow screen's rules) and the language (its fonts): it is read again
  // only then, and so are the rows' widths, in the excerpts' font.
  const measure = document.createElement("canvas").getContext("2d");
  let styled = {key: ""};
  const rowWidths = new Map();
  const styleKey = () => `${window.innerWidth}x${window.innerHeight}:${pageLanguage.current}`;
  function styleNow() {
    const key = styleKey();
    if (styled.key !== key) {
      const style = getComputedStyle(others);
      styled = {
        key,
        limit: style.maxHeight,
        othersBorder: parseFloat(style.borderTopWidth) || 0,
        viewLeast: parseFloat(getComputedStyle(view).minHeight) || 0,
        // A row's text starts 0.3rem in and overflows it from there: its
        // own padding on the right does not widen what scrolls.
        rowIndent: 0.3 * parseFloat(getComputedStyle(document.documentElement).fontSize),
      };
      if (measure.font !== style.font) {
        measure.font = style.font;
        rowWidths.clear();
      }
    }
    return styled;
  }

  function rowWidth(row) {
    if (!rowWidths.has(row)) {
      rowWidths.set(row, measure.measureText(row).width);
    }
    return rowWidths.get(row);
  }

  // How the view and the excerpts under it share their room, read from
  // the layout once a step, so that what excerpts do to the view's height
  // is worked out and not laid out: the excerpts take the rows they need,
  // up to their own limit, and a sideways scroll bar where a row is wider
  // than they are; the view keeps at least its own least height.
  function roomNow() {
    const shown = !others.hidden;
    const {limit, othersBorder, viewLeast, rowIndent} = styleNow();
    return {
      shared: view.offsetHeight + (shown ? others.offsetHeight : 0),
      viewLeast,
      viewFrame: view.offsetHeight - view.clientHeight,
      othersMost: limit.endsWith("%") ? parseFloat(limit) / 100 * others.parentElement.clientHeight
        : parseFloat(limit) || Infinity,
      othersBorder,
      rowRoom: shown ? others.clientWidth : view.clientWidth,
      rowIndent,
      scrollBar: view.offsetWidth - view.clientWidth,
    };
  }

  function viewHeightWith(excerpts, room) {
    const rows = excerpts.map(excerptRows);
    const count = rows.reduce((sum, block) => sum + block.length, 0);
    if (count === 0) {
      return room.shared - room.viewFrame;
    }
    // A heading is cut short, never wider than the excerpts.
    const widest = Math.max(...rows.flatMap(([, ...lines]) => lines).map(rowWidth));
    const sideways = widest + room.rowIndent > room.rowRoom;
    const wanted = count * lineHeight + room.othersBorder + (sideways ? room.scrollBar : 0);
    const height = Math.min(wanted, room.othersMost, Math.max(0, room.shared - room.viewLeast));
    return room.shared - height - room.viewFrame;
  }

  // Where the view, scrolled to `top` and `height` high, scrolls to hold
  // lines `first` to `last` whole with room around them: two lines, or
  // what the view leaves, as the trace's own panes keep a line in sight.
  const margin = 4;
  function scrollHolding(top, height, first, last) {
    const boxTop = (first - 1) * lineHeight;
    const boxHeight = (last - first + 1) * lineHeight;
    const context = Math.min(2 * boxHeight, (height - boxHeight) / 2);
    if (boxTop < top + context) {
      return boxTop - context - margin;
    }
    if (boxTop + boxHeight > top + height - context) {
      return Math.min(boxTop + boxHeight - height + context + margin, boxTop - context - margin);
    }
    return top;
  }

  // The span of the file shown's marks, from the first to the last, where
  // the view holds it; the statement, with its two lines around, always.
  function scrollToMarks(top, height, limit) {
    const first = Math.min(...markedLines);
    const last = Math.max(...markedLines);
    const spanned = last - first + 1 <= Math.floor(height / lineHeight) ? scrollHolding(top, height, first, last) : top;
    const to = scrollHolding(spanned, height, statementLine, statementLine);
    return Math.max(0, Math.min(limit, to));
  }

  // Where the view, `heightNow` high and scrolled to `top`, scrolls to
  // keep the step's marks in sight, if it does, the excerpts that then
  // hold the rest, and the height they leave the view in `room`: weighed
  // again, a few times at most, where they change the view's height.
  function weigh(keep, top, heightNow, content, room) {
    let height = heightNow;
    let scrolled = top;
    let wanted = null;
    for (let tries = 0; tries < 3; tries += 1) {
      if (keep) {
        scrolled = scrollToMarks(scrolled, height, content - height);
      }
      wanted = excerptsFor(marksOutOfSight(scrolled, height));
      const next = room ? Math.round(viewHeightWith(wanted.excerpts, room)) : height;
      if (next === height) {
        break;
      }
      height = next;
    }
    return {height, scrolled, wanted};
  }

  // What the last weighing read, from which a step foresees its excerpts
  // before anything is laid out; and what a step changes of it: the call
  // stack's height for each count of frames it has shown, and each file's
  // height and the view's frame around it (a sideways scroll bar where a
  // line of the file is wider than the view).
  let lastWeighed = null;
  const callStackHeights = new Map();
  const fileRooms = new Map();
  let roomsStyled = "";

  // The view's place is read from the layout once, as the step left it,
  // and the rest is worked out from there, the excerpts' height included:
  // the view scrolls while reading the layout costs nothing, and excerpts
  // that were not foreseen are laid out with the rest of the frame. A
  // scroll of the reader's own only excerpts anew.
  let stepToKeep = false;
  let heightWeighed = -1;
  function showOthers() {
    const keep = stepToKeep && statementLine > 0 && isOpen();
    stepToKeep = false;
    const weighed = Boolean(shownChain) && isOpen();
    const top = weighed ? view.scrollTop : 0;
    const heightNow = weighed ? view.clientHeight : 0;
    const content = weighed ? view.scrollHeight : 0;
    const room = weighed ? roomNow() : null;
    if (weighed) {
      // Read under another window's size or language, they are all stale.
      if (roomsStyled !== styled.key) {
        roomsStyled = styled.key;
        callStackHeights.clear();
        fileRooms.clear();
      }
      callStackHeights.set(shownChain.f.length, callStack.offsetHeight);
      fileRooms.set(shownFile, {content, viewFrame: room.viewFrame});
    }
    const {height, scrolled, wanted} = weigh(keep, top, heightNow, content, room);
    // A view that grows less tall can scroll further only once laid out.
    const scrollNow = scrolled <= content - heightNow;
    if (scrolled !== top && scrollNow) {
      view.scrollTop = scrolled;
    }
    if (keep && view.scrollLeft > 0) {
      view.scrollLeft = 0;
    }
    if (others.dataset.key !== wanted.key) {
      layOutOthers(wanted);
    }
    if (scrolled !== top && !scrollNow) {
      view.scrollTop = scrolled;
    }
    heightWeighed = height;
    lastWeighed = weighed ? {top: scrolled, room, frames: shownChain.f.length} : null;
    return height;
  }

  // A step's excerpts, laid out with the step rather than after a read
  // of its layout: the view's room is the one last read, changed by
  // what the step's file and call stack take, as they were last read. The
  // next frame's weighing finds them right, as it mostly does, or lays
  // them out again.
  function foreseeOthers() {
    const last = lastWeighed;
    const frames = shownChain.f.length;
    const file = fileRooms.get(shownFile);
    if (!last || !isOpen() || !file || roomsStyled !== styleKey() || !callStackHeights.has(frames)) {
      return false;
    }
    const room = {...last.room, viewFrame: file.viewFrame,
      shared: last.room.shared + callStackHeights.get(last.frames) - callStackHeights.get(frames)};
    // The frame weighs from the height these excerpts leave the view: the
    // excerpts foreseen are those that weigh the same from there.
    let height = Math.round(viewHeightWith(laidOut, room));
    let wanted = null;
    for (let tries = 0; tries < 3; tries += 1) {
      // The view scrolls no further than the file's foot.
      const top = Math.max(0, Math.min(last.top, file.content - height));
      const weighed = weigh(statementLine > 0, top, height, file.content, room);
      wanted = weighed.wanted;
      if (weighed.height === height) {
        break;
      }
      height = weighed.height;
    }
    if (others.dataset.key !== wanted.key) {
      layOutOthers(wanted);
    }
    return true;
  }

  // The marks are weighed once a frame, in the frame that draws the step,
  // while the layout the step wrote is read at no cost: first foreseen,
  // for the last of the steps since the frame before, before anything
  // reads the layout. The view's height that they were weighed against is
  // kept in the document, so that a foresight gone wrong, which costs the
  // frame another layout, shows.
  let othersFrame = 0;
  let stepToForesee = false;
  function showOthersSoon() {
    if (othersFrame === 0) {
      othersFrame = window.requestAnimationFrame(() => {
        othersFrame = 0;
        if (stepToForesee) {
          stepToForesee = false;
          foreseeOrDropOwn();
        }
        view.dataset.foreseenHeight = String(showOthers());
      });
    }
  }

  // A step with other statements whose excerpts cannot be foreseen drops
  // the file shown's excerpt, so that its marks are weighed against the
  // whole view.
  function foreseeOrDropOwn() {
    const own = others.querySelector(".out-of-sight");
    if (shownChain && !foreseeOthers() && own && !others.dataset.key.startsWith(`${statementsShown()}:`)) {
      own.remove();
      others.dataset.key = "";
    }
  }

  function showStepSoon() {
    stepToKeep = true;
    stepToForesee = true;
    showOthersSoon();
  }
  view.addEventListener("scroll", showOthersSoon);
  // A new size moves the lines: the step's marks are brought back into
  // sight before the frame is drawn, unless the size is the one they were
  // weighed against, give or take the pixel that the layout rounds to.
  if (window.ResizeObserver) {
    new ResizeObserver(([entry]) => {
      if (Math.abs(entry.contentRect.height - heightWeighed) > 1) {
        stepToKeep = true;
        showOthers();
      }
    }).observe(view);
  }

  // A frame: its function and its place are the code's own names; the
  // count of the loop it stands in is in words.
  function showCallStack(chain) {
    while (callStack.children.length < chain.f.length) {
      const item = callStack.appendChild(document.createElement("li"));
      const button = item.appendChild(document.createElement("button"));
      button.type = "button";
      button.dataset.depth = String(callStack.children.length - 1);
      button.appendChild(document.createElement("code")).className = "frame-function";
      button.appendChild(document.createElement("span")).className = "frame-loop";
      button.appendChild(document.createElement("code")).className = "frame-place";
    }
    Array.from(callStack.children).forEach((item, depth) => {
      const hidden = depth >= chain.f.length;
      if (item.hidden !== hidden) {
        item.hidden = hidden;
      }
      if (hidden) {
        return;
      }
      const button = item.firstChild;
      const [functionText, loopText, placeText] = button.children;
      const at = place(chain.f[depth]);
      setText(functionText, `#${depth} ${at.name}`);
      setText(loopText, CodeMarks.loopText(chain, depth, shownStep.xn));
      setText(placeText, at.where);
      if (depth !== selectedFrame) {
        button.removeAttribute("aria-current");
      } else if (!button.hasAttribute("aria-current")) {
        button.setAttribute("aria-current", "true");
      }
    });
  }

  // A line the game's code as shipped never writes: no statement is
  // marked and none named.
  function showUnmapped() {
    pane.dataset.chain = "";
    shownChain = null;
    statementLine = 0;
    markedLines = [];
    showMarks([]);
    showStepSoon();
    Array.from(callStack.children).forEach((item) => {
      item.hidden = true;
    });
    setText(note, say("The game's code as shipped never writes this line. A recording of the changed program (cardgame-trace record) shows its own code here.",
      "배포된 게임의 코드는 이 줄을 출력하지 않습니다. 바꾼 프로그램의 기록(cardgame-trace record)이 있으면 여기에 그 프로그램 자신의 코드가 나옵니다."));
  }

  // The code for the step shown, the frame chosen scrolled into sight. A
  // step that shows the same statements as the one before, as the turns
  // of a loop do, changes only the loop's count.
  let shownKey = "";
  function show() {
    if (!code || !shownStep) {
      return;
    }
    if (shownStep.x === undefined) {
      shownKey = "";
      showUnmapped();
      return;
    }
    const chain = code.chains[shownStep.x];
    pane.dataset.chain = String(shownStep.x);
    const depth = CodeMarks.frameShown(chain, selectedFrame);
    if (!code.files.length) {
      return;
    }
    const key = `${shownStep.x}:${depth}:${shownStep.k}:${pageLanguage.current}:${isOpen()}`;
    if (key !== shownKey) {
      shownKey = key;
      showStatements(chain, depth);
    }
    showCallStack(chain);
  }

  function showStatements(chain, depth) {
    showFile(CodeMarks.fileShown(code, chain, depth));
    const wanted = CodeMarks.marks(code, chain, depth, shownFile);
    showMarks(wanted);
    statementLine = wanted.length ? wanted[wanted.length - 1][0] : 0;
    shownChain = chain;
    markedLines = Array.from(new Set(wanted.map(([marked]) => marked)));
    // Where the input ended the statement wrote no line of the trace but
    // the game's line on standard error.
    const inputEnded = () => say("This statement wrote the game's line on standard error: the input ended.",
      "이 문장이 게임의 표준 오류 줄을 출력했습니다: 입력이 끝났습니다.");
    const endings = {
      inputEnded,
      inputEndedNotice: inputEnded,
      stopped: () => say("The program stopped at this statement.", "프로그램이 이 문장에서 멈췄습니다."),
    };
    const ended = endings[shownStep.k] ? endings[shownStep.k]() + " " : "";
    setText(note, ended + CodeMarks.note(code, chain));
    showStepSoon();
  }

  function follow() {
    const index = StepThrough.shownIndex();
    shownStep = index >= 0 ? StepThrough.step(index) : null;
    selectedFrame = 0;
    show();
  }

  callStack.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (button) {
      selectedFrame = Number(button.dataset.depth);
      show();
    }
  });
  // A section that opens: open beside the trace on a wide screen, closed
  // under it on a narrow one until asked for.
  function isOpen() {
    return pane.dataset.open === "true";
  }

  function setOpen(open) {
    pane.dataset.open = String(open);
    toggle.setAttribute("aria-expanded", String(open));
    show();
  }

  toggle.addEventListener("click", () => setOpen(!isOpen()));
  const narrow = window.matchMedia("(max-width: 760px)");
  if (narrow.matches) {
    setOpen(false);
  }
  narrow.addEventListener("change", () => setOpen(!narrow.matches));
  StepThrough.onShow(follow);
  pageLanguage.onChange(show);

  function load(data) {
    code = data;
    shownKey = "";
    lastExcerpts = {key: "", excerpts: []};
    lastWeighed = null;
    roomsStyled = "";
    shownFile = -1;
    fileBlocks.forEach((block) => block.remove());
    fileBlocks.clear();
    follow();
  }

  const data = byId("code-data");
  if (data) {
    load(JSON.parse(data.textContent));
  }

  return {load};
}());
