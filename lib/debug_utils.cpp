/*
 * Formats printf-style diagnostics into fixed stack buffers and hands failed assertions and
 * warnings to one replaceable reporter, falling back to standard error. A failed assertion either
 * ends the process or turns later ones off through a shared flag; warnings ignore that flag, and
 * trace output bypasses the reporter.
 */
#include "lib/debug_utils.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool g_releaseAssertsSilenced = false;

namespace {

constexpr size_t kAssertBufferSize = 1024;
constexpr size_t kMessageBufferSize = 512;
constexpr char kQuitQuestion[] = "\nDo you want to quit?";

DiagnosticReporter g_reporter = nullptr;

// Without a reporter the text reaches standard error, and nobody can choose to go on.
bool Report(const char* caption, const char* text, bool question)
{
    if (g_reporter) {
        return g_reporter(caption, text, question);
    }
    fprintf(stderr, "%s\n%s\n", caption, text);
    fflush(stderr);
    return true;
}

}  // namespace

DiagnosticReporter SetDiagnosticReporter(DiagnosticReporter reporter)
{
    const DiagnosticReporter replaced = g_reporter;
    g_reporter = reporter;
    return replaced;
}

void DebugOut(const char* format, ...)
{
    char buffer[kMessageBufferSize];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    fputs(buffer, stderr);
    fflush(stderr);
}

void ReleaseAssert(bool condition, const char* format, ...)
{
    if (condition || g_releaseAssertsSilenced) {
        return;
    }

    // The question always fits: the message is cut short to leave room for it.
    char buffer[kAssertBufferSize];
    va_list arguments;
    va_start(arguments, format);
    // The question is 21 characters, so the limit is 1024 - 21 = 1003: at most 1002 characters and
    // the terminator. After the strcat the longest text is 1023 characters plus its terminator,
    // which exactly fills the buffer.
    vsnprintf(buffer, sizeof(buffer) - (sizeof(kQuitQuestion) - 1), format, arguments);
    va_end(arguments);
    strcat(buffer, kQuitQuestion);

    if (Report("Serious Error", buffer, true)) {
        exit(-1);
    }
    // Reached only when an installed reporter answers false, as the fallback answers true.
    g_releaseAssertsSilenced = true;
}

void ReleaseWarning(bool condition, const char* format, ...)
{
    if (condition) {
        return;
    }
    char buffer[kMessageBufferSize];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    Report("Warning", buffer, false);
}
