/*
 * Makes a uniquely named folder with mkdtemp and deletes the whole tree in the destructor.
 */
#include "TemporaryFolder.h"

#include <ftw.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

int removeEntry(const char* path, const struct stat* /*status*/, int /*type*/,
                struct FTW* /*where*/) {
    return std::remove(path);
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
    std::string pattern = testing::TempDir() + "cardgame_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp writes the name into its argument, which must be a changeable, NUL-ended buffer.
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
        return;
    }
    m_path = name.data();
}

TemporaryFolder::~TemporaryFolder() {
    if (!m_path.empty()) {
        // FTW_DEPTH visits contents before their folder, since a folder must be empty to be
        // removed; FTW_PHYS removes links without following them. An empty path means none was
        // made.
        nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

std::string TemporaryFolder::path(const std::string& name) const {
    return m_path + "/" + name;
}
