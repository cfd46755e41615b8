#pragma once

#include "ConsoleCodePage.h"

// The Windows console that standard output is written to, if it is one.
// While one exists, an interrupt (Ctrl-C, Ctrl-Break, a closed window) puts
// back the console's code page before the program ends.
class WindowsConsole : public ConsoleCodePage::Console {
public:
    WindowsConsole();
    ~WindowsConsole() override;
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    [[nodiscard]] bool outputIsConsole() const override;
    [[nodiscard]] unsigned outputCodePage() const override;
    [[nodiscard]] bool isInstalled(unsigned codePage) const override;
    void setOutputCodePage(unsigned codePage) override;
};
