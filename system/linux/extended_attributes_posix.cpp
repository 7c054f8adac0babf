#include "system/linux/extended_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

bool Unsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// Reads a whole list or value into `into`: 0, or the error. The size is asked first and can
// grow before the read, which then fails with ERANGE and is tried again.
template <typename Read>
int ReadWhole(Read read, std::vector<char>* into)
{
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) {
            return errno;
        }
        into->resize(static_cast<size_t>(size));
        const ssize_t got = read(into->data(), into->size());
        if (got >= 0) {
            into->resize(static_cast<size_t>(got));
            return 0;
        }
        if (errno != ERANGE) {
            return errno;
        }
    }
}

}  // namespace

int CopyExtendedAttributes(const char* from, int to)
{
    std::vector<char> names;
    int error = ReadWhole(
        [from](char* buffer, size_t size) { return llistxattr(from, buffer, size); }, &names);
    if (error != 0) {
        return Unsupported(error) ? 0 : error;
    }
    std::vector<char> value;
    for (size_t at = 0; at < names.size(); at += strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        error = ReadWhole(
            [from, name](char* buffer, size_t size) {
                return lgetxattr(from, name, buffer, size);
            },
            &value);
        if (error == ENODATA) {
            continue;  // removed since the list was read
        }
        if (error == 0 && fsetxattr(to, name, value.data(), value.size(), 0) != 0) {
            error = errno;
        }
        if (error != 0 && !Unsupported(error)) {
            return error;
        }
    }
    return 0;
}
