// Find and replace in files: the walk over the files, the file-name filters, the counters and
// the lines written to the results view.

#include "editor/find_bar.h"

#include "document/document.h"
#include "editor/doc_view_manager.h"
#include "editor/search_results_sink.h"
#include "gui/edit_box.h"
#include "gui/gui_manager.h"
#include "gui/status_bar.h"
#include "gui/tick_box.h"
#include "lib/debug_utils.h"
#include "lib/string_utils.h"
#include "search/file_name_filter.h"
#include "system/file_helpers.h"

#include <cstring>

namespace {

// Used both to show the view and to look it up, so the two must agree with the widget's registered
// name.
constexpr char kResultsViewName[] = "SearchResultsView";

std::string Counted(const char* before, int count, const char* after)
{
    return before + std::to_string(count) + after;
}

// The files of the open documents, searched on disk as last saved; untitled ones have none.
std::vector<std::string> OpenFilePaths()
{
    std::vector<std::string> paths;
    for (int index = 0; g_docViewManager && index < g_docViewManager->NumDocs(); ++index) {
        const FilePath& path = g_docViewManager->GetDocument(index).m_path;
        // Both parts are needed, and they are joined as they stand, so the directory has to bring
        // its own trailing slash.
        if (!path.m_directory.empty() && !path.m_filename.empty()) {
            paths.push_back(path.m_directory + path.m_filename);
        }
    }
    return paths;
}

}  // namespace

// Looked up at each use and not kept, so a view that has gone gives null instead of a stale
// pointer. A widget of that name that is no SearchResultsSink gives null too.
SearchResultsSink* FindBar::Results() const
{
    if (!g_guiManager) {
        return nullptr;
    }
    return dynamic_cast<SearchResultsSink*>(g_guiManager->GetWidgetByName(kResultsViewName));
}

// Without a results view the line is dropped, so callers need not test for one.
void FindBar::AddResult(const std::string& text, const char* path, int lineNumber) const
{
    if (SearchResultsSink* results = Results()) {
        results->AddLine(text.c_str(), path, lineNumber);
    }
}

// Gathers everything the search needs into a request, which the job then owns, and resets the
// counters that FilesStep adds to. The bar becomes busy only at the end, when a started job is put
// into m_job; each earlier return leaves it idle.
void FindBar::StartFilesSearch()
{
    if (!CompileSearchExpression() || !g_guiManager) {
        return;
    }
    // Shown first, so that the lookup below has a view to find.
    g_guiManager->Show(kResultsViewName);
    SearchResultsSink* results = Results();
    ReleaseAssert(results != nullptr, "FindBar::FindInFiles: search results window not found");
    if (!results) {
        return;
    }
    results->Clear();

    FilesSearchRequest request;
    std::string heading = m_mode == FindBarMode::FindInFiles ? "Searching in " : "Replacing in ";
    if (m_openFilesOnly->m_ticked) {
        heading += "open files";
        // An empty root also tells SearchOneFile and ShownPath that open files are being searched,
        // so paths are written in full.
        m_searchRoot.clear();
        request.source = std::make_unique<FileListSource>(OpenFilePaths());
    } else {
        m_searchRoot = m_pathBox->GetText();
        // ShownPath compares file paths with this root character by character, so it is stored in
        // its normalised form.
        NormalisePath(m_searchRoot);
        // Must run before the filter text is read, because it turns an empty box into "*".
        UpdateFilterList();
        request.filterText = m_filterBox->GetText();
        heading += m_searchRoot + "/...";
        auto source = std::make_unique<FolderFileSource>(m_searchRoot);
        // On an error the request keeps no source. The error line and the heading are still
        // written, and the method then leaves without starting a job.
        if (const char* error = source->GetError()) {
            AddResult(error);
        } else {
            request.source = std::move(source);
        }
    }
    AddResult(heading);
    if (!request.source) {
        return;
    }
    request.findText = m_findBox->GetText();
    request.regularExpression = m_regex->m_ticked;
    request.matchCase = m_matchCase->m_ticked;
    request.wholeWord = m_wholeWord->m_ticked;
    request.replacing = m_mode == FindBarMode::ReplaceInFiles;
    request.replacement = m_replaceBox->GetText();
    // A file that is not UTF-8 is searched as Windows-1252.
    if (const std::string bytes = FindTextInWindows1252(request.findText);
        bytes != request.findText) {
        // Set only when the bytes differ. "abc" is the same in both encodings and needs no second
        // form, while "é" is the two bytes C3 A9 in UTF-8 and the single byte E9 in Windows-1252.
        request.singleByteFindText = bytes;
    }
    if (const std::string bytes = FindTextInWindows1252(request.replacement);
        bytes != request.replacement) {
        request.singleByteReplacement = bytes;
    }
    m_filesInPath = 0;
    m_filesMatched = 0;
    m_filesWithHits = 0;
    m_totalHits = 0;
    m_findings.clear();
    // The expression compiled above, so it compiles for the job too; the filter's faults were
    // reported by UpdateFilterList.
    auto job = std::make_unique<FilesSearchJob>();
    std::string error;
    std::vector<std::string> filterErrors;
    // The job is handed to m_job only once it runs, so a failed start does not leave the bar busy.
    if (job->Start(std::move(request), &error, &filterErrors)) {
        m_job = std::move(job);
    }
}

