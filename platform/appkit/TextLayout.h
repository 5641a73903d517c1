#pragma once
// One line of text laid out by Pango, whose fontconfig fallback finds a face
// for every character an installed font has (the ⌘ and ⌥ of shortcuts are in
// no face the program names). Measuring and drawing both go through here, so
// what was measured is what is drawn.

#include "platform/appkit/Font.h"

#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace ns::text {

// Draws the line into `cr` with its baseline starting at the current
// user-space origin, in the current source colour.
void showLine(cairo_t* cr, std::string_view text, const Font& font);

// Adds the outlines of the line's glyphs to the current path, placed as
// `showLine` draws them.
void lineOutline(cairo_t* cr, std::string_view text, const Font& font);

// Metrics of the line as `showLine` lays it out at a unit scale.
TextMetrics measureLine(std::string_view text, const Font& font);

// The families of the faces the line is drawn with, in order, each once:
// the font's own and whatever fallback supplied the characters it lacks.
std::vector<std::string> facesUsed(std::string_view text, const Font& font);
// How many characters of the line no installed face has (drawn as boxes).
int missingGlyphs(std::string_view text, const Font& font);

} // namespace ns::text
