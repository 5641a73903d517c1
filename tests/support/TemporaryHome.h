#pragma once
// A fresh home folder for one test: made empty in the system's temporary
// folder, installed as the home folder with the user defaults and the
// notification centres reset, and removed again with everything in it.

#include <filesystem>

namespace test {

class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace test
