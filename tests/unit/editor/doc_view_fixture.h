#pragma once

#include "document/document.h"
#include "editor/doc_view.h"
#include "lib/key_codes.h"
#include "platform/resource_manager.h"
#include "support/document_fixture.h"
#include "unit/gui/paced_gui_fixture.h"

#include <cstdint>
#include <memory>
#include <string>

// A focused document view as the whole widget tree, laid out at (4, 4, 792, 592), with the
// shipped icons. Points are given in document terms: the middle of a screen column's cell
// on a line, wherever the view is scrolled.
class DocViewFixture : public PacedGuiFixture
{
protected:
    DocViewFixture();
    ~DocViewFixture() override;

    // The view's document holds `text` as loaded from a file of that name; one frame follows.
    void Load(const std::string& text, const std::string& name = "text.txt");
    Document& Doc() { return m_view->GetDocument(); }

    // A point that hits the cell of the screen column on the line.
    int ColumnX(int column) const;
    int LineY(int line) const;

    void HoldKey(int code);
    void ReleaseKey(int code);
    // A single click with the key held.
    void ClickWith(int key, int x, int y);
    // One frame, drawn.
    void Draw() { Step(0.01, true); }
    static uint32_t Pixel(int x, int y);
    static uint32_t Value(GuiColour::Index index);

    std::unique_ptr<ResourceManager> m_resources;
    DocumentFixture m_files;
    std::unique_ptr<DocView> m_view;
};
