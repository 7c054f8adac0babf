/*
 * Asks the user for one line of text and sends the typed line to whoever asked. A non-empty
 * m_prompt is the only sign that a question is open, so an empty prompt shows the line but leaves
 * Enter without effect. TakeInput stores the prompt and the receiver; the edit box reports Enter
 * through the command "EditBoxReturn", which goes to Answer, then to the receiver, and ends in
 * Close.
 */
#include "gui/command_prompt.h"

#include "command/command_arguments.h"
#include "command/command_result.h"
#include "command/command_sender.h"
#include "gui/edit_box.h"
#include "gui/gui_manager.h"
#include "gui/icon_button.h"
#include "gui/status_bar.h"
#include "lib/string_utils.h"
#include "platform/drawing.h"
#include "platform/font.h"

#include <cstring>

CommandPrompt::CommandPrompt(Widget* parent)
    : Widget("CommandLine", parent, 20, 20)
{
    // Closed at every start, whatever the last run left.
    m_hiddenState = HiddenState::Hidden;
    m_height = g_propFont.m_charHeight + 7;
    m_resizable = false;
    // The box takes its owner's name into its history key and sends "EditBoxReturn" to that name,
    // so renaming this widget cuts it off from its stored lines.
    m_editBox = std::make_unique<EditBox>("EditBox", this);
    m_closeButton = std::make_unique<IconButton>("CommandLineCloseButton", "close_16x16.bmp", this);
}

CommandPrompt::~CommandPrompt() = default;

bool CommandPrompt::TakeInput(const char* prompt, const char* initialText,
                            const char* responseObject, const char* responseCommand)
{
    // The focus moves here even when the request is then refused, so the user lands on the
    // question that is already open.
    if (g_guiManager) {
        g_guiManager->m_focus = this;
    }
    if (IsWaiting()) {
        if (g_statusBar) {
            g_statusBar->ShowError("Already waiting for input");
        }
        return false;
    }
    if (g_guiManager) {
        g_guiManager->Show("CommandLine");
    }
    m_prompt = prompt ? prompt : "";
    m_responseObject = responseObject ? responseObject : "";
    m_responseCommand = responseCommand ? responseCommand : "";
    // SetText first saves an edited line that was never sent, then stores and selects the new
    // text, so typing replaces it.
    m_editBox->SetText(initialText ? initialText : "");
    return true;
}

void CommandPrompt::Close()
{
    // Clearing the prompt is what drops the question: a later Enter finds IsWaiting false and
    // never looks at the receiver's names.
    m_prompt.clear();
    // Also when it was shown this very pass (an answer sent by a script or a macro at once).
    if (!IsHidden()) {
        Hide();
    }
    if (g_guiManager) {
        g_guiManager->m_focus = GetCurrentDocView();
    }
}

void CommandPrompt::Answer()
{
    // A copy, because GetText returns a reference to the live text, which the receiver may change
    // while the command runs.
    const std::string text = m_editBox->GetText();
    // The question is still open while its receiver runs.
    const std::string object = m_responseObject;
    const std::string command = m_responseCommand;
    // IsWaiting is still true during this call, so a receiver that calls TakeInput from its
    // handler is refused; it can ask again once Answer has returned.
    SendCommandAndDiscard("CommandLine", object.c_str(), command.c_str(), text.c_str());
    m_prompt.clear();
    m_responseObject.clear();
    m_responseCommand.clear();
    Close();
}

// Its own words, and its edit box's, which it hands on.
bool CommandPrompt::HandlesCommand(const char* command)
{
    return IsAmong(command, {"EditBoxReturn", "TakeInput", "Close"}) ||
           m_editBox->HandlesCommand(command);
}

char* CommandPrompt::HandleCommand(const char* sender, const char* command, const char* arguments)
{
    if (StringEqualsNoCase(command, "EditBoxReturn")) {
        if (!IsWaiting()) {
            return nullptr;
        }
        Answer();
        return g_nothing;
    }
    if (StringEqualsNoCase(command, "TakeInput")) {
        // Checked here as well as in TakeInput, so a refused command leaves the focus where it
        // was.
        if (IsWaiting()) {
            if (g_statusBar) {
                g_statusBar->ShowError("Already busy taking input");
            }
            return g_nothing;
        }
        std::string prompt = GetQuotedArg(arguments, "prompt");
        // Without a prompt argument the whole argument string serves as the prompt.
        if (prompt.empty()) {
            prompt = arguments ? arguments : "";
        }
        const std::string initialText = GetQuotedArg(arguments, "initialText='");
        // The sender of the command becomes the receiver of the answer, which reaches it as the
        // command "TakeInputResponse".
        TakeInput(prompt.c_str(), initialText.c_str(), sender, "TakeInputResponse");
        return g_nothing;
    }
    if (StringEqualsNoCase(command, "Close")) {
        Close();
        return nullptr;
    }
    // The edit box's result is released here, so the caller gets null even for words the box acted
    // on.
    DeleteCommandResult(m_editBox->HandleCommand(sender, command, arguments));
    return nullptr;
}

void CommandPrompt::SetRect(int left, int top, int width, int height)
{
    Widget::SetRect(left, top, width, height);
    if (IsWaiting()) {
        // With a width of 400 and a prompt 100 pixels wide, the box starts at 110 and is 266 wide,
        // ending at 376, four pixels before the close button at 380. Without a question it runs
        // from 2 to the same 376.
        const int promptWidth = g_propFont.GetTextWidth(m_prompt.c_str(), static_cast<int>(m_prompt.size()));
        m_editBox->SetRect(left + promptWidth + 10, top + 2, width - promptWidth - 34, height - 4);
    } else {
        m_editBox->SetRect(left + 2, top + 2, width - 26, height - 4);
    }
    m_closeButton->SetRect(left + width - 20, top + 2, 16, 16);
}

Widget* CommandPrompt::GetWidgetByName(const char* name)
{
    if (StringEqualsNoCase(m_editBox->GetName(), name)) {
        return m_editBox.get();
    }
    return Widget::GetWidgetByName(name);
}

void CommandPrompt::Advance()
{
    m_editBox->Update();
    if (m_closeButton->WasClicked()) {
        Close();
    }
}

void CommandPrompt::Render()
{
    // The focus sits on this widget and not on the edit box, so the box has to be told whether to
    // draw itself as focused.
    const bool focused = g_guiManager && g_guiManager->m_focus == this;
    if (g_guiManager) {
        g_guiManager->FillBackground(m_left, m_top, m_width, m_height, focused);
        if (IsWaiting()) {
            SetTextColour(g_guiManager->m_colours[GuiColour::TextNormal]);
            g_propFont.DrawText(static_cast<float>(m_left + 4), static_cast<float>(m_top + 4),
                                m_prompt.c_str(), static_cast<int>(m_prompt.size()));
        }
    }
    m_editBox->Draw(focused);
    m_closeButton->Render();
}
