#pragma once

#include "document/document.h"

// Loads the file to its end as the editor does, a slice at a time; false when it could not be
// opened or read.
inline bool LoadWhole(Document& document, const char* path)
{
    if (!document.StartLoad(path)) {
        return false;
    }
    int percent;
    while ((percent = document.ContinueLoad()) >= 0 && percent < 100) {
    }
    return percent == 100;
}
