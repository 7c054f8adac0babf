#pragma once

#include "gui/widget.h"

#include <memory>
#include <string>

class EditBox;
class IconButton;

// The one-line prompt under the documents. Anyone may ask the user for a line of text with
// TakeInput, or with the command "TakeInput"; Enter sends the typed line as a command to the
// receiver the asker named, the close button drops the question.
class CommandPrompt : public Widget
{
public:
    explicit CommandPrompt(Widget* parent);
    ~CommandPrompt() override;

    // Focuses the line and, unless a question is already waiting (an error then, and false),
    // shows it with the prompt and the initial text selected. The names must live for the run.
    bool TakeInput(const char* prompt, const char* initialText, const char* responseObject,
                   const char* responseCommand);
    // Drops the question, hides the line and gives the focus to the current document.
    void Close();
    bool IsWaiting() const { return !m_prompt.empty(); }

    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;
    void SetRect(int left, int top, int width, int height) override;
    Widget* GetWidgetByName(const char* name) override;
    void Advance() override;
    void Render() override;

    EditBox& GetEditBox() { return *m_editBox; }
    const std::string& GetPrompt() const { return m_prompt; }

private:
    void Answer();

    std::unique_ptr<EditBox> m_editBox;
    std::unique_ptr<IconButton> m_closeButton;
    std::string m_prompt;
    // Copies, so a sender's name may come from a buffer that does not outlive the question.
    std::string m_responseObject;
    std::string m_responseCommand;
};
