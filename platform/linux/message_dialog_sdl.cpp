#include "platform/message_dialog.h"

#include "platform/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

extern char** environ;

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
        // Escape answers No: the safe answer, as Cancel is where there is one.
        return {2, {{kReturn, ResultYes, "Yes"}, {kEscape, ResultNo, "No"}}};
    case MessageDialogKind::YesNoCancel:
        return {3, {{kReturn, ResultYes, "Yes"}, {0, ResultNo, "No"}, {kEscape, ResultCancel, "Cancel"}}};
    case MessageDialogKind::OkCancel:
        return {2, {{kReturn, ResultOk, "OK"}, {kEscape, ResultCancel, "Cancel"}}};
    case MessageDialogKind::Ok:
        break;
    }
    return {1, {{kReturn | kEscape, ResultOk, "OK"}}};
}

constexpr char kMessageBoxOption[] = "--show-message-box";
// The answer comes back as the exit code of the start that showed the box, offset so that no
// other way of ending (a crash, a sanitiser's report) passes for one.
constexpr int kAnswerExitBase = 100;

MessageDialogResult ShowSdlBox(const char* caption, const char* text, MessageDialogKind kind,
                               SDL_Window* owner)
{
    const ButtonSet set = ButtonsFor(kind);
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = owner;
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

// On the main thread the box belongs to the editor's window and stays in front of it; a box
// asked for by another thread, or before the window exists, stands alone. 0 for none.
unsigned long OwnerWindowId()
{
    if (!g_windowManager || !g_windowManager->IsWindowThread()) {
        return 0;
    }
    auto* window = static_cast<SDL_Window*>(g_windowManager->NativeWindow());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    return static_cast<unsigned long>(info.info.x11.window);
}

MessageDialogResult ShowInOwnProcess(const char* caption, const char* text, MessageDialogKind kind)
{
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) {
        return ResultNotShown;
    }
    program[length] = '\0';
    std::string kindText = std::to_string(static_cast<int>(kind));
    std::string owner = std::to_string(OwnerWindowId());
    std::string option = kMessageBoxOption;
    std::string captionText = caption;
    std::string messageText = text;
    char* argv[] = {program,           option.data(),   captionText.data(), messageText.data(),
                    kindText.data(),   owner.data(),    nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        return ResultNotShown;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return ResultNotShown;
        }
    }
    const int answer = WIFEXITED(status) ? WEXITSTATUS(status) - kAnswerExitBase : -100;
    return answer >= ResultNotShown && answer <= ResultYes ? static_cast<MessageDialogResult>(answer)
                                                           : ResultNotShown;
}

}  // namespace

bool IsMessageBoxStart(int argc, const char* const* argv)
{
    return argc == 6 && strcmp(argv[1], kMessageBoxOption) == 0;
}

void RunMessageBoxStart(int argc, const char* const* argv)
{
    MessageDialogResult answer = ResultNotShown;
    if (IsMessageBoxStart(argc, argv)) {
        const int kind = atoi(argv[4]);
        const unsigned long ownerId = strtoul(argv[5], nullptr, 10);
        SDL_Window* owner = nullptr;
        if (ownerId != 0 && SDL_Init(SDL_INIT_VIDEO) == 0) {
            owner = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(ownerId)));
        }
        if (kind >= 0 && kind <= static_cast<int>(MessageDialogKind::OkCancel)) {
            answer = ShowSdlBox(argv[2], argv[3], static_cast<MessageDialogKind>(kind), owner);
        }
    }
    fflush(stderr);
    // Nothing of this start needs tidying, and the libraries' leftovers are not the editor's.
    _exit(kAnswerExitBase + answer);
}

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
    return ShowInOwnProcess(caption, text, kind);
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
