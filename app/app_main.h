#pragma once

#include <memory>
#include <string>
#include <vector>

class HandOverListener;

// Creates the managers in their fixed order, runs the main loop until the GUI decides to quit,
// then writes the user's state back to the home folder. `files` are the full paths of the
// files named on the command line, opened in that order. With `endWhenFilesClose` the editor
// ends, as if asked to quit, once none of those files' documents is open any more. A start that
// has already claimed the hand-over socket passes its listener; otherwise the editor claims it
// once its window exists, if no other editor holds it.
void AppMain(const std::vector<std::string>& files, bool endWhenFilesClose = false,
             std::unique_ptr<HandOverListener> handOvers = nullptr);
