/*
 * Links each kind of trace line to the game's source: the calls that wrote it and the statements
 * that ran unprinted before it. The tables describe statements by pieces of their text, and the
 * constructor searches the source files for them once, turning them into places and chains of
 * indices into those places. Named places fill the front of the place list, in the order of enum
 * P, and statements found through spans are appended behind them, so that order of building must
 * be kept. A query then classifies a step, picks its variant by player and by whether the
 * positions were asked for again, and returns the index of a chain.
 */
#include "CodeMap.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Kind = TraceStep::Kind;

// The statements named, each found by the texts it is reached by: the first
// text is looked for from the start of its file, each later one after the
// one before, and the statement's line is where the last one stands.
enum class P {
    // Must stay first, with value 0: entries left out of a chain's fixed arrays are
    // zero-initialised and so read as kNone, which is where placesOf stops.
    kNone,
    kMainStartUp,
    kMainBuild,
    kMainPlayer1,
    kMainPlayer2,
    kMainRun,
    kBuildSet1,
    kBuildSet2,
    kSetCardCreate,
    kCreateO,
    kCreateX,
    kOCardConstructor,
    kXCardConstructor,
    kCardConstructor,
    kCardCopy,
    kCtorHand,
    kCtorListedBegin,
    kCtorListed,
    kCtorBlank,
    kPrintHeading,
    kPrintRows,
    kPrintEnd,
    kRowsNewline,
    kCellPrint,
    kShowRows,
    kPushBlank,
    kPushNumber,
    kPushCall,
    kPushesDone,
    kDrawCall,
    kDrawsDone,
    kDeckPushBegin,
    kDeckPushEnd,
    kPopTopBegin,
    kPopTop,
    kPopBelowBegin,
    kPopBelow,
    kPopCopy,
    kPopReturn,
    kPreparePrint,
    kPreparePush,
    kPrepareDraw,
    kRunPrepare1,
    kRunPrepare2,
    kRunAsk1,
    kRunAsk2,
    kRunChose,
    kRunResult1,
    kRunResult2,
    kAskHeading,
    kAskLabel,
    kAskShow,
    kAskRowsEnd,
    kAskPrompt,
    kAskPositions,
    kAskRead,
    kReadInvalid,
    kReadPositions,
    kResultBegin,
    kResultEnd,
    kAskInputEnded,
    kCount,
    // Places of a player's own: player 1's, or player 2's (on the result
    // line, the player who attacks first).
    kMainPlayerOf,
    kBuildSetOf,
    kCreateOf,
    kCardConstructorOf,
    kRunPrepareOf,
    kRunAskOf,
    kRunResultOf,
};

// The file name must equal a source file's name exactly. The function's name is for display and
// plays no part in the search.
struct PlaceText {
    P place;
    const char* file;
    const char* function;
    std::initializer_list<const char*> texts;
};

// The paths and heads here are matched character for character, spaces included, so rewording a
// signature in the game's source means changing its head here. Starting from a head keeps a common
// text such as "endLine();" from being found in an earlier function.
constexpr char kMainFile[] = "src/Main.cpp";
constexpr char kWorldFile[] = "src/CCardGameWorld.cpp";
constexpr char kManagerFile[] = "src/CCardGameManager.cpp";
constexpr char kPlayerFile[] = "src/CPlayer.cpp";
constexpr char kDeckFile[] = "src/CDeck.cpp";
constexpr char kCardFile[] = "src/CCard.cpp";
constexpr char kRunHead[] = "GameOutcome CCardGameWorld::cardGameRun(";
constexpr char kAskHead[] = "Answer showHandAndAskChoice(";
constexpr char kReadHead[] = "CCardGameWorld::readChoice(std::istream&";
constexpr char kConstructorHead[] = "CPlayer::CPlayer(CCard** cards)";
constexpr char kPushHead[] = "CDeck<CardPointer>::push(";
constexpr char kPopHead[] = "CDeck<CardPointer>::pop()";
constexpr char kPushStackHead[] = "void CPlayer::pushCardStack()";
constexpr char kPrepareHead[] = "void preparePlayer(";

