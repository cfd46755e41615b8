/*
 * Builds the fixed texts a trace is compared with, each set on first use and then kept for the
 * rest of the program. The Korean texts come from one UTF-8 table that is either copied as it
 * stands or converted to CP949, and the set's card lines are assembled from their numbers.
 */
#include "TraceTexts.h"

#include <array>
#include <iterator>
#include <optional>

#include "Cp949.h"

namespace {

// The texts as they read, in UTF-8, or converted to CP949.
std::optional<TraceTexts> converted(TraceTexts::Encoding encoding) {
    TraceTexts texts;
    // Each text is paired with the field it fills, so both encodings are made from the same list
    // and a new text needs one entry here.
    const std::pair<const char*, std::string*> korean[] = {
        {"플레이어1의 6장의 카드 리스트 목록", &texts.handHeadings[0]},
        {"플레이어2의 6장의 카드 리스트 목록", &texts.handHeadings[1]},
        {"[player 1]은 한 장의 카드를 선택하세요", &texts.prompts[0]},
        {"[player 2]은 한 장의 카드를 선택하세요", &texts.prompts[1]},
        {"잘못된 입력입니다. 1부터 6 사이의 숫자를 입력하세요.", &texts.invalidChoice},
        {"[선공:Gamer1]:", &texts.firstLabels[0]},
        {"[선공:Gamer2]:", &texts.firstLabels[1]},
        {"[후공:Gamer1]:", &texts.secondLabels[0]},
        {"[후공:Gamer2]:", &texts.secondLabels[1]},
        {"입력이 끝나기 전에 플레이어 1의 선택이 입력되지 않았습니다. 승부를 정할 수 없습니다.",
         &texts.inputEndedNotices[0]},
        {"입력이 끝나기 전에 플레이어 2의 선택이 입력되지 않았습니다. 승부를 정할 수 없습니다.",
         &texts.inputEndedNotices[1]},
    };
    for (const auto& [utf8, into] : korean) {
        if (encoding == TraceTexts::Encoding::kUtf8) {
            *into = utf8;
            continue;
        }
        std::optional<std::string> converted = Cp949::fromUtf8(utf8);
        if (!converted) {
            // One text that cannot be converted gives up the whole set, so a caller does not get a
            // mixture of filled and empty fields.
            return std::nullopt;
        }
        *into = std::move(*converted);
    }
    return texts;
}

}  // namespace

const char* const TraceTexts::kLabels[2] = {"[player 1]", "[player 2]"};

const char* const TraceTexts::kInputEndedNotices[2] = {
    "No choice was entered for player 1 before the end of input; the game cannot be decided.",
    "No choice was entered for player 2 before the end of input; the game cannot be decided."};

// Made once: every trace holds 50 of them.
const std::string& TraceTexts::setCardLine(int number, int type) {
    static const auto lines = [] {
        std::array<std::array<std::string, 2>, kHighestNumber> made;
        for (int n = 1; n <= kHighestNumber; ++n) {
            for (int t = 1; t <= 2; ++t) {
                made[n - 1][t - 1] = " Player card number : " + std::to_string(n) +
                                     " / Player card type : " + std::to_string(t);
            }
        }
        return made;
    }();
    // Neither argument is checked, so both must be in range: number 7 and type 2 read lines[6][1].
    return lines[number - 1][type - 1];
}

const TraceTexts* TraceTexts::inCp949() {
    // A failed conversion is kept as well: later calls return null without trying again.
    static const std::optional<TraceTexts> texts = converted(Encoding::kCp949);
    return texts ? &*texts : nullptr;
}

const TraceTexts& TraceTexts::inUtf8() {
    // Can be dereferenced unchecked, since the UTF-8 branch converts nothing and so has no way to
    // fail.
    static const TraceTexts texts = *converted(Encoding::kUtf8);
    return texts;
}

const char* TraceTexts::nameOf(Encoding encoding) {
    return encoding == Encoding::kUtf8 ? "UTF-8" : "CP949";
}
