// Effects pool, music, the volume panel and the sound settings file, on SDL's dummy audio driver.
#include "MenusFixture.h"

#include <set>

#include "game/PlayerBase.h"
#include "game/SoundCue.h"
#include "game/TurnMaster.h"
#include "menus/SoundHolder.h"
#include "menus/SoundOptions.h"
#include "persistence/SoundSave.h"
#include "platform/Audio.h"
#include "platform/EffectPlayer.h"
#include "platform/MusicPlayer.h"
#include "platform/Slider.h"

namespace {

class SoundTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // Either the dummy backend or a working mixer will do. A failed assertion here makes the
        // framework skip the test body.
        ASSERT_TRUE(vm::Audio::Init() == vm::AudioBackend::Dummy || vm::Audio::mixing());
    }
    void TearDown() override {
        MenusTest::TearDown();
        // Audio is shut down last, because the base teardown still unloads the scene and stops
        // GameSound, whose players belong to it.
        vm::Audio::Shutdown();
    }
    static std::vector<std::string> Clips() {
        std::vector<std::string> out;
        // One entry for each player in pool order. A player keeps its clip name after it stops, so
        // an idle one is reported as "" to avoid counting an old sound.
        for (auto& p : SoundMaster::instance->source) out.push_back(p->isPlaying() ? p->clip : "");
        return out;
    }
};

TEST_F(SoundTest, WithEveryPlayerBusyANewSoundCutsOffTheFirst) {
    SoundMaster sm(3, 1.0f);
    // The long clip has to be still playing when the pool is checked, which is what makes all
    // three players busy.
    const std::string longClip = "sounds/summary.ogg", shortClip = "sounds/button.ogg";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sm.PlaySound(longClip), sm.source[static_cast<size_t>(i)].get());
    for (auto& p : sm.source) EXPECT_TRUE(p->isPlaying());
    // With players 0, 1 and 2 busy the fourth sound lands on player 0 and replaces its clip;
    // player 1 keeps the long one.
    EXPECT_EQ(sm.PlaySound(shortClip), sm.source[0].get());
    EXPECT_EQ(sm.source[0]->clip, shortClip);
    EXPECT_EQ(sm.source[1]->clip, longClip);
    // Once one is free again it is the one taken.
    sm.source[1]->Stop();
    EXPECT_EQ(sm.PlaySound(shortClip), sm.source[1].get());
}

TEST_F(SoundTest, MusicStartsWhenIdleAndAnEmptyListPlaysNothing) {
    SoundHolder holder;
    SoundMaster sm(2);
    MusicMaster music;
    music.source->Stop();
    vm::Engine::Get().Step(3);
    EXPECT_FALSE(music.source->isPlaying());  // no tracks: silence, no failure

    // MusicMaster is handed no reference to this holder, yet finds the tracks: it looks at the
    // list again while idle, so filling it later is enough.
    holder.music = {"sounds/music_1.ogg", "sounds/music_2.ogg", "sounds/music_3.ogg"};
    vm::Engine::Get().Step(1);
    ASSERT_TRUE(music.source->isPlaying());
    // The track is picked at random, so any of the three is accepted.
    EXPECT_TRUE(std::set<std::string>(holder.music.begin(), holder.music.end()).count(music.source->clip));
    // A looping track would never end, and no other would get its turn.
    EXPECT_FALSE(music.source->loop);
    // The track ends: another (maybe the same) follows without a pause.
    music.source->Stop();
    vm::Engine::Get().Step(1);
    EXPECT_TRUE(music.source->isPlaying());
    music.source->Stop();
}

// Sound picks cover their list and leave the table's generator alone: a device with sound deals
// the same game as one without.
TEST_F(SoundTest, RandomPicksCoverTheListAndLeaveTheTablesGeneratorAlone) {
    SoundHolder holder;
    holder.moneySounds = {"a", "b", "c"};
    std::set<std::string> seen;
    vm::Random::InitState(5);
    for (int i = 0; i < 60; ++i) seen.insert(holder.GetMoneySound());
    EXPECT_EQ(seen.size(), 3u);
    const vm::Random::State after = vm::Random::GetState();
    vm::Random::InitState(5);
    EXPECT_EQ(after, vm::Random::GetState());
    EXPECT_EQ(holder.GetRandomMusic(), "");
}

