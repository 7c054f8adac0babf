/*
 * Loads and saves the list of open documents as text, one path and cursor line per row. Reading
 * splits a row at its last comma only if a number follows; otherwise the whole row is the path and
 * the line stays 0. Writing always adds the number, so a path that itself ends in a comma and
 * digits still reads back unchanged.
 */
#include "editor/opened_files.h"

#include "editor/store_paths.h"
#include "lib/problem_list.h"
#include "system/safe_file_writer.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Whether the text is optional spaces, an optional sign and at least one digit, then spaces.
bool IsLineNumber(const std::string& text)
{
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) {
        return false;
    }
    if (text[i] == '-' || text[i] == '+') {
        ++i;
    }
    const size_t digits = i;
    // The cast matters because std::isdigit is undefined for negative values, which a plain char
    // can hold.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    return i > digits && text.find_first_not_of(" \t", i) == std::string::npos;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<OpenedFile> ReadOpenedFiles(const char* filePath)
{
    std::vector<OpenedFile> files;
    std::ifstream file(filePath, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        // The file is opened in binary mode, so CRLF line ends leave a carriage return here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        OpenedFile entry;
        const size_t comma = trimmed.rfind(',');
        if (comma != std::string::npos && IsLineNumber(trimmed.substr(comma + 1))) {
            entry.m_path = Trimmed(trimmed.substr(0, comma));
            // A line before the first, or past any a file can have, opens at the nearest.
            const long long number = std::strtoll(trimmed.c_str() + comma + 1, nullptr, 10);
            // strtoll returns the limit of its type on overflow, so an overlong number still
            // clamps to INT_MAX.
            entry.m_line = static_cast<int>(std::clamp<long long>(number, 0, INT_MAX));
        } else {
            entry.m_path = trimmed;
        }
        if (!entry.m_path.empty()) {
            files.push_back(std::move(entry));
        }
    }
    return files;
}

bool WriteOpenedFiles(const char* filePath, const std::vector<OpenedFile>& files)
{
    SafeFileWriter writer(filePath);
    if (!writer.IsOpen()) {
        return false;
    }
    ProblemList leftOut;
    for (const OpenedFile& entry : files) {
        // The reader trims white space from both ends of a path.
        if (!IsStorablePath(entry.m_path) || Trimmed(entry.m_path) != entry.m_path) {
            // A path left out does not make the write fail; the other entries are still saved.
            NoteLeftOutPath(leftOut, entry.m_path, filePath);
            continue;
        }
        const std::string line = entry.m_path + ", " + std::to_string(entry.m_line) + "\n";
        if (!writer.Write(line.data(), line.size())) {
            return false;
        }
    }
    leftOut.Warn();
    return writer.Commit();
}
