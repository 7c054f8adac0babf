#pragma once

#include <string>

class ProblemList;

// The state files that remember paths (bookmarks, breakpoints, opened and recent files) hold a
// path a line. A path they cannot hold so that it reads back the same (a name with a line
// break, or with a character the file's own format gives a meaning) is left out of the file
// and named in the file's warning.

// Whether the path holds none of the characters in `unstorable`, nor a line break.
bool IsStorablePath(const std::string& path, const char* unstorable = "");

// Notes in `problems` that the path was left out of the file at `storePath`.
void NoteLeftOutPath(ProblemList& problems, const std::string& path, const char* storePath);
