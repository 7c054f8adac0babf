#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every fuzz target shares: a private folder for the files it reads, and the rules for
// the boxes a reader raises. A warning is what a reader of bad bytes should give, so it is
// answered and forgotten; a fatal assertion is a finding unless the target says that its reader
// may raise one for bad input (the shipped syntax files, say).

// The folder of this process's input files, made on first use and removed at exit.
const std::string& FuzzFolder();

// Writes the input to a file of that name in the fuzz folder and answers its path.
std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size);

// The bytes of a file, or an empty text when it cannot be read.
std::string ReadFuzzFile(const std::string& path);

// Installs the box rules; with `fatalIsFinding`, a fatal assertion aborts with its text.
void InstallFuzzDiagnostics(bool fatalIsFinding);
