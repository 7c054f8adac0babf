#pragma once

#include <string>

// A path to write to with its symbolic links resolved, as realpath would, but refusing a link
// that the kernel's protected_symlinks rule would refuse: one in a sticky, world-writable folder
// (such as /tmp) that belongs neither to this user nor to the folder's owner. Anyone may plant
// such a link, and following it would let them choose which of this user's files is replaced.
struct GuardedPath {
    std::string path;            // absolute; a part that does not exist yet is kept as written
    int error = 0;               // errno of a failed resolution (ELOOP, EACCES, ...)
    bool foreignLink = false;    // the error is the refusal of such a link
};

GuardedPath ResolveGuardedPath(const char* path);
