/*
 * Converts in both directions with the same codec and error handler; a failure leaves Python's
 * error set for the caller.
 */
#include "script/python_text.h"

PyObject* ToPythonText(std::string_view bytes)
{
    return PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()),
                                "surrogateescape");
}

std::optional<std::string> FromPythonText(PyObject* text)
{
    if (!PyUnicode_Check(text)) {
        PyErr_Format(PyExc_TypeError, "expected a str, not %.100s", Py_TYPE(text)->tp_name);
        return std::nullopt;
    }
    PyObject* bytes = PyUnicode_AsEncodedString(text, "utf-8", "surrogateescape");
    if (!bytes) {
        return std::nullopt;
    }
    // The size is passed because the bytes may hold NULs, and they are copied before their owner
    // is released.
    std::string result(PyBytes_AS_STRING(bytes), static_cast<size_t>(PyBytes_GET_SIZE(bytes)));
    Py_DECREF(bytes);
    return result;
}
