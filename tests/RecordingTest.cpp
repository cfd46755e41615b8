// A recording read back: JSON as the recorder writes it, and anything else
// refused with a reason, whatever the file holds.
#include "Recording.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "CodeJson.h"
#include "Json.h"
#include "RecordedCode.h"
#include "RecordingText.h"

namespace {

// A text for the JSON parser and the exact problem it must report.
struct JsonCase {
    const char* name;
    std::string text;
    // The problem, or empty where the text is JSON.
    const char* problem;
};

// Bytes are counted from 1. The unclosed object is 11 bytes long, so its problem lies at byte 12,
// just past the end. A bad escape or a control character is named at its own byte, but a string
// that is not UTF-8 at its opening quote. The last case spells out byte 66, which is the last of
// kDeepest + 2 opening brackets when kDeepest is 64, so the two must change together.
const JsonCase kJsonCases[] = {
    {"Object", R"( {"a": [1, -2.5e3, true, false, null], "b": {}} )", ""},
    {"EscapedLetters", R"("\u00e9\ud55c\ud83c\udca1\n\"")", ""},
    {"Empty", "", "not JSON from byte 1 on"},
    {"Unclosed", R"({"a": [1, 2)", "not JSON from byte 12 on"},
    {"TrailingText", "[] x", "not JSON from byte 4 on"},
    {"NameNotAString", "{a: 1}", "not JSON from byte 2 on"},
    {"ControlInString", "\"a\tb\"", "not JSON from byte 3 on"},
    {"BadEscape", R"("\x41")", "not JSON from byte 3 on"},
    {"NotUtf8", "\"\xff\"", "not JSON from byte 1 on"},
    {"BareWord", "nul", "not JSON from byte 1 on"},
    {"AsDeepAsAllowed", std::string(Json::kDeepest + 1, '[') + std::string(Json::kDeepest + 1, ']'),
     ""},
    {"TooDeep", std::string(Json::kDeepest + 2, '[') + std::string(Json::kDeepest + 2, ']'),
     "not JSON from byte 66 on"},
};

class JsonTest : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonTest, ReadsJsonAndRefusesTheRest) {
    std::string problem;
    const std::optional<Json> json = Json::parse(GetParam().text, problem);
    // An empty problem in the table means the text must be accepted, and the next check then also
    // demands that success leaves the problem empty.
    EXPECT_EQ(json.has_value(), std::string(GetParam().problem).empty());
    EXPECT_EQ(problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(, JsonTest, testing::ValuesIn(kJsonCases), CaseName());

TEST(JsonValueTest, HoldsWhatTheTextSays) {
    std::string problem;
    // In a raw string the escapes reach the parser undecoded. The pair d83c dca1 is one letter:
    // 0x10000 + (0x3c << 10) + 0xa1 = U+1F0A1, the bytes f0 9f 82 a1. The d800 without a partner
    // becomes U+FFFD, the bytes ef bf bd.
    const std::optional<Json> json = Json::parse(
        R"({"text": "\ud55c\ud83c\udca1 \ud800", "list": [3, true], "x": 1, "x": 2})", problem);
    ASSERT_TRUE(json.has_value()) << problem;
    EXPECT_EQ(json->member("text")->text(), "\xed\x95\x9c\xf0\x9f\x82\xa1 \xef\xbf\xbd");
    ASSERT_EQ(json->member("list")->items().size(), 2U);
    EXPECT_EQ(json->member("list")->items()[0].number(), 3);
    EXPECT_TRUE(json->member("list")->items()[1].boolean());
    // Of two members with the same name, the later one is found.
    EXPECT_EQ(json->member("x")->number(), 2);
    EXPECT_EQ(json->member("missing"), nullptr);
}

// "Memory Leak? 0\nCCard()\n" as the recorder writes a program's output.
const char kOutput[] =
    "4d656d6f7279204c65616b3f20300a43436172642829"
    "0a";

// Builds a recording of two output lines, each with its calls, innermost first, and the statements
// that ran before it as file, line and count. The end is inserted as raw JSON, so a caller can
// pass an object or null, while the output is put between quotes. Everything else is valid, so a
// case can spoil one part at a time.
std::string recordingWith(const std::string& end, const std::string& output = kOutput) {
    return R"({"recording":1,"output":")" + output +
           R"(","lines":[)"
           R"({"frames":[["main","src/Main.cpp",127]],"ran":[["src/Main.cpp",125,1]]},)"
           R"({"frames":[["CCard::CCard","src/CCard.cpp",6],["main","src/Main.cpp",130]],)"
           R"("ran":[]}],"end":)" +
           end + R"(,"files":[{"name":"src/Main.cpp","text":"int main() {}\n"}]})";
}

std::optional<Recording> read(const std::string& text, std::string& problem) {
    std::istringstream in(text);
    return Recording::read(in, problem);
}

TEST(RecordingTest, ReadsWhatTheRecorderWrites) {
    std::string problem;
    const std::optional<Recording> recording =
        read(recordingWith(R"({"kind":"exited","status":3,"ran":[]})"), problem);
    ASSERT_TRUE(recording.has_value()) << problem;
    EXPECT_EQ(recording->output(), "Memory Leak? 0\nCCard()\n");
    ASSERT_EQ(recording->lines().size(), 2U);
    // Frame 0 is the innermost call and main comes last.
    EXPECT_EQ(recording->lines()[1].frames[0].function, "CCard::CCard");
    EXPECT_EQ(recording->lines()[1].frames[1].line, 130);
    EXPECT_EQ(recording->lines()[0].ran[0].count, 1);
    EXPECT_EQ(recording->end().status, 3);
    // A program that exits by itself has no stopping reason, even with a status other than 0.
    EXPECT_EQ(recording->howItStopped(), "");
    EXPECT_EQ(recording->files()[0].name, "src/Main.cpp");
}

TEST(RecordingTest, SaysHowAProgramThatDidNotExitStopped) {
    std::string problem;
    const std::optional<Recording> crashed =
        read(recordingWith(R"({"kind":"signal","signal":"SIGSEGV",)"
                           R"("description":"Segmentation fault","ran":[],)"
                           R"("frames":[["CDeck<CCard*>::pop","src/CDeck.cpp",50]]})"),
             problem);
    ASSERT_TRUE(crashed.has_value()) << problem;
    // The place named is that of the innermost frame. The run stopped by a limit below has no
    // frames, so its reason names no place.
    EXPECT_EQ(crashed->howItStopped(),
              "with SIGSEGV (Segmentation fault) in CDeck<CCard*>::pop at src/CDeck.cpp:50");
    const std::optional<Recording> endless =
        read(recordingWith(
                 R"({"kind":"limit","limit":"statements","most":100000,"ran":[],"frames":[]})"),
             problem);
    ASSERT_TRUE(endless.has_value()) << problem;
    EXPECT_EQ(endless->howItStopped(), "stopped after 100000 statements");
}

TEST(RecordingTextTest, EachLineWithItsCallsAndWhatRanBeforeIt) {
    std::string problem;
    // The program's second line holds an escape and a tab, and it ends
    // without a line end.
    const std::optional<Recording> recording = read(
        recordingWith(R"({"kind":"signal","signal":"SIGSEGV","description":"Segmentation fault",)"
                      R"("frames":[["main","src/Main.cpp",131]],"ran":[["src/Main.cpp",131,2]]})",
                      "4d656d6f7279204c65616b3f20300a1b5b324a0941"),
        problem);
    ASSERT_TRUE(recording.has_value()) << problem;
    std::ostringstream plain;
    RecordingText::write(*recording, false, plain);
    // The escape byte is written as the four visible characters \x1b, so showing the output cannot
    // clear a terminal. The tab passes unchanged, and the line end that the output lacked is
    // added.
    EXPECT_EQ(plain.str(), "Memory Leak? 0\n\\x1b[2J\tA\n");
    std::ostringstream code;
    RecordingText::write(*recording, true, code);
    // With code asked for, the calls follow the line they printed. Statements that ran once carry
    // no count, those that ran twice say so, and the second line, before which none ran, gets no
    // such entry. The end comes last, with its own frames and statements.
    EXPECT_EQ(code.str(),
              "Memory Leak? 0\n"
              "    #0 src/Main.cpp:127 main\n"
              "    ran before it, printing nothing: src/Main.cpp:125\n"
              "\\x1b[2J\tA\n"
              "    #0 src/CCard.cpp:6 CCard::CCard\n"
              "    #1 src/Main.cpp:130 main\n"
              "the program ended with SIGSEGV (Segmentation fault) in main at src/Main.cpp:131\n"
              "    #0 src/Main.cpp:131 main\n"
              "    ran before it, printing nothing: src/Main.cpp:131 (2 times)\n");
}

// The code beside a recorded run's page is the recording's own: its files,
// each line's calls and what ran before it, each statement named once.
class RecordedCodeTest : public testing::Test {
protected:
    // The assertion must stay fatal, because the tests dereference the recording without checking
    // it again.
    void SetUp() override {
        std::string problem;
        // The second line's innermost frame is in a file the recording
        // does not hold; the program wrote to standard error before it
        // ended.
        m_recording = read(recordingWith(R"({"kind":"exited","status":1,"ran":[],)"
                                         R"("errorFrames":[["main","src/Main.cpp",140]]})"),
                           problem);
        ASSERT_TRUE(m_recording.has_value()) << problem;
    }

