/*
 * Builds the search panel's controls and manages its mode, its visibility and which edit box is
 * current. SetMode chooses the boxes and height and then opens the bar, which fills the Find box
 * from the document and takes the focus. The bar keeps the focus on behalf of its boxes, so the
 * current box is tracked by index here and not by the GUI manager. Closing is a two-stage affair
 * while a file search runs: the first call only stops the search.
 */
#include "editor/find_bar.h"

#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/file_dialog_runner.h"
#include "editor/search_marks.h"
#include "editor/selection_text.h"
#include "gui/edit_box.h"
#include "gui/gui_manager.h"
#include "gui/icon_button.h"
#include "gui/status_bar.h"
#include "gui/text_button.h"
#include "gui/tick_box.h"
#include "lib/debug_utils.h"
#include "lib/regex.h"
#include "lib/string_utils.h"
#include "platform/windows_1252.h"

namespace {

std::unique_ptr<TickBox> MakeTickBox(const char* name, const char* label, int hotkeyIndex,
                                     Widget* owner)
{
    auto box = std::make_unique<TickBox>(name, owner);
    box->SetLabel(label);
    box->SetHotkey(hotkeyIndex);
    return box;
}

}  // namespace

FindBar::FindBar(Widget* parent)
    : Widget("FindBar", parent, 20, 22)
{
    m_matchCase = MakeTickBox("MatchCase", "Match case", 6, this);
    m_backwards = MakeTickBox("SearchBackwards", "Backwards", 0, this);
    m_wholeWord = MakeTickBox("WholeWordOnly", "Whole word only", 6, this);
    m_regex = MakeTickBox("RegularExpressions", "Regex", 4, this);
    m_openFilesOnly = MakeTickBox("SearchInOpenFiles", "Search open files only", 7, this);
    m_findBox = std::make_unique<EditBox>("FindEditBox", this);
    m_replaceBox = std::make_unique<EditBox>("ReplaceEditBox", this);
    m_filterBox = std::make_unique<EditBox>("FilePatternEditBox", this);
    m_pathBox = std::make_unique<EditBox>("PathEditBox", this);
    m_cdButton = std::make_unique<TextButton>("CdButton", this, ".", 0);
    m_browseButton = std::make_unique<TextButton>("BrowseButton", this, "...", -1);
    m_findNextButton = std::make_unique<TextButton>("FindNextButton", this, "Find Next", 0);
    m_replaceButton = std::make_unique<TextButton>("ReplaceButton", this, "Replace", 0);
    m_replaceAllButton = std::make_unique<TextButton>("ReplaceAllButton", this, "Replace All", 8);
    m_goButton = std::make_unique<TextButton>("GoButton", this, "Go", 0);
    m_closeButton = std::make_unique<IconButton>("CloseButton", "close_16x16.bmp", this);
    // These are plain pointers to boxes the bar owns through its other members, so the list must
    // never outlive or delete them.
    m_editBoxes = {m_findBox.get()};
    m_resizable = false;
    // Closed at every start, whatever the last run left.
    m_hiddenState = HiddenState::Hidden;
}

FindBar::~FindBar()
{
    // The search marks are global and would otherwise outlast the bar that closes them down.
    g_searchMarks.Clear();
}

bool FindBar::HasFocus()
{
    return g_guiManager && g_guiManager->m_focus == this;
}

// "EditBox" is an alias that follows the current box, so the same name can give a different widget
// after a Tab or a mode change.
Widget* FindBar::GetWidgetByName(const char* name)
{
    if (StringEqualsNoCase(name, "EditBox")) {
        return CurrentEditBox();
    }
    for (TickBox* box : {m_matchCase.get(), m_backwards.get(), m_wholeWord.get(), m_regex.get(),
                         m_openFilesOnly.get()}) {
        if (StringEqualsNoCase(name, box->GetName())) {
            return box;
        }
    }
    return Widget::GetWidgetByName(name);
}

// Null when the index lies outside the mode's list, so callers must check.
EditBox* FindBar::CurrentEditBox() const
{
    if (m_currentEditBox < 0 || m_currentEditBox >= static_cast<int>(m_editBoxes.size())) {
        return nullptr;
    }
    return m_editBoxes[static_cast<size_t>(m_currentEditBox)];
}

