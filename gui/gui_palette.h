#pragma once

#include "platform/colour.h"

class PrefsManager;

// The colours every widget draws with, indexes into the GuiManager's m_colours.
namespace GuiColour {
enum Index {
    FocusedBackground,   // a focused widget's background, the tooltip's fill
    Background,          // an unfocused widget's background, the tab strip
    FrameInverse,        // first edge and start colour of shaded boxes
    Frame,               // the band around every child of a container
    FrameContrast1,      // second edge and end colour of shaded boxes, window edges
    FrameContrast2,      // scroll-bar track, tooltip outline, rules
    FrameContrast3,      // outlines of backgrounds and scroll bars, the outer focus box
    SelectionBlock,      // selection in a focused view
    UnfocusedSelection,  // selection in an unfocused view
    Highlight,           // current-line band
    StrongHighlight,     // current-line band outline
    TextNormal,
    TextComment,
    TextKeyword,
    TextString,
    TextNumber,
    TextFrame,  // text drawn on the frame colour (menus, status bar)
    FocusBox,   // inner focus box, the marker of the front tab
    SearchMatch,  // the soft background of the last search's matches in a document view
    Count
};
}  // namespace GuiColour

// Fills the palette from the colour settings ("GuiWindowBackgroundColour", ...), each read as
// "red,green,blue"; what is not set follows from the background: a dark scheme when its
// brightness is below 80, else a light one. `buttonFace` is the desktop's button colour.
void LoadGuiColours(PrefsManager& prefs, const Colour& buttonFace,
                    Colour (&colours)[GuiColour::Count]);

// A colour setting's value over a default: the leading number is red, the numbers after the
// first and second commas green and blue, each modulo 256; what is missing, and alpha, keep the
// default. No value (null) gives the default.
Colour ReadColourSetting(const char* value, const Colour& defaultColour);
