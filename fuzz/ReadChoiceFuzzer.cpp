// Feeds arbitrary bytes to the choice reading as both players' input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "CCardGameWorld.h"
#include "GameText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    for (int player = 0; player < 2; ++player) {
        const std::optional<int> choice = CCardGameWorld::readChoice(in, out);
        if (!choice) {
            break;
        }
        if (*choice < 1 || *choice > CPlayer::kHandSize) {
            __builtin_trap();
        }
    }
    // All it may write is the notice and the positions, once per rejection.
    const std::string notice =
        std::string(GameText::kInvalidChoice) + "\n" + GameText::kPositions + "\n";
    const std::string written = out.str();
    for (std::size_t at = 0; at < written.size(); at += notice.size()) {
        if (written.compare(at, notice.size(), notice) != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