void FindBar::SetMode(int mode)
{
    // Tested before the cast because the number also indexes the table of heights below.
    if (mode < 0 || mode > 3) {
        ReleaseAssert(false, "Invalid mode passed to FindBar::SetMode");
        return;
    }
    m_mode = static_cast<FindBarMode>(mode);
    switch (m_mode) {
    case FindBarMode::Find:
        m_editBoxes = {m_findBox.get()};
        break;
    case FindBarMode::Replace:
        m_editBoxes = {m_findBox.get(), m_replaceBox.get()};
        break;
    case FindBarMode::FindInFiles:
        // In both file modes the path and filter boxes come last; EditBoxesInUse relies on this to
        // leave them out by shortening the count.
        m_editBoxes = {m_findBox.get(), m_pathBox.get(), m_filterBox.get()};
        break;
    case FindBarMode::ReplaceInFiles:
        m_editBoxes = {m_findBox.get(), m_replaceBox.get(), m_pathBox.get(), m_filterBox.get()};
        break;
    }
    // The new mode may have fewer boxes than the old one, so the former index could point past the
    // end. The height is set before OpenBar, which lays out the window.
    m_currentEditBox = 0;
    m_height = kModeHeights[mode];
    OpenBar();
}

DocView* FindBar::CurrentView()
{
    // Null both when there is no current view and when it is some other kind of widget.
    return dynamic_cast<DocView*>(GetCurrentDocView());
}

void FindBar::OpenBar()
{
    // Without a document view the Find box keeps its earlier text.
    if (DocView* view = CurrentView()) {
        Document& doc = view->GetDocument();
        std::string text;
        if (!GetSelectedText(doc, &text)) {
            text = doc.GetWordAt(doc.m_cursorX, doc.m_cursorY);
        }
        // The box holds UTF-8; a search turns it back into the document's bytes.
        if (doc.m_encoding == Document::Encoding::Windows1252) {
            text = Windows1252ToUtf8(text);
        }
        m_findBox->SetText(text.c_str());
    }
    if (g_guiManager) {
        g_guiManager->Show(GetName());
        // Shown by name only when the tree holds the bar; a bar on its own shows itself.
        Widget::Show(GetName());
        g_guiManager->m_focus = this;
        g_guiManager->LayOutFromWindow();
    }
}

void FindBar::CloseBar()
{
    // Returns with the bar still showing, so a second call is needed to hide it after a running
    // search was stopped.
    if (IsBusy()) {
        StopFilesSearch();
        return;
    }
    if (!IsHidden()) {
        Hide();
    }
    m_matchCountText.clear();
    g_searchMarks.Clear();
    if (g_guiManager) {
        // Focus that has already moved to another widget is left there.
        if (g_guiManager->m_focus == this) {
            g_guiManager->m_focus = GetCurrentDocView();
        }
        g_guiManager->LayOutFromWindow();
    }
}

int FindBar::EditBoxesInUse() const
{
    int count = kEditBoxCounts[static_cast<int>(m_mode)];
    if (InFileMode() && m_openFilesOnly->m_ticked) {
        // Searching open files needs neither path nor filter, so finding goes from 3 boxes to 1
        // and replacing from 4 to 2.
        count -= 2;
    }
    return count;
}

void FindBar::SelectNextEditBox(bool forward)
{
    const int count = EditBoxesInUse();
    const int previous = m_currentEditBox;
    // Stepping back adds count - 1 to avoid a negative remainder: with 3 boxes, 0 goes to (0 + 2)
    // % 3 = 2. The modulo also brings an index back into range when the count has shrunk, as 3
    // going forward with 2 boxes gives 0.
    m_currentEditBox = (m_currentEditBox + (forward ? 1 : count - 1)) % count;
    if (m_currentEditBox != previous && g_guiManager) {
        // The boxes take typing through the bar, which holds the focus for them.
        g_guiManager->m_focus = this;
    }
}

FindOptions FindBar::Options() const
{
    FindOptions options;
    options.matchCase = m_matchCase->m_ticked;
    options.backwards = m_backwards->m_ticked;
    options.wholeWord = m_wholeWord->m_ticked;
    options.regularExpression = m_regex->m_ticked;
    return options;
}

void FindBar::Report(const FindMessage& message)
{
    if (message.text.empty() || !g_statusBar) {
        return;
    }
    if (message.error) {
        // The text goes through "%s" because it may hold percent signs, which must not be read as
        // format directives.
        g_statusBar->ShowError("%s", message.text.c_str());
    } else {
        g_statusBar->ShowMessage("%s", message.text.c_str());
    }
}
