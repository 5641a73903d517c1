#pragma once
// A fresh home folder for one test: made empty in the system's temporary
// folder, installed as the home folder and removed again with everything in
// it. Make it before the program reads its settings: the user defaults keep
// the folder they first read.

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
