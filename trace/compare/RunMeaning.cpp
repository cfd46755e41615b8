#include "RunMeaning.h"

#include <cctype>
#include <map>

#include "LineKind.h"
#include "TraceLines.h"
#include "TraceTexts.h"

namespace {

using Kind = RunMeaning::Kind;

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isWordLetter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Names each pointer by the order it first appears in: "0x55d0c2a4b2c0"
// becomes "<pointer 3>", and null stays "0".
class PointerNames {
public:
    std::string name(const std::string& pointer) {
        if (pointer == "0") {
            return pointer;
        }
        const auto [place, added] = m_names.try_emplace(pointer, m_names.size() + 1);
        return "<pointer " + std::to_string(place->second) + ">";
    }

    // The text with every "0x" and hexadecimal digits standing as a word
    // named, and the pointer fields of a push or a draw's line whatever they
    // are spelt as: the Windows programs write no "0x".
    std::string named(const std::string& text, Kind kind) {
        if (kind == Kind::kPush) {
            const std::size_t oldTop =
                text.find(TraceTexts::kPushOldTop) + std::string(TraceTexts::kPushOldTop).size();
            const std::size_t newTop = text.find(TraceTexts::kPushNewTop, oldTop);
            if (newTop != std::string::npos) {
                const std::size_t newStart = newTop + std::string(TraceTexts::kPushNewTop).size();
                return text.substr(0, oldTop) + name(text.substr(oldTop, newTop - oldTop)) +
                       TraceTexts::kPushNewTop + name(text.substr(newStart));
            }
        }
        if (kind == Kind::kDrawTop || kind == Kind::kDrawBelow) {
            const std::size_t start = std::string(TraceTexts::kPopTop).size();
            return text.substr(0, start) + name(text.substr(start));
        }
        std::string result;
        for (std::size_t i = 0; i < text.size();) {
            const bool wordStart = i == 0 || !isWordLetter(text[i - 1]);
            if (wordStart && text.compare(i, 2, "0x") == 0 && i + 2 < text.size() &&
                isHex(text[i + 2])) {
                std::size_t end = i + 2;
                while (end < text.size() && isHex(text[end])) {
                    ++end;
                }
                result += name(text.substr(i, end - i));
                i = end;
            } else {
                result += text[i++];
            }
        }
        return result;
    }

private:
    std::map<std::string, std::size_t> m_names;
};

// The text with each run of digits as "#".
std::string shapeOf(const std::string& text) {
    std::string shape;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            shape += text[i];
        } else if (i == 0 || std::isdigit(static_cast<unsigned char>(text[i - 1])) == 0) {
            shape += '#';
        }
    }
    return shape;
}

}  // namespace

RunMeaning::RunMeaning(const RunLines& run) : m_howItStopped(run.howItStopped()) {
    PointerNames pointers;
    m_lines.reserve(run.lines().size());
    std::int64_t number = 0;
    for (const std::string& raw : run.lines()) {
        const std::string decoded = TraceLines::shown(raw);
        Line line;
        line.text = TraceLines::visible(raw);
        line.kind = LineKind::of(decoded);
        line.meaning = pointers.named(decoded, line.kind);
        line.shape = shapeOf(decoded);
        m_lines.push_back(std::move(line));
        follow(m_lines.back(), ++number);
    }
}

// A row of cards belongs to the listing when it follows the listing's
// heading or another of its rows, else to a hand; the game's own words
// between the parts (a heading, a label, a prompt) are not given a part, so
// that a line of the change's own inside a part does not split it.
RunMeaning::Part RunMeaning::partOf(Kind kind) const {
    switch (kind) {
        case Kind::kSetCard:
            return Part::kSetCards;
        case Kind::kListingHeading:
            return Part::kListing;
        case Kind::kCardRow:
            return m_lastKind == Kind::kListingHeading ||
                           (m_lastKind == Kind::kCardRow && m_lastPart == Part::kListing)
                       ? Part::kListing
                       : Part::kHand;
        case Kind::kPush:
        case Kind::kPushesDone:
            return Part::kPushes;
        case Kind::kCopied:
        case Kind::kFreed:
        case Kind::kDrawTop:
        case Kind::kDrawBelow:
        case Kind::kDrawEmpty:
        case Kind::kDrawsDone:
            return Part::kDrawing;
        case Kind::kMade:
        case Kind::kBlank:
        case Kind::kOther:
            break;
    }
    return Part::kNone;
}

void RunMeaning::follow(const Line& line, std::int64_t number) {
    const Part part = partOf(line.kind);
    // Cards made end a stretch of listed set cards: each player's hand is
    // made between the two players' lists of their sets.
    if (line.kind == Kind::kMade) {
        m_made.add(line, number);
        if (m_lastPart == Part::kSetCards) {
            m_lastPart = Part::kNone;
        }
    }
    if (part == Part::kNone) {
        if (line.kind != Kind::kBlank) {
            m_lastKind = line.kind;
        }
        return;
    }
    // A new stretch: another part than the last, a listing's heading, or a
    // hand's rows after the words that head them.
    const bool begins = part != m_lastPart || line.kind == Kind::kListingHeading ||
                        (part == Part::kHand && m_lastKind != Kind::kCardRow);
    int& stretches = m_stretches[static_cast<int>(part)];
    if (begins) {
        ++stretches;
    }
    m_lastPart = part;
    m_lastKind = line.kind;
    if (static_cast<int>(m_players.size()) < stretches) {
        m_players.resize(static_cast<std::size_t>(stretches));
    }
    Player& player = m_players[static_cast<std::size_t>(stretches - 1)];
    switch (part) {
        case Part::kSetCards:
            player.setCards.add(line, number);
            break;
        case Part::kListing:
            if (line.kind == Kind::kCardRow) {
                player.listingRows.add(line, number);
            }
            break;
        case Part::kPushes:
            if (line.kind == Kind::kPush) {
                player.pushes.add(line, number);
            }
            break;
        case Part::kDrawing:
            player.drawing.add(line, number);
            if (line.kind == Kind::kCopied) {
                ++player.copies;
            } else if (line.kind == Kind::kDrawTop || line.kind == Kind::kDrawEmpty) {
                player.draws.push_back({number, 0, 0});
                if (line.kind == Kind::kDrawEmpty && player.emptyDraws++ == 0) {
                    player.firstEmptyDraw = number;
                }
            } else if (line.kind == Kind::kFreed && !player.draws.empty()) {
                Draw& draw = player.draws.back();
                if (draw.freed++ == 0) {
                    draw.firstFreed = number;
                }
            }
            break;
        case Part::kHand:
            player.handRows.add(line, number);
            break;
        case Part::kNone:
        case Part::kCount:
            break;
    }
}
