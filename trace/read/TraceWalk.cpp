/*
 * Checks a saved game trace line by line against the one order of output it accepts, and turns
 * each accepted line into a TraceStep. readGame drives the other readers, and the order of its
 * calls matters: the listing gives the cards that stacking ties to pointers, and both feed the
 * checks on draws and hands. Later lines are mostly held against what earlier ones said, kept in
 * PlayerTrace, the pointer registry and the settled Korean encoding. The code after a failure call
 * dereferences what the failed check found missing, so it relies on the fail functions not
 * returning.
 */
#include "TraceWalk.h"

#include <algorithm>

#include "Translation.h"

using Translation::tr;

namespace {

using Texts = TraceTexts;
using Kind = TraceStep::Kind;

// Player 0 and index 0 stand for a line that belongs to neither player or has no position. The
// remaining fields keep their defaults until the caller fills them in.
TraceStep step(Kind kind, int player = 0, int index = 0) {
    TraceStep made;
    made.kind = kind;
    made.player = player;
    made.index = index;
    return made;
}

// The singular is needed: 25 cards in rows of three leave one card for the last row.
std::string cellsWanted(int count) {
    return count == 1 ? tr("a row of 1 card cell, each like \"[ O / 12]\" and a tab")
                      : tr("a row of {1} card cells, each like \"[ O / 12]\" and a tab",
                           {std::to_string(count)});
}

std::string lineList(const std::vector<std::int64_t>& lines) {
    std::string list;
    for (const std::int64_t line : lines) {
        list += (list.empty() ? "" : ", ") + std::to_string(line);
    }
    return lines.size() == 1 ? tr("line {1}", {list}) : tr("lines {1}", {list});
}

std::string times(int count) {
    return count == 1 ? tr("once") : tr("{1} times", {std::to_string(count)});
}

// A push line as `cardgame-trace text` writes it, each pointer followed by
// what it points to in parentheses, in whichever language the view was
// written: the first line where its view of a run differs from the run.
bool isTextViewPush(std::string_view line) {
    // Requires an aside after both pointers and nothing behind the second, so a line of the game's
    // own form does not match here.
    TextCursor cursor(line);
    return cursor.literal("[") && cursor.number(2) && cursor.literal(Texts::kPushOldTop) &&
           cursor.pointer() && cursor.aside() && cursor.literal(Texts::kPushNewTop) &&
           cursor.pointer() && cursor.aside() && cursor.atEnd();
}

}  // namespace

// `deal` may be null, which means that no seed is known and the listings are not held against a
// deal.
TraceWalk::TraceWalk(TraceLines& lines, PointerRegistry& pointers, const TraceTexts& cp949,
                     SeedDeal* deal)
    : m_lines(lines), m_pointers(pointers), m_cp949(cp949), m_deal(deal) {}

// While the encoding is unsettled the comparison with an empty optional is false, so CP949 is the
// first candidate. expectKorean depends on this default.
const TraceTexts& TraceWalk::korean() const {
    return m_encoding == Texts::Encoding::kUtf8 ? Texts::inUtf8() : m_cp949;
}

// Must stay the exact opposite of korean(), unsettled state included: it is UTF-8 until the
// encoding is known.
const TraceTexts& TraceWalk::otherKorean() const {
    return m_encoding == Texts::Encoding::kUtf8 ? m_cp949 : Texts::inUtf8();
}

// The trace's first Korean line settles which encoding all of them are in.
void TraceWalk::expectKorean(KoreanText text, int p, const TraceStep& step) {
    // True when the line matched the second text, the one in the encoding not currently assumed.
    const bool other = m_lines.expectOneOf(text(korean(), p), text(otherKorean(), p), step);
    // Nothing is settled yet, so korean() meant CP949 here and a match with the other text can
    // only mean UTF-8. Once set, the encoding is not changed again.
    if (!m_encoding) {
        m_encoding = other ? Texts::Encoding::kUtf8 : Texts::Encoding::kCp949;
    } else if (other) {
        failChangedEncoding();
    }
}

void TraceWalk::failChangedEncoding() {
    // Callable only once an encoding is settled, since the optional is read unchecked. Each caller
    // has been through expectKorean's first match by then.
    const Texts::Encoding settled = *m_encoding;
    const Texts::Encoding found =
        settled == Texts::Encoding::kUtf8 ? Texts::Encoding::kCp949 : Texts::Encoding::kUtf8;
    m_lines.fail(
        tr("the line's Korean text is in {1}, but the Korean texts before it are in {2}: "
           "a trace is written in one encoding throughout",
           {Texts::nameOf(found), Texts::nameOf(settled)}));
}

