// The list of open files kept between runs.

#include "config/settings_folder.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "editor/opened_files.h"

#include <algorithm>

// Saves in order of rising m_stamp, because RestoreOpenedFiles opens in file order and so reopens
// the document with the highest stamp last: stamps 7, 3, 5 are written as 3, 5, 7.
void DocViewManager::SaveOpenedFiles()
{
    std::vector<const Entry*> byAge;
    for (const Entry& entry : m_docs) {
        if (!entry.m_view->GetDocument().m_path.m_directory.empty()) {
            byAge.push_back(&entry);
        }
    }
    std::stable_sort(byAge.begin(), byAge.end(),
                     [](const Entry* a, const Entry* b) { return a->m_stamp < b->m_stamp; });
    std::vector<OpenedFile> files;
    for (const Entry* entry : byAge) {
        Document& doc = entry->m_view->GetDocument();
        files.push_back({doc.GetFilename(), doc.m_cursorY});
    }
    WriteOpenedFiles(HomeFilePath("opened_files.prj").c_str(), files);
}

void DocViewManager::RestoreOpenedFiles()
{
    for (const OpenedFile& file : ReadOpenedFiles(HomeFilePath("opened_files.prj").c_str())) {
        const int index = Open(file.m_path.c_str());
        // A negative index is a failed open: that entry is passed over and the rest are still
        // tried.
        if (index >= 0) {
            GetDocument(index).SetCursor(0, file.m_line, false);
        }
    }
}
