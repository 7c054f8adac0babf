/*
 * Orders the open documents' paths and turns them into the rows of a grouped list. Insertion
 * compares a folder and name key, which keeps files of one folder together; row building and
 * untitled numbering then walk the paths once and rely on that order. The functions hold no state
 * between calls, and text width is measured through a callback.
 */
#include "editor/file_list_rows.h"

#include "lib/string_utils.h"
#include "lib/utf8.h"

#include <cstdlib>
#include <string>
#include <strings.h>

namespace {

struct OrderKey {
    std::string folder;
    std::string name;
};

// "/src/a.cpp" gives "/src/" and "a.cpp". An untitled path, or one without a slash, keeps its
// whole text as the name under the shared untitled folder key.
OrderKey KeyOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (IsUntitledPath(path) || slash == std::string::npos) {
        return {kUntitledPrefix, path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str());
}

}  // namespace

bool IsUntitledPath(const std::string& path)
{
    return StringStartsWithNoCase(path.c_str(), kUntitledPrefix);
}

// Only a strictly greater entry stops the walk, so a path equal to one already listed goes in
// after it.
int FileListInsertPosition(const std::vector<std::string>& paths, const std::string& path)
{
    const OrderKey key = KeyOf(path);
    for (size_t i = 0; i < paths.size(); ++i) {
        const OrderKey other = KeyOf(paths[i]);
        const int folderOrder = CompareNoCase(other.folder, key.folder);
        if (folderOrder > 0 || (folderOrder == 0 && CompareNoCase(other.name, key.name) > 0)) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(paths.size());
}

std::vector<FileListRow> BuildFileListRows(const std::vector<std::string>& paths, int current,
                                           int rowHeight)
{
    std::vector<FileListRow> rows;
    bool haveFolder = false;
    std::string lastFolder;
    auto add = [&](std::string text, int docIndex, bool selected) {
        // Folder rows count too: with rows 10 pixels high, "/a/x", "/a/y" and "/b/z" give "/a/" at
        // 0, x at 10, y at 20, "/b/" at 30 and z at 40.
        const int y = static_cast<int>(rows.size()) * rowHeight;
        rows.push_back({y, std::move(text), docIndex, selected});
    };
    for (size_t i = 0; i < paths.size(); ++i) {
        const size_t slash = paths[i].rfind('/');
        if (slash == std::string::npos) {
            continue;
        }
        std::string folder = paths[i].substr(0, slash + 1);
        if (!haveFolder || CompareNoCase(lastFolder, folder) != 0) {
            haveFolder = true;
            lastFolder = folder;
            add(std::move(folder), -1, false);
        }
        add(paths[i].substr(slash + 1), static_cast<int>(i), static_cast<int>(i) == current);
    }
    return rows;
}

// Needs ascending numbers: 001, 002, 004 raise the candidate to 3, which 004 does not match, so 3
// is returned.
int NextUntitledNumber(const std::vector<std::string>& paths)
{
    int number = 1;
    const size_t prefixLength = std::char_traits<char>::length(kUntitledPrefix);
    for (const std::string& path : paths) {
        if (IsUntitledPath(path) && std::atoi(path.c_str() + prefixLength) == number) {
            ++number;
        }
    }
    return number;
}

std::string ShortenPathLabel(const std::string& text, int maxWidth,
                             const std::function<int(const std::string&)>& measure,
                             bool* shortened)
{
    *shortened = false;
    if (measure(text) <= maxWidth) {
        return text;
    }
    // Segment starts: every "/" after the first character.
    std::vector<size_t> cuts;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '/') {
            cuts.push_back(i);
        }
    }
    // With fewer than two cuts there is no middle folder to shorten, so the text comes back whole
    // even though it is too wide.
    if (cuts.size() < 2) {
        return text;
    }
    const std::string head = text.substr(0, cuts[0]);
    std::string shortPart;
    // "/home/user/project/src" becomes "/home/u/project/src", then "/home/u/p/src" if still too
    // wide; that last form is returned whether or not it fits.
    std::string result = text;
    // Segment k runs from cuts[k] to cuts[k + 1]; the last one (to the end) is never cut.
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const size_t begin = cuts[k];
        const size_t end = cuts[k + 1];
        // The "/" and the folder's first character, whole.
        const size_t kept = static_cast<size_t>(NextCharIndex(text, static_cast<int>(begin) + 1));
        // For an empty folder, as in "//", the kept part would run past the next slash, so the
        // segment is copied only up to its end.
        if (end > kept) {
            shortPart += text.substr(begin, kept - begin);
        } else {
            shortPart += text.substr(begin, end - begin);
        }
        *shortened = true;
        result = head + shortPart + text.substr(end);
        if (measure(result) <= maxWidth) {
            break;
        }
    }
    return result;
}