// The order of entries does not matter, since each fills the slot of its own place, but every
// place between kNone and kCount needs one. More texts are listed where one would stop too early:
// kPopTop goes by way of the "m_top" label to the endLine() that follows it, and kPopBelow by way
// of the "m_top->nodeNext" label to a later one. The search does not stop at the function's end,
// so the wanted text has to occur inside the function.
const std::initializer_list<PlaceText> kPlaceTexts = {
    {P::kMainStartUp, kMainFile, "main", {"int main(", "writeLine(startUpText);"}},
    {P::kMainBuild, kMainFile, "main", {"int main(", "if (!buildCardSets("}},
    {P::kMainPlayer1, kMainFile, "main", {"int main(", "CPlayer player1(player1Cards);"}},
    {P::kMainPlayer2, kMainFile, "main", {"int main(", "CPlayer player2(player2Cards);"}},
    {P::kMainRun, kMainFile, "main", {"int main(", "world.cardGameRun("}},
    {P::kBuildSet1,
     kMainFile,
     "buildCardSets",
     {"bool buildCardSets(", "manager.setCard(player1Cards"}},
    {P::kBuildSet2,
     kMainFile,
     "buildCardSets",
     {"bool buildCardSets(", "manager.setCard(player2Cards"}},
    {P::kSetCardCreate,
     kManagerFile,
     "CCardGameManager::setCard",
     {"void CCardGameManager::setCard(", "createCardOfType(init[i].type);"}},
    {P::kCreateO,
     kManagerFile,
     "createCardOfType",
     {"CCard* createCardOfType(", "return new COCard();"}},
    {P::kCreateX,
     kManagerFile,
     "createCardOfType",
     {"CCard* createCardOfType(", "return new CXCard();"}},
    {P::kOCardConstructor, "src/COCard.h", "COCard::COCard()", {"COCard() = default;"}},
    {P::kXCardConstructor, "src/CXCard.h", "CXCard::CXCard()", {"CXCard() = default;"}},
    {P::kCardConstructor, kCardFile, "CCard::CCard()", {"CCard::CCard() :", "writeLine("}},
    {P::kCardCopy,
     kCardFile,
     "CCard::CCard(const CCard&)",
     {"CCard::CCard(const CCard& copyCard)", "writeLine("}},
    {P::kCtorHand, kPlayerFile, "CPlayer::CPlayer(CCard**)", {kConstructorHead}},
    {P::kCtorListedBegin,
     kPlayerFile,
     "CPlayer::CPlayer(CCard**)",
     {kConstructorHead, "std::cout << \" Player card number : \""}},
    {P::kCtorListed, kPlayerFile, "CPlayer::CPlayer(CCard**)", {kConstructorHead, "endLine();"}},
    {P::kCtorBlank,
     kPlayerFile,
     "CPlayer::CPlayer(CCard**)",
     {kConstructorHead, "writeNewline();"}},
    {P::kPrintHeading,
     kPlayerFile,
     "CPlayer::cardPrint",
     {"void CPlayer::cardPrint(", "writeLine("}},
    {P::kPrintRows,
     kPlayerFile,
     "CPlayer::cardPrint",
     {"void CPlayer::cardPrint(", "writeCardRows(count"}},
    {P::kPrintEnd,
     kPlayerFile,
     "CPlayer::cardPrint",
     {"void CPlayer::cardPrint(", "writeCardRows(count", "writeNewline();"}},
    {P::kRowsNewline, kPlayerFile, "writeCardRows", {"void writeCardRows(", "writeNewline();"}},
    {P::kCellPrint, kPlayerFile, "writeCardCell", {"void writeCardCell(", "std::printf("}},
    {P::kShowRows,
     kPlayerFile,
     "CPlayer::showCard",
     {"void CPlayer::showCard(", "writeCardRows(count"}},
    {P::kPushBlank, kPlayerFile, "CPlayer::pushCardStack", {kPushStackHead, "writeNewline();"}},
    {P::kPushNumber, kPlayerFile, "CPlayer::pushCardStack", {kPushStackHead, "std::cout << \"[\""}},
    {P::kPushCall, kPlayerFile, "CPlayer::pushCardStack", {kPushStackHead, "m_deck.push("}},
    {P::kPushesDone, kPlayerFile, "CPlayer::pushCardStack", {kPushStackHead, "writeLine("}},
    {P::kDrawCall,
     kPlayerFile,
     "CPlayer::getSixCard",
     {"void CPlayer::getSixCard()", "slot = m_deck.pop();"}},
    {P::kDrawsDone,
     kPlayerFile,
     "CPlayer::getSixCard",
     {"void CPlayer::getSixCard()", "writeLine("}},
    {P::kDeckPushBegin,
     kDeckFile,
     "CDeck<CCard*>::push",
     {kPushHead, "std::cout << \"card->nodeNext : \""}},
    {P::kDeckPushEnd, kDeckFile, "CDeck<CCard*>::push", {kPushHead, "endLine();"}},
    {P::kPopTopBegin,
     kDeckFile,
     "CDeck<CCard*>::pop",
     {kPopHead, "std::cout << \"m_top           : \""}},
    {P::kPopTop,
     kDeckFile,
     "CDeck<CCard*>::pop",
     {kPopHead, "\"m_top           : \"", "endLine();"}},
    {P::kPopBelowBegin,
     kDeckFile,
     "CDeck<CCard*>::pop",
     {kPopHead, "std::cout << \"m_top->nodeNext : \""}},
    {P::kPopBelow,
     kDeckFile,
     "CDeck<CCard*>::pop",
     {kPopHead, "\"m_top->nodeNext : \"", "endLine();"}},
    {P::kPopCopy, kDeckFile, "CDeck<CCard*>::pop", {kPopHead, "value_type drawn(*m_top);"}},
    {P::kPopReturn, kDeckFile, "CDeck<CCard*>::pop", {kPopHead, "return value_type(drawn);"}},
    {P::kPreparePrint, kWorldFile, "preparePlayer", {kPrepareHead, "player.cardPrint("}},
    {P::kPreparePush, kWorldFile, "preparePlayer", {kPrepareHead, "player.pushCardStack();"}},
    {P::kPrepareDraw, kWorldFile, "preparePlayer", {kPrepareHead, "player.getSixCard();"}},
    {P::kRunPrepare1,
     kWorldFile,
     "CCardGameWorld::cardGameRun",
     {kRunHead, "preparePlayer(player1);"}},
    {P::kRunPrepare2,
     kWorldFile,
     "CCardGameWorld::cardGameRun",
     {kRunHead, "preparePlayer(player2);"}},
    {P::kRunAsk1,
     kWorldFile,
     "CCardGameWorld::cardGameRun",
     {kRunHead, "showHandAndAskChoice(player1"}},
    {P::kRunChose,
     kWorldFile,
     "CCardGameWorld::cardGameRun",
     {kRunHead, "showHandAndAskChoice(player1", "writeNewline();"}},
    {P::kRunAsk2,
     kWorldFile,
     "CCardGameWorld::cardGameRun",
     {kRunHead, "showHandAndAskChoice(player2"}},
    {P::kRunResult1,
     kWorldFile,
     "CCardGameWorld::cardGameRun",
     {kRunHead, "writeResult(korean.firstLabels[0]"}},
    {P::kRunResult2,
     kWorldFile,
     "CCardGameWorld::cardGameRun",
     {kRunHead, "writeResult(korean.firstLabels[1]"}},
    {P::kAskHeading,
     kWorldFile,
     "showHandAndAskChoice",
     {kAskHead, "writeLine(korean.handHeadings"}},
    {P::kAskLabel, kWorldFile, "showHandAndAskChoice", {kAskHead, "writeLine(seat.label);"}},
    {P::kAskShow, kWorldFile, "showHandAndAskChoice", {kAskHead, "player.showCard("}},
    {P::kAskRowsEnd,
     kWorldFile,
     "showHandAndAskChoice",
     {kAskHead, "player.showCard(", "writeNewline();"}},
    {P::kAskPrompt, kWorldFile, "showHandAndAskChoice", {kAskHead, "writeLine(korean.prompts"}},
    {P::kAskPositions,
     kWorldFile,
     "showHandAndAskChoice",
     {kAskHead, "writeLine(GameText::kPositions);"}},
    {P::kAskRead,
     kWorldFile,
     "showHandAndAskChoice",
     {kAskHead, "CCardGameWorld::readChoice(std::cin"}},
    {P::kReadInvalid,
     kWorldFile,
     "CCardGameWorld::readChoice",
     {kReadHead, ".invalidChoice << std::endl;"}},
    {P::kReadPositions,
     kWorldFile,
     "CCardGameWorld::readChoice",
     {kReadHead, "out << GameText::kPositions << std::endl;"}},
    {P::kResultBegin, kWorldFile, "writeResult", {"void writeResult(", "std::cout << firstLabel"}},
    {P::kResultEnd, kWorldFile, "writeResult", {"void writeResult(", "endLine();"}},
    {P::kAskInputEnded,
     kWorldFile,
     "showHandAndAskChoice",
     {kAskHead, "std::cerr << tr(seat.inputEnded)"}},
};

// The kinds of line as the code tells them apart; each has a chain for
// either player, or for either first attacker on the result line, and a
// line that can follow the asking for positions one for each asking.
enum class Line {
    // The values number the rows of m_lineChains, four slots to a row. A kind gets a separate
    // "first" or "last" entry where other statements ran before it or another call ended it.
    kStartUp,
    kFirstCard,
    kCard,
    // Player 2's first card has its own kind because player 1's set is finished and the X cards'
    // values are filled in between the two lines.
    kFirstXCard,
    // Player 1's first hand slot follows the sets; player 2's, player 1.
    kFirstHandSlot,
    kHandSlot,
    kFirstListed,
    kListed,
    kConstructorBlank,
    kListingHeading,
    kListingBlank,
    kListingRow,
    // The last row is ended by the caller, after the rows' loop has finished, so its frames differ
    // from those of the other rows and it has no loop.
    kLastListingRow,
    kPushBlank,
    kFirstPush,
    kPush,
    kPushesDone,
    kFirstDrawTop,
    kDrawTop,
    kDrawBelow,
    kCopiedOut,
    kCopyReturned,
    kDrawsDone,
    kHandHeading,
    kHandLabel,
    kHandBlank,
    kHandRow,
    kLastHandRow,
    kPrompt,
    kPositions,
    kRejection,
    kPositionsAgain,
    kChose,
    kResult,
    // No line of the trace: the game's line on standard error where the
    // input ended before a player chose.
    kInputEnded,
    // Gives the number of rows in m_lineChains, so it has to stay last.
    kCount,
};

// With 25 cards in rows of 3, rows begin at cards 1, 4 and so on up to 25, and the last holds one
// card. A hand of 6 has rows beginning at 1 and 4.
constexpr int kSetSize = 25;
constexpr int kHandSize = 6;
constexpr int kCardsPerRow = 3;

// Where the last of `texts` stands, each looked for after the one before:
// its offset and its line, or line 0 where one is missing. A text that
// begins a line, "\n}", stands on the line after the newline.
struct Found {
    // The offset lets linesOf look for a span's end from where its beginning was found.
    std::size_t at = 0;
    int line = 0;
};

