/*
 * Times a clip by scheduling a callback on the engine and telling stale callbacks apart by a
 * generation number. Play, Stop and the destructor each raise the number, so a callback scheduled
 * earlier finds a mismatch and does nothing.
 */
#include "platform/VideoPlayer.h"

#include "platform/Engine.h"
#include "platform/Time.h"

namespace vm {

VideoPlayer::VideoPlayer() : generation_(std::make_shared<uint64_t>(0)) {}
VideoPlayer::~VideoPlayer() { ++*generation_; }

void VideoPlayer::Play() {
    uint64_t mine = ++*generation_;
    playing_ = length > 0;
    startedAt_ = Time::frameTime;
    // gen shares ownership of the number, so the check works after the player is gone; the player
    // is touched only once the numbers match.
    auto finish = [this, gen = generation_, mine] {
        if (*gen != mine) return;
        playing_ = false;
        ended.Invoke();
    };
    if (length <= 0)
        Engine::Get().Post(finish);
    else
        Engine::Get().Invoke(length, finish);
}

void VideoPlayer::Stop() {
    ++*generation_;
    playing_ = false;
}

double VideoPlayer::time() const { return playing_ ? Time::frameTime - startedAt_ : 0; }

}  // namespace vm
