#include "platform/appkit/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string>

namespace ns::text {

namespace {

struct GObjectUnref {
    void operator()(void* object) const {
        if (object) g_object_unref(object);
    }
};
template <class T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct DescriptionFree {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using DescriptionPtr = std::unique_ptr<PangoFontDescription, DescriptionFree>;

DescriptionPtr describe(const Font& font) {
    DescriptionPtr d(pango_font_description_new());
    const std::string family = font.resolvedFamily();
    pango_font_description_set_family(d.get(), family.c_str());
    pango_font_description_set_weight(d.get(), font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // In user-space units (points), as every other length drawn.
    pango_font_description_set_absolute_size(d.get(), font.size * PANGO_SCALE);
    return d;
}

// Unhinted metrics and unrounded glyph positions, so that a text's width
// scales with the font size and a picture at any backing scale lays text
// out as the measurement said.
void configure(PangoContext* context) {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, o);
    cairo_font_options_destroy(o);
    pango_context_set_round_glyph_positions(context, FALSE);
}

GObjectPtr<PangoLayout> layLine(PangoContext* context, std::string_view text, const Font& font) {
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    // One line: a line break shows as a glyph instead of starting another.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    const DescriptionPtr d = describe(font);
    pango_layout_set_font_description(layout.get(), d.get());
    return layout;
}

// Measurement needs no surface; one context per thread serves every call,
// as Pango's font maps are per thread.
PangoContext* measuringContext() {
    thread_local GObjectPtr<PangoContext> context = [] {
        GObjectPtr<PangoContext> c(pango_font_map_create_context(pango_cairo_font_map_get_default()));
        configure(c.get());
        return c;
    }();
    return context.get();
}

} // namespace

namespace {

// Lays the line out for `cr` and hands it over with the current point
// moved from the baseline to the layout's top.
template <class Draw> void atBaseline(cairo_t* cr, std::string_view text, const Font& font, Draw draw) {
    GObjectPtr<PangoContext> context(pango_cairo_create_context(cr));
    configure(context.get());
    const GObjectPtr<PangoLayout> layout = layLine(context.get(), text, font);
    const double baseline = static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
    cairo_rel_move_to(cr, 0, -baseline);
    draw(layout.get());
}

} // namespace

void showLine(cairo_t* cr, std::string_view text, const Font& font) {
    cairo_save(cr);
    atBaseline(cr, text, font, [cr](PangoLayout* layout) { pango_cairo_show_layout(cr, layout); });
    cairo_restore(cr);
}

void lineOutline(cairo_t* cr, std::string_view text, const Font& font) {
    atBaseline(cr, text, font, [cr](PangoLayout* layout) { pango_cairo_layout_path(cr, layout); });
}

TextMetrics measureLine(std::string_view text, const Font& font) {
    PangoContext* context = measuringContext();
    const GObjectPtr<PangoLayout> layout = layLine(context, text, font);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    // Ascent and descent are the font's own, the same for every text, so
    // that lines of different texts in one font stand on one grid.
    const DescriptionPtr d = describe(font);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, d.get(), nullptr);
    const TextMetrics m{static_cast<double>(logical.width) / PANGO_SCALE,
                        static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE,
                        static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE};
    pango_font_metrics_unref(metrics);
    return m;
}

int missingGlyphs(std::string_view text, const Font& font) {
    return pango_layout_get_unknown_glyphs_count(layLine(measuringContext(), text, font).get());
}

std::vector<std::string> facesUsed(std::string_view text, const Font& font) {
    const GObjectPtr<PangoLayout> layout = layLine(measuringContext(), text, font);
    std::vector<std::string> families;
    PangoLayoutIter* it = pango_layout_get_iter(layout.get());
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        if (!run) continue;
        PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
        const char* family = pango_font_description_get_family(d);
        std::string name = family ? family : "";
        pango_font_description_free(d);
        if (std::find(families.begin(), families.end(), name) == families.end()) families.push_back(std::move(name));
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    return families;
}

} // namespace ns::text
