"""What a learner should see on the step-through page at each step of a
trace, worked out from the trace's text alone: the game's own lines, read
the way the game writes them, never the page's data.

A step is one line, except that a run of rejected words (each notice and
the positions written again after it) is one step.
"""
import copy
import re

PUSH = re.compile(r"^\[(\d+)\]:card->nodeNext : (\S+) +m_top  : (\S+)$")
TOP = re.compile(r"^m_top           : (\S+)$")
BELOW = re.compile(r"^m_top->nodeNext : (\S+)$")
SET_CARD = re.compile(r"^ Player card number : (\d+) / Player card type : (\d+)$")
CELL = re.compile(r"\[ ([OX]) / ([ \d]\d)\]\t")
RESULT = re.compile(r"^\[선공:Gamer(\d)\]:(\d+) / \[후공:Gamer(\d)\]:(\d+)$")
COPY = "CCard(const CCard & copyCard)"
MADE = "CCard()"
HEADING = "**********[CARD SHUFFLE]**********"
POSITIONS = "[1] [2] [3] [4] [5] [6]"


def hand_heading(player):
    return f"플레이어{player}의 6장의 카드 리스트 목록"


def prompt(player):
    return f"[player {player}]은 한 장의 카드를 선택하세요"


def cells(line):
    return [f"{mark} {int(number)}" for mark, number in CELL.findall(line)]


def span(word, first, count):
    if count == 1:
        return f"{word} {first}"
    return f"{word}s {first} to {first + count - 1}"


class Player:
    def __init__(self):
        self.set = []          # [card, freed]
        self.set_note = ""
        self.listed = 0        # cards its constructor has listed
        self.hand = []
        self.hand_rows = 0
        self.stack = []        # (address, card), top first
        self.draw = []         # "part: text" of each draw object shown
        self.pushed = {}       # address -> set index


def as_echoed(text):
    """`text` as the console shows what was typed: a character that shows
    nothing stands as its picture, a no-break space as an open box."""
    def picture(character):
        if character == "\u00a0":
            return "\u237d"
        if character == "\x7f":
            return "\u2421"
        return chr(0x2400 + ord(character)) if ord(character) < 0x20 else character
    return "".join(map(picture, text))


class Step:
    def __init__(self, first, kind, player):
        self.first = self.last = first
        self.kind, self.player = kind, player
        self.sentence = ""
        self.marks = set()
        self.players = None
        self.dialogue = None


