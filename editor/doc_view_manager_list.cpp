// The document order, the file list's rows, the current document and the most-recently-used
// order.

#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "gui/gui_manager.h"
#include "gui/stacking_container.h"
#include "lib/key_codes.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <algorithm>

namespace {

int RowHeight()
{
    return std::max(1, g_propFont.m_charHeight);
}

}  // namespace

// Puts the view at its sorted place and returns that index. An id of 0 asks for a new one, any
// other is kept. The stamp starts at 0, so the document ranks as least recent until it is made
// current.
int DocViewManager::Insert(std::unique_ptr<DocView> view, int id)
{
    std::vector<std::string> paths;
    paths.reserve(m_docs.size());
    for (Entry& entry : m_docs) {
        paths.emplace_back(entry.m_view->GetDocument().GetFilename());
    }
    const int index = FileListInsertPosition(paths, view->GetDocument().GetFilename());
    m_docs.insert(m_docs.begin() + index, Entry{std::move(view), 0, id != 0 ? id : ++m_lastId});
    // The entry at the insertion point moves up too: current 2 with an insert at 2 becomes 3. A
    // value of -1 is never changed.
    if (m_current >= index) {
        ++m_current;
    }
    m_replaceUntitled = false;
    RebuildRows();
    return index;
}

// The rows hold indices into m_docs, so they must be rebuilt after entries are added, removed or
// moved. References into m_rows don't survive this.
void DocViewManager::RebuildRows()
{
    std::vector<std::string> paths;
    paths.reserve(m_docs.size());
    for (Entry& entry : m_docs) {
        paths.emplace_back(entry.m_view->GetDocument().GetFilename());
    }
    m_rows = BuildFileListRows(paths, m_current, RowHeight());
    if (m_anchorRow >= static_cast<int>(m_rows.size())) {
        m_anchorRow = -1;
    }
}

int DocViewManager::RowOf(int docIndex) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].m_docIndex == docIndex) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

StackingContainer* DocViewManager::DocContainer()
{
    // The widget is looked up by name until it is found and then remembered, so callers must cope
    // with null before that.
    if (!m_container && g_guiManager) {
        m_container =
            dynamic_cast<StackingContainer*>(g_guiManager->GetWidgetByName("DocContainerInner"));
    }
    return m_container;
}

void DocViewManager::PutIntoContainer(Widget* widget)
{
    // Removing the old widget first keeps one at most on show. Without a container, m_inContainer
    // stays null.
    TakeOutOfContainer();
    StackingContainer* container = DocContainer();
    if (!container) {
        return;
    }
    widget->m_parent = container;
    container->AddChild(widget);
    m_inContainer = widget;
}

void DocViewManager::TakeOutOfContainer()
{
    StackingContainer* container = DocContainer();
    if (container && m_inContainer) {
        container->RemoveChild(m_inContainer->GetName());
    }
    m_inContainer = nullptr;
}

void DocViewManager::RefreshLayout()
{
    if (StackingContainer* container = DocContainer()) {
        container->SetRect(container->m_left, container->m_top, container->m_width,
                           container->m_height);
    }
}

// Shows a document and selects its row without stamping it, which lets a walk through the recent
// documents leave their order alone. An index out of range leaves no document current and the
// container empty.
void DocViewManager::SetCurrent(int index)
{
    TakeOutOfContainer();
    for (FileListRow& row : m_rows) {
        row.m_selected = false;
    }
    m_current = index;
    if (index < 0 || index >= NumDocs()) {
        m_current = -1;
        return;
    }
    const int row = RowOf(index);
    if (row >= 0) {
        m_rows[row].m_selected = true;
        m_anchorRow = row;
        const float h = static_cast<float>(RowHeight());
        const float y = h * static_cast<float>(row);
        // Scrolls only as far as needed to show the row. With a height of 100, rows of 16 and
        // target 0, row 9 lies at 144, beyond 84, so the target becomes 60.
        if (y < m_scrollTarget) {
            m_scrollTarget = y;
        } else if (y > static_cast<float>(m_height) + m_scrollTarget - h) {
            m_scrollTarget = y + h - static_cast<float>(m_height);
        }
    }
    DocView* view = m_docs[index].m_view.get();
    PutIntoContainer(view);
    RefreshLayout();
    if (g_guiManager) {
        g_guiManager->SetFocus(view);
    }
}

void DocViewManager::MakeCurrent(int index)
{
    SetCurrent(index);
    if (m_current >= 0) {
        // The counter only grows, so this stamp is higher than those given before.
        m_docs[m_current].m_stamp = ++m_mruCounter;
    }
}

int DocViewManager::MruIndex(int position) const
{
    if (m_docs.empty()) {
        return -1;
    }
    std::vector<int> order(m_docs.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    // Highest stamp first; the stable sort keeps documents with equal stamps in list order.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return m_docs[a].m_stamp > m_docs[b].m_stamp; });
    const int count = static_cast<int>(order.size());
    // The position wraps in both directions: with three documents, 3 gives the most recent and -1
    // the least recent.
    return order[((position % count) + count) % count];
}

// Switching with Ctrl held walks the order without stamping; letting go of Ctrl (or leaving
// the list) makes the document reached the most recent.
void DocViewManager::CommitMruOrder()
{
    // A stamp equal to the counter means the current document is already the most recent.
    if (m_current < 0 || m_docs[m_current].m_stamp == m_mruCounter) {
        return;
    }
    const bool controlWentDown = g_keyDowns[KeyCode::Ctrl] != 0;
    const bool controlHeld = g_keys[KeyCode::Ctrl] != 0;
    // A fresh press of Ctrl commits as well, so the next walk starts from the document reached by
    // the last one.
    if (controlWentDown || (!controlHeld && !HasFocus())) {
        m_docs[m_current].m_stamp = ++m_mruCounter;
        m_cyclePos = 0;
    }
}
