// The trace reader's walk, called by the page that plays the game: the
// steps of what the game has printed so far, as the step-through view reads
// them. The page calls it whenever the game waits for input and once the
// game has ended. It also gives the game's code and where each line of the
// trace is written, once, for the page's code pane, and the Korean of the
// game's messages, for the page in Korean.

#include <emscripten/emscripten.h>

#include <sstream>
#include <string>

#include "AnnotatedText.h"
#include "CodeJson.h"
#include "StepList.h"
#include "TraceChecker.h"
#include "Translation.h"

// `output`: the game's standard output so far, `length` bytes; `ended`:
// whether the game has ended, so that an input that ended gets its step.
// Answers {"consistent", "line", "message", "steps"}, valid until the next
// call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cardgame_walk(const char* output, int length,
                                                          int ended) {
    static std::string answer;
    std::istringstream in(std::string(output, static_cast<std::size_t>(length)));
    std::ostringstream unused;
    TraceChecker checker;
    const AnnotatedText text(checker, unused);
    StepList steps(text);
    checker.observeLines([&steps](const std::string& line, const TraceStep& step) {
        steps.add(line, step);
        return true;
    });
    TraceVerdict verdict = checker.check(in);
    if (ended == 0) {
        // A game waiting for input is no game whose input ended.
        verdict.summary.endedBeforePlayer = 0;
    }
    const bool consistent = verdict.status == TraceVerdict::Status::kConsistent;
    answer = std::string("{\"consistent\":") + (consistent ? "true" : "false") +
             ",\"line\":" + std::to_string(verdict.line) +
             ",\"message\":" + StepList::quoted(verdict.message) +
             ",\"steps\":" + steps.json(verdict.summary) + "}";
    return answer.c_str();
}

// The game's code and where each line of its trace is written, for the
// page's code pane: made once, valid for the page's life.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cardgame_code() {
    static const std::string code = CodeJson::of(CodeMap::game());
    return code.c_str();
}

// The Korean of one of the game's messages, `english` as the game wrote it
// in English; null where the catalog has none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cardgame_korean(const char* english) {
    return Translation::inKorean(english);
}
