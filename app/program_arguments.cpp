#include "app/program_arguments.h"

#include "app/app_main.h"
#include "config/settings_folder.h"
#include "lib/string_utils.h"
#include "platform/message_dialog.h"
#include "system/file_helpers.h"
#include "system/regular_file.h"
#include "system/process_folders.h"
#include "system/single_instance.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// The usage, a file that cannot be found and a running editor that does not answer end the
// start with this code; a session that ends normally ends with 0.
constexpr int kErrorExitCode = 18;

void ShowError(const std::string& message)
{
    MessageDialog("Scrivlet Error", message.c_str(), MessageDialogKind::Ok);
}

}  // namespace

const char kUsageCaption[] = "Scrivlet command line help";

const char kUsageText[] =
    "Usage: scrivlet [options] [filename]\n"
    "\n"
    "When the Scrivlet is launched with a filename specified, it looks to see\n"
    "if there is another instance of the Scrivlet already running. If there is\n"
    "a message is sent to the other Scrivlet to tell it to open the specified\n"
    "file.\n"
    "\n"
    "Options:\n"
    "\t--help\t\tShow this help message.\n"
    "\t--version\tShow the version of the Scrivlet and exit.\n"
    "\t--new-instance\tDon't attempt to open the specified file in an\n"
    "\t\t\texisting instance of the Scrivlet.\n"
    "\t--wait\t\tReturn only when the file's document is closed, so\n"
    "\t\t\tthe Scrivlet can serve as EDITOR for git and other tools.\n";

bool PrintVersionIfAsked(const std::vector<std::string>& arguments)
{
    const ProgramArguments request = ParseProgramArguments(arguments);
    if (!request.showVersion || request.showUsage) {
        return false;
    }
    std::fputs("scrivlet " SCRIVLET_VERSION "\n", stdout);
    return true;
}

std::string JoinArguments(const std::vector<std::string>& arguments)
{
    std::string joined;
    for (const std::string& argument : arguments) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += argument;
    }
    return joined;
}

ProgramArguments ParseProgramArguments(const std::vector<std::string>& arguments)
{
    ProgramArguments request;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            if (StringEqualsNoCase(argument.c_str(), "--new-instance")) {
                request.newInstance = true;
            } else if (StringEqualsNoCase(argument.c_str(), "--wait")) {
                request.wait = true;
            } else if (StringEqualsNoCase(argument.c_str(), "--version")) {
                request.showVersion = true;
            } else {
                request.showUsage = true;
            }
        } else {
            request.files.push_back(argument);
        }
    }
    return request;
}

std::string MakeFullPath(const std::string& name, const std::string& currentFolder)
{
    return IsRelativePath(name.c_str()) ? currentFolder + "/" + name : name;
}

int RunProgram(const std::vector<std::string>& arguments)
{
    const ProgramArguments request = ParseProgramArguments(arguments);
    if (request.showUsage) {
        MessageDialog(kUsageCaption, kUsageText, MessageDialogKind::Ok);
        return kErrorExitCode;
    }

    // Every file must be there before any is opened or handed over.
    const std::string currentFolder = GetCurrentFolder();
    std::vector<std::string> fullPaths;
    for (const std::string& name : request.files) {
        std::string fullPath = MakeFullPath(name, currentFolder);
        std::string reason;
        const PathState state = ExaminePath(fullPath.c_str(), &reason);
        if (state != PathState::Present) {
            const std::string problem = state == PathState::Missing
                                            ? "Couldn't find specified file:\n\t" + fullPath
                                            : "Couldn't open specified file:\n\t" + fullPath +
                                                  " (" + reason + ")";
            ShowError(problem + "\n\nOriginal command line was:\n\t" + JoinArguments(arguments));
            return kErrorExitCode;
        }
        fullPaths.push_back(std::move(fullPath));
    }

    // An editor already running for this home folder takes the files, one hand-over each, and
    // this start ends with its answer (the first that is not 0). Should that editor end
    // part way, the files it did not take open here.
    size_t handedOver = 0;
    int answer = 0;
    std::vector<HandOverWait> waits;
    // Once every document handed over with "--wait" has closed: 0, or the error code when an
    // editor went away without saying so.
    const auto waitForHandedOver = [&waits] {
        bool closed = true;
        for (HandOverWait& wait : waits) {
            closed = wait.WaitForClose() && closed;
        }
        return closed ? 0 : kErrorExitCode;
    };
    // This start claims the hand-over socket before it becomes the editor, so that starts at
    // the same moment agree on one editor: a start that finds the socket claimed between its
    // hand-over and its claim hands its files to the editor that claimed it.
    std::unique_ptr<HandOverListener> handOvers;
    if (!request.newInstance) {
        const std::string socketPath = DefaultHandOverSocketPath(g_homeDir);
        for (int attempt = 0;; ++attempt) {
            for (; handedOver < fullPaths.size(); ++handedOver) {
                const std::string& fullPath = fullPaths[handedOver];
                int reply = 0;
                HandOverWait wait;
                const HandOverOutcome outcome =
                    HandOverToRunningInstance(socketPath, fullPath, &reply, kHandOverReplyDeadline,
                                              request.wait ? &wait : nullptr);
                if (outcome == HandOverOutcome::NoRunningEditor) {
                    break;
                }
                if (outcome == HandOverOutcome::NoAnswer) {
                    ShowError("The running Scrivlet did not answer in time:\n\t" + fullPath +
                              "\n\nIt may still open the file once it is free again.");
                    return kErrorExitCode;
                }
                if (answer == 0) {
                    answer = reply;
                }
                if (request.wait && reply == 0) {
                    waits.push_back(std::move(wait));
                }
            }
            if (handedOver > 0 && handedOver == fullPaths.size()) {
                const int waited = waitForHandedOver();
                return answer != 0 ? answer : waited;
            }
            handOvers = std::make_unique<HandOverListener>();
            if (handOvers->Listen(socketPath)) {
                break;
            }
            // Nothing left to hand over, or a socket that cannot be used: this editor runs
            // without taking hand-overs, as a second editor started with no files does.
            const bool retry = handOvers->AnotherEditorListens() &&
                               handedOver < fullPaths.size() && attempt < 3;
            handOvers.reset();
            if (!retry) {
                break;
            }
        }
    }

    // Shipped files, the start-up script among them, are found relative to the program's
    // folder. Without it they would be read from whatever folder the editor was started in,
    // so the editor does not start.
    const std::string programFolder = GetProgramFolder();
    if (programFolder.empty() || !SetCurrentFolder(programFolder.c_str())) {
        ShowError("Couldn't find the folder Scrivlet is installed in" +
                  (programFolder.empty() ? std::string() : ":\n\t" + programFolder) +
                  "\n\nIts own files are read only from there, never from the current folder.");
        return kErrorExitCode;
    }

    AppMain(std::vector<std::string>(fullPaths.begin() + static_cast<std::ptrdiff_t>(handedOver),
                                     fullPaths.end()),
            request.wait, std::move(handOvers));
    return waitForHandedOver();
}
