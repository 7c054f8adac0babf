// Where the find bar's controls sit in each mode, how it draws itself and what it does each
// frame.

#include "editor/find_bar.h"

#include "config/keyboard_shortcut_manager.h"
#include "editor/file_dialog_runner.h"
#include "gui/edit_box.h"
#include "gui/gui_manager.h"
#include "gui/icon_button.h"
#include "gui/text_button.h"
#include "gui/tick_box.h"
#include "lib/debug_utils.h"
#include "lib/hi_res_time.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <cstring>

namespace {

// The left edge of the edit boxes, measured from the bar's own left edge, which leaves room for
// the labels.
constexpr int kEditBoxLeft = 60;
constexpr int kTickGap = 16;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 18;
constexpr int kSmallButtonSize = 15;
constexpr int kLabelLeft = 10;
constexpr int kLabelTop = 5;
// The edit boxes in SetRect step down by the same 22, with tops at 3, 25, 47 and 69 beside labels
// at 5, 27, 49 and 71. Changing one without the other separates labels from boxes.
constexpr int kRowHeight = 22;
// The time one frame may spend writing findings or waiting for them, 10 milliseconds.
constexpr double kStepSeconds = 0.01;

// The box and its label, as the tick box measures itself when drawn.
int TickWidth(const TickBox& box)
{
    constexpr int kLabelIndent = 14;
    return g_propFont.GetTextWidth(box.m_label.c_str(), static_cast<int>(box.m_label.size())) +
           kLabelIndent;
}

void Place(Widget& widget, int x, int y, int width, int height)
{
    widget.SetRect(x, y, width, height);
}

// The sums are made in int, so two bright channels do not wrap: 200 and 51 give 125. Whatever else
// the colour holds comes from a.
Colour Average(const Colour& a, const Colour& b)
{
    Colour mixed = a;
    mixed.r = static_cast<uint8_t>((a.r + b.r) / 2);
    mixed.g = static_cast<uint8_t>((a.g + b.g) / 2);
    mixed.b = static_cast<uint8_t>((a.b + b.b) / 2);
    return mixed;
}

}  // namespace

// Despite its name, right is where the first box's left edge goes; the caller has already taken
// off that box's width. With right at 500 and a second box 80 wide, the second starts at 500 - 16
// - 80 = 404.
void FindBar::LayOutTickRow(int top, int right, std::initializer_list<TickBox*> rightToLeft)
{
    int x = right;
    bool first = true;
    for (TickBox* box : rightToLeft) {
        const int width = TickWidth(*box);
        if (!first) {
            x -= kTickGap + width;
        }
        first = false;
        Place(*box, x, top, width, 12);
    }
}

// The tick boxes are placed first in each mode, because the edit boxes take their width from the
// left edge of m_matchCase, the last box in its row. Controls the mode does not use keep their old
// place.
void FindBar::SetRect(int left, int top, int width, int height)
{
    Widget::SetRect(left, top, width, height);
    const int L = left;
    const int T = top;
    const int W = width;
    const int K = m_closeButton->m_width;
    const int boxHeight = g_propFont.m_charHeight + 5;
    const int boxLeft = L + kEditBoxLeft;

    switch (m_mode) {
    case FindBarMode::Find: {
        // Whole word ends 9 before the space kept for the close button, whose own left edge is 4
        // before it, so 5 pixels remain between them.
        LayOutTickRow(T + 7, L + W - K - TickWidth(*m_wholeWord) - 9,
                      {m_wholeWord.get(), m_matchCase.get()});
        // This row lies below the close button, so its width is not taken off here.
        LayOutTickRow(T + 29, L + W - TickWidth(*m_regex) - 6, {m_regex.get(), m_backwards.get()});
        // For a bar at 0 with m_matchCase at 571, the box starts at 60 and is 571 - 60 - 25 = 486
        // wide.
        const int boxWidth = m_matchCase->m_left - boxLeft - 25;
        Place(*m_findBox, boxLeft, T + 3, boxWidth, boxHeight);
        Place(*m_findNextButton, boxWidth / 2 + L - 35, T + 25, kButtonWidth, kButtonHeight);
        break;
    }
    case FindBarMode::Replace: {
        LayOutTickRow(T + 7, L + W - K - TickWidth(*m_regex) - 9,
                      {m_regex.get(), m_backwards.get(), m_wholeWord.get(), m_matchCase.get()});
        const int x0 = m_matchCase->m_left;
        const int boxWidth = x0 - boxLeft - 25;
        Place(*m_findBox, boxLeft, T + 3, boxWidth, boxHeight);
        Place(*m_replaceBox, boxLeft, T + 25, boxWidth, boxHeight);
        // Three buttons of 70 and a margin of 5 make 215; the rest is split into two gaps. With
        // the right edge at 800 and x0 at 485, each gap is 50 and the step 120, so the buttons
        // start at 485, 605 and 725 and the last ends at 795.
        const int step = (W + L - x0 - 215) / 2 + 70;
        Place(*m_findNextButton, x0, T + 25, kButtonWidth, kButtonHeight);
        Place(*m_replaceButton, x0 + step, T + 25, kButtonWidth, kButtonHeight);
        Place(*m_replaceAllButton, x0 + 2 * step, T + 25, kButtonWidth, kButtonHeight);
        break;
    }
    case FindBarMode::FindInFiles:
    case FindBarMode::ReplaceInFiles: {
        LayOutTickRow(T + 7, L + W - K - TickWidth(*m_regex) - 9,
                      {m_regex.get(), m_wholeWord.get(), m_matchCase.get()});
        Place(*m_openFilesOnly, L + W - K - TickWidth(*m_openFilesOnly) - 9, T + 29,
              TickWidth(*m_openFilesOnly), 12);
        const int x0 = m_matchCase->m_left;
        const int boxWidth = x0 - boxLeft - 10;
        const bool replacing = m_mode == FindBarMode::ReplaceInFiles;
        // The replacement box takes the second row when replacing, which pushes path and filter
        // down by one row of 22.
        const int pathTop = replacing ? T + 47 : T + 25;
        Place(*m_findBox, boxLeft, T + 3, boxWidth, boxHeight);
        if (replacing) {
            Place(*m_replaceBox, boxLeft, T + 25, boxWidth, boxHeight);
        }
        Place(*m_pathBox, boxLeft, pathTop, boxWidth, boxHeight);
        Place(*m_filterBox, boxLeft, pathTop + 22, boxWidth, boxHeight);
        Place(*m_cdButton, x0 - 2, pathTop, kSmallButtonSize, kSmallButtonSize);
        Place(*m_browseButton, x0 + 20, pathTop, kSmallButtonSize, kSmallButtonSize);
        // Centres the button between x0 and the right edge, less a margin of 5. With x0 at 600 and
        // the edge at 800, it starts at (200 - 75) / 2 + 600 = 662.
        Place(*m_goButton, (W + L - x0 - 75) / 2 + x0, pathTop + 23, kButtonWidth,
              kButtonHeight);
        break;
    }
    }
    Place(*m_closeButton, L + W - K - 4, T + 3, K, m_closeButton->m_height);
}

