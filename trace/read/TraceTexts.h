#pragma once

#include <string>

// The game's texts and counts as the trace reader knows them, written here
// afresh rather than taken from the game, so that the reader stays
// independent of what it checks. The Korean texts are kept as they read, in
// UTF-8, and converted to the CP949 bytes the game writes by default.
struct TraceTexts {
    // What the Korean texts are written in: CP949, or UTF-8 with
    // --encoding utf-8.
    enum class Encoding { kCp949, kUtf8 };
    static const char* nameOf(Encoding encoding);

    static constexpr int kSetSize = 25;
    static constexpr int kHandSize = 6;
    static constexpr int kCardsPerRow = 3;
    static constexpr int kHighestNumber = 12;
    static constexpr int kSetNumbers[kSetSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9,  10, 11, 12, 1,
                                                  2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3};

    static constexpr char kStartUp[] = "Memory Leak? 0";
    static constexpr char kDefaultConstructed[] = "CCard()";
    static constexpr char kCopied[] = "CCard(const CCard & copyCard)";
    static constexpr char kListingHeading[] = "**********[CARD SHUFFLE]**********";
    static constexpr char kPushed[] = "card push to stack success";
    static constexpr char kDrawn[] = "success get six card";
    static constexpr char kPositions[] = "[1] [2] [3] [4] [5] [6]";
    static constexpr char kPushOldTop[] = "]:card->nodeNext : ";
    static constexpr char kPushNewTop[] = "                m_top  : ";
    static constexpr char kPopTop[] = "m_top           : ";
    static constexpr char kPopBelow[] = "m_top->nodeNext : ";
    // A draw from an empty stack, which the game never makes.
    static constexpr char kStackEmpty[] = "stack is empty";
    static constexpr char kResultSeparator[] = " / ";
    static const char* const kLabels[2];
    // The game's line on standard error where the input ended before
    // player 1 or 2 chose, in English; the Korean is among the texts below.
    static const char* const kInputEndedNotices[2];

    // " Player card number : 7 / Player card type : 2", for a number of the
    // set (1 to kHighestNumber) and a type of 1 or 2.
    static const std::string& setCardLine(int number, int type);

    // The Korean texts in one encoding; index 0 is player 1's, index 1
    // player 2's.
    std::string handHeadings[2];
    std::string prompts[2];
    std::string invalidChoice;
    std::string firstLabels[2];
    std::string secondLabels[2];
    std::string inputEndedNotices[2];

    // The texts once converted; null when this system has no CP949 converter.
    // Throws std::bad_alloc when memory runs out.
    static const TraceTexts* inCp949();
    // The texts as the game writes them with --encoding utf-8.
    static const TraceTexts& inUtf8();
};
