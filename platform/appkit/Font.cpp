#include "platform/appkit/Font.h"

#include "platform/appkit/TextLayout.h"

#include <array>

namespace ns {

namespace {

// Families the program names that are not installed here; "Liberation Sans"
// has the same metrics as the first of them.
constexpr std::array<std::string_view, 7> kSansStandIns = {
    "Arial", "Helvetica", "Helvetica Neue", "Lucida Grande", ".AppleSystemUIFont", "System", ""};

} // namespace

std::string Font::resolvedFamily() const {
    for (auto name : kSansStandIns)
        if (family == name) return "Liberation Sans";
    return family;
}

TextMetrics Font::measure(std::string_view text) const { return text::measureLine(text, *this); }

} // namespace ns

// Fontconfig, Pango and the GLib type system under it keep their
// configuration, caches and types for the life of the process and free them
// only on an explicit shutdown that a library must not call, so the leak
// checker of sanitized builds is told about them.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLANE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QUILLANE_ASAN)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libfreetype.so\n";
}
// Without this every run would end with a report of the suppression used.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
