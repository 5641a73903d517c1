#include "platform/appkit/Font.h"

#include <cairo.h>

#include <array>
#include <memory>

namespace ns {

void applyTextOptions(cairo_t* cr);

namespace {

// Families the program names that are not installed here; "Liberation Sans"
// has the same metrics as the first of them.
constexpr std::array<std::string_view, 7> kSansStandIns = {
    "Arial", "Helvetica", "Helvetica Neue", "Lucida Grande", ".AppleSystemUIFont", "System", ""};

struct ScratchDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Metrics need a cairo context; a tiny one per thread serves every call.
cairo_t* scratch() {
    thread_local std::unique_ptr<cairo_t, ScratchDeleter> cr = [] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* c = cairo_create(s);
        cairo_surface_destroy(s);
        applyTextOptions(c);
        return std::unique_ptr<cairo_t, ScratchDeleter>(c);
    }();
    return cr.get();
}

} // namespace

// Unhinted metrics, so a text's width scales with the font size and a
// picture at any backing scale lays text out as the measurements said.
void applyTextOptions(cairo_t* cr) {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

std::string Font::resolvedFamily() const {
    for (auto name : kSansStandIns)
        if (family == name) return "Liberation Sans";
    return family;
}

TextMetrics Font::measure(std::string_view text) const {
    cairo_t* cr = scratch();
    const std::string fam = resolvedFamily();
    cairo_select_font_face(cr, fam.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const std::string s(text);
    cairo_text_extents_t te;
    cairo_text_extents(cr, s.c_str(), &te);
    return {te.x_advance, fe.ascent, fe.descent};
}

} // namespace ns

// Fontconfig keeps its configuration and caches for the life of the process
// and frees them only on an explicit shutdown that a library must not call,
// so the leak checker of sanitized builds is told about them.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLANE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QUILLANE_ASAN)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Without this every run would end with a report of the suppression used.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
