#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LineKind.h"
#include "RunLines.h"

// What a run did, read from its lines' texts alone and in whatever order
// they come, so that a changed game's run can be held against the game's:
// each line's kind, and for each player the cards listed, the shuffled set,
// the pushes, each draw's copies and frees, and the hand.
class RunMeaning {
public:
    using Kind = LineKind::Kind;

    struct Line {
        Kind kind = Kind::kOther;
        // The line as a message quotes it: in UTF-8, shortened, with every
        // byte that is not text escaped.
        std::string text;
        // The text with each pointer named by the order it first appears in
        // the run, so that two runs' lines agree whatever the heap gave them.
        std::string meaning;
        // The text with every number as "#": lines of one shape are the same
        // statement writing other values.
        std::string shape;
    };

    // One player's lines of one part of the game: their meanings, and the
    // line each stands on.
    struct Stretch {
        std::vector<std::string> meanings;
        std::vector<std::int64_t> lineNumbers;
        void add(const Line& line, std::int64_t number) {
            meanings.push_back(line.meaning);
            lineNumbers.push_back(number);
        }
    };

    struct Draw {
        // Its top's line, or the empty stack's.
        std::int64_t line = 0;
        // "~CCard()" lines before the next draw, and the first of them.
        int freed = 0;
        std::int64_t firstFreed = 0;
    };

    struct Player {
        Stretch setCards;
        Stretch listingRows;
        Stretch pushes;
        // Every line of the drawing, copies and frees among them.
        Stretch drawing;
        int copies = 0;
        std::vector<Draw> draws;
        // Draws from an empty stack, and the first one's line.
        int emptyDraws = 0;
        std::int64_t firstEmptyDraw = 0;
        Stretch handRows;
    };

    explicit RunMeaning(const RunLines& run);

    [[nodiscard]] const std::vector<Line>& lines() const { return m_lines; }
    [[nodiscard]] std::int64_t lineCount() const {
        return static_cast<std::int64_t>(m_lines.size());
    }
    [[nodiscard]] const Line& line(std::int64_t number) const {
        return m_lines[static_cast<std::size_t>(number - 1)];
    }
    // The players' parts, in the order they come; a changed game may have
    // more or fewer than two.
    [[nodiscard]] const std::vector<Player>& players() const { return m_players; }
    // Every "CCard()" line of the run.
    [[nodiscard]] const Stretch& made() const { return m_made; }
    // How a recorded run stopped where its program did not exit by itself.
    [[nodiscard]] const std::string& howItStopped() const { return m_howItStopped; }

private:
    enum class Part { kNone, kSetCards, kListing, kPushes, kDrawing, kHand, kCount };

    [[nodiscard]] Part partOf(Kind kind) const;
    void follow(const Line& line, std::int64_t number);

    std::vector<Line> m_lines;
    std::vector<Player> m_players;
    Stretch m_made;
    std::string m_howItStopped;
    // How many stretches of each part have begun, and the part and the kind
    // of the last line that was not empty.
    int m_stretches[static_cast<int>(Part::kCount)] = {};
    Part m_lastPart = Part::kNone;
    Kind m_lastKind = Kind::kBlank;
};
