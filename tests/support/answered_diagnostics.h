#pragma once

#include "lib/debug_utils.h"

#include <functional>
#include <string>
#include <vector>

// A fatal assertion or a warning as the user was shown it.
struct ShownDiagnostic {
    std::string caption;
    std::string text;
    bool question = false;  // a fatal assertion, asking whether to quit
};

namespace answered_diagnostics {

inline std::vector<ShownDiagnostic>& Shown()
{
    static std::vector<ShownDiagnostic> shown;
    return shown;
}

// Takes note of the box and answers it "go on" (No to the fatal assertion's question).
inline bool GoOn(const char* caption, const char* text, bool question)
{
    Shown().push_back(ShownDiagnostic{caption, text, question});
    return false;
}

}  // namespace answered_diagnostics

// Runs `action` with every fatal assertion and warning it raises answered "go on", and gives
// them in the order they came up. A fatal assertion answered No silences the later ones, so
// each call starts and ends with assertions live again.
inline std::vector<ShownDiagnostic> AnsweringDialogs(const std::function<void()>& action)
{
    answered_diagnostics::Shown().clear();
    g_releaseAssertsSilenced = false;
    const DiagnosticReporter replaced = SetDiagnosticReporter(answered_diagnostics::GoOn);
    action();
    SetDiagnosticReporter(replaced);
    g_releaseAssertsSilenced = false;
    std::vector<ShownDiagnostic> shown;
    shown.swap(answered_diagnostics::Shown());
    return shown;
}
