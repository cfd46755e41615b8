#pragma once

#include <atomic>

#include "GameText.h"

// While the game runs, a Windows console shows its output in the code page
// the game writes its Korean texts in, and afterwards in the one it had.
// Output sent to a file or a pipe is left alone, and so is a console where
// that code page is not installed. The console is reached through `Console`,
// so that the switching can be followed where there is none.
class ConsoleCodePage {
public:
    static constexpr unsigned kCp949 = 949;
    static constexpr unsigned kUtf8 = 65001;

    class Console {
    public:
        virtual ~Console() = default;
        [[nodiscard]] virtual bool outputIsConsole() const = 0;
        [[nodiscard]] virtual unsigned outputCodePage() const = 0;
        [[nodiscard]] virtual bool isInstalled(unsigned codePage) const = 0;
        virtual void setOutputCodePage(unsigned codePage) = 0;
    };

    static unsigned codePageOf(TextEncoding encoding);

    // Switches the console to `codePage`, where it can.
    ConsoleCodePage(Console& console, unsigned codePage);
    // Puts back the code page found, unless that was done already.
    ~ConsoleCodePage();
    ConsoleCodePage(const ConsoleCodePage&) = delete;
    ConsoleCodePage& operator=(const ConsoleCodePage&) = delete;

    // Puts back the code page found by the switch alive now, if any: for
    // the ways out that skip destructors, an interrupt and a quick exit. It
    // may run on another thread, and does its work once.
    static void restoreActive();

private:
    void restore();

    Console& m_console;
    unsigned m_found = 0;
    std::atomic<bool> m_switched{false};
};
