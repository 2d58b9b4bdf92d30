#pragma once
#include <string>

#include "persistence/LoginJson.h"
#include "persistence/SaveGame.h"
#include "persistence/SaveLobby.h"
#include "persistence/SoundSave.h"

// One line per value, "path=value", in the form the .NET reference program prints, so that two
// listings agree exactly when every value of the two graphs agrees.
std::string Listing(const SaveGame& g);
std::string Listing(const SaveLobby& s);
std::string Listing(const SoundSave& s);
std::string Listing(const LoginJson& l);
