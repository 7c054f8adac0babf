#include "gui/progress_box.h"

#include "gui/gui_manager.h"
#include "gui/modal_dialog.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "platform/input_manager.h"

ProgressBox::ProgressBox(std::vector<std::string> lines)
    : m_dialog(std::make_unique<ModalDialog>(nullptr))
{
    m_dialog->m_lines = std::move(lines);
    if (g_guiManager) {
        g_guiManager->SetModal(m_dialog.get());
    }
}

ProgressBox::~ProgressBox()
{
    if (g_guiManager && g_guiManager->m_modal == m_dialog.get()) {
        g_guiManager->SetModal(nullptr);
    }
}

void ProgressBox::SetLine(size_t index, std::string text)
{
    if (index < m_dialog->m_lines.size()) {
        m_dialog->m_lines[index] = std::move(text);
    }
}

bool ProgressBox::Update(int percent)
{
    if (m_dialog->m_progress != percent) {
        RequestFrameAt(0.0);
    }
    m_dialog->m_progress = percent;
    return RunNestedLoopPass() && g_keyUps[KeyCode::Esc] != 0;
}
