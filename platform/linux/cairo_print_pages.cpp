/*
 * Writes pages of text as a PDF that cairo streams to the caller's sink through Write. Open has to
 * succeed first: it makes the surface and context, chooses the font and measures it, and the
 * drawing calls rely on that context and ascent. Drawing errors are not returned call by call;
 * cairo keeps them in its status until Finish reports them. The surface holds a pointer to this
 * object, which therefore has to outlive it.
 */
#include "platform/linux/cairo_print_pages.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternHandle = std::unique_ptr<FcPattern, PatternDeleter>;
struct FontFaceDeleter {
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};

// The installed face fontconfig matches to the family, asked for fixed pitch; null when there
// is none or the match is not fixed-pitch after all. The match names its file, so cairo opens
// it without a fontconfig search of its own.
PatternHandle MatchFixedPitch(FcConfig* config, const char* family)
{
    PatternHandle pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    // The configuration's rules run before the defaults, which fill in only what is still open;
    // FcFontMatch expects both steps done.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternHandle match(FcFontMatch(config, pattern.get(), &result));
    int spacing = FC_PROPORTIONAL;
    // FcFontMatch returns the nearest font, not necessarily a fixed-pitch one. Dual-width fonts
    // (FC_DUAL, 90) fall below FC_MONO (100) and are refused, character-cell fonts (FC_CHARCELL,
    // 110) pass, and a match that states no spacing is refused.
    if (!match || FcPatternGetInteger(match.get(), FC_SPACING, 0, &spacing) != FcResultMatch ||
        spacing < FC_MONO) {
        return nullptr;
    }
    return match;
}

}  // namespace

cairo_status_t CairoPrintPages::Write(void* closure, const unsigned char* data, unsigned int length)
{
    const auto* pages = static_cast<const CairoPrintPages*>(closure);
    return pages->m_sink(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

bool CairoPrintPages::Open(double width, double height, const std::string& faceName,
                           double points, Sink sink, std::string* detail)
{
    // Set before the surface exists, since cairo may call Write from then on.
    m_sink = std::move(sink);
    m_surface.reset(cairo_pdf_surface_create_for_stream(&CairoPrintPages::Write, this, width, height));
    m_context.reset(cairo_create(m_surface.get()));
    // cairo_create gives a context in an error state instead of null, even for a failed surface,
    // so one check covers both.
    if (cairo_status(m_context.get()) != CAIRO_STATUS_SUCCESS) {
        *detail = cairo_status_to_string(cairo_status(m_context.get()));
        return false;
    }
    // A configuration of its own, as the screen fonts have, released with the search.
    const std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    PatternHandle match = MatchFixedPitch(config.get(), faceName.c_str());
    if (!match) {
        match = MatchFixedPitch(config.get(), "monospace");
    }
    if (!match) {
        *detail = "no fixed-pitch font is installed";
        return false;
    }
    const std::unique_ptr<cairo_font_face_t, FontFaceDeleter> face(
        cairo_ft_font_face_create_for_pattern(match.get()));
    cairo_set_font_face(m_context.get(), face.get());
    cairo_set_font_size(m_context.get(), points);
    cairo_set_source_rgb(m_context.get(), 0.0, 0.0, 0.0);

    cairo_font_extents_t font{};
    cairo_font_extents(m_context.get(), &font);
    // With a fixed pitch, the advance of one character stands for all.
    cairo_text_extents_t character{};
    cairo_text_extents(m_context.get(), "M", &character);
    m_lineHeight = font.height;
    m_ascent = font.ascent;
    m_characterWidth = character.x_advance;
    if (cairo_status(m_context.get()) != CAIRO_STATUS_SUCCESS || m_lineHeight <= 0.0 ||
        m_characterWidth <= 0.0) {
        *detail = "the fixed-pitch font could not be used";
        return false;
    }
    return true;
}

void CairoPrintPages::DrawText(double x, double y, const std::string& text)
{
    // cairo places text by its baseline, so the ascent is added to the top edge: y 72 with an
    // ascent of 9 draws at 81.
    cairo_move_to(m_context.get(), x, y + m_ascent);
    cairo_show_text(m_context.get(), text.c_str());
}

void CairoPrintPages::ShowPage()
{
    cairo_show_page(m_context.get());
}

bool CairoPrintPages::Finish(std::string* detail)
{
    // Read before the context goes, as its error goes with it. Finishing the surface still writes
    // the end of the PDF through Write, so the surface status is checked after that.
    cairo_status_t status = cairo_status(m_context.get());
    m_context.reset();
    cairo_surface_finish(m_surface.get());
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_status(m_surface.get());
    }
    m_surface.reset();
    if (status != CAIRO_STATUS_SUCCESS) {
        *detail = cairo_status_to_string(status);
        return false;
    }
    return true;
}
