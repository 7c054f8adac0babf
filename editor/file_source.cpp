#include "editor/file_source.h"

#include "document/document.h"
#include "editor/doc_view_manager.h"
#include "system/directory_walker.h"

FolderFileSource::FolderFileSource(const std::string& folder)
{
    // The walker treats an unreadable starting folder as a fault; here it is the user's typing,
    // so it is looked at first and reported.
    const DirectoryListing probe(folder);
    if (!probe.m_error.empty()) {
        m_error = probe.m_error;
        return;
    }
    m_walker = std::make_unique<DirectoryWalker>(folder.c_str(), true);
}

FolderFileSource::~FolderFileSource() = default;

const char* FolderFileSource::NextFile()
{
    if (!m_walker) {
        return nullptr;
    }
    const DirectoryEntry* entry = m_walker->GetNextItem();
    return entry ? entry->m_name.c_str() : nullptr;
}

std::string FolderFileSource::CurrentDirectory()
{
    return m_walker ? m_walker->GetCurrentDirectory() : std::string();
}

const char* FolderFileSource::GetError()
{
    return m_error.empty() ? nullptr : m_error.c_str();
}

const char* OpenFilesFileSource::NextFile()
{
    if (!g_docViewManager) {
        return nullptr;
    }
    // Untitled documents have no file on disk to search.
    while (++m_index < g_docViewManager->NumDocs()) {
        const FilePath& path = g_docViewManager->GetDocument(m_index).m_path;
        if (!path.m_directory.empty() && !path.m_filename.empty()) {
            m_name = path.m_filename;
            m_directory = path.m_directory;
            return m_name.c_str();
        }
    }
    return nullptr;
}

std::string OpenFilesFileSource::CurrentDirectory()
{
    return m_directory;
}