// Fills the summary as it goes, so after a failure it holds what was accepted up to that point.
void TraceWalk::readGame(TraceSummary& summary) {
    readStartUp();
    // The construction lines of both players come before either player's shuffle, hence a loop of
    // its own.
    for (int p = 0; p < 2; ++p) {
        readPlayerConstruction(p);
    }
    // Each player lists, stacks and draws in full before the other begins. readStacking indexes
    // the listing, and readDrawing indexes both the listing and the pushes, so the three calls
    // cannot be reordered.
    for (int p = 0; p < 2; ++p) {
        readListing(summary.players[p], p);
        readStacking(summary.players[p], p);
        readDrawing(summary.players[p], p);
    }
    // Asked only after both listings have been followed through the deal.
    if (m_deal != nullptr) {
        summary.dealer = m_deal->dealer();
    }
    for (int p = 0; p < 2; ++p) {
        readHand(summary.players[p], p);
        const std::string* afterChoice = readChoice(summary.players[p], p);
        // Null means that the input ended where the player had to choose. That is an accepted
        // ending, not a failure: the chosen numbers stay empty and no result line is looked for.
        if (afterChoice == nullptr) {
            summary.endedBeforePlayer = p + 1;
            summary.lineCount = m_lines.lineNumber();
            return;
        }
        // The line after the choice means something different for each player: for player 1 it
        // must be empty, for player 2 it is already the result line and is handed on unread.
        if (p == 0 && !afterChoice->empty()) {
            m_lines.fail(
                tr("expected a rejection notice or the empty line after player 1's choice") +
                m_lines.found());
        }
        if (p == 0) {
            m_lines.describe(step(Kind::kChose, 1));
        }
        if (p == 1) {
            readResult(*afterChoice, summary);
        }
    }
    // Takes one line more than the game writes, to make sure that nothing follows the result.
    if (m_lines.takeIfAny() != nullptr) {
        m_lines.fail(tr("expected the end of the trace after the result line") + m_lines.found());
    }
    summary.lineCount = m_lines.lineNumber();
}

void TraceWalk::readStartUp() {
    const std::string* first = m_lines.takeIfAny();
    if (first == nullptr) {
        m_lines.failNotATrace(tr("the input is empty"));
    }
    // An unexpected first line says that the input is no trace at all, whereas a wrong line later
    // on is reported as a broken rule of a trace.
    if (*first != Texts::kStartUp) {
        // What the file begins with instead says what it is: a usage line,
        // a compiler's message, another program's output.
        m_lines.failNotATrace(
            tr("not a trace of the card game: it does not begin with \"{1}\"", {Texts::kStartUp}) +
            m_lines.found());
    }
    m_lines.describe(step(Kind::kStartUp));
    // Fifty identical lines, told apart only by their count: i = 24 is player 1's card 25, and i =
    // 25 is player 2's card 1.
    for (int i = 0; i < 2 * Texts::kSetSize; ++i) {
        m_lines.expect(Texts::kDefaultConstructed,
                       step(Kind::kCardMade, 1 + i / Texts::kSetSize, 1 + i % Texts::kSetSize));
    }
}

// Expects the six hand slots first, then the 25 cards of the set in their fixed, unshuffled order,
// then an empty line.
void TraceWalk::readPlayerConstruction(int p) {
    for (int i = 0; i < Texts::kHandSize; ++i) {
        m_lines.expect(Texts::kDefaultConstructed, step(Kind::kHandSlotMade, p + 1, i + 1));
    }
    for (int i = 0; i < Texts::kSetSize; ++i) {
        const int number = Texts::kSetNumbers[i];
        TraceStep listed = step(Kind::kSetCardListed, p + 1, i + 1);
        // Player 1's cards are marked O and player 2's X. The line itself shows the type as 1 or
        // 2, so the mark is supplied here for the views.
        listed.card = {p == 0 ? 'O' : 'X', number};
        m_lines.expect(Texts::setCardLine(number, p + 1), listed);
    }
    m_lines.expect("", step(Kind::kBlank, p + 1));
}

