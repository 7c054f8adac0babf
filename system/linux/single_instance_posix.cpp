#include "system/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kHeaderSize = 8;
// Connections taken per pass, so that a flood cannot hold up the main loop.
constexpr int kAcceptsPerPass = 16;
// Connections whose message is still arriving. Beyond this the oldest is dropped: a start
// sends its whole message at once, so only idle connections wait that long, and they can
// neither use up the editor's descriptors nor keep a real start out.
constexpr std::size_t kMaxWaitingPeers = 32;

// Owns one file descriptor and closes it.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            Reset(std::exchange(other.m_fd, -1));
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    // Gives the descriptor up without closing it; the caller has to close it from then on.
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0) {
            close(m_fd);
        }
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

bool MakeAddress(const std::string& socketPath, sockaddr_un* address)
{
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    // The path and its NUL must fit; a longer one is refused rather than cut short.
    if (socketPath.empty() || socketPath.size() >= sizeof(address->sun_path)) {
        return false;
    }
    // The NUL is not copied: the zeroed structure already has one after the path.
    std::memcpy(address->sun_path, socketPath.data(), socketPath.size());
    return true;
}

UniqueFd NewSocket()
{
    return UniqueFd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

// On failure errno still holds connect's error when this returns, and Listen depends on it.
bool ConnectTo(int fd, const sockaddr_un& address)
{
    int result;
    do {
        result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// The kernel supplies the user at the other end, not the peer's own message. Both sides use this:
// the listener before it reads, the sender before it gives out the path.
bool PeerIsThisUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof(credentials) && credentials.uid == geteuid();
}

// The folder holding the socket must not let other users replace what lies in it: owned by
// this user or the superuser, and not writable by others unless the sticky bit protects
// entries from everyone but their owners.
bool FolderIsSafe(const std::string& socketPath)
{
    const std::size_t slash = socketPath.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : socketPath.substr(0, slash));
    struct stat status;
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return false;
    }
    if (status.st_uid != geteuid() && status.st_uid != 0) {
        return false;
    }
    // Mode 1777, as /tmp usually has, passes through its sticky bit; 0775 without that bit is
    // refused because of the group.
    return (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (status.st_mode & S_ISVTX) != 0;
}

// Claiming the socket path (probing what lies there, clearing a dead editor's socket, binding
// and listening) and giving it up happen under an exclusive lock on a file beside the socket,
// so that two starts can never both take the path, and one between bind() and listen() never
// has its socket taken for a dead one. The lock file stays: removing it would open the race
// again. Null when the lock file is not this user's regular file or cannot be locked.
UniqueFd LockSocketPath(const std::string& socketPath)
{
    UniqueFd lock(open((socketPath + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                       S_IRUSR | S_IWUSR));
    struct stat status;
    if (!lock.IsValid() || fstat(lock.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid()) {
        return UniqueFd();
    }
    int locked;
    do {
        locked = flock(lock.Get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    return locked == 0 ? std::move(lock) : UniqueFd();
}

// Sends without blocking and waits in poll only while the socket is full, so the deadline bounds
// the whole message and not each piece. MSG_NOSIGNAL makes a closed peer an error return, where
// SIGPIPE would by default end the process.
bool SendAll(int fd, const char* data, std::size_t size, Clock::time_point deadline)
{
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The cast drops fractions, so less than one millisecond left counts as expired.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd waiting{fd, POLLOUT, 0};
            // What poll returns does not matter: the next send shows whether there is room, and if
            // there is none the time is checked again.
            poll(&waiting, 1, static_cast<int>(left.count()));
            continue;
        }
        return false;
    }
    return true;
}

// The reading counterpart of SendAll. A peer that closes early makes recv return 0 and ends this
// with false, even though part of data may already be filled.
bool ReceiveAll(int fd, char* data, std::size_t size, Clock::time_point deadline)
{
    while (size > 0) {
        const ssize_t received = recv(fd, data, size, MSG_DONTWAIT);
        if (received > 0) {
            data += received;
            size -= static_cast<std::size_t>(received);
            continue;
        }
        if (received == 0) {
            return false;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd waiting{fd, POLLIN, 0};
        poll(&waiting, 1, static_cast<int>(left.count()));
    }
    return true;
}

// A connection whose message is still arriving.
struct Peer
{
    UniqueFd fd;
    // Set once on accepting and not extended by arriving bytes, so a sender that trickles its
    // message cannot keep its place for good.
    Clock::time_point deadline;
    std::string bytes;
};

// What becomes of a peer after a read: Waiting keeps it for the next pass, while Complete and Drop
// both remove it, Complete after its path has been looked at.
enum class Progress
{
    Waiting,
    Complete,
    Drop,
};

std::uint32_t ReadNumber(const std::string& bytes, std::size_t offset)
{
    // Copied because the bytes need not be aligned for a 32-bit read. The caller makes sure that
    // four bytes exist at the offset.
    std::uint32_t number;
    std::memcpy(&number, bytes.data() + offset, sizeof(number));
    return number;
}

// The number of bytes the whole message takes, once its header has arrived.
std::size_t ExpectedSize(const std::string& bytes)
{
    // For "/a.txt" the length field is 7, with the NUL, so the whole message takes 8 + 7 = 15
    // bytes.
    return kHeaderSize + ReadNumber(bytes, 4);
}

// Needs all eight header bytes. The upper limit bounds how far ReadFrom grows its buffer; the
// lower one makes a whole message longer than its header, which is how ReadFrom tells the two
// apart.
bool HeaderIsValid(const std::string& bytes)
{
    const std::uint32_t length = ReadNumber(bytes, 4);
    const std::uint32_t identifier = ReadNumber(bytes, 0);
    return (identifier == kHandOverIdentifier || identifier == kHandOverWaitIdentifier) &&
           length >= 1 && length <= kHandOverMaximumLength;
}

// Takes what the socket holds and returns once it would block, leaving a partial message in
// peer.bytes for the next pass. It asks for the header first and then for exactly the rest: 8
// bytes and then 7 for a 15-byte message.
Progress ReadFrom(Peer& peer)
{
    for (;;) {
        // The header is checked before its length is trusted for anything.
        if (peer.bytes.size() >= kHeaderSize && !HeaderIsValid(peer.bytes)) {
            return Progress::Drop;
        }
        const std::size_t wanted = peer.bytes.size() < kHeaderSize ? kHeaderSize : ExpectedSize(peer.bytes);
        if (peer.bytes.size() == wanted && wanted > kHeaderSize) {
            // Nothing may follow the message.
            char extra;
            // Peeking shows a surplus byte without waiting for one. A sender that is still
            // connected but silent gives -1 and one that has closed gives 0; both leave the
            // message complete.
            const ssize_t more = recv(peer.fd.Get(), &extra, 1, MSG_DONTWAIT | MSG_PEEK);
            return more > 0 ? Progress::Drop : Progress::Complete;
        }
        const std::size_t had = peer.bytes.size();
        // The buffer grows to make room for the read and is cut back to what arrived, on success
        // and on failure alike. The tests at the top of the loop take its size as the number of
        // bytes received.
        peer.bytes.resize(wanted);
        const ssize_t received = recv(peer.fd.Get(), peer.bytes.data() + had, wanted - had, MSG_DONTWAIT);
        if (received > 0) {
            peer.bytes.resize(had + static_cast<std::size_t>(received));
            continue;
        }
        peer.bytes.resize(had);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The deadline matters only when nothing is left to read, so a message that has fully
            // arrived is still accepted after it.
            return Clock::now() >= peer.deadline ? Progress::Drop : Progress::Waiting;
        }
        // The peer closed before the message was whole, or the connection failed.
        return Progress::Drop;
    }
}

// The path of a complete message, or an empty text when the body is not one NUL-terminated path.
std::string PathOf(const std::string& bytes)
{
    const std::string body = bytes.substr(kHeaderSize);
    if (body.empty() || body.back() != '\0') {
        return {};
    }
    const std::size_t firstNul = body.find('\0');
    // The first NUL must also be the last byte, so a body with a second NUL inside gives an empty
    // text. So does a body that is a NUL alone.
    return firstNul + 1 == body.size() ? body.substr(0, firstNul) : std::string();
}

// Sends the four zero bytes that WaitForClose looks for, in one attempt that does not block. The
// result is ignored because both callers close the connection afterwards, which ends the wait in
// any case, though with false if the zero did not arrive.
void SendClosed(int fd)
{
    const std::uint32_t closed = 0;
    send(fd, &closed, sizeof(closed), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

struct HandOverListener::State
{
    UniqueFd listening;
    bool anotherEditorListens = false;
    std::string path;
    // Together with inode this identifies the socket file that Listen bound; the path alone could
    // not tell it from one put there later.
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<Peer> peers;
    std::map<int, UniqueFd> waiters;
    // Raised before use, so the first waiter is 1 and 0 is left to mean a request without one.
    int lastWaiter = 0;
};

HandOverListener::HandOverListener() : m_state(std::make_unique<State>()) {}

HandOverListener::~HandOverListener()
{
    for (auto& [number, connection] : m_state->waiters) {
        SendClosed(connection.Get());
    }
    if (!m_state->listening.IsValid()) {
        return;
    }
    // Removes the socket only while it is still the one bound here: another editor may have
    // replaced it since.
    const UniqueFd lock = LockSocketPath(m_state->path);
    struct stat status;
    if (lstat(m_state->path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
        status.st_dev == m_state->device && status.st_ino == m_state->inode) {
        unlink(m_state->path.c_str());
    }
}

bool HandOverListener::IsListening() const
{
    return m_state->listening.IsValid();
}

bool HandOverListener::HasMessagesComingIn() const
{
    return !m_state->peers.empty();
}

std::vector<int> HandOverListener::WaitableFds() const
{
    std::vector<int> fds;
    if (IsListening()) {
        fds.push_back(m_state->listening.Get());
    }
    for (const Peer& peer : m_state->peers) {
        fds.push_back(peer.fd.Get());
    }
    return fds;
}

bool HandOverListener::AnotherEditorListens() const
{
    return m_state->anotherEditorListens;
}

bool HandOverListener::Listen(const std::string& socketPath)
{
    if (IsListening()) {
        return false;
    }
    m_state->anotherEditorListens = false;
    sockaddr_un address;
    if (!MakeAddress(socketPath, &address) || !FolderIsSafe(socketPath)) {
        return false;
    }
    const UniqueFd lock = LockSocketPath(socketPath);
    if (!lock.IsValid()) {
        return false;
    }
    struct stat status;
    if (lstat(socketPath.c_str(), &status) == 0) {
        // Only a socket of this user may be looked at, and replaced when nobody answers on it.
        if (!S_ISSOCK(status.st_mode) || status.st_uid != geteuid()) {
            return false;
        }
        UniqueFd probe = NewSocket();
        if (!probe.IsValid()) {
            return false;
        }
        if (ConnectTo(probe.Get(), address)) {
            m_state->anotherEditorListens = true;
            return false;
        }
        if (errno != ECONNREFUSED) {
            return false;
        }
        if (unlink(socketPath.c_str()) != 0 && errno != ENOENT) {
            return false;
        }
    } else if (errno != ENOENT) {
        return false;
    }

    UniqueFd listening = NewSocket();
    if (!listening.IsValid()) {
        return false;
    }
    // On this system the mode of an unbound socket becomes the mode of the file bind() creates
    // (less the umask), so the file is never open to others, not even for a moment.
    if (fchmod(listening.Get(), S_IRUSR | S_IWUSR) != 0) {
        return false;
    }
    if (bind(listening.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return false;
    }
    if (lstat(socketPath.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != geteuid() ||
        (status.st_mode & 077) != 0 || listen(listening.Get(), SOMAXCONN) != 0 ||
        fcntl(listening.Get(), F_SETFL, fcntl(listening.Get(), F_GETFL) | O_NONBLOCK) != 0) {
        // Removes what was just bound, unless it is no longer the socket made here.
        struct stat bound;
        if (lstat(socketPath.c_str(), &bound) == 0 && S_ISSOCK(bound.st_mode) && bound.st_uid == geteuid()) {
            unlink(socketPath.c_str());
        }
        return false;
    }
    m_state->listening = std::move(listening);
    m_state->path = socketPath;
    m_state->device = status.st_dev;
    m_state->inode = status.st_ino;
    return true;
}

// For callers that do not track waiters. A sender that asked to wait is released at once, since
// its number is not passed on and nobody could release it later.
std::vector<std::string> HandOverListener::TakeRequests()
{
    std::vector<std::string> paths;
    for (Request& request : TakeRequestsWithWaiters()) {
        if (request.waiter != 0) {
            ReleaseWaiter(request.waiter);
        }
        paths.push_back(std::move(request.path));
    }
    return paths;
}

// Erasing the entry closes the connection, so the zero has to be sent first. A number that is
// unknown or already released, 0 included, does nothing.
void HandOverListener::ReleaseWaiter(int waiter)
{
    const auto found = m_state->waiters.find(waiter);
    if (found != m_state->waiters.end()) {
        SendClosed(found->second.Get());
        m_state->waiters.erase(found);
    }
}

std::vector<HandOverListener::Request> HandOverListener::TakeRequestsWithWaiters()
{
    std::vector<Request> paths;
    if (!IsListening()) {
        return paths;
    }
    for (int taken = 0; taken < kAcceptsPerPass; ++taken) {
        UniqueFd connection(accept4(m_state->listening.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!connection.IsValid()) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            break;
        }
        if (!PeerIsThisUser(connection.Get())) {
            continue;
        }
        m_state->peers.push_back(Peer{std::move(connection), Clock::now() + kHandOverPeerDeadline, {}});
    }
    auto& peers = m_state->peers;
    for (std::size_t index = 0; index < peers.size();) {
        const Progress progress = ReadFrom(peers[index]);
        if (progress == Progress::Waiting) {
            ++index;
            continue;
        }
        if (progress == Progress::Complete) {
            std::string path = PathOf(peers[index].bytes);
            if (!path.empty()) {
                const std::uint32_t result = 0;
                send(peers[index].fd.Get(), &result, sizeof(result), MSG_NOSIGNAL | MSG_DONTWAIT);
                int waiter = 0;
                if (ReadNumber(peers[index].bytes, 0) == kHandOverWaitIdentifier) {
                    waiter = ++m_state->lastWaiter;
                    m_state->waiters.emplace(waiter, std::move(peers[index].fd));
                }
                paths.push_back(Request{std::move(path), waiter});
            }
        }
        peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Only connections still waiting once all that arrived was read are dropped: a start taken
    // before its message came is read first. The oldest have had the longest to send what a
    // start sends at once.
    if (peers.size() > kMaxWaitingPeers) {
        peers.erase(peers.begin(),
                    peers.begin() + static_cast<std::ptrdiff_t>(peers.size() - kMaxWaitingPeers));
    }
    return paths;
}

HandOverWait::~HandOverWait()
{
    if (m_fd >= 0) {
        close(m_fd);
    }
}

// The source is left with -1, so the connection is closed by one owner only.
HandOverWait::HandOverWait(HandOverWait&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

HandOverWait& HandOverWait::operator=(HandOverWait&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0) {
            close(m_fd);
        }
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

// Blocks with no time limit until four bytes have come or the connection ends. True only when they
// form a zero; an editor that goes away without sending it, or a negative m_fd, gives false.
bool HandOverWait::WaitForClose()
{
    std::uint32_t closed = 1;
    size_t have = 0;
    while (m_fd >= 0 && have < sizeof(closed)) {
        const ssize_t received =
            recv(m_fd, reinterpret_cast<char*>(&closed) + have, sizeof(closed) - have, 0);
        if (received > 0) {
            have += static_cast<size_t>(received);
        } else if (received == 0 || errno != EINTR) {
            break;
        }
    }
    return have == sizeof(closed) && closed == 0;
}

// NoRunningEditor is returned before anything is sent. NoAnswer means that sending failed or no
// full result came in time, so the path may still have arrived. *reply is written only with
// Answered and must not be null then; wait may be null.
HandOverOutcome HandOverToRunningInstance(const std::string& socketPath,
                                          const std::string& fullPath, int* reply,
                                          std::chrono::milliseconds replyDeadline,
                                          HandOverWait* wait)
{
    sockaddr_un address;
    // A path with a NUL inside is refused here because PathOf would reject it at the other end.
    // The added 1 counts the closing NUL.
    if (!MakeAddress(socketPath, &address) || fullPath.empty() ||
        fullPath.find('\0') != std::string::npos || fullPath.size() + 1 > kHandOverMaximumLength) {
        return HandOverOutcome::NoRunningEditor;
    }
    UniqueFd connection = NewSocket();
    if (!connection.IsValid() || !ConnectTo(connection.Get(), address)) {
        return HandOverOutcome::NoRunningEditor;
    }
    // The path goes only to an editor of this same user.
    if (!PeerIsThisUser(connection.Get())) {
        return HandOverOutcome::NoRunningEditor;
    }
    std::string message(kHeaderSize, '\0');
    const std::uint32_t identifier = wait ? kHandOverWaitIdentifier : kHandOverIdentifier;
    const std::uint32_t length = static_cast<std::uint32_t>(fullPath.size() + 1);
    std::memcpy(message.data(), &identifier, sizeof(identifier));
    std::memcpy(message.data() + 4, &length, sizeof(length));
    message.append(fullPath);
    message.push_back('\0');

    // The time runs from here, after connecting, and covers the sending and the reply together.
    const Clock::time_point deadline = Clock::now() + replyDeadline;
    std::uint32_t result = 0;
    if (!SendAll(connection.Get(), message.data(), message.size(), deadline) ||
        !ReceiveAll(connection.Get(), reinterpret_cast<char*>(&result), sizeof(result), deadline)) {
        return HandOverOutcome::NoAnswer;
    }
    *reply = static_cast<int>(result);
    if (wait && result == 0) {
        if (wait->m_fd >= 0) {
            close(wait->m_fd);
        }
        // Without Release the connection would close on return and the wait would end at once. A
        // non-zero result leaves the caller's wait object untouched.
        wait->m_fd = connection.Release();
    }
    return HandOverOutcome::Answered;
}

std::string DefaultHandOverSocketPath(const std::string& homeFolder)
{
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    struct stat status;
    if (runtimeFolder && runtimeFolder[0] == '/' && stat(runtimeFolder, &status) == 0 && S_ISDIR(status.st_mode)) {
        // The runtime folder is shared by every editor of this user; each home folder (each
        // set of settings and open files) has its own running editor.
        std::uint32_t hash = 2166136261u;
        // This is FNV-1a over the bytes, with unsigned wrap-around. It depends on the text alone,
        // so each launch with the same homeFolder arrives at the same socket name.
        for (const unsigned char c : homeFolder) {
            hash = (hash ^ c) * 16777619u;
        }
        char suffix[16];
        // Eight hexadecimal digits and the NUL take 9 of the 16 bytes.
        snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(hash));
        return std::string(runtimeFolder) + "/scrivlet-" + std::to_string(geteuid()) + "-" +
               suffix + ".socket";
    }
    // Without a usable runtime folder the socket lies in the home folder, whose own path already
    // keeps editors with different homes apart.
    return homeFolder + "/scrivlet.socket";
}
