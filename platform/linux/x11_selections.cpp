#include "platform/linux/x11_selections.h"

#include "platform/selection_targets.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long a read waits for the owner's answer, and for each INCR step after it.
constexpr std::chrono::milliseconds kReadDeadline{1000};
// An INCR transfer whose requestor takes no step for this long is dropped.
constexpr std::chrono::milliseconds kTransferDeadline{5000};
// While a transfer runs, Pump waits this long for the requestor's next step before it lets the
// main loop go on.
constexpr std::chrono::milliseconds kTransferStepWait{50};
// A step never carries more than this, whatever the server allows.
constexpr long kLargestStep = 1 << 20;

constexpr size_t kTargetCount = std::size(kOfferedTargets);

// Errors on this connection are expected (a requestor's window gone mid-transfer) and ignored;
// others go to the handler that was installed before (SDL's, for its own connection).
XErrorHandler g_previousErrorHandler = nullptr;
Display* g_selectionsDisplay = nullptr;

int IgnoreOwnErrors(Display* display, XErrorEvent* error)
{
    if (display == g_selectionsDisplay) {
        return 0;
    }
    return g_previousErrorHandler ? g_previousErrorHandler(display, error) : 0;
}

// Whether an event is waiting, waiting for one until the deadline.
bool WaitForEvent(Display* display, Clock::time_point deadline)
{
    while (XPending(display) == 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd readable{ConnectionNumber(display), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(left.count()));
    }
    return true;
}

// An INCR transfer to a requestor: each time it deletes the property, the next step goes.
struct Transfer {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    std::string bytes;
    size_t sent = 0;
    Clock::time_point deadline;
};

}  // namespace

struct X11Selections::State {
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0;
    Atom incr = 0;
    Atom replyProperty = 0;  // where the owners this editor asks put their answers
    std::array<Atom, kTargetCount> targets{};
    std::array<Producer, 2> producers;
    std::vector<Transfer> transfers;
    size_t largestStep = 0;

    ~State()
    {
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
            if (g_selectionsDisplay == display) {
                XSetErrorHandler(g_previousErrorHandler);
                g_selectionsDisplay = nullptr;
            }
        }
    }

    Atom SelectionAtom(SelectionName which) const
    {
        return which == SelectionName::Clipboard ? clipboard : XA_PRIMARY;
    }
    Producer* ProducerFor(Atom selection)
    {
        if (selection == clipboard) {
            return &producers[0];
        }
        return selection == XA_PRIMARY ? &producers[1] : nullptr;
    }
    Atom TargetAtom(std::string_view name) const
    {
        for (size_t index = 0; index < kTargetCount; ++index) {
            if (kOfferedTargets[index] == name) {
                return targets[index];
            }
        }
        return 0;
    }
    std::string_view TargetName(Atom atom) const
    {
        for (size_t index = 0; index < kTargetCount; ++index) {
            if (targets[index] == atom) {
                return kOfferedTargets[index];
            }
        }
        return {};
    }

    void Handle(XEvent& event);
    void Answer(const XSelectionRequestEvent& request);
    // Writes the answer into the requestor's property; false to refuse.
    bool WriteAnswer(const XSelectionRequestEvent& request, Atom property);
    void Step(const XPropertyEvent& deleted);
    // The owner's answer for the target, in UTF-8.
    std::optional<std::string> Convert(Atom selection, Atom target);
    // What the owner sent, by the type it wrote (which need not be the target asked for).
    std::string InUtf8(Atom type, std::string bytes) const
    {
        const bool latin1 = AnswerForTarget(TargetName(type)).form == SelectionForm::Latin1;
        return latin1 ? Latin1ToUtf8(bytes) : std::move(bytes);
    }
    bool NextEvent(XEvent* event, Clock::time_point deadline);
    // Takes the property off the editor's window; false when it does not hold 8-bit data.
    bool TakeProperty(Atom* type, std::string* bytes);
};

void X11Selections::State::Handle(XEvent& event)
{
    switch (event.type) {
    case SelectionRequest:
        Answer(event.xselectionrequest);
        break;
    case SelectionClear:
        // Another program took the selection, unless this editor has taken it back since.
        if (Producer* producer = ProducerFor(event.xselectionclear.selection)) {
            if (XGetSelectionOwner(display, event.xselectionclear.selection) != window) {
                *producer = nullptr;
            }
        }
        break;
    case PropertyNotify:
        if (event.xproperty.state == PropertyDelete) {
            Step(event.xproperty);
        }
        break;
    default:
        break;
    }
}

