/*
 * Turns path text into an absolute, normalised path with its folder, name and extension, which the
 * const queries then use. An empty m_directory marks text that is no path, so after SetRaw those
 * queries answer false or 0 without asking the disk.
 */
#include "system/file_path.h"

#include "system/file_helpers.h"
#include "system/process_folders.h"

void FilePath::Set(const char* path)
{
    m_fullPath = path;
    if (IsRelativePath(path)) {
        m_fullPath = GetCurrentFolder() + "/" + m_fullPath;
    }
    NormalisePath(m_fullPath);

    const size_t lastSlash = m_fullPath.rfind('/');
    if (lastSlash == std::string::npos) {
        m_directory = m_fullPath;
        m_filename.clear();
    } else {
        // The slash stays with the folder: "/home/a.tar.gz" gives "/home/" and "a.tar.gz", and the
        // extension below is "gz".
        m_directory = m_fullPath.substr(0, lastSlash + 1);
        m_filename = m_fullPath.substr(lastSlash + 1);
    }

    const size_t lastDot = m_filename.rfind('.');
    m_extension = lastDot == std::string::npos ? std::string() : m_filename.substr(lastDot + 1);
}

void FilePath::SetRaw(const char* text)
{
    m_fullPath = text;
    m_directory.clear();
    m_filename.clear();
    m_extension.clear();
}

bool FilePath::Exists() const
{
    return !m_directory.empty() && FileExists(m_fullPath.c_str());
}

bool FilePath::IsReadOnly() const
{
    return !m_directory.empty() && ::IsReadOnly(m_fullPath.c_str());
}

unsigned FilePath::GetModTime() const
{
    return m_directory.empty() ? 0 : GetFileModTime(m_fullPath.c_str());
}
