// Loading a file into a new document while the window stays alive.

#include "document/document.h"
#include "editor/document_commands.h"
#include "editor/highlighter_language.h"
#include "gui/gui_manager.h"
#include "gui/modal_dialog.h"
#include "lib/hi_res_time.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "platform/input_manager.h"

#include <memory>

namespace {

constexpr double kProgressInterval = 0.2;

// The progress box, modal for as long as it exists.
class LoadProgressBox
{
public:
    explicit LoadProgressBox(const char* path)
        : m_dialog(std::make_unique<ModalDialog>(nullptr))
    {
        m_dialog->AddLine("Opening '%s'", path);
        m_dialog->AddLine("Press Escape to cancel");
        if (g_guiManager) {
            g_guiManager->SetModal(m_dialog.get());
        }
    }
    ~LoadProgressBox()
    {
        if (g_guiManager && g_guiManager->m_modal == m_dialog.get()) {
            g_guiManager->SetModal(nullptr);
        }
    }
    LoadProgressBox(const LoadProgressBox&) = delete;
    LoadProgressBox& operator=(const LoadProgressBox&) = delete;

    // Shows the progress and runs one pass of the main loop; answers whether the user let go of
    // Escape during it.
    bool Update(int percent)
    {
        m_dialog->m_progress = percent;
        return RunNestedLoopPass() && g_keyUps[KeyCode::Esc] != 0;
    }

private:
    std::unique_ptr<ModalDialog> m_dialog;
};

}  // namespace

bool LoadDocumentWithProgress(Document& doc, const char* path)
{
    if (!doc.StartLoad(path)) {
        return false;
    }
    double nextUpdate = GetHighResTime() + kProgressInterval;
    std::unique_ptr<LoadProgressBox> progress;
    bool loaded = false;
    for (;;) {
        const int percent = doc.ContinueLoad();
        if (percent == 100) {
            loaded = true;
            break;
        }
        if (percent < 0) {
            break;
        }
        const double now = GetHighResTime();
        if (now < nextUpdate) {
            continue;
        }
        nextUpdate = now + kProgressInterval;
        if (!progress) {
            progress = std::make_unique<LoadProgressBox>(path);
        }
        if (progress->Update(percent)) {
            break;
        }
    }
    progress.reset();
    doc.m_language = FindLanguageForFile(path);
    return loaded;
}
