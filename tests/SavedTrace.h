#pragma once

#include <string>
#include <vector>

#include "ProgramRun.h"

// Traces of real runs of the built game, as lines to change one at a time.

// What the game, started with `arguments`, wrote for `input` on standard
// input.
std::string playedTrace(const std::string& input, const std::vector<std::string>& arguments = {});

// cardgame-trace run with `arguments` and `input` on standard input.
ProgramRun runTraceTool(const std::vector<std::string>& arguments, const std::string& input = "");

std::vector<std::string> splitLines(const std::string& text);
std::string joinLines(const std::vector<std::string>& lines, const std::string& end = "\n");

// The index of the first line that begins with `start`, from `from` on.
std::size_t lineStarting(const std::vector<std::string>& lines, const std::string& start,
                         std::size_t from = 0);

// Replaces each whole word `from` in every line with `to`.
void replaceEverywhere(std::vector<std::string>& lines, const std::string& from,
                       const std::string& to);

// The pointers of a push line: the old top, then the new top.
std::string oldTopOf(const std::string& pushLine);
std::string newTopOf(const std::string& pushLine);
