/*
 * Exercises the hand-over of a file path from a second start of the program to the editor already
 * running, over a Unix domain socket. The test mostly plays the editor: it polls a
 * HandOverListener with TakeRequests while child processes play the other starts and report
 * through their exit codes. Other tests send raw bytes, keep silent connections open, act as
 * another user or race for one socket path, to see who is answered, dropped or refused. A request
 * is answered only when the listener is polled, so a test must poll before it waits for a child.
 */
#include "support/temporary_folder.h"
#include "support/wait_until.h"
#include "system/single_instance.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A user and group other than root's, for tests that run as root and have to act as somebody else.
constexpr uid_t kNobody = 65534;
// Differs from the accepted reply of 0 and fits in the eight bits of an exit code, so a failed
// hand-over cannot look like a success.
constexpr int kHandOverFailed = 100;

// Keeps the socket in a temporary folder and offers two kinds of peer: a child process that goes
// through HandOverToRunningInstance, and a raw connection on which a test can send whatever bytes
// it likes.
class HandOverTest : public testing::Test
{
protected:
    std::string SocketPath() const { return m_temporary.Path() + "/scrivlet.socket"; }
    std::string PathOf(const char* name) const { return m_temporary.Path() + "/" + name; }

    // Calls TakeRequests until a path arrives or the time is up; no single call may block.
    static std::vector<std::string> WaitForRequests(HandOverListener& listener, std::chrono::milliseconds limit)
    {
        const auto end = Clock::now() + limit;
        std::vector<std::string> paths;
        // Stops at the first call that brings anything, so paths arriving at different moments
        // need further calls. An empty result means that the time ran out.
        while (paths.empty() && Clock::now() < end) {
            const auto before = Clock::now();
            paths = listener.TakeRequests();
            EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(100));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return paths;
    }

    // Another process hands the path over, as a second start of the program would, and exits
    // with the answer (kHandOverFailed when there was none).
    static pid_t HandOverFromChild(const std::string& socketPath, const std::string& fullPath)
    {
        const pid_t child = fork();
        if (child == 0) {
            int reply = -1;
            const HandOverOutcome outcome = HandOverToRunningInstance(socketPath, fullPath, &reply);
            // _exit skips the destructors of objects copied from the parent, so the child cannot
            // remove the parent's folder or socket.
            _exit(outcome == HandOverOutcome::Answered ? reply : kHandOverFailed);
        }
        return child;
    }

