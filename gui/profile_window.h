#pragma once

#include "gui/widget.h"

#include <string>

class ProfiledElement;

// The profiler's figures over the rest of the window, toggled by releasing F6: each section
// with its calls, average and total milliseconds in the last second, indented under its
// parent. Clicking a row expands or collapses it; only the children of expanded rows are
// timed. While it shows, drawing is flushed before each section is timed.
class ProfileWindow : public Widget
{
public:
    explicit ProfileWindow(Widget* parent);

    void Render() override;

private:
    void RenderChildren(const ProfiledElement& element, int indent, double parentMilliseconds);
    static int RowHeight();
    static int RowColumns();

    int m_y = 0;  // the row being drawn
};

// One row: the marker right-aligned in indent + 1 columns, the name in 24 - indent (cut when
// longer), then after a space the calls, milliseconds per call and milliseconds in all.
std::string FormatProfileRow(int indent, const char* marker, const char* name, int calls,
                             double milliseconds);
