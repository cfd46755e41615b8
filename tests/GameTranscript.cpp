/*
 * Judges a run's output in two stages: the trace checker first decides whether the output is
 * consistent in itself, then its summary is compared with what the players are said to have typed.
 * The expected plays and the expected result and error lines are built here too, so that tests
 * state them in one way.
 */
#include "GameTranscript.h"

#include <sstream>

#include "GameText.h"
#include "TraceChecker.h"

Play chose(std::optional<int> first, std::optional<int> second, int rejections1, int rejections2) {
    Play play;
    play.choices[0] = first;
    play.choices[1] = second;
    play.rejections[0] = rejections1;
    play.rejections[1] = rejections2;
    return play;
}

std::string noChoiceLine(int player, const std::string& lineEnd) {
    return "No choice was entered for player " + std::to_string(player) +
           " before the end of input; the game cannot be decided." + lineEnd;
}

std::string resultLine(int number1, int number2, TextEncoding encoding) {
    const KoreanTexts& korean = GameText::korean(encoding);
    if (number1 > number2) {
        return korean.firstLabels[0] + std::to_string(number1) + " / " + korean.secondLabels[1] +
               std::to_string(number2);
    }
    // Labels are indexed by player, so 3 against 8 gives firstLabels[1], 8, secondLabels[0], 3. A
    // tie falls through to here.
    return korean.firstLabels[1] + std::to_string(number2) + " / " + korean.secondLabels[0] +
           std::to_string(number1);
}

testing::AssertionResult checkTranscript(const std::string& output, const Play& play, Deal* deal) {
    std::istringstream in(output);
    TraceChecker checker;
    const TraceVerdict verdict = checker.check(in);
    if (verdict.status != TraceVerdict::Status::kConsistent) {
        return testing::AssertionFailure() << "line " << verdict.line << ": " << verdict.message;
    }
    const TraceSummary& summary = verdict.summary;
    for (int p = 0; p < 2; ++p) {
        const PlayerTrace& player = summary.players[p];
        const std::string who = "player " + std::to_string(p + 1);
        // Zero means the input did not end early. With 2, player 1 chose (2 > 1) and player 2 did
        // not (2 > 2 fails).
        const bool chose = summary.endedBeforePlayer == 0 || summary.endedBeforePlayer > p + 1;
        if (chose != play.choices[p].has_value()) {
            return testing::AssertionFailure()
                   << who << (chose ? " chose, but the input ended before" : " did not choose");
        }
        // The player at whose prompt the input ended may still have had words rejected, hence >=.
        // With 1, player 2 was never asked and the count is not compared.
        const bool asked = summary.endedBeforePlayer == 0 || summary.endedBeforePlayer >= p + 1;
        if (asked && player.rejections != play.rejections[p]) {
            return testing::AssertionFailure()
                   << who << "'s words were rejected " << player.rejections << " times, not "
                   << play.rejections[p];
        }
        // Choices are positions from 1, so choice 2 reads hand[1].
        if (summary.chosenNumbers[p] &&
            *summary.chosenNumbers[p] != player.hand[*play.choices[p] - 1].number) {
            return testing::AssertionFailure()
                   << who << "'s number is not the one at position " << *play.choices[p];
        }
    }
    // Filled only after every check has passed; on a failure the caller's deal stays as it was.
    if (deal != nullptr) {
        for (int p = 0; p < 2; ++p) {
            deal->listings[p] = summary.players[p].listing;
            deal->hands[p] = summary.players[p].hand;
        }
    }
    return testing::AssertionSuccess();
}
