// Headless defaults for every test here, in case the runner did not set them: no display, no sound
// card, and the software renderer whose pictures are the same on every machine.
#include <cstdlib>

namespace {
const bool headless = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    return true;
}();
}  // namespace
