#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <new>
#include <string>

#if defined(_WIN32)
#include "WindowsConsole.h"
#elif !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

#include "CCardGameManager.h"
#include "CCardGameWorld.h"
#include "CPlayer.h"
#include "CommandLine.h"
#include "ConsoleCodePage.h"
#include "ConsoleOutput.h"
#include "EncodingHint.h"
#include "MemoryReserve.h"
#include "Seed.h"
#include "Translation.h"

using Translation::tr;

namespace {

constexpr int kExitDecided = 0;
constexpr int kExitInputEnded = 1;
constexpr int kExitFailed = 2;

// Builds both card sets. Until the players stack them the cards belong to no
// one, so when memory runs out on the way the cards already made are freed
// here, and both tables are left empty.
bool buildCardSets(const CCardGameManager& manager, CCard** player1Cards, Card* oCardInit,
                   CCard** player2Cards, Card* xCardInit) {
    const MemoryReserve reserve;
    try {
        manager.setOcardMemberInit(oCardInit);
        manager.setCard(player1Cards, oCardInit);
        manager.setXcardMemberInit(xCardInit);
        manager.setCard(player2Cards, xCardInit);
        return true;
    } catch (const std::bad_alloc&) {
        for (CCard** table : {player1Cards, player2Cards}) {
            for (int i = 0; i < kCardSetSize; ++i) {
                delete table[i];
                table[i] = nullptr;
            }
        }
        return false;
    }
}

int exitStatusOf(GameOutcome outcome) {
    switch (outcome) {
        case GameOutcome::kDecided:
            return kExitDecided;
        case GameOutcome::kInputEnded:
            return kExitInputEnded;
        case GameOutcome::kFailed:
            break;
    }
    return kExitFailed;
}

// Answers --help and --version, or says what is wrong with the command
// line; each with its exit status.
int answerCommandLine(const CommandLine& commandLine) {
    if (commandLine.action() == CommandLine::Action::kUsageError) {
        std::cerr << "cardgame: " << commandLine.problem() << "; " << tr(CommandLine::kUsage)
                  << std::endl;
        return kExitFailed;
    }
    if (commandLine.action() == CommandLine::Action::kHelp) {
        std::cout << tr(CommandLine::kHelp);
    } else {
        std::cout << "cardgame " CARDGAME_VERSION "\n";
    }
    std::cout.flush();
    if (outputError() != 0) {
        std::cerr << tr("The game could not write to standard output: {1}",
                        {std::strerror(outputError())})
                  << std::endl;
        return kExitFailed;
    }
    return kExitDecided;
}

// A console on Windows is switched to the Korean texts' code page; a
// terminal elsewhere cannot be, so a player whose terminal reads UTF-8 is
// told how to read them. A browser's page decodes the bytes itself.
void hintAtTheEncoding(const CommandLine& commandLine) {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    const char* locale =
        EncodingHint::localeOf(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    if (EncodingHint::isWanted(isatty(STDOUT_FILENO) == 1, commandLine.encoding().has_value(),
                               locale)) {
        std::cerr << tr(EncodingHint::kText) << std::endl;
    }
#else
    static_cast<void>(commandLine);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Translation::setUp(Translation::Codeset::kLocale);
    const CommandLine commandLine(argc, argv);
    if (commandLine.action() != CommandLine::Action::kPlay) {
        return answerCommandLine(commandLine);
    }
    const TextEncoding encoding = commandLine.encoding().value_or(TextEncoding::kCp949);
    hintAtTheEncoding(commandLine);
#ifdef _WIN32
    WindowsConsole console;
    const ConsoleCodePage codePage(console, ConsoleCodePage::codePageOf(encoding));
    MemoryReserve::setLastAct(ConsoleCodePage::restoreActive);
#endif

    char startUpBuffer[32];
    std::snprintf(startUpBuffer, sizeof startUpBuffer, "Memory Leak? %lld", 0LL);
    const std::string startUpText = startUpBuffer;
    writeLine(startUpText);

    std::srand(commandLine.seed() ? Seed::forSrand(*commandLine.seed())
                                  : static_cast<unsigned>(std::time(nullptr)));

    CCardGameManager manager;
    CCard* player1Cards[kCardSetSize] = {};
    CCard* player2Cards[kCardSetSize] = {};
    Card oCardInit[kCardSetSize];
    Card xCardInit[kCardSetSize];
    if (!buildCardSets(manager, player1Cards, oCardInit, player2Cards, xCardInit)) {
        MemoryReserve::reportExhaustion();
        return kExitFailed;
    }

    CPlayer player1(player1Cards);
    CPlayer player2(player2Cards);

    const CCardGameWorld world;
    return exitStatusOf(world.cardGameRun(player1, player2, encoding));
}
