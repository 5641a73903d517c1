/*
 * Finds the user's folders, and reads, replaces and sets aside whole files with POSIX calls. The
 * folder functions build on homeDirectory, whose override is guarded by a mutex.
 * writeFileAtomically resolves links, fills and flushes a temporary file and renames it into
 * place; by default removeStaleTemporaryFiles looks for that same name pattern. keepAside moves a
 * file to a free name. Failures come back as return values, with a text where the caller asked for
 * one.
 */
#include "platform/foundation/FileSystem.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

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
// Empty means no override. It is read and written only with homeMutex held.
fs::path& homeOverride() {
    static fs::path p;
    return p;
}

std::string errnoText(int err) { return std::strerror(err); }

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// A write may take fewer bytes than offered: if 6 of 10 go out, the next round offers the last 4.
// On false, errno still holds the reason, which writeFileAtomically reads next.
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
    // These two errors mean that the flag or the call is not supported here. Any other, EEXIST
    // among them, is the answer itself.
    if (err != EINVAL && err != ENOSYS) return err;
    // File systems without the flag: a hard link also refuses an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    // After the link the file has both names. If the old one cannot be removed, the new one is
    // taken back, and the first error is saved because the second unlink may change errno.
    if (::unlink(from.c_str()) != 0) {
        err = errno;
        ::unlink(to.c_str());
        return err;
    }
    return 0;
}

// UTC, in whole seconds: absolute time 0 is Unix time 978307200 and gives "20010101-000000".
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
    // A HOME that is set but empty counts as not set.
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
    // The error of the creation is not looked at; what decides is whether a folder is there
    // afterwards.
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    return folder;
}

namespace {

// The file a path names, through any symbolic links: the user who made the
// settings file a link to a file elsewhere keeps the link, and the file it
// points to gets the new content. None for a loop of links, which no write
// may replace.
std::optional<fs::path> throughLinks(const fs::path& path) {
    constexpr int kMostLinks = 40; // the system's own limit on links followed
    fs::path p = path;
    for (int i = 0; i < kMostLinks; ++i) {
        std::error_code ec;
        // symlink_status looks at the link itself. A path that does not exist is no link and is
        // returned as it is, so a link to a missing file leads to that file being created.
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) return p;
        // A relative target counts from the link's own folder: /a/b/s pointing to ../c/s becomes
        // /a/b/../c/s.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return std::nullopt;
}

} // namespace

bool writeFileAtomically(const fs::path& requested, std::string_view bytes, std::string* error) {
    const std::optional<fs::path> resolved = throughLinks(requested);
    if (!resolved) {
        setError(error, "cannot write " + requested.string() + ": " + errnoText(ELOOP));
        return false;
    }
    const fs::path& path = *resolved;
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        setError(error, "cannot create folder " + dir.string() + ": " + ec.message());
        return false;
    }
    // mkostemp fills in the X's.
    std::string temp = (dir / ("." + path.filename().string() + std::string(kAtomicWriteTemporary.mark) +
                               std::string(kAtomicWriteTemporary.suffixLength, 'X')))
                           .string();
    // mkostemp writes the name it chose back into temp, which the rename and the clean-up use. The
    // file lies in the target's folder because a rename cannot cross file systems.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, "cannot create a temporary file in " + dir.string() + ": " + errnoText(errno));
        return false;
    }
    // A replaced file keeps its permissions; a new one gets the owner's only.
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
    bool ok = writeAll(fd, bytes);
    // Taken at once, before the calls below can change errno.
    int err = ok ? 0 : errno;
    // The content must be on the disk before the rename; otherwise a crash could leave the
    // target's name on a file with missing content.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // close can report a write error that came late. An earlier error is kept, since it is the
    // first cause.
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
    // The check is made on the open descriptor, not on the path, so it concerns the very file that
    // is read below.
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
        // Tested before appending, so bytes never grows past the limit. A file of exactly maxBytes
        // is accepted; one byte more gives TooLarge and no content.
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

size_t removeStaleTemporaryFiles(const fs::path& folder, std::chrono::seconds olderThan, TemporaryName form) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    const auto cutoff = fs::file_time_type::clock::now() - olderThan;
    size_t removed = 0;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // The last mark counts, since the target's own name may contain one. ".a.tmp-x7Kq2Z" has
        // its mark at 2 and a size of 2 + 5 + 6 = 13, so it matches; a mark at 1 would leave no
        // target name.
        const size_t mark = name.rfind(form.mark);
        // That form and nothing else: the folder may hold the user's own files.
        if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2 ||
            name.size() != mark + form.mark.size() + form.suffixLength)
            continue;
        std::error_code fileError;
        // is_regular_file follows links, so links have to be ruled out separately.
        if (!entry.is_regular_file(fileError) || entry.is_symlink(fileError)) continue;
        const auto written = entry.last_write_time(fileError);
        if (fileError || written > cutoff) continue;
        // remove answers false when the file is already gone, so only files removed here are
        // counted and logged.
        if (fs::remove(entry.path(), fileError)) {
            ++removed;
            ns::log("Removed " + entry.path().string() + ", left by a write that did not finish");
        }
    }
    return removed;
}

std::optional<fs::path> keepAside(const fs::path& path, std::string* error) {
    // The stamp is taken once, so the numbered names tried below share it.
    const std::string base = path.string() + ".corrupt-" + stampNow();
    for (int n = 1; n < 1000; ++n) {
        fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        // The move itself finds out whether the name is free, which leaves no gap between a test
        // and the rename. Only EEXIST leads to the next name; the last one tried ends in "-999".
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
