#include "RunComparison.h"

#include <algorithm>
#include <map>
#include <set>

#include "Translation.h"

using Translation::tr;

namespace {

// An empty player, compared where only one run has that player: its counts are all 0 and its
// stretches hold no lines. It lives as long as the program, so playerOf() can return a reference
// to it.
const RunMeaning::Player kNoPart;

const RunMeaning::Player& playerOf(const RunMeaning& run, std::size_t index) {
    return index < run.players().size() ? run.players()[index] : kNoPart;
}

std::string count(std::size_t items) {
    return std::to_string(items);
}

// The cards a stretch of rows shows: each "[ O /  7]" cell.
std::size_t cellsIn(const RunMeaning::Stretch& rows) {
    std::size_t cells = 0;
    for (const std::string& row : rows.meanings) {
        // Each search starts one past the last hit, so "[ O /  7][ O / 12]" counts 2.
        for (std::size_t at = row.find("[ "); at != std::string::npos;
             at = row.find("[ ", at + 1)) {
            ++cells;
        }
    }
    return cells;
}

// The cards of a row, "O 12, O 10, O 9"; the row as it reads where it holds
// no card.
std::string cardsIn(const std::string& row) {
    std::string cards;
    for (std::size_t at = row.find("[ "); at != std::string::npos; at = row.find("[ ", at + 1)) {
        const std::size_t slash = row.find('/', at);
        const std::size_t close = row.find(']', at);
        // A "[ " with no slash before its closing bracket is not a card; the search goes on behind
        // it.
        if (slash == std::string::npos || close == std::string::npos || slash > close) {
            continue;
        }
        // The number is padded with spaces, which are skipped. In "[ O /  7]" the letter is at 2,
        // the slash at 4, the number at 7 and the bracket at 8, which gives "O 7".
        const std::size_t number = row.find_first_not_of(' ', slash + 1);
        cards += (cards.empty() ? "" : ", ") + row.substr(at + 2, 1) + " " +
                 row.substr(number, close - number);
    }
    return cards.empty() ? "\"" + row + "\"" : cards;
}

// Copies per draw, where every draw of the player makes as many; 0 where the
// player draws nothing or the copies do not share out evenly.
int copiesPerDraw(const RunMeaning::Player& player) {
    const int draws = static_cast<int>(player.draws.size());
    // 6 copies over 3 draws give 2, while 7 over 3 give 0. Testing draws first also keeps the
    // remainder from dividing by zero.
    return draws > 0 && player.copies % draws == 0 ? player.copies / draws : 0;
}

}  // namespace

// Both runs are kept by reference, but the public getters read only what is worked out here.
RunComparison::RunComparison(const RunMeaning& original, const RunMeaning& changed)
    : m_original(original), m_changed(changed) {
    findFirst();
    if (!differ()) {
        return;
    }
    // The empty player name tells compareCounts() that this message has no place for a player.
    compareCounts(
        original.made(), changed.made(),
        Translation::translatable("from line {1}: cards made with \"CCard()\": {2}, not {3}"), "");
    // Goes up to the larger number of players, so that one whom only one run has is still
    // compared, against kNoPart.
    const std::size_t players = std::max(original.players().size(), changed.players().size());
    for (std::size_t p = 0; p < players; ++p) {
        comparePlayer(playerOf(original, p), playerOf(changed, p), static_cast<int>(p) + 1);
    }
    compareCopies();
    compareOwnLines();
    compareEnds();
    // Stable, so departures at the same line stay in the order they were found: a line of the
    // change's own comes before the run's end at that line.
    std::stable_sort(m_departures.begin(), m_departures.end(),
                     [](const Departure& a, const Departure& b) { return a.line < b.line; });
}

void RunComparison::findFirst() {
    const std::int64_t shorter = std::min(m_original.lineCount(), m_changed.lineCount());
    std::int64_t line = 1;
    while (line <= shorter && m_original.line(line).meaning == m_changed.line(line).meaning) {
        ++line;
    }
    const std::string at = std::to_string(line);
    if (line <= shorter) {
        m_first = {line, tr("the runs first depart at line {1}: \"{2}\" where the original "
                            "writes \"{3}\"",
                            {at, m_changed.line(line).text, m_original.line(line).text})};
    } else if (line <= m_original.lineCount()) {
        m_first = {line, tr("the runs first depart at line {1}: the run has ended, where the "
                            "original writes \"{2}\"",
                            {at, m_original.line(line).text})};
    } else if (line <= m_changed.lineCount()) {
        m_first = {line, tr("the runs first depart at line {1}: \"{2}\", where the original "
                            "has ended",
                            {at, m_changed.line(line).text})};
    }
}

