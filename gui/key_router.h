#pragma once

class KeyboardShortcutManager;

// The per-frame step of the key bindings: the bindings for the focused widget first (the first
// one for a key consumes it, with its typed character, unless it passes it through), then every
// global binding of a key still unconsumed, then each character typed this frame, handed to the
// focused widget as "insert_text". A binding's command goes out with the modifiers held for its
// key, which the receiver may ask the router for. Main thread only.
void RouteKeys(KeyboardShortcutManager& bindings);
