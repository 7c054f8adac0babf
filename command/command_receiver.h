#pragma once

#include <initializer_list>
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

    // Whether HandleCommand knows the command word, answered without running it, so that the
    // words the shipped key and menu files send can be checked. A receiver that does not say
    // handles none.
    virtual bool HandlesCommand(const char* command);

protected:
    // Whether the command is one of the words, ignoring case.
    static bool IsAmong(const char* command, std::initializer_list<const char*> words);

private:
    std::unique_ptr<char[]> m_name;
};
