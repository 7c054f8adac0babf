/*
 * Sets up and tears down the list of open documents and runs its regular step. The constructor
 * registers the object with the window and the GUI, which from then on call back into it, and the
 * destructor takes those registrations away again. Each Advance first saves a changed set of open
 * files, then opens what the file dialog queued, and only then looks at whether the area is empty,
 * at input, title and scrolling. The title and the current view are both derived from m_current,
 * so a document switched earlier in the step already shows in the title.
 */
#include "editor/doc_view_manager.h"

#include "command/command_result.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager_menus.h"
#include "editor/file_dialog_runner.h"
#include "gui/gui_manager.h"
#include "gui/menu.h"
#include "gui/stacking_container.h"
#include "gui/vscroll_bar.h"
#include "lib/profile_section.h"
#include "lib/string_utils.h"
#include "platform/clipboard.h"
#include "platform/font.h"

#include <cstdlib>
#include <cstring>

// Set by the constructor; the destructor clears it only while it still points to the object being
// destroyed.
DocViewManager* g_docViewManager = nullptr;

namespace {

// Stands in the document area while no document is open; it paints the area so that nothing
// drawn there before (a closed view, a menu) stays on screen.
class BlankDocArea : public Widget
{
public:
    BlankDocArea() : Widget("BLANK_FOR_DOCVIEW_MANAGER", nullptr, 20, 20) {}

    void Render() override
    {
        if (g_guiManager) {
            g_guiManager->FillBackground(m_left, m_top, m_width, m_height, false);
        }
    }
};

// Taking the table by reference lets N follow from its size, so a new entry needs no count changed
// here. Items keep the order of the table.
template <size_t N>
std::unique_ptr<Menu> BuildContextMenu(const char* title,
                                       const DocViewManagerMenuEntry (&entries)[N], Widget* owner)
{
    auto menu = std::make_unique<Menu>(title, owner);
    for (const DocViewManagerMenuEntry& entry : entries) {
        menu->AddItem(entry.m_label, "DocViewManager", entry.m_command, entry.m_arguments,
                      entry.m_underline);
    }
    return menu;
}

}  // namespace

DocViewManager::DocViewManager(Widget* parent)
    : Widget("DocViewManager", parent, 120, 20),
      m_blankWidget(std::make_unique<BlankDocArea>()),
      m_scrollBar(std::make_unique<VScrollBar>(this)),
      m_fileMenu(BuildContextMenu("DVM File Context Menu", kFileContextMenu, this)),
      m_folderMenu(BuildContextMenu("DVM Dir Context Menu", kFolderContextMenu, this))
{
    // The lower bound keeps the wheel step above zero while the font has no height: a height of 16
    // gives 480, a height of 0 gives 30.
    m_scrollBar->m_wheelStep = 30 * std::max(1, g_propFont.m_charHeight);
    g_docViewManager = this;
    if (g_windowManager) {
        g_windowManager->m_fileOpenHandler = this;
    }
    if (g_guiManager) {
        // The callback captures `this`, so it must not outlive the manager; the destructor resets
        // it.
        g_guiManager->m_currentDocView = [this]() -> Widget* { return GetCurrentView(); };
    }
}

// The container and the rest of the tree may be gone already: the views are only destroyed.
DocViewManager::~DocViewManager()
{
    // The dialog's callback writes to the queue and lock of this object, so the runner goes first.
    m_dialog.reset();
    if (g_docViewManager == this) {
        g_docViewManager = nullptr;
    }
    if (g_windowManager && g_windowManager->m_fileOpenHandler == this) {
        g_windowManager->m_fileOpenHandler = nullptr;
    }
    if (g_guiManager) {
        g_guiManager->m_currentDocView = nullptr;
        // The main layout's quit questions are asked of this manager.
        g_guiManager->m_confirmQuit = nullptr;
        // A focused view in the container is about to be destroyed with m_docs, and the focus
        // would be left pointing at freed memory.
        if (g_guiManager->m_focus && g_guiManager->m_focus->m_parent == m_container) {
            g_guiManager->m_focus = nullptr;
        }
    }
}

bool DocViewManager::HasFocus()
{
    return g_guiManager && g_guiManager->m_focus == this;
}

// Null when no document is current, which callers have to check.
DocView* DocViewManager::GetCurrentView()
{
    if (m_current < 0 || m_current >= NumDocs()) {
        return nullptr;
    }
    return m_docs[m_current].m_view.get();
}

// The index is not checked: it must lie between 0 and NumDocs() - 1.
Document& DocViewManager::GetDocument(int index)
{
    return m_docs[index].m_view->GetDocument();
}

void DocViewManager::SetRect(int left, int top, int width, int height)
{
    Widget::SetRect(left, top, width, height);
    // 15 stands in until the bar has a width of its own. The total is measured in pixels, like the
    // page: 12 rows of height 16 make 192.
    const int barWidth = m_scrollBar->m_width > 0 ? m_scrollBar->m_width : 15;
    const int rowHeight = std::max(1, g_propFont.m_charHeight);
    m_scrollBar->SetRect(left + width - barWidth, top, barWidth, height);
    m_scrollBar->SetTotal(static_cast<int>(m_rows.size()) * rowHeight);
    m_scrollBar->SetPage(height);
    m_scrollBar->SetPosition(static_cast<int>(m_scrollTarget));
}

// The marks follow the name after one space: a document both modified and changed on disk reads
// "[notes.txt *!]", an untouched one "[notes.txt]".
std::string DocViewManager::WindowTitle()
{
    DocView* view = GetCurrentView();
    if (!view) {
        return "Scrivlet";
    }
    Document& doc = view->GetDocument();
    std::string title = std::string("Scrivlet - [") + doc.GetFilename();
    const bool modified = doc.IsModified();
    const bool changed = doc.IsChangedOnDisk();
    if (modified || changed) {
        title += " ";
        title += modified ? "*" : "";
        title += changed ? "!" : "";
    }
    return title + "]";
}

void DocViewManager::UpdateWindowTitle()
{
    ProfileSection section("UpdateWindowTitle");
    std::string title = WindowTitle();
    // Runs at every advance, so the window is only told when the text differs from the last one.
    if (title != m_title) {
        m_title = std::move(title);
        if (g_windowManager) {
            g_windowManager->SetTitle(m_title.c_str());
        }
    }
}

void DocViewManager::Advance()
{
    ProfileSection section("DocViewManager");
    // Several changes between two advances cost one save. A flag set later in this step waits for
    // the next advance.
    if (m_openSetChanged) {
        SaveOpenedFiles();
        m_openSetChanged = false;
    }
    AdvanceOpenDocs();
    // Checked after AdvanceOpenDocs, so a file opened in this step keeps the blank area away. The
    // second condition makes the swap happen once rather than at every advance; the focus moves
    // here because there is no view left to hold it.
    if (m_docs.empty() && m_inContainer != m_blankWidget.get()) {
        PutIntoContainer(m_blankWidget.get());
        RefreshLayout();
        if (g_guiManager) {
            g_guiManager->SetFocus(this);
        }
    }
    HandleClicks();
    CommitMruOrder();
    UpdateWindowTitle();
    OpenContextMenu();
    AdvanceScrolling();
}
