/*
 * Checks the sound layer against real-time mixing, with no sound card needed: the tests steer
 * SDL's driver choice through SDL_AUDIODRIVER, then open Audio and play short clips through its
 * pooled effect players and its music player. Audio is global state, so the fixture shuts it down
 * after each test and puts the variable back. The variable has to be set before Audio::Init. Ends
 * of clips are awaited by polling, since they come with the passing of real time.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/EffectPlayer.h"
#include "platform/Log.h"
#include "platform/MusicPlayer.h"

using namespace vm;

namespace {

constexpr const char* click = "sounds/button.ogg";  // 70 ms
constexpr const char* chime = "sounds/turn_screen.ogg";  // 0.7 s

// Polls every 5 ms. The last call after the deadline counts a condition that came true during the
// final sleep.
bool waitFor(const std::function<bool()>& pred, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* d = std::getenv("SDL_AUDIODRIVER");
        saved = d ? d : "";
    }
    void TearDown() override {
        Audio::Shutdown();
        // An empty string stands for "was not set", so a variable that was set but empty is also
        // removed here.
        if (saved.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
    std::string saved;
};

TEST_F(AudioTest, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    LogCapture log;
    EXPECT_EQ(Audio::Init(4), AudioBackend::Dummy);
    Log::DeliverPending();
    EXPECT_TRUE(log.Contains("using the silent dummy driver"));
    EXPECT_STREQ(Audio::BackendName(), "dummy");

    // The dummy driver mixes in real time, so a clip plays and then ends.
    EffectPlayer* p = Audio::PlayEffect(click, 0.5f);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FLOAT_EQ(p->volume(), 0.5f);
    EXPECT_TRUE(waitFor([&] { return !p->isPlaying(); }, 3.0));
}

TEST_F(AudioTest, BusyPoolCutsOffTheFirstPlayer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(Audio::Init(2), AudioBackend::Dummy);
    // The pool may hold more players than the two asked for, so the test reads the real count from
    // here on.
    ASSERT_GE(Audio::effectCount(), 2);
    EffectPlayer* a = Audio::PlayEffect(chime);
    EffectPlayer* b = Audio::PlayEffect(chime);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // With more players than two, the rest are free; occupy them too.
    for (int i = 2; i < Audio::effectCount(); ++i) ASSERT_NE(Audio::PlayEffect(chime), nullptr);
    EffectPlayer* c = Audio::PlayEffect(click);
    // With every player busy on a 0.7 s chime, the new effect takes over player 0 instead of being
    // dropped.
    EXPECT_EQ(c, &Audio::Effect(0));
    EXPECT_EQ(c->clip, click);
    c->Stop();
    EXPECT_FALSE(c->isPlaying());
}

TEST_F(AudioTest, MusicPlaysLoopsAndStops) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(Audio::Init(), AudioBackend::Dummy);
    MusicPlayer& m = Audio::Music();
    m.SetVolume(0.25f);
    ASSERT_TRUE(m.Play(click, true));
    // A looping 60 ms clip is still playing well after its length.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(m.isPlaying());
    m.Stop();
    EXPECT_FALSE(m.isPlaying());
    ASSERT_TRUE(m.Play(click, false));
    EXPECT_TRUE(waitFor([&] { return !m.isPlaying(); }, 3.0));
}

TEST_F(AudioTest, WithoutAnOpenMixerPlayersAreSilent) {
    EffectPlayer p;
    EXPECT_FALSE(p.Play(click));
    EXPECT_FALSE(p.isPlaying());
    MusicPlayer m;
    EXPECT_FALSE(m.Play(click));
    EXPECT_FALSE(m.isPlaying());
}

TEST_F(AudioTest, MissingClipWarnsOnceAndPlaysNothing) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Init();
    LogCapture log;
    EXPECT_EQ(Audio::PlayEffect("sounds/none.wav"), nullptr);
    EXPECT_EQ(Audio::PlayEffect("sounds/none.wav"), nullptr);
    Log::DeliverPending();
    // Two failed plays of the same path leave a single warning.
    EXPECT_EQ(log.Count("missing sound sounds/none.wav"), 1u);
}

}  // namespace
