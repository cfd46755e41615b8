#include "WindowsConsole.h"

#include <windows.h>

namespace {

// Runs on a thread of its own; returning FALSE lets the default handling
// end the program, as it would have without this handler.
BOOL WINAPI onInterrupt(DWORD /*event*/) {
    ConsoleCodePage::restoreActive();
    return FALSE;
}

}  // namespace

WindowsConsole::WindowsConsole() {
    SetConsoleCtrlHandler(onInterrupt, TRUE);
}

WindowsConsole::~WindowsConsole() {
    SetConsoleCtrlHandler(onInterrupt, FALSE);
}

// A console handle answers GetConsoleMode; a file or a pipe does not.
bool WindowsConsole::outputIsConsole() const {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

unsigned WindowsConsole::outputCodePage() const {
    return GetConsoleOutputCP();
}

bool WindowsConsole::isInstalled(unsigned codePage) const {
    return IsValidCodePage(codePage) != 0;
}

void WindowsConsole::setOutputCodePage(unsigned codePage) {
    SetConsoleOutputCP(codePage);
}