bool X11Selections::State::WriteAnswer(const XSelectionRequestEvent& request, Atom property)
{
    Producer* producer = ProducerFor(request.selection);
    if (!producer || !*producer || request.owner != window) {
        return false;
    }
    const SelectionAnswer answer = AnswerForTarget(TargetName(request.target));
    if (answer.form == SelectionForm::Refused) {
        return false;
    }
    if (answer.form == SelectionForm::Targets) {
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()),
                        static_cast<int>(targets.size()));
        return true;
    }
    std::string bytes = (*producer)();
    if (bytes.empty()) {
        return false;
    }
    if (answer.form == SelectionForm::Latin1) {
        bytes = Utf8ToLatin1(bytes);
    }
    const Atom type = TargetAtom(answer.type);
    if (bytes.size() <= largestStep) {
        XChangeProperty(display, request.requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
        return true;
    }
    // Too large for one request: the size goes first, then a step each time the requestor
    // deletes the property, and an empty step ends it.
    XSelectInput(display, request.requestor, PropertyChangeMask);
    const long size = static_cast<long>(bytes.size());
    XChangeProperty(display, request.requestor, property, incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    transfers.push_back(Transfer{request.requestor, property, type, std::move(bytes), 0,
                                Clock::now() + kTransferDeadline});
    return true;
}

void X11Selections::State::Answer(const XSelectionRequestEvent& request)
{
    // Requestors from before ICCCM name no property: the target's name serves.
    const Atom property = request.property != None ? request.property : request.target;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = request.display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = WriteAnswer(request, property) ? property : None;
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

void X11Selections::State::Step(const XPropertyEvent& deleted)
{
    const auto transfer = std::find_if(transfers.begin(), transfers.end(), [&](const Transfer& t) {
        return t.requestor == deleted.window && t.property == deleted.atom;
    });
    if (transfer == transfers.end()) {
        return;
    }
    const size_t step = std::min(largestStep, transfer->bytes.size() - transfer->sent);
    XChangeProperty(display, transfer->requestor, transfer->property, transfer->type, 8,
                    PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer->bytes.data() + transfer->sent),
                    static_cast<int>(step));
    transfer->sent += step;
    transfer->deadline = Clock::now() + kTransferDeadline;
    if (step == 0) {
        const Window requestor = transfer->requestor;
        transfers.erase(transfer);
        const bool more = std::any_of(transfers.begin(), transfers.end(),
                                      [&](const Transfer& t) { return t.requestor == requestor; });
        if (!more) {
            XSelectInput(display, requestor, NoEventMask);
        }
    }
    XFlush(display);
}

bool X11Selections::State::NextEvent(XEvent* event, Clock::time_point deadline)
{
    if (!WaitForEvent(display, deadline)) {
        return false;
    }
    XNextEvent(display, event);
    return true;
}

bool X11Selections::State::TakeProperty(Atom* type, std::string* bytes)
{
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, replyProperty, 0, LONG_MAX / 4, True, AnyPropertyType,
                           type, &format, &count, &after, &data) != Success) {
        return false;
    }
    const bool ok = *type == incr ? format == 32 : (format == 8 || count == 0);
    if (ok && *type != incr && data) {
        bytes->append(reinterpret_cast<const char*>(data), count);
    }
    if (data) {
        XFree(data);
    }
    return ok;
}

std::optional<std::string> X11Selections::State::Convert(Atom selection, Atom target)
{
    XDeleteProperty(display, window, replyProperty);
    XConvertSelection(display, selection, target, replyProperty, window, CurrentTime);
    XFlush(display);
    Clock::time_point deadline = Clock::now() + kReadDeadline;
    XEvent event;
    for (;;) {
        if (!NextEvent(&event, deadline)) {
            return std::nullopt;
        }
        if (event.type == SelectionNotify && event.xselection.requestor == window &&
            event.xselection.selection == selection) {
            break;
        }
        Handle(event);
    }
    if (event.xselection.property == None) {
        return std::nullopt;
    }
    Atom type = 0;
    std::string text;
    // Deleting the property as it is read starts an INCR transfer.
    if (!TakeProperty(&type, &text)) {
        return std::nullopt;
    }
    if (type != incr) {
        return InUtf8(type, std::move(text));
    }
    for (;;) {
        deadline = Clock::now() + kReadDeadline;
        for (;;) {
            if (!NextEvent(&event, deadline)) {
                return std::nullopt;
            }
            if (event.type == PropertyNotify && event.xproperty.window == window &&
                event.xproperty.atom == replyProperty && event.xproperty.state == PropertyNewValue) {
                break;
            }
            Handle(event);
        }
        const size_t had = text.size();
        if (!TakeProperty(&type, &text)) {
            return std::nullopt;
        }
        if (text.size() == had) {
            return InUtf8(type, std::move(text));
        }
    }
}