// Whether the listing holds the whole set is known only at its end, so its
// lines are held back until then.
void TraceWalk::readListing(PlayerTrace& player, int p) {
    const char mark = p == 0 ? 'O' : 'X';
    m_lines.expect(Texts::kListingHeading, step(Kind::kListingHeading, p + 1));
    player.listing.reserve(Texts::kSetSize);
    player.listingLines.reserve(Texts::kSetSize);
    m_lines.holdBack();
    m_lines.expect("", step(Kind::kBlank, p + 1));
    // `first` runs 0, 3, 6 up to 24. The last round has 25 - 24 = 1 card left, so eight rows of
    // three are followed by a row of one.
    for (int first = 0; first < Texts::kSetSize; first += Texts::kCardsPerRow) {
        TraceStep row = step(Kind::kListingRow, p + 1, first + 1);
        row.cards = cellRow(std::min(Texts::kCardsPerRow, Texts::kSetSize - first));
        m_lines.describe(row);
        for (const CardCell& cell : row.cards) {
            if (cell.mark != mark) {
                m_lines.fail(tr("player {1}'s listing holds {2}, a card not marked {3}",
                                {std::to_string(p + 1), cell.name(), std::string(1, mark)}));
            }
            player.listing.push_back(cell);
            // Cards of one row share a line number. The entry is stored per card all the same, so
            // that listingLines[i] belongs to listing[i].
            player.listingLines.push_back(m_lines.lineNumber());
            // Called after each single card, not after the row, because the deal must see the
            // listing grow one card at a time.
            followDeal(player, p);
        }
    }
    // Comes after the last card, since the counts mean nothing before all 25 are in. The held
    // lines are let go only if it passes.
    checkShuffleCounts(player.listingLines, player.listing);
    m_lines.letGo();
}

// With a seed, each card is held against the seed's deal as it is listed,
// before any later rule: the program named where it differs is the one the
// line ends point to, CRLF the Windows programs', LF the Linux program's.
void TraceWalk::followDeal(const PlayerTrace& player, int p) {
    if (m_deal == nullptr) {
        return;
    }
    // True once per trace, at player 1's first card, so the deal is begun before the first follow
    // and is not restarted for player 2.
    if (p == 0 && player.listing.size() == 1) {
        m_deal->begin(m_lines.endsInCrlf() ? Dealer::kWindows : Dealer::kLinux);
    }
    if (const std::optional<SeedDeal::Mismatch> mismatch = m_deal->follow(p, player.listing)) {
        // The mismatch gives the card's position in the listing, which is turned into the line
        // that card stands on.
        m_lines.failAt(player.listingLines[mismatch->card], mismatch->message);
    }
}

// A shuffle holds each number as often as the set does. A changed number
// shows as one number too many and another too few; which of the lines
// holding the first is the changed one cannot be told, so all are named.
void TraceWalk::checkShuffleCounts(const std::vector<std::int64_t>& cellLines,
                                   const std::vector<CardCell>& listing) {
    // One slot more than the highest number, so that a card's number is its index and slot 0 stays
    // unused. cell() has already refused numbers outside 1 to 12, which keeps the indexing below
    // in range.
    int inSet[Texts::kHighestNumber + 1] = {};
    int listed[Texts::kHighestNumber + 1] = {};
    for (const int number : Texts::kSetNumbers) {
        ++inSet[number];
    }
    for (const CardCell& cell : listing) {
        ++listed[cell.number];
    }
    // Zero can stand for "none found", because card numbers start at 1.
    int surplus = 0;
    int shortfall = 0;
    // Keeps the lowest number of each sort. If 7 was changed to 3, the listing has 3 four times
    // against three in the set, and 7 once against two, giving surplus 3 and shortfall 7.
    for (int number = 1; number <= Texts::kHighestNumber; ++number) {
        if (listed[number] > inSet[number] && surplus == 0) {
            surplus = number;
        } else if (listed[number] < inSet[number] && shortfall == 0) {
            shortfall = number;
        }
    }
    // Testing the surplus is enough. Listing and set both hold 25 cards, so one number too many
    // implies another too few, and past this point the shortfall is set as well.
    if (surplus == 0) {
        return;
    }
    // Phrased only now: most listings are shuffles.
    const auto counts = [&listed, &inSet](int number) {
        return tr("{1} {2} where the set has it {3}",
                  {std::to_string(number), times(listed[number]), times(inSet[number])});
    };
    std::vector<std::int64_t> surplusLines;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        // Two cards with the surplus number in one row would name the same line twice. They are
        // neighbours in listing order, so comparing with the last line added is enough.
        if (listing[i].number == surplus &&
            (surplusLines.empty() || surplusLines.back() != cellLines[i])) {
            surplusLines.push_back(cellLines[i]);
        }
    }
    // Reported at the first of the lines, while the message lists them all.
    m_lines.failAt(surplusLines.front(),
                   tr("the listing is not a shuffle of the card set: it holds {1}, and {2}",
                      {counts(surplus) + " (" + lineList(surplusLines) + ")",
                       listed[shortfall] == 0 ? tr("{1} not at all", {std::to_string(shortfall)})
                                              : counts(shortfall)}));
}

