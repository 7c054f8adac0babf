#include "platform/message_dialog.h"

#include "platform/window_manager.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

std::mutex g_answersLock;
std::deque<MessageDialogResult> g_queuedAnswers;
std::vector<AnsweredMessageDialog> g_answeredDialogs;

bool TakeQueuedAnswer(const char* caption, const char* text, MessageDialogKind kind,
                      MessageDialogResult* answer)
{
    std::lock_guard<std::mutex> hold(g_answersLock);
    if (g_queuedAnswers.empty()) {
        return false;
    }
    *answer = g_queuedAnswers.front();
    g_queuedAnswers.pop_front();
    g_answeredDialogs.push_back({caption, text, kind, *answer});
    return true;
}

// SDL falls back to an X11 box when no video driver is running, even when the process was asked
// to stay headless; such a box would wait for a person who is not there.
bool HeadlessVideoRequested()
{
    const char* driver = getenv("SDL_VIDEODRIVER");
    return driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
}

struct ButtonSet {
    int count;
    SDL_MessageBoxButtonData buttons[3];
};

ButtonSet ButtonsFor(MessageDialogKind kind)
{
    constexpr Uint32 kReturn = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr Uint32 kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    switch (kind) {
    case MessageDialogKind::YesNo:
        return {2, {{kReturn, ResultYes, "Yes"}, {0, ResultNo, "No"}}};
    case MessageDialogKind::YesNoCancel:
        return {3, {{kReturn, ResultYes, "Yes"}, {0, ResultNo, "No"}, {kEscape, ResultCancel, "Cancel"}}};
    case MessageDialogKind::OkCancel:
        return {2, {{kReturn, ResultOk, "OK"}, {kEscape, ResultCancel, "Cancel"}}};
    case MessageDialogKind::Ok:
        break;
    }
    return {1, {{kReturn | kEscape, ResultOk, "OK"}}};
}

}  // namespace

MessageDialogResult MessageDialog(const char* caption, const char* text, MessageDialogKind kind)
{
    MessageDialogResult answer;
    if (TakeQueuedAnswer(caption, text, kind, &answer)) {
        return answer;
    }

    fprintf(stderr, "%s\n%s\n", caption, text);
    fflush(stderr);
    if (HeadlessVideoRequested()) {
        return ResultNotShown;
    }

    const ButtonSet set = ButtonsFor(kind);
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    // On the main thread the box belongs to the editor's window and stays in front of it; a
    // box asked for by another thread stands alone.
    data.window = g_windowManager && g_windowManager->IsWindowThread()
                      ? static_cast<SDL_Window*>(g_windowManager->NativeWindow())
                      : nullptr;
    data.title = caption;
    data.message = text;
    data.numbuttons = set.count;
    data.buttons = set.buttons;
    int buttonId = -1;
    if (SDL_ShowMessageBox(&data, &buttonId) < 0) {
        fprintf(stderr, "(the message box could not be shown: %s)\n", SDL_GetError());
        return ResultNotShown;
    }
    switch (buttonId) {
    case ResultYes:
    case ResultNo:
    case ResultOk:
    case ResultCancel:
        return static_cast<MessageDialogResult>(buttonId);
    default:
        return ResultOther;
    }
}

void QueueMessageDialogAnswer(MessageDialogResult answer)
{
    std::lock_guard<std::mutex> hold(g_answersLock);
    g_queuedAnswers.push_back(answer);
}

std::vector<AnsweredMessageDialog> TakeAnsweredMessageDialogs()
{
    std::lock_guard<std::mutex> hold(g_answersLock);
    std::vector<AnsweredMessageDialog> answered;
    answered.swap(g_answeredDialogs);
    return answered;
}

void ClearMessageDialogAnswers()
{
    std::lock_guard<std::mutex> hold(g_answersLock);
    g_queuedAnswers.clear();
    g_answeredDialogs.clear();
}
