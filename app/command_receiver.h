#pragma once

#include <memory>

// Anything that can be the object of a text command: every widget, and the few non-visual
// receivers found through the router's list ("LocalSettings", "Script", ...). Names are compared
// ignoring case wherever commands are routed.
class CommandReceiver
{
public:
    explicit CommandReceiver(const char* name);
    virtual ~CommandReceiver();
    CommandReceiver(const CommandReceiver&) = delete;
    CommandReceiver& operator=(const CommandReceiver&) = delete;

    const char* GetName() const { return m_name.get(); }

    virtual bool HasFocus();

    // Answers null (unknown command), g_nothing (done, no value) or a new character array that
    // the caller frees with DeleteCommandResult. `arguments` may be null.
    virtual char* HandleCommand(const char* sender, const char* command, const char* arguments) = 0;

private:
    std::unique_ptr<char[]> m_name;
};