// The push lines must form one chain, each card with a pointer of its own:
// the n-th push puts the n-th listed card on top.
void TraceWalk::readStacking(PlayerTrace& player, int p) {
    // Needs the complete listing. The n-th push line shows no card, so the card comes from
    // listing[n - 1].
    m_lines.expect("", step(Kind::kBlank, p + 1));
    player.pushed.reserve(Texts::kSetSize);
    player.pushLines.reserve(Texts::kSetSize);
    for (int n = 1; n <= Texts::kSetSize; ++n) {
        const auto [oldTop, newTop] = readPush(n);
        // The first push has no earlier one to compare with, so it is held against the null
        // pointer, written 0.
        if (n == 1 && oldTop != "0") {
            m_lines.fail(tr("the old top is {1}, but the stack is empty before the first push: 0",
                            {oldTop}));
        }
        // The old top of each push must be the new top of the one before. Push 5 must therefore
        // repeat the pointer that push 4 put on top.
        if (n > 1 && oldTop != player.pushed.back()) {
            m_lines.failAgainst(
                player.pushLines.back(),
                tr("push {1} put {2} on top, but line {3}, push {4}, gives the old "
                   "top as {5}",
                   {std::to_string(n - 1), player.pushed.back(),
                    std::to_string(m_lines.lineNumber()), std::to_string(n), oldTop}));
        }
        if (newTop == "0") {
            m_lines.fail(tr("the new top is 0, the null pointer, which no card can be at"));
        }
        // The same registry serves both players, so player 2's cards cannot reuse a pointer of
        // player 1's. On a clash, add gives the line where the pointer was first put on top.
        if (const std::optional<std::int64_t> named =
                m_pointers.add(newTop, player.listing[n - 1], m_lines.lineNumber())) {
            m_lines.fail(tr("pointer {1} already names another card, {2}, put on top at line {3}",
                            {newTop, *m_pointers.nameOf(newTop), std::to_string(*named)}));
        }
        // Recorded only after the checks have passed. pushed and pushLines grow together and keep
        // the listing's order, which readDrawing relies on.
        player.pushed.push_back(newTop);
        player.pushLines.push_back(m_lines.lineNumber());
        TraceStep pushed = step(Kind::kPush, p + 1, n);
        pushed.card = player.listing[n - 1];
        pushed.pointer = newTop;
        pushed.below = oldTop;
        m_lines.describe(pushed);
    }
    m_lines.expect(Texts::kPushed, step(Kind::kPushesDone, p + 1));
}

// "[n]:card->nodeNext : <old top>                m_top  : <new top>"
std::pair<std::string, std::string> TraceWalk::readPush(int n) {
    const auto what = [n] {
        return tr("push line [{1}], \"[{1}{2}<old top>{3}<new top>\"",
                  {std::to_string(n), Texts::kPushOldTop, Texts::kPushNewTop});
    };
    const std::string& line = m_lines.take(what);
    TextCursor cursor(line);
    // Shared by the failures of form. The text view is looked for first, because its lines are
    // close to the game's and deserve a plainer message than "expected push line".
    const auto misread = [this, &what, &line] {
        if (isTextViewPush(line)) {
            m_lines.fail(
                tr("this is the view \"cardgame-trace text\" writes, with the card after each "
                   "pointer, not the game's own output: hand in what the game wrote"));
        }
        m_lines.fail(tr("expected {1}", {what()}) + m_lines.found());
    };
    // A number that reads well but is the wrong one gets its own message below, so form and value
    // are tested apart.
    std::optional<int> number;
    if (!cursor.literal("[") || !(number = cursor.number(2))) {
        misread();
    }
    if (*number != n) {
        m_lines.fail(
            tr("the push is numbered {1}, not {2}", {std::to_string(*number), std::to_string(n)}));
    }
    std::optional<std::string_view> oldTop;
    std::optional<std::string_view> newTop;
    if (!cursor.literal(Texts::kPushOldTop) || !(oldTop = cursor.pointer()) ||
        !cursor.literal(Texts::kPushNewTop) || !(newTop = cursor.pointer()) || !cursor.atEnd()) {
        misread();
    }
    // Spelling is checked once the whole line has the right form, the old top before the new.
    for (const std::string_view pointer : {*oldTop, *newTop}) {
        if (const std::optional<std::string> wrong = PointerRegistry::misspelling(pointer)) {
            m_lines.fail(*wrong);
        }
    }
    // Copied out of the views, so that the pointers outlast the line they were read from.
    return {std::string(*oldTop), std::string(*newTop)};
}

