/*
 * Runs the built programs and takes their output apart for tests that alter a trace. A test plays
 * a game, splits the text into lines, finds and edits some, and joins them again before handing
 * them on. The executables' paths come from macros set by the build. Push lines are read by two
 * fixed labels, which must match the game's spelling to the space.
 */
#include "SavedTrace.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

constexpr char kOldTop[] = "nodeNext : ";
constexpr char kNewTop[] = "                m_top  : ";

}  // namespace

std::string playedTrace(const std::string& input, const std::vector<std::string>& arguments) {
    ProgramSetup setup;
    setup.command = {CARDGAME_EXECUTABLE};
    setup.command.insert(setup.command.end(), arguments.begin(), arguments.end());
    setup.input = input;
    return runProgram(setup).out;
}

ProgramRun runTraceTool(const std::vector<std::string>& arguments, const std::string& input) {
    ProgramSetup setup;
    setup.command = {CARDGAME_TRACE_EXECUTABLE};
    setup.command.insert(setup.command.end(), arguments.begin(), arguments.end());
    setup.input = input;
    return runProgram(setup);
}

void replaceEverywhere(std::vector<std::string>& lines, const std::string& from,
                       const std::string& to) {
    // Dots are the only characters escaped, so `from` must hold no other regex signs. The closing
    // \b keeps 0x12 from matching the start of 0x123.
    const std::regex whole(std::regex_replace(from, std::regex("[.]"), "\\.") + "\\b");
    for (std::string& line : lines) {
        line = std::regex_replace(line, whole, to);
    }
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

std::size_t lineStarting(const std::vector<std::string>& lines, const std::string& start,
                         std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].rfind(start, 0) == 0) {
            return i;
        }
    }
    ADD_FAILURE() << "no line begins with " << start;
    // The test has already failed; 0 merely lets the caller go on with an index that fits any list
    // that is not empty.
    return 0;
}

std::string oldTopOf(const std::string& pushLine) {
    const std::size_t start = pushLine.find(kOldTop) + std::string(kOldTop).size();
    // The old top ends where the second label's leading spaces begin.
    return pushLine.substr(start, pushLine.find(kNewTop) - start);
}

std::string newTopOf(const std::string& pushLine) {
    return pushLine.substr(pushLine.find(kNewTop) + std::string(kNewTop).size());
}
