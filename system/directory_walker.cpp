/*
 * Walks a tree without recursive calls, working through one listing at a time while the subfolders
 * it meets wait on a stack.
 */
#include "system/directory_walker.h"

#include "lib/debug_utils.h"

DirectoryWalker::DirectoryWalker(const char* path, bool recurse)
    : m_current(std::make_unique<DirectoryListing>(path)),
      m_recurse(recurse)
{
}

const DirectoryEntry* DirectoryWalker::GetNextItem()
{
    if (!m_current) {
        return nullptr;
    }
    if (!m_current->m_error.empty()) {
        // Only the starting folder can get here: pending listings that could not be read have
        // no entries and are passed over below.
        ReleaseAssert(false, "DirectoryWalker::GetNextItem: %s", m_current->m_error.c_str());
        // With no current listing, later calls return null at the top instead of asserting again.
        m_current.reset();
        return nullptr;
    }

    for (;;) {
        // A loop, since the listing popped may itself be empty or unreadable.
        while (m_currentIndex >= m_current->m_entries.Size()) {
            if (m_pending.empty()) {
                m_current.reset();
                return nullptr;
            }
            m_current = std::move(m_pending.back());
            m_pending.pop_back();
            m_currentIndex = 0;
        }

        m_entry = m_current->m_entries.GetData(m_currentIndex++);
        if (!m_entry.m_isDirectory || !m_recurse) {
            return &m_entry;
        }
        // The subfolder is read now, not when its turn comes, so changes made in between are not
        // seen.
        m_pending.push_back(
            std::make_unique<DirectoryListing>(m_current->m_path + "/" + m_entry.m_name));
    }
}

const std::string& DirectoryWalker::GetCurrentDirectory() const
{
    // Gives the returned reference something lasting to refer to once the walk is over.
    static const std::string none;
    return m_current ? m_current->m_path : none;
}