// Each draw names the top the chain left and the card below it, then copies
// the card out exactly twice.
void TraceWalk::readDrawing(const PlayerTrace& player, int p) {
    // Draws undo the pushes from the end: k = 0 takes position 24, the card of push 25, and k = 5
    // takes position 19. The lowest card named is at 18, so top - 1 stays in range.
    for (int k = 0; k < Texts::kHandSize; ++k) {
        const int top = Texts::kSetSize - 1 - k;
        TraceStep draw = step(Kind::kDrawTop, p + 1, k + 1);
        draw.card = player.listing[top];
        draw.pointer = player.pushed[top];
        draw.below = player.pushed[top - 1];
        // The push that put this card on top also set its link to the card below, so both pointer
        // lines of the draw are held against that one push.
        const std::int64_t pushedAt = player.pushLines[top];
        expectPointerLine(Texts::kPopTop, draw.pointer, pushedAt, top + 1,
                          [] { return tr("the top the chain left"); });
        m_lines.describe(draw);
        expectPointerLine(Texts::kPopBelow, draw.below, pushedAt, top + 1,
                          [] { return tr("the card below the top"); });
        // One step object serves the four lines of a draw. Only its kind changes, so card,
        // pointers and index stay the same throughout.
        draw.kind = Kind::kDrawBelow;
        m_lines.describe(draw);
        draw.kind = Kind::kCopiedOut;
        m_lines.expect(Texts::kCopied, draw);
        draw.kind = Kind::kCopyReturned;
        m_lines.expect(Texts::kCopied, draw);
    }
    m_lines.expect(Texts::kDrawn, step(Kind::kDrawsDone, p + 1));
}

// A pointer that contradicts the push that set it is named at that push's
// line, with its own: either of the two may be the one changed.
void TraceWalk::expectPointerLine(const std::string& prefix, const std::string& pointer,
                                  std::int64_t pushedAt, int push, Meaning meaning) {
    // Built only when called, as the wording is needed just for a failure.
    const auto what = [&prefix, &pointer, meaning] {
        return "\"" + prefix + pointer + "\", " + meaning();
    };
    const std::string& actual = m_lines.take(what);
    // Compares length, prefix and pointer in place, without joining the expected line first. The
    // length test rules out extra text at the end.
    if (actual.size() == prefix.size() + pointer.size() &&
        actual.compare(0, prefix.size(), prefix) == 0 &&
        actual.compare(prefix.size(), std::string::npos, pointer) == 0) {
        return;
    }
    // From here on the line is known to be wrong, and the rest only finds the best explanation: a
    // misspelt pointer, a well-formed pointer that disagrees with the push, or another line
    // altogether.
    TextCursor cursor(actual);
    if (cursor.literal(prefix)) {
        if (const auto written = cursor.pointer(); written && cursor.atEnd()) {
            if (const std::optional<std::string> wrong = PointerRegistry::misspelling(*written)) {
                m_lines.fail(*wrong);
            }
            // The part of the prefix before its first space is the name shown, so "m_top->nodeNext
            // : " gives "m_top->nodeNext".
            m_lines.failAgainst(
                pushedAt, tr("push {1} set {2} to {3}, but line {4} gives it as {5}",
                             {std::to_string(push), prefix.substr(0, prefix.find(' ')), pointer,
                              std::to_string(m_lines.lineNumber()), std::string(*written)}));
        }
    }
    m_lines.fail(tr("expected {1}", {what()}) + m_lines.found());
}

