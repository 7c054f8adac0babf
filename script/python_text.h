#pragma once

#include "script/python_api.h"

#include <optional>
#include <string>
#include <string_view>

// Text crosses the bridge as str. Bytes are read as UTF-8, and every byte that is not part of
// a UTF-8 character becomes a lone surrogate (the "surrogateescape" handler), which turns back
// into the same byte on the way out: Windows-1252 text and binary bytes survive a round trip
// through a script unchanged. Both need the interpreter's lock.

// A new reference, or null with a Python error set.
PyObject* ToPythonText(std::string_view bytes);

// The bytes of a str; nothing, with a Python error set, for anything else or for a str that
// holds a surrogate no byte came from.
std::optional<std::string> FromPythonText(PyObject* text);
