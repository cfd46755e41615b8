/*
 * Reads a recording from a stream and words how its run ended. Recording::read gathers the bytes
 * up to kLargest, parses them as JSON and fills a Recording from the output, the lines, the end
 * and the files, in that order. The helpers check type and shape as they fetch, and throw
 * NotARecording at the first mismatch; read catches it and turns it into problem, so that a caller
 * gets either a whole recording or a reason. ending and howItStopped work from m_end alone, ending
 * wrapping its sentence around the phrase howItStopped gives.
 */
#include "Recording.h"

#include <iterator>
#include <map>

#include "Json.h"
#include "Translation.h"

using Translation::tr;

namespace {

// Where a recording is not as `record` writes it: what is wrong.
struct NotARecording {
    std::string what;
};

// A part of the recording named `name` that is missing or malformed.
NotARecording malformed(const char* name) {
    return {tr("its \"{1}\" is missing or not as a recording has it", {name})};
}

// A missing member and one of another type throw the same error, so callers use the result without
// a check of their own.
const Json& member(const Json& object, const char* name, Json::Type type) {
    const Json* found = object.member(name);
    if (found == nullptr || found->type() != type) {
        throw malformed(name);
    }
    return *found;
}

const std::string& text(const Json& object, const char* name) {
    return member(object, name, Json::Type::kString).text();
}

// A number from 0 to 1e9 without a fraction, as an int. A value of another type becomes -1 and so
// falls out of the range: 12 passes, while -1, 2.5 and the string "12" throw.
int whole(const Json& value) {
    const double number = value.type() == Json::Type::kNumber ? value.number() : -1;
    // The range is tested as a negation so that NaN, for which both comparisons are false, is
    // refused too. It is tested before the cast, because casting a double that int cannot hold is
    // undefined.
    if (!(number >= 0 && number <= 1e9) || number != static_cast<int>(number)) {
        throw NotARecording{tr("a line number or a count is not a whole number")};
    }
    return static_cast<int>(number);
}

// [function, file, line] or [file, line, count]: each item of an array of
// arrays of three.
template <typename Item, typename Read>
std::vector<Item> triples(const Json& object, const char* name, Read read) {
    std::vector<Item> items;
    for (const Json& triple : member(object, name, Json::Type::kArray).items()) {
        if (triple.type() != Json::Type::kArray || triple.items().size() != 3) {
            throw malformed(name);
        }
        items.push_back(read(triple.items()));
    }
    return items;
}

// endOf passes "errorFrames" for name, and an error then names that member. triples has made sure
// of three items before read is called, so the indexes are in range.
std::vector<Recording::Place> placesOf(const Json& object, const char* name = "frames") {
    return triples<Recording::Place>(object, name, [name](const std::vector<Json>& triple) {
        if (triple[0].type() != Json::Type::kString || triple[1].type() != Json::Type::kString) {
            throw malformed(name);
        }
        return Recording::Place{triple[0].text(), triple[1].text(), whole(triple[2])};
    });
}

std::vector<Recording::Ran> ranOf(const Json& object) {
    return triples<Recording::Ran>(object, "ran", [](const std::vector<Json>& triple) {
        if (triple[0].type() != Json::Type::kString) {
            throw malformed("ran");
        }
        return Recording::Ran{triple[0].text(), whole(triple[1]), whole(triple[2])};
    });
}

// Two digits make a byte, the high one first: "4f" is 4 * 16 + 15 = 79. Only lower-case letters
// count as digits, so "4F" is malformed.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    const auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    // The bound keeps hex[i + 1] inside the string; with an odd length the last digit is left over
    // and refused after the loop.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            throw malformed("output");
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    if (hex.size() % 2 != 0) {
        throw malformed("output");
    }
    return bytes;
}

// The kind decides which members must be there: a status for an exit, a signal, its description
// and frames for a signal, a limit, its size and frames for a limit. ran is required for all
// three. ending starts as kExited, so that branch sets the status alone.
Recording::End endOf(const Json& end) {
    Recording::End ending;
    const std::string& kind = text(end, "kind");
    if (kind == "exited") {
        ending.status = whole(member(end, "status", Json::Type::kNumber));
    } else if (kind == "signal") {
        ending.kind = Recording::End::Kind::kSignal;
        ending.signal = text(end, "signal");
        ending.description = text(end, "description");
        ending.frames = placesOf(end);
    } else if (kind == "limit") {
        ending.kind = Recording::End::Kind::kLimit;
        ending.limit = text(end, "limit");
        ending.most = whole(member(end, "most", Json::Type::kNumber));
        // No other limit may pass, since howItStopped words whatever is not "lines" as statements.
        if (ending.limit != "lines" && ending.limit != "statements") {
            throw malformed("end");
        }
        ending.frames = placesOf(end);
    } else {
        throw malformed("end");
    }
    ending.ran = ranOf(end);
    // Recordings made before it was kept have none.
    if (end.member("errorFrames") != nullptr) {
        ending.errorFrames = placesOf(end, "errorFrames");
    }
    return ending;
}

