/*
 * Builds the table of colours the widgets draw with from text settings and derived defaults.
 * LoadGuiColours reads the window background first, because its brightness picks the dark or the
 * light set of defaults, and later entries are computed from earlier ones, so the order of the
 * assignments matters. Each setting goes through ReadColourSetting, which falls back channel by
 * channel. A call rewrites the whole table and keeps nothing else.
 */
#include "gui/gui_palette.h"

#include "config/prefs_manager.h"
#include "lib/string_utils.h"

#include <cstring>

namespace {

uint8_t Channel(const char* text)
{
    // The mask wraps instead of clamping: 300 becomes 44.
    return static_cast<uint8_t>(ParseDecimal(text) & 0xff);
}

// Works on its own copy, so the palette entry passed in stays as it was; a negative amount
// darkens.
Colour Plus(Colour colour, int amount)
{
    colour.AddToRGB(amount, amount, amount);
    return colour;
}

}  // namespace

Colour ReadColourSetting(const char* value, const Colour& defaultColour)
{
    Colour colour = defaultColour;
    if (!value) {
        return colour;
    }
    colour.r = Channel(value);
    const char* comma = strchr(value, ',');
    // "10,20" sets red and green and leaves blue at the default.
    if (comma) {
        colour.g = Channel(comma + 1);
        comma = strchr(comma + 1, ',');
        if (comma) {
            colour.b = Channel(comma + 1);
        }
    }
    return colour;
}

void LoadGuiColours(PrefsManager& prefs, const Colour& buttonFace,
                    Colour (&colours)[GuiColour::Count])
{
    using namespace GuiColour;
    const auto read = [&prefs](const char* key, const Colour& fallback) {
        return ReadColourSetting(prefs.GetString(key), fallback);
    };

    colours[FocusedBackground] = read("GuiWindowBackgroundColour", Colour{50, 50, 50, 255});
    colours[Background] = colours[FocusedBackground];
    Colour focusBoxDefault;
    // Tested before the light branch darkens Background, so the scheme follows the configured
    // colour itself.
    if (colours[Background].GetLuminance() < 80) {
        colours[Frame] = read("GuiFrameColour", buttonFace / 1.4f);
        colours[TextNormal] = read("GuiTextColourNormal", Colour{200, 200, 200, 255});
        colours[TextComment] = read("GuiTextColourComment", Colour{120, 235, 120, 255});
        colours[TextKeyword] = read("GuiTextColourKeyword", Colour{148, 205, 255, 255});
        colours[TextString] = read("GuiTextColourString", Colour{255, 128, 128, 255});
        colours[TextNumber] = read("GuiTextColourNumber", Colour{255, 180, 128, 255});
        colours[SelectionBlock] = read("GuiSelectionBlockColour", Colour{60, 60, 155, 64});
        colours[Highlight] = read("GuiHighlightColour", Plus(colours[FocusedBackground], 15));
        colours[StrongHighlight] =
            read("GuiStrongHighlightColour", Plus(colours[FocusedBackground], 35));
        focusBoxDefault = Colour{255, 120, 120, 255};
    } else {
        // Only the unfocused background is darkened, which sets it apart from the focused one:
        // 240,240,240 becomes 215,215,215. The highlights below start from the undarkened
        // FocusedBackground.
        colours[Background] = Plus(colours[Background], -25);
        colours[Frame] = read("GuiFrameColour", buttonFace);
        colours[TextNormal] = read("GuiTextColourNormal", colours[Background] * 0.3f);
        colours[TextComment] = read("GuiTextColourComment", Colour{0, 128, 0, 255});
        colours[TextKeyword] = read("GuiTextColourKeyword", Colour{0, 0, 255, 255});
        colours[TextString] = read("GuiTextColourString", Colour{200, 0, 0, 255});
        colours[TextNumber] = read("GuiTextColourNumber", Colour{200, 0, 0, 255});
        colours[SelectionBlock] = read("GuiSelectionBlockColour", Colour{130, 130, 255, 64});
        colours[Highlight] = read("GuiHighlightColour", Plus(colours[FocusedBackground], -10));
        colours[StrongHighlight] =
            read("GuiStrongHighlightColour", Plus(colours[FocusedBackground], -20));
        focusBoxDefault = Colour{120, 20, 20, 255};
    }
    colours[FocusBox] = read("GuiFocusBoxColour", focusBoxDefault);
    // A little of the way from the background towards a pale yellow: seen, without hiding the
    // selection drawn over it.
    Colour searchMatchDefault = colours[FocusedBackground];
    searchMatchDefault.Blend(Colour{200, 180, 60, 255}, 0.3f);
    colours[SearchMatch] = read("GuiSearchMatchColour", searchMatchDefault);
    colours[UnfocusedSelection] = colours[SelectionBlock];
    colours[UnfocusedSelection].Blend(colours[FocusedBackground], 0.5f);

    // The contrast shades move towards the text, the inverse away from it, whichever way the
    // frame colour leans.
    const bool darkFrame = colours[Frame].GetLuminance() < 100;
    // A dark grey frame of 60 gives about 24 for the inverse and 72, 96 and 120 for the contrasts;
    // a light one of 200 gives about 254, then 170, 126 and 84.
    colours[FrameInverse] = colours[Frame] * (darkFrame ? 0.4f : 1.27f);
    colours[FrameContrast1] = colours[Frame] * (darkFrame ? 1.2f : 0.85f);
    colours[FrameContrast2] = colours[Frame] * (darkFrame ? 1.6f : 0.63f);
    colours[FrameContrast3] = colours[Frame] * (darkFrame ? 2.0f : 0.42f);
    // The limit here is 80, not the 100 used for the shades: a frame of brightness 90 is shaded as
    // dark but defaults to black text.
    colours[TextFrame] =
        read("GuiTextColourFrame", colours[Frame].GetLuminance() < 80 ? Colour{200, 200, 200, 255}
                                                                      : Colour{0, 0, 0, 255});
}
