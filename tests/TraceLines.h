/*
 * Builds the text that one push or one draw should print from the card pointers involved, ending
 * each line, so that a whole expected trace is made by joining the results.
 */
#pragma once

#include <string>

#include "CCard.h"
#include "ConsoleOutput.h"

// The stack's trace lines as a reader sees them, for comparing whole traces.

inline std::string pushLine(const CCard* oldTop, const CCard* newTop) {
    return "card->nodeNext : " + formatPointer(oldTop) +
           "                m_top  : " + formatPointer(newTop) + "\n";
}

inline std::string popLines(const CCard* top, const CCard* below) {
    return "m_top           : " + formatPointer(top) + "\n" +
           "m_top->nodeNext : " + formatPointer(below) + "\n" + "CCard(const CCard & copyCard)\n" +
           "CCard(const CCard & copyCard)\n";
}

inline std::string repeated(const std::string& text, int times) {
    std::string result;
    // A count of zero or less gives the empty string.
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}
