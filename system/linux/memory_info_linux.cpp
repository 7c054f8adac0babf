/*
 * Estimates the memory still available, in bytes, from /proc/meminfo, unless a replacement source
 * is set.
 */
#include "system/memory_info.h"

#include <cstdio>
#include <cstring>

namespace {

long long (*g_availableMemorySource)() = nullptr;

}  // namespace

long long AvailableMemoryBytes()
{
    if (g_availableMemorySource) {
        return g_availableMemorySource();
    }
    FILE* meminfo = fopen("/proc/meminfo", "re");
    if (!meminfo) {
        return -1;
    }
    long long available = -1;
    long long swapFree = 0;
    char line[256];
    while (fgets(line, sizeof line, meminfo)) {
        long long kib = 0;
        if (sscanf(line, "MemAvailable: %lld kB", &kib) == 1) {
            available = kib * 1024;
        } else if (sscanf(line, "SwapFree: %lld kB", &kib) == 1) {
            swapFree = kib * 1024;
        }
    }
    fclose(meminfo);
    // Free swap counts only on top of a MemAvailable line: 1000 kB available and 500 kB of swap
    // give 1536000, but swap alone gives -1.
    return available < 0 ? -1 : available + swapFree;
}

void SetAvailableMemorySourceForTesting(long long (*source)())
{
    g_availableMemorySource = source;
}
