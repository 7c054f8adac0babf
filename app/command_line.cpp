/*
 * Turns the joined command line into one request and carries it out. RunCommandLine parses the
 * text, then shows the usage, passes an existing file to an editor that is already running, or
 * starts the editor in this process. The file's path is made full while the current folder is
 * still the one the user started in, because the later change to the program's folder would make a
 * relative name point elsewhere.
 */
#include "app/command_line.h"

#include "app/app_main.h"
#include "app/system_info.h"
#include "lib/string_utils.h"
#include "platform/file_helpers.h"
#include "platform/message_dialog.h"
#include "platform/process_folders.h"
#include "platform/single_instance.h"

namespace {

// Shared by the usage, the errors and a finished session; only a running editor's reply can make
// RunCommandLine return something else.
constexpr int kExitCode = 18;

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
    "\t--new-instance\tDon't attempt to open the specified file in an\n"
    "\t\t\texisting instance of the Scrivlet.\n";

std::string JoinArguments(int argc, const char* const* argv)
{
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        // The space depends on the position, not on the text so far, so an empty argument still
        // leaves its separator: "a", "" and "b" give "a", two spaces and "b".
        if (i > 1) {
            joined += ' ';
        }
        joined += argv[i];
    }
    return joined;
}

CommandLineRequest ParseCommandLine(const std::string& commandLine)
{
    CommandLineRequest request;
    std::string text = commandLine;
    // A closing quote is dropped only when an opening one was. A lone quote becomes empty text and
    // so counts as NoFile.
    if (!text.empty() && text.front() == '"') {
        text.erase(0, 1);
        if (!text.empty() && text.back() == '"') {
            text.pop_back();
        }
    }
    request.text = text;

    // The whole text is compared, so "--new-instance a.txt" matches no option and gets the usage,
    // just as "--help" does.
    if (text.empty()) {
        request.kind = CommandLineRequest::NoFile;
    } else if (text.front() == '-') {
        // A leading "/" is an absolute path here, so only "-" starts an option.
        request.kind = StringEqualsNoCase(text.c_str(), "--new-instance")
                           ? CommandLineRequest::NewInstance
                           : CommandLineRequest::ShowUsage;
    } else {
        request.kind = CommandLineRequest::OpenFile;
    }
    return request;
}

std::string MakeFullPath(const std::string& name, const std::string& currentFolder)
{
    // Dots are not resolved: "../a.txt" in "/home/u" becomes "/home/u/../a.txt".
    return IsRelativePath(name.c_str()) ? currentFolder + "/" + name : name;
}

int RunCommandLine(const std::string& commandLine)
{
    const CommandLineRequest request = ParseCommandLine(commandLine);
    if (request.kind == CommandLineRequest::ShowUsage) {
        MessageDialog(kUsageCaption, kUsageText, MessageDialogKind::Ok);
        return kExitCode;
    }

    // Stays empty for NoFile and NewInstance, which skip the hand-over and go on to start an
    // editor here.
    std::string fullPath;
    if (request.kind == CommandLineRequest::OpenFile) {
        fullPath = MakeFullPath(request.text, GetCurrentFolder());
        if (!FileExists(fullPath.c_str())) {
            const std::string message = "Couldn't find specified file:\n\t" + fullPath +
                                        "\n\nOriginal command line was:\n\t" + request.text;
            MessageDialog("Scrivlet Error", message.c_str(), MessageDialogKind::Ok);
            return kExitCode;
        }
        // An editor already running for this home folder takes the file, and this start ends
        // with its answer.
        int reply = 0;
        switch (HandOverToRunningInstance(DefaultHandOverSocketPath(g_homeDir), fullPath, &reply)) {
        case HandOverOutcome::Answered:
            return reply;
        // Ends here instead of opening the file, since the running editor may still act on the
        // request and the file would then be open in both.
        case HandOverOutcome::NoAnswer: {
            const std::string message = "The running Scrivlet did not answer in time:\n\t" +
                                        fullPath +
                                        "\n\nIt may still open the file once it is free again.";
            MessageDialog("Scrivlet Error", message.c_str(), MessageDialogKind::Ok);
            return kExitCode;
        }
        case HandOverOutcome::NoRunningEditor:
            break;
        }
    }

    // Shipped files are found relative to the program's folder. A failure leaves the current
    // folder as it was.
    SetCurrentFolder(GetProgramFolder().c_str());

    AppMain(fullPath.empty() ? nullptr : fullPath.c_str());
    return kExitCode;
}
