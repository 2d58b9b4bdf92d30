/*
 * Gathers the letters a seat can use, asks the word lookup for a word and writes it to the game
 * log. LateUpdate checks the keys and passes the seat whose turn it is to Hint, which decides
 * whether that seat may be helped.
 */
#include "scenes/HintMaster.h"

#include <cctype>

#include "cards/BaseCard.h"
#include "cards/HandMaster.h"
#include "cards/PlayerAreaMaster.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/TurnMaster.h"
#include "platform/Input.h"
#include "cards/HandHolder.h"
#include "words/AIWordLookup.h"

namespace {
std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

HintMaster::HintMaster() { instance = this; }

HintMaster::~HintMaster() {
    if (instance == this) instance = nullptr;
}

std::vector<std::string> HintMaster::HintLetters(const PlayerBase& seat) {
    std::vector<std::string> letters;
    if (seat.handMaster)
        for (const BaseCard* c : seat.handMaster->hand) letters.push_back(Lower(c->letter));
    if (PlayerAreaMaster::instance)
        for (const BaseCard* c : PlayerAreaMaster::instance->handHolder->GetAllCards()) letters.push_back(Lower(c->letter));
    return letters;
}

bool HintMaster::Hint(PlayerBase* seat) {
    // Computer seats and seats out of turn get no hint.
    if (!seat || seat->ai || !seat->turn) return false;
    vm::AIWordLookup::SetUp();
    auto word = vm::AIWordLookup::WordFinder(HintLetters(*seat));
    if (!word) return false;
    if (LogMaster::instance) LogMaster::instance->AddLog(vm::AIWordLookup::HintLogLine(*word));
    // True means a word was found, even when there is no log to write it to.
    return true;
}

void HintMaster::LateUpdate() {
    if (!vm::Input::GetKeyDown(vm::Letter('p')) || !vm::Input::GetKeyDown(vm::Letter('o'))) return;
    Hint(TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr);
}
