/*
 * Builds a document view as the root of the test's widget tree, with icons from the source tree,
 * and turns document positions into window points. ColumnX and LineY use the current scrolling, so
 * a point has to be asked for again after a scroll. Key presses and releases go into m_input, and
 * ClickWith ends with a frame in which the key is up again.
 */
#include "unit/editor/doc_view_fixture.h"

#include "gui/status_bar_sources.h"
#include "lib/key_codes.h"
#include "platform/back_buffer.h"
#include "platform/drawing.h"

#include <filesystem>

DocViewFixture::DocViewFixture()
{
    // This file is tests/unit/editor/doc_view_fixture.cpp; the shipped icons are in data/icons.
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    m_resources = std::make_unique<ResourceManager>((root / "data").string().c_str());
    g_resourceManager = m_resources.get();
    m_view = std::make_unique<DocView>(nullptr);
    SetRoot(*m_view);
    m_gui->m_focus = m_view.get();
    Step();
}

DocViewFixture::~DocViewFixture()
{
    // Cleared before the view goes, so that the capture cannot go on pointing at it.
    m_gui->m_cursor.m_capture = nullptr;
    m_view.reset();
    g_describeDocumentStatus = nullptr;
    g_resourceManager = nullptr;
    // A test that stopped at a failed ASSERT may still hold these.
    for (int key : {KeyCode::Shift, KeyCode::Alt}) {
        ReleaseKey(key);
    }
}

void DocViewFixture::Load(const std::string& text, const std::string& name)
{
    ASSERT_TRUE(m_files.LoadText(Doc(), text, name));
    Step();
}

int DocViewFixture::ColumnX(int column) const
{
    const DocView& view = *m_view;
    // A quarter into the cell and not its middle, so the point is in the cell's left half.
    return static_cast<int>(view.m_left + view.m_gutterWidth - view.m_hScroll) +
           column * view.m_charWidth + view.m_charWidth / 4;
}

int DocViewFixture::LineY(int line) const
{
    const DocView& view = *m_view;
    return static_cast<int>(view.m_top - view.m_vScroll) + line * view.m_lineHeight +
           view.m_lineHeight / 2;
}

void DocViewFixture::HoldKey(int code)
{
    m_input->HandleKeyMessage(KeyMessage::KeyDown, code);
}

void DocViewFixture::ReleaseKey(int code)
{
    m_input->HandleKeyMessage(KeyMessage::KeyUp, code);
}

void DocViewFixture::ClickWith(int key, int x, int y)
{
    HoldKey(key);
    Click(x, y);
    ReleaseKey(key);
    Step();
}

uint32_t DocViewFixture::Pixel(int x, int y)
{
    return g_backBuffer.GetPixel(x, y);
}

uint32_t DocViewFixture::Value(GuiColour::Index index)
{
    return PixelValue(g_guiManager->m_colours[index]);
}
