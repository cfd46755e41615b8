#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "LineSource.h"
#include "SeedDeal.h"
#include "TraceSummary.h"

// The verdict on one file that check read.
struct CheckedFile {
    // A run that keeps the rules but ended where the game waited for a
    // choice is unfinished; a decided one that keeps them once read through
    // what an editor did to the file is the genuine run, re-saved.
    enum class Verdict { kConsistent, kUnfinished, kBroken, kNotATrace, kUnreadable, kReSaved };

    std::string name;
    Verdict verdict = Verdict::kConsistent;
    // The line where the trace breaks a rule or stops being one; 0 for none.
    std::int64_t line = 0;
    // Where two lines disagree, the later, `line` being the earlier; else 0.
    std::int64_t otherLine = 0;
    // The rule broken, or why it is no trace or unreadable; for a
    // consistent run, how the game went.
    std::string message;
    // The numbers chosen and who attacks first, once the game was decided;
    // each player's positions in the hand that hold the number chosen, one
    // unless the hand holds it more than once.
    std::optional<int> chosen[2];
    std::vector<int> positions[2];
    int firstAttacker = 0;
    // With a seed: who deals the run that way.
    std::optional<SeedDeal::Dealer> dealer;
    SavedAs savedAs = SavedAs::kAsWritten;
    // Of a run that keeps the rules: every pointer it wrote, with its deal
    // and its end, as runOf makes them; empty for any other.
    std::string run;
};

// Writes check's verdicts on files as they come, one line or row per file:
// a table for people, ending in how many of each verdict there were; CSV
// with a header row, for a spreadsheet; or a JSON array of one object per
// file, for a program. Names are shown as ShownName spells them.
class CheckReport {
public:
    enum class Format { kTable, kCsv, kJson };
    // The positions, from 1, players 1 and 2 were asked to choose.
    using Choices = std::array<int, 2>;

    // `names` are the files' names in the order they will be added, for the
    // width of the table's first column. With `choices`, each decided run
    // says whether its players chose them.
    CheckReport(std::ostream& out, Format format, const std::vector<std::string>& names,
                std::optional<std::uint64_t> seed, std::optional<Choices> choices = std::nullopt);

    void begin();
    void add(const CheckedFile& file);
    void end();

    // 0 when every file was consistent or re-saved, 1 when one broke a rule
    // or was unfinished, 2 when one was unreadable or no trace: the worst.
    [[nodiscard]] int exitStatus() const;

    // "player 1 chose position 2 (O 9), player 2 chose positions 1 or 4
    // (X 9); player 2 attacks first", or "the input ended before player 2
    // chose".
    static std::string outcome(const TraceSummary& summary);
    // The positions, from 1, of the cards of `player`'s hand that hold
    // `number`: the position typed was one of them.
    static std::vector<int> positionsOf(const PlayerTrace& player, int number);
    // 1 or 2, the player whose chosen number is higher (2 on a tie); 0 when
    // the game was not decided.
    static int firstAttacker(const TraceSummary& summary);
    // The width of a name in characters, as a terminal shows UTF-8.
    static std::size_t widthOf(const std::string& name);
    // "saved as UTF-8 with a byte-order mark", or empty for a file as the
    // game wrote it.
    static std::string howSaved(SavedAs savedAs);
    // "tabs became spaces from line 118, the last line end lost": what an
    // editor did to a file read through it.
    static std::string damageSaid(const LineSource::Damage& damage);
    // The name in the table: "standard input" for "-".
    static std::string tableName(const std::string& name);
    // What tells one run from another: its pointers, which the heap gives
    // anew on every run, its listings and its end. Two files whose runs are
    // the same are one run handed in twice.
    static std::string runOf(const TraceSummary& summary);

private:
    // Each with the first file whose run is the same, or empty.
    void addRow(const CheckedFile& file, const std::string& sameAs);
    void addCsv(const CheckedFile& file, const std::string& sameAs);
    void addJson(const CheckedFile& file, const std::string& sameAs);
    [[nodiscard]] std::string described(const CheckedFile& file) const;
    // Whether the run's players chose the positions asked for; nothing
    // where none were asked for or the game was not decided.
    [[nodiscard]] std::optional<bool> choseAsAsked(const CheckedFile& file) const;
    [[nodiscard]] std::string choicesSaid(const CheckedFile& file) const;
    [[nodiscard]] int filesAdded() const;
    // The first file added before `file` whose run is the same; empty for
    // none. Remembers `file`'s run where it is the first.
    std::string sameRunAs(const CheckedFile& file);

    std::ostream& m_out;
    Format m_format;
    std::size_t m_nameWidth = 0;
    std::size_t m_verdictWidth;
    std::optional<std::uint64_t> m_seed;
    std::optional<Choices> m_choices;
    int m_counts[6] = {0, 0, 0, 0, 0, 0};
    // Each run read so far, and the first file that held it.
    std::unordered_map<std::string, std::string> m_firstWithRun;
};
