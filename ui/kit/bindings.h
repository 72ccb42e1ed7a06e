#pragma once
// How every window wires its controls and keys to its handlers: tables that bind an event of a
// control (a member of the window's controls struct), or keys, to member functions of the
// handlers, connected by one function. Every handler runs guarded: an error ends it and shows
// the standard error box, owned by the window.

#include "ui/kit/control.h"
#include "ui/platform/guarded.h"
#include "ui/platform/services.h"

#include <span>

namespace mekanor::kit {

template <typename Handlers>
using Handler = void (Handlers::*)();

template <typename Handlers, typename Controls>
struct EventBinding {
    Control* Controls::*control;
    Event event;
    Handler<Handlers> handler;
};

// Keys that do what a control does, without a menu or anything else on screen.
template <typename Handlers>
struct KeyBinding {
    Keys keys;
    Handler<Handlers> handler;
};

template <typename Handlers, typename Controls>
struct Bindings {
    std::span<const EventBinding<Handlers, Controls>> events{};
    std::span<const KeyBinding<Handlers>> keys{};
};

// The handler `handler` of `handlers`, run guarded with `window` owning the error box.
template <typename Handlers>
std::function<void()> guardedHandler(Handlers* handlers, Handler<Handlers> handler, Window& window,
                                     platform::MessageBoxes& errorBoxes) {
    return [handlers, handler, &window, &errorBoxes] {
        platform::runGuarded(errorBoxes, window.owner(), [handlers, handler] { (handlers->*handler)(); });
    };
}

template <typename Handlers, typename Controls>
void connectBindings(Handlers* handlers, const Controls& controls,
                     const Bindings<Handlers, Controls>& bindings, Window& window,
                     platform::MessageBoxes& errorBoxes) {
    for (const EventBinding<Handlers, Controls>& binding : bindings.events) {
        (controls.*binding.control)
            ->on(binding.event, guardedHandler(handlers, binding.handler, window, errorBoxes));
    }
    for (const KeyBinding<Handlers>& binding : bindings.keys) {
        window.onKeys(binding.keys, guardedHandler(handlers, binding.handler, window, errorBoxes));
    }
}

}  // namespace mekanor::kit