// Looks the binding up under this bar's own name at each call, so a changed key shows at once.
// Modifiers described as "Ctrl" and a key named "K" give "Ctrl+K"; without modifiers there is no
// plus sign.
std::string FindBar::StopKeyName() const
{
    const KeyboardShortcut* binding =
        g_keyboardShortcutManager ? g_keyboardShortcutManager->FindBinding(GetName(), "stop", nullptr)
                                  : nullptr;
    if (!binding) {
        return "the stop key";
    }
    std::string name = KeyboardShortcutManager::DescribeModifiers(*binding);
    return name + (name.empty() ? "" : "+") + GetKeyName(binding->m_key);
}

void FindBar::Render()
{
    if (!g_guiManager) {
        return;
    }
    g_guiManager->FillBackground(m_left, m_top, m_width, m_height, HasFocus());
    const Colour normal = g_guiManager->m_colours[GuiColour::TextNormal];
    SetTextColour(normal);
    // While a search runs, the message replaces all controls, and Advance does not advance them
    // either.
    if (IsBusy()) {
        DrawTextCentre(g_propFont, static_cast<float>(m_left + m_width / 2),
                       static_cast<float>(m_top + (m_height - g_propFont.m_charHeight) / 2),
                       "Press %s to stop", StopKeyName().c_str());
        return;
    }

    // The mode is tested too, because the tick can still be set from a file mode while the bar is
    // in Find or Replace.
    const bool openFilesOnly = InFileMode() && m_openFilesOnly->m_ticked;
    // The order is the order of the rows, since a label's index decides its height.
    std::vector<const char*> labels = {"Find:"};
    if (m_mode == FindBarMode::Replace || m_mode == FindBarMode::ReplaceInFiles) {
        labels.push_back("Replace:");
    }
    // The labels from here on are dimmed when only open files are searched: index 1 in
    // FindInFiles, 2 in ReplaceInFiles.
    const size_t firstFileLabel = labels.size();
    if (InFileMode()) {
        labels.push_back("Path:");
        labels.push_back("File filter:");
    }
    const Colour dimmed = Average(normal, g_guiManager->m_colours[GuiColour::Background]);
    for (size_t i = 0; i < labels.size(); ++i) {
        SetTextColour(openFilesOnly && i >= firstFileLabel ? dimmed : normal);
        g_propFont.DrawText(static_cast<float>(m_left + kLabelLeft),
                            static_cast<float>(m_top + kLabelTop + kRowHeight * static_cast<int>(i)),
                            labels[i], static_cast<int>(strlen(labels[i])));
    }

    if (InFileMode()) {
        for (Widget* child : std::initializer_list<Widget*>{m_regex.get(), m_wholeWord.get(),
                              m_matchCase.get(), m_openFilesOnly.get()}) {
            child->Render();
        }
        if (!openFilesOnly) {
            m_cdButton->Render();
            m_browseButton->Render();
        }
        m_goButton->Render();
    } else {
        for (Widget* child : std::initializer_list<Widget*>{m_regex.get(), m_backwards.get(),
                              m_wholeWord.get(), m_matchCase.get(), m_findNextButton.get()}) {
            child->Render();
        }
        if (m_mode == FindBarMode::Replace) {
            m_replaceButton->Render();
            m_replaceAllButton->Render();
        }
    }
    const EditBox* current = CurrentEditBox();
    for (EditBox* box : m_editBoxes) {
        box->Draw(box == current && HasFocus());
    }
    // Drawn after the edit boxes, so that it lies on top of the find box, against its right end.
    if (!m_matchCountText.empty()) {
        SetTextColour(dimmed);
        DrawTextRight(g_propFont, static_cast<float>(m_findBox->m_left + m_findBox->m_width - 4),
                      static_cast<float>(m_findBox->m_top + 2), "%s", m_matchCountText.c_str());
    }
    m_closeButton->Render();
}

