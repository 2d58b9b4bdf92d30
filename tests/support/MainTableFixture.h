#pragma once
#include "support/RulesTableFixture.h"

#include "platform/Random.h"
#include "scenes/Scenes.h"

// The table fixtures of the pointer and presentation suites: the rules fixture with the game's own
// scene "Main".
class MainTableFixture : public RulesTableFixture {
protected:
    // Opens the game's own scene "Main" with the seed (the generator's and the game's record).
    // Seats and rules set in the hand-over record beforehand are the new game's.
    static void OpenMain(int seed) {
        Game_Single::seed = seed;
        vm::Random::InitState(seed);
        vm::RegisterScenes();
        ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    }
};