// The filter built here serves only to report faults in the text; the job gets the text itself.
// The default is written into the box, so the user sees what is being matched.
void FindBar::UpdateFilterList()
{
    if (m_filterBox->GetText().empty()) {
        m_filterBox->SetText("*");
    }
    FileNameFilter filter;
    std::vector<std::string> errors;
    filter.Set(m_filterBox->GetText(), &errors);
    for (const std::string& error : errors) {
        if (g_statusBar) {
            g_statusBar->ShowError("%s", error.c_str());
        }
    }
}

bool FindBar::FindInFilesStep()
{
    return FilesStep(false);
}

bool FindBar::ReplaceInFilesStep()
{
    return FilesStep(true);
}

// Writes the findings of at most one file, so Advance can check its time between files. True means
// a file was written; false means that nothing was waiting or that the search has just ended, and
// in that case m_job is already gone.
bool FindBar::FilesStep(bool replacing)
{
    // The job is asked for more only when the last batch is used up, which also keeps files in the
    // order they were handed over.
    if (m_findings.empty()) {
        m_job->Take(&m_findings);
    }
    if (m_findings.empty()) {
        if (m_job->IsFinished()) {
            FinishFilesSearch();
        }
        return false;
    }
    // Moved out before pop_front destroys the element.
    const FileFindings findings = std::move(m_findings.front());
    m_findings.pop_front();
    const int hits = replacing ? ReplaceInOneFile(findings) : SearchOneFile(findings);
    // SearchOneFile returns -1 for a file it could not search, so the test is for more than zero.
    if (hits > 0) {
        ++m_filesWithHits;
    }
    return true;
}

void FindBar::FinishFilesSearch()
{
    // The job's counts are copied before the job is destroyed.
    m_filesInPath = m_job->FilesInPath();
    m_filesMatched = m_job->FilesMatched();
    m_job.reset();
    // Still the mode the search began in, since HandleCommand refuses setMode while the bar is
    // busy.
    const bool finding = m_mode == FindBarMode::FindInFiles;
    AddResult("");
    AddResult(Counted("Path contained ", m_filesInPath, " files"));
    AddResult(Counted("Filter matched ", m_filesMatched, " files"));
    if (finding) {
        AddResult(Counted("Match found in ", m_filesWithHits, " files\n"));
        AddResult(Counted("Total of ", m_totalHits, " matches found"));
    } else {
        AddResult(Counted("Replacements made in ", m_filesWithHits, " files\n"));
        AddResult(Counted("Total of ", m_totalHits, " replacements made"));
    }
    if (SearchResultsSink* results = Results()) {
        // Back to the top, so the list is read from its heading.
        results->SetCursor(0, 0, false);
    }
}

