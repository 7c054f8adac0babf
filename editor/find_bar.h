#pragma once

#include "editor/document_finder.h"
#include "gui/widget.h"
#include "search/files_search_job.h"

#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class DocView;
class EditBox;
class FileDialogRunner;
class IconButton;
class Regex;
class SearchResultsSink;
class TextButton;
class TickBox;

enum class FindBarMode { Find = 0, Replace = 1, FindInFiles = 2, ReplaceInFiles = 3 };

// The panel, hidden until asked for, at the head of the documents, in which the user finds
// and replaces in the current document or in files on disk. The file modes run a little each
// frame (busy) until the walk ends or the user stops it, and write what they find to the
// results view "SearchResultsView". Reached as "FindBar".
class FindBar : public Widget
{
public:
    explicit FindBar(Widget* parent);
    ~FindBar() override;

    bool HasFocus() override;
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;
    void SetRect(int left, int top, int width, int height) override;
    // The bar, its tick boxes by name, and "EditBox" for the current edit box.
    Widget* GetWidgetByName(const char* name) override;
    void Advance() override;
    void Render() override;

    // A mode outside 0..3 is a fatal assertion and changes nothing. Opens the bar.
    void SetMode(int mode);
    // The Find box takes the current document's selection, or the word at its cursor; the
    // bar shows and takes the focus.
    void OpenBar();
    // Stops a running file search; otherwise hides the bar and gives the focus back to the
    // current document view.
    void CloseBar();
    // Moves the current edit box on or back, wrapping round the mode's boxes (those in use).
    void SelectNextEditBox(bool forward);

    bool CompileSearchExpression();
    void FindInDoc(bool directionInverse);
    void ReplaceInDoc();
    void ReplaceAllInDoc();

    // Find or replace in files: the walk and the work on each file run on a thread of their
    // own (FilesSearchJob); each frame the bar writes what it found to the results view.
    void StartFilesSearch();
    // Checks the File filter box's globs, reporting those that do not compile; an empty box
    // becomes "*".
    void UpdateFilterList();
    // One file's findings each; the walk's end writes the totals. False when there was nothing
    // to write yet, or the search is over.
    bool FindInFilesStep();
    bool ReplaceInFilesStep();
    // Waits for the file in hand, writes what was found so far and "Stopped".
    void StopFilesSearch();
    bool IsBusy() const { return m_job != nullptr; }

    FindBarMode GetMode() const { return m_mode; }
    EditBox* CurrentEditBox() const;
    // "3 of 17" after a search in the document; empty before one.
    const std::string& MatchCountText() const { return m_matchCountText; }

    std::unique_ptr<TickBox> m_matchCase;
    std::unique_ptr<TickBox> m_backwards;
    std::unique_ptr<TickBox> m_wholeWord;
    std::unique_ptr<TickBox> m_regex;
    std::unique_ptr<TickBox> m_openFilesOnly;
    std::unique_ptr<EditBox> m_findBox;
    std::unique_ptr<EditBox> m_replaceBox;
    std::unique_ptr<EditBox> m_filterBox;
    std::unique_ptr<EditBox> m_pathBox;
    std::unique_ptr<TextButton> m_cdButton;
    std::unique_ptr<TextButton> m_browseButton;
    std::unique_ptr<TextButton> m_findNextButton;
    std::unique_ptr<TextButton> m_replaceButton;
    std::unique_ptr<TextButton> m_replaceAllButton;
    std::unique_ptr<TextButton> m_goButton;
    std::unique_ptr<IconButton> m_closeButton;

    FindBarMode m_mode = FindBarMode::Find;
    std::vector<EditBox*> m_editBoxes;  // the mode's boxes in Tab order
    int m_currentEditBox = 0;
    std::unique_ptr<FilesSearchJob> m_job;  // set while busy
    std::deque<FileFindings> m_findings;    // taken from the job, not yet written
    std::string m_searchRoot;
    int m_filesInPath = 0;
    int m_filesMatched = 0;
    int m_filesWithHits = 0;
    int m_totalHits = 0;
    DocumentFinder m_finder;

private:
    // The folder browser runs on a thread of its own; the folder it hands over waits here until
    // the frame that sees it finished takes it (an empty path: cancelled or failed).
    std::mutex m_browsedLock;
    std::optional<std::string> m_browsed;
    std::string m_browseStart;
    std::unique_ptr<FileDialogRunner> m_browser;

    static constexpr int kModeHeights[4] = {48, 48, 70, 92};
    static constexpr int kEditBoxCounts[4] = {1, 2, 3, 4};

    bool InFileMode() const { return m_mode >= FindBarMode::FindInFiles; }
    // The number of edit boxes Tab goes through: fewer while only open files are searched.
    int EditBoxesInUse() const;
    FindOptions Options() const;
    // The status bar message of an operation, if it has one.
    static void Report(const FindMessage& message);
    // The current document view and its document; null without one.
    static DocView* CurrentView();
    DocView* ReplaceTarget();
    // Recounts the matches for "3 of 17".
    void UpdateMatchCount();
    char* HandleBusyCommand(const char* command);
    void Browse();
    // Puts the finished browser's answer into the Path box.
    void TakeBrowsedFolder();
    void TakeBrowsedFolderLocked();
    void SetPathToCurrentFolder();

    // Layout and drawing.
    void LayOutTickRow(int top, int right, std::initializer_list<TickBox*> rightToLeft);
    void AdvanceChildren();
    void TakeClickedEditBox();
    std::string StopKeyName() const;

    // The results view, which must exist while busy.
    SearchResultsSink* Results() const;
    void AddResult(const std::string& text, const char* path = nullptr, int lineNumber = -1) const;
    bool FilesStep(bool replacing);
    void FinishFilesSearch();
    // Write one file's findings; the number of matching lines or replacements (-1 for a file
    // that could not be read).
    int SearchOneFile(const FileFindings& findings);
    int ReplaceInOneFile(const FileFindings& findings);
    // How a file is named in the results: its path under the searched folder.
    std::string ShownPath(const std::string& path) const;

    std::string m_matchCountText;
};
