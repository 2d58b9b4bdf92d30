#pragma once

class AIDeck;
class AIScoring;
class PlayerAI;

// A computer seat's use of ink before it spells: extra cards to finish a genre pair, or to chase
// prestige while in focus.
class AISmartyPants {
public:
    AISmartyPants(PlayerAI* player, AIDeck* deck, AIScoring* scoring);

    AIDeck* aiDeck;
    PlayerAI* player;
    AIScoring* scoring;
    int inkUsed = 0;

    void UseInk(bool focusPoints);
    void Ink();
    bool CheckGenre();
};