    // Waits for the child to end; -1 stands for one that was ended by a signal.
    static int ExitCodeOf(pid_t child)
    {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Connects without sending anything. The caller owns the descriptor and must close it; -1
    // means that the connection was refused.
    static int Connect(const std::string& socketPath)
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and its last byte is left out of the copy, so the path ends in
        // a NUL even if it had to be cut.
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    // Builds a message by hand: 4 bytes of identifier and 4 of length in the machine's byte order,
    // then the body. The length is not checked against the body, so tests can make the two
    // disagree.
    static std::string Message(std::uint32_t identifier, std::uint32_t length, const std::string& body)
    {
        std::string bytes(8, '\0');
        std::memcpy(bytes.data(), &identifier, 4);
        std::memcpy(bytes.data() + 4, &length, 4);
        return bytes + body;
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TemporaryFolder m_temporary;
};

TEST_F(HandOverTest, SecondProcessHandsOverPathAndGetsZero)
{
    HandOverListener listener;
    ASSERT_TRUE(listener.Listen(SocketPath()));
    const std::string fullPath = "/home/some one/my documents/notes file.txt";
    const pid_t child = HandOverFromChild(SocketPath(), fullPath);
    // The child waits for its reply until the request is taken here, so asking for its exit code
    // first would leave the hand-over unanswered.
    const std::vector<std::string> paths = WaitForRequests(listener, std::chrono::seconds(5));
    EXPECT_EQ(paths, std::vector<std::string>{fullPath});
    EXPECT_EQ(ExitCodeOf(child), 0);
}

TEST_F(HandOverTest, NobodyListening)
{
    // Starts at -1 to show that a hand-over without an answer leaves the caller's variable alone.
    int reply = -1;
    EXPECT_EQ(HandOverToRunningInstance(SocketPath(), "/a/file.txt", &reply),
              HandOverOutcome::NoRunningEditor);
    EXPECT_EQ(reply, -1);
}

TEST_F(HandOverTest, EditorThatDoesNotAnswer)
{
    // A running editor busy elsewhere takes the connection but reads nothing.
    HandOverListener listener;
    ASSERT_TRUE(listener.Listen(SocketPath()));
    int reply = -1;
    // The kernel completes the connection from the listen queue although nobody has accepted it,
    // so only the missing reply gives the busy editor away. The 200 ms limit keeps the test short.
    EXPECT_EQ(HandOverToRunningInstance(SocketPath(), "/a/file.txt", &reply,
                                        std::chrono::milliseconds(200)),
              HandOverOutcome::NoAnswer);
    EXPECT_EQ(reply, -1);
}

TEST_F(HandOverTest, StaleSocketIsReplaced)
{
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, SocketPath().c_str(), sizeof(address.sun_path) - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(listen(fd, 1), 0);
        // Closing a bound socket does not remove its file, so the path remains with nobody
        // listening, as after a crash.
        close(fd);
    }
    HandOverListener listener;
    ASSERT_TRUE(listener.Listen(SocketPath()));
    const pid_t child = HandOverFromChild(SocketPath(), "/stale/then/fresh.txt");
    EXPECT_EQ(WaitForRequests(listener, std::chrono::seconds(5)), std::vector<std::string>{"/stale/then/fresh.txt"});
    EXPECT_EQ(ExitCodeOf(child), 0);
}

TEST_F(HandOverTest, LiveListenerIsKept)
{
    HandOverListener first;
    ASSERT_TRUE(first.Listen(SocketPath()));
    {
        HandOverListener second;
        EXPECT_FALSE(second.Listen(SocketPath()));
    }
    // The second one's failure and end leave the first one's socket in place and working.
    const pid_t child = HandOverFromChild(SocketPath(), "/still/first.txt");
    EXPECT_EQ(WaitForRequests(first, std::chrono::seconds(5)), std::vector<std::string>{"/still/first.txt"});
    EXPECT_EQ(ExitCodeOf(child), 0);
}

TEST_F(HandOverTest, SocketIsOwnerOnlyAndRemovedAtTheEnd)
{
    {
        HandOverListener listener;
        ASSERT_TRUE(listener.Listen(SocketPath()));
        struct stat status;
        // lstat examines the path itself, so a symbolic link to a socket would not pass.
        ASSERT_EQ(lstat(SocketPath().c_str(), &status), 0);
        EXPECT_TRUE(S_ISSOCK(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        EXPECT_EQ(status.st_uid, geteuid());
    }
    struct stat status;
    // The listener was destroyed at the end of the block above, and its file must have gone with
    // it.
    EXPECT_NE(lstat(SocketPath().c_str(), &status), 0);
}

TEST_F(HandOverTest, MalformedMessagesAreDroppedWithoutAnswer)
{
    HandOverListener listener;
    ASSERT_TRUE(listener.Listen(SocketPath()));
    const std::string path = "/a/b.txt";
    const std::string withNul = path + '\0';
    // The length counts the closing NUL: "/a/b.txt" has 8 characters, so size is 9.
    const std::uint32_t size = static_cast<std::uint32_t>(withNul.size());
    struct Case
    {
        const char* name;
        std::string bytes;
        bool closeAfterSending;
    };
    // Each row breaks one rule where it can. For example, size + 5 announces 14 bytes where 9
    // come, and size - 3 announces 6, which ends inside the path. In "no NUL at the end" the
    // length of 8 matches the body, so just the missing NUL is wrong.
    const std::vector<Case> cases = {
        {"wrong identifier", Message(7654321, size, withNul), false},
        {"length beyond the bytes sent, peer waits", Message(kHandOverIdentifier, size + 5, withNul), false},
        {"length beyond the bytes sent, peer closes", Message(kHandOverIdentifier, size + 5, withNul), true},
        {"length short of the path", Message(kHandOverIdentifier, size - 3, withNul), false},
        {"bytes after the message", Message(kHandOverIdentifier, size, withNul + "xyz"), false},
        {"no NUL at the end", Message(kHandOverIdentifier, size - 1, path), false},
        {"NUL inside the path", Message(kHandOverIdentifier, size, std::string("/a\0b.txt", 8) + '\0'), false},
        {"only a NUL", Message(kHandOverIdentifier, 1, std::string(1, '\0')), false},
        {"zero length", Message(kHandOverIdentifier, 0, ""), false},
        {"huge length", Message(kHandOverIdentifier, 0x7fffffffu, withNul), false},
        {"just over the bound", Message(kHandOverIdentifier, kHandOverMaximumLength + 1, withNul), false},
        {"half a header", Message(kHandOverIdentifier, size, "").substr(0, 5), false},
        {"nothing at all", "", false},
    };
    std::vector<int> connections;
    for (const Case& item : cases) {
        const int fd = Connect(SocketPath());
        ASSERT_GE(fd, 0) << item.name;
        // MSG_NOSIGNAL turns sending on a closed connection into an error; otherwise SIGPIPE would
        // end the whole test program.
        ASSERT_EQ(send(fd, item.bytes.data(), item.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(item.bytes.size()))
            << item.name;
        if (item.closeAfterSending) {
            // Ends the sending side alone: the listener sees the end of the stream, while this
            // side can still receive for the check below.
            shutdown(fd, SHUT_WR);
        }
        connections.push_back(fd);
    }
    // Every connection must be closed once the deadline has passed; none may bring a path.
    const auto end = Clock::now() + kHandOverPeerDeadline + std::chrono::milliseconds(500);
    while (Clock::now() < end) {
        const auto before = Clock::now();
        EXPECT_TRUE(listener.TakeRequests().empty());
        EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (std::size_t index = 0; index < cases.size(); ++index) {
        // Closed without an answer: the end of the stream, or a reset where the listener left
        // bytes unread.
        char answer[4];
        // With MSG_DONTWAIT a connection that is still open gives EAGAIN, so a forgotten one fails
        // the check instead of hanging the test.
        const ssize_t received = recv(connections[index], answer, sizeof(answer), MSG_DONTWAIT);
        const bool closed = received == 0 || (received < 0 && errno == ECONNRESET);
        EXPECT_TRUE(closed) << cases[index].name << ": " << received;
        close(connections[index]);
    }
    // The listener still serves a proper hand-over afterwards.
    const pid_t child = HandOverFromChild(SocketPath(), path);
    EXPECT_EQ(WaitForRequests(listener, std::chrono::seconds(5)), std::vector<std::string>{path});
    EXPECT_EQ(ExitCodeOf(child), 0);
}

TEST_F(HandOverTest, NothingButOwnSocketIsFollowedOrReplaced)
{
    const std::string target = PathOf("target.txt");
    std::ofstream(target) << "keep me";
    struct Case
    {
        const char* name;
        // Puts the row's obstacle at the socket path. The target matters only to the two links.
        void (*make)(const std::string& socketPath, const std::string& target);
    };
    const std::vector<Case> cases = {
        {"symbolic link to a file",
         [](const std::string& at, const std::string& to) { ASSERT_EQ(symlink(to.c_str(), at.c_str()), 0); }},
        {"symbolic link to nowhere",
         [](const std::string& at, const std::string& to) {
             ASSERT_EQ(symlink((to + ".missing").c_str(), at.c_str()), 0);
         }},
        {"regular file", [](const std::string& at, const std::string&) { std::ofstream(at) << "mine"; }},
        {"folder", [](const std::string& at, const std::string&) { ASSERT_EQ(mkdir(at.c_str(), 0700), 0); }},
    };
    for (const Case& item : cases) {
        // Clears what the previous row left: unlink takes a file or a link, rmdir a folder. The
        // call that does not fit fails harmlessly.
        unlink(SocketPath().c_str());
        rmdir(SocketPath().c_str());
        item.make(SocketPath(), target);
        struct stat before;
        ASSERT_EQ(lstat(SocketPath().c_str(), &before), 0) << item.name;
        HandOverListener listener;
        EXPECT_FALSE(listener.Listen(SocketPath())) << item.name;
        struct stat after;
        ASSERT_EQ(lstat(SocketPath().c_str(), &after), 0) << item.name;
        // The path existing is not enough, since something else could have been put there, so the
        // inode and the mode are compared too.
        EXPECT_EQ(after.st_ino, before.st_ino) << item.name;
        EXPECT_EQ(after.st_mode, before.st_mode) << item.name;
        EXPECT_EQ(ReadText(target), "keep me") << item.name;
        struct stat missing;
        // Nothing may have been created at the far end of the dangling link either.
        EXPECT_NE(lstat((target + ".missing").c_str(), &missing), 0) << item.name;
    }
}

TEST_F(HandOverTest, TooLongPathIsRefused)
{
    // On Linux a socket address holds 108 bytes of path, and the file name alone has 127
    // characters. The path must be refused, not cut to a shorter one.
    const std::string longPath = m_temporary.Path() + "/" + std::string(120, 'n') + ".socket";
    HandOverListener listener;
    EXPECT_FALSE(listener.Listen(longPath));
    int reply = -1;
    EXPECT_EQ(HandOverToRunningInstance(longPath, "/a.txt", &reply),
              HandOverOutcome::NoRunningEditor);
}

TEST_F(HandOverTest, FolderOthersMayWriteIsRefused)
{
    const std::string folder = PathOf("open");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // The mode given to mkdir is trimmed by the umask, so the bits for others are set with chmod.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    HandOverListener listener;
    EXPECT_FALSE(listener.Listen(folder + "/scrivlet.socket"));
    // With the sticky bit others may add files but not remove or rename the user's socket, so the
    // folder is accepted. The same listener can be used again after its failed attempt.
    ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    EXPECT_TRUE(listener.Listen(folder + "/scrivlet.socket"));
}

// The other user cannot even connect to an owner-only socket, and when the socket is opened to
// everyone on purpose, the peer check still drops what they send.
TEST_F(HandOverTest, PeerOfAnotherUserIsIgnored)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs the superuser to act as another user";
    }
    // Lets the other user pass through the folder, so that in the first row it is the socket's own
    // mode that stops them.
    ASSERT_EQ(chmod(m_temporary.Path().c_str(), 0711), 0);
    HandOverListener listener;
    ASSERT_TRUE(listener.Listen(SocketPath()));
    struct Case
    {
        const char* name;
        mode_t socketMode;
    };
    for (const Case& item : {Case{"owner-only socket", 0600}, Case{"socket opened to all", 0666}}) {
        // Connecting needs write permission on the socket file: 0600 keeps the other user out,
        // while 0666 lets the message reach the peer check.
        ASSERT_EQ(chmod(SocketPath().c_str(), item.socketMode), 0);
        const std::string socketPath = SocketPath();
        // The exit code tells how far the child came: 0 for no connection, 1 for a message sent, 2
        // when it could not change its user, 3 when sending failed.
        const pid_t child = fork();
        if (child == 0) {
            // The group goes first, because after setuid the process no longer has the right to
            // change it.
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
                _exit(2);
            }
            const int fd = Connect(socketPath);
            if (fd < 0) {
                _exit(0);
            }
            // The message is well formed, with 6 characters and a NUL making 7, so the sender's
            // identity is the one reason to drop it.
            const std::string bytes = Message(kHandOverIdentifier, 7, std::string("/x.txt") + '\0');
            const bool sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
            close(fd);
            _exit(sent ? 1 : 3);
        }
        const int code = ExitCodeOf(child);
        EXPECT_EQ(code, item.socketMode == 0600 ? 0 : 1) << item.name;
        EXPECT_TRUE(WaitForRequests(listener, std::chrono::milliseconds(300)).empty()) << item.name;
    }
}

// A socket someone else listens on never receives the path.
TEST_F(HandOverTest, ListenerOfAnotherUserIsNotTrusted)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs the superuser to act as another user";
    }
    const std::string folder = PathOf("theirs");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // The folder is private to the other user, so their listener can work there. Root can enter it
    // all the same, so file permissions alone do not prevent the hand-over.
    ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(m_temporary.Path().c_str(), 0711), 0);
    const std::string socketPath = folder + "/scrivlet.socket";
    int ready[2];
    int stop[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(stop), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        // The child must give up its copy of the writing end, or the pipe would stay open after
        // the parent closes its own and the child would never stop.
        close(stop[1]);
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            _exit(2);
        }
        HandOverListener theirs;
        const char listening = theirs.Listen(socketPath) ? 'y' : 'n';
        if (write(ready[1], &listening, 1) != 1) {
            _exit(2);
        }
        std::size_t received = 0;
        pollfd stopping{stop[0], POLLIN, 0};
        // poll returns 0 after each quiet millisecond, which gives the listener a turn. When the
        // parent closes its end of the pipe, poll reports that and the loop ends.
        while (poll(&stopping, 1, 1) == 0) {
            received += theirs.TakeRequests().size();
        }
        // One more call counts a path that arrived between the last turn and the signal to stop.
        received += theirs.TakeRequests().size();
        _exit(received == 0 ? 0 : 1);
    }
    close(ready[1]);
    close(stop[0]);
    char listening = 'n';
    // Waits until the other user's socket is in place; otherwise the hand-over could fail just
    // because nobody was listening yet.
    ASSERT_EQ(read(ready[0], &listening, 1), 1);
    EXPECT_EQ(listening, 'y');
    int reply = -1;
    EXPECT_EQ(HandOverToRunningInstance(socketPath, "/secret/file.txt", &reply),
              HandOverOutcome::NoRunningEditor);
    close(stop[1]);
    close(ready[0]);
    EXPECT_EQ(ExitCodeOf(child), 0);
}

