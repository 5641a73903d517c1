#pragma once
// Texts from outside the program (window titles, application names, file
// names, settings keys, script text) end up in the lines the program prints.
// A newline in a title would forge a second line, and escape sequences would
// reach the terminal, so every printed line is made printable first:
// control characters, the Unicode line separators and direction overrides
// and bytes that are not UTF-8 become escapes ("\n", "\x1b", "\u202e").
// Backslashes are left alone; quoted texts escape their own.

#include <string>
#include <string_view>

namespace quillane {

std::string printableText(std::string_view text);

} // namespace quillane
