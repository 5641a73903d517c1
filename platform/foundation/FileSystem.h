#pragma once
// The user's folders and the two file operations stored data relies on.
//
// Settings and stores are written whole, so a crash or a full disk must leave
// either the old file or the new one, never half of one: writeFileAtomically
// writes a temporary file beside the target, flushes it to the disk and
// renames it over the target. A file that cannot be read is never simply
// replaced: keepAside moves it out of the way under a name that is free, so
// that the user's data can still be recovered by hand.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

// The home folder: set by the program (--home) or by test fixtures, else
// $HOME, else the password database's entry for the user.
std::filesystem::path homeDirectory();
void setHomeDirectory(const std::filesystem::path& path); // empty path: back to the default

// <home>/.config/Quillane/Preferences: one property-list file per defaults domain.
std::filesystem::path preferencesDirectory();
// <home>/.local/share/Quillane: the program's own stores.
std::filesystem::path applicationDataDirectory();
// The user's Application Support folder, <home>/.local/share, made when it
// is missing as the system keeps it; none when it cannot be made.
std::optional<std::filesystem::path> userApplicationSupportDirectory();

// Creates missing parent folders. On failure the target is untouched, the
// temporary file is removed and the reason is put in *error. A path that is
// a symbolic link is written through: the file it points to is replaced,
// atomically in its own folder, and the link stays.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// How a writer names the temporary file of a target "<name>":
// ".<name><mark>" and then `suffixLength` characters that make it unique.
struct TemporaryName {
    std::string_view mark;
    size_t suffixLength;
};
// writeFileAtomically's: ".<name>.tmp-XXXXXX".
inline constexpr TemporaryName kAtomicWriteTemporary{".tmp-", 6};

// Removes the temporary files of that form a process killed in the middle of
// a write leaves in the folder, once they are older than the given age (a
// younger one may belong to a write going on). Logs each one removed and
// answers how many.
size_t removeStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds olderThan,
                                 TemporaryName form = kAtomicWriteTemporary);

enum class ReadStatus { Ok, Missing, TooLarge, Failed };
struct FileContents {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    std::string error; // for TooLarge and Failed
};
// What readFile takes. Stored data and documents come from regular files
// only: a folder, a device or a FIFO in their place would fail, never end,
// or block the program. The user's own input named on the command line may
// also come through a pipe.
enum class FileKinds { RegularOnly, PipesToo };
// Reads a whole file of at most maxBytes.
FileContents readFile(const std::filesystem::path& path, size_t maxBytes, FileKinds kinds = FileKinds::RegularOnly);

// Renames path to "<name>.corrupt-<stamp>" beside it (the stamp is the
// clock's UTC time, with "-2", "-3"... added when that name is taken) without
// ever replacing an existing file. Returns the new path, or nullopt with the
// reason in *error when the file could not be moved.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path, std::string* error = nullptr);

} // namespace ns
