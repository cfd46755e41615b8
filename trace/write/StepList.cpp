/*
 * Builds the text of a JSON array of steps while a run is read line by line. Checked lines become
 * JSON at once in add and gather in m_steps, except that rejected words are held back until
 * closeRejections folds them into one step. Lines past a broken rule are kept as records and
 * turned into JSON only in json, which puts the stored steps, those records and a possible closing
 * step together in that order. Line numbers are counted here, one for each add or addUnchecked, so
 * both must be called in the order of the run. The list of changes is used up by one cursor,
 * m_changesTold, which moves on as steps are written.
 */
#include "StepList.h"

#include <limits>
#include <optional>

namespace {

using Kind = TraceStep::Kind;

// These names are the values of a step's "k" field, so changing one changes what the reader of the
// JSON must look for. The switch has no default, which lets a compiler warn when a new Kind is not
// named here.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::kStartUp:
            return "startUp";
        case Kind::kCardMade:
            return "cardMade";
        case Kind::kHandSlotMade:
            return "handSlotMade";
        case Kind::kSetCardListed:
            return "setCardListed";
        case Kind::kBlank:
            return "blank";
        case Kind::kListingHeading:
            return "listingHeading";
        case Kind::kListingRow:
            return "listingRow";
        case Kind::kPush:
            return "push";
        case Kind::kPushesDone:
            return "pushesDone";
        case Kind::kDrawTop:
            return "drawTop";
        case Kind::kDrawBelow:
            return "drawBelow";
        case Kind::kCopiedOut:
            return "copiedOut";
        case Kind::kCopyReturned:
            return "copyReturned";
        case Kind::kDrawsDone:
            return "drawsDone";
        case Kind::kHandHeading:
            return "handHeading";
        case Kind::kHandLabel:
            return "handLabel";
        case Kind::kHandRow:
            return "handRow";
        case Kind::kPrompt:
            return "prompt";
        case Kind::kPositions:
            return "positions";
        case Kind::kRejection:
            return "rejections";
        case Kind::kChose:
            return "chose";
        case Kind::kResult:
            return "result";
        case Kind::kInputEndedNotice:
            return "inputEndedNotice";
    }
    return "";
}

// The value goes in as it stands, so text must pass through quoted first: field("p", "1") gives
// ,"p":1. The leading comma means a field can't open an object, which is why each object's first
// member is written by hand.
std::string field(const char* name, const std::string& jsonValue) {
    return std::string(",\"") + name + "\":" + jsonValue;
}

// The chain of calls that wrote the line, and how far its loop had come.
std::string codeFields(const LineCode::Written& written) {
    std::string fields = field("x", std::to_string(written.chain));
    if (written.loopCount != 0) {
        fields += field("xn", std::to_string(written.loopCount));
    }
    return fields;
}

// The chosen numbers, player 1's first, and who attacks first.
std::string resultFields(const int (&numbers)[2], int firstAttacker) {
    return field("r", "[" + std::to_string(numbers[0]) + "," + std::to_string(numbers[1]) + "]") +
           field("f", std::to_string(firstAttacker));
}

// "["O 3","X 12"]"
std::string cardsJson(const std::vector<CardCell>& cards) {
    std::string json;
    for (const CardCell& card : cards) {
        json += (json.empty() ? "" : ",") + StepList::quoted(card.name());
    }
    return "[" + json + "]";
}

// What an unchecked line's text says it did, where it says anything.
std::string readingFields(const DepartedLines::Reading& reading) {
    if (reading.meaning.empty()) {
        return "";
    }
    std::string fields = field("m", StepList::quoted(reading.meaning));
    if (reading.index != 0) {
        fields += field("i", std::to_string(reading.index));
    }
    // Either one alone writes both fields, so "a" and "b" come as a pair, one perhaps an empty
    // string.
    if (!reading.pointer.empty() || !reading.below.empty()) {
        fields += field("a", StepList::quoted(reading.pointer)) +
                  field("b", StepList::quoted(reading.below));
    }
    if (!reading.cards.empty()) {
        fields += field("cs", cardsJson(reading.cards));
    }
    if (reading.firstAttacker != 0) {
        fields += resultFields(reading.numbers, reading.firstAttacker);
    }
    return fields;
}

}  // namespace

