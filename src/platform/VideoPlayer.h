#pragma once
#include <memory>
#include <string>

#include "platform/CallbackList.h"

namespace vm {

// Plays a clip for `length` seconds of frame time and raises `ended` when it has run out. This
// build decodes no video files: the picture of a clip is drawn by whoever owns the player (an
// animation reading time()), and a clip of length 0 ends at once, `ended` being raised at the
// start of the next frame so code waiting for the end carries on.
class VideoPlayer {
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    std::string clip;
    double length = 0;
    CallbackList<> ended;

    void Play();
    void Stop();  // a stopped video raises no `ended`
    bool isPlaying() const { return playing_; }
    // Seconds since Play (frame clock); 0 when not playing.
    double time() const;

private:
    std::shared_ptr<uint64_t> generation_;
    bool playing_ = false;
    double startedAt_ = 0;
};

}  // namespace vm
