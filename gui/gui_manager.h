#pragma once

#include "command/command_sender.h"
#include "gui/gui_palette.h"
#include "gui/mouse_cursor_state.h"
#include "gui/widget.h"

#include <functional>
#include <memory>
#include <vector>

// The root of the widget tree: holds the focus, the modal widget and the palette, lays out,
// advances and draws the tree every pass, moves the focus by click and by command, answers
// widget names for the command router, keeps the window geometry in the widget history and
// turns an exit request into the quit flag that ends the main loop.
class GuiManager : public Widget, public WidgetDirectory
{
public:
    GuiManager();
    ~GuiManager() override;

    // Fills m_colours from the colour settings.
    void LoadColours();

    // "MoveFocusUp", "MoveFocusDown", "MoveFocusLeft", "MoveFocusRight", "About", "Exit" and
    // "Show" (the widget named, its page brought to the front); each answers null.
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;
    // Records a changed window geometry in the widget history; the root gets the window less
    // a 4-pixel margin.
    void SetRect(int left, int top, int width, int height) override;
    Widget* GetWidgetAt(int x, int y) override;
    // "CurrentDoc" is the current document view; otherwise the focused widget's subtree is
    // searched before the tree.
    Widget* GetWidgetByName(const char* name) override;
    // Geometric: the widget 10 pixels beyond the focused widget's left / right edge.
    Widget* FindPrevFocus(Widget* child) override;
    Widget* FindNextFocus(Widget* child) override;
    void Advance() override;
    void Render() override;
    void Show(const char* name) override;

    // Focuses the widget and makes it and its ancestors visible (without writing the widget
    // history).
    void SetFocus(Widget* widget);
    // With a widget: it takes the focus and alone advances until SetModal(nullptr) gives the
    // focus back.
    void SetModal(Widget* widget);
    void RequestExit();

    // Drawing shared by the widgets.
    void FillBackground(int left, int top, int width, int height, bool focused);
    void DrawWidgetFrame(int left, int top, int width, int height);
    void DrawShadedBoxAcross(int left, int top, int width, int height);
    void DrawShadedBoxDown(int left, int top, int width, int height);

    // The router's view of the tree.
    CommandReceiver* FindWidget(const char* name) override;
    CommandRecorder* FindCommandHistory() override;

    // Lets the widget tree own a widget the main layout made; kept until the GuiManager goes,
    // destroyed in the reverse order of adoption.
    Widget* Adopt(std::unique_ptr<Widget> widget);

    bool m_exitRequested = false;
    std::unique_ptr<Widget> m_profileWindow;
    Widget* m_modal = nullptr;
    Widget* m_focusBeforeModal = nullptr;
    Colour m_colours[GuiColour::Count];
    MouseCursorState m_cursor;
    Widget* m_focus = nullptr;
    Widget* m_root = nullptr;  // owned through Adopt
    bool m_quit = false;

    // Answers the current document view; set by the document manager.
    std::function<Widget*()> m_currentDocView;
    // Asks the save questions before the program ends and remembers what is open; true when
    // the quit may go ahead. Set by the main layout; without it a quit just happens.
    std::function<bool()> m_confirmQuit;
    // Whether the mouse is over an open menu of the menu bar; set by the menu bar.
    std::function<bool()> m_mouseOverOpenMenu;

    // Lays the tree out on the window and tells the window the smallest size the tree needs.
    void LayOutFromWindow();

private:
    void MoveFocusTo(Widget* widget);

    std::vector<std::unique_ptr<Widget>> m_adopted;
};

extern GuiManager* g_guiManager;

// The current document view, or null.
Widget* GetCurrentDocView();
