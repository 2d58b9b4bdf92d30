/*
 * Spends a computer seat's ink ahead of its word: UseInk calls Ink for as long as the focus
 * allowance or CheckGenre gives a reason, within limits read from inkUsed.
 */
#include "ai/AISmartyPants.h"

#include <array>

#include "ai/AIDeck.h"
#include "ai/PlayerAI.h"
#include "cards/BaseCard.h"

AISmartyPants::AISmartyPants(PlayerAI* p, AIDeck* d, AIScoring* s) : aiDeck(d), player(p), scoring(s) {}

void AISmartyPants::UseInk(bool focusPoints) {
    if (player->inkCount <= 0 || player->diff == vm::AIDiff::Easy) return;
    inkUsed = 0;
    const int focusLimit = player->diff == vm::AIDiff::Hard ? 2 : 1;
    for (int pass = 0; pass < 999 && player->inkCount >= 1; ++pass) {
        if ((focusPoints && inkUsed < focusLimit) || CheckGenre()) {
            Ink();
        } else {
            break;  // nothing changes for later passes
        }
        if (inkUsed >= 3) break;
    }
}

void AISmartyPants::Ink() {
    BaseCard* c = player->DrawInkedCard();
    inkUsed += 1;
    // A Basic card wiped at once gives its use back, so it counts toward neither the focus limit
    // nor the cap of three.
    if (c && player->removerCount > 0 && c->theme == CardThemes::Basic && player->CleanInk(c)) inkUsed -= 1;
}

bool AISmartyPants::CheckGenre() {
    std::array<int, 5> count{};
    for (const BaseCard* c : aiDeck->hand)
        if (c->theme != CardThemes::Basic) ++count[static_cast<size_t>(c->theme)];
    if (aiDeck->deckList.empty()) player->FillDrawPile();
    // Exactly one in hand is needed: a genre already paired gives no reason to draw.
    for (const BaseCard* c : aiDeck->deckList)
        if (c->theme != CardThemes::Basic && count[static_cast<size_t>(c->theme)] == 1) return true;
    return false;
}