class TraceModel:
    """Steps of a trace, each with the state after it and its sentence."""

    def __init__(self, lines, input_ended_before=0, echoes=()):
        """`echoes`, where given, are the lines the player typed, each as
        (the number of lines the game had written when it was typed, the
        line without its end), which the page that plays the game shows at
        its console after that line, as a terminal echoes them."""
        self.lines = lines
        self.players = {1: Player(), 2: Player()}
        self.dialogue = []
        self.steps = []
        self.echoes = list(echoes)
        self._walk()
        if input_ended_before:
            step = Step(None, "inputEnded", input_ended_before)
            step.sentence = (f"The input ended before player {input_ended_before} chose: "
                             "no result; the game exits with status 1.")
            self._say(step, f"Input ended before player {input_ended_before} chose: exit status 1.")
            self._close(step)

    def _close(self, step):
        if step.first is not None:
            self._echo_up_to(step.last)
        if step.kind not in ("drawBelow", "copiedOut", "copyReturned"):
            for player in self.players.values():
                player.draw = []
        step.players = copy.deepcopy(self.players)
        step.dialogue = list(self.dialogue)
        self.steps.append(step)

    def _echo_up_to(self, line):
        """Echoes each line typed once the game had written `line`."""
        while self.echoes and self.echoes[0][0] <= line:
            self.dialogue.append(as_echoed(self.echoes.pop(0)[1]))

    def _say(self, step, text):
        self.dialogue.append(text)
        step.marks.add(f"dialogue {len(self.dialogue) - 1} changed")

    def _mark(self, step, player, what, printed=True):
        step.marks.add(f"{player} {what} {'changed' if printed else 'unprinted'}")

    def _card_at(self, player, address):
        return next(card for at, card in self.players[player].stack if at == address)

    def _pointer(self, player, address):
        if address == "0":
            return "0, the end of the chain"
        return f"{address} ({self._card_at(player, address)})"

    def _walk(self):
        lines = self.lines
        number = 0
        section = 0          # the player whose part of the run this is
        made = 0
        listing = False
        draw = None          # (index, address, card, below) of the draw under way
        copies = 0
        positions_seen = set()
        while number < len(lines):
            line = lines[number]
            number += 1
            me = self.players.get(section)
            step = Step(number, "", section)
            if number == 1:
                step.kind = "startUp"
                step.sentence = "The program starts. \u201cMemory Leak? 0\u201d is a fixed start-up line, not a measurement."
            elif line == MADE and made < 50:
                made += 1
                section = 1 if made <= 25 else 2
                index = (made - 1) % 25 + 1
                step.kind, step.player = "cardMade", section
                self.players[section].set.append(["?", False])
                self._mark(step, section, f"set {index - 1}")
                step.sentence = (f"Card {index} of 25 of player {section}'s set is made on the heap; its "
                                 "constructor prints CCard(). Not printed: its number and type are set right after.")
            elif line == MADE:
                section = 1 if len(self.players[1].hand) < 6 else 2
                me = self.players[section]
                me.hand.append("")
                step.kind, step.player = "handSlotMade", section
                self._mark(step, section, f"hand {len(me.hand) - 1}")
                step.sentence = (f"Player {section} is being constructed: hand slot {len(me.hand)} of 6, a CCard "
                                 "inside the player, is made blank (number 0, type 0).")
            elif SET_CARD.match(line):
                found = SET_CARD.match(line)
                card = f"{'O' if found.group(2) == '1' else 'X'} {found.group(1)}"
                me.set[me.listed] = [card, False]
                self._mark(step, section, f"set {me.listed}")
                me.listed += 1
                step.kind = "setCardListed"
                step.sentence = f"Player {section}'s constructor lists card {me.listed} of the 25 it was given: {card}."
            elif line == HEADING:
                section = 1 if not self.players[1].stack else 2
                me = self.players[section]
                listing = True
                me.set = []
                me.set_note = "25 cards, shuffled in memory; the listing below gives their new order"
                step.kind, step.player = "listingHeading", section
                self._mark(step, section, "set-note")
                step.sentence = (f"Player {section}'s set is listed after its shuffle. Not printed: the shuffle "
                                 "swapped the 25 pointers in m_cards; the cards themselves did not move.")
            elif listing and CELL.search(line):
                listed = cells(line)
                first = len(me.set)
                for offset, card in enumerate(listed):
                    me.set.append([card, False])
                    self._mark(step, section, f"set {first + offset}")
                me.set_note = f"{25 - len(me.set)} more to list" if len(me.set) < 25 else ""
                step.kind = "listingRow"
                step.sentence = (f"Player {section}'s shuffled set, {span('card', first + 1, len(listed))}: "
                                 f"{', '.join(listed)}.")
            elif PUSH.match(line):
                listing = False
                index, below, address = PUSH.match(line).groups()
                index = int(index)
                card = me.set[index - 1][0]
                step.kind = "push"
                step.sentence = (f"Player {section}, push {index} of 25: {card} at {address} is linked on top: its "
                                 f"nodeNext is set to the old top, {self._pointer(section, below)}, and m_top now "
                                 f"holds {address}.")
                me.stack.insert(0, (address, card))
                me.pushed[address] = index - 1
                for what in (f"node {address}", f"arrow {address}", "arrow m_top"):
                    self._mark(step, section, what)
            elif line == "card push to stack success":
                step.kind = "pushesDone"
                step.sentence = f"Player {section}'s 25 cards are all on the stack, {me.stack[0][1]} on top."
            elif TOP.match(line):
                address = TOP.match(line).group(1)
                index = len([slot for slot in me.hand if slot]) + 1
                card = self._card_at(section, address)
                draw = (index, address, card)
                copies = 0
                step.kind = "drawTop"
                self._mark(step, section, "arrow m_top")
                self._mark(step, section, f"node {address}")
                step.sentence = f"Player {section}, draw {index} of 6: pop reads m_top, {address}: the top card, {card}."
            elif BELOW.match(line):
                below = BELOW.match(line).group(1)
                draw += (below,)
                step.kind = "drawBelow"
                self._mark(step, section, f"arrow {draw[1]}")
                self._mark(step, section, "null" if below == "0" else f"node {below}")
                step.sentence = (f"Player {section}, draw {draw[0]} of 6: pop reads the top card's nodeNext, "
                                 f"{self._pointer(section, below)}. Nothing has changed yet.")
            elif line == COPY and copies == 0:
                index, address, card, below = draw
                copies = 1
                me.draw = [f"local: local copy: {card}, nodeNext {below}"]
                step.kind = "copiedOut"
                self._mark(step, section, "draw local")
                step.sentence = (f"Player {section}, draw {index} of 6: the copy constructor makes a local copy of "
                                 f"{card}, copying its nodeNext {below} too.")
            elif line == COPY:
                index, address, card, below = draw
                me.stack = [box for box in me.stack if box[0] != address]
                me.set[me.pushed[address]][1] = True
                me.hand[index - 1] = card
                me.draw = [f"local: local copy: {card}, nodeNext 0",
                           f"returned: returned copy: {card} \u2192 hand slot {index}",
                           f"freed: deleted: {card} at {address}"]
                step.kind = "copyReturned"
                self._mark(step, section, "draw returned")
                self._mark(step, section, f"hand {index - 1}")
                self._mark(step, section, "draw local", False)
                self._mark(step, section, "draw freed", False)
                self._mark(step, section, "arrow m_top", False)
                step.sentence = (f"Player {section}, draw {index} of 6: pop returns a copy of the local card, "
                                 f"assigned into hand slot {index}: {card}. Not printed before this line: the local "
                                 f"copy's nodeNext was set to 0, m_top moved to {below}, and the card at {address} "
                                 "was unlinked and deleted (its destructor prints nothing, its nodeNext being 0).")
            elif line == "success get six card":
                step.kind = "drawsDone"
                step.sentence = (f"Player {section} has drawn six cards; the other 19 stay on the stack until the "
                                 "program ends. Not printed: the last draw's local copy was destroyed when pop returned.")
            elif line in (hand_heading(1), hand_heading(2)):
                section = 1 if line == hand_heading(1) else 2
                step.kind, step.player = "handHeading", section
                step.sentence = f"Player {section}'s hand is shown: the heading."
            elif line == f"[player {section}]":
                step.kind = "handLabel"
                step.sentence = f"Player {section}'s hand is shown: the label."
            elif CELL.search(line):
                shown = cells(line)
                first = 1 + 3 * me.hand_rows
                me.hand_rows += 1
                for offset in range(len(shown)):
                    self._mark(step, section, f"hand {first - 1 + offset}")
                step.kind = "handRow"
                step.sentence = f"Player {section}'s hand, {span('slot', first, len(shown))}: {', '.join(shown)}."
            elif line == prompt(section):
                step.kind = "prompt"
                step.sentence = f"Player {section} is asked to choose one card by its position."
                self._say(step, line)
            elif line == POSITIONS and section not in positions_seen:
                positions_seen.add(section)
                step.kind = "positions"
                step.sentence = (f"The positions player {section} may choose from; the game now waits for player "
                                 f"{section} to type one.")
                self._say(step, line)
            elif line == "" and section == 1 and section in positions_seen:
                step.kind = "chose"
                step.sentence = ("The game has read player 1's position and writes an empty line; it never "
                                 "writes the position itself: the chosen card's number shows on the result line.")
                self._say(step, "Player 1's choice is read; the game writes an empty line.")
            elif RESULT.match(line):
                self._result(step, RESULT.match(line).groups())
            elif line == "":
                step.kind = "blank"
                step.sentence = f"An empty line in player {section}'s part of the run."
            else:
                # A rejected word's notice: it and every notice and positions
                # line after it, up to the player's choice, are one step. At
                # the console, a line typed within it cuts it there.
                count, run = 1, 1
                while number < len(lines) and lines[number] != "" and not RESULT.match(lines[number]):
                    if lines[number] != POSITIONS:
                        if self.echoes and self.echoes[0][0] <= number:
                            self._say(step, f"{run} rejected: {line}")
                            self._echo_up_to(number)
                            run = 0
                        count += 1
                        run += 1
                    number += 1
                step.last = number
                step.kind = "rejections"
                step.sentence = (f"{count} {'word' if count == 1 else 'words'} that player {section} typed "
                                 f"{'was' if count == 1 else 'were'} rejected; each time the notice and the "
                                 "positions were written again.")
                self._say(step, f"{run} rejected: {line}")
            self._close(step)

    def _result(self, step, groups):
        first, number_first, second, number_second = groups
        numbers = {int(first): int(number_first), int(second): int(number_second)}
        step.kind, step.player = "result", 0
        self._say(step, self.lines[step.first - 1])
        slots = {}
        for who in (1, 2):
            chosen = f"{'O' if who == 1 else 'X'} {numbers[who]}"
            held = [slot for slot, card in enumerate(self.players[who].hand) if card == chosen]
            for slot in held:
                self._mark(step, who, f"hand {slot}")
            self.players[who].chosen = held
            slots[who] = (f"slot {held[0] + 1}" if len(held) == 1
                          else "slots " + " and ".join(str(slot + 1) for slot in held))
        step.sentence = (f"Player {first} attacks first (선공), player {second} second (후공): player 1's "
                         f"chosen card is O {numbers[1]} (hand {slots[1]}), player 2's is X {numbers[2]} "
                         f"(hand {slots[2]}). The higher number attacks first, player 2 on a tie. The trace "
                         "gives the chosen cards' numbers, not the positions typed.")
