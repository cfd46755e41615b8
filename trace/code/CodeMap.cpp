/*
 * Turns two hand-written tables, one of search texts and one of call chains, into numbered places
 * and chains, and gives a trace step the number of its chain. The constructor finds the line of
 * each place in the game's source, then writes every chain twice, once for either player. chainOf
 * later sorts a step into a Line and computes the chain's number by the same arithmetic the
 * constructor used to store it. The enums, both tables and that arithmetic depend on one another,
 * so a new kind of line touches all of them.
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
    // Must stay the zero value: the entries a chain leaves out in its fixed arrays are
    // zero-initialised, and placesOf stops at the first kNone it meets.
    kNone,
    kMainStartUp,
    kMainBuild,
    kMainPlayer1,
    kMainPlayer2,
    kMainRun,
    kBuildSet1,
    kBuildSet2,
    kSetCardCreate,
    kSetCardStore,
    kCreateO,
    kCreateX,
    kOCardConstructor,
    kXCardConstructor,
    kOCardSetCard,
    kXCardSetCard,
    kCardConstructor,
    kCardCopy,
    // Found by the constructor's head alone, so its line is that of the signature. The hand's
    // cards are constructed before the body runs, and no statement inside the body could stand for
    // them.
    kCtorHand,
    kCtorCopyPointers,
    kCtorListedBegin,
    kCtorListed,
    kCtorBlank,
    kShuffleDraw,
    kShuffleSwap,
    kSwapHeld,
    kSwapFirst,
    kSwapSecond,
    kPrintHeading,
    kPrintRows,
    // The text of the row call comes before that of the newline in the table, so that the newline
    // found is the one after the rows.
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
    kDeckOldTop,
    kDeckLink,
    kDeckNewTop,
    kDeckPushBegin,
    kDeckPushEnd,
    kPopTopBegin,
    // The function ends more than one line with the same "endLine();". The label searched for just
    // before it tells this one from kPopBelow.
    kPopTop,
    kPopBelowBegin,
    kPopBelow,
    kPopCopy,
    kPopClearLink,
    kPopOldTop,
    kPopMoveTop,
    kPopUnlink,
    kPopDelete,
    kPopReturn,
    kPrepareShuffle,
    kPreparePrint,
    kPreparePush,
    kPrepareDraw,
    kRunPrepare1,
    kRunPrepare2,
    kRunAsk1,
    kRunAsk2,
    // Names the newline after player 1's question. The kChose chain uses it directly, with no
    // place of a player's own, so both of its variants show the same statement.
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
    // Closes the places that have a text of their own: the map holds kCount - 1 of them, as kNone
    // takes no slot. The values after it are never stored. placeOf has to exchange each for a real
    // place first, or its index would lie past the end of the map's places.
    kCount,
    // Places of a player's own: player 1's, or player 2's (on the result
    // line, the player who attacks first).
    kMainPlayerOf,
    kBuildSetOf,
    kCreateOf,
    kCardConstructorOf,
    kSetCardOf,
    kRunPrepareOf,
    kRunAskOf,
    kRunResultOf,
};

// One row for each real place. The rows may stand in any order, since the constructor files each
// under the number of its place and not under its position in the table.
struct PlaceText {
    P place;
    const char* file;
    const char* function;
    // The first text is usually the head of the function, which keeps a common text such as
    // "writeNewline();" from being found in an earlier function of the file.
    std::initializer_list<const char*> texts;
};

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
    {P::kSetCardStore,
     kManagerFile,
     "CCardGameManager::setCard",
     {"void CCardGameManager::setCard(", "card->setCard(init[i]);"}},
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
    {P::kOCardSetCard,
     "src/COCard.cpp",
     "COCard::setCard",
     {"void COCard::setCard(", "number = value.number;"}},
    {P::kXCardSetCard,
     "src/CXCard.cpp",
     "CXCard::setCard",
     {"void CXCard::setCard(", "number = value.number;"}},
    {P::kCardConstructor, kCardFile, "CCard::CCard()", {"CCard::CCard() :", "writeLine("}},
    {P::kCardCopy,
     kCardFile,
     "CCard::CCard(const CCard&)",
     {"CCard::CCard(const CCard& copyCard)", "writeLine("}},
    {P::kCtorHand, kPlayerFile, "CPlayer::CPlayer(CCard**)", {kConstructorHead}},
    {P::kCtorCopyPointers,
     kPlayerFile,
     "CPlayer::CPlayer(CCard**)",
     {kConstructorHead, "m_cards[i] = cards[i];"}},
    {P::kCtorListedBegin,
     kPlayerFile,
     "CPlayer::CPlayer(CCard**)",
     {kConstructorHead, "std::cout << \" Player card number : \""}},
    {P::kCtorListed, kPlayerFile, "CPlayer::CPlayer(CCard**)", {kConstructorHead, "endLine();"}},
    {P::kCtorBlank,
     kPlayerFile,
     "CPlayer::CPlayer(CCard**)",
     {kConstructorHead, "writeNewline();"}},
    {P::kShuffleDraw,
     kPlayerFile,
     "CPlayer::cardShuffle",
     {"void CPlayer::cardShuffle()", "std::rand()"}},
    {P::kShuffleSwap,
     kPlayerFile,
     "CPlayer::cardShuffle",
     {"void CPlayer::cardShuffle()", "cardSwap(&m_cards[i]"}},
    {P::kSwapHeld,
     kPlayerFile,
     "CPlayer::cardSwap",
     {"void CPlayer::cardSwap(", "CCard* const held = *a;"}},
    {P::kSwapFirst, kPlayerFile, "CPlayer::cardSwap", {"void CPlayer::cardSwap(", "*a = *b;"}},
    {P::kSwapSecond, kPlayerFile, "CPlayer::cardSwap", {"void CPlayer::cardSwap(", "*b = held;"}},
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
    {P::kDeckOldTop, kDeckFile, "CDeck<CCard*>::push", {kPushHead, "CardPointer oldTop = m_top;"}},
    {P::kDeckLink, kDeckFile, "CDeck<CCard*>::push", {kPushHead, "card->nodeNext = oldTop;"}},
    {P::kDeckNewTop, kDeckFile, "CDeck<CCard*>::push", {kPushHead, "m_top = card;"}},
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
    {P::kPopClearLink, kDeckFile, "CDeck<CCard*>::pop", {kPopHead, "drawn.nodeNext = nullptr;"}},
    {P::kPopOldTop, kDeckFile, "CDeck<CCard*>::pop", {kPopHead, "CardPointer oldTop = m_top;"}},
    {P::kPopMoveTop, kDeckFile, "CDeck<CCard*>::pop", {kPopHead, "m_top = oldTop->nodeNext;"}},
    {P::kPopUnlink, kDeckFile, "CDeck<CCard*>::pop", {kPopHead, "oldTop->nodeNext = nullptr;"}},
    {P::kPopDelete, kDeckFile, "CDeck<CCard*>::pop", {kPopHead, "delete oldTop;"}},
    {P::kPopReturn, kDeckFile, "CDeck<CCard*>::pop", {kPopHead, "return value_type(drawn);"}},
    {P::kPrepareShuffle, kWorldFile, "preparePlayer", {kPrepareHead, "player.cardShuffle();"}},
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
// either player, or for either first attacker on the result line.
enum class Line {
    // The numeric value is half of a chain's index: a line numbered n has its chains at 2n for
    // player 1 and 2n + 1 for player 2. New lines go before kCount, which sizes the list of
    // chains.
    kStartUp,
    kFirstCard,
    kCard,
    // Kept apart from kCard because the statements that ran unprinted just before it belong to the
    // other set: player 1's last O card was still being given its number. kSetCardOf would name
    // the X card's function here.
    kFirstXCard,
    // The first hand slot of player 1 follows the making of both sets, so the last X card's
    // setCard ran before it. Later slots have nothing unprinted before them.
    kHandSlotAfterSets,
    kHandSlot,
    // The first listed card comes after the statement that copies the pointers, which printed
    // nothing; the cards after it follow one another directly.
    kFirstListed,
    kListed,
    kConstructorBlank,
    kListingHeading,
    kListingBlank,
    kListingRow,
    // A row in the middle is ended by the row loop, the last one by the caller after the loop. The
    // two therefore have different frames, and the last one has no loop.
    kLastListingRow,
    kPushBlank,
    kPush,
    kPushesDone,
    // Before the first draw no earlier card had to be stored in its slot. From the second draw on,
    // that assignment is the unprinted statement before the line.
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
    kCount,
};

// These sizes set the loop totals and decide which row is the last, so they have to agree with the
// game's own.
constexpr int kSetSize = 25;
constexpr int kHandSize = 6;
constexpr int kCardsPerRow = 3;

int lineOf(std::string_view text, std::initializer_list<const char*> texts) {
    std::size_t at = 0;
    for (const char* wanted : texts) {
        // The next search starts at the beginning of the last match, not behind it, so a text that
        // is part of the one before would be found at the same spot.
        at = text.find(wanted, at);
        if (at == std::string_view::npos) {
            return 0;
        }
    }
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// A chain as written: its frames, innermost first, the frame that loops
// and what it counts, and the statements that wrote the line's start and
// that ran unprinted since the line before; unused entries are kNone.
struct ChainText {
    Line line;
    // Six is the deepest chain in the table: the lines for a card made fill all the entries, so no
    // kNone ends them and placesOf stops at the array's size.
    P frames[6];
    CodeMap::Loop loop;
    // An index into frames, counted from the innermost at 0. For a card made it is 3, the
    // statement in setCard that creates the card, because the loop over the set runs there and not
    // in the constructors above it.
    int loopFrame;
    // A push uses both entries: the number is written by the player's function and the rest of the
    // line is begun inside the deck.
    P begun[2];
    // Written in the order the statements run. A statement that ran many times, such as the swaps
    // of a shuffle, is named once; the heading of a listing fills all six entries this way.
    P silent[6];
};

using L = CodeMap::Loop;
// The same -1 that a Chain starts with, so it never points at a frame.
constexpr int kNoLoop = -1;

// The order of the rows is free, as each is stored by its Line. A Line without a row would leave
// two empty chains, and chainOf would still return their numbers.
constexpr ChainText kChainTexts[] = {
    {Line::kStartUp, {P::kMainStartUp}, L::kNone, kNoLoop, {}, {}},
    {Line::kFirstCard,
     {P::kCardConstructor, P::kCardConstructorOf, P::kCreateOf, P::kSetCardCreate, P::kBuildSetOf,
      P::kMainBuild},
     L::kCard,
     3,
     {},
     {}},
    {Line::kCard,
     {P::kCardConstructor, P::kCardConstructorOf, P::kCreateOf, P::kSetCardCreate, P::kBuildSetOf,
      P::kMainBuild},
     L::kCard,
     3,
     {},
     {P::kSetCardStore, P::kSetCardOf}},
    {Line::kFirstXCard,
     {P::kCardConstructor, P::kCardConstructorOf, P::kCreateOf, P::kSetCardCreate, P::kBuildSetOf,
      P::kMainBuild},
     L::kCard,
     3,
     {},
     {P::kSetCardStore, P::kOCardSetCard}},
    {Line::kHandSlotAfterSets,
     {P::kCardConstructor, P::kCtorHand, P::kMainPlayerOf},
     L::kHandCard,
     1,
     {},
     {P::kSetCardStore, P::kXCardSetCard}},
    {Line::kHandSlot,
     {P::kCardConstructor, P::kCtorHand, P::kMainPlayerOf},
     L::kHandCard,
     1,
     {},
     {}},
    {Line::kFirstListed,
     {P::kCtorListed, P::kMainPlayerOf},
     L::kCard,
     0,
     {P::kCtorListedBegin},
     {P::kCtorCopyPointers}},
    {Line::kListed, {P::kCtorListed, P::kMainPlayerOf}, L::kCard, 0, {P::kCtorListedBegin}, {}},
    {Line::kConstructorBlank, {P::kCtorBlank, P::kMainPlayerOf}, L::kNone, kNoLoop, {}, {}},
    {Line::kListingHeading,
     {P::kPrintHeading, P::kPreparePrint, P::kRunPrepareOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {P::kPrepareShuffle, P::kShuffleDraw, P::kShuffleSwap, P::kSwapHeld, P::kSwapFirst,
      P::kSwapSecond}},
    {Line::kListingBlank,
     {P::kRowsNewline, P::kPrintRows, P::kPreparePrint, P::kRunPrepareOf, P::kMainRun},
     L::kCard,
     0,
     {},
     {}},
    {Line::kListingRow,
     {P::kRowsNewline, P::kPrintRows, P::kPreparePrint, P::kRunPrepareOf, P::kMainRun},
     L::kNextRowCard,
     0,
     {P::kCellPrint},
     {}},
    {Line::kLastListingRow,
     {P::kPrintEnd, P::kPreparePrint, P::kRunPrepareOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {P::kCellPrint},
     {}},
    {Line::kPushBlank,
     {P::kPushBlank, P::kPreparePush, P::kRunPrepareOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {}},
    {Line::kPush,
     {P::kDeckPushEnd, P::kPushCall, P::kPreparePush, P::kRunPrepareOf, P::kMainRun},
     L::kPush,
     1,
     {P::kPushNumber, P::kDeckPushBegin},
     {P::kDeckOldTop, P::kDeckLink, P::kDeckNewTop}},
    {Line::kPushesDone,
     {P::kPushesDone, P::kPreparePush, P::kRunPrepareOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {}},
    {Line::kFirstDrawTop,
     {P::kPopTop, P::kDrawCall, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kDraw,
     1,
     {P::kPopTopBegin},
     {}},
    {Line::kDrawTop,
     {P::kPopTop, P::kDrawCall, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kDraw,
     1,
     {P::kPopTopBegin},
     {P::kDrawCall}},
    {Line::kDrawBelow,
     {P::kPopBelow, P::kDrawCall, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kDraw,
     1,
     {P::kPopBelowBegin},
     {}},
    {Line::kCopiedOut,
     {P::kCardCopy, P::kPopCopy, P::kDrawCall, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kDraw,
     2,
     {},
     {}},
    {Line::kCopyReturned,
     {P::kCardCopy, P::kPopReturn, P::kDrawCall, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kDraw,
     2,
     {},
     {P::kPopClearLink, P::kPopOldTop, P::kPopMoveTop, P::kPopUnlink, P::kPopDelete}},
    {Line::kDrawsDone,
     {P::kDrawsDone, P::kPrepareDraw, P::kRunPrepareOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {P::kDrawCall}},
    {Line::kHandHeading, {P::kAskHeading, P::kRunAskOf, P::kMainRun}, L::kNone, kNoLoop, {}, {}},
    {Line::kHandLabel, {P::kAskLabel, P::kRunAskOf, P::kMainRun}, L::kNone, kNoLoop, {}, {}},
    {Line::kHandBlank,
     {P::kRowsNewline, P::kShowRows, P::kAskShow, P::kRunAskOf, P::kMainRun},
     L::kHandCard,
     0,
     {},
     {}},
    {Line::kHandRow,
     {P::kRowsNewline, P::kShowRows, P::kAskShow, P::kRunAskOf, P::kMainRun},
     L::kNextRowHandCard,
     0,
     {P::kCellPrint},
     {}},
    {Line::kLastHandRow,
     {P::kAskRowsEnd, P::kRunAskOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {P::kCellPrint},
     {}},
    {Line::kPrompt, {P::kAskPrompt, P::kRunAskOf, P::kMainRun}, L::kNone, kNoLoop, {}, {}},
    {Line::kPositions, {P::kAskPositions, P::kRunAskOf, P::kMainRun}, L::kNone, kNoLoop, {}, {}},
    {Line::kRejection,
     {P::kReadInvalid, P::kAskRead, P::kRunAskOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {}},
    {Line::kPositionsAgain,
     {P::kReadPositions, P::kAskRead, P::kRunAskOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {}},
    {Line::kChose, {P::kRunChose, P::kMainRun}, L::kNone, kNoLoop, {}, {}},
    {Line::kResult,
     {P::kResultEnd, P::kRunResultOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {P::kResultBegin},
     {}},
    {Line::kInputEnded,
     {P::kAskInputEnded, P::kRunAskOf, P::kMainRun},
     L::kNone,
     kNoLoop,
     {},
     {P::kAskRead}},
};

// A place of a player's own, for player 1 or, when `second`, player 2.
P placeOf(P place, bool second) {
    // Exchanges a place of a player's own for the real one; player 1 has the O cards and player 2
    // the X cards.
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
        case P::kSetCardOf:
            return pick(P::kOCardSetCard, P::kXCardSetCard);
        case P::kRunPrepareOf:
            return pick(P::kRunPrepare1, P::kRunPrepare2);
        case P::kRunAskOf:
            return pick(P::kRunAsk1, P::kRunAsk2);
        case P::kRunResultOf:
            return pick(P::kRunResult1, P::kRunResult2);
        // Real places pass through unchanged. A new place of a player's own needs a case above,
        // since here it would slip through unresolved.
        default:
            return place;
    }
}

// The places written, up to the first unused entry, as indices of the
// map's places.
template <std::size_t N>
std::vector<int> placesOf(const P (&places)[N], bool second) {
    // The result keeps the order of the array, so a frame's index in ChainText is also its index
    // in the finished chain.
    std::vector<int> indices;
    for (const P place : places) {
        if (place == P::kNone) {
            break;
        }
        // The player's place is resolved before 1 is taken off for the missing kNone.
        // kMainPlayerOf for player 2 becomes kMainPlayer2, whose value 4 gives index 3.
        indices.push_back(static_cast<int>(placeOf(place, second)) - 1);
    }
    return indices;
}

// An empty line has no text to tell where it came from, so the kind of the line before it decides
// which statement wrote it.
Line blankAfter(Kind before) {
    switch (before) {
        case Kind::kSetCardListed:
            return Line::kConstructorBlank;
        case Kind::kListingHeading:
            return Line::kListingBlank;
        case Kind::kHandLabel:
            return Line::kHandBlank;
        // Any other kind before it counts as the end of the listing, which the blank line ahead of
        // the pushes follows.
        default:
            return Line::kPushBlank;
    }
}

// Sorts a step into the kind of line whose chain fits it. One kind of step can give several lines
// where the frames or the statements run before it differ, and `before` matters only for empty
// lines.
Line lineOf(const TraceStep& step, Kind before) {
    const bool first = step.index == 1;
    switch (step.kind) {
        case Kind::kStartUp:
            return Line::kStartUp;
        case Kind::kCardMade:
            if (!first) {
                return Line::kCard;
            }
            // Nothing ran unprinted before the very first card, while the first card of player 2
            // comes right after player 1's set was finished.
            return step.player == 1 ? Line::kFirstCard : Line::kFirstXCard;
        case Kind::kHandSlotMade:
            // Only player 1's first slot follows the card sets directly; player 2's first slot
            // comes after player 1's constructor has printed its last line.
            return first && step.player == 1 ? Line::kHandSlotAfterSets : Line::kHandSlot;
        case Kind::kSetCardListed:
            return first ? Line::kFirstListed : Line::kListed;
        case Kind::kBlank:
            return blankAfter(before);
        case Kind::kListingHeading:
            return Line::kListingHeading;
        case Kind::kListingRow:
            // The index is that of the row's first card. A row from card 22 gives 25, which is not
            // above 25, so one more row follows; the row from card 25 gives 28 and is the last.
            return step.index + kCardsPerRow > kSetSize ? Line::kLastListingRow : Line::kListingRow;
        case Kind::kPush:
            return Line::kPush;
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
            // With six cards in a hand the row from card 1 gives 4 and is followed by another,
            // while the row from card 4 gives 7 and is the last.
            return step.index + kCardsPerRow > kHandSize ? Line::kLastHandRow : Line::kHandRow;
        case Kind::kPrompt:
            return Line::kPrompt;
        case Kind::kPositions:
            // An index above 0 marks the positions as repeated after a rejected answer. Those are
            // written inside readChoice, so their chain is one call deeper.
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
    // Every case above returns, so this is reached only by a value outside the cases; it still
    // gives a valid chain.
    return Line::kStartUp;
}

}  // namespace

const CodeMap& CodeMap::game() {
    // Built on the first call and kept until the program ends, so the source is searched once and
    // the returned reference stays valid. The language makes this first construction safe when
    // threads call it together.
    static const CodeMap kGame;
    return kGame;
}

// The files are taken over first because the search for places reads their text. The chains hold
// only indices and need no source, but those indices count on the order of the places fixed here.
CodeMap::CodeMap() : m_files(GameSource::files()) {
    m_places.resize(static_cast<std::size_t>(P::kCount) - 1);
    for (const PlaceText& text : kPlaceTexts) {
        Place& place = m_places[static_cast<std::size_t>(text.place) - 1];
        place.function = text.function;
        const auto file =
            std::find_if(m_files.begin(), m_files.end(),
                         [&text](const SourceFile& f) { return f.name == text.file; });
        place.file = static_cast<int>(file - m_files.begin());
        place.line = file == m_files.end() ? 0 : lineOf(file->text, text.texts);
    }
    // Two slots for each Line, even for lines that are the same for both players.
    m_chains.resize(static_cast<std::size_t>(Line::kCount) * 2);
    for (const ChainText& text : kChainTexts) {
        // Both variants are written for every row. Where the row has no place of a player's own
        // they come out alike, which lets chainOf compute a number without knowing which lines
        // differ.
        for (const bool second : {false, true}) {
            // kCard has the value 2, so its chains are at 4 for player 1 and 5 for player 2.
            // chainOf and inputEndedChain repeat this formula and must change with it.
            Chain& chain = m_chains[static_cast<std::size_t>(text.line) * 2 + (second ? 1 : 0)];
            chain.frames = placesOf(text.frames, second);
            chain.loop = text.loop;
            chain.loopFrame = text.loopFrame;
            // Without a loop the total stays 0. Pushes, cards of a set and rows of the listing run
            // to 25; draws, cards of a hand and rows of the hand run to 6.
            if (text.loop != Loop::kNone) {
                chain.loopTotal = text.loop == Loop::kPush || text.loop == Loop::kCard ||
                                          text.loop == Loop::kNextRowCard
                                      ? kSetSize
                                      : kHandSize;
            }
            // Together with the unprinted statements, these come from the table alone. The list of
            // statements of a recorded run is left empty in the chains built here.
            chain.begun = placesOf(text.begun, second);
            chain.silent = placesOf(text.silent, second);
        }
    }
}

int CodeMap::chainOf(const TraceStep& step, TraceStep::Kind before) const {
    // On the result line the variant follows who attacks first and not the step's player, because
    // that choice decides which writeResult call ran. Any value other than 2 takes the first
    // variant.
    const int variant = step.kind == Kind::kResult ? step.firstAttacker : step.player;
    // For example, a later listed card of player 2 is kListed, with the value 7, so the chain is 7
    // * 2 + 1 = 15.
    return static_cast<int>(lineOf(step, before)) * 2 + (variant == 2 ? 1 : 0);
}

int CodeMap::inputEndedChain(int player) {
    // Gives the same number as chainOf does for an input-ended step of this player, but needs
    // neither a step nor a built map.
    return static_cast<int>(Line::kInputEnded) * 2 + (player == 2 ? 1 : 0);
}

// The number is meaningful only together with a chain that has a loop; for other lines it is
// returned all the same and has nothing to count.
int CodeMap::loopCount(const TraceStep& step) {
    switch (step.kind) {
        case Kind::kBlank:
            // The empty line above the rows is written by the row loop at its first card, before
            // any cell is printed.
            return 1;
        case Kind::kListingRow:
        case Kind::kHandRow:
            // The row is ended where the loop begins the next one.
            return step.index + kCardsPerRow;
        // The row from card 1 is ended on the turn of card 4, so it gives 4. The last row would
        // give 28 of 25 cards, but its chain has no loop. Other steps count by their own index.
        default:
            return step.index;
    }
}

// The names are string literals: they last as long as the program and must not be freed.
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
        // No loop gives an empty name and not a null pointer, so the result can be used as text
        // without a check.
        case Loop::kNone:
            break;
    }
    return "";
}
