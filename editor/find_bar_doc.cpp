// Find and replace in the current document, through the document finder.

#include "editor/find_bar.h"

#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/search_marks.h"
#include "gui/edit_box.h"
#include "gui/tick_box.h"

#include <cstdio>

namespace {

// A match is selected: scroll it into view with room round it.
void ShowMatch(DocView& view)
{
    view.SetCursorMargin(0.3f);
}

// The encoding of the document the find bar searches; a new document's when there is none.
Document::Encoding CurrentEncoding(DocView* view)
{
    return view ? view->GetDocument().m_encoding : Document::Encoding::Utf8;
}

}  // namespace

// Run afresh for each command, since the text, the ticks and the current document's encoding may
// all have changed since the last one. The message is reported on success as well as on failure.
bool FindBar::CompileSearchExpression()
{
    FindMessage message;
    const bool compiled = m_finder.Compile(m_findBox->GetText(), Options(),
                                           CurrentEncoding(CurrentView()), &message);
    Report(message);
    return compiled;
}

void FindBar::FindInDoc(bool directionInverse)
{
    // The key binding for FindInDoc can arrive in any mode; the two file modes ignore it.
    if (m_mode != FindBarMode::Find && m_mode != FindBarMode::Replace) {
        return;
    }
    DocView* view = CurrentView();
    if (!view || !CompileSearchExpression()) {
        return;
    }
    // The two flags cancel out: with Backwards ticked and directionInverse true, the search runs
    // forwards; with just one of them true, it runs backwards.
    const bool backwards = m_backwards->m_ticked != directionInverse;
    FindMessage message;
    const bool found =
        m_finder.FindNext(view->GetDocument(), backwards, m_wholeWord->m_ticked, &message);
    Report(message);
    if (found) {
        ShowMatch(*view);
    }
    // Comes after the search because the count names the selected match, which has just moved.
    UpdateMatchCount();
}

// The current view, in Replace mode once the find text compiles; null otherwise.
DocView* FindBar::ReplaceTarget()
{
    if (m_mode != FindBarMode::Replace) {
        return nullptr;
    }
    DocView* view = CurrentView();
    // The view is tested first, so nothing is compiled or reported when there is no document.
    return view && CompileSearchExpression() ? view : nullptr;
}

void FindBar::ReplaceInDoc()
{
    DocView* view = ReplaceTarget();
    if (!view) {
        return;
    }
    FindMessage message;
    const bool found =
        m_finder.Replace(view->GetDocument(), m_replaceBox->GetText(), Options(), &message);
    Report(message);
    if (found) {
        ShowMatch(*view);
    }
    // A replacement changes both the number of matches and the selected one, so the old count no
    // longer holds.
    UpdateMatchCount();
}

void FindBar::ReplaceAllInDoc()
{
    DocView* view = ReplaceTarget();
    if (!view) {
        return;
    }
    FindMessage message;
    m_finder.ReplaceAll(view->GetDocument(), m_replaceBox->GetText(), Options(), &message);
    Report(message);
    UpdateMatchCount();
}

// Counts with the expression m_finder last compiled and does not compile by itself. The text is
// cleared first, so each early return leaves the count blank instead of stale.
void FindBar::UpdateMatchCount()
{
    m_matchCountText.clear();
    DocView* view = CurrentView();
    // Set before the early return, so the marks follow the boxes even without a document or a
    // compiled expression.
    g_searchMarks.Set(m_findBox->GetText(), m_regex->m_ticked, m_matchCase->m_ticked,
                      m_wholeWord->m_ticked, CurrentEncoding(view));
    if (!view || !m_finder.IsCompiled()) {
        return;
    }
    int selected = 0;
    const int count = m_finder.CountMatches(view->GetDocument(), m_wholeWord->m_ticked, &selected);
    // A negative count means there is no number to show.
    if (count < 0) {
        return;
    }
    char text[64];
    // The position counts from 1, and 0 means that no match is selected. With 12 matches and the
    // third selected the text is "3 of 12", with none selected "12 matches", and a single one
    // gives "1 match".
    if (selected > 0) {
        std::snprintf(text, sizeof text, "%d of %d", selected, count);
    } else {
        std::snprintf(text, sizeof text, "%d %s", count, count == 1 ? "match" : "matches");
    }
    m_matchCountText = text;
}
