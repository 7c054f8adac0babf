#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

enum class SelectionName {
    Clipboard,
    Primary,
};

// The X selections CLIPBOARD and PRIMARY, served and read over a connection of the editor's own
// with a small window that is never shown. Text goes in and out as UTF-8 with "\n" line breaks;
// the targets offered and read are those of platform/selection_targets.h. A text larger than a
// request may carry goes in INCR steps, both ways. Main thread only: Pump answers the requests
// that have arrived and must run every pass of the main loop.
class X11Selections
{
public:
    // Makes the owned text when a requestor asks for it; empty refuses the request.
    using Producer = std::function<std::string()>;

    // Null when the display cannot be opened.
    static std::unique_ptr<X11Selections> Open();
    ~X11Selections();
    X11Selections(const X11Selections&) = delete;
    X11Selections& operator=(const X11Selections&) = delete;

    // Takes ownership of the selection; the producer runs only when someone asks.
    void Own(SelectionName which, Producer produce);
    // Gives the selection up when it is still owned here.
    void Disown(SelectionName which);

    // The selection's text: the producer's own when owned here, else what the owner sends as
    // UTF8_STRING or, failing that, as STRING (turned into UTF-8). Nothing when no owner sends
    // text within a second.
    std::optional<std::string> Read(SelectionName which);

    void Pump();

private:
    struct State;
    explicit X11Selections(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};