// Only the controls of the present mode are advanced. The current edit box is not among them;
// Advance updates it afterwards.
void FindBar::AdvanceChildren()
{
    if (InFileMode()) {
        for (Widget* child : std::initializer_list<Widget*>{m_regex.get(), m_wholeWord.get(),
                              m_matchCase.get(), m_openFilesOnly.get(), m_cdButton.get(),
                              m_browseButton.get(), m_goButton.get()}) {
            child->Advance();
        }
        // The folder and filter are not used while only open files are searched.
        if (m_openFilesOnly->m_ticked) {
            // The tick box was advanced above, so a click on it counts in this same frame.
            // FindInFiles keeps box 0, ReplaceInFiles boxes 0 and 1; a cursor in box 3 moves back
            // to 1.
            const int last = m_mode == FindBarMode::FindInFiles ? 0 : 1;
            if (m_currentEditBox > last) {
                m_currentEditBox = last;
            }
        }
        return;
    }
    for (Widget* child : std::initializer_list<Widget*>{m_regex.get(), m_backwards.get(),
                          m_wholeWord.get(), m_matchCase.get(), m_findNextButton.get()}) {
        child->Advance();
    }
    if (m_mode == FindBarMode::Replace) {
        m_replaceButton->Advance();
        m_replaceAllButton->Advance();
    }
}

// Moves the cursor to another edit box under the mouse. The current box is skipped, so a click
// inside it does not select all of its text.
void FindBar::TakeClickedEditBox()
{
    if (!g_inputManager || !g_inputManager->m_lmbClicked) {
        return;
    }
    const int count = EditBoxesInUse();
    for (int i = 0; i < count; ++i) {
        EditBox& box = *m_editBoxes[static_cast<size_t>(i)];
        if (i != m_currentEditBox &&
            box.ContainsPoint(g_inputManager->m_mouseX, g_inputManager->m_mouseY)) {
            m_currentEditBox = i;
            box.SelectAll();
            // The held button would otherwise drag the new box's selection down to the mouse.
            box.m_wordSelected = true;
            return;
        }
    }
}

// Either serves the running search or the controls, never both in one frame.
void FindBar::Advance()
{
    if (IsHidden()) {
        return;
    }
    if (IsBusy()) {
        ReleaseAssert(Results() != nullptr,
                      "FindBar::FindInFiles: search results window not found");
        // Without the view the findings have nowhere to go, so the search ends.
        if (!Results()) {
            StopFilesSearch();
            return;
        }
        // Frames go on while the search runs, so that its findings show as they come. When
        // none are waiting, the slice waits for the search thread instead of drawing frames
        // that show nothing new, which would take the processor from the search.
        RequestFrames();
        const double end = GetHighResTime() + kStepSeconds;
        const bool finding = m_mode == FindBarMode::FindInFiles;
        while (IsBusy()) {
            const bool wrote = finding ? FindInFilesStep() : ReplaceInFilesStep();
            const double left = end - GetHighResTime();
            // Tested before the wait, because the step may have ended the search and destroyed
            // m_job. When 3 of the 10 milliseconds are used, the wait below is given the 7 that
            // are left.
            if (!IsBusy() || left <= 0.0) {
                break;
            }
            if (!wrote) {
                m_job->WaitForFindings(left);
            }
        }
        return;
    }
    AdvanceChildren();
    if (m_browser && m_browser->IsFinished()) {
        // Dropping the runner also lets Browse open a chooser again.
        m_browser.reset();
        TakeBrowsedFolder();
    }
    // Fetched after AdvanceChildren, which may have moved the cursor to another box.
    if (EditBox* box = CurrentEditBox()) {
        box->Update();
    }
    // Follows the update, so a newly chosen box gets its first one in the next frame, after the
    // click.
    TakeClickedEditBox();
    // Comes last, so that no later step works on a bar that has just been closed.
    if (m_closeButton->WasClicked()) {
        CloseBar();
    }
}