// The order matters: stop the job, take what it had finished, write that, then destroy it. No
// totals follow, only "Stopped".
void FindBar::StopFilesSearch()
{
    if (!IsBusy()) {
        return;
    }
    SearchResultsSink* results = Results();
    ReleaseAssert(results != nullptr, "FindBar::FindInFiles: search results window not found");
    // What was done before the stop is written: a file already rewritten must be listed.
    m_job->Stop();
    m_job->Take(&m_findings);
    // With findings waiting, FilesStep does not ask the job for more and cannot reach
    // FinishFilesSearch. Each call removes one entry, so the loop ends.
    while (!m_findings.empty()) {
        FilesStep(m_mode == FindBarMode::ReplaceInFiles);
    }
    m_job.reset();
    AddResult("");
    AddResult("Stopped");
}

// With the root "/src", "/src/a/b.cpp" becomes "a/b.cpp". "/src2/a.cpp" stays whole, because the
// character after the root is not a slash. The size test comes first, so that this character
// exists.
std::string FindBar::ShownPath(const std::string& path) const
{
    if (!m_searchRoot.empty() && path.size() > m_searchRoot.size() &&
        path.compare(0, m_searchRoot.size(), m_searchRoot) == 0 &&
        path[m_searchRoot.size()] == '/') {
        return path.substr(m_searchRoot.size() + 1);
    }
    return path;
}

// Writes one file's heading and lines and returns its hits, or -1 when an error left nothing to
// show. A binary file gets a single line, but its hits still count towards the total.
int FindBar::SearchOneFile(const FileFindings& findings)
{
    const char* path = findings.path.c_str();
    if (findings.binary) {
        AddResult(ShownPath(findings.path) + ": binary file matches");
    } else if (!findings.lines.empty()) {
        // Under the searched folder a heading names the file; open files are named in full.
        AddResult(m_searchRoot.empty() ? findings.path : ShownPath(findings.path) + ":");
        SearchResultsSink* results = Results();
        std::string text;
        for (const FileFindings::Line& line : findings.lines) {
            text.clear();
            text.push_back(' ');
            text.append(std::to_string(line.number)).append(": ").append(findings.Text(line));
            if (results) {
                results->AddLine(text.c_str(), path, line.number);
            }
        }
    }
    if (!findings.error.empty()) {
        // An error may follow lines already found. The error line then carries the path like them,
        // and the hits are still counted.
        AddResult(findings.error, findings.lines.empty() ? nullptr : path);
        if (findings.lines.empty() && findings.hits == 0) {
            return -1;
        }
    }
    m_totalHits += findings.hits;
    return findings.hits;
}

int FindBar::ReplaceInOneFile(const FileFindings& findings)
{
    const char* path = findings.path.c_str();
    // A file with an error or a binary file adds nothing to the totals, whatever its hits say.
    if (!findings.error.empty()) {
        AddResult(findings.error, path);
        return 0;
    }
    if (findings.binary) {
        AddResult(ShownPath(findings.path) + ": binary file matches, not changed", path);
        return 0;
    }
    AddResult("  " + findings.path + " " + std::to_string(findings.hits) + " replacements made",
              path);
    // An open document shows the new text; a modified one asks first. The reload is forced:
    // the watcher sees the new time only on its next poll, and not at all when the file was
    // rewritten within the second it was loaded in.
    if (g_docViewManager && findings.hits > 0) {
        const int index = g_docViewManager->FindByPath(findings.path);
        if (index >= 0) {
            g_docViewManager->ReloadDoc(index, true);
        }
    }
    m_totalHits += findings.hits;
    return findings.hits;
}
