#pragma once

#include "editor/file_list_rows.h"
#include "gui/widget.h"
#include "platform/window_manager.h"
#include "system/threads.h"

#include <memory>
#include <optional>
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
    // The document's id, which is never reused.
    int OpenFileToWaitFor(const char* path) override;
    bool IsDocumentOpen(int document) const override { return IndexOfId(document) >= 0; }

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
    // The index of the open document with this full path (ignoring case), or -1.
    int FindByPath(const std::string& path) const;
    // Makes the document current with a new most-recently-used stamp.
    void MakeCurrent(int index);
    int NumDocs() const { return static_cast<int>(m_docs.size()); }
    Document& GetDocument(int index);
    const std::vector<FileListRow>& Rows() const { return m_rows; }

    void SaveOpenedFiles();
    void RestoreOpenedFiles();
    // The save question for every unsaved document before the program ends. False when the
    // quit must not go ahead now: the user cancelled, a save failed, or an untitled document
    // waits for its name (the quit goes on once it has one).
    bool AskAndSaveBeforeQuit();

    // A save waits for the user to name the file (in the chooser or on the command line).
    bool IsAskingForName() const { return m_pendingSave.has_value(); }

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
        int m_id = 0;  // never reused, so a question still open finds its document or none
    };

    // What a save that waits for the user to name the file was part of. Once the document is
    // saved under the name, the close, the closing of several documents or the quit goes on
    // with its next question; a cancelled name stops it.
    enum class AfterNaming { Nothing, CloseAll, CloseList, Quit };
    struct PendingSave {
        int m_docId = 0;
        bool m_copy = false;
        bool m_onCommandLine = false;  // asked on the command line rather than in a chooser
        bool m_closeDoc = false;       // it answered "Save changes to": the document closes then
        AfterNaming m_then = AfterNaming::Nothing;
        std::vector<int> m_closeNext;  // for CloseList, the documents still to close
    };

    // Document order, rows and the current document (doc_view_manager_list.cpp).
    // `id` keeps a document's identity when it is inserted again under a new name.
    int Insert(std::unique_ptr<DocView> view, int id = 0);
    void RebuildRows();
    int RowOf(int docIndex) const;
    void SetCurrent(int index);
    int MruIndex(int position) const;
    void CommitMruOrder();
    void PutIntoContainer(Widget* widget);
    void TakeOutOfContainer();
    StackingContainer* DocContainer();

    // Opening and closing (doc_view_manager_files.cpp).
    int OpenWithoutMakingCurrent(const char* path);
    int IndexOfId(int id) const;
    std::vector<int> IdsOf(const std::vector<int>& indices) const;
    std::string CheckSaveTarget(const char* path);
    // A path typed by the user made absolute: "~/" is the user's home, and a relative path
    // lies in the folder of the document at `index` (the program's own folder means nothing
    // to them).
    std::string TypedPath(const char* path, int index);
    void CloseAll();
    // Closes the documents with the save question; one that waits for its name holds the
    // rest back until it is saved.
    void CloseList(const std::vector<int>& ids);
    void CloseSelected();
    // Reloads the documents whose file changed on disk.
    void ReloadList(const std::vector<int>& ids);
    std::vector<int> SelectedDocs() const;
    std::vector<int> DocsOfAnchorFolder() const;

    // Input and drawing (doc_view_manager_input.cpp, doc_view_manager_render.cpp).
    void HandleClicks();
    void OpenContextMenu();
    void AdvanceScrolling();
    void RenderPathLabel(int x, int y, int maxWidth, const std::string& text);
    int HitTestRow(int x, int y);
    std::string SelectedPaths(bool backslashes);

    // File dialogs (doc_view_manager_dialogs.cpp).
    void StartOpenDialog(const std::string& folder);
    // Asks for the name the document at `index` is saved under. True when the question is
    // open (already open for this document counts): m_pendingSave then describes it.
    bool StartSaveDialog(int index, bool copy);
    // The name arrived, or the user cancelled: saves the document that asked for it,
    // whichever is current now, and goes on with what the save was part of.
    void FinishPendingSave(bool cancelled, const std::string& path = std::string());
    bool WaitsForName(int id) const { return m_pendingSave && m_pendingSave->m_docId == id; }
    void AdvanceOpenDocs();

    void UpdateWindowTitle();
    void RefreshLayout();

    std::vector<Entry> m_docs;  // sorted by folder, then file name, ignoring case
    std::vector<FileListRow> m_rows;
    int m_current = -1;
    int m_mruCounter = 0;
    int m_lastId = 0;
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
    std::string m_chosenSavePath;  // from the save dialog
    std::unique_ptr<FileDialogRunner> m_dialog;
    // Main thread only: the save waiting for the user's name, if any.
    std::optional<PendingSave> m_pendingSave;
};

extern DocViewManager* g_docViewManager;
