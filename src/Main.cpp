#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

#include "CCardGameManager.h"
#include "CCardGameWorld.h"
#include "CPlayer.h"
#include "ConsoleOutput.h"
#include "MemoryReserve.h"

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

}  // namespace

int main() {
    char startUpBuffer[32];
    std::snprintf(startUpBuffer, sizeof startUpBuffer, "Memory Leak? %lld", 0LL);
    const std::string startUpText = startUpBuffer;
    writeLine(startUpText);

    std::srand(static_cast<unsigned>(std::time(nullptr)));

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
    return exitStatusOf(world.cardGameRun(player1, player2));
}