// Each text is looked for from the start of the one before, not from its end, so the two may
// overlap or share a line, and the same text given twice finds one place twice. With `from` the
// search can begin inside the file.
Found find(std::string_view text, std::initializer_list<const char*> texts, std::size_t from = 0) {
    Found found{from, 0};
    std::string_view last;
    for (const char* wanted : texts) {
        found.at = text.find(wanted, found.at);
        if (found.at == std::string_view::npos) {
            return {};
        }
        last = wanted;
    }
    const auto before = text.begin() + static_cast<long>(found.at);
    found.line = 1 + static_cast<int>(std::count(text.begin(), before, '\n')) +
                 (!last.empty() && last.front() == '\n' ? 1 : 0);
    return found;
}

int lineOf(std::string_view text, std::initializer_list<const char*> texts) {
    return find(text, texts).line;
}

// Which chains of a line a span of statements belongs to: all, those of
// one player (on the result line, of one first attacker), or those of the
// line that follows the first asking for positions or an asking again.
enum class When { kAlways, kPlayer1, kPlayer2, kAsked, kAskedAgain };

// Statements that ran, found as places are: from the line of `from`
// through the line of `to`, looked for after it, or that line alone.
// Between them a line counts where it begins a statement of its own.
struct SpanText {
    // Without `to` the span is the single line where the last text of `from` stands.
    const char* file;
    const char* function;
    std::initializer_list<const char*> from;
    const char* to = nullptr;
};

// A span as a chain names it, and which of the line's chains it is in.
struct Marked {
    // Just a reference is kept, so a span has to be a named object that outlives the tables, as
    // the constants below are.
    const SpanText& span;
    When when = When::kAlways;
};

// A chain as written: its frames, innermost first, the frame that loops
// and what it counts, and the statements that wrote the line's start; the
// statements that ran unprinted since the line before, and those that
// may have, by what was typed; unused entries are kNone.
struct ChainText {
    // The arrays are as long as the longest chain needs: six frames when a card is made or copied,
    // and two starts for a push line, which is begun in two functions. A longer chain needs a
    // larger array.
    Line line;
    P frames[6];
    CodeMap::Loop loop;
    int loopFrame;
    P begun[2];
    std::initializer_list<Marked> silent;
    std::initializer_list<Marked> typed;
    // Whether a choice was read since the line before, which runs before
    // `silent`.
    bool choiceRead = false;
};

using L = CodeMap::Loop;
using W = When;
// Frame 0 is a valid frame, the innermost one, so a chain without a loop needs a value outside the
// range.
constexpr int kNoLoop = -1;

constexpr char kOCardFile[] = "src/COCard.cpp";
constexpr char kXCardFile[] = "src/CXCard.cpp";
constexpr char kMainHead[] = "int main(";
constexpr char kHintHead[] = "void hintAtTheEncoding(";
constexpr char kBuildHead[] = "bool buildCardSets(";
constexpr char kFillHead[] = "void fillCardSet(";
constexpr char kCreateHead[] = "CCard* createCardOfType(";
constexpr char kSetOHead[] = "void CCardGameManager::setOcardMemberInit(";
constexpr char kSetXHead[] = "void CCardGameManager::setXcardMemberInit(";
constexpr char kSetCardHead[] = "void CCardGameManager::setCard(";
constexpr char kCardHead[] = "CCard::CCard() :";
constexpr char kCopyHead[] = "CCard::CCard(const CCard& copyCard)";
constexpr char kDestructorHead[] = "CCard::~CCard()";
constexpr char kCellHead[] = "void writeCardCell(";
constexpr char kRowsHead[] = "void writeCardRows(";
constexpr char kShuffleHead[] = "void CPlayer::cardShuffle()";
constexpr char kSwapHead[] = "void CPlayer::cardSwap(";
constexpr char kPrintHead[] = "void CPlayer::cardPrint(";
constexpr char kShowHead[] = "void CPlayer::showCard(";
constexpr char kDrawHead[] = "void CPlayer::getSixCard()";
constexpr char kGetHandHead[] = "const CCard* CPlayer::getHand()";
constexpr char kChosenHead[] = "int chosenNumber(";
constexpr char kIsBlankHead[] = "bool isBlank(";
constexpr char kIsEndHead[] = "bool isEnd(";
// Finds the first brace at the start of a line, which is the function's own closing brace as long
// as the braces inside it are indented. The leading newline is what makes find add one line.
constexpr char kFunctionEnd[] = "\n}";

// These names are what a place shows as its function; the heads above are what is searched for.
constexpr char kMainName[] = "main";
constexpr char kCardName[] = "CCard::CCard()";
constexpr char kCopyName[] = "CCard::CCard(const CCard&)";
constexpr char kDestructorName[] = "CCard::~CCard()";
constexpr char kCreateName[] = "createCardOfType";
constexpr char kSetCardName[] = "CCardGameManager::setCard";
constexpr char kCellName[] = "writeCardCell";
constexpr char kConstructorName[] = "CPlayer::CPlayer(CCard**)";
constexpr char kRowsName[] = "writeCardRows";
constexpr char kPushName[] = "CDeck<CCard*>::push";
constexpr char kPopName[] = "CDeck<CCard*>::pop";
constexpr char kAskName[] = "showHandAndAskChoice";
constexpr char kReadName[] = "CCardGameWorld::readChoice";

// The spans of statements the chains name.
const SpanText kMainBegins{kMainFile,
                           kMainName,
                           {kMainHead, "Translation::setUp("},
                           "if (commandLine.action() != CommandLine::Action::kPlay)"};
const SpanText kMainEncoding{kMainFile,
                             kMainName,
                             {kMainHead, "const TextEncoding encoding"},
                             "hintAtTheEncoding(commandLine);"};
const SpanText kHintTested{
    kMainFile, "hintAtTheEncoding", {kHintHead, "const char* locale ="}, "locale)) {"};
// Two texts in `from` and no `to`: the closing brace alone, named because a return runs there.
const SpanText kHintEnds{kMainFile, "hintAtTheEncoding", {kHintHead, kFunctionEnd}};
// Declarations run too, though a build may give some no code.
const SpanText kStartUpText{
    kMainFile, kMainName, {kMainHead, "char startUpBuffer["}, "const std::string startUpText"};
const SpanText kSeeded{kMainFile, kMainName, {kMainHead, "std::srand("}};
const SpanText kTablesMade{
    kMainFile, kMainName, {kMainHead, "CCardGameManager manager;"}, "Card xCardInit["};
const SpanText kWorldMade{kMainFile, kMainName, {kMainHead, "const CCardGameWorld world;"}};
const SpanText kReserved{kMainFile, "buildCardSets", {kBuildHead, "const MemoryReserve reserve;"}};
const SpanText kOCardsInit{kMainFile, "buildCardSets", {kBuildHead, "manager.setOcardMemberInit("}};
const SpanText kXCardsInit{kMainFile, "buildCardSets", {kBuildHead, "manager.setXcardMemberInit("}};
const SpanText kSetsBuilt{kMainFile, "buildCardSets", {kBuildHead, "return true;"}};
const SpanText kBuildEnds{kMainFile, "buildCardSets", {kBuildHead, kFunctionEnd}};
// The call and the closing brace are separate spans, so that a chain can name the called
// function's statements between them, in the order they run.
const SpanText kOCardsFilled{
    kManagerFile, "CCardGameManager::setOcardMemberInit", {kSetOHead, "fillCardSet("}};
const SpanText kOCardsFillEnds{
    kManagerFile, "CCardGameManager::setOcardMemberInit", {kSetOHead, kFunctionEnd}};
const SpanText kXCardsFilled{
    kManagerFile, "CCardGameManager::setXcardMemberInit", {kSetXHead, "fillCardSet("}};
const SpanText kXCardsFillEnds{
    kManagerFile, "CCardGameManager::setXcardMemberInit", {kSetXHead, kFunctionEnd}};
