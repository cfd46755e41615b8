"use strict";

// The program's objects as the trace shows them, step by step, and one
// sentence for what each step's line did. The steps come from the trace
// reader's own walk; nothing here reads the trace's text again.
const StepModel = (function () {
  const say = pageLanguage.say;
  const players = [1, 2];
  // The lines of a draw after its first, while its local copy lives; past
  // a departure, also the copies and frees read by their text, and the
  // lines that say nothing drawn.
  const drawGoesOn = new Set(["drawBelow", "copiedOut", "copyReturned"]);
  const departedDrawGoesOn = new Set(["drawBelow", "copied", "freed", undefined]);
  // A changed game may push any number of cards: the chain drawn holds the
  // top ones.
  const mostNodesDrawn = 99;

  function emptyPlayer() {
    return {
      set: [],          // {card, freed}: m_cards as last listed
      setNote: null,    // {shuffled: true}, or {more: n} cards left to list
      hand: [],         // "" for a blank slot, else the card assigned to it
      stack: [],        // {address, card}, top first
      draw: null,
      setIndexOf: {},   // address -> index in the set, from the pushes
      chosen: null,     // the card this player chose, once the result is known
    };
  }

  function empty() {
    return {players: {1: emptyPlayer(), 2: emptyPlayer()}, dialogue: [], changed: []};
  }

  // A copy deep enough that applying a step to it leaves the original alone.
  function copy(model) {
    const result = {players: {}, dialogue: model.dialogue.slice(), changed: []};
    players.forEach((p) => {
      const player = model.players[p];
      result.players[p] = Object.assign({}, player, {
        set: player.set.map((cell) => Object.assign({}, cell)),
        hand: player.hand.slice(),
        stack: player.stack.slice(),
        draw: player.draw && Object.assign({}, player.draw),
        setIndexOf: Object.assign({}, player.setIndexOf),
      });
    });
    return result;
  }

  // "card 25" or "cards 1 to 3": the positions a row of cells stands for.
  function positions(word, step) {
    const last = step.i + step.cs.length - 1;
    if (step.cs.length === 1) {
      return say(`${word} ${step.i}`, `${step.i}번째`);
    }
    return say(`${word}s ${step.i} to ${last}`, `${step.i}~${last}번째`);
  }

  function chosenCard(p, number) {
    return `${p === 1 ? "O" : "X"} ${number}`;
  }

  // The hand slots, from 0, that hold `card`.
  function slotsHolding(hand, card) {
    return hand.flatMap((held, slot) => (held === card ? [slot] : []));
  }

  // The result: each player's chosen card, wherever the hand holds it.
  function markChosen(model, step) {
    players.forEach((q) => {
      const chooser = model.players[q];
      chooser.chosen = chosenCard(q, step.r[q - 1]);
      slotsHolding(chooser.hand, chooser.chosen).forEach((slot) => {
        model.changed.push(["hand", q, slot, true]);
      });
    });
  }

  // A listing's heading: the set is listed afresh.
  function beginListing(player, mark) {
    player.set = [];
    player.setNote = {shuffled: true};
    mark("set-note", 0);
  }

  // A push's line shows its card, its link and m_top.
  function markLink(mark, address) {
    mark("node", address);
    mark("arrow", address);
    mark("arrow", "m_top");
  }

  // A draw's first line: pop reads m_top, the card it holds.
  function beginDraw(player, mark, step, card) {
    player.draw = {draw: step.i, address: step.a, card, local: null, returned: null, freed: false};
    mark("arrow", "m_top");
    mark("node", step.a);
  }

  // A draw's second line shows the top's link and the card it reaches.
  function markBelow(mark, step) {
    mark("arrow", step.a);
    mark(step.b === "0" ? "null" : "node", step.b);
  }

  // The model after `step`, with what its line shows marked in `changed`:
  // [what, player, key, printed] where printed is false for what the program
  // changed between the lines without printing it.
  function apply(previous, step) {
    const model = copy(previous);
    const p = step.p;
    const player = model.players[p];
    const mark = (what, key, printed = true) => model.changed.push([what, p, key, printed]);
    // A draw's local copy lives until the draw ends.
    const departed = step.k === "unchecked";
    if (player && player.draw && !(departed ? departedDrawGoesOn.has(step.m) : drawGoesOn.has(step.k))) {
      endDepartedDraw(player);
      player.draw = null;
    }
    switch (step.k) {
      case "cardMade":
        player.set[step.i - 1] = {card: "?", freed: false};
        mark("set", step.i - 1);
        break;
      case "handSlotMade":
        player.hand[step.i - 1] = "";
        mark("hand", step.i - 1);
        break;
      case "setCardListed":
        player.set[step.i - 1] = {card: step.c, freed: false};
        mark("set", step.i - 1);
        break;
      case "listingHeading":
        beginListing(player, mark);
        break;
      case "listingRow":
        step.cs.forEach((card, offset) => {
          player.set.push({card, freed: false});
          mark("set", step.i - 1 + offset);
        });
        player.setNote = player.set.length < 25 ? {more: 25 - player.set.length} : null;
        break;
      case "push":
        player.stack.unshift({address: step.a, card: step.c});
        player.setIndexOf[step.a] = step.i - 1;
        markLink(mark, step.a);
        break;
      case "drawTop":
        beginDraw(player, mark, step, step.c);
        break;
      case "drawBelow":
        markBelow(mark, step);
        break;
      case "copiedOut":
        player.draw.local = {card: step.c, next: step.b};
        mark("draw", "local");
        break;
      case "copyReturned": {
        player.draw.local = {card: step.c, next: "0"};
        player.draw.returned = step.c;
        player.draw.freed = true;
        player.stack = player.stack.filter((box) => box.address !== step.a);
        const index = player.setIndexOf[step.a];
        if (player.set[index]) {
          player.set[index] = Object.assign({}, player.set[index], {freed: true});
        }
        player.hand[step.i - 1] = step.c;
        mark("draw", "returned");
        mark("hand", step.i - 1);
        mark("draw", "local", false);
        mark("draw", "freed", false);
        mark("arrow", "m_top", false);
        break;
      }
      case "handRow":
        step.cs.forEach((card, offset) => mark("hand", step.i - 1 + offset));
        break;
      case "unchecked":
        applyDeparted(model, step, mark);
        break;
      case "result":
        markChosen(model, step);
        // The result is said at the console too.
        // falls through
      case "prompt":
      case "positions":
      case "rejections":
      case "chose":
      case "inputEnded":
      case "inputEndedNotice":
      case "stopped":
        writeAtConsole(model, step);
        break;
    }
    return model;
  }

  // The chain from `address` down, as far as the stack drawn holds it.
  function chainFrom(stack, address) {
    const index = stack.findIndex((node) => node.address === address);
    return index < 0 ? [] : stack.slice(index);
  }

  // A draw read by its text ends with its card, still on top, unlinked and
  // m_top moved to the card below, as pop does; the next draw's top says so
  // if it did not.
  function endDepartedDraw(player) {
    const draw = player.draw;
    if (!draw.departed) {
      return;
    }
    player.stack = player.stack.slice(1);
    const index = player.setIndexOf[draw.address];
    if (player.set[index]) {
      player.set[index] = Object.assign({}, player.set[index], {freed: true});
    }
  }

  // A line past where the run departs from the rules, drawn as far as its
  // text tells: the stack is the chain that m_top holds, as each push or
  // draw names it, and the hand is what its rows show.
  function applyDeparted(model, step, mark) {
    const player = model.players[step.p];
    switch (step.m) {
      case "listingHeading":
        beginListing(player, mark);
        break;
      case "listingRow":
        step.cs.forEach((card, offset) => {
          player.set[step.i - 1 + offset] = {card, freed: false};
          mark("set", step.i - 1 + offset);
        });
        player.setNote = null;
        break;
      case "push": {
        const listed = player.set[step.i - 1];
        const below = chainFrom(player.stack, step.b).filter((node) => node.address !== step.a);
        player.stack = [{address: step.a, card: listed ? listed.card : "?"}].concat(below)
          .slice(0, mostNodesDrawn);
        player.setIndexOf[step.a] = step.i - 1;
        markLink(mark, step.a);
        break;
      }
      case "drawTop": {
        const chain = chainFrom(player.stack, step.a);
        player.stack = chain.length ? chain : [{address: step.a, card: "?"}];
        beginDraw(player, mark, step, player.stack[0].card);
        player.draw.departed = true;
        break;
      }
      case "drawBelow":
        markBelow(mark, step);
        break;
      case "handRow":
        step.cs.forEach((card, offset) => {
          player.hand[step.i - 1 + offset] = card;
          mark("hand", step.i - 1 + offset);
        });
        break;
      case "result":
        markChosen(model, step);
        writeAtConsole(model, step);
        break;
      case "prompt":
        writeAtConsole(model, step);
        break;
    }
  }

  // The console as a terminal shows it: what the game wrote, and each line
  // the player typed, where the page that plays the game knows it, after
  // the line the game had written last when it read it. A run of
  // rejections is cut where a line was typed within it.
  function writeAtConsole(model, step) {
    const write = (entry) => {
      model.dialogue.push(entry);
      model.changed.push(["dialogue", 0, model.dialogue.length - 1, true]);
    };
    const typed = step.typed || [];
    if (step.k !== "rejections") {
      write(step);
      typed.forEach(({t}) => model.dialogue.push({k: "typed", t}));
      return;
    }
    const linesEach = step.n / step.count;
    let written = 0;
    typed.forEach(({after, t}) => {
      const rejected = Math.min(step.count, Math.ceil(after / linesEach));
      if (rejected > written) {
        write(Object.assign({}, step, {count: rejected - written}));
        written = rejected;
      }
      model.dialogue.push({k: "typed", t});
    });
    if (written < step.count) {
      write(Object.assign({}, step, {count: step.count - written}));
    }
  }

  // Typed text as a terminal would show it, with the characters that show
  // nothing made visible: control characters as their pictures (a NUL as
  // ␀), a no-break space as ⍽.
  function visible(text) {
    return text.replace(/[\u0000-\u001f\u007f\u00a0]/g, (character) => {
      const code = character.codePointAt(0);
      if (code === 0xa0) {
        return "\u237d";
      }
      return String.fromCodePoint(code === 0x7f ? 0x2421 : 0x2400 + code);
    });
  }

  // The Korean particle after a player's number: 1 (일) ends in a
  // consonant, 2 (이) in a vowel.
  const subjectAfter = (p) => (p === 1 ? "이" : "가");
  const objectAfter = (p) => (p === 1 ? "을" : "를");

  function pointerText(pointer, card) {
    return pointer === "0" ? say("0, the end of the chain", "0 (체인의 끝)") : `${pointer} (${card})`;
  }

  // The card at `address` on player p's stack, before the step.
  function cardAt(model, p, address) {
    const box = model.players[p].stack.find((node) => node.address === address);
    return box ? box.card : "?";
  }

  function chosenSlots(model, p, number) {
    const slots = slotsHolding(model.players[p].hand, chosenCard(p, number)).map((slot) => slot + 1);
    return slots.length === 1 ? say(`slot ${slots[0]}`, `${slots[0]}번 칸`) :
      say(`slots ${slots.join(" and ")}`, `${slots.join("번, ")}번 칸`);
  }

  // One plain sentence for what the line did, given the model before it;
  // what the program did that no line prints is said as such.
  function sentence(before, step) {
    const p = step.p;
    const who = say(`Player ${p}`, `플레이어 ${p}`);
    switch (step.k) {
      case "startUp":
        return say("The program starts. \u201cMemory Leak? 0\u201d is a fixed start-up line, not a measurement.",
          "프로그램이 시작됩니다. \u201cMemory Leak? 0\u201d은 고정된 시작 줄이며 측정값이 아닙니다.");
      case "cardMade":
        return say(`Card ${step.i} of 25 of player ${p}'s set is made on the heap; its constructor prints CCard(). Not printed: its number and type are set right after.`,
          `플레이어 ${p} 세트의 카드 25장 중 ${step.i}번째가 힙에 만들어집니다. 생성자가 CCard() 줄을 출력합니다. 출력되지 않은 것: 숫자와 종류는 바로 뒤에 정해집니다.`);
      case "handSlotMade":
        return say(`${who} is being constructed: hand slot ${step.i} of 6, a CCard inside the player, is made blank (number 0, type 0).`,
          `${who}${objectAfter(p)} 생성하는 중입니다: 플레이어 안의 CCard인 손패 칸 6개 중 ${step.i}번째가 빈칸(숫자 0, 종류 0)으로 만들어집니다.`);
      case "setCardListed":
        return say(`${who}'s constructor lists card ${step.i} of the 25 it was given: ${step.c}.`,
          `${who}의 생성자가 받은 카드 25장 중 ${step.i}번째를 나열합니다: ${step.c}.`);
      case "blank":
        return p ? say(`An empty line in player ${p}'s part of the run.`, `실행 중 플레이어 ${p} 부분의 빈 줄입니다.`) :
          say("An empty line.", "빈 줄입니다.");
      case "listingHeading":
        return say(`${who}'s set is listed after its shuffle. Not printed: the shuffle swapped the 25 pointers in m_cards; the cards themselves did not move.`,
          `${who}의 세트를 섞은 뒤 나열합니다. 출력되지 않은 것: 섞기는 m_cards의 포인터 25개를 맞바꾸었을 뿐 카드 자체는 움직이지 않았습니다.`);
      case "listingRow": {
        const cards = positions("card", step);
        return say(`${who}'s shuffled set, ${cards}: ${step.cs.join(", ")}.`,
          `${who}의 섞은 세트, ${cards} 카드: ${step.cs.join(", ")}.`);
      }
      case "push": {
        const old = pointerText(step.b, cardAt(before, p, step.b));
        return say(`${who}, push ${step.i} of 25: ${step.c} at ${step.a} is linked on top: its nodeNext is set to the old top, ${old}, and m_top now holds ${step.a}.`,
          `${who}, 쌓기 25번 중 ${step.i}번째: 맨 위에 연결되는 카드는 ${step.c}(${step.a})입니다. 그 nodeNext에는 이전 top 값이, m_top에는 이 카드의 주소가 들어갑니다: nodeNext ${old}, m_top ${step.a}.`);
      }
      case "pushesDone":
        return say(`${who}'s 25 cards are all on the stack, ${before.players[p].stack[0].card} on top.`,
          `${who}의 카드 25장이 모두 스택에 있으며, 맨 위는 ${before.players[p].stack[0].card}입니다.`);
      case "drawTop":
        return say(`${who}, draw ${step.i} of 6: pop reads m_top, ${step.a}: the top card, ${step.c}.`,
          `${who}, 뽑기 6번 중 ${step.i}번째: pop이 m_top 값을 읽습니다: ${step.a}. 맨 위 카드는 ${step.c}입니다.`);
      case "drawBelow": {
        const below = pointerText(step.b, cardAt(before, p, step.b));
        return say(`${who}, draw ${step.i} of 6: pop reads the top card's nodeNext, ${below}. Nothing has changed yet.`,
          `${who}, 뽑기 6번 중 ${step.i}번째: pop이 맨 위 카드의 nodeNext 값을 읽습니다: ${below}. 아직 아무것도 바뀌지 않았습니다.`);
      }
      case "copiedOut":
        return say(`${who}, draw ${step.i} of 6: the copy constructor makes a local copy of ${step.c}, copying its nodeNext ${step.b} too.`,
          `${who}, 뽑기 6번 중 ${step.i}번째: 복사 생성자가 ${step.c}의 지역 복사본을 만들며, nodeNext ${step.b}도 복사합니다.`);
      case "copyReturned":
        return say(`${who}, draw ${step.i} of 6: pop returns a copy of the local card, assigned into hand slot ${step.i}: ${step.c}. Not printed before this line: the local copy's nodeNext was set to 0, m_top moved to ${step.b}, and the card at ${step.a} was unlinked and deleted (its destructor prints nothing, its nodeNext being 0).`,
          `${who}, 뽑기 6번 중 ${step.i}번째: pop이 지역 카드의 복사본을 반환하고, 손패 ${step.i}번 칸에 대입됩니다: ${step.c}. 이 줄 앞에서 출력되지 않은 것: 지역 복사본의 nodeNext가 0이 되었고, m_top은 ${step.b} 값으로 옮겨졌으며, ${step.a}의 카드는 연결이 끊어진 뒤 삭제되었습니다(nodeNext가 0이므로 소멸자는 아무것도 출력하지 않습니다).`);
      case "drawsDone":
        return say(`${who} has drawn six cards; the other 19 stay on the stack until the program ends. Not printed: the last draw's local copy was destroyed when pop returned.`,
          `${who}${subjectAfter(p)} 카드 여섯 장을 뽑았습니다. 나머지 19장은 프로그램이 끝날 때까지 스택에 남습니다. 출력되지 않은 것: 마지막 뽑기의 지역 복사본은 pop이 반환될 때 소멸했습니다.`);
      case "handHeading":
        return say(`${who}'s hand is shown: the heading.`, `${who}의 손패를 보여 줍니다: 제목.`);
      case "handLabel":
        return say(`${who}'s hand is shown: the label.`, `${who}의 손패를 보여 줍니다: 이름표.`);
      case "handRow": {
        const slots = positions("slot", step);
        return say(`${who}'s hand, ${slots}: ${step.cs.join(", ")}.`,
          `${who}의 손패, ${slots} 칸: ${step.cs.join(", ")}.`);
      }
      case "prompt":
        return say(`${who} is asked to choose one card by its position.`,
          `${who}에게 위치로 카드 한 장을 고르라고 묻습니다.`);
      case "positions":
        return say(`The positions player ${p} may choose from; the game now waits for player ${p} to type one.`,
          `플레이어 ${p}${subjectAfter(p)} 고를 수 있는 위치입니다. 게임은 이제 플레이어 ${p}${subjectAfter(p)} 하나를 입력하기를 기다립니다.`);
      case "rejections":
        return say(`${step.count} ${step.count === 1 ? "word" : "words"} that player ${p} typed ${step.count === 1 ? "was" : "were"} rejected; each time the notice and the positions were written again.`,
          `플레이어 ${p}${subjectAfter(p)} 입력한 단어 ${step.count}개가 거부되었습니다. 그때마다 안내와 위치가 다시 출력되었습니다.`);
      case "chose":
        return say("The game has read player 1's position and writes an empty line; it never writes the position itself: the chosen card's number shows on the result line.",
          "게임이 플레이어 1의 위치를 읽고 빈 줄을 출력합니다. 위치 자체는 출력하지 않으며, 고른 카드의 숫자는 결과 줄에 나옵니다.");
      case "result": {
        const [number1, number2] = step.r;
        const second = 3 - step.f;
        const slots1 = chosenSlots(before, 1, number1);
        const slots2 = chosenSlots(before, 2, number2);
        return say(`Player ${step.f} attacks first (선공), player ${second} second (후공): player 1's chosen card is O ${number1} (hand ${slots1}), player 2's is X ${number2} (hand ${slots2}). The higher number attacks first, player 2 on a tie. The trace gives the chosen cards' numbers, not the positions typed.`,
          `플레이어 ${step.f}${subjectAfter(step.f)} 선공, 플레이어 ${second}${subjectAfter(second)} 후공입니다: 플레이어 1이 고른 카드는 O ${number1}(손패 ${slots1}), 플레이어 2는 X ${number2}(손패 ${slots2})입니다. 숫자가 높은 쪽이 선공이며, 같으면 플레이어 2가 선공입니다. 트레이스에는 입력한 위치가 아니라 고른 카드의 숫자가 나옵니다.`);
      }
      case "unchecked":
        if (step.d !== undefined) {
          return say(`Here the run departs from the game's rules: ${step.d}. From this line on the lines are shown as the program wrote them, each drawn as far as its text says what it did.`,
            `여기서 실행이 게임의 규칙을 벗어납니다: ${step.d}. 이 줄부터는 프로그램이 출력한 그대로 보여 주며, 줄마다 그 내용이 말하는 만큼 그림에 나타냅니다.`);
        }
        if (step.m) {
          return say(`Read by its text, past the departure at line ${step.dl}: ${departedSentence(before, step)}`,
            `${step.dl}번째 줄에서 벗어난 뒤의 줄을 그 내용대로 읽습니다: ${departedSentence(before, step)}`);
        }
        return step.l < step.dl ?
          say(`A line not yet checked when the run broke the game's rules at line ${step.dl}, shown as the program wrote it.`,
            `실행이 ${step.dl}번째 줄에서 게임의 규칙을 벗어날 때 아직 확인하지 않은 줄이며, 프로그램이 출력한 그대로 보여 줍니다.`) :
          say(`A line the program wrote after its run departed from the game's rules at line ${step.dl}; the drawing does not change.`,
            `실행이 ${step.dl}번째 줄에서 게임의 규칙을 벗어난 뒤에 프로그램이 출력한 줄입니다. 그림은 바뀌지 않습니다.`);
      case "inputEndedNotice":
        return say(`The game's line on standard error, saved with its output: the input ended before player ${p} chose. No result; the game exits with status 1.`,
          `출력과 함께 저장된 게임의 표준 오류 줄입니다: 플레이어 ${p}${subjectAfter(p)} 고르기 전에 입력이 끝났습니다. 결과가 없으며, 게임은 상태 1로 끝납니다.`);
      case "stopped":
        // How it stopped, in the words of the command that made the page.
        return `${step.t.charAt(0).toUpperCase()}${step.t.slice(1)}.`;
      case "inputEnded":
        return say(`The input ended before player ${p} chose: no result; the game exits with status 1.`,
          `플레이어 ${p}${subjectAfter(p)} 고르기 전에 입력이 끝났습니다: 결과가 없으며, 게임은 상태 1로 끝납니다.`);
      default:
        return "";
    }
  }

  // What a line read by its text did, given the model before it: where the
  // game writes such a line, as the game's would say it.
  function departedSentence(before, step) {
    const p = step.p;
    const who = say(`Player ${p}`, `플레이어 ${p}`);
    switch (step.m) {
      case "made":
        return say("a card is made; its constructor prints CCard().",
          "카드가 만들어집니다. 생성자가 CCard() 줄을 출력합니다.");
      case "copied":
        return say("a card is copied; the copy constructor prints this line.",
          "카드가 복사됩니다. 복사 생성자가 이 줄을 출력합니다.");
      case "freed":
        return say("a card is destroyed; its destructor prints this line.",
          "카드가 소멸합니다. 소멸자가 이 줄을 출력합니다.");
      case "listingHeading":
        return say(`${who}'s set is listed after its shuffle.`, `${who}의 세트를 섞은 뒤 나열합니다.`);
      case "push": {
        const old = pointerText(step.b, cardAt(before, p, step.b));
        return say(`${who}, push [${step.i}]: the card at ${step.a} is linked on top, its nodeNext ${old}; m_top now holds ${step.a}.`,
          `${who}, [${step.i}]번 쌓기: ${step.a}의 카드가 맨 위에 연결됩니다. nodeNext는 ${old}, m_top은 ${step.a}입니다.`);
      }
      case "pushesDone":
        return say(`${who}'s pushes end; the chain from m_top holds ${before.players[p].stack.length} ${before.players[p].stack.length === 1 ? "card" : "cards"}.`,
          `${who}의 쌓기가 끝납니다. m_top에서 이어지는 카드는 ${before.players[p].stack.length}장입니다.`);
      case "drawTop":
        return say(`${who}, draw ${step.i}: pop reads m_top, ${step.a}: the top card, ${cardAt(before, p, step.a)}.`,
          `${who}, ${step.i}번째 뽑기: pop이 m_top 값을 읽습니다: ${step.a}. 맨 위 카드는 ${cardAt(before, p, step.a)}입니다.`);
      case "drawBelow":
        return say(`${who}, draw ${step.i}: pop reads the top card's nodeNext, ${pointerText(step.b, cardAt(before, p, step.b))}.`,
          `${who}, ${step.i}번째 뽑기: pop이 맨 위 카드의 nodeNext 값을 읽습니다: ${pointerText(step.b, cardAt(before, p, step.b))}.`);
      case "drawEmpty":
        return say(`${who}, draw ${step.i}: the stack is empty, so pop has no card to give.`,
          `${who}, ${step.i}번째 뽑기: 스택이 비어 있어 pop이 줄 카드가 없습니다.`);
      case "drawsDone":
        return say(`${who}'s draws end.`, `${who}의 뽑기가 끝납니다.`);
      case "result": {
        const first = step.f;
        const second = 3 - first;
        return say(`Player ${first} attacks first (선공) with ${step.r[first - 1]}, player ${second} second (후공) with ${step.r[second - 1]}.`,
          `플레이어 ${first}${subjectAfter(first)} 선공(고른 숫자 ${step.r[first - 1]}), 플레이어 ${second}${subjectAfter(second)} 후공(고른 숫자 ${step.r[second - 1]})입니다.`);
      }
      default:
        // A row of cards, a hand's heading or a prompt: said as the game's own.
        return sentence(before, Object.assign({}, step, {k: step.m}));
    }
  }

  function dialogueText(step) {
    switch (step.k) {
      case "typed":
        return visible(step.t);
      case "rejections":
        return say(`${step.count} rejected: ${step.t}`, `${step.count}개 거부됨: ${step.t}`);
      case "chose":
        return say("Player 1's choice is read; the game writes an empty line.",
          "플레이어 1의 선택을 읽었습니다. 게임은 빈 줄을 출력합니다.");
      case "inputEnded":
        return say(`Input ended before player ${step.p} chose: exit status 1.`,
          `플레이어 ${step.p}${subjectAfter(step.p)} 고르기 전에 입력이 끝남: 종료 상태 1.`);
      default:
        return step.t;
    }
  }

  // Where the game waited for a player to choose: the positions offered,
  // or offered again after rejected words.
  function waitsForChoice(step) {
    return step.k === "positions" || step.k === "rejections";
  }

  // Where one part of the run begins.
  function isStage(step) {
    switch (step.k) {
      case "startUp":
      case "listingHeading":
      case "handHeading":
      case "prompt":
      case "result":
      case "inputEnded":
      case "inputEndedNotice":
        return true;
      case "unchecked":
        return step.d !== undefined;
      case "stopped":
        return true;
      case "cardMade":
        return step.i === 1 && step.p === 1;
      case "handSlotMade":
      case "push":
      case "drawTop":
        return step.i === 1;
      default:
        return false;
    }
  }

  // Where the run is held against an original run, the sentence goes on
  // with how the run departs from it at this line.
  function sentenceWithChanges(before, step) {
    const said = sentence(before, step);
    return step.cd ? `${said} ${say("Against the original run: ", "원래 실행과 견주면: ")}${step.cd.join("; ")}.` : said;
  }

  return {players, empty, apply, sentence: sentenceWithChanges, dialogueText, waitsForChoice, isStage};
}());
