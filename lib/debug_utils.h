#pragma once

#if defined(__GNUC__)
#define SCRIVLET_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define SCRIVLET_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

// Developer trace: formatted into 512 characters and written to standard error.
void DebugOut(const char* format, ...) SCRIVLET_PRINTF_FORMAT(1, 2);

// The fatal assertion. When the condition is false, a "Serious Error" box asks whether to quit:
// Yes ends the process with exit code -1; No goes on and silences every later assertion.
// When no box can be shown (no display), the process ends as if Yes had been answered: nobody
// is there to decide that going on is safe.
void ReleaseAssert(bool condition, const char* format, ...) SCRIVLET_PRINTF_FORMAT(2, 3);

// When the condition is false, a "Warning" box with the message; execution goes on either way.
void ReleaseWarning(bool condition, const char* format, ...) SCRIVLET_PRINTF_FORMAT(2, 3);

// Set once the user has answered No to a fatal assertion. Tests clear it between cases.
extern bool g_releaseAssertsSilenced;
