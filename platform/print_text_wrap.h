#pragma once

#include <string>
#include <string_view>
#include <vector>

// One document line as printed rows of fixed-pitch text at most `columns` characters wide.
// Tabs expand to the next multiple of tabSize (from the line's start); a row breaks after the
// last space that fits, which is dropped, or else hard at the width. A byte that is not valid
// UTF-8 prints as U+FFFD, so that the printed text is always valid UTF-8. An empty line is one
// empty row.
std::vector<std::string> WrapPrintLine(std::string_view text, int tabSize, int columns);
