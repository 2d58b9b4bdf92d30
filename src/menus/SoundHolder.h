#pragma once
#include <string>
#include <vector>

#include "platform/Json.h"

// The game's sound clips under fixed names (asset names of OGG files), so game code asks for "the
// sweep sound" or "a money sound" without knowing the files. Lists yield one clip at random.
class SoundHolder {
public:
    static inline SoundHolder* instnace = nullptr;

    SoundHolder();
    ~SoundHolder();
    SoundHolder(const SoundHolder&) = delete;
    SoundHolder& operator=(const SoundHolder&) = delete;

    // Fills the clips from a layout object (see assets/layout/sounds.json); missing names stay empty.
    void Load(const vm::Json& clips);

    std::string shuffleSound;
    std::vector<std::string> moneySounds;
    std::vector<std::string> drawCardSounds;
    std::vector<std::string> vpSounds;
    std::string overlayOpen, overlayClose;
    std::string cardInkBaught;
    std::string buyAdvert;
    std::string inkSound;
    std::string removerSound;
    std::string sweepSound;
    std::string cardShifting;
    std::string wordLiked;
    std::string invalidWord;
    std::string playerTurnScreen, playerSummary;
    std::string allButtons;
    std::string jailSound;
    std::string loseSound, sceneChange;  // held, not played
    std::vector<std::string> music;

    std::string GetMoneySound() const { return Pick(moneySounds); }
    std::string GetDrawSound() const { return Pick(drawCardSounds); }
    std::string GetVPSound() const { return Pick(vpSounds); }
    // Empty when there is no music.
    std::string GetRandomMusic() const { return Pick(music); }

    // The clip for a cue the game's parts raise ("money", "draw", "sweep", "overlayOpen", ...);
    // empty for a cue with no clip.
    std::string ForCue(const std::string& cue) const;

    // An index drawn uniformly from the shared generator; empty for an empty list.
    static std::string Pick(const std::vector<std::string>& list);
};
