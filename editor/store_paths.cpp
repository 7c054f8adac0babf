#include "editor/store_paths.h"

#include "lib/problem_list.h"

bool IsStorablePath(const std::string& path, const char* unstorable)
{
    return path.find_first_of("\n\r") == std::string::npos &&
           path.find_first_of(unstorable) == std::string::npos;
}

void NoteLeftOutPath(ProblemList& problems, const std::string& path, const char* storePath)
{
    problems.Add("'" + Excerpt(path) + "' was left out of '" + storePath +
                 "': its name holds a line break or a character that file cannot keep");
}
