#include "CodeMap.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Kind = TraceStep::Kind;

// The statements named, each found by the texts it is reached by: the first
// text is looked for from the start of its file, each later one after the
// one before, and the statement's line is where the last one stands.
enum class P {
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
    kRunChose,
    kRunAsk2,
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
};

struct PlaceText {
    P place;
    const char* file;
    const char* function;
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
};

// The kinds of line as the code tells them apart; each has a chain for
// either player, or for either first attacker on the result line.
enum class Line {
    kStartUp,
    kFirstCard,
    kCard,
    kFirstXCard,
    kHandSlotAfterSets,
    kHandSlot,
    kFirstListed,
    kListed,
    kConstructorBlank,
    kListingHeading,
    kListingBlank,
    kListingRow,
    kLastListingRow,
    kPushBlank,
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
    kCount,
};

constexpr int kSetSize = 25;
constexpr int kHandSize = 6;
constexpr int kCardsPerRow = 3;

int lineOf(std::string_view text, std::initializer_list<const char*> texts) {
    std::size_t at = 0;
    for (const char* wanted : texts) {
        at = text.find(wanted, at);
        if (at == std::string_view::npos) {
            return 0;
        }
    }
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

struct ChainText {
    std::vector<P> frames;
    CodeMap::Loop loop = CodeMap::Loop::kNone;
    P loopFrame = P::kMainRun;
    std::vector<P> begun = {};
    std::vector<P> silent = {};
};

// The chain of a line for a player (or, on the result line, the player
// who attacks first): `second` is true for player 2.
ChainText chainText(Line line, bool second) {
    using L = CodeMap::Loop;
    const P built = second ? P::kBuildSet2 : P::kBuildSet1;
    const P player = second ? P::kMainPlayer2 : P::kMainPlayer1;
    const P prepare = second ? P::kRunPrepare2 : P::kRunPrepare1;
    const P ask = second ? P::kRunAsk2 : P::kRunAsk1;
    const P made = second ? P::kXCardConstructor : P::kOCardConstructor;
    const P created = second ? P::kCreateX : P::kCreateO;
    const P setCard = second ? P::kXCardSetCard : P::kOCardSetCard;
    switch (line) {
        case Line::kStartUp:
            return {{P::kMainStartUp}};
        case Line::kFirstCard:
        case Line::kCard:
        case Line::kFirstXCard: {
            // The card made before it was given its value, silently.
            std::vector<P> silent;
            if (line != Line::kFirstCard) {
                silent = {P::kSetCardStore, line == Line::kCard ? setCard : P::kOCardSetCard};
            }
            return {{P::kCardConstructor, made, created, P::kSetCardCreate, built, P::kMainBuild},
                    L::kCard,
                    P::kSetCardCreate,
                    {},
                    silent};
        }
        case Line::kHandSlotAfterSets:
        case Line::kHandSlot:
            return {{P::kCardConstructor, P::kCtorHand, player},
                    L::kHandCard,
                    P::kCtorHand,
                    {},
                    line == Line::kHandSlotAfterSets
                        ? std::vector<P>{P::kSetCardStore, P::kXCardSetCard}
                        : std::vector<P>{}};
        case Line::kFirstListed:
        case Line::kListed:
            return {{P::kCtorListed, player},
                    L::kCard,
                    P::kCtorListed,
                    {P::kCtorListedBegin},
                    line == Line::kFirstListed ? std::vector<P>{P::kCtorCopyPointers}
                                               : std::vector<P>{}};
        case Line::kConstructorBlank:
            return {{P::kCtorBlank, player}};
        case Line::kListingHeading:
            return {{P::kPrintHeading, P::kPreparePrint, prepare, P::kMainRun},
                    L::kNone,
                    P::kMainRun,
                    {},
                    {P::kPrepareShuffle, P::kShuffleDraw, P::kShuffleSwap, P::kSwapHeld,
                     P::kSwapFirst, P::kSwapSecond}};
        case Line::kListingBlank:
        case Line::kListingRow:
            return {{P::kRowsNewline, P::kPrintRows, P::kPreparePrint, prepare, P::kMainRun},
                    L::kCard,
                    P::kRowsNewline,
                    line == Line::kListingRow ? std::vector<P>{P::kCellPrint} : std::vector<P>{}};
        case Line::kLastListingRow:
            return {{P::kPrintEnd, P::kPreparePrint, prepare, P::kMainRun},
                    L::kNone,
                    P::kMainRun,
                    {P::kCellPrint}};
        case Line::kPushBlank:
            return {{P::kPushBlank, P::kPreparePush, prepare, P::kMainRun}};
        case Line::kPush:
            return {{P::kDeckPushEnd, P::kPushCall, P::kPreparePush, prepare, P::kMainRun},
                    L::kPush,
                    P::kPushCall,
                    {P::kPushNumber, P::kDeckPushBegin},
                    {P::kDeckOldTop, P::kDeckLink, P::kDeckNewTop}};
        case Line::kPushesDone:
            return {{P::kPushesDone, P::kPreparePush, prepare, P::kMainRun}};
        case Line::kFirstDrawTop:
        case Line::kDrawTop:
            return {{P::kPopTop, P::kDrawCall, P::kPrepareDraw, prepare, P::kMainRun},
                    L::kDraw,
                    P::kDrawCall,
                    {P::kPopTopBegin},
                    line == Line::kDrawTop ? std::vector<P>{P::kDrawCall} : std::vector<P>{}};
        case Line::kDrawBelow:
            return {{P::kPopBelow, P::kDrawCall, P::kPrepareDraw, prepare, P::kMainRun},
                    L::kDraw,
                    P::kDrawCall,
                    {P::kPopBelowBegin}};
        case Line::kCopiedOut:
            return {
                {P::kCardCopy, P::kPopCopy, P::kDrawCall, P::kPrepareDraw, prepare, P::kMainRun},
                L::kDraw,
                P::kDrawCall};
        case Line::kCopyReturned:
            return {
                {P::kCardCopy, P::kPopReturn, P::kDrawCall, P::kPrepareDraw, prepare, P::kMainRun},
                L::kDraw,
                P::kDrawCall,
                {},
                {P::kPopClearLink, P::kPopOldTop, P::kPopMoveTop, P::kPopUnlink, P::kPopDelete}};
        case Line::kDrawsDone:
            return {{P::kDrawsDone, P::kPrepareDraw, prepare, P::kMainRun},
                    L::kNone,
                    P::kMainRun,
                    {},
                    {P::kDrawCall}};
        case Line::kHandHeading:
            return {{P::kAskHeading, ask, P::kMainRun}};
        case Line::kHandLabel:
            return {{P::kAskLabel, ask, P::kMainRun}};
        case Line::kHandBlank:
        case Line::kHandRow:
            return {{P::kRowsNewline, P::kShowRows, P::kAskShow, ask, P::kMainRun},
                    L::kHandCard,
                    P::kRowsNewline,
                    line == Line::kHandRow ? std::vector<P>{P::kCellPrint} : std::vector<P>{}};
        case Line::kLastHandRow:
            return {{P::kAskRowsEnd, ask, P::kMainRun}, L::kNone, P::kMainRun, {P::kCellPrint}};
        case Line::kPrompt:
            return {{P::kAskPrompt, ask, P::kMainRun}};
        case Line::kPositions:
            return {{P::kAskPositions, ask, P::kMainRun}};
        case Line::kRejection:
            return {{P::kReadInvalid, P::kAskRead, ask, P::kMainRun}};
        case Line::kPositionsAgain:
            return {{P::kReadPositions, P::kAskRead, ask, P::kMainRun}};
        case Line::kChose:
            return {{P::kRunChose, P::kMainRun}};
        case Line::kResult:
            return {{P::kResultEnd, second ? P::kRunResult2 : P::kRunResult1, P::kMainRun},
                    L::kNone,
                    P::kMainRun,
                    {P::kResultBegin}};
        case Line::kCount:
            break;
    }
    return {};
}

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

Line lineOf(const TraceStep& step, Kind before) {
    const bool first = step.index == 1;
    switch (step.kind) {
        case Kind::kStartUp:
            return Line::kStartUp;
        case Kind::kCardMade:
            if (!first) {
                return Line::kCard;
            }
            return step.player == 1 ? Line::kFirstCard : Line::kFirstXCard;
        case Kind::kHandSlotMade:
            return first && step.player == 1 ? Line::kHandSlotAfterSets : Line::kHandSlot;
        case Kind::kSetCardListed:
            return first ? Line::kFirstListed : Line::kListed;
        case Kind::kBlank:
            return blankAfter(before);
        case Kind::kListingHeading:
            return Line::kListingHeading;
        case Kind::kListingRow:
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
            return step.index + kCardsPerRow > kHandSize ? Line::kLastHandRow : Line::kHandRow;
        case Kind::kPrompt:
            return Line::kPrompt;
        case Kind::kPositions:
            return step.index > 0 ? Line::kPositionsAgain : Line::kPositions;
        case Kind::kRejection:
            return Line::kRejection;
        case Kind::kChose:
            return Line::kChose;
        case Kind::kResult:
            return Line::kResult;
    }
    return Line::kStartUp;
}

}  // namespace

