#pragma once
#include <memory>
#include <string>

#include "platform/CallbackList.h"

namespace vm {

// Video playback is not available in this build: a started video ends at once, and `ended` is
// raised at the start of the next frame so code waiting for the end carries on.
class VideoPlayer {
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    std::string clip;
    CallbackList<> ended;

    void Play();
    void Stop();  // a stopped video raises no `ended`
    bool isPlaying() const { return false; }

private:
    std::shared_ptr<uint64_t> generation_;
};

}  // namespace vm
