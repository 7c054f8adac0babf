#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One running editor takes the files that later starts of the program hand over to it.
//
// The message a second start sends: a 32-bit identifier (kHandOverIdentifier), a 32-bit length
// (the path's bytes plus one), then exactly that many bytes: the full path and a terminating
// NUL, with no NUL before it. The running editor answers with a 32-bit result, 0 when the path
// was taken; anything malformed is dropped without an answer. Numbers travel in the machine's
// own byte order, as both ends run on the same machine.
//
// A start that waits for the document to close ("--wait") sends kHandOverWaitIdentifier instead
// and keeps the connection open after the first answer: a second 32-bit 0 follows when the
// document has closed or the editor ends.

constexpr std::uint32_t kHandOverIdentifier = 1234567;
constexpr std::uint32_t kHandOverWaitIdentifier = 1234568;
// The longest path body (NUL included) the running editor accepts.
constexpr std::uint32_t kHandOverMaximumLength = 65536;
// How long the running editor waits for a connection's whole message before dropping it.
constexpr std::chrono::milliseconds kHandOverPeerDeadline{1000};
// How long a second start waits for the running editor's answer.
constexpr std::chrono::milliseconds kHandOverReplyDeadline{10000};

class HandOverListener
{
public:
    HandOverListener();
    ~HandOverListener();
    HandOverListener(const HandOverListener&) = delete;
    HandOverListener& operator=(const HandOverListener&) = delete;

    // Starts listening at the socket path. False when another live editor already listens
    // there, when something other than a socket of this user lies at the path (a symbolic link
    // is never followed), when the folder may be changed by other users, or when the path is
    // too long for a socket (about 107 bytes): the editor then runs without hand-over. A socket
    // left behind by an editor that crashed is replaced.
    // Starts that claim the same path at the same moment never both succeed.
    bool Listen(const std::string& socketPath);
    bool IsListening() const;
    // After a failed Listen: whether a live editor holds the path, to hand the files to instead.
    bool AnotherEditorListens() const;

    // Never blocks: takes the connections waiting, reads what each has sent so far, answers 0
    // to every complete, well-formed message from a peer of this user and returns those paths
    // in arrival order. A connection from another user, a malformed message or one not complete
    // within kHandOverPeerDeadline is closed without an answer. Meant to be called every pass
    // of the main loop.
    std::vector<std::string> TakeRequests();

    // The descriptors that become readable when a start connects or sends more of its
    // message, for a loop that sleeps until then.
    std::vector<int> WaitableFds() const;

    // A path taken, and for a start that waits, a number (above 0) to release it with.
    struct Request {
        std::string path;
        int waiter = 0;
    };
    // TakeRequests, but a start that waits keeps its connection until ReleaseWaiter (or until
    // the listener goes, which releases every one). TakeRequests releases such a start at once.
    std::vector<Request> TakeRequestsWithWaiters();
    // Tells the start that waits that its document has closed.
    void ReleaseWaiter(int waiter);
    // Whether a start has connected and not yet sent its whole message: TakeRequests is then
    // wanted on every pass, for its deadline, even while nothing more comes in.
    bool HasMessagesComingIn() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

enum class HandOverOutcome {
    NoRunningEditor,  // nobody of this user listens at the socket path
    Answered,         // *reply holds the answer: 0 when the running editor took the path
    NoAnswer,         // an editor took the connection but sent no answer in time
};

// The connection of a start that waits for its handed-over document to close.
class HandOverWait
{
public:
    HandOverWait() = default;
    ~HandOverWait();
    HandOverWait(HandOverWait&& other) noexcept;
    HandOverWait& operator=(HandOverWait&& other) noexcept;
    HandOverWait(const HandOverWait&) = delete;
    HandOverWait& operator=(const HandOverWait&) = delete;

    // Blocks until the editor says the document has closed (true) or the connection ends
    // without a word, as when the editor crashed (false).
    bool WaitForClose();

private:
    friend HandOverOutcome HandOverToRunningInstance(const std::string&, const std::string&, int*,
                                                     std::chrono::milliseconds, HandOverWait*);
    int m_fd = -1;
};

// Hands the full path to the editor listening at the socket path and waits for its answer.
// With `wait`, the editor is asked to tell when the document closes; once the path was taken
// (answer 0), *wait holds the connection to wait on.
HandOverOutcome HandOverToRunningInstance(const std::string& socketPath,
                                          const std::string& fullPath, int* reply,
                                          std::chrono::milliseconds replyDeadline =
                                              kHandOverReplyDeadline,
                                          HandOverWait* wait = nullptr);

// $XDG_RUNTIME_DIR/scrivlet-<uid>-<hash of homeFolder>.socket when XDG_RUNTIME_DIR names an
// absolute path to a folder; else homeFolder + "/scrivlet.socket". Either way, editors with
// different home folders never take each other's files.
std::string DefaultHandOverSocketPath(const std::string& homeFolder);
