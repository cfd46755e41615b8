#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

// A run that `cardgame-trace record` recorded under GDB: the bytes the
// program wrote, for each line of them the calls that wrote it and the
// statements of the program's own files that ran since the line before,
// how the run ended, and those files' text as they were built.
class Recording {
public:
    // The largest recording read, far above any run of the game.
    static constexpr std::size_t kLargest = std::size_t{256} << 20;

    struct Place {
        std::string function;
        std::string file;
        int line = 0;
    };
    struct Ran {
        std::string file;
        int line = 0;
        // How often it ran since the line before: a loop's count.
        int count = 0;
    };
    struct Line {
        // Innermost first.
        std::vector<Place> frames;
        std::vector<Ran> ran;
    };
    struct End {
        enum class Kind { kExited, kSignal, kLimit };
        Kind kind = Kind::kExited;
        int status = 0;
        // A signal's name and what it means, "SIGSEGV" and "Segmentation
        // fault"; or the limit that stopped the program: the most "lines"
        // written or "statements" run.
        std::string signal;
        std::string description;
        std::string limit;
        int most = 0;
        // Where the program stopped, and what ran since its last line.
        std::vector<Place> frames;
        std::vector<Ran> ran;
        // The calls of its last write to standard error, if it made one.
        std::vector<Place> errorFrames;
    };
    struct File {
        std::string name;
        std::string text;
    };

    // Whether a file that begins with the byte `first` is a recording, not
    // a trace.
    static bool beginsOne(char first) { return first == '{'; }

    // Reads a recording whole; nothing, with `problem` saying why, where it
    // is not one.
    static std::optional<Recording> read(std::istream& in, std::string& problem);

    [[nodiscard]] const std::string& output() const { return m_output; }
    [[nodiscard]] const std::vector<Line>& lines() const { return m_lines; }
    [[nodiscard]] const End& end() const { return m_end; }
    [[nodiscard]] const std::vector<File>& files() const { return m_files; }

    // How the run ended where it did not exit by itself, as a sentence's
    // end: "with SIGSEGV (Segmentation fault) in CDeck<CCard*>::pop at
    // src/CDeck.cpp:50"; empty where it exited.
    [[nodiscard]] std::string howItStopped() const;
    // How the run ended, as a sentence without its full stop: "the program
    // exited with status 0", "the program ended with SIGSEGV ...", "the
    // program was stopped after 20000 lines: it would not end".
    [[nodiscard]] std::string ending() const;

private:
    std::string m_output;
    std::vector<Line> m_lines;
    End m_end;
    std::vector<File> m_files;
};
