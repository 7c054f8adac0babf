#include "platform/held_keys.h"

#include <SDL.h>

bool IsEscapeKeyHeld()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    // Pumping moves what the server sent into SDL's queue and key state; the events stay
    // queued for the frame loop.
    SDL_PumpEvents();
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    return keys && keys[SDL_SCANCODE_ESCAPE] != 0;
}
