#include "platform/foundation/FileSystem.h"

#include "platform/foundation/Clock.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ns {

namespace {

std::mutex& homeMutex() {
    static std::mutex m;
    return m;
}
fs::path& homeOverride() {
    static fs::path p;
    return p;
}

std::string errnoText(int err) { return std::strerror(err); }

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The rename itself is durable only once the folder's entry is on disk.
void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Moves from to to only when to does not exist; EEXIST otherwise.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int err = errno;
    if (err != EINVAL && err != ENOSYS) return err;
    // File systems without the flag: a hard link also refuses an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    if (::unlink(from.c_str()) != 0) {
        err = errno;
        ::unlink(to.c_str());
        return err;
    }
    return 0;
}

std::string stampNow() {
    double unix = std::floor(unixTimeFromAbsolute(now()));
    std::time_t t = static_cast<std::time_t>(unix);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

fs::path homeDirectory() {
    {
        std::lock_guard<std::mutex> lock(homeMutex());
        if (!homeOverride().empty()) return homeOverride();
    }
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return fs::path(pw->pw_dir);
    return fs::path("/");
}

void setHomeDirectory(const fs::path& path) {
    std::lock_guard<std::mutex> lock(homeMutex());
    homeOverride() = path;
}

fs::path preferencesDirectory() { return homeDirectory() / ".config" / "Quillane" / "Preferences"; }

fs::path applicationDataDirectory() { return homeDirectory() / ".local" / "share" / "Quillane"; }

std::optional<fs::path> userApplicationSupportDirectory() {
    const fs::path folder = homeDirectory() / ".local" / "share";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    return folder;
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes, std::string* error) {
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        setError(error, "cannot create folder " + dir.string() + ": " + ec.message());
        return false;
    }
    std::string temp = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, "cannot create a temporary file in " + dir.string() + ": " + errnoText(errno));
        return false;
    }
    // A replaced file keeps its permissions; a new one gets the owner's only.
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    bool ok = writeAll(fd, bytes);
    int err = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        setError(error, "cannot write " + path.string() + ": " + errnoText(err));
        return false;
    }
    syncDirectory(dir);
    return true;
}

FileContents readFile(const fs::path& path, size_t maxBytes, FileKinds kinds) {
    FileContents out;
    // Opening a FIFO waits for a writer unless it is opened without blocking.
    const int nonBlocking = kinds == FileKinds::RegularOnly ? O_NONBLOCK : 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | nonBlocking);
    if (fd < 0) {
        int err = errno;
        // A missing folder on the way means the file is missing too.
        out.status = err == ENOENT || err == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        out.error = errnoText(err);
        return out;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) ||
        (kinds == FileKinds::RegularOnly && !S_ISREG(st.st_mode))) {
        out.status = ReadStatus::Failed;
        out.error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        ::close(fd);
        return out;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.status = ReadStatus::Failed;
            out.error = errnoText(errno);
            out.bytes.clear();
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        if (out.bytes.size() + static_cast<size_t>(n) > maxBytes) {
            out.status = ReadStatus::TooLarge;
            out.error = "larger than " + std::to_string(maxBytes) + " bytes";
            out.bytes.clear();
            ::close(fd);
            return out;
        }
        out.bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    out.status = ReadStatus::Ok;
    return out;
}

std::optional<fs::path> keepAside(const fs::path& path, std::string* error) {
    const std::string base = path.string() + ".corrupt-" + stampNow();
    for (int n = 1; n < 1000; ++n) {
        fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        int err = renameNoReplace(path, target);
        if (err == 0) {
            syncDirectory(path.parent_path().empty() ? fs::path(".") : path.parent_path());
            return target;
        }
        if (err != EEXIST) {
            setError(error, "cannot move " + path.string() + " aside: " + errnoText(err));
            return std::nullopt;
        }
    }
    setError(error, "cannot move " + path.string() + " aside: every name is taken");
    return std::nullopt;
}

} // namespace ns
