#include "lib/debug_utils.h"

#include "platform/message_dialog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool g_releaseAssertsSilenced = false;

namespace {

constexpr size_t kAssertBufferSize = 1024;
constexpr size_t kMessageBufferSize = 512;
constexpr char kQuitQuestion[] = "\nDo you want to quit?";

}  // namespace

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
    vsnprintf(buffer, sizeof(buffer) - (sizeof(kQuitQuestion) - 1), format, arguments);
    va_end(arguments);
    strcat(buffer, kQuitQuestion);

    const MessageDialogResult answer =
        MessageDialog("Serious Error", buffer, MessageDialogKind::YesNo);
    if (answer == ResultYes || answer == ResultNotShown) {
        exit(-1);
    }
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
    MessageDialog("Warning", buffer, MessageDialogKind::Ok);
}
