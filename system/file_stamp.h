#pragma once

// What tells one version of a file from the next: its modification time to the nanosecond and
// its size. A change by another program within the same second as ours is still a change.
struct FileStamp {
    bool m_known = false;   // the file was examined: it is there, or it is certainly gone
    bool m_exists = false;
    long long m_seconds = 0;  // modification time since 1970
    long m_nanoseconds = 0;
    long long m_size = 0;

    // Both examined and unlike: another version, or one of them is gone.
    bool DiffersFrom(const FileStamp& other) const;
    // The modification time as the status bar shows it: the low 32 bits of the seconds.
    unsigned DisplayTime() const { return m_exists ? static_cast<unsigned>(m_seconds) : 0; }
};

// The stamp of the file at the path now. A path that cannot be examined for another reason
// than its absence (a network error) is not known.
FileStamp ReadFileStamp(const char* path);
