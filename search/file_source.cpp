/*
 * Hands out file names one at a time, from a walk through a folder or from a ready list. NextFile
 * moves on, and CurrentDirectory then gives the folder of the name just returned. A folder that
 * cannot be read yields no names, and GetError tells why.
 */
#include "search/file_source.h"

#include "system/directory_walker.h"

#include <utility>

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

// Defined here because unique_ptr needs the complete DirectoryWalker type to delete it.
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

FileListSource::FileListSource(std::vector<std::string> paths)
    : m_paths(std::move(paths))
{
}

const char* FileListSource::NextFile()
{
    while (m_next < m_paths.size()) {
        const std::string& path = m_paths[m_next++];
        const size_t slash = path.rfind('/');
        // "/tmp/" has no name and is passed over. "/a.txt" gives an empty folder, so whoever joins
        // the two must add the slash.
        if (slash != std::string::npos && slash + 1 < path.size()) {
            m_directory = path.substr(0, slash);
            m_name = path.substr(slash + 1);
            return m_name.c_str();
        }
    }
    return nullptr;
}

std::string FileListSource::CurrentDirectory()
{
    return m_directory;
}