// A signal's meaning in the user's language, for those a crashed or
// stopped game meets; any other as the recording has it.
std::string meaningOf(const Recording::End& end) {
    static const std::map<std::string, const char*> kMeanings = {
        {"SIGABRT", Translation::translatable("Aborted")},
        {"SIGBUS", Translation::translatable("Bus error")},
        {"SIGFPE", Translation::translatable("Floating point exception")},
        {"SIGILL", Translation::translatable("Illegal instruction")},
        {"SIGINT", Translation::translatable("Interrupt")},
        {"SIGKILL", Translation::translatable("Killed")},
        {"SIGPIPE", Translation::translatable("Broken pipe")},
        {"SIGQUIT", Translation::translatable("Quit")},
        {"SIGSEGV", Translation::translatable("Segmentation fault")},
        {"SIGTERM", Translation::translatable("Terminated")},
        {"SIGTRAP", Translation::translatable("Trace/breakpoint trap")},
    };
    // The table is built once, on the first call, so tr is applied at each lookup and not while
    // filling it.
    const auto known = kMeanings.find(end.signal);
    return known != kMeanings.end() ? tr(known->second) : end.description;
}

}  // namespace

std::optional<Recording> Recording::read(std::istream& in, std::string& problem) {
    std::string content;
    char buffer[1 << 16];
    // The last read usually comes up short and turns the stream false though it did deliver bytes;
    // gcount lets them in. With this buffer 70000 bytes arrive as 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        // Tested before appending, so content never grows past kLargest; an input of exactly that
        // size is still read.
        if (content.size() + static_cast<std::size_t>(in.gcount()) > kLargest) {
            problem = tr("larger than {1} MiB, far larger than a recording of the game",
                         {std::to_string(kLargest >> 20)});
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end sets the eof and fail bits but not bad, so this tells a failed read from a
    // finished one.
    if (in.bad()) {
        problem = tr("the input cannot be read");
        return std::nullopt;
    }
    const std::optional<Json> json = Json::parse(content, problem);
    if (!json) {
        return std::nullopt;
    }
    try {
        // The type is tested first, so that member is asked of an object only. A missing
        // "recording" throws from member with its own message; a whole number other than 1 gets
        // the one below.
        if (json->type() != Json::Type::kObject ||
            whole(member(*json, "recording", Json::Type::kNumber)) != 1) {
            throw NotARecording{tr("not a recording that this cardgame-trace reads")};
        }
        Recording recording;
        recording.m_output = fromHex(text(*json, "output"));
        for (const Json& line : member(*json, "lines", Json::Type::kArray).items()) {
            if (line.type() != Json::Type::kObject) {
                throw malformed("lines");
            }
            recording.m_lines.push_back({placesOf(line), ranOf(line)});
        }
        recording.m_end = endOf(member(*json, "end", Json::Type::kObject));
        for (const Json& file : member(*json, "files", Json::Type::kArray).items()) {
            if (file.type() != Json::Type::kObject) {
                throw malformed("files");
            }
            recording.m_files.push_back({text(file, "name"), text(file, "text")});
        }
        return recording;
    } catch (const NotARecording& wrong) {
        problem = tr("not a recording of a run: {1}", {wrong.what});
        return std::nullopt;
    }
}

std::string Recording::ending() const {
    switch (m_end.kind) {
        case End::Kind::kExited:
            return tr("the program exited with status {1}", {std::to_string(m_end.status)});
        case End::Kind::kSignal:
            return tr("the program ended {1}", {howItStopped()});
        case End::Kind::kLimit:
            return tr("the program was {1}: it would not end", {howItStopped()});
    }
    return "";
}

std::string Recording::howItStopped() const {
    std::string where;
    // Frames run innermost first, so the front one is the call the program stopped in. Without
    // frames the phrase simply names no place.
    if (!m_end.frames.empty()) {
        const Place& stopped = m_end.frames.front();
        where = tr(" in {1} at {2}:{3}",
                   {stopped.function, stopped.file, std::to_string(stopped.line)});
    }
    switch (m_end.kind) {
        case End::Kind::kExited:
            return "";
        case End::Kind::kSignal:
            return tr("with {1} ({2})", {m_end.signal, meaningOf(m_end)}) + where;
        case End::Kind::kLimit:
            return (m_end.limit == "lines"
                        ? tr("stopped after {1} lines", {std::to_string(m_end.most)})
                        : tr("stopped after {1} statements", {std::to_string(m_end.most)})) +
                   where;
    }
    return "";
}