// Covers the body from its first constant to its closing brace. Both sets are filled through it,
// so the first O card's chain and the first X card's chain both name it.
const SpanText kSetFilled{kManagerFile, "fillCardSet", {kFillHead, "constexpr"}, kFunctionEnd};
const SpanText kSetCardLoop{kManagerFile, kSetCardName, {kSetCardHead, "for ("}};
const SpanText kSetCardEnds{kManagerFile, kSetCardName, {kSetCardHead, kFunctionEnd}};
const SpanText kCreateSwitch{kManagerFile, kCreateName, {kCreateHead, "switch ("}};
const SpanText kCreateEnds{kManagerFile, kCreateName, {kCreateHead, kFunctionEnd}};
const SpanText kCardStored{
    kManagerFile, kSetCardName, {kSetCardHead, "if (card != nullptr)"}, "card->setCard(init[i]);"};
// A card's values are stored after its line was written, so they belong to the line that follows.
// The first X card's line therefore names this span, for the last O card, and player 1's first
// hand slot names the X cards' one.
const SpanText kOCardStores{kOCardFile,
                            "COCard::setCard",
                            {"void COCard::setCard(", "number = value.number;"},
                            kFunctionEnd};
const SpanText kXCardStores{kXCardFile,
                            "CXCard::setCard",
                            {"void CXCard::setCard(", "number = value.number;"},
                            kFunctionEnd};
// Making a card is split around the line it writes: what stands at the head runs before that line,
// while the closing brace in kCardEnds runs after it and is counted with the next line.
const SpanText kCardBegins{kCardFile, kCardName, {kCardHead}};
const SpanText kCardEnds{kCardFile, kCardName, {kCardHead, kFunctionEnd}};
// Members are constructed before a constructor's body runs, so the deck is made after the last
// hand slot and before the set is copied. The first listed card's chain names it in that position.
const SpanText kDeckMade{kDeckFile, "CDeck<CCard*>::CDeck", {"CDeck<CardPointer>::CDeck()"}};
const SpanText kSetCopied{
    kPlayerFile, kConstructorName, {kConstructorHead, "for ("}, "m_cards[i] = cards[i];"};
// The fuller text passes over the copying loop, which a plain "for (" would find first.
const SpanText kSetListed{kPlayerFile, kConstructorName, {kConstructorHead, "for (const CCard*"}};
const SpanText kConstructorEnds{kPlayerFile, kConstructorName, {kConstructorHead, kFunctionEnd}};
const SpanText kShuffled{kWorldFile, "preparePlayer", {kPrepareHead, "player.cardShuffle();"}};
const SpanText kShuffleRuns{
    kPlayerFile, "CPlayer::cardShuffle", {kShuffleHead, "for ("}, kFunctionEnd};
const SpanText kSwapRuns{
    kPlayerFile, "CPlayer::cardSwap", {kSwapHead, "CCard* const held"}, kFunctionEnd};
const SpanText kPrepareEnds{kWorldFile, "preparePlayer", {kPrepareHead, kFunctionEnd}};
// The loop ends a row when it reaches the first card of the next one. Its first turn has no row to
// end, which gives the blank line above the rows, so this span leads up to that blank line.
const SpanText kRowsBegin{kPlayerFile, kRowsName, {kRowsHead, "for ("}, "if (k % kCardsPerRow"};
const SpanText kRowCell{kPlayerFile, kRowsName, {kRowsHead, "writeCardCell(cardAt(k));"}};
const SpanText kCellMark{kPlayerFile, kCellName, {kCellHead, "const char mark"}};
const SpanText kCellEnds{kPlayerFile, kCellName, {kCellHead, kFunctionEnd}};
// The test that ends a row, reached again after a cell has been written. The last row of a listing
// leaves it out because its one card ends the loop.
const SpanText kRowTest{kPlayerFile, kRowsName, {kRowsHead, "if (k % kCardsPerRow"}};
const SpanText kRowsEnd{kPlayerFile, kRowsName, {kRowsHead, kFunctionEnd}};
const SpanText kListingRowsReturn{
    kPlayerFile, "CPlayer::cardPrint", {kPrintHead, "writeCardRows(count"}};
const SpanText kListingEnds{kPlayerFile, "CPlayer::cardPrint", {kPrintHead, kFunctionEnd}};
const SpanText kPushesBegin{kPlayerFile, "CPlayer::pushCardStack", {kPushStackHead, "for ("}};
// kTopUnlinked begins with the same text; the head in front decides whether push or pop is meant.
const SpanText kPushLinks{
    kDeckFile, kPushName, {kPushHead, "CardPointer oldTop = m_top;"}, "m_top = card;"};
const SpanText kPushEnds{kDeckFile, kPushName, {kPushHead, kFunctionEnd}};
const SpanText kPushesEnd{kPlayerFile, "CPlayer::pushCardStack", {kPushStackHead, kFunctionEnd}};
const SpanText kDrawsBegin{kPlayerFile, "CPlayer::getSixCard", {kDrawHead, "for ("}};
const SpanText kDrawAssigned{
    kPlayerFile, "CPlayer::getSixCard", {kDrawHead, "slot = m_deck.pop();"}};
const SpanText kDrawsEnd{kPlayerFile, "CPlayer::getSixCard", {kDrawHead, kFunctionEnd}};
const SpanText kPopChecks{kDeckFile, kPopName, {kPopHead, "if (m_top == nullptr)"}};
const SpanText kLinkCleared{kDeckFile, kPopName, {kPopHead, "drawn.nodeNext = nullptr;"}};
// Runs between the two copy lines of a draw, so the destructor's statements follow it in the
// second copy line's chain.
const SpanText kTopUnlinked{
    kDeckFile, kPopName, {kPopHead, "CardPointer oldTop = m_top;"}, "delete oldTop;"};
const SpanText kCopyBegins{kCardFile, kCopyName, {kCopyHead, ": number(copyCard.number)"}};
const SpanText kCopyEnds{kCardFile, kCopyName, {kCopyHead, kFunctionEnd}};
// A card not stacked, destroyed: its null link ends the destructor early.
const SpanText kUnlinkedCardDies{
    kCardFile, kDestructorName, {kDestructorHead}, "if (nodeNext == nullptr)"};
// Reached after the early end as well, since returning from the destructor runs through its
// closing brace.
const SpanText kDestructorEnds{kCardFile, kDestructorName, {kDestructorHead, kFunctionEnd}};
const SpanText kCardAssigned{"src/CCard.h", "CCard::operator=", {"CCard& operator=("}};
const SpanText kKoreanTexts{kWorldFile, kAskName, {kAskHead, "const KoreanTexts& korean"}};
const SpanText kHandGiven{
    kPlayerFile, "CPlayer::getHand", {kGetHandHead, "return m_hand;"}, kFunctionEnd};
const SpanText kHandShown{
    kPlayerFile, "CPlayer::showCard", {kShowHead, "writeCardRows("}, kFunctionEnd};
const SpanText kOutputChecked{kWorldFile, kAskName, {kAskHead, "if (outputError() != 0)"}};
const SpanText kAskRead{kWorldFile, kAskName, {kAskHead, "CCardGameWorld::readChoice(std::cin"}};
const SpanText kReadBegins{
    kWorldFile, kReadName, {kReadHead, "std::streambuf& input"}, "constexpr int kPastLastPosition"};
// Goes past the rewritten positions to the end-of-input test after them. A plain search for "if
// (isEnd(c))" would stop at the earlier one, which kReadEnded names.
const SpanText kInputLeftTested{
    kWorldFile, kReadName, {kReadHead, "out << GameText::kPositions", "if (isEnd(c))"}};
const SpanText kOutputTested{kWorldFile, kReadName, {kReadHead, "if (!out)"}};
const SpanText kReadSkipsBlanks{kWorldFile,
                                kReadName,
                                {kReadHead, "Traits::int_type c = input.sbumpc();"},
                                "while (isBlank(c))"};
// The loop's head comes first because the declaration of c holds the same text: without it, the
// first reading of a character would be found instead of the skipping of a blank.
const SpanText kBlankSkipped{
    kWorldFile, kReadName, {kReadHead, "while (isBlank(c))", "c = input.sbumpc();"}};
