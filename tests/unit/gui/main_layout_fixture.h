#pragma once

#include "app/main_layout.h"
#include "command/command_result.h"
#include "config/settings_folder.h"
#include "gui/command_history.h"
#include "gui/container_tabbed.h"
#include "gui/stacking_container.h"
#include "platform/back_buffer.h"
#include "platform/drawing.h"
#include "platform/resource_manager.h"

#include "unit/gui/paced_gui_fixture.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A focusable stand-in for a document view or a page: notes every command it is sent as
// "sender:command:arguments" and keeps the base "toggleHide".
class RecordingWidget : public Widget
{
public:
    RecordingWidget(const char* name, Widget* parent)
        : Widget(name, parent, 20, 20)
    {
    }

    char* HandleCommand(const char* sender, const char* command, const char* arguments) override
    {
        m_received.push_back(std::string(sender) + ":" + command + ":" +
                             (arguments ? arguments : ""));
        char* answer = Widget::HandleCommand(sender, command, arguments);
        return answer ? answer : g_nothing;
    }

    std::vector<std::string> m_received;
};

// The editor's main window as CreateMainLayout builds it, on the paced 800x600 window, with a
// recording widget in "DocContainerInner" standing in for the current document view.
class MainLayoutFixture : public PacedGuiFixture
{
protected:
    MainLayoutFixture()
    {
        // This file is tests/unit/gui/main_layout_fixture.h; the close button's icon is in
        // data/icons.
        const std::filesystem::path root =
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
        m_resources = std::make_unique<ResourceManager>((root / "data").string().c_str());
        g_resourceManager = m_resources.get();
        // The menu bar creates the user's menu file in the home folder.
        m_savedHomeDir = g_homeDir;
        g_homeDir = m_folder.Path();
        CreateMainLayout(*m_gui);
        m_commands = &Find<CommandHistory>("CommandHistory");
        m_output = &Find<ContainerTabbed>("OutputWindow");
        auto& docInner = Find<StackingContainer>("DocContainerInner");
        m_doc = Adopt<RecordingWidget>("DocView", &docInner);
        // The stand-in takes the place of the document manager's views: the blank it puts in
        // on its first frame while no document is open goes, and the commands page has the
        // focus to start with.
        Step();
        Widget* blank = m_gui->GetWidgetByName("BLANK_FOR_DOCVIEW_MANAGER");
        if (!blank || docInner.IndexOf(blank) < 0) {
            throw std::runtime_error("the document manager put no blank into DocContainerInner");
        }
        docInner.RemoveChild("BLANK_FOR_DOCVIEW_MANAGER");
        docInner.AddChild(m_doc);
        m_gui->m_currentDocView = [this] { return m_doc; };
        // The results pages come before the commands; the tests here look at the commands.
        m_output->SetForeground(m_output->IndexOf(m_commands));
        m_gui->SetFocus(m_commands);
        Step();
    }

    ~MainLayoutFixture() override
    {
        m_gui->m_currentDocView = nullptr;
        g_resourceManager = nullptr;
        g_homeDir = m_savedHomeDir;
    }

    template <class T>
    T& Find(const char* name)
    {
        auto* widget = dynamic_cast<T*>(m_gui->GetWidgetByName(name));
        if (!widget) {
            throw std::runtime_error(std::string("no widget ") + name + " of the expected class");
        }
        return *widget;
    }

    // The GuiManager owns it, so it goes with the tree it was added to.
    template <class T, class... Arguments>
    T* Adopt(Arguments&&... arguments)
    {
        auto widget = std::make_unique<T>(std::forward<Arguments>(arguments)...);
        T* made = widget.get();
        m_gui->Adopt(std::move(widget));
        return made;
    }

    // Through the router, as key bindings, menus and scripts send; "(null)" when nothing
    // answered.
    std::string Send(const char* sender, const char* object, const char* command,
                     const char* arguments = nullptr)
    {
        OwnedCommandResult result(SendCommand(sender, object, command, arguments));
        return result ? result.get() : "(null)";
    }

    static int CentreX(const Widget& widget) { return widget.m_left + widget.m_width / 2; }
    static int CentreY(const Widget& widget) { return widget.m_top + widget.m_height / 2; }
    static uint32_t Pixel(int x, int y) { return g_backBuffer.GetPixel(x, y); }
    uint32_t Value(GuiColour::Index index) const { return PixelValue(m_gui->m_colours[index]); }

    std::unique_ptr<ResourceManager> m_resources;
    std::string m_savedHomeDir;
    CommandHistory* m_commands = nullptr;
    ContainerTabbed* m_output = nullptr;
    RecordingWidget* m_doc = nullptr;
};
