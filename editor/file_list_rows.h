#pragma once

#include <functional>
#include <string>
#include <vector>

// An untitled document's path: this prefix and a three-digit number; it has no folder.
inline constexpr const char* kUntitledPrefix = "*** Untitled ***/";

// One line of the file list: a folder label (m_docIndex -1) or a file name.
struct FileListRow {
    int m_y = 0;  // pixels from the list's top
    std::string m_text;
    int m_docIndex = -1;
    bool m_selected = false;
};

bool IsUntitledPath(const std::string& path);

// Where a document with `path` goes among documents kept in list order (folder, then file
// name, both ignoring case; an untitled document sorts under the untitled prefix by its whole
// path): before the first that sorts after it, else at the end.
int FileListInsertPosition(const std::vector<std::string>& paths, const std::string& path);

// The list for documents in list order: a folder row wherever the folder differs (ignoring
// case) from the previous folder row, then one row per file, `rowHeight` pixels apart. A path
// without "/" gets no row. The current document's row is selected.
std::vector<FileListRow> BuildFileListRows(const std::vector<std::string>& paths, int current,
                                           int rowHeight);

// The lowest number from 1 up that no untitled document among `paths` (in list order) has
// taken before it in the walk.
int NextUntitledNumber(const std::vector<std::string>& paths);

// A folder label that fits `maxWidth` as measured: whole when it fits, else the folders after
// the first are cut to their first letter, from the left, until the rest fits (or only the last
// is left whole). `shortened` tells whether any was cut.
std::string ShortenPathLabel(const std::string& text, int maxWidth,
                             const std::function<int(const std::string&)>& measure,
                             bool* shortened);