const SpanText kBlankTested{kWorldFile, "isBlank", {kIsBlankHead, "return c =="}, kFunctionEnd};
const SpanText kEndTested{kWorldFile, "isEnd", {kIsEndHead, "return Traits"}, kFunctionEnd};
const SpanText kReadEnded{kWorldFile, kReadName, {kReadHead, "if (isEnd(c))"}};
const SpanText kEndSet{
    kWorldFile, kReadName, {kReadHead, "in.setstate(std::ios::eofbit);"}, "return std::nullopt;"};
// The same statements as kEndSet, but those behind the rewritten positions, where the input ended
// on the line of a rejected word.
const SpanText kEndSetAfterRest{kWorldFile,
                                kReadName,
                                {kReadHead, "out << GameText::kPositions", "in.setstate"},
                                "return std::nullopt;"};
// Stops at the digit test. What the character turned out to be is told by kDigitRead or
// kOtherRead, so that a chain can name them apart.
const SpanText kWordRead{
    kWorldFile, kReadName, {kReadHead, "bool onlyDigits = true;"}, "if (c >= '0'"};
const SpanText kDigitRead{kWorldFile, kReadName, {kReadHead, "value = std::min("}};
const SpanText kOtherRead{kWorldFile, kReadName, {kReadHead, "onlyDigits = false;"}};
const SpanText kChoiceTested{kWorldFile, kReadName, {kReadHead, "if (onlyDigits && value"}};
const SpanText kChoiceReturned{
    kWorldFile, kReadName, {kReadHead, "if (onlyDigits && value"}, "return value;"};
const SpanText kRestOfLine{kWorldFile, kReadName, {kReadHead, "while (!isEnd(c) && c != '\\n')"}};
// Begins at the loop's condition for the same reason as kBlankSkipped: characters are also read
// further up in the function.
const SpanText kRestOfLineSkipped{
    kWorldFile, kReadName, {kReadHead, "c != '\\n')", "c = input.sbumpc();"}};
const SpanText kReadEnds{kWorldFile, kReadName, {kReadHead, kFunctionEnd}};
const SpanText kChoiceKept{
    kWorldFile, kAskName, {kAskHead, "const int readError = errno;"}, "return *choice;"};
// Starts like kChoiceKept but stops at the test, because without a choice the return inside it
// does not run.
const SpanText kNoChoiceKept{
    kWorldFile, kAskName, {kAskHead, "const int readError = errno;"}, "if (choice)"};
// The first failure return is passed on the way, so the output test found is the later one, made
// after the reading.
const SpanText kOutputCheckedAgain{
    kWorldFile, kAskName, {kAskHead, "return reportOutputFailure();", "if (outputError() != 0)"}};
const SpanText kInputChecked{kWorldFile, kAskName, {kAskHead, "if (std::ferror(stdin)"}};
const SpanText kAskEnds{kWorldFile, kAskName, {kAskHead, kFunctionEnd}};
const SpanText kFirstChoiceKept{
    kWorldFile, "CCardGameWorld::cardGameRun", {kRunHead, "std::get_if<GameOutcome>(&choice1)"}};
const SpanText kSecondChoiceKept{
    kWorldFile, "CCardGameWorld::cardGameRun", {kRunHead, "std::get_if<GameOutcome>(&choice2)"}};
// Ends at the comparison. Which side of it ran shows in the frames, where kRunResultOf stands for
// one of the two calls that write the result.
const SpanText kNumbersCompared{kWorldFile,
                                "CCardGameWorld::cardGameRun",
                                {kRunHead, "const int number1"},
                                "if (number1 > number2)"};
// Named after the comparison's lines although it runs during them, for it is called to get the
// numbers being compared.
const SpanText kNumberChosen{
    kWorldFile, "chosenNumber", {kChosenHead, "return player"}, kFunctionEnd};

// A choice read, from the asking to its return: what every input runs,
// and what only some does.
const std::initializer_list<Marked> kChoiceRead = {
    {kOutputChecked, W::kAsked},
    {kAskRead, W::kAsked},
    {kReadBegins, W::kAsked},
    {kInputLeftTested, W::kAskedAgain},
    {kOutputTested, W::kAskedAgain},
    {kReadSkipsBlanks},
    {kBlankTested},
    {kReadEnded},
    {kEndTested},
    {kWordRead},
    {kDigitRead},
    {kChoiceReturned},
    {kReadEnds},
    {kChoiceKept},
    {kAskEnds},
};
// Blanks before the number are optional, so skipping them may have happened but is not certain.
const std::initializer_list<Marked> kChoiceReadByInput = {{kBlankSkipped}};

