#pragma once

#include <string>

// A folder of its own under the test runner's temporary folder, removed with
// everything in it when the object goes, whether the test passed or not.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The path of `name` inside the folder.
    [[nodiscard]] std::string path(const std::string& name) const;

private:
    std::string m_path;
};