TEST_F(HandOverTest, DefaultSocketPath)
{
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before the variable is changed, as the text behind getenv's pointer need not survive
    // setenv.
    const std::optional<std::string> original = saved ? std::optional<std::string>(saved) : std::nullopt;
    const std::string home = "/home/someone/.config/Scrivlet";
    const std::string file = PathOf("plain.txt");
    std::ofstream(file) << "x";
    struct Case
    {
        std::optional<std::string> runtimeFolder;
        std::string expected;
    };
    // None of these values is the absolute path of an existing folder, so the socket goes to the
    // home folder instead.
    const std::vector<Case> cases = {
        {std::nullopt, home + "/scrivlet.socket"},
        {"", home + "/scrivlet.socket"},
        {"relative/folder", home + "/scrivlet.socket"},
        {PathOf("missing"), home + "/scrivlet.socket"},
        {file, home + "/scrivlet.socket"},
    };
    for (const Case& item : cases) {
        if (item.runtimeFolder) {
            setenv("XDG_RUNTIME_DIR", item.runtimeFolder->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        EXPECT_EQ(DefaultHandOverSocketPath(home), item.expected) << item.runtimeFolder.value_or("(unset)");
    }

    // In the runtime folder each home folder has a socket of its own.
    setenv("XDG_RUNTIME_DIR", m_temporary.Path().c_str(), 1);
    const std::string ownPrefix = m_temporary.Path() + "/scrivlet-" + std::to_string(geteuid()) + "-";
    const std::string first = DefaultHandOverSocketPath(home);
    EXPECT_EQ(first.rfind(ownPrefix, 0), 0u) << first;
    EXPECT_EQ(first.substr(first.size() - 7), ".socket");
    // The name depends on the home folder alone here: asking again gives the same path, or a
    // second start would not find the first one's socket.
    EXPECT_EQ(DefaultHandOverSocketPath(home), first);
    EXPECT_NE(DefaultHandOverSocketPath("/tmp/other/Scrivlet"), first);
    // The environment is shared by the whole test process, so later tests need the old value back.
    if (original) {
        setenv("XDG_RUNTIME_DIR", original->c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace

TEST_F(HandOverTest, AWaitingStartHearsWhenItsDocumentClosesOrTheEditorEnds)
{
    // The waiting start exits 0 once told the document closed, 1 when the connection ended
    // without a word, kHandOverFailed when the hand-over itself failed.
    const auto startWaiting = [this](const std::string& fullPath) {
        const pid_t child = fork();
        if (child == 0) {
            int reply = -1;
            HandOverWait wait;
            // Passing a HandOverWait asks the editor to keep the connection after its reply;
            // WaitForClose then blocks on it.
            const HandOverOutcome outcome = HandOverToRunningInstance(
                SocketPath(), fullPath, &reply, kHandOverReplyDeadline, &wait);
            if (outcome != HandOverOutcome::Answered || reply != 0) {
                _exit(kHandOverFailed);
            }
            _exit(wait.WaitForClose() ? 0 : 1);
        }
        return child;
    };
    // With WNOHANG, waitpid returns 0 at once for a child that is still running.
    const auto stillWaiting = [](pid_t child) { return waitpid(child, nullptr, WNOHANG) == 0; };
    // Polls as WaitForRequests does, but through the call that keeps a waiting start connected and
    // gives its number.
    const auto takeOne = [](HandOverListener& listener) {
        std::vector<HandOverListener::Request> requests;
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (requests.empty() && Clock::now() < end) {
            requests = listener.TakeRequestsWithWaiters();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return requests;
    };

    // Three ways in which a wait ends well, with exit code 0: the start is released by its number,
    // the listener is destroyed, or the path is taken by the plain call.
    enum class End { Released, ListenerGone, PlainTake };
    for (const End end : {End::Released, End::ListenerGone, End::PlainTake}) {
        SCOPED_TRACE(static_cast<int>(end));
        auto listener = std::make_unique<HandOverListener>();
        ASSERT_TRUE(listener->Listen(SocketPath()));
        const pid_t child = startWaiting("/a/commit message.txt");
        if (end == End::PlainTake) {
            // An editor that only takes paths lets the start go at once.
            EXPECT_EQ(WaitForRequests(*listener, std::chrono::seconds(5)),
                      std::vector<std::string>{"/a/commit message.txt"});
        } else {
            const std::vector<HandOverListener::Request> requests = takeOne(*listener);
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].path, "/a/commit message.txt");
            EXPECT_GT(requests[0].waiter, 0);
            EXPECT_TRUE(stillWaiting(child)) << "returned before the document closed";
            if (end == End::Released) {
                listener->ReleaseWaiter(requests[0].waiter);
                listener->ReleaseWaiter(requests[0].waiter);  // a second release does nothing
            } else {
                // An orderly end of the listener has to tell the starts still waiting, unlike the
                // sudden close tested further down.
                listener.reset();
            }
        }
        EXPECT_EQ(ExitCodeOf(child), 0);
    }

    // An editor that vanishes without a word (a crash) is not a closed document.
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, SocketPath().c_str(), sizeof(address.sun_path) - 1);
    // bind refuses a path that already exists, so anything left there goes first.
    unlink(SocketPath().c_str());
    ASSERT_EQ(bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(server, 1), 0);
    const pid_t child = startWaiting("/a/file.txt");
    const int connection = accept(server, nullptr, nullptr);
    char header[8];
    // A stream may deliver a message in pieces; MSG_WAITALL holds on until the 8 bytes are there.
    ASSERT_EQ(recv(connection, header, sizeof(header), MSG_WAITALL), 8);
    std::uint32_t identifier = 0;
    std::memcpy(&identifier, header, 4);
    EXPECT_EQ(identifier, kHandOverWaitIdentifier);
    std::uint32_t length = 0;
    std::memcpy(&length, header + 4, 4);
    std::string body(length, '\0');
    ASSERT_EQ(recv(connection, body.data(), length, MSG_WAITALL), static_cast<ssize_t>(length));
    // The 0 tells the start that its path was taken. Closing straight after it, with nothing more
    // sent, looks like a crash from the other end, so WaitForClose must return false.
    const std::uint32_t taken = 0;
    send(connection, &taken, sizeof(taken), MSG_NOSIGNAL);
    close(connection);
    close(server);
    EXPECT_EQ(ExitCodeOf(child), 1);
}

TEST_F(HandOverTest, StartsClaimingAtTheSameMomentAgreeOnOneEditor)
{
    constexpr int kStarts = 6;
    // A race goes wrong only now and then, so it is run twenty times.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Each start claims from a process of its own, as separate starts of the program do,
        // all at once when the parent closes `go`, and reports whether it took the path or
        // found another editor listening there. Each holds on until the parent closes `end`.
        int go[2];
        int end[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(end), 0);
        std::vector<int> results;
        std::vector<pid_t> children;
        for (int i = 0; i < kStarts; ++i) {
            int result[2];
            ASSERT_EQ(pipe(result), 0);
            const pid_t child = fork();
            if (child == 0) {
                // A child that kept its copies of the writing ends would hold both pipes open, and
                // the reads below would not return.
                close(go[1]);
                close(end[1]);
                char byte;
                // No byte is sent: read returns 0 once the last writing end is closed, which lets
                // the waiting starts go together.
                if (read(go[0], &byte, 1) != 0) {
                    _exit(1);
                }
                bool reported = false;
                {
                    // The listener has a block of its own because _exit runs no destructors;
                    // leaving the block is what removes the winner's socket.
                    HandOverListener listener;
                    // L means listening, A that another editor was found, and F a failure of some
                    // other kind, which the counts below do not allow.
                    const char outcome = listener.Listen(SocketPath())      ? 'L'
                                         : listener.AnotherEditorListens() ? 'A'
                                                                           : 'F';
                    reported = write(result[1], &outcome, 1) == 1 && read(end[0], &byte, 1) == 0;
                }
                _exit(reported ? 0 : 1);
            }
            // With this copy closed, a child that ends without reporting makes the parent's read
            // return 0 instead of blocking.
            close(result[1]);
            results.push_back(result[0]);
            children.push_back(child);
        }
        close(go[0]);
        close(end[0]);
        close(go[1]);
        std::string outcomes;
        for (const int fd : results) {
            char outcome = '?';
            EXPECT_EQ(read(fd, &outcome, 1), 1);
            outcomes += outcome;
            close(fd);
        }
        EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), 'L'), 1) << outcomes;
        EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), 'A'), kStarts - 1) << outcomes;
        // The winner's socket is the one in place, and it answers.
        const int probe = Connect(SocketPath());
        EXPECT_GE(probe, 0);
        if (probe >= 0) {
            close(probe);
        }
        close(end[1]);  // every start ends, and the winner removes its socket
        for (const pid_t child : children) {
            EXPECT_EQ(ExitCodeOf(child), 0);
        }
        struct stat status;
        EXPECT_NE(lstat(SocketPath().c_str(), &status), 0);
    }
}