std::string StepList::quoted(const std::string& text) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string result = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass for
        // control characters; as unsigned they are 0x80 or more and are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
            result += std::string("\\u00") + kHex[byte >> 4] + kHex[byte & 15];
        } else {
            result += c;
        }
    }
    return result + "\"";
}

// m_code refers to this object's own m_gameTrail, so a copied list would refer to the other list's
// trail; copying is deleted. The annotated text is held by reference too and must outlive the
// list.
StepList::StepList(const AnnotatedText& text) : m_text(text), m_code(m_gameTrail) {}

StepList::StepList(const AnnotatedText& text, LineCode& code) : m_text(text), m_code(code) {}

void StepList::add(const std::string& line, const TraceStep& step) {
    ++m_lineNumber;
    m_lastChecked = step;
    // Asked for each checked line, also those folded into a run of rejections, so that the code's
    // walk sees every line.
    const LineCode::Written written = m_code.next(step);
    // Prompted positions with an index above 0 belong to the run of rejections; with index 0 they
    // are a step of their own.
    const bool answersARejection = step.kind == Kind::kPositions && step.index > 0;
    if (step.kind == Kind::kRejection || answersARejection) {
        // No player is 0, so this also opens the first run. The step keeps the text and code of
        // the run's first line.
        if (m_rejectingPlayer != step.player) {
            closeRejections();
            m_rejectingPlayer = step.player;
            m_rejectionsFrom = m_lineNumber;
            m_rejectionText = m_text.inUtf8(line);
            m_rejectionWritten = written;
        }
        if (answersARejection) {
            m_positionsText = m_text.inUtf8(line);
            // The index is the count so far, so it replaces the last one rather than being added
            // to it.
            m_rejections = step.index;
        }
        ++m_rejectionLines;
        return;
    }
    closeRejections();
    m_inputEndedNoticeSaved = m_inputEndedNoticeSaved || step.kind == Kind::kInputEndedNotice;
    std::string json =
        "{\"l\":" + std::to_string(m_lineNumber) + field("k", quoted(kindName(step.kind))) +
        field("t", quoted(m_text.inUtf8(line))) + field("p", std::to_string(step.player)) +
        field("i", std::to_string(step.index)) + codeFields(written);
    if (step.card.number != 0) {
        json += field("c", quoted(step.card.name()));
    }
    if (!step.cards.empty()) {
        json += field("cs", cardsJson(step.cards));
    }
    if (!step.pointer.empty()) {
        json += field("a", quoted(step.pointer)) + field("b", quoted(step.below));
    }
    json += changesBy(m_lineNumber);
    if (step.kind == Kind::kResult) {
        json += resultFields(step.numbers, step.firstAttacker);
    }
    // Each step starts on a line of its own, and its closing brace is its last character; json and
    // tellUntoldChanges insert fields just before that brace.
    m_steps += (m_steps.empty() ? "" : ",\n") + json + "}";
}

void StepList::addUnchecked(const std::string& line) {
    ++m_lineNumber;
    // Made at the first unchecked line, when m_lastChecked is the last line the rules explain, and
    // then kept, since each reading depends on the ones before it.
    if (!m_departed) {
        m_departed.emplace(m_lastChecked);
    }
    // Kept as a record, so departsAt may still be called after the lines were added.
    m_unchecked.push_back(
        {m_lineNumber, m_text.inUtf8(line), m_code.nextUnchecked(), m_departed->read(line)});
}

void StepList::departsAt(std::int64_t line, const std::string& why) {
    m_departureLine = line;
    m_departure = why;
}

void StepList::stoppedAt(const std::string& how, LineCode::Written written) {
    m_stopped = how;
    m_stoppedAt = written;
}

std::string StepList::departureFields() const {
    return field("dl", std::to_string(m_departureLine)) + field("d", quoted(m_departure));
}

std::string StepList::changesBy(std::int64_t lastLine) {
    std::string messages;
    for (; m_changesTold < m_changes.size() && m_changes[m_changesTold].line <= lastLine;
         ++m_changesTold) {
        messages += (messages.empty() ? "" : ",") + quoted(m_changes[m_changesTold].message);
    }
    return messages.empty() ? "" : field("cd", "[" + messages + "]");
}