std::int64_t RunComparison::firstDifference(const Stretch& original, const Stretch& changed) const {
    const std::size_t shorter = std::min(original.meanings.size(), changed.meanings.size());
    std::size_t i = 0;
    while (i < shorter && original.meanings[i] == changed.meanings[i]) {
        ++i;
    }
    // Covers both a row that differs and the first row the changed stretch has beyond the
    // original's; the index is turned into a line number of the changed run.
    if (i < changed.lineNumbers.size()) {
        return changed.lineNumbers[i];
    }
    if (i < original.meanings.size()) {
        // The changed stretch ends early: the difference shows where it ends,
        // or, where it is missing altogether, where the runs first part.
        return changed.lineNumbers.empty() ? m_first.line : changed.lineNumbers.back() + 1;
    }
    return 0;
}

bool RunComparison::cutOff(const Stretch& changed) const {
    return m_changed.lineCount() < m_original.lineCount() &&
           (changed.lineNumbers.empty() || changed.lineNumbers.back() == m_changed.lineCount());
}

// Looks at the number of rows alone: as many rows with other contents add nothing here. The places
// in `message` depend on `player`: where it is given it takes {2} and the counts {3} and {4}, else
// the counts are {2} and {3}.
void RunComparison::compareCounts(const Stretch& original, const Stretch& changed,
                                  const char* message, const std::string& player) {
    if (original.meanings.size() == changed.meanings.size() || cutOff(changed)) {
        return;
    }
    const std::int64_t line = firstDifference(original, changed);
    add(line, player.empty()
                  ? tr(message, {std::to_string(line), count(changed.meanings.size()),
                                 count(original.meanings.size())})
                  : tr(message, {std::to_string(line), player, count(changed.meanings.size()),
                                 count(original.meanings.size())}));
}

void RunComparison::comparePlayer(const RunMeaning::Player& original,
                                  const RunMeaning::Player& changed, int number) {
    const std::string player = std::to_string(number);
    compareCounts(original.setCards, changed.setCards,
                  Translation::translatable(
                      "from line {1}: cards of the set that player {2} lists: {3}, not {4}"),
                  player);
    // Cards are counted by cell rather than by row, since a row can hold several. Rows that differ
    // with the same number of cells are told as another order.
    const std::size_t originalCells = cellsIn(original.listingRows);
    const std::size_t changedCells = cellsIn(changed.listingRows);
    const std::int64_t listingLine = firstDifference(original.listingRows, changed.listingRows);
    if (listingLine != 0 && !cutOff(changed.listingRows)) {
        const std::int64_t line = listingLine;
        add(line,
            originalCells == changedCells
                ? tr("from line {1}: player {2}'s shuffled set is in another order",
                     {std::to_string(line), player})
                : tr("from line {1}: cards in player {2}'s shuffled set: {3}, not {4}",
                     {std::to_string(line), player, count(changedCells), count(originalCells)}));
    }
    // Another number of pushes is told as a count. With as many pushes, a difference in meaning is
    // told as other links, since the meanings keep which pointer is which.
    if (original.pushes.meanings.size() != changed.pushes.meanings.size()) {
        compareCounts(
            original.pushes, changed.pushes,
            Translation::translatable("from line {1}: cards that player {2} pushes: {3}, not {4}"),
            player);
    } else if (const std::int64_t line = firstDifference(original.pushes, changed.pushes);
               line != 0 && !cutOff(changed.pushes)) {
        add(line, tr("from line {1}: player {2}'s pushes link the cards otherwise",
                     {std::to_string(line), player}));
    }
    if (original.draws.size() != changed.draws.size() && !cutOff(changed.drawing)) {
        // The drawing stretch also holds the copy and "~CCard()" lines, so the line named can come
        // before the first draw that is missing or extra.
        const std::int64_t line = firstDifference(original.drawing, changed.drawing);
        add(line, tr("from line {1}: cards that player {2} draws: {3}, not {4}",
                     {std::to_string(line), player, count(changed.draws.size()),
                      count(original.draws.size())}));
    }
    // firstEmptyDraw is 0 where the changed run never draws from an empty stack; there is then no
    // line to point at and nothing is added.
    if (original.emptyDraws != changed.emptyDraws && changed.firstEmptyDraw != 0) {
        add(changed.firstEmptyDraw,
            tr("from line {1}: draws from player {2}'s empty stack: {3}, not {4}",
               {std::to_string(changed.firstEmptyDraw), player, std::to_string(changed.emptyDraws),
                std::to_string(original.emptyDraws)}));
    }
    compareFrees(original, changed, player);
    const std::int64_t handLine = firstDifference(original.handRows, changed.handRows);
    if (handLine != 0 && !cutOff(changed.handRows)) {
        const std::int64_t line = handLine;
        const Stretch& rows = changed.handRows;
        // Finds which row the line belongs to. If the changed hand ends early, the line is not
        // among its rows and `row` becomes their number, so the sentence gives card counts instead
        // of two rows. The same happens for a row beyond the original's last.
        const auto row = static_cast<std::size_t>(
            std::find(rows.lineNumbers.begin(), rows.lineNumbers.end(), line) -
            rows.lineNumbers.begin());
        add(line, row < rows.meanings.size() && row < original.handRows.meanings.size()
                      ? tr("line {1}: player {2}'s hand holds {3}, not {4}",
                           {std::to_string(line), player, cardsIn(rows.meanings[row]),
                            cardsIn(original.handRows.meanings[row])})
                      : tr("from line {1}: cards in player {2}'s hand: {3}, not {4}",
                           {std::to_string(line), player, count(cellsIn(changed.handRows)),
                            count(cellsIn(original.handRows))}));
    }
}

