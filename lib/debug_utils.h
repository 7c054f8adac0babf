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

// Shows a fatal assertion (`question`: the text ends by asking whether to quit) or a warning to
// the user, and answers whether the process is to end: the user chose to quit, or nobody could
// be asked. The answer to a warning is not used. Start-up installs one that shows message
// boxes; with none installed the text goes to standard error and a fatal assertion ends the
// process.
using DiagnosticReporter = bool (*)(const char* caption, const char* text, bool question);
// Installs the reporter (null for none) and answers the one it replaces.
DiagnosticReporter SetDiagnosticReporter(DiagnosticReporter reporter);

// Set once the user has answered No to a fatal assertion. Tests clear it between cases.
extern bool g_releaseAssertsSilenced;
