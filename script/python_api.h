#pragma once

// The interpreter's C interface, with sizes as Py_ssize_t throughout.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
