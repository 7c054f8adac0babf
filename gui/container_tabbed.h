#pragma once

#include "gui/container.h"

#include <vector>

// One page at a time with a strip of tabs along the bottom 18 pixels; clicking a tab brings
// its page to the front. The front page is kept in the widget history under the container's
// name + "ForegroundWidgetIndex". Only the front page advances, draws and is hit; the others
// wait behind it.
class ContainerTabbed : public Container
{
public:
    struct Tab {
        const char* m_title;  // not copied: the caller's constant text or the page's name
        // Where the tab was laid out at the last advance, in window coordinates.
        int m_x = 0;
        int m_y = 0;
        int m_width = 0;
        int m_height = 0;
    };

    // 20 x 150, not focusable; the front page comes from the widget history.
    ContainerTabbed(const char* name, Widget* parent);

    // Appends a page with its tab, titled with `title` or, when that is null, the page's name.
    // With no front page yet, the new page comes to the front.
    void AddTab(Widget* page, const char* title);
    // Brings the page at `index` to the front and remembers it.
    void SetForeground(int index);
    int GetForeground() const { return m_foreground; }
    // The front page, or null when there is none.
    Widget* GetForegroundPage();
    const Tab& GetTab(int index) const { return m_tabs.at(static_cast<size_t>(index)); }

    // Every page gets the rectangle above the tab strip.
    void SetRect(int left, int top, int width, int height) override;
    // The tab strip answers for the front page; pages behind it are never hit.
    Widget* GetWidgetAt(int x, int y) override;
    // The page before / after `child`, brought to the front; from the first / last page, or
    // for a widget that is not a page, the parent decides.
    Widget* FindPrevFocus(Widget* child) override;
    Widget* FindNextFocus(Widget* child) override;
    void Advance() override;
    void Render() override;
    // A container hidden while its front page has the focus hands the focus to the current
    // document, so that the focus never stays on a page nobody sees.
    void ToggleHidden() override;
    // Showing a widget on one of the pages shows this container and brings that page forward.
    void Show(const char* name) override;
    // Room for the tab strip and a page of any use: drawing it in less is a serious error.
    int MinimumWidth() override;
    int MinimumHeight() override;

private:
    void LayOutTabs();
    void ClickTabs();

    std::vector<Tab> m_tabs;  // one per page, in the same order
    int m_foreground = -1;    // the front page's index; -1 for none
};