TEST_F(SoundTest, EffectsSliderActsOnReleaseMusicSliderAtOnce) {
    Open("Menu");
    ASSERT_TRUE(GameSound::Started());
    SoundMaster* sm = SoundMaster::instance;
    // Read from a player instead of assumed, because without a settings file the players' volume
    // differs from Sound_Volume.
    const float before = sm->source[0]->volume();
    auto* panel = Find<vm::Slider>("SoundSlider");
    auto* musicSlider = Find<vm::Slider>("MusicSlider");
    ASSERT_TRUE(panel && musicSlider);
    Btn("SoundButton")->Click();
    // Opening the scene and clicking the button may have used the players. Stopping them all sends
    // the next sound to player 0, and clearing the names proves that the clip found there comes
    // from the slider's release.
    for (auto& p : sm->source) {
        p->Stop();
        p->clip.clear();
    }

    // SetValue alone moves the shared setting to 0.2 but leaves the players and the file as they
    // were.
    panel->SetValue(0.2f);  // dragging
    EXPECT_FLOAT_EQ(SoundMaster::Sound_Volume, 0.2f);
    for (auto& p : sm->source) EXPECT_FLOAT_EQ(p->volume(), before);
    EXPECT_FALSE(vm::Files::Exists(SoundSave::kPath));
    // The release is a separate event that SetValue does not raise, so the test invokes it by
    // hand.
    panel->onRelease.Invoke(0.2f);  // let go
    for (auto& p : sm->source) EXPECT_FLOAT_EQ(p->volume(), 0.2f);
    // The sample, read from the player rather than the mixer: the short clip may already have
    // finished when the machine is busy.
    EXPECT_EQ(sm->source[0]->clip, SoundHolder::instnace->inkSound);
    ASSERT_TRUE(SoundSave::Load());
    EXPECT_FLOAT_EQ(SoundSave::Load()->effect, 0.2f);

    musicSlider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(vm::Audio::Music().volume(), 0.9f);
    // The file already exists because releasing the effects slider saved both volumes, so it still
    // holds the old music value of 0.5 while the music itself plays at 0.9.
    EXPECT_FLOAT_EQ(SoundSave::Load()->music, 0.5f);
    musicSlider->onRelease.Invoke(0.9f);
    EXPECT_FLOAT_EQ(SoundSave::Load()->music, 0.9f);
}

TEST_F(SoundTest, SettingsSurviveARestartAndWithoutTheFileBothAreHalf) {
    GameSound::Start();
    EXPECT_FLOAT_EQ(SoundMaster::Sound_Volume, 0.5f);
    EXPECT_FLOAT_EQ(SoundMaster::Music_Volume, 0.5f);
    const float own = SoundMaster::instance->source[0]->volume();
    EXPECT_FLOAT_EQ(own, 0.8f);  // the players' own volume from the layout until a file says otherwise
    SoundMaster::Sound_Volume = 0.3f;
    SoundMaster::Music_Volume = 0.7f;
    // Assigning the two volumes stores nothing; Save writes both to the file that the second Start
    // reads.
    SoundMaster::instance->Save();

    GameSound::Stop();
    // These statics survive Stop and would still hold 0.3 and 0.7, so they are overwritten to
    // prove that the values checked below come from the file.
    SoundMaster::Sound_Volume = SoundMaster::Music_Volume = 0.5f;  // a new process
    GameSound::Start();
    EXPECT_FLOAT_EQ(SoundMaster::Sound_Volume, 0.3f);
    EXPECT_FLOAT_EQ(SoundMaster::Music_Volume, 0.7f);
    // With a file present, Start also hands the volume to the players, unlike the first start,
    // which left them at 0.8.
    for (auto& p : SoundMaster::instance->source) EXPECT_FLOAT_EQ(p->volume(), 0.3f);
    EXPECT_FLOAT_EQ(vm::Audio::Music().volume(), 0.7f);
}

