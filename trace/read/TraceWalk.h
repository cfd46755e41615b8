#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PointerRegistry.h"
#include "SeedDeal.h"
#include "TextCursor.h"
#include "TraceLines.h"
#include "TraceSummary.h"
#include "TraceTexts.h"

// The game's output as a grammar: takes a trace's lines in the order the
// game writes them, checks each against the game's rules, and throws
// TraceBroken at the first rule broken. The Korean texts may be in CP949 or
// in UTF-8, the same in all of a trace.
class TraceWalk {
public:
    // With a seed's deal, the listings must be that deal.
    TraceWalk(TraceLines& lines, PointerRegistry& pointers, const TraceTexts& cp949,
              SeedDeal* deal);

    void readGame(TraceSummary& summary);

private:
    // One of the Korean texts of player `p` + 1, picked from a set of texts.
    using KoreanText = const std::string& (*)(const TraceTexts& texts, int p);

    // The texts in the trace's encoding, and in the other one; CP949 first
    // until the trace's first Korean line settles which it is.
    [[nodiscard]] const TraceTexts& korean() const;
    [[nodiscard]] const TraceTexts& otherKorean() const;
    void expectKorean(KoreanText text, int p, const TraceStep& step);
    [[noreturn]] void failChangedEncoding();

    void readStartUp();
    void readPlayerConstruction(int p);
    void readListing(PlayerTrace& player, int p);
    void followDeal(const PlayerTrace& player, int p);
    void checkShuffleCounts(const std::vector<std::int64_t>& cellLines,
                            const std::vector<CardCell>& listing);
    void readStacking(PlayerTrace& player, int p);
    std::pair<std::string, std::string> readPush(int n);
    void readDrawing(const PlayerTrace& player, int p);
    // What a draw's pointer line names, phrased only for a line that breaks
    // the rule.
    using Meaning = const char* (*)();
    void expectPointerLine(const std::string& prefix, const std::string& pointer,
                           std::int64_t pushedAt, int push, Meaning meaning);
    void readHand(PlayerTrace& player, int p);
    const std::string* readChoice(PlayerTrace& player, int p);
    [[nodiscard]] bool isInputEndedNotice(const std::string& line, int p) const;
    std::vector<CardCell> cellRow(int count);
    CardCell cell(TextCursor& cursor, int rowSize);
    void readResult(const std::string& result, TraceSummary& summary);
    void checkInHand(const PlayerTrace& player, int p, int number);

    TraceLines& m_lines;
    PointerRegistry& m_pointers;
    const TraceTexts& m_cp949;
    std::optional<TraceTexts::Encoding> m_encoding;
    SeedDeal* m_deal;
};
