#pragma once

#include "platform/frame_changes.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class HandOverListener;
class ReadableWatch;

// Receives the files the user asks the running editor to open from outside: dropped on the
// window or handed over by a second start.
class FileOpenHandler
{
public:
    virtual ~FileOpenHandler() = default;
    virtual void OpenFileRequest(const char* path) = 0;
    // For a start that waits until the document closes: opens the file like OpenFileRequest
    // and returns a number for IsDocumentOpen, or -1 when it could not be opened. A handler
    // that cannot tell lets the start go at once.
    virtual int OpenFileToWaitFor(const char* path)
    {
        OpenFileRequest(path);
        return -1;
    }
    virtual bool IsDocumentOpen(int /*document*/) const { return false; }
};

// Where the window goes and how big its client area is, for a saved geometry on a desktop.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The client size is limited to 320..3000 by 240..2300. A window wholly off the desktop is
// placed within it; otherwise at least 100 pixels of it stay on the desktop sideways, and its
// top is never above the desktop nor lower than 240 pixels from the bottom.
WindowPlacement PlaceWindow(int left, int top, int width, int height, int desktopRight,
                            int desktopBottom);

// The editor's one top-level window: creates it at the saved geometry, keeps g_backBuffer at
// the client size and shows it once per rendered frame, and turns the window's own events
// (moves, resizes, exposure, dropped files) into their effects. Input events go to
// g_inputManager once it exists.
class WindowManager
{
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Opens and shows the window with its client area at the clamped size, placed on the
    // desktop, and sizes the back buffer. Without a display, the fatal assertion.
    void CreateWin(int left, int top, int width, int height, bool windowed);

    // Sizes the back buffer to the client area, or frees it.
    void CreateBackBuffer();
    void DestroyBackBuffer();

    // Ends the wait of WaitForMessages at once, from any thread; the wake counts as a message.
    static void WakeFromAnyThread();

    // Copies the back buffer to the window, unscaled.
    void Flip();
    // The same, when only these areas of the back buffer may have changed since the last flip.
    void Flip(const std::vector<PixelRect>& areas);

    void SetClipRect(int x, int y, int width, int height);
    void GetClipRect(int* x, int* y, int* width, int* height) const;

    // The mouse keeps reporting to the window while a button is held outside it.
    void CaptureMouse();
    void ReleaseMouse();

    // The mouse pointer over the window: 0 arrow, 1 text I-beam, 2 west-east sizing, 3
    // north-south sizing.
    void SetCursorShape(int shape);

    // Whether the input manager's mouse position lies in the client area, edges included.
    bool IsMouseInWindow() const;

    bool IsMaximised() const;
    void SetMaximised(bool maximised);

    // The smallest client area the window may take: the size asked for, but never below the
    // smallest that PlaceWindow gives. A window made smaller from outside (a window manager
    // that ignores the size hints) is sized back to it, and the program only ever sees sizes
    // from it up.
    void SetMinimumSize(int width, int height);
    void GetMinimumSize(int* width, int* height) const;

    // Restores the window when it is minimised, else raises it and gives it the focus.
    void BringToFront();

    // From now on PumpMessages also takes the files that later starts of the program hand over
    // at the socket path: the window comes to the front and each path goes to
    // m_fileOpenHandler. A start that waits ("--wait") hears once its document has closed. False when another editor already listens there; this one then runs
    // without taking hand-overs.
    bool ListenForHandOvers(const std::string& socketPath);
    // The same with a listener already listening, which the start claimed before it decided to
    // become the editor.
    void AdoptHandOverListener(std::unique_ptr<HandOverListener> listener);

    // The window's caption.
    void SetTitle(const char* text);

    // The system's own window object (an SDL_Window on Linux), for platform code that needs an
    // owner; null before CreateWin.
    void* NativeWindow() const;

    // Whether the caller runs on the thread that opened the window, the only one that may use
    // it as an owner.
    bool IsWindowThread() const;

    // Drawing goes straight into the back buffer, so nothing is ever queued.
    void FlushDrawing() {}

    // Handles every event waiting in the queue and every hand-over that has arrived; never
    // waits. Returns whether there was an event.
    bool PumpMessages();

    // Returns when an event is waiting or after the time, whichever comes first; the event
    // stays queued for PumpMessages.
    void WaitForMessages(double seconds);

    // Outer position of the window on the screen.
    int m_left = 0;
    int m_top = 0;
    // Size of the client area: the size of everything that is drawn.
    int m_width = 0;
    int m_height = 0;
    // The current clip rectangle in client coordinates.
    int m_clipX = 0;
    int m_clipY = 0;
    int m_clipW = 0;
    int m_clipH = 0;
    // Frame thickness on the left, right and bottom, and how much more there is at the top.
    int m_borderWidth = 0;
    int m_titleHeight = 0;
    // Not owned; null until the document views register themselves.
    FileOpenHandler* m_fileOpenHandler = nullptr;

private:
    struct Window;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<HandOverListener> m_handOverListener;
    // Set by the watch's thread when a socket became readable; taken by TakeHandOvers. It
    // outlives the watch.
    std::atomic<bool> m_handOversReadable{true};
    // Wakes an idle wait at once when a start connects or sends more.
    std::unique_ptr<ReadableWatch> m_handOverWatch;
    void WatchHandOvers();
    // Tells the starts that wait for a document that has closed.
    void ReleaseClosedWaiters();
    // Starts that wait for a document to close: the listener's waiter and the document.
    struct HandOverWaiter {
        int waiter = 0;
        int document = -1;
    };
    std::vector<HandOverWaiter> m_handOverWaiters;

    bool m_inLiveResize = false;
    int m_minimumWidth = 0;
    int m_minimumHeight = 0;

    void ReadFrameSizes();
    void ClientMoved(int clientX, int clientY);
    void ClientResized(int width, int height);
    void DroppedFile(const char* path);
    void TakeHandOvers();
};

extern WindowManager* g_windowManager;
