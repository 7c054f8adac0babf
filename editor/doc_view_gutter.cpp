// The gutter left of the text: bookmarks, breakpoints and the debugger's current line.

#include "editor/doc_view.h"

#include "document/document.h"
#include "editor/breakpoints_manager.h"
#include "editor/file_marks.h"
#include "editor/gutter_marks.h"
#include "gui/gui_manager.h"
#include "gui/scoped_clip.h"
#include "lib/profile_section.h"
#include "lib/string_utils.h"
#include "platform/drawing.h"
#include "platform/resource_manager.h"
#include "platform/texture.h"

#include <string>

namespace {

// The caller's pointer is the cache, filled by the first call that finds the icon. A lookup that
// fails leaves it null, so the next draw tries again, and callers test the result before drawing.
Texture* Icon(Texture*& cached, const char* name)
{
    if (!cached && g_resourceManager) {
        cached = g_resourceManager->GetTexture(name);
    }
    return cached;
}

// Every marked line of the file from `first` to `last`, asking the store for one at a time.
template <class Draw>
void ForEachMark(const FileMarksStore* store, const char* path, int first, int last, Draw draw)
{
    if (!store) {
        return;
    }
    // A mark on `last` ends the walk at once, so the store is not asked for an inverted range:
    // with `last` 40 and a mark on 40 there is no search from 41 to 40.
    for (int line = store->FindNext(path, first, last); line >= 0;
         line = line < last ? store->FindNext(path, line + 1, last) : -1) {
        draw(line);
    }
}

}  // namespace

void DocView::DrawGutter(bool focused)
{
    ProfileSection section("Gutter");
    ScopedClip clip(m_left, m_top, m_width, m_height);
    const Colour white{255, 255, 255, 255};
    Colour colour =
        g_guiManager->m_colours[focused ? GuiColour::FocusedBackground : GuiColour::Background];
    // The second blend below starts from this already blended colour, so the dividing line stands
    // out from the fill in both the focused and the unfocused state.
    colour.Blend(white, 0.09f);
    DrawFilledBox(m_left, m_top + 1, m_gutterWidth, m_height - 2, colour);
    colour.Blend(white, 0.15f);
    DrawVLine(m_left + m_gutterWidth, m_top + 1, m_height - 1, colour);
    DrawGutterIcons();
}

void DocView::DrawGutterIcons()
{
    const int first = static_cast<int>(m_vScroll / m_lineHeight);
    const int last = static_cast<int>((m_vScroll + m_height) / m_lineHeight + 1);
    const char* path = m_doc->GetFilename();
    const auto lineTop = [this](int line) {
        return static_cast<int>(m_top - m_vScroll + static_cast<double>(line) * m_lineHeight);
    };

    if (Texture* bookmark = Icon(m_bookmarkIcon, "data/icons/bookmark.bmp")) {
        ForEachMark(g_bookmarks, path, first, last,
                    [&](int line) { bookmark->Draw(m_left + 1, lineTop(line)); });
    }
    // Without a breakpoint store the icon is not even requested.
    Texture* breakpoint = g_breakpoints ? Icon(m_breakpointIcon, "data/icons/breakpoint.bmp")
                                        : nullptr;
    if (breakpoint) {
        ForEachMark(g_breakpoints, path, first, last,
                    [&](int line) { breakpoint->Draw(m_left + 2, lineTop(line) + 1); });
    }

    std::string pausedFile;
    int pausedLine = 0;
    // The callback has to run before the comparisons, since it fills in the file and line they
    // test. `last` can lie below the end of a short document, hence the separate check against its
    // number of lines.
    if (g_debuggerPausedAt && g_debuggerPausedAt(&pausedFile, &pausedLine) &&
        StringEqualsNoCase(pausedFile.c_str(), path) && pausedLine >= first &&
        pausedLine <= last && pausedLine < GetDocument().GetNumLines()) {
        if (Texture* arrow = Icon(m_currentLineIcon, "data/icons/yellow_arrow.bmp")) {
            arrow->Draw(m_left + 2, lineTop(pausedLine) + 1);
        }
    }
}
