#include "platform/VideoPlayer.h"

#include "platform/Engine.h"

namespace vm {

VideoPlayer::VideoPlayer() : generation_(std::make_shared<uint64_t>(0)) {}
VideoPlayer::~VideoPlayer() { ++*generation_; }

void VideoPlayer::Play() {
    uint64_t mine = ++*generation_;
    Engine::Get().Post([this, gen = generation_, mine] {
        if (*gen == mine) ended.Invoke();
    });
}

void VideoPlayer::Stop() { ++*generation_; }

}  // namespace vm
