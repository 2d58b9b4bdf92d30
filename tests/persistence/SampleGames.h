#pragma once
#include "persistence/LoginJson.h"
#include "persistence/SaveGame.h"
#include "persistence/SaveLobby.h"
#include "persistence/SoundSave.h"

// A game that sets every member, with edge values: extreme integers, non-ASCII and empty strings,
// null and empty arrays, a shared-looking best turn, the highest value of each enumeration.
SaveGame EdgeGame();
// A late game of five seats with full decks, a round of replays and a long game log.
SaveGame LateGame();
SaveLobby SampleLobby();
SoundSave SampleSound();
LoginJson SampleLogin();
