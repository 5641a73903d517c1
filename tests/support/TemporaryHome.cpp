/*
 * Ties a unique folder and the process-wide home setting to one object's lifetime.
 */
#include "tests/support/TemporaryHome.h"

#include "platform/foundation/FileSystem.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace test {

TemporaryHome::TemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillane-home-XXXXXX").string();
    // The call replaces the X's in place, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary home folder");
    path_ = pattern;
    ns::setHomeDirectory(path_);
}

TemporaryHome::~TemporaryHome() {
    ns::setHomeDirectory({});
    // Errors are dropped so that the destructor does not throw.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace test