// The first draw that frees another number of cards than the original's.
void RunComparison::compareFrees(const RunMeaning::Player& original,
                                 const RunMeaning::Player& changed, const std::string& player) {
    for (std::size_t d = 0; d < changed.draws.size(); ++d) {
        const int freed = changed.draws[d].freed;
        // A draw the original does not have is compared with 0 freed cards.
        const int originalFreed = d < original.draws.size() ? original.draws[d].freed : 0;
        if (freed == originalFreed) {
            continue;
        }
        // Points at the draw's first "~CCard()" line, or at the draw itself where it frees
        // nothing.
        const std::int64_t at =
            changed.draws[d].firstFreed != 0 ? changed.draws[d].firstFreed : changed.draws[d].line;
        const std::string line = std::to_string(at);
        add(at, originalFreed == 0
                    ? tr("from line {1}: destroying player {2}'s drawn card frees the cards below "
                         "it too; \"~CCard()\" lines: {3}",
                         {line, player, std::to_string(freed)})
                    : tr("from line {1}: \"~CCard()\" lines in player {2}'s draw {3}: {4}, not {5}",
                         {line, player, std::to_string(d + 1), std::to_string(freed),
                          std::to_string(originalFreed)}));
        // One sentence for each player is enough: later draws are not looked at.
        return;
    }
}

// Where every draw of both runs makes as many copies as the others of its
// run, one sentence says how many each makes; else how many in all.
void RunComparison::compareCopies() {
    // Sets, so that a single element means that the players who draw all make the same number of
    // copies per draw.
    std::set<int> originalPerDraw;
    std::set<int> changedPerDraw;
    int originalCopies = 0;
    int changedCopies = 0;
    std::int64_t firstLine = 0;
    const std::size_t players = std::max(m_original.players().size(), m_changed.players().size());
    for (std::size_t p = 0; p < players; ++p) {
        const RunMeaning::Player& original = playerOf(m_original, p);
        const RunMeaning::Player& changed = playerOf(m_changed, p);
        // Left out of both runs' totals, so that the copies lost with a cut-off part do not count
        // as a difference.
        if (cutOff(changed.drawing)) {
            continue;
        }
        originalCopies += original.copies;
        changedCopies += changed.copies;
        // A player without draws would add a 0 and spoil an otherwise even figure. An uneven
        // player does add 0, which rules out the sentence per draw.
        if (!original.draws.empty()) {
            originalPerDraw.insert(copiesPerDraw(original));
        }
        if (!changed.draws.empty()) {
            changedPerDraw.insert(copiesPerDraw(changed));
        }
        // The line comes from the first player whose copies differ.
        if (original.copies != changed.copies && firstLine == 0) {
            firstLine = firstDifference(original.drawing, changed.drawing);
        }
    }
    // With two players of 10 draws each, 10 copies each in the original and 20 in the changed run,
    // the sets are {1} and {2}, and the sentence says 2, not 1 (40 in all, not 20).
    const bool even = originalPerDraw.size() == 1 && changedPerDraw.size() == 1 &&
                      *originalPerDraw.begin() > 0 && *changedPerDraw.begin() > 0;
    if (originalCopies == changedCopies ||
        (even && *originalPerDraw.begin() == *changedPerDraw.begin())) {
        // As many copies, or as many for each draw, of another number of draws.
        return;
    }
    if (even) {
        add(firstLine, tr("from line {1}: copies made by each draw: {2}, not {3} ({4} in all, "
                          "not {5})",
                          {std::to_string(firstLine), std::to_string(*changedPerDraw.begin()),
                           std::to_string(*originalPerDraw.begin()), std::to_string(changedCopies),
                           std::to_string(originalCopies)}));
        return;
    }
    add(firstLine, tr("from line {1}: copies made by the draws: {2}, not {3}",
                      {std::to_string(firstLine), std::to_string(changedCopies),
                       std::to_string(originalCopies)}));
}

