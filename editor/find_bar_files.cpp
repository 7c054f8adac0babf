// Find and replace in files: the walk over the files, the file-name filters, the counters and
// the lines written to the results view.

#include "editor/find_bar.h"

#include "editor/file_source.h"
#include "editor/search_results_sink.h"
#include "gui/edit_box.h"
#include "gui/gui_manager.h"
#include "gui/status_bar.h"
#include "gui/tick_box.h"
#include "lib/debug_utils.h"
#include "lib/regex.h"
#include "lib/string_utils.h"
#include "system/file_helpers.h"

#include <cstring>

namespace {

constexpr size_t kMaxGlobLength = 999;
constexpr char kFilterSeparators[] = ":;, ";
constexpr char kResultsViewName[] = "SearchResultsView";

std::string Counted(const char* before, int count, const char* after)
{
    return before + std::to_string(count) + after;
}

}  // namespace

SearchResultsSink* FindBar::Results() const
{
    if (!g_guiManager) {
        return nullptr;
    }
    return dynamic_cast<SearchResultsSink*>(g_guiManager->GetWidgetByName(kResultsViewName));
}

void FindBar::AddResult(const std::string& text, const char* path, int lineNumber) const
{
    if (SearchResultsSink* results = Results()) {
        results->AddLine(text.c_str(), path, lineNumber);
    }
}

void FindBar::StartFilesSearch()
{
    if (!CompileSearchExpression() || !g_guiManager) {
        return;
    }
    g_guiManager->Show(kResultsViewName);
    SearchResultsSink* results = Results();
    ReleaseAssert(results != nullptr, "FindBar::FindInFiles: search results window not found");
    if (!results) {
        return;
    }
    results->Clear();

    std::string heading = m_mode == FindBarMode::FindInFiles ? "Searching in " : "Replacing in ";
    if (m_openFilesOnly->m_ticked) {
        heading += "open files";
        m_searchRoot.clear();
        m_fileSource = std::make_unique<OpenFilesFileSource>();
    } else {
        m_searchRoot = m_pathBox->GetText();
        NormalisePath(m_searchRoot);
        UpdateFilterList();
        heading += m_searchRoot + "/...";
        auto source = std::make_unique<FolderFileSource>(m_searchRoot);
        if (const char* error = source->GetError()) {
            AddResult(error);
        } else {
            m_fileSource = std::move(source);
        }
    }
    AddResult(heading);
    m_filesInPath = 0;
    m_filesMatched = 0;
    m_filesWithHits = 0;
    m_totalHits = 0;
}

void FindBar::UpdateFilterList()
{
    m_filters.clear();
    if (m_filterBox->GetText().empty()) {
        m_filterBox->SetText("*");
    }
    const std::string text = m_filterBox->GetText();
    size_t position = 0;
    while (position < text.size()) {
        const size_t start = text.find_first_not_of(kFilterSeparators, position);
        if (start == std::string::npos) {
            break;
        }
        size_t end = text.find_first_of(kFilterSeparators, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        position = end;
        const std::string glob = text.substr(start, end - start);
        if (glob.size() > kMaxGlobLength) {
            if (g_statusBar) {
                g_statusBar->ShowError("File name filter too long (1000 char limit)");
            }
            return;
        }
        // Anchored, so that only a match of the whole name counts.
        char converted[kMaxGlobLength + 1];
        GlobToRegex(glob.c_str(), converted, static_cast<int>(sizeof converted));
        const std::string expression = std::string("(?:") + converted + ")\\z";
        auto filter = std::make_unique<Regex>();
        if (!filter->Compile(expression.c_str(), true)) {
            // Typed by the user ("[" or "+"): reported, and that filter left out.
            if (g_statusBar) {
                g_statusBar->ShowError(
                    "Regular expression compilation failed in UpdateFilterList (glob was %s)",
                    glob.c_str());
            }
            continue;
        }
        m_filters.push_back(std::move(filter));
    }
}

bool FindBar::FilenameMatchesFilters(const char* name) const
{
    if (m_openFilesOnly->m_ticked) {
        return true;
    }
    const int length = static_cast<int>(std::strlen(name));
    for (const auto& filter : m_filters) {
        int offsets[Regex::kOffsetCount];
        const int result = filter->Execute(name, length, 0, offsets, Regex::kOffsetCount);
        // An engine error on one name is taken as no match.
        if (result >= 0 && offsets[0] == 0 && offsets[1] == length) {
            return true;
        }
    }
    return false;
}

void FindBar::FindInFilesStep()
{
    FilesStep(false);
}

void FindBar::ReplaceInFilesStep()
{
    FilesStep(true);
}

void FindBar::FilesStep(bool replacing)
{
    const char* next = m_fileSource ? m_fileSource->NextFile() : nullptr;
    if (!next) {
        FinishFilesSearch();
        return;
    }
    const std::string name = next;
    ++m_filesInPath;
    if (!FilenameMatchesFilters(name.c_str())) {
        return;
    }
    ++m_filesMatched;
    std::string path = m_fileSource->CurrentDirectory();
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    const int hits = replacing ? ReplaceInOneFile(path) : SearchOneFile(path);
    if (hits > 0) {
        ++m_filesWithHits;
    }
}

void FindBar::FinishFilesSearch()
{
    m_fileSource.reset();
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
        results->SetCursor(0, 0, false);
    }
}

void FindBar::StopFilesSearch()
{
    if (!IsBusy()) {
        return;
    }
    m_fileSource.reset();
    SearchResultsSink* results = Results();
    ReleaseAssert(results != nullptr, "FindBar::FindInFiles: search results window not found");
    AddResult("");
    AddResult("Stopped");
}

// The file engine searches the file line by line and reports each matching line; until it is
// built, each file is only listed.
int FindBar::SearchOneFile(const std::string& path)
{
    AddResult("(file search engine not built yet) " + path);
    return 0;
}

// The file engine rewrites the file through a temporary copy; until it is built, each file is
// only listed.
int FindBar::ReplaceInOneFile(const std::string& path)
{
    AddResult("(file replace engine not built yet) " + path);
    return 0;
}
