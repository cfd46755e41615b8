#include "RecordingText.h"

#include "TraceLines.h"
#include "Translation.h"
#include "Utf8.h"

using Translation::tr;

namespace {

void writeFrames(const std::vector<Recording::Place>& frames, std::ostream& out) {
    for (std::size_t depth = 0; depth < frames.size(); ++depth) {
        out << "    #" << depth << ' ' << frames[depth].file << ':' << frames[depth].line << ' '
            << frames[depth].function << '\n';
    }
}

// "src/CDeck.cpp:13 (25 times), 14, src/CCard.cpp:18": each file named once
// for the lines of it that follow.
void writeRan(const std::vector<Recording::Ran>& ran, std::ostream& out) {
    if (ran.empty()) {
        return;
    }
    out << "    " << tr("ran before it, printing nothing:");
    const std::string* file = nullptr;
    for (std::size_t i = 0; i < ran.size(); ++i) {
        out << (i == 0 ? " " : ", ");
        if (file == nullptr || *file != ran[i].file) {
            out << ran[i].file << ':';
            file = &ran[i].file;
        }
        out << ran[i].line;
        if (ran[i].count > 1) {
            // The space is the language's: Korean writes none before "(".
            out << tr(" ({1} times)", {std::to_string(ran[i].count)});
        }
    }
    out << '\n';
}

// A line as a terminal can show it: tabs kept, every other control
// character, and each byte of a line that is not UTF-8 above ASCII, as
// "\x1b", so that no line a program wrote can steer the terminal.
std::string printable(const std::string& line) {
    constexpr char kHex[] = "0123456789abcdef";
    const bool utf8 = Utf8::isValid(line);
    std::string shown;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f || (byte >= 0x80 && !utf8)) {
            shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace

void RecordingText::write(const Recording& recording, bool withCode, std::ostream& out) {
    const std::string& output = recording.output();
    std::size_t index = 0;
    for (std::size_t start = 0; start < output.size(); ++index) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) {
            end = output.size();
        }
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out << printable(TraceLines::shown(line)) << '\n';
        if (withCode && index < recording.lines().size()) {
            writeFrames(recording.lines()[index].frames, out);
            writeRan(recording.lines()[index].ran, out);
        }
        start = end + 1;
    }
    if (!withCode) {
        return;
    }
    const Recording::End& end = recording.end();
    out << recording.ending() << '\n';
    writeFrames(end.frames, out);
    writeRan(end.ran, out);
}
