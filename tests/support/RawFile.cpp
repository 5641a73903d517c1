/*
 * Moves whole files through binary streams, so line endings are not translated.
 */
#include "tests/support/RawFile.h"

#include <fstream>
#include <sstream>

namespace test {

std::string readRawFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeRawFile(const std::filesystem::path& path, const std::string& bytes) {
    // A bare file name has no parent path and so no folder to make.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace test