// Every kind of line needs one entry here, because a row left unset would point at chain 0. Frames
// run from the innermost call outwards, and the loop's frame is an index into them: in the cards'
// chains 3 is the call in setCard. Silent spans follow the order of running, beginning with what
// was left to do after the line before, so a closing brace or a destructor often stands first.
// Marks split an entry where the players or the askings differ, as in kFirstHandSlot, where player
// 2's comes straight after player 1's constructor.
const std::initializer_list<ChainText> kChainTexts = {
    {Line::kStartUp,
     {P::kMainStartUp},
     L::kNone,
     kNoLoop,
     {},
     {{kMainBegins}, {kMainEncoding}, {kHintTested}, {kHintEnds}, {kStartUpText}},
     {}},
    {Line::kFirstCard,
     {P::kCardConstructor, P::kCardConstructorOf, P::kCreateOf, P::kSetCardCreate, P::kBuildSetOf,
      P::kMainBuild},
     L::kCard,
     3,
     {},
     {{kSeeded},
      {kTablesMade},
      {kReserved},
      {kOCardsInit},
      {kOCardsFilled},
      {kSetFilled},
      {kOCardsFillEnds},
      {kSetCardLoop},
      {kCreateSwitch},
      {kCardBegins}},
     {}},
    {Line::kCard,
     {P::kCardConstructor, P::kCardConstructorOf, P::kCreateOf, P::kSetCardCreate, P::kBuildSetOf,
      P::kMainBuild},
     L::kCard,
     3,
     {},
     {{kCardEnds},
      {kCreateEnds},
      {kCardStored},
      {kOCardStores, W::kPlayer1},
      {kXCardStores, W::kPlayer2},
      {kCreateSwitch},
      {kCardBegins}},
     {}},
    {Line::kFirstXCard,
     {P::kCardConstructor, P::kCardConstructorOf, P::kCreateOf, P::kSetCardCreate, P::kBuildSetOf,
      P::kMainBuild},
     L::kCard,
     3,
     {},
     {{kCardEnds},
      {kCreateEnds},
      {kCardStored},
      {kOCardStores},
      {kSetCardEnds},
      {kXCardsInit},
      {kXCardsFilled},
      {kSetFilled},
      {kXCardsFillEnds},
      {kSetCardLoop},
      {kCreateSwitch},
      {kCardBegins}},
     {}},
    {Line::kFirstHandSlot,
     {P::kCardConstructor, P::kCtorHand, P::kMainPlayerOf},
     L::kHandCard,
     1,
     {},
     {{kCardEnds, W::kPlayer1},
      {kCreateEnds, W::kPlayer1},
      {kCardStored, W::kPlayer1},
      {kXCardStores, W::kPlayer1},
      {kSetCardEnds, W::kPlayer1},
      {kSetsBuilt, W::kPlayer1},
      {kBuildEnds, W::kPlayer1},
      {kConstructorEnds, W::kPlayer2},
      {kCardBegins}},
     {}},
    {Line::kHandSlot,
     {P::kCardConstructor, P::kCtorHand, P::kMainPlayerOf},
     L::kHandCard,
     1,
     {},
     {{kCardEnds}, {kCardBegins}},
     {}},
    {Line::kFirstListed,
     {P::kCtorListed, P::kMainPlayerOf},
     L::kCard,
     0,
     {P::kCtorListedBegin},
     {{kCardEnds}, {kDeckMade}, {kSetCopied}, {kSetListed}},
     {}},
    {Line::kListed, {P::kCtorListed, P::kMainPlayerOf}, L::kCard, 0, {P::kCtorListedBegin}, {}, {}},
    {Line::kConstructorBlank, {P::kCtorBlank, P::kMainPlayerOf}, L::kNone, kNoLoop, {}, {}, {}},
    {Line::kListingHeading,
     {P::kPrintHeading, P::kPreparePrint, P::kRunPrepareOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {{kConstructorEnds, W::kPlayer1},
      {kWorldMade, W::kPlayer1},
      {kDrawsEnd, W::kPlayer2},
      {kPrepareEnds, W::kPlayer2},
      {kShuffled},
      {kShuffleRuns},
      {kSwapRuns}},
     {}},
    {Line::kListingBlank,
     {P::kRowsNewline, P::kPrintRows, P::kPreparePrint, P::kRunPrepareOf, P::kMainRun},
     L::kCard,
     0,
     {},
     {{kRowsBegin}},
     {}},
    {Line::kListingRow,
     {P::kRowsNewline, P::kPrintRows, P::kPreparePrint, P::kRunPrepareOf, P::kMainRun},
     L::kNextRowCard,
     0,
     {P::kCellPrint},
     {{kRowCell}, {kCellMark}, {kCellEnds}, {kRowTest}},
     {}},
    {Line::kLastListingRow,
     {P::kPrintEnd, P::kPreparePrint, P::kRunPrepareOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {P::kCellPrint},
     {{kRowCell}, {kCellMark}, {kCellEnds}, {kRowsEnd}, {kListingRowsReturn}},
     {}},
    {Line::kPushBlank,
     {P::kPushBlank, P::kPreparePush, P::kRunPrepareOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {{kListingEnds}},
     {}},
    {Line::kFirstPush,
     {P::kDeckPushEnd, P::kPushCall, P::kPreparePush, P::kRunPrepareOf, P::kMainRun},
     L::kPush,
     1,
     {P::kPushNumber, P::kDeckPushBegin},
     {{kPushesBegin}, {kPushLinks}},
     {}},
    {Line::kPush,
     {P::kDeckPushEnd, P::kPushCall, P::kPreparePush, P::kRunPrepareOf, P::kMainRun},
     L::kPush,
     1,
     {P::kPushNumber, P::kDeckPushBegin},
     {{kPushEnds}, {kPushLinks}},
     {}},
    {Line::kPushesDone,
     {P::kPushesDone, P::kPreparePush, P::kRunPrepareOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {{kPushEnds}},
     {}},
    {Line::kFirstDrawTop,
     {P::kPopTop, P::kDrawCall, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kDraw,
     1,
     {P::kPopTopBegin},
     {{kPushesEnd}, {kDrawsBegin}, {kPopChecks}},
     {}},
    {Line::kDrawTop,
     {P::kPopTop, P::kDrawCall, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kDraw,
     1,
     {P::kPopTopBegin},
     {{kCopyEnds},
      {kUnlinkedCardDies},
      {kDestructorEnds},
      {kDrawAssigned},
      {kCardAssigned},
      {kPopChecks}},
     {}},
    {Line::kDrawBelow,
     {P::kPopBelow, P::kDrawCall, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kDraw,
     1,
     {P::kPopBelowBegin},
     {},
     {}},
    {Line::kCopiedOut,
     {P::kCardCopy, P::kPopCopy, P::kDrawCall, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kDraw,
     2,
     {},
     {{kCopyBegins}},
     {}},
    {Line::kCopyReturned,
     {P::kCardCopy, P::kPopReturn, P::kDrawCall, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kDraw,
     2,
     {},
     {{kCopyEnds},
      {kLinkCleared},
      {kTopUnlinked},
      {kUnlinkedCardDies},
      {kDestructorEnds},
      {kCopyBegins}},
     {}},
    {Line::kDrawsDone,
     {P::kDrawsDone, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {{kCopyEnds}, {kUnlinkedCardDies}, {kDestructorEnds}, {kCardAssigned}},
     {}},
    {Line::kHandHeading,
     {P::kAskHeading, P::kRunAskOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {{kDrawsEnd, W::kPlayer1}, {kPrepareEnds, W::kPlayer1}, {kKoreanTexts}},
     {}},
    {Line::kHandLabel, {P::kAskLabel, P::kRunAskOf, P::kMainRun}, L::kNone, kNoLoop, {}, {}, {}},
    {Line::kHandBlank,
     {P::kRowsNewline, P::kShowRows, P::kAskShow, P::kRunAskOf, P::kMainRun},
     L::kHandCard,
     0,
     {},
     {{kHandGiven}, {kRowsBegin}},
     {}},
    {Line::kHandRow,
     {P::kRowsNewline, P::kShowRows, P::kAskShow, P::kRunAskOf, P::kMainRun},
     L::kNextRowHandCard,
     0,
     {P::kCellPrint},
     {{kRowCell}, {kCellMark}, {kCellEnds}, {kRowTest}},
     {}},
    {Line::kLastHandRow,
     {P::kAskRowsEnd, P::kRunAskOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {P::kCellPrint},
     {{kRowCell}, {kCellMark}, {kCellEnds}, {kRowTest}, {kRowsEnd}, {kHandShown}},
     {}},
    {Line::kPrompt, {P::kAskPrompt, P::kRunAskOf, P::kMainRun}, L::kNone, kNoLoop, {}, {}, {}},
    {Line::kPositions,
     {P::kAskPositions, P::kRunAskOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {},
     {}},
    {Line::kRejection,
     {P::kReadInvalid, P::kAskRead, P::kRunAskOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {{kOutputChecked, W::kAsked},
      {kReadBegins, W::kAsked},
      {kInputLeftTested, W::kAskedAgain},
      {kOutputTested, W::kAskedAgain},
      {kReadSkipsBlanks},
      {kBlankTested},
      {kReadEnded},
      {kEndTested},
      {kWordRead},
      {kChoiceTested},
      {kRestOfLine}},
     {{kBlankSkipped}, {kDigitRead}, {kOtherRead}, {kRestOfLineSkipped}}},
    {Line::kPositionsAgain,
     {P::kReadPositions, P::kAskRead, P::kRunAskOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {},
     {}},
    {Line::kChose,
     {P::kRunChose, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {{kFirstChoiceKept}},
     {},
     true},
    {Line::kResult,
     {P::kResultEnd, P::kRunResultOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {P::kResultBegin},
     {{kSecondChoiceKept}, {kNumbersCompared}, {kNumberChosen}, {kHandGiven}},
     {},
     true},
    {Line::kInputEnded,
     {P::kAskInputEnded, P::kRunAskOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {{kOutputChecked, W::kAsked},
      {kAskRead, W::kAsked},
      {kReadBegins, W::kAsked},
      {kInputLeftTested, W::kAskedAgain},
      {kReadSkipsBlanks, W::kAsked},
      {kBlankTested, W::kAsked},
      {kReadEnded, W::kAsked},
      {kEndTested},
      {kEndSet, W::kAsked},
      {kReadEnds},
      {kNoChoiceKept},
      {kOutputCheckedAgain},
      {kInputChecked}},
     // After an asking again, the input ended on the rejected word's line
     // or on the next.
     {{kEndSetAfterRest, W::kAskedAgain},
      {kOutputTested, W::kAskedAgain},
      {kReadSkipsBlanks, W::kAskedAgain},
      {kBlankTested, W::kAskedAgain},
      {kBlankSkipped},
      {kReadEnded, W::kAskedAgain},
      {kEndSet, W::kAskedAgain}}},
};

// A place of a player's own, for player 1 or, when `second`, player 2.
P placeOf(P place, bool second) {
    // For cards, sets and hands `second` means player 2, but for kRunResultOf it means that player
    // 2 attacks first.
    const auto pick = [second](P first, P other) { return second ? other : first; };
    switch (place) {
        case P::kMainPlayerOf:
            return pick(P::kMainPlayer1, P::kMainPlayer2);
        case P::kBuildSetOf:
            return pick(P::kBuildSet1, P::kBuildSet2);
        case P::kCreateOf:
            return pick(P::kCreateO, P::kCreateX);
        case P::kCardConstructorOf:
            return pick(P::kOCardConstructor, P::kXCardConstructor);
        case P::kRunPrepareOf:
            return pick(P::kRunPrepare1, P::kRunPrepare2);
        case P::kRunAskOf:
            return pick(P::kRunAsk1, P::kRunAsk2);
        case P::kRunResultOf:
            return pick(P::kRunResult1, P::kRunResult2);
        // An ordinary place is the same for both players and passes through unchanged.
        default:
            return place;
    }
}

// The places written, up to the first unused entry, as indices of the
// map's places.
template <std::size_t N>
std::vector<int> placesOf(const P (&places)[N], bool second) {
    // The array's length is deduced, so one function serves the six frames and the two line
    // starts, and a completely filled array needs no closing kNone.
    std::vector<int> indices;
    for (const P place : places) {
        if (place == P::kNone) {
            break;
        }
        // kNone takes value 0 but has no slot in the map, so indices are one less than values:
        // kMainStartUp is 1 and has index 0.
        indices.push_back(static_cast<int>(placeOf(place, second)) - 1);
    }
    return indices;
}

// Blank lines look alike in the trace, so the line before decides which statement wrote one.
// Whatever is not listed is taken as the blank between a listing's last row and the pushes.
Line blankAfter(Kind before) {
    switch (before) {
        case Kind::kSetCardListed:
            return Line::kConstructorBlank;
        case Kind::kListingHeading:
            return Line::kListingBlank;
        case Kind::kHandLabel:
            return Line::kHandBlank;
        default:
            return Line::kPushBlank;
    }
}

// Refines a step's kind by its position. `before` matters for blank lines alone, and `first`
// relies on indices that count from 1.
Line lineOf(const TraceStep& step, Kind before) {
    const bool first = step.index == 1;
    switch (step.kind) {
        case Kind::kStartUp:
            return Line::kStartUp;
        case Kind::kCardMade:
            if (!first) {
                return Line::kCard;
            }
            // Player 1's first card follows the start-up line and the seeding, player 2's follows
            // the end of player 1's set.
            return step.player == 1 ? Line::kFirstCard : Line::kFirstXCard;
        case Kind::kHandSlotMade:
            return first ? Line::kFirstHandSlot : Line::kHandSlot;
        case Kind::kSetCardListed:
            return first ? Line::kFirstListed : Line::kListed;
        case Kind::kBlank:
            return blankAfter(before);
        case Kind::kListingHeading:
            return Line::kListingHeading;
        case Kind::kListingRow:
            // The index is that of the row's first card. Row 22 gives 25, which is not above 25,
            // so another row follows; row 25 gives 28 and is the last.
            return step.index + kCardsPerRow > kSetSize ? Line::kLastListingRow : Line::kListingRow;
        case Kind::kPush:
            return first ? Line::kFirstPush : Line::kPush;
        case Kind::kPushesDone:
            return Line::kPushesDone;
        case Kind::kDrawTop:
            return first ? Line::kFirstDrawTop : Line::kDrawTop;
        case Kind::kDrawBelow:
            return Line::kDrawBelow;
        case Kind::kCopiedOut:
            return Line::kCopiedOut;
        case Kind::kCopyReturned:
            return Line::kCopyReturned;
        case Kind::kDrawsDone:
            return Line::kDrawsDone;
        case Kind::kHandHeading:
            return Line::kHandHeading;
        case Kind::kHandLabel:
            return Line::kHandLabel;
        case Kind::kHandRow:
            // Likewise with six cards: the row at 1 gives 4 and goes on, the row at 4 gives 7 and
            // is the last.
            return step.index + kCardsPerRow > kHandSize ? Line::kLastHandRow : Line::kHandRow;
        case Kind::kPrompt:
            return Line::kPrompt;
        case Kind::kPositions:
            // Index 0 is the first asking, written by showHandAndAskChoice. A later one follows a
            // rejection and comes from readChoice, so its frames differ.
            return step.index > 0 ? Line::kPositionsAgain : Line::kPositions;
        case Kind::kRejection:
            return Line::kRejection;
        case Kind::kChose:
            return Line::kChose;
        case Kind::kResult:
            return Line::kResult;
        case Kind::kInputEndedNotice:
            return Line::kInputEnded;
    }
    // Reached if the kind is none of the enumerators. The switch has no default, which lets a
    // compiler warn when a new kind is not handled.
    return Line::kStartUp;
}

// The chain of a line for a player and an asking, as an index into the
// line's chains.
constexpr std::size_t kVariants = 4;

// Each line owns four neighbouring slots: player 1 asked, player 1 asked again, then the same for
// player 2. For kCard, which is 2, player 2 at a first asking gives 2 * 4 + 2 = 10.
std::size_t variantOf(Line line, bool second, bool again) {
    return static_cast<std::size_t>(line) * kVariants + (second ? 2 : 0) + (again ? 1 : 0);
}

// The two marks for players look at `second` alone and the two for askings at `again` alone, so a
// span cannot be limited to one player and one asking at once.
bool appliesTo(When when, bool second, bool again) {
    switch (when) {
        case When::kPlayer1:
            return !second;
        case When::kPlayer2:
            return second;
        case When::kAsked:
            return !again;
        case When::kAskedAgain:
            return again;
        case When::kAlways:
            break;
    }
    return true;
}

// The loop is left out because the chains compared come from the same entry of kChainTexts and
// share it.
bool sameStatements(const CodeMap::Chain& a, const CodeMap::Chain& b) {
    return a.frames == b.frames && a.begun == b.begun && a.silent == b.silent && a.typed == b.typed;
}

// Returns the end where no file has the name. Callers have to test for that before reading the
// text, and they keep the resulting index, which is then the number of files.
std::vector<SourceFile>::const_iterator fileNamed(const std::vector<SourceFile>& files,
                                                  std::string_view name) {
    return std::find_if(files.begin(), files.end(),
                        [name](const SourceFile& file) { return file.name == name; });
}

// Strips spaces, not tabs. A line of spaces has to be caught first, since its start would be no
// position; "  a b " runs from 2 to 4 and gives the three characters "a b".
std::string_view trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(' ') + 1 - first);
}

// Whether a line holds code the compiler places there: not blank, a
// comment, a directive, a brace that closes a block, an `else`, a label or
// the rest of the line before.
bool beginsStatement(std::string_view line, std::string_view previous) {
    const std::string_view code = trimmed(line);
    if (code.empty() || code.rfind("//", 0) == 0 || code.rfind('#', 0) == 0) {
        return false;
    }
    // A function's closing brace returns from it.
    if (line == "}") {
        // Tested on the untrimmed line and before the list of blocks, so that a brace in the first
        // column counts while an indented one does not.
        return true;
    }
    // The comparison is with the whole line, so "} else if (x) {" is not excluded: it holds a test
    // that runs.
    for (const std::string_view block : {"{", "}", "} else {", "else {", "try {", "for (;;) {"}) {
        if (code == block) {
            return false;
        }
    }
    if (code.rfind("case ", 0) == 0 || code.rfind("default:", 0) == 0 ||
        code.rfind("} catch", 0) == 0) {
        return false;
    }
    // The line before tells whether this one starts something new. After "write(a," the line "b);"
    // continues the call and does not count, while after a line ending in ';', a brace or ':' it
    // does.
    const std::string_view before = trimmed(previous);
    return before.empty() || before.rfind("//", 0) == 0 ||
           std::string_view(";{}:").find(before.back()) != std::string_view::npos;
}

// The lines of a span's statements in `text`; line 0 where a text of it
// is missing.
std::vector<int> linesOf(std::string_view text, const SpanText& span) {
    const Found from = find(text, span.from);
    if (span.to == nullptr || from.line == 0) {
        return {from.line};
    }
    // Searching from the beginning's offset finds the nearest `to` after it, and allows both to
    // stand on one line.
    const Found to = find(text, {span.to}, from.at);
    if (to.line == 0) {
        return {0};
    }
    std::vector<std::string_view> lines;
    // Line n of the text ends up at index n - 1. The condition includes the end of the text, so a
    // last line without a newline is kept as well.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // The first line is taken without a test, because the span names it outright; that is how a
    // function's head can count as a statement.
    std::vector<int> found{from.line};
    for (int line = from.line + 1; line <= to.line; ++line) {
        const auto index = static_cast<std::size_t>(line - 1);
        if (beginsStatement(lines[index], lines[index - 1])) {
            found.push_back(line);
        }
    }
    return found;
}

// The place of a statement, added where no chain has named it yet.
int placeAt(std::vector<CodeMap::Place>& places, int file, int line, const char* function) {
    // File and line identify a statement, whatever the function's name. A line that is already a
    // named place is reused, which gives it one index for frames and spans alike.
    const auto found = std::find_if(
        places.begin(), places.end(),
        [file, line](const CodeMap::Place& at) { return at.file == file && at.line == line; });
    if (found != places.end()) {
        return static_cast<int>(found - places.begin());
    }
    // Appending keeps the indices handed out earlier valid, which the finished chains depend on.
    places.push_back({function, file, line});
    return static_cast<int>(places.size()) - 1;
}

// Adds to `named` the places of the spans that apply to this variant, in the order written. The
// place list is shared by all the chains and may grow on the way.
void addSpans(std::vector<int>& named, std::initializer_list<Marked> spans, bool second, bool again,
              const std::vector<SourceFile>& files, std::vector<CodeMap::Place>& places) {
    for (const Marked& marked : spans) {
        if (!appliesTo(marked.when, second, again)) {
            continue;
        }
        const SpanText& span = marked.span;
        const auto file = fileNamed(files, span.file);
        for (const int line : linesOf(file == files.end() ? "" : file->text, span)) {
            const int place =
                placeAt(places, static_cast<int>(file - files.begin()), line, span.function);
            // Spans may overlap, and a statement is named once, where it first appears.
            if (std::find(named.begin(), named.end(), place) == named.end()) {
                named.push_back(place);
            }
        }
    }
}

CodeMap::Chain chainOf(const ChainText& text, bool second, bool again,
                       const std::vector<SourceFile>& files, std::vector<CodeMap::Place>& places) {
    CodeMap::Chain chain;
    chain.frames = placesOf(text.frames, second);
    chain.loop = text.loop;
    chain.loopFrame = text.loopFrame;
    if (text.loop != L::kNone) {
        // Pushes, cards and listing rows count through the set of 25; draws, hand cards and hand
        // rows count through the hand of 6.
        chain.loopTotal =
            text.loop == L::kPush || text.loop == L::kCard || text.loop == L::kNextRowCard
                ? kSetSize
                : kHandSize;
    }
    chain.begun = placesOf(text.begun, second);
    // The reading comes before the entry's own spans because it ran first: the game kept and
    // compared the numbers after the choice had been returned.
    if (text.choiceRead) {
        addSpans(chain.silent, kChoiceRead, second, again, files, places);
        addSpans(chain.typed, kChoiceReadByInput, second, again, files, places);
    }
    addSpans(chain.silent, text.silent, second, again, files, places);
    addSpans(chain.typed, text.typed, second, again, files, places);
    // What surely ran is not also what may have.
    chain.typed.erase(std::remove_if(chain.typed.begin(), chain.typed.end(),
                                     [&chain](int place) {
                                         return std::find(chain.silent.begin(), chain.silent.end(),
                                                          place) != chain.silent.end();
                                     }),
                      chain.typed.end());
    return chain;
}

}  // namespace

// The map is built at the first call and shared from then on. The language makes sure that this
// happens once, even if several threads call it at the same time.
const CodeMap& CodeMap::game() {
    static const CodeMap kGame;
    return kGame;
}

CodeMap::CodeMap() : m_files(GameSource::files()) {
    // The named places get their slots before any chain is built. placeAt appends to this list, so
    // a later resize would break the rule that a place's index is its value in P less one.
    m_places.resize(static_cast<std::size_t>(P::kCount) - 1);
    for (const PlaceText& text : kPlaceTexts) {
        Place& place = m_places[static_cast<std::size_t>(text.place) - 1];
        place.function = text.function;
        const auto file = fileNamed(m_files, text.file);
        place.file = static_cast<int>(file - m_files.begin());
        place.line = file == m_files.end() ? 0 : lineOf(file->text, text.texts);
    }
    // The slots start at 0, which is itself a valid chain, so an unset slot would not stand out.
    m_lineChains.resize(static_cast<std::size_t>(Line::kCount) * kVariants);
    for (const ChainText& text : kChainTexts) {
        for (const bool second : {false, true}) {
            // False has to come first: the comparison below reads the slot of the first asking,
            // which is filled in that turn.
            for (const bool again : {false, true}) {
                // The leading :: is needed because the member function chainOf hides the free one
                // inside the class.
                Chain chain = ::chainOf(text, second, again, m_files, m_places);
                const std::size_t variant = variantOf(text.line, second, again);
                const std::size_t asked = variantOf(text.line, second, false);
                // A line that no asking again changes keeps one chain.
                if (again && sameStatements(
                                 chain, m_chains[static_cast<std::size_t>(m_lineChains[asked])])) {
                    m_lineChains[variant] = m_lineChains[asked];
                } else {
                    // The size before the append is the index that the new chain is about to get.
                    m_lineChains[variant] = static_cast<int>(m_chains.size());
                    m_chains.push_back(std::move(chain));
                }
            }
        }
    }
}

// Returns an index into the chains. `askedAgain` may be passed for any line: where the asking
// changes nothing, both slots hold the same chain.
int CodeMap::chainOf(const TraceStep& step, TraceStep::Kind before, bool askedAgain) const {
    // The result line belongs to no single player, so its variant goes by who attacks first.
    const int player = step.kind == Kind::kResult ? step.firstAttacker : step.player;
    return m_lineChains[variantOf(lineOf(step, before), player == 2, askedAgain)];
}

// Needs no step, since this line has no first or last form and the line before it does not matter.
int CodeMap::inputEndedChain(int player, bool askedAgain) const {
    return m_lineChains[variantOf(Line::kInputEnded, player == 2, askedAgain)];
}

// Gives the loop's count at the moment the line was written, to be read against the chain's
// loopTotal.
int CodeMap::loopCount(const TraceStep& step) {
    switch (step.kind) {
        case Kind::kBlank:
            // A blank line inside a loop comes from the turn for the first card.
            return 1;
        case Kind::kListingRow:
        case Kind::kHandRow:
            // The row is ended where the loop begins the next one.
            return step.index + kCardsPerRow;
        default:
            return step.index;
    }
}

// A fixed word for each loop, left untranslated; a chain without a loop gets the empty string.
const char* CodeMap::loopName(Loop loop) {
    switch (loop) {
        case Loop::kPush:
            return "push";
        case Loop::kDraw:
            return "draw";
        case Loop::kCard:
            return "card";
        case Loop::kHandCard:
            return "handCard";
        case Loop::kNextRowCard:
            return "nextRowCard";
        case Loop::kNextRowHandCard:
            return "nextRowHandCard";
        case Loop::kNone:
            break;
    }
    return "";
}
