#pragma once

// Creates the managers in their fixed order, runs the main loop until the GUI decides to quit,
// then writes the user's state back to the home folder. `file` is the full path of the file
// named on the command line, or null.
void AppMain(const char* file);