const CodeMap& CodeMap::game() {
    static const CodeMap kGame;
    return kGame;
}

CodeMap::CodeMap() : m_files(GameSource::files()) {
    for (const PlaceText& text : kPlaceTexts) {
        Place place;
        place.function = text.function;
        const auto file =
            std::find_if(m_files.begin(), m_files.end(),
                         [&text](const SourceFile& f) { return f.name == text.file; });
        place.file = static_cast<int>(file - m_files.begin());
        place.line = file == m_files.end() ? 0 : lineOf(file->text, text.texts);
        m_places.push_back(place);
    }
    const auto toPlaces = [](const std::vector<P>& places) {
        std::vector<int> indices;
        indices.reserve(places.size());
        for (const P place : places) {
            indices.push_back(static_cast<int>(place));
        }
        return indices;
    };
    for (int line = 0; line < static_cast<int>(Line::kCount); ++line) {
        for (const bool second : {false, true}) {
            const ChainText text = chainText(static_cast<Line>(line), second);
            Chain chain;
            chain.frames = toPlaces(text.frames);
            chain.loop = text.loop;
            if (text.loop != Loop::kNone) {
                const auto at = std::find(text.frames.begin(), text.frames.end(), text.loopFrame);
                chain.loopFrame = static_cast<int>(at - text.frames.begin());
                chain.loopTotal =
                    text.loop == Loop::kPush || text.loop == Loop::kCard ? kSetSize : kHandSize;
            }
            chain.begun = toPlaces(text.begun);
            chain.silent = toPlaces(text.silent);
            m_chains.push_back(chain);
        }
    }
}

int CodeMap::chainOf(const TraceStep& step, TraceStep::Kind before) const {
    const int variant = step.kind == Kind::kResult ? step.firstAttacker : step.player;
    return static_cast<int>(lineOf(step, before)) * 2 + (variant == 2 ? 1 : 0);
}

int CodeMap::loopCount(const TraceStep& step) {
    switch (step.kind) {
        case Kind::kBlank:
            return 1;
        case Kind::kListingRow:
        case Kind::kHandRow:
            // The row is ended where the loop begins the next one.
            return step.index + kCardsPerRow;
        default:
            return step.index;
    }
}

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
        case Loop::kNone:
            break;
    }
    return "";
}