// The changes past the last step's line, told by the last step: into the
// changes it tells already, or as a field of their own.
void StepList::tellUntoldChanges(std::string& steps) {
    const std::string untold = changesBy(std::numeric_limits<std::int64_t>::max());
    if (untold.empty() || steps.empty()) {
        return;
    }
    const std::string opening = ",\"cd\":[";
    const std::size_t lastStep = steps.rfind('\n') == std::string::npos ? 0 : steps.rfind('\n');
    // The search can't match inside a step's text, because quoted writes each quotation mark there
    // with a backslash before it.
    const std::size_t told = steps.find(opening, lastStep);
    if (told == std::string::npos) {
        steps.insert(steps.size() - 1, untold);
    } else {
        // The untold field loses its opening and its closing bracket and goes in front of the
        // messages already there: ,"cd":["B"] put into ,"cd":["A"] gives ,"cd":["B","A"].
        steps.insert(told + opening.size(),
                     untold.substr(opening.size(), untold.size() - opening.size() - 1) + ",");
    }
}

std::string StepList::uncheckedJson(bool& departureSaid) {
    std::string steps;
    for (const Unchecked& unchecked : m_unchecked) {
        std::string json = "{\"l\":" + std::to_string(unchecked.line) +
                           field("k", quoted("unchecked")) + field("t", quoted(unchecked.text)) +
                           field("p", std::to_string(unchecked.reading.player)) +
                           readingFields(unchecked.reading);
        if (!departureSaid && unchecked.line >= m_departureLine) {
            json += departureFields();
            departureSaid = true;
        } else {
            json += field("dl", std::to_string(m_departureLine));
        }
        if (unchecked.written) {
            json += codeFields(*unchecked.written);
        }
        json += changesBy(unchecked.line);
        steps += (steps.empty() ? "" : ",\n") + json + "}";
    }
    return steps;
}

void StepList::closeRejections() {
    if (m_rejectingPlayer == 0) {
        return;
    }
    m_steps += (m_steps.empty() ? "" : ",\n") + std::string("{\"l\":") +
               std::to_string(m_rejectionsFrom) + field("n", std::to_string(m_rejectionLines)) +
               field("k", quoted("rejections")) + field("t", quoted(m_rejectionText)) +
               field("t2", quoted(m_positionsText)) +
               field("p", std::to_string(m_rejectingPlayer)) +
               field("count", std::to_string(m_rejections)) + codeFields(m_rejectionWritten) +
               changesBy(m_rejectionsFrom + m_rejectionLines - 1) + "}";
    m_rejectingPlayer = 0;
    m_rejectionLines = 0;
    m_rejections = 0;
}

std::string StepList::json(const TraceSummary& summary) {
    closeRejections();
    std::string steps = m_steps;
    // A departure line of 0 means the run never departed, so there is nothing left to say.
    bool departureSaid = m_departureLine == 0;
    if (!m_unchecked.empty()) {
        steps += (steps.empty() ? "" : ",\n") + uncheckedJson(departureSaid);
    }
    if (!m_stopped.empty()) {
        steps += (steps.empty() ? "" : ",\n") + std::string("{\"k\":") + quoted("stopped") +
                 field("t", quoted(m_stopped)) + field("p", "0") + codeFields(m_stoppedAt) + "}";
    } else if (summary.endedBeforePlayer != 0 && !m_inputEndedNoticeSaved) {
        // It stands for no line of the trace; its code is the statement
        // that wrote the game's line on standard error.
        steps += (steps.empty() ? "" : ",\n") + std::string("{\"k\":") + quoted("inputEnded") +
                 field("p", std::to_string(summary.endedBeforePlayer)) +
                 field("x", std::to_string(m_code.inputEndedChain(summary.endedBeforePlayer))) +
                 "}";
    }
    // A run cut short departs past its last line: its last step says so,
    // and so it tells the changes that would show past it.
    if (!departureSaid && !steps.empty()) {
        steps.insert(steps.size() - 1, departureFields());
    }
    tellUntoldChanges(steps);
    return "[\n" + steps + "\n]";
}
