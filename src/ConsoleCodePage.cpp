/*
 * Switches a console's output code page and puts the old one back once, from the destructor or
 * restoreActive, whichever comes first.
 */
#include "ConsoleCodePage.h"

namespace {

std::atomic<ConsoleCodePage*> active{nullptr};

}  // namespace

unsigned ConsoleCodePage::codePageOf(TextEncoding encoding) {
    return encoding == TextEncoding::kUtf8 ? kUtf8 : kCp949;
}

ConsoleCodePage::ConsoleCodePage(Console& console, unsigned codePage) : m_console(console) {
    if (!console.outputIsConsole() || !console.isInstalled(codePage)) {
        return;
    }
    m_found = console.outputCodePage();
    if (m_found == codePage) {
        return;
    }
    console.setOutputCodePage(codePage);
    m_switched = true;
    active = this;
}

ConsoleCodePage::~ConsoleCodePage() {
    // Clears the registration only if it is this object's, so one that never switched leaves
    // another's in place.
    ConsoleCodePage* self = this;
    active.compare_exchange_strong(self, nullptr);
    restore();
}

void ConsoleCodePage::restoreActive() {
    if (ConsoleCodePage* switched = active.load()) {
        switched->restore();
    }
}

void ConsoleCodePage::restore() {
    // The atomic exchange lets one caller through, even when two threads restore together.
    if (m_switched.exchange(false)) {
        m_console.setOutputCodePage(m_found);
    }
}
