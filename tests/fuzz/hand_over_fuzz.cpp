// The hand-over message, as a later start sends it over the socket: the running editor takes
// a path only from a well-formed message, and takes exactly the path it holds.
#include "fuzz_input.h"
#include "system/single_instance.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace
{

// The path a well-formed message carries, or an empty text.
std::string ExpectedPath(const uint8_t* data, size_t size)
{
    std::uint32_t identifier = 0;
    std::uint32_t length = 0;
    if (size < 8) {
        return {};
    }
    // The header is two 32-bit numbers in the machine's own byte order; memcpy reads them because
    // data need not be aligned.
    std::memcpy(&identifier, data, 4);
    std::memcpy(&length, data + 4, 4);
    // The length counts the closing NUL, so 2 is the least: one character and its NUL. The size
    // must fit exactly: a length of 5 needs 13 bytes, no more and no fewer.
    if ((identifier != kHandOverIdentifier && identifier != kHandOverWaitIdentifier) || length < 2 ||
        length > kHandOverMaximumLength || size != 8 + static_cast<size_t>(length)) {
        return {};
    }
    const std::string body(reinterpret_cast<const char*>(data) + 8, length);
    // The first NUL must also be the last byte: "a", NUL, "b", NUL has length 4, but its first NUL
    // is at 1, not 3.
    if (body.back() != '\0' || body.find('\0') != length - 1) {
        return {};
    }
    return body.substr(0, length - 1);
}

int Connect(const std::string& socketPath)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        std::perror("fuzz: connect");
        std::abort();
    }
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(true);
    static const std::string socketPath = FuzzFolder() + "/hand-over.socket";
    static HandOverListener* listener = [] {
        auto* made = new HandOverListener;  // one editor listening for the whole run
        if (!made->Listen(socketPath)) {
            std::fprintf(stderr, "fuzz: cannot listen at %s\n", socketPath.c_str());
            std::abort();
        }
        return made;
    }();
    // The longest well-formed message is the maximum plus 8 header bytes, so inputs up to 56 bytes
    // too long are still tried.
    if (size > kHandOverMaximumLength + 64) {
        return 0;
    }
    const int fd = Connect(socketPath);
    size_t sent = 0;
    while (sent < size) {
        // With MSG_NOSIGNAL, a listener that hangs up early gives an error here instead of a
        // SIGPIPE that would end the run.
        const ssize_t now = send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (now <= 0) {
            break;
        }
        sent += static_cast<size_t>(now);
    }
    // Closing only the sending half marks the end of the message while the connection stays open
    // for a request that waits.
    shutdown(fd, SHUT_WR);
    std::vector<HandOverListener::Request> taken = listener->TakeRequestsWithWaiters();
    close(fd);
    for (const auto& request : taken) {
        if (request.waiter > 0) {
            listener->ReleaseWaiter(request.waiter);
        }
    }
    const std::string expected = ExpectedPath(data, size);
    // Without an expected path nothing may be taken; otherwise exactly one, and the size is tested
    // first so that taken[0] exists.
    const bool wrong = expected.empty() ? !taken.empty()
                                        : taken.size() != 1 || taken[0].path != expected;
    if (wrong) {
        std::fprintf(stderr, "fuzz: the listener took %zu paths; the message holds \"%s\"\n",
                     taken.size(), expected.c_str());
        std::abort();
    }
    return 0;
}
