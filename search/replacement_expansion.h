#pragma once

#include <string>

// The replacement text for one match of a regular expression: "\\" gives "\", "\n" (digits)
// group n of the match (0 the whole match; a group that took no part gives nothing). A group
// beyond those the match reported (`capturedCount`, the whole match included) is an error:
// false, with "Regular expression didn't capture enough substrings for \%d to be valid" in
// *error, and *expanded left empty: nothing is to be inserted.
bool ExpandReplacement(const std::string& replacement, int capturedCount, const int* offsets,
                       const char* subject, std::string* expanded, std::string* error);