TEST_F(HandOverTest, IdleConnectionsNeitherPileUpNorKeepARealStartOut)
{
    HandOverListener listener;
    ASSERT_TRUE(listener.Listen(SocketPath()));
    std::vector<int> idle;
    for (int i = 0; i < 200; ++i) {
        const int fd = Connect(SocketPath());
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
        // Taking connections after every 16 empties the listen queue, since a full one would make
        // the next connect block. Twelve such calls cover 192 connections, and the call after the
        // loop takes the last 8.
        if (i % 16 == 15) {
            EXPECT_TRUE(listener.TakeRequests().empty());
        }
    }
    EXPECT_TRUE(listener.TakeRequests().empty());
    // The listening socket and a bounded number of connections still being read.
    EXPECT_LE(listener.WaitableFds().size(), 33u);

    const pid_t child = HandOverFromChild(SocketPath(), "/through/the/crowd.txt");
    EXPECT_EQ(WaitForRequests(listener, std::chrono::seconds(5)),
              std::vector<std::string>{"/through/the/crowd.txt"});
    EXPECT_EQ(ExitCodeOf(child), 0);
    for (const int fd : idle) {
        close(fd);
    }
}

// A start whose connection was taken before its message arrived is no idle connection: the
// crowd that comes after it must not push it out, nor hold it up for a second.
TEST_F(HandOverTest, AStartTakenBeforeItsMessageIsNotCrowdedOutByIdleConnections)
{
    HandOverListener listener;
    ASSERT_TRUE(listener.Listen(SocketPath()));
    EXPECT_FALSE(listener.HasMessagesComingIn());
    const int start = Connect(SocketPath());
    ASSERT_GE(start, 0);
    // Accepts the connection while its message is still missing.
    EXPECT_TRUE(listener.TakeRequests().empty());
    // Its deadline needs the listener asked on every pass, though nothing more comes in.
    EXPECT_TRUE(listener.HasMessagesComingIn());

    std::vector<int> idle;
    // Forty exceeds the 32 connections allowed in the test above, so the listener has to give some
    // of them up.
    for (int i = 0; i < 40; ++i) {
        idle.push_back(Connect(SocketPath()));
        ASSERT_GE(idle.back(), 0);
    }
    EXPECT_TRUE(listener.TakeRequests().empty());
    const std::string path = "/sent/late.txt";
    const std::string message =
        Message(kHandOverIdentifier, static_cast<std::uint32_t>(path.size() + 1), path + '\0');
    ASSERT_EQ(send(start, message.data(), message.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(message.size()));
    const auto sent = Clock::now();
    EXPECT_EQ(WaitForRequests(listener, std::chrono::seconds(2)), std::vector<std::string>{path});
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(1));
    for (const int fd : idle) {
        close(fd);
    }
    // Emptied so that the loop at the end does not close the same descriptors again, when their
    // numbers may belong to something else.
    idle.clear();
    // Closed peers are noticed only inside TakeRequests, so it is called until no connection is
    // left to read.
    EXPECT_TRUE(WaitUntil([&] {
        listener.TakeRequests();
        return !listener.HasMessagesComingIn();
    }));
    // Starts at 1, so that a reply that did not arrive cannot pass for the 0 of an accepted path.
    std::uint32_t answer = 1;
    EXPECT_EQ(recv(start, &answer, sizeof(answer), MSG_DONTWAIT), 4);
    EXPECT_EQ(answer, 0u);
    close(start);
    for (const int fd : idle) {
        close(fd);
    }
}

// An editor whose socket another start has since replaced (after a clean-up took the path from
// it) leaves the new socket in place when it ends.
TEST_F(HandOverTest, AnEditorWhoseSocketWasReplacedLeavesTheNewOneAtItsEnd)
{
    auto first = std::make_unique<HandOverListener>();
    ASSERT_TRUE(first->Listen(SocketPath()));
    // Removes just the name. The first listener stays open and, at its end, finds the second one's
    // socket at the path it once bound.
    ASSERT_EQ(unlink(SocketPath().c_str()), 0);
    HandOverListener second;
    ASSERT_TRUE(second.Listen(SocketPath()));
    // Ended before the hand-over, so the child reaches the second listener only if its socket file
    // was spared.
    first.reset();

    const pid_t child = HandOverFromChild(SocketPath(), "/to/the/second.txt");
    EXPECT_EQ(WaitForRequests(second, std::chrono::seconds(5)),
              std::vector<std::string>{"/to/the/second.txt"});
    EXPECT_EQ(ExitCodeOf(child), 0);
}
