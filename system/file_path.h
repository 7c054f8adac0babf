#pragma once

#include <string>

// A file's absolute, normalised path split into folder, name and extension.
class FilePath
{
public:
    FilePath() = default;
    explicit FilePath(const char* path) { Set(path); }

    // Made absolute against the current folder when relative, normalised, then split.
    void Set(const char* path);
    // A name that is not a path (an unsaved document's title): only m_fullPath is set.
    void SetRaw(const char* text);

    // False when m_directory is empty.
    bool Exists() const;
    bool IsReadOnly() const;
    // Low 32 bits of the modification time; 0 when it cannot be read or m_directory is empty.
    unsigned GetModTime() const;

    bool operator==(const FilePath& other) const { return m_fullPath == other.m_fullPath; }

    std::string m_fullPath;
    std::string m_directory;  // up to and including the last "/"
    std::string m_filename;   // after the last "/"
    std::string m_extension;  // after the last "." of m_filename; empty when it has none
};
