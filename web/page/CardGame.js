"use strict";

// Plays the game in the page: the program itself, compiled to WebAssembly,
// reads what the player types or clicks as its standard input, and each
// time it waits or ends, the trace reader's walk (the same module, another
// instance) turns what it printed so far into steps for the step-through
// view, which then steps along them.
const CardGame = (function () {
  const byId = (id) => document.getElementById(id);
  const game = byId("game");
  const seedField = byId("seed");
  const inputField = byId("input");
  const endButton = byId("end-input");
  const followButton = byId("follow");
  const saveButton = byId("save");
  const status = byId("status");
  const note = byId("game-note");
  const stderr = byId("stderr");
  const hands = [byId("hand-1"), byId("hand-2")];
  const say = pageLanguage.say;

  // Each message is kept as what writes it, so that another language
  // writes it anew.
  const writers = new Map();
  function writeText(element, write) {
    writers.set(element, write);
    element.textContent = write();
  }
  pageLanguage.onChange(() => writers.forEach((write, element) => {
    element.textContent = write();
  }));

  const stepEvery = 25;
  const encoder = new TextEncoder();
  const errorText = new TextDecoder("euc-kr");

  const wasmBytes = Uint8Array.from(atob(byId("game-wasm").textContent.trim()), (c) => c.charCodeAt(0));
  const compiled = WebAssembly.compile(wasmBytes);

  // An instance of the module; `streams` takes its standard streams.
  function instance(streams) {
    return createCardGame(Object.assign({
      instantiateWasm(imports, receive) {
        compiled
          .then((module) => WebAssembly.instantiate(module, imports).then((made) => receive(made, module)))
          .catch(failed);
        return {};
      },
      // Where the game's data lands depends on its environment: pinned, it
      // lands at the same addresses whatever the browser's language.
      preRun: [(module) => {
        module.ENV.LANG = "C.UTF-8";
        module.ENV._ = "./cardgame";
      }],
    }, streams));
  }

  function failed(error) {
    game.dataset.state = "failed";
    writeText(note, () => say(`The game could not run here: ${error}`, `이 브라우저에서는 게임을 실행할 수 없습니다: ${error}`));
  }

  function concat(chunks) {
    const joined = new Uint8Array(chunks.reduce((length, chunk) => length + chunk.length, 0));
    let at = 0;
    chunks.forEach((chunk) => {
      joined.set(chunk, at);
      at += chunk.length;
    });
    return joined;
  }

  // The reader's walk over the bytes printed so far, in an instance that
  // never runs the game.
  const walker = instance({gameOutput() {}, gameInput: (room, deliver) => deliver(new Uint8Array(0))});
  walker.then((module) => CodePane.load(JSON.parse(module.UTF8ToString(module._cardgame_code()))));
  // What the game wrote to standard error, in the page's language: in
  // Korean as the game's own catalog has each message, or as written
  // where it has none.
  function inKorean(text) {
    return walker.then((module) => text.split("\n").map((line) => {
      const found = line ? module.ccall("cardgame_korean", "number", ["string"], [line]) : 0;
      return found ? module.UTF8ToString(found) : line;
    }).join("\n"));
  }
  function showErrors(current) {
    const written = errorText.decode(concat(current.errors));
    const shown = (korean) => say(`Standard error: ${written}`, `표준 오류: ${korean}`);
    writeText(stderr, () => shown(written));
    stderr.hidden = false;
    // The answers come in the order asked, so the last is the whole.
    inKorean(written).then((korean) => {
      if (run === current) {
        writeText(stderr, () => shown(korean));
      }
    });
  }

  function walk(bytes, ended) {
    return walker.then((module) => {
      const at = module._malloc(Math.max(1, bytes.length));
      if (at === 0) {
        throw new Error("the trace reader ran out of memory");
      }
      module.HEAPU8.set(bytes, at);
      const answer = JSON.parse(module.UTF8ToString(module._cardgame_walk(at, bytes.length, ended ? 1 : 0)));
      module._free(at);
      return answer;
    });
  }

  // One game: its output, its input not yet read, and the read waiting.
  let run = null;

  // The player the game waits for, 0 when it waits for none. A hand's
  // buttons choose only while the view shows that hand's cards: a slot
  // that shows no card chooses nothing.
  let playerWaitedFor = 0;
  function setChoosable(player) {
    playerWaitedFor = player;
    showChoosable();
  }

  // Looking back, the view shows the hand as it was then: nothing there
  // can be chosen, and the note says how to return.
  const isLookingBack = () => StepThrough.shownIndex() < StepThrough.count() - 1;

  function showChoosable() {
    const lookingBack = isLookingBack();
    hands.forEach((hand, index) => {
      const open = playerWaitedFor === index + 1 && !lookingBack;
      const choose = open ? "open" : "closed";
      if (hand.dataset.choose !== choose) {
        hand.dataset.choose = choose;
      }
      hand.querySelectorAll("li").forEach((slot) => {
        const button = slot.querySelector("button");
        const disabled = !open || !slot.dataset.card;
        if (button && button.disabled !== disabled) {
          button.disabled = disabled;
        }
      });
    });
  }
  function showWaitingNote() {
    const player = playerWaitedFor;
    if (player === 0) {
      return;
    }
    if (isLookingBack()) {
      writeText(note, () => say(`The game waits for player ${player} to choose. You are looking back at an earlier line: "Last" or "Follow the game" returns to the question.`,
        `게임이 플레이어 ${player}의 선택을 기다립니다. 지금은 앞의 줄을 다시 보고 있습니다: "마지막"이나 "게임 따라가기"를 누르면 질문으로 돌아갑니다.`));
    } else {
      writeText(note, () => say(`The game waits for player ${player} to choose: click a card of player ${player}'s hand, or type a position and press Enter. In the input field, ↓ goes to the cards.`,
        `게임이 플레이어 ${player}의 선택을 기다립니다: 플레이어 ${player}의 손패에서 카드를 누르거나, 위치를 입력하고 Enter 키를 누르세요. 입력 칸에서 ↓ 키를 누르면 카드로 갑니다.`));
    }
  }
  // A card that had the focus and is gone, as when the view moved to a
  // line before the hand was drawn, hands the focus to the field rather
  // than to nothing.
  let focusedCard = null;
  hands.forEach((hand) => hand.addEventListener("focusin", (event) => {
    focusedCard = event.target;
  }));
  StepThrough.onShow(() => {
    showChoosable();
    showWaitingNote();
    if (focusedCard && document.activeElement !== focusedCard) {
      if (document.activeElement === document.body && !inputField.disabled) {
        inputField.focus();
      }
      focusedCard = null;
    }
  });

  function setInputOpen(open) {
    inputField.disabled = !open;
    endButton.disabled = !open;
  }

  // The player the game asks: the one its last line is about.
  function playerAsked(steps) {
    const last = steps[steps.length - 1];
    return last && StepModel.waitsForChoice(last) ? last.p : 0;
  }

  // The Korean lines as the browser's own decoder reads the bytes the game
  // printed, CP949 ("euc-kr" in a browser) as at a Korean console. The
  // others keep the reader's text, which names each pointer's card.
  const korean = new TextDecoder("euc-kr");
  function showKoreanAsPrinted(steps, bytes) {
    const lines = [];
    for (let start = 0; start < bytes.length;) {
      const end = bytes.indexOf(10, start);
      const stop = end < 0 ? bytes.length : end;
      lines.push(bytes.subarray(start, stop));
      start = stop + 1;
    }
    steps.forEach((step) => {
      const line = step.l ? lines[step.l - 1] : undefined;
      if (line && line.some((byte) => byte >= 0x80)) {
        step.t = korean.decode(line);
      }
    });
  }

  // Each step is told the lines typed after it, each with how many of the
  // step's lines stood before it, so that the console view shows them
  // where a terminal would have echoed them.
  function showTyped(steps, echoes) {
    let next = 0;
    steps.forEach((step) => {
      const last = step.l + (step.n || 1) - 1;
      const typed = [];
      while (next < echoes.length && step.l && echoes[next].line <= last) {
        typed.push({after: echoes[next].line - step.l + 1, t: echoes[next].t});
        next += 1;
      }
      if (typed.length > 0) {
        step.typed = typed;
      }
    });
  }

  // Resolves to whether the view has the steps of this run's output.
  function show(current, ended) {
    const bytes = concat(current.output);
    return walk(bytes, ended).then((answer) => {
      if (current !== run) {
        return false;
      }
      showKoreanAsPrinted(answer.steps, bytes);
      showTyped(answer.steps, current.input.echoes);
      StepThrough.update(answer.steps);
      if (lineAsked && answer.steps.length > 0) {
        // An address that names a line as well opens that line of the deal.
        lineAsked = false;
        following = false;
        showFollowing();
        StepThrough.go(StepThrough.indexInAddress());
      }
      if (!answer.consistent) {
        writeText(note, () => say(`The trace reader stopped at line ${answer.line}: ${answer.message}`,
          `트레이스 리더가 ${answer.line}번째 줄에서 멈췄습니다: ${answer.message}`));
      } else if (!ended && current.waiting) {
        // The game asks: the view, if it follows, catches up at once, so
        // that what is asked is on screen when it is asked, the hand too.
        const player = playerAsked(answer.steps);
        if (following) {
          StepThrough.go(StepThrough.count() - 1);
          if (player > 0) {
            StepThrough.bringIntoSight(hands[player - 1]);
          }
        }
        setChoosable(player);
        showWaitingNote();
      }
      follow();
      return true;
    }).catch((error) => {
      failed(error);
      return false;
    });
  }

  // What was typed goes to the game as from a terminal.
  function deliverWaiting(current) {
    const waiting = current.waiting;
    const bytes = waiting && current.input.read(waiting.room, current.lineEnds + (current.lineOpen ? 1 : 0));
    if (!bytes) {
      return;
    }
    current.waiting = null;
    game.dataset.state = "running";
    setChoosable(0);
    waiting.deliver(bytes);
  }

  // The address keeps the seed and what has been typed, so that a reload,
  // or the address sent to someone, plays the same game to the same place.
  function keepInAddress(change) {
    const parts = new URLSearchParams(window.location.hash.slice(1));
    change(parts);
    const address = `#${parts}`;
    if (window.location.hash !== address) {
      window.history.replaceState(null, "", address);
    }
  }

  function send(text) {
    if (!run || run.input.ended || game.dataset.state === "ended") {
      return;
    }
    run.input.type(text);
    keepInAddress((parts) => parts.set("input", run.input.typed));
    following = true;
    showFollowing();
    deliverWaiting(run);
  }

  function endInput() {
    if (!run || run.input.ended) {
      return;
    }
    run.input.end();
    keepInAddress((parts) => parts.set("end", ""));
    setInputOpen(false);
    deliverWaiting(run);
  }

  // The page's state changes once the view has the steps of what the game
  // printed, so that a test or a learner reading it sees them.
  function finish(current, exitStatus) {
    // The field and the cards close: what had the focus hands it on to
    // the next thing to do, saving the trace.
    const focusClosing = [inputField, endButton].includes(document.activeElement) ||
      hands.some((hand) => hand.contains(document.activeElement));
    setChoosable(0);
    setInputOpen(false);
    if (focusClosing) {
      saveButton.focus();
    }
    show(current, true).then((shown) => {
      if (shown) {
        StepThrough.showAddressNow();
        game.dataset.state = "ended";
        status.dataset.status = String(exitStatus);
        writeText(status, () => say(`Exit status ${exitStatus}`, `종료 상태 ${exitStatus}`));
        writeText(note, () => say(`The game has ended with exit status ${exitStatus}.`,
          `게임이 끝났습니다. 종료 상태: ${exitStatus}.`));
      }
    });
  }

  function argumentsAt(module, args) {
    const argv = module._malloc(4 * (args.length + 1));
    args.forEach((argument, index) => {
      const bytes = encoder.encode(`${argument}\0`);
      const at = module._malloc(bytes.length);
      module.HEAPU8.set(bytes, at);
      module.HEAPU32[(argv >> 2) + index] = at;
    });
    module.HEAPU32[(argv >> 2) + args.length] = 0;
    return argv;
  }

  function deal(seed) {
    const current = {output: [], errors: [], lineEnds: 0, lineOpen: false, input: GameInput.create(),
      waiting: null, seed};
    run = current;
    game.dataset.state = "running";
    delete status.dataset.status;
    writeText(status, () => "");
    stderr.hidden = true;
    writeText(stderr, () => "");
    writeText(note, () => say("Dealing…", "카드를 나누는 중…"));
    byId("seed-command").textContent = `cardgame --seed ${seed}`;
    writeText(savedNote, () => "");
    StepThrough.update([]);
    following = true;
    showFollowing();
    setChoosable(0);
    setInputOpen(true);
    saveButton.disabled = false;
    instance({
      gameOutput(fd, bytes) {
        if (fd === 1) {
          current.output.push(bytes);
          if (bytes.length > 0) {
            current.lineEnds += bytes.reduce((count, byte) => count + (byte === 10), 0);
            current.lineOpen = bytes[bytes.length - 1] !== 10;
          }
        } else {
          current.errors.push(bytes);
          showErrors(current);
        }
      },
      gameInput(room, deliver) {
        const waiting = {room, deliver};
        current.waiting = waiting;
        if (!current.input.canRead()) {
          show(current, false).then((shown) => {
            if (shown && current.waiting === waiting) {
              // At rest, the address names the line shown: a reload now
              // comes back to it.
              StepThrough.showAddressNow();
              game.dataset.state = "waiting";
            }
          });
        }
        deliverWaiting(current);
      },
    }).then((module) => {
      const args = ["./cardgame", "--seed", seed];
      return module.ccall("main", "number", ["number", "number"], [args.length, argumentsAt(module, args)], {async: true});
    }).then((exitStatus) => finish(current, exitStatus), failed);
  }

  // Stepping along what has been printed, a line at a time, until the
  // reader moves for themselves.
  let following = true;
  let followTimer = 0;
  function showFollowing() {
    followButton.setAttribute("aria-pressed", String(following));
  }

  function follow() {
    if (followTimer !== 0 || !following) {
      return;
    }
    followTimer = window.setTimeout(() => {
      followTimer = 0;
      if (following && StepThrough.shownIndex() < StepThrough.count() - 1) {
        StepThrough.go(StepThrough.shownIndex() + 1);
        follow();
      }
    }, StepThrough.shownIndex() < 0 ? 0 : stepEvery);
  }

  StepThrough.onUserMove(() => {
    following = false;
    showFollowing();
  });
  followButton.addEventListener("click", () => {
    following = !following;
    showFollowing();
    follow();
  });

  // The keyboard's way to the cards: ↓ from the input field to the hand
  // asked, ← → between its cards, Home and End to the first and last, ↑ or
  // Escape back to the field. Only the cards take these keys, which
  // elsewhere move through the trace.
  const choosableCards = () => (playerWaitedFor === 0 ? [] :
    Array.from(hands[playerWaitedFor - 1].querySelectorAll("button:enabled")));
  inputField.addEventListener("keydown", (event) => {
    // An Enter that ends a Hangul syllable belongs to the input method.
    if (event.isComposing) {
      return;
    }
    if (event.key === "Enter") {
      event.preventDefault();
      send(`${inputField.value}\n`);
      inputField.value = "";
    } else if (event.key === "d" && event.ctrlKey) {
      // As at a terminal: what is typed goes without a line end, and the
      // input ends.
      event.preventDefault();
      send(inputField.value);
      inputField.value = "";
      endInput();
    } else if (event.key === "ArrowDown" && choosableCards().length > 0) {
      event.preventDefault();
      choosableCards()[0].focus();
    }
  });
  hands.forEach((hand) => hand.addEventListener("keydown", (event) => {
    const cards = choosableCards();
    const at = cards.indexOf(event.target);
    const move = {ArrowLeft: -1, ArrowRight: 1, Home: -cards.length, End: cards.length}[event.key];
    if (at < 0) {
      return;
    }
    if (move) {
      cards[Math.max(0, Math.min(cards.length - 1, at + move))].focus();
    } else if (event.key === "ArrowUp" || event.key === "Escape") {
      inputField.focus();
    } else {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  }));
  endButton.addEventListener("click", endInput);
  hands.forEach((hand) => hand.addEventListener("click", (event) => {
    const button = event.target.closest("button[data-position]");
    if (button && !button.disabled) {
      // A card chosen from the keyboard leaves the focus where the next
      // choice begins.
      if (document.activeElement === button) {
        inputField.focus();
      }
      send(`${button.dataset.position}\n`);
    }
  }));

  const savedNote = byId("saved");
  saveButton.addEventListener("click", () => {
    if (!run) {
      return;
    }
    const name = `cardgame-seed-${run.seed}.txt`;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([concat(run.output)], {type: "application/octet-stream"}));
    link.download = name;
    link.click();
    window.setTimeout(() => URL.revokeObjectURL(link.href), 0);
    writeText(savedNote, () => say(`Saved as ${name}, in the browser's downloads.`,
      `브라우저의 다운로드 폴더에 저장했습니다: ${name}.`));
  });

  const seedOf = GameAddress.seedOf;

  // A refused text as long as a line at most: a long one is shown by its
  // start and its length.
  const longestShown = 24;
  function shortened(text) {
    const characters = Array.from(text);
    if (characters.length <= longestShown) {
      return text;
    }
    const count = characters.length.toLocaleString("en-US");
    const start = characters.slice(0, longestShown / 2).join("");
    return /^[0-9]+$/.test(text) ?
      say(`${start}… ${count} digits`, `${start}… ${count}자리`) :
      say(`${start}… ${count} characters`, `${start}… ${count}자`);
  }

  const seedError = byId("seed-error");
  function refuseSeed(text) {
    const kept = run ? run.seed : null;
    writeText(seedError, () => say(`"${shortened(text)}" is no seed: a seed is a whole number from 0 to 18446744073709551615.` +
      (kept ? ` The game of seed ${kept} stays.` : " Nothing was dealt."),
    `시드가 아닙니다: "${shortened(text)}". 시드는 0부터 18446744073709551615까지의 정수입니다.` +
      (kept ? ` 시드 ${kept}의 게임이 그대로 남습니다.` : " 아무것도 나누지 않았습니다.")));
    seedField.setAttribute("aria-invalid", "true");
    seedField.value = run ? run.seed : "";
    keepInAddress((parts) => {
      if (run) {
        parts.set("seed", run.seed);
      } else {
        parts.delete("seed");
      }
    });
  }

  // A new deal: its seed in the field and the address, and nothing of the
  // last game's input or line.
  function dealSeed(seed) {
    writeText(seedError, () => "");
    seedField.removeAttribute("aria-invalid");
    seedField.value = seed;
    keepInAddress((parts) => {
      parts.set("seed", seed);
      ["line", "input", "end"].forEach((name) => parts.delete(name));
    });
    deal(seed);
  }

  function dealFromField() {
    const seed = seedOf(seedField.value);
    if (seed === null) {
      refuseSeed(seedField.value);
      seedField.focus();
      return;
    }
    dealSeed(seed);
  }

  byId("deal").addEventListener("click", dealFromField);
  seedField.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && !event.isComposing) {
      dealFromField();
    }
  });
  // An address changed in the tab plays as it would opened fresh: another
  // seed, input or end opens the page anew, as it stands; a line or a
  // language alone the view and the words follow.
  function opensAnew() {
    const asked = new URLSearchParams(window.location.hash.slice(1));
    const same = run !== null && GameAddress.asksFor(asked, run.seed, run.input);
    if (!same) {
      window.location.reload();
    }
    return !same;
  }
  StepThrough.takeAddressChanges(opensAnew);
  window.addEventListener("hashchange", () => {
    if (StepThrough.count() === 0) {
      opensAnew();
    }
  });

  // The address may name a seed, the input typed so far, the input's end
  // and a line; without a seed the clock deals.
  const asked = new URLSearchParams(window.location.hash.slice(1));
  let lineAsked = asked.has("line");
  if (!asked.has("seed")) {
    dealSeed(String(Math.floor(Date.now() / 1000)));
  } else if (seedOf(asked.get("seed")) === null) {
    lineAsked = false;
    writeText(note, () => say("No game was dealt: give a seed and press Deal.",
      "나눈 게임이 없습니다: 시드를 입력하고 \u201c카드 나누기\u201d를 누르세요."));
    refuseSeed(asked.get("seed"));
  } else {
    const seed = seedOf(asked.get("seed"));
    seedField.value = seed;
    deal(seed);
    keepInAddress((parts) => parts.set("seed", seed));
    if (asked.get("input")) {
      send(asked.get("input"));
    }
    if (asked.has("end")) {
      endInput();
    }
  }

  return {send, endInput};
}());
