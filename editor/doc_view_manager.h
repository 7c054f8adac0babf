#pragma once

#include "editor/file_list_rows.h"
#include "gui/widget.h"
#include "platform/threads.h"
#include "platform/window_manager.h"

#include <memory>
#include <string>
#include <vector>

class DocView;
class Document;
class FileDialogRunner;
class Menu;
class StackingContainer;
class VScrollBar;

// Owns every open document and shows them as a file list grouped by folder. Exactly one view,
// the current one, sits in "DocContainerInner"; the others wait here. Keeps a most-recently-used
// order for switching with Ctrl held, sets the window title, and remembers the open files in
// opened_files.prj. It is the window's FileOpenHandler, so dropped and handed-over files open
// here. Main thread only, except the open queue, which the file dialog's thread fills.
class DocViewManager : public Widget, public FileOpenHandler
{
public:
    explicit DocViewManager(Widget* parent);
    ~DocViewManager() override;

    bool HasFocus() override;
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;
    void SetRect(int left, int top, int width, int height) override;
    void Advance() override;
    void Render() override;

    void OpenFileRequest(const char* path) override { Open(path); }

    // Opens the file, or finds it (reloading it when it changed), and makes it current. The
    // document's index, or -1 when it could not be opened.
    int Open(const char* path);
    // A new untitled document, made current; its index.
    int NewUntitled();
    // With `ask`, a modified document asks whether to save first. False when the user
    // cancelled or the save failed: the document then stays open.
    bool CloseDoc(int index, bool ask);
    // Reopens the file; without `force` only when it is modified or changed on disk.
    bool ReloadDoc(int index, bool force);
    bool Save(int index);
    bool SaveAs(int index, const char* path);
    bool SaveACopy(int index, const char* path);
    bool DeleteDoc(int index, bool ask);

    DocView* GetCurrentView();
    int NumDocs() const { return static_cast<int>(m_docs.size()); }
    Document& GetDocument(int index);
    const std::vector<FileListRow>& Rows() const { return m_rows; }

    void SaveOpenedFiles();
    void RestoreOpenedFiles();

    // What the window title says for the current document.
    std::string WindowTitle();

    // The only document is the untitled one made at start-up: the next file opened replaces it
    // while it has no changes.
    bool m_replaceUntitled = false;
    bool m_openSetChanged = false;
    std::string m_title;

private:
    struct Entry {
        std::unique_ptr<DocView> m_view;
        int m_stamp = 0;
    };

    // Document order, rows and the current document (doc_view_manager_list.cpp).
    int Insert(std::unique_ptr<DocView> view);
    void RebuildRows();
    int RowOf(int docIndex) const;
    void SetCurrent(int index);
    void MakeCurrent(int index);
    int MruIndex(int position) const;
    void CommitMruOrder();
    void PutIntoContainer(Widget* widget);
    void TakeOutOfContainer();
    StackingContainer* DocContainer();

    // Opening and closing (doc_view_manager_files.cpp).
    int OpenWithoutMakingCurrent(const char* path);
    int FindByPath(const std::string& path) const;
    int IndexOfView(const DocView* view) const;
    std::string CheckSaveTarget(const char* path);
    // A path typed by the user made absolute: "~/" is the user's home, and a relative path
    // lies in the current document's folder (the program's own folder means nothing to them).
    std::string TypedPath(const char* path);
    bool AskAndSaveBeforeQuit();
    void CloseSelected();
    void ForFolderOfAnchor(bool close);

    // Input and drawing (doc_view_manager_input.cpp, doc_view_manager_render.cpp).
    void HandleClicks();
    void OpenContextMenu();
    void AdvanceScrolling();
    void RenderPathLabel(int x, int y, int maxWidth, const std::string& text);
    int HitTestRow(int x, int y);
    std::string SelectedPaths(bool backslashes);

    // File dialogs (doc_view_manager_dialogs.cpp).
    void StartOpenDialog(const std::string& folder);
    void StartSaveDialog(int index, bool copy);
    void AdvanceOpenDocs();

    void UpdateWindowTitle();
    void RefreshLayout();

    std::vector<Entry> m_docs;  // sorted by folder, then file name, ignoring case
    std::vector<FileListRow> m_rows;
    int m_current = -1;
    int m_mruCounter = 0;
    int m_cyclePos = 0;
    int m_anchorRow = -1;
    float m_scroll = 0.0f;
    float m_scrollTarget = 0.0f;
    std::unique_ptr<Widget> m_blankWidget;
    std::unique_ptr<VScrollBar> m_scrollBar;
    std::unique_ptr<Menu> m_fileMenu;    // for a file row
    std::unique_ptr<Menu> m_folderMenu;  // for a folder row
    StackingContainer* m_container = nullptr;  // "DocContainerInner", found when first needed
    Widget* m_inContainer = nullptr;  // the view or blank widget now in it

    // Filled by the dialog thread, drained by Advance.
    CriticalSection m_openQueueLock;
    std::vector<std::string> m_openQueue;
    std::string m_pendingSavePath;  // from the save dialog
    bool m_pendingSaveIsCopy = false;
    std::unique_ptr<FileDialogRunner> m_dialog;
};

extern DocViewManager* g_docViewManager;
