/*
 * Reads one folder into m_entries while the DirectoryListing is constructed, noting for each name
 * whether it is a folder. A folder that cannot be opened leaves its reason in m_error and no
 * entries. Symbolic links to folders are left out, so a caller that descends into the listed
 * folders is not led round in a circle by a link.
 */
#include "system/directory_walker.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace {

enum class EntryKind { File, Directory, LinkedDirectory };

EntryKind KindOf(const std::string& folder, const dirent& entry)
{
    unsigned char type = entry.d_type;
    const std::string path = folder + "/" + entry.d_name;
    if (type == DT_UNKNOWN) {
        // Some file systems do not report the type with the name.
        struct stat status;
        if (lstat(path.c_str(), &status) == 0) {
            type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISLNK(status.st_mode) ? DT_LNK : DT_REG;
        }
    }
    if (type == DT_DIR) {
        return EntryKind::Directory;
    }
    // Unlike lstat, stat follows the link. A link to a file, or one whose target is missing, falls
    // through and counts as a file.
    if (type == DT_LNK) {
        struct stat status;
        if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            return EntryKind::LinkedDirectory;
        }
    }
    return EntryKind::File;
}

}  // namespace

DirectoryListing::DirectoryListing(const std::string& path)
    : m_path(path)
{
    for (char& c : m_path) {
        if (c == '\\') {
            c = '/';
        }
    }

    DIR* folder = opendir(m_path.c_str());
    if (folder == nullptr) {
        const int error = errno;
        m_error = error == ENOENT ? "Path not found" : std::generic_category().message(error);
        return;
    }
    while (const dirent* entry = readdir(folder)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        const EntryKind kind = KindOf(m_path, *entry);
        if (kind == EntryKind::LinkedDirectory) {
            continue;
        }
        m_entries.PutData(DirectoryEntry{entry->d_name, kind == EntryKind::Directory});
    }
    closedir(folder);
}