void TraceWalk::readHand(PlayerTrace& player, int p) {
    // Player 1's heading is the first Korean text the walk meets, so this call settles the
    // encoding for the rest of the trace.
    expectKorean(
        [](const Texts& texts, int q) -> const std::string& { return texts.handHeadings[q]; }, p,
        step(Kind::kHandHeading, p + 1));
    m_lines.expect(Texts::kLabels[p], step(Kind::kHandLabel, p + 1));
    m_lines.expect("", step(Kind::kBlank, p + 1));
    for (int first = 0; first < Texts::kHandSize; first += Texts::kCardsPerRow) {
        TraceStep row = step(Kind::kHandRow, p + 1, first + 1);
        row.cards = cellRow(Texts::kCardsPerRow);
        m_lines.describe(row);
        for (const CardCell& cell : row.cards) {
            // The hand's size is the slot now being filled. Slot 0 must show listing[24] and slot
            // 5 listing[19], the order in which the cards were drawn.
            const std::size_t slot = player.hand.size();
            const CardCell& drawn = player.listing[Texts::kSetSize - 1 - slot];
            // Compares mark and number, so a card of the other side with the same number is
            // refused too.
            if (cell != drawn) {
                m_lines.fail(
                    tr("the hand is not the last six cards of the listing, last first: "
                       "slot {1} shows {2}, but the card drawn into it is {3}",
                       {std::to_string(slot + 1), cell.name(), drawn.name()}));
            }
            player.hand.push_back(cell);
        }
    }
}

// The prompt, then any rejected words, each answered with a notice and the
// positions again: the line after the choice, or null when the trace ends
// where the game waits for one.
const std::string* TraceWalk::readChoice(PlayerTrace& player, int p) {
    expectKorean([](const Texts& texts, int q) -> const std::string& { return texts.prompts[q]; },
                 p, step(Kind::kPrompt, p + 1));
    m_lines.expect(Texts::kPositions, step(Kind::kPositions, p + 1));
    const std::string* next = m_lines.takeIfAny();
    // Any number of rejections is accepted. Each must be followed by the positions again, and its
    // running count becomes the index of both steps.
    while (next != nullptr && *next == korean().invalidChoice) {
        ++player.rejections;
        m_lines.describe(step(Kind::kRejection, p + 1, player.rejections));
        m_lines.expect(Texts::kPositions, step(Kind::kPositions, p + 1, player.rejections));
        next = m_lines.takeIfAny();
    }
    // Without this test, a notice in the other encoding would pass for the line after the choice
    // and be reported as something unexpected.
    if (next != nullptr && *next == otherKorean().invalidChoice) {
        failChangedEncoding();
    }
    // The notice is optional: a trace that simply stops here leaves `next` null and gives the
    // caller the same answer.
    if (next != nullptr && isInputEndedNotice(*next, p)) {
        m_lines.describe(step(Kind::kInputEndedNotice, p + 1));
        if (m_lines.takeIfAny() != nullptr) {
            m_lines.fail(tr("expected the end of the trace after the game's line that the input "
                            "ended") +
                         m_lines.found());
        }
        return nullptr;
    }
    return next;
}

// A run saved with its standard error (2>&1) holds the game's line there in
// the user's language: English, or Korean in either encoding, whatever the
// trace's own.
bool TraceWalk::isInputEndedNotice(const std::string& line, int p) const {
    // Only this player's own notice counts, so one that names the other player is not taken as an
    // ending here.
    return line == Texts::kInputEndedNotices[p] || line == korean().inputEndedNotices[p] ||
           line == otherKorean().inputEndedNotices[p];
}

// A row of `count` card cells, each "[ M / NN]" and a tab, the number
// right-aligned in two columns.
std::vector<CardCell> TraceWalk::cellRow(int count) {
    const auto what = [count] { return cellsWanted(count); };
    // A missing line is worded by the same text as a malformed one, through `what`.
    TextCursor cursor(m_lines.take(what));
    std::vector<CardCell> row;
    row.reserve(static_cast<std::size_t>(count));
    while (static_cast<int>(row.size()) < count) {
        row.push_back(cell(cursor, count));
    }
    // The cells alone may be right while the line goes on, as with a fourth cell in a row of
    // three, so the end is checked separately.
    if (!cursor.atEnd()) {
        m_lines.fail(tr("expected {1}, and nothing after them", {what()}) + m_lines.found());
    }
    return row;
}

