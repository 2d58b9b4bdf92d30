/*
 * Puts the calling thread's hand-over record back to its initial values.
 */
#include "game/Game_Single.h"

void Game_Single::Reset() {
    seed = 0;
    Card_Scale = {1, 1, 1};
    currentLoad.reset();
    lobbyPlayer.reset();
    useTutorial = false;
    resultOnly = false;
}
