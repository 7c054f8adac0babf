/*
 * Takes a file's modification time and size through stat and compares two such results, treating a
 * pair with an unknown side as not different.
 */
#include "system/file_stamp.h"

#include <sys/stat.h>

#include <cerrno>

bool FileStamp::DiffersFrom(const FileStamp& other) const
{
    if (!m_known || !other.m_known) {
        return false;
    }
    if (m_exists != other.m_exists) {
        return true;
    }
    return m_exists && (m_seconds != other.m_seconds || m_nanoseconds != other.m_nanoseconds ||
                        m_size != other.m_size);
}

FileStamp ReadFileStamp(const char* path)
{
    FileStamp stamp;
    struct stat status;
    if (stat(path, &status) != 0) {
        // A path that leads to no file is a known state; another failure, such as EACCES, leaves
        // the stamp unknown.
        stamp.m_known = errno == ENOENT || errno == ENOTDIR;
        return stamp;
    }
    stamp.m_known = true;
    stamp.m_exists = true;
    stamp.m_seconds = static_cast<long long>(status.st_mtim.tv_sec);
    stamp.m_nanoseconds = status.st_mtim.tv_nsec;
    stamp.m_size = static_cast<long long>(status.st_size);
    return stamp;
}