CardCell TraceWalk::cell(TextCursor& cursor, int rowSize) {
    std::optional<char> mark;
    std::optional<int> number;
    bool padded = false;
    if (cursor.literal("[ ") && (mark = cursor.oneOf("OX")) && cursor.literal(" / ")) {
        // A leading space leaves room for one digit, otherwise up to two are read: "[ O /  7]"
        // takes the first way and "[ O / 12]" the second.
        padded = cursor.literal(" ");
        number = cursor.number(padded ? 1 : 2);
    }
    // An empty number also covers a failed bracket, mark or separator, since it is read only after
    // those matched. Mark and number can therefore be dereferenced below.
    if (!number || !cursor.literal("]\t")) {
        m_lines.fail(tr("expected {1}", {cellsWanted(rowSize)}) + m_lines.found());
    }
    // "[ O / 7]" has a readable number but lacks the padding, which gets a message of its own.
    if (!padded && *number < 10) {
        m_lines.fail(
            tr("the cell \"[ {1} / {2}]\" is not as the game writes it: the number "
               "stands right-aligned in two columns, \"[ {1} /  {2}]\"",
               {std::string(1, *mark), std::to_string(*number)}));
    }
    // Catches 0 and 13 to 99, which fit the columns. Later code uses the number as an array index
    // and depends on this range.
    if (*number < 1 || *number > Texts::kHighestNumber) {
        m_lines.fail(tr("{1} is no card's number: the cards run from 1 to {2}",
                        {std::to_string(*number), std::to_string(Texts::kHighestNumber)}));
    }
    return {*mark, *number};
}

// "<first label><number> / <second label><number>": the higher number
// attacks first, and player 2 on a tie.
void TraceWalk::readResult(const std::string& result, TraceSummary& summary) {
    // Tries each player as the one named first. `second` is the other: 1 for 0, and 0 for 1.
    for (int first = 0; first < 2; ++first) {
        const int second = 1 - first;
        TextCursor cursor(result);
        if (!cursor.literal(korean().firstLabels[first])) {
            continue;
        }
        const std::optional<int> firstNumber = cursor.number(2);
        if (!firstNumber || !cursor.literal(Texts::kResultSeparator) ||
            !cursor.literal(korean().secondLabels[second])) {
            // Once the opening label has matched, the other order is not tried, and the line goes
            // on to the failure below.
            break;
        }
        const std::optional<int> secondNumber = cursor.number(2);
        if (!secondNumber || !cursor.atEnd()) {
            break;
        }
        // Stored by player rather than by place on the line, so numbers[0] is player 1's even when
        // player 2 is named first.
        int numbers[2];
        numbers[first] = *firstNumber;
        numbers[second] = *secondNumber;
        for (int p = 0; p < 2; ++p) {
            // Both numbers must be in their owners' hands before the order of attack is judged.
            checkInHand(summary.players[p], p, numbers[p]);
            summary.chosenNumbers[p] = numbers[p];
        }
        // On 7 against 7 the first comparison is false, so only a line naming player 2 first
        // passes. On 9 against 7 it is true, and player 1 must come first.
        if ((numbers[0] > numbers[1]) != (first == 0)) {
            m_lines.fail(tr(
                "the wrong player attacks first: the higher number does, and player 2 on a tie"));
        }
        TraceStep decided = step(Kind::kResult);
        decided.numbers[0] = numbers[0];
        decided.numbers[1] = numbers[1];
        decided.firstAttacker = first + 1;
        m_lines.describe(decided);
        return;
    }
    // The line fits neither order in the settled encoding. If it begins with a label in the other
    // one, the change of encoding is the better thing to report.
    for (const std::string& label : otherKorean().firstLabels) {
        if (result.rfind(label, 0) == 0) {
            failChangedEncoding();
        }
    }
    m_lines.fail(tr("expected the result line, \"{1}<number>{2}{3}<number>\" or the same with "
                    "the players the other way round",
                    {TraceLines::shown(korean().firstLabels[0]), Texts::kResultSeparator,
                     TraceLines::shown(korean().secondLabels[1])}) +
                 m_lines.found());
}

// Only numbers are compared, since the result line shows no mark and readHand has already matched
// the hand's marks to the cards drawn.
void TraceWalk::checkInHand(const PlayerTrace& player, int p, int number) {
    for (const CardCell& cell : player.hand) {
        if (cell.number == number) {
            return;
        }
    }
    m_lines.fail(tr("player {1}'s number {2} is not in that player's hand",
                    {std::to_string(p + 1), std::to_string(number)}));
}
