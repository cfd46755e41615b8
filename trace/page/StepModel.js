"use strict";

// The program's objects as the trace shows them, step by step, and one
// sentence for what each step's line did. The steps come from the trace
// reader's own walk; nothing here reads the trace's text again.
const StepModel = (function () {
  const players = [1, 2];
  // The lines of a draw after its first, while its local copy lives.
  const drawGoesOn = new Set(["drawBelow", "copiedOut", "copyReturned"]);

  function emptyPlayer() {
    return {
      set: [],          // {card, freed}: m_cards as last listed
      setNote: "",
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
    return step.cs.length === 1 ? `${word} ${step.i}` :
      `${word}s ${step.i} to ${step.i + step.cs.length - 1}`;
  }

  function chosenCard(p, number) {
    return `${p === 1 ? "O" : "X"} ${number}`;
  }

  // The hand slots, from 0, that hold `card`.
  function slotsHolding(hand, card) {
    return hand.flatMap((held, slot) => (held === card ? [slot] : []));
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
    if (player && player.draw && !drawGoesOn.has(step.k)) {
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
        player.set = [];
        player.setNote = "25 cards, shuffled in memory; the listing below gives their new order";
        mark("set-note", 0);
        break;
      case "listingRow":
        step.cs.forEach((card, offset) => {
          player.set.push({card, freed: false});
          mark("set", step.i - 1 + offset);
        });
        player.setNote = player.set.length < 25 ? `${25 - player.set.length} more to list` : "";
        break;
      case "push":
        player.stack.unshift({address: step.a, card: step.c});
        player.setIndexOf[step.a] = step.i - 1;
        mark("node", step.a);
        mark("arrow", step.a);
        mark("arrow", "m_top");
        break;
      case "drawTop":
        player.draw = {draw: step.i, address: step.a, card: step.c, local: null, returned: null,
                       freed: false};
        mark("arrow", "m_top");
        mark("node", step.a);
        break;
      case "drawBelow":
        mark("arrow", step.a);
        mark(step.b === "0" ? "null" : "node", step.b);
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
        if (index !== undefined && player.set[index]) {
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
      case "result":
        players.forEach((q) => {
          const chooser = model.players[q];
          chooser.chosen = chosenCard(q, step.r[q - 1]);
          slotsHolding(chooser.hand, chooser.chosen).forEach((slot) => {
            model.changed.push(["hand", q, slot, true]);
          });
        });
        // The result is said at the console too.
        // falls through
      case "prompt":
      case "positions":
      case "rejections":
      case "chose":
      case "inputEnded":
        // What the player typed, where the page that plays the game knows
        // it, stands before what the game wrote of it, as at a terminal.
        if (step.typed !== undefined) {
          model.dialogue.push({k: "typed", t: step.typed});
        }
        model.dialogue.push(step);
        model.changed.push(["dialogue", 0, model.dialogue.length - 1, true]);
        break;
      default:
        break;
    }
    return model;
  }

  function pointerText(pointer, card) {
    return pointer === "0" ? "0, the end of the chain" : `${pointer} (${card})`;
  }

  // The card at `address` on player p's stack, before the step.
  function cardAt(model, p, address) {
    const box = model.players[p].stack.find((node) => node.address === address);
    return box ? box.card : "?";
  }

  function chosenSlots(model, p, number) {
    const slots = slotsHolding(model.players[p].hand, chosenCard(p, number)).map((slot) => slot + 1);
    return slots.length === 1 ? `slot ${slots[0]}` : `slots ${slots.join(" and ")}`;
  }

  // One plain sentence for what the line did, given the model before it;
  // what the program did that no line prints is said as such.
  function sentence(before, step) {
    const p = step.p;
    const who = `Player ${p}`;
    switch (step.k) {
      case "startUp":
        return "The program starts. \u201cMemory Leak? 0\u201d is a fixed start-up line, not a measurement.";
      case "cardMade":
        return `Card ${step.i} of 25 of player ${p}'s set is made on the heap; its constructor prints CCard(). Not printed: its number and type are set right after.`;
      case "handSlotMade":
        return `${who} is being constructed: hand slot ${step.i} of 6, a CCard inside the player, is made blank (number 0, type 0).`;
      case "setCardListed":
        return `${who}'s constructor lists card ${step.i} of the 25 it was given: ${step.c}.`;
      case "blank":
        return p ? `An empty line in player ${p}'s part of the run.` : "An empty line.";
      case "listingHeading":
        return `${who}'s set is listed after its shuffle. Not printed: the shuffle swapped the 25 pointers in m_cards; the cards themselves did not move.`;
      case "listingRow":
        return `${who}'s shuffled set, ${positions("card", step)}: ${step.cs.join(", ")}.`;
      case "push":
        return `${who}, push ${step.i} of 25: ${step.c} at ${step.a} is linked on top: its nodeNext is set to the old top, ${pointerText(step.b, cardAt(before, p, step.b))}, and m_top now holds ${step.a}.`;
      case "pushesDone":
        return `${who}'s 25 cards are all on the stack, ${before.players[p].stack[0].card} on top.`;
      case "drawTop":
        return `${who}, draw ${step.i} of 6: pop reads m_top, ${step.a}: the top card, ${step.c}.`;
      case "drawBelow":
        return `${who}, draw ${step.i} of 6: pop reads the top card's nodeNext, ${pointerText(step.b, cardAt(before, p, step.b))}. Nothing has changed yet.`;
      case "copiedOut":
        return `${who}, draw ${step.i} of 6: the copy constructor makes a local copy of ${step.c}, copying its nodeNext ${step.b} too.`;
      case "copyReturned":
        return `${who}, draw ${step.i} of 6: pop returns a copy of the local card, assigned into hand slot ${step.i}: ${step.c}. Not printed before this line: the local copy's nodeNext was set to 0, m_top moved to ${step.b}, and the card at ${step.a} was unlinked and deleted (its destructor prints nothing, its nodeNext being 0).`;
      case "drawsDone":
        return `${who} has drawn six cards; the other 19 stay on the stack until the program ends. Not printed: the last draw's local copy was destroyed when pop returned.`;
      case "handHeading":
        return `${who}'s hand is shown: the heading.`;
      case "handLabel":
        return `${who}'s hand is shown: the label.`;
      case "handRow":
        return `${who}'s hand, ${positions("slot", step)}: ${step.cs.join(", ")}.`;
      case "prompt":
        return `${who} is asked to choose one card by its position.`;
      case "positions":
        return `The positions player ${p} may choose from; the game now waits for player ${p} to type one.`;
      case "rejections":
        return `${step.count} ${step.count === 1 ? "word" : "words"} that player ${p} typed ${step.count === 1 ? "was" : "were"} rejected; each time the notice and the positions were written again.`;
      case "chose":
        return "Player 1 has typed a position, which the game does not echo; the card's number shows on the result line.";
      case "result": {
        const [number1, number2] = step.r;
        const second = 3 - step.f;
        return `Player ${step.f} attacks first (선공), player ${second} second (후공): player 1's chosen card is O ${number1} (hand ${chosenSlots(before, 1, number1)}), player 2's is X ${number2} (hand ${chosenSlots(before, 2, number2)}). The higher number attacks first, player 2 on a tie. The trace gives the chosen cards' numbers, not the positions typed.`;
      }
      case "inputEnded":
        return `The input ended before player ${p} chose: no result; the game exits with status 1.`;
      default:
        return "";
    }
  }

  function dialogueText(step) {
    switch (step.k) {
      case "typed":
        return step.t;
      case "rejections":
        return `${step.count} rejected: ${step.t}`;
      case "chose":
        return "Player 1 chose a position (not echoed).";
      case "inputEnded":
        return `Input ended before player ${step.p} chose: exit status 1.`;
      default:
        return step.t;
    }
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

  return {players, empty, apply, sentence, dialogueText, isStage};
}());
