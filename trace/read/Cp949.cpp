#include "Cp949.h"

#include <iconv.h>
#include <sys/mman.h>

#include <cerrno>
#include <new>

namespace {

constexpr std::size_t kRoomToLoadAConverter = std::size_t{16} << 20;

std::optional<std::string> convert(const char* to, const char* from, const std::string& text) {
    iconv_t converter = iconv_open(to, from);
    // iconv_open reports failure as (iconv_t)-1.
    if (converter == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        // A converter that could not be loaded for want of memory is no sign
        // that the system lacks one, but iconv says so only sometimes. Loading
        // one maps a library, which takes a few megabytes of address space;
        // where not even 16 MiB are left, memory has run out. Only address
        // space is asked for, and given back at once.
        void* room = errno == ENOMEM ? MAP_FAILED
                                     : mmap(nullptr, kRoomToLoadAConverter, PROT_NONE,
                                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (room == MAP_FAILED) {
            throw std::bad_alloc();
        }
        munmap(room, kRoomToLoadAConverter);
        return std::nullopt;
    }
    std::string input = text;
    // Neither direction more than doubles a text's length.
    std::string output(input.size() * 2, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
}

}  // namespace

std::optional<std::string> Cp949::fromUtf8(const std::string& utf8) {
    return convert("CP949", "UTF-8", utf8);
}

std::optional<std::string> Cp949::toUtf8(const std::string& cp949) {
    return convert("UTF-8", "CP949", cp949);
}