X11Selections::X11Selections(std::unique_ptr<State> state) : m_state(std::move(state)) {}

X11Selections::~X11Selections() = default;

std::unique_ptr<X11Selections> X11Selections::Open()
{
    auto state = std::make_unique<State>();
    state->display = XOpenDisplay(nullptr);
    if (!state->display) {
        return nullptr;
    }
    Display* display = state->display;
    if (!g_selectionsDisplay) {
        g_selectionsDisplay = display;
        g_previousErrorHandler = XSetErrorHandler(IgnoreOwnErrors);
    }
    state->window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0,
                                        0, 0);
    XSelectInput(display, state->window, PropertyChangeMask);
    state->clipboard = XInternAtom(display, "CLIPBOARD", False);
    state->incr = XInternAtom(display, "INCR", False);
    state->replyProperty = XInternAtom(display, "SCRIVLET_SELECTION", False);
    for (size_t index = 0; index < kTargetCount; ++index) {
        const std::string name(kOfferedTargets[index]);
        state->targets[index] = XInternAtom(display, name.c_str(), False);
    }
    long largest = XExtendedMaxRequestSize(display);
    if (largest == 0) {
        largest = XMaxRequestSize(display);
    }
    // The limit counts 4-byte units: taken as bytes it is a quarter of a request, which leaves
    // the server room for other clients.
    state->largestStep = static_cast<size_t>(std::min(largest, kLargestStep));
    return std::unique_ptr<X11Selections>(new X11Selections(std::move(state)));
}

void X11Selections::Own(SelectionName which, Producer produce)
{
    State& state = *m_state;
    const Atom selection = state.SelectionAtom(which);
    *state.ProducerFor(selection) = std::move(produce);
    XSetSelectionOwner(state.display, selection, state.window, CurrentTime);
    XFlush(state.display);
}

void X11Selections::Disown(SelectionName which)
{
    State& state = *m_state;
    const Atom selection = state.SelectionAtom(which);
    Producer* producer = state.ProducerFor(selection);
    if (!*producer) {
        return;
    }
    *producer = nullptr;
    if (XGetSelectionOwner(state.display, selection) == state.window) {
        XSetSelectionOwner(state.display, selection, None, CurrentTime);
        XFlush(state.display);
    }
}

std::optional<std::string> X11Selections::Read(SelectionName which)
{
    State& state = *m_state;
    Pump();
    const Atom selection = state.SelectionAtom(which);
    Producer* producer = state.ProducerFor(selection);
    if (XGetSelectionOwner(state.display, selection) == state.window) {
        if (!*producer) {
            return std::nullopt;
        }
        std::string text = (*producer)();
        return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
    }
    for (const std::string_view target : kReadTargets) {
        if (std::optional<std::string> text = state.Convert(selection, state.TargetAtom(target))) {
            return text;
        }
    }
    return std::nullopt;
}

void X11Selections::Pump()
{
    State& state = *m_state;
    XEvent event;
    while (XPending(state.display) > 0) {
        XNextEvent(state.display, &event);
        state.Handle(event);
    }
    // A running transfer goes on while its requestor keeps up, so a large paste into another
    // program does not take one main-loop pass per step.
    while (!state.transfers.empty()) {
        const Clock::time_point now = Clock::now();
        std::erase_if(state.transfers, [&](const Transfer& t) { return t.deadline < now; });
        if (state.transfers.empty() || !state.NextEvent(&event, now + kTransferStepWait)) {
            break;
        }
        state.Handle(event);
        while (XPending(state.display) > 0) {
            XNextEvent(state.display, &event);
            state.Handle(event);
        }
    }
}
