#pragma once

#include "command/command_receiver.h"

// Hidden only in Hidden. Reshown: shown again since its container last laid it out, which
// keeps its stored size at that layout pass instead of stretching it.
enum class HiddenState { Shown = 0, Hidden = 1, Reshown = 2 };

// A visible element of the editor: a named command receiver with a rectangle in window client
// coordinates, a parent and a hidden state that outlives the run in the widget history under
// name + "Hidden". Widgets are drawn in immediate mode and laid out again every pass.
class Widget : public CommandReceiver
{
public:
    // At (0, 0) with the given size, resizable and focusable; hidden when the widget history
    // says so.
    Widget(const char* name, Widget* parent, int width, int height);

    // "toggleHide" toggles the hidden state; anything else is not handled.
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;

    virtual void SetRect(int left, int top, int width, int height);
    // The deepest visible widget holding the point; here, this one or null.
    virtual Widget* GetWidgetAt(int x, int y);
    // Names compare ignoring case; here, this one or null.
    virtual Widget* GetWidgetByName(const char* name);
    // The neighbour before / after `child`, as the ancestors decide; here, the parent's answer
    // for this widget.
    virtual Widget* FindPrevFocus(Widget* child);
    virtual Widget* FindNextFocus(Widget* child);
    virtual void Advance() {}
    virtual void Render() {}
    // Shown: hides. Hidden: asks the GuiManager to show this name, so that tabbed containers
    // on the way bring it forward. Reshown: nothing.
    virtual void ToggleHidden();
    virtual void Hide();
    // Shows a hidden widget (state Reshown); containers route the name to their children.
    virtual void Show(const char* name);
    // The smallest size the widget can be laid out in and still draw itself; here none.
    // Containers answer for what they hold, so the root's is what the window must offer.
    virtual int MinimumWidth() { return 0; }
    virtual int MinimumHeight() { return 0; }

    // False while hidden; the left and top edges are inside, the right and bottom ones not.
    bool ContainsPoint(int x, int y) const;
    bool IsHidden() const { return m_hiddenState == HiddenState::Hidden; }

    int m_width = 0;
    int m_height = 0;
    int m_left = 0;
    int m_top = 0;
    HiddenState m_hiddenState = HiddenState::Shown;
    bool m_resizable = true;
    bool m_focusable = true;
    Widget* m_parent = nullptr;  // not owned; the root's parent is the GuiManager

protected:
    // The widget-history key of this widget's hidden state.
    void WriteHidden(bool hidden) const;
};
