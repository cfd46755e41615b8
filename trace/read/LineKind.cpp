/*
 * Sorts one line of text into a kind, first by an exact match against a table of whole lines, then
 * by how the line begins. Nothing but the table is kept between calls, so a line's kind never
 * depends on its neighbours, and a text that fits no pattern comes out as kOther.
 */
#include "LineKind.h"

#include <map>

#include "TraceTexts.h"

namespace {

using Kind = LineKind::Kind;

bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool isCardRow(const std::string& text) {
    return startsWith(text, "[ O /") || startsWith(text, "[ X /");
}

// "[12]:card->nodeNext : ..."
bool isPush(const std::string& text) {
    const std::size_t close = text.find(TraceTexts::kPushOldTop);
    // Only digits may stand between the bracket and the field's text, and close > 1 asks for at
    // least one of them.
    return startsWith(text, "[") && close != std::string::npos && close > 1 &&
           text.find_first_not_of("0123456789", 1) == close;
}

}  // namespace

Kind LineKind::of(const std::string& text) {
    static const std::map<std::string, Kind> fixed = {
        {TraceTexts::kDefaultConstructed, Kind::kMade},
        {TraceTexts::kCopied, Kind::kCopied},
        {"~CCard()", Kind::kFreed},
        {"", Kind::kBlank},
        {TraceTexts::kListingHeading, Kind::kListingHeading},
        {TraceTexts::kPushed, Kind::kPushesDone},
        {TraceTexts::kDrawn, Kind::kDrawsDone},
        {TraceTexts::kStackEmpty, Kind::kDrawEmpty},
    };
    if (const auto found = fixed.find(text); found != fixed.end()) {
        return found->second;
    }
    if (startsWith(text, " Player card number : ")) {
        return Kind::kSetCard;
    }
    if (isCardRow(text)) {
        return Kind::kCardRow;
    }
    if (isPush(text)) {
        return Kind::kPush;
    }
    if (startsWith(text, TraceTexts::kPopTop)) {
        return Kind::kDrawTop;
    }
    if (startsWith(text, TraceTexts::kPopBelow)) {
        return Kind::kDrawBelow;
    }
    return Kind::kOther;
}
