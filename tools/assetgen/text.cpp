// Text drawn into pictures with the bundled CJK face through Cairo's FreeType support.
#include "text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace assetgen {

namespace {

// Measures and draws text with a font face that each thread opens on its first use and keeps. The
// path lives in one static string shared by all threads without a lock, so setTextFontPath must
// run before threads start drawing; a thread that already has its face does not pick up a later
// change. When the face cannot be opened, Cairo's own default font is used.
std::string& fontPath() {
    static std::string path = ASSETGEN_DEFAULT_FONT;
    return path;
}

// Any failed step leaves cairoFace null, which the callers test for.
struct ThreadFace {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
    ThreadFace() {
        if (FT_Init_FreeType(&lib) != 0) return;
        if (FT_New_Face(lib, fontPath().c_str(), 0, &face) != 0) {
            face = nullptr;
            return;
        }
        cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    ~ThreadFace() {
        // The Cairo face may still be referenced by cached scaled fonts; release ours and keep FreeType alive
        // until the thread exits (the process ends soon after).
        if (cairoFace) cairo_font_face_destroy(cairoFace);
    }
};

cairo_font_face_t* threadFace() {
    thread_local ThreadFace tf;
    return tf.cairoFace;
}

}  // namespace

void setTextFontPath(const std::string& path) {
    fontPath() = path;
}
const std::string& textFontPath() {
    return fontPath();
}

double textWidth(const std::string& utf8, double size) {
    // Measuring needs a context, so a tiny throwaway surface provides one.
    Surface s = makeSurface(4, 4);
    Context c = makeContext(s);
    cairo_font_face_t* face = threadFace();
    if (face) cairo_set_font_face(c.get(), face);
    cairo_set_font_size(c.get(), size);
    cairo_text_extents_t ext;
    cairo_text_extents(c.get(), utf8.c_str(), &ext);
    return ext.x_advance;
}

double drawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& st) {
    cairo_save(cr);
    cairo_font_face_t* face = threadFace();
    if (face) cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, st.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double x = cx - ext.x_advance / 2;
    // Centres the line by font metrics, not by the glyphs, so different texts share a baseline.
    // Ascent 20 and descent 5 put it 7.5 below cy.
    double y = cy + (fe.ascent - fe.descent) / 2;
    if (st.shadow > 0) {
        cairo_move_to(cr, x + st.shadow, y + st.shadow);
        cairo_text_path(cr, utf8.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, utf8.c_str());
    if (st.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke is centred on the glyph edge and the fill covers its inner half, so doubling
        // leaves the requested width visible. The path is preserved for that fill.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        setColor(cr, st.outline);
        cairo_stroke_preserve(cr);
    }
    if (st.gradientBottom.a > 0) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y - fe.ascent * 0.8, 0, y + fe.descent * 0.3);
        cairo_pattern_add_color_stop_rgba(g, 0, st.fill.r, st.fill.g, st.fill.b, st.fill.a);
        cairo_pattern_add_color_stop_rgba(g, 1, st.gradientBottom.r, st.gradientBottom.g, st.gradientBottom.b,
                                          st.gradientBottom.a);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else {
        setColor(cr, st.fill);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    return ext.x_advance;
}

}  // namespace assetgen
