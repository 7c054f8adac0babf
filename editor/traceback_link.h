#pragma once

#include <string>
#include <string_view>

// Where a line of a Python traceback points: `  File "<path>", line N[, in name]` gives the
// path and N (counting from 1). False for any other line, and for code that has no file
// ("<string>", "<stdin>", frozen modules).
bool FindTracebackLink(std::string_view line, std::string* path, int* lineNumber);
