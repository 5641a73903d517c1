#pragma once
// A font by family name and point size. Faces are found through fontconfig;
// the family names the program asks for ("Arial", the system font) map to
// "Liberation Sans", whose metrics match.

#include <string>
#include <string_view>

namespace ns {

struct TextMetrics {
    double width = 0;
    double ascent = 0;  // above the baseline
    double descent = 0; // below the baseline, positive
    double height() const { return ascent + descent; }
};

struct Font {
    std::string family = "Liberation Sans";
    double size = 13;
    bool bold = false;

    static Font systemFont(double size) { return {"Liberation Sans", size, false}; }
    static Font boldSystemFont(double size) { return {"Liberation Sans", size, true}; }

    // The family actually looked up: stand-ins replaced by "Liberation Sans".
    std::string resolvedFamily() const;
    // Metrics of one line of text, the same for every context.
    TextMetrics measure(std::string_view text) const;

    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace ns
