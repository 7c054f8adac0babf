/*
 * Turns folder events into a list of files to read again. Add ties each file to one record for its
 * folder, TakeEvents and Poll set due flags, and TakeDue hands out the flagged paths and clears
 * them. File and Folder records point at each other, which holds because std::map does not move
 * its elements when others come or go. Nothing here locks, so the calls must come from one thread.
 */
#include "system/watched_folders.h"

#include "system/folder_events.h"

#include <algorithm>
#include <utility>

namespace {

// The folder part of a path and the name of its last entry.
std::pair<std::string, std::string> SplitPath(const std::string& path)
{
    // "/home/x/a.txt" gives "/home/x" and "a.txt", "/a.txt" gives "/" and "a.txt", and a bare
    // "a.txt" gives ".".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

void WatchedFolders::Add(const std::string& path)
{
    const auto [entry, added] = m_files.try_emplace(path);
    if (!added) {
        return;
    }
    File& file = entry->second;
    auto [folderPath, name] = SplitPath(path);
    const auto [folder, folderAdded] = m_folders.try_emplace(folderPath);
    if (folderAdded) {
        folder->second.m_watch = m_events.Add(folderPath);
    }
    folder->second.m_files.push_back(&file);
    file.m_folder = &folder->second;
    file.m_name = std::move(name);
}

void WatchedFolders::Remove(const std::string& path)
{
    const auto entry = m_files.find(path);
    if (entry == m_files.end()) {
        return;
    }
    Folder& folder = *entry->second.m_folder;
    // Add put the file in this list exactly once, so find never yields end(), which erase must not
    // be given.
    folder.m_files.erase(std::find(folder.m_files.begin(), folder.m_files.end(), &entry->second));
    if (folder.m_files.empty()) {
        if (folder.m_watch >= 0) {
            m_events.Remove(folder.m_watch);
        }
        m_folders.erase(SplitPath(path).first);
    }
    m_files.erase(entry);
}

bool WatchedFolders::TakeEvents()
{
    const std::vector<FolderEvents::Event> events = m_events.Read();
    for (const FolderEvents::Event& event : events) {
        if (event.m_overflow) {
            // A lost report of a watch's end would leave its folder unheard.
            for (auto& [path, folder] : m_folders) {
                Follow(path, folder);
            }
            MakeAllDue();
            continue;
        }
        // The scan goes on after a match, so if several folder paths share a watch number, the
        // files of each are marked.
        for (auto& [path, folder] : m_folders) {
            if (folder.m_watch != event.m_watch) {
                continue;
            }
            if (event.m_folderGone) {
                // With -1 set first, Follow does not remove a watch that no longer exists.
                folder.m_watch = -1;  // ended already
                Follow(path, folder);
                continue;
            }
            for (File* file : folder.m_files) {
                file->m_due = file->m_due || file->m_name == event.m_name;
            }
        }
    }
    return !events.empty();
}

void WatchedFolders::Poll()
{
    for (auto& [path, folder] : m_folders) {
        // Follow makes the folder's files due even when the new watch fails too, so this call is
        // also what polls an unwatched folder.
        if (folder.m_watch < 0) {
            Follow(path, folder);
        }
        for (File* file : folder.m_files) {
            file->m_due = file->m_due || file->m_pollAlone;
        }
    }
}

void WatchedFolders::MakeAllDue()
{
    for (auto& [path, file] : m_files) {
        file.m_due = true;
    }
}

std::vector<std::string> WatchedFolders::TakeDue()
{
    std::vector<std::string> due;
    for (auto& [path, file] : m_files) {
        if (file.m_due) {
            file.m_due = false;
            // In an unwatched folder the answer would change nothing: Poll makes such files due
            // through Follow.
            if (file.m_folder->m_watch >= 0) {
                file.m_pollAlone = !ChangesShowInFolder(path.c_str());
            }
            due.push_back(path);
        }
    }
    return due;
}

bool WatchedFolders::AnyPolled() const
{
    return std::any_of(m_files.begin(), m_files.end(), [](const auto& entry) {
        return entry.second.m_folder->m_watch < 0 || entry.second.m_pollAlone;
    });
}

void WatchedFolders::Follow(const std::string& path, Folder& folder)
{
    const int watch = m_events.Add(path);
    if (folder.m_watch >= 0) {
        m_events.Remove(folder.m_watch);
    }
    folder.m_watch = watch;
    for (File* file : folder.m_files) {
        file->m_due = true;
    }
}
