#pragma once

#include "e2e/editor_on_x.h"

#include <cstdint>
#include <string>
#include <vector>

// Where a results view draws its lines: line 0's band, the cursor's line after a search or
// after output.
struct ResultLines {
    int top = -1;  // the band's first row, one below the view's top
    int height = 0;
    int left = 0;
    int right = 0;

    bool IsFound() const { return height > 0; }
    // The rows of a line's text, as the view draws and hit-tests it.
    int LineTop(int line) const { return top - 1 + line * height; }
    int LineMiddle(int line) const { return LineTop(line) + height / 2; }
};

// An editor whose results views (the search results and the Python output) are read from the
// screen: the current-line band is given a colour found nowhere else but in the document's own
// band above, and the splitter leaves room for a dozen lines of results.
class ResultsViewOnX : public EditorOnX
{
protected:
    void SetUp() override;

    // Reads the window, finds the results view's lines in it and tells whether the line shows
    // text; false while the window cannot be read or shows no results view.
    bool ReadResults(int line);
    // The lowest band of rows filled across with the band colour: the results view's.
    ResultLines FindResultLines() const;
    // Whether the line shows text: pixels, inside the view's frame, unlike its background at
    // the right edge.
    bool ShowsText(int line) const;
    uint32_t PixelAt(int x, int y) const;
    void DoubleClickResult(int line);

    std::vector<uint32_t> m_screen;
    ResultLines m_lines;
};
