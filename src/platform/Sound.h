#pragma once
#include <functional>
#include <string>

namespace vm {

// Plays an effect clip by name through whatever audio the program has (the SDL audio part sets
// `play` when it opens); silent in programs without audio.
struct Sound {
    static inline std::function<void(const std::string& clip)> play;
    static void Play(const std::string& clip) {
        if (play) play(clip);
    }
};

}  // namespace vm
