#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "CCardGameManager.h"
#include "CCardGameWorld.h"
#include "CPlayer.h"
#include "ConsoleOutput.h"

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

    manager.setOcardMemberInit(oCardInit);
    manager.setCard(player1Cards, oCardInit);
    manager.setXcardMemberInit(xCardInit);
    manager.setCard(player2Cards, xCardInit);

    CPlayer player1(player1Cards);
    CPlayer player2(player2Cards);

    const CCardGameWorld world;
    const bool decided = world.cardGameRun(player1, player2);
    return decided ? 0 : 1;
}
