#pragma once

#include "system/linux/unique_fd.h"

#include <string>
#include <vector>

// Writes `data` over the open regular file `file` (named `name` in `folder`, "" or ending in
// "/") in place, and closes it: the file keeps its owner, group, attributes and hard links,
// which replacing it would lose. The old content is first copied into a new file beside it (or,
// when its folder takes no new file, into the user's home folder) and flushed to disk; the copy
// goes once the new content is on disk. 0, or the error. When the file was already being
// rewritten, *keptCopy names the copy of the old content, which stays for the user to recover.
int SaveInPlace(UniqueFd file, const std::string& folder, const std::string& name,
                const std::vector<char>& data, std::string* keptCopy);
