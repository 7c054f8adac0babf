#include "editor/store_paths.h"

#include "lib/problem_list.h"

#include <string>
#include <utility>

bool IsStorablePath(const std::string& path, const char* unstorable)
{
    return path.find_first_of("\n\r") == std::string::npos &&
           path.find_first_of(unstorable) == std::string::npos;
}

void NoteLeftOutPath(ProblemList& problems, const std::string& path, const char* storePath)
{
    // Built a piece at a time: GCC 12 sees an overlap that is not there in a literal before a
    // temporary text (a -Wrestrict false positive).
    std::string text = "'";
    text += Excerpt(path);
    text += "' was left out of '";
    text += storePath;
    text += "': its name holds a line break or a character that file cannot keep";
    problems.Add(std::move(text));
}
