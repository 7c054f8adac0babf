#pragma once

#include <memory>
#include <string>
#include <vector>

class ModalDialog;

// The box a long operation on the main thread shows while it runs: a ModalDialog with lines of
// text and a progress bar, modal for as long as this lives, so that nothing else takes the keys
// meanwhile.
class ProgressBox
{
public:
    explicit ProgressBox(std::vector<std::string> lines);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    void SetLine(size_t index, std::string text);
    // Shows the progress and runs one pass of the main loop; answers whether the user let go of
    // Escape during it.
    bool Update(int percent);

private:
    std::unique_ptr<ModalDialog> m_dialog;
};