TEST_F(SoundTest, EveryClipOfTheHolderIsAPlayableFile) {
    GameSound::Start();
    const SoundHolder& h = *SoundHolder::instnace;
    std::vector<std::string> all{h.shuffleSound, h.overlayOpen, h.overlayClose, h.cardInkBaught, h.buyAdvert,
                                 h.inkSound, h.removerSound, h.sweepSound, h.cardShifting, h.wordLiked,
                                 h.invalidWord, h.playerTurnScreen, h.playerSummary, h.allButtons, h.jailSound,
                                 h.loseSound, h.sceneChange};
    for (const auto* list : {&h.moneySounds, &h.drawCardSounds, &h.vpSounds}) {
        // A list with a single clip would leave the random pick no choice.
        EXPECT_GE(list->size(), 2u);
        all.insert(all.end(), list->begin(), list->end());
    }
    for (const auto& clip : all) {
        // An empty name ends the test at once, while a clip that does not load is reported by name
        // and the loop goes on to list the others.
        ASSERT_FALSE(clip.empty());
        EXPECT_NE(vm::Audio::Clip(clip), nullptr) << clip;
    }
    EXPECT_GE(h.music.size(), 3u);
    for (const auto& track : h.music) {
        // Music goes through a MusicPlayer instead of the clip loader, with a new one for each
        // track so that one result cannot affect the next.
        vm::MusicPlayer m;
        EXPECT_TRUE(m.Play(track)) << track;
        m.Stop();
    }
}

TEST_F(SoundTest, TheTableGivesEachPlayerTheClipOfItsMomentAndComputerSeatsStaySilent) {
    // The seats are set before Main is opened, so that they are in place when the table is built.
    Game_Single::lobbyPlayer = std::vector<std::optional<SaveLobbyPlayer>>{
        SaveLobbyPlayer{"Player 1", 0, false, vm::AIDiff::Easy}, SaveLobbyPlayer{"Player 2", 1, false, vm::AIDiff::Easy}};
    Open("Main");
    SoundMaster* sm = SoundMaster::instance;
    const SoundHolder& h = *SoundHolder::instnace;
    // Silences what opening the scene started, so that the draw sounds counted below come from the
    // click.
    for (auto& p : sm->source) p->Stop();
    // Start the first turn: five cards are drawn, each with a draw sound (the pool cuts off as it fills).
    ASSERT_NE(Btn("TurnStartButton"), nullptr);
    Btn("TurnStartButton")->Click();
    vm::Engine::Get().Step(5);
    std::set<std::string> draws(h.drawCardSounds.begin(), h.drawCardSounds.end());
    int drawn = 0;
    for (const auto& c : Clips()) drawn += draws.count(c) ? 1 : 0;
    // One is enough although five cards are drawn: a short clip may have finished, or been cut off
    // by a later sound, before the players are read.
    EXPECT_GE(drawn, 1);

    // Cues by name go to their clips; a seat that is not a person in its own turn makes none of its sounds.
    for (auto& p : sm->source) p->Stop();
    // All players are idle here, so the four cues take players 0 to 3 in order, and comparing the
    // first four entries checks each name against its clip.
    SoundCue::Play("sweep");
    SoundCue::Play("jail");
    SoundCue::Play("invalidWord");
    SoundCue::Play("overlayOpen");
    std::vector<std::string> c = Clips();
    EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 4),
              (std::vector<std::string>{h.sweepSound, h.jailSound, h.invalidWord, h.overlayOpen}));

    for (auto& p : sm->source) p->Stop();
    PlayerBase* seat = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
    ASSERT_NE(seat, nullptr);
    seat->PlaySeatSound("money");
    // The money clip is a random pick, so the test asks only that player 0 has one from the list.
    EXPECT_TRUE(std::set<std::string>(h.moneySounds.begin(), h.moneySounds.end()).count(Clips()[0]));
    for (auto& p : sm->source) p->Stop();
    // Each condition is tried alone: first a computer seat in its own turn, then a person outside
    // it. The pool is not cleared between the two, so the final loop catches a sound from either
    // call. Both flags are put back because the table is still open.
    seat->ai = true;
    seat->PlaySeatSound("money");
    seat->ai = false;
    seat->turn = false;
    seat->PlaySeatSound("prestige");
    seat->turn = true;
    for (const auto& clip : Clips()) EXPECT_EQ(clip, "");
}

}  // namespace