// Lines the game does not write: each shape of them once, at its first
// line, with how often it comes. A line of the game's own shape with other
// numbers (a prompt, the result) is named where it first differs.
void RunComparison::compareOwnLines() {
    // Shapes have each run of digits replaced by "#", so "total 12" and "total 15" share "total
    // #". The original's lines of every kind are entered, but of the changed run only those of
    // kind kOther, as the other kinds have comparisons of their own.
    std::map<std::string, std::vector<std::int64_t>> originalShapes;
    for (std::int64_t line = 1; line <= m_original.lineCount(); ++line) {
        originalShapes[m_original.line(line).shape].push_back(line);
    }
    std::map<std::string, std::vector<std::int64_t>> changedShapes;
    for (std::int64_t line = 1; line <= m_changed.lineCount(); ++line) {
        if (m_changed.line(line).kind == RunMeaning::Kind::kOther) {
            changedShapes[m_changed.line(line).shape].push_back(line);
        }
    }
    // The map goes by shape, not by line; the constructor's sort puts the sentences in order.
    for (const auto& [shape, lines] : changedShapes) {
        const RunMeaning::Line& first = m_changed.line(lines.front());
        const std::string at = std::to_string(lines.front());
        const auto known = originalShapes.find(shape);
        if (known == originalShapes.end()) {
            add(lines.front(),
                lines.size() == 1
                    ? tr("line {1}: a line the original never writes, \"{2}\"", {at, first.text})
                    : tr("line {1}: a line the original never writes, \"{2}\" ({3} such lines)",
                         {at, first.text, count(lines.size())}));
            continue;
        }
        // The first line of a shape is paired with the original's first, the second with its
        // second; lines left over on either side are not compared.
        const std::size_t pairs = std::min(lines.size(), known->second.size());
        for (std::size_t i = 0; i < pairs; ++i) {
            const RunMeaning::Line& original = m_original.line(known->second[i]);
            const RunMeaning::Line& changed = m_changed.line(lines[i]);
            if (original.meaning != changed.meaning) {
                add(lines[i], tr("line {1}: \"{2}\", where the original "
                                 "writes \"{3}\"",
                                 {std::to_string(lines[i]), changed.text, original.text}));
                // Only the first pair that differs is told for each shape.
                break;
            }
        }
    }
}

void RunComparison::compareEnds() {
    const std::string changedEnd = std::to_string(m_changed.lineCount());
    const std::string originalEnd = std::to_string(m_original.lineCount());
    if (m_changed.lineCount() == 0) {
        add(0, tr("the run writes nothing; the original ends at line {1}", {originalEnd}));
    } else if (!m_changed.howItStopped().empty()) {
        add(m_changed.lineCount(), tr("the run ends at line {1} {2}; the original ends at line {3}",
                                      {changedEnd, m_changed.howItStopped(), originalEnd}));
    } else if (m_changed.lineCount() < m_original.lineCount()) {
        add(m_changed.lineCount(), tr("the run ends at line {1}, where the original goes on to "
                                      "line {2}",
                                      {changedEnd, originalEnd}));
    } else if (m_changed.lineCount() > m_original.lineCount()) {
        add(m_changed.lineCount(), tr("the run goes on to line {1}, where the original ends at "
                                      "line {2}",
                                      {changedEnd, originalEnd}));
    }
}

void RunComparison::add(std::int64_t line, std::string message) {
    m_departures.push_back({line, std::move(message)});
}
