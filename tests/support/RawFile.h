#pragma once
// Files as bytes, for tests that look at what the program stored or hand it
// a file of their own (a damaged one, say), past every reader and writer of
// the program.

#include <filesystem>
#include <string>

namespace test {

// The whole file; empty when it cannot be read.
std::string readRawFile(const std::filesystem::path& path);
// Replaces the file with the bytes, making its folders first.
void writeRawFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace test