    // Renders a place as function@file:line. The file is itself an index, into the files of the
    // same RecordedCode, so a place has no meaning apart from the object it came from.
    std::string placeOf(const RecordedCode& code, int index) {
        const CodeMap::Place& place = code.places()[static_cast<std::size_t>(index)];
        return place.function + "@" + std::string(code.files()[place.file].name) + ":" +
               std::to_string(place.line);
    }

    // Resolves a chain's place indexes in their order, so that a test can compare readable text
    // and does not depend on how places are numbered.
    std::vector<std::string> framesOf(const RecordedCode& code, int chain) {
        std::vector<std::string> frames;
        for (const int place : code.chains()[static_cast<std::size_t>(chain)].frames) {
            frames.push_back(placeOf(code, place));
        }
        return frames;
    }

    std::optional<Recording> m_recording;
};

TEST_F(RecordedCodeTest, EachLineInOrderThenNone) {
    RecordedCode code(*m_recording);
    // The same empty step serves for each call: the chain returned depends on how many times next
    // was called before, so the order of these calls matters.
    const TraceStep step;
    const int first = code.next(step).chain;
    const int second = code.next(step).chain;
    EXPECT_EQ(framesOf(code, first), std::vector<std::string>{"main@src/Main.cpp:127"});
    ASSERT_EQ(code.chains()[static_cast<std::size_t>(first)].ran.size(), 1U);
    const CodeMap::Ran ran = code.chains()[static_cast<std::size_t>(first)].ran[0];
    // A statement that ran without printing has no function name, which leaves nothing before the
    // @.
    EXPECT_EQ(placeOf(code, ran.place), "@src/Main.cpp:125");
    EXPECT_EQ(ran.count, 1);
    // The recording gives this line two frames. The inner one, in src/CCard.cpp, is dropped
    // because that file is not held, and main remains.
    EXPECT_EQ(framesOf(code, second), std::vector<std::string>{"main@src/Main.cpp:130"});
    // A line the recording tells nothing of names no statement.
    const int past = code.next(step).chain;
    EXPECT_TRUE(code.chains()[static_cast<std::size_t>(past)].frames.empty());
    EXPECT_TRUE(code.chains()[static_cast<std::size_t>(past)].ran.empty());
    EXPECT_EQ(framesOf(code, code.inputEndedChain(2)),
              std::vector<std::string>{"main@src/Main.cpp:140"});
}

TEST_F(RecordedCodeTest, ItsFilesAndCountsAreThePages) {
    const RecordedCode code(*m_recording);
    const std::string json = CodeJson::of(code.files(), code.places(), code.chains());
    EXPECT_NE(json.find(R"(["src/Main.cpp","int main() {}\u000a"])"), std::string::npos) << json;
    EXPECT_EQ(json.find("CCard.cpp"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("r":[[)"), std::string::npos) << json;
}

// A text to be refused, with the whole message expected.
struct NotARecording {
    const char* name;
    std::string text;
    const char* problem;
};

// Text that is not JSON gives the parser's message alone, while JSON of the wrong shape gets the
// prefix about a recording. Three hex digits are refused because they make no whole number of
// bytes. The truncated text keeps 40 bytes, which ends 15 digits into the output; the problem is
// named at byte 25, the opening quote of that unclosed string.
const NotARecording kNotRecordings[] = {
    {"AnotherVersion", R"({"recording":2})",
     "not a recording of a run: not a recording that this cardgame-trace reads"},
    {"NoEnd", recordingWith("null"),
     "not a recording of a run: its \"end\" is missing or not as a recording has it"},
    {"UnknownEnd", recordingWith(R"({"kind":"paused","ran":[]})"),
     "not a recording of a run: its \"end\" is missing or not as a recording has it"},
    {"OddHex", recordingWith(R"({"kind":"exited","status":0,"ran":[]})", "4d6"),
     "not a recording of a run: its \"output\" is missing or not as a recording has it"},
    {"NotHex", recordingWith(R"({"kind":"exited","status":0,"ran":[]})", "zz"),
     "not a recording of a run: its \"output\" is missing or not as a recording has it"},
    {"NegativeStatus", recordingWith(R"({"kind":"exited","status":-1,"ran":[]})"),
     "not a recording of a run: a line number or a count is not a whole number"},
    {"Truncated", recordingWith("{}").substr(0, 40), "not JSON from byte 25 on"},
};

class NotARecordingTest : public testing::TestWithParam<NotARecording> {};

// A refusal has to do both: return no recording and fill in the reason.
TEST_P(NotARecordingTest, IsRefusedWithTheReason) {
    std::string problem;
    EXPECT_FALSE(read(GetParam().text, problem).has_value());
    EXPECT_EQ(problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(, NotARecordingTest, testing::ValuesIn(kNotRecordings), CaseName());

}  // namespace
