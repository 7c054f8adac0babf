// Loading a file into a new document while the window stays alive.

#include "document/document.h"
#include "editor/document_commands.h"
#include "editor/highlighter_language.h"
#include "gui/progress_box.h"
#include "lib/hi_res_time.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kProgressInterval = 0.2;

}  // namespace

bool LoadDocumentWithProgress(Document& doc, const char* path)
{
    if (!doc.StartLoad(path)) {
        return false;
    }
    double nextUpdate = GetHighResTime() + kProgressInterval;
    std::unique_ptr<ProgressBox> progress;
    bool loaded = false;
    for (;;) {
        // Each call loads a further piece and returns the percentage reached: 100 ends the loop
        // with success, a negative value with failure.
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
        // Pushing the deadline on before drawing limits updates to about five a second. The first
        // deadline lies 0.2 seconds after the start, so a file that loads sooner never shows the
        // box.
        nextUpdate = now + kProgressInterval;
        if (!progress) {
            progress = std::make_unique<ProgressBox>(std::vector<std::string>{
                std::string("Opening '") + path + "'", "Press Escape to cancel"});
        }
        if (progress->Update(percent)) {
            break;
        }
    }
    progress.reset();
    // Runs after a failed or cancelled load too; the language is null when no pattern matches the
    // file name.
    doc.m_language = FindLanguageForFile(path);
    return loaded;
}
