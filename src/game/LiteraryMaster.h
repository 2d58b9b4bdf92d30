#pragma once
#include <array>
#include <string>

#include "persistence/SaveLiterary.h"
#include "platform/CallbackList.h"

namespace vm {
class Node;
class Image;
class Label;
class Button;
}  // namespace vm

class PlayerBase;

// The table's literary award: claimed by the first long enough word, taken over or raised by a
// longer one, and worth prestige to its holder at the end of the game. With the rule off it still
// moves, but is never shown and pays nothing.
class LiteraryMaster {
public:
    static inline thread_local LiteraryMaster* instance = nullptr;

    // parent: where the award and its explanation panel go.
    explicit LiteraryMaster(vm::Node* parent);
    ~LiteraryMaster();
    LiteraryMaster(const LiteraryMaster&) = delete;
    LiteraryMaster& operator=(const LiteraryMaster&) = delete;

    int id = -1;  // holder's seat ID; -1 unclaimed
    int pos = 0;  // level reached, 0 ... 5

    vm::Node* root = nullptr;  // placed by the scene
    vm::Button* openButton = nullptr;  // the award's frame; pressing it shows the explanation
    vm::Image* mainImage = nullptr;    // the award at its level, shown once claimed
    std::array<std::string, 6> spr{};  // award picture by level
    vm::Label* levelText = nullptr;     // the level, for the plain look
    vm::Label* titleText = nullptr;
    vm::Label* statusText = nullptr;    // StatusText()
    vm::Image* playerImage = nullptr;
    vm::Image* playerColor = nullptr;
    vm::Node* overlay = nullptr;
    vm::Label* litText = nullptr;

    // `word`, when given, names the word in what the table says about the award.
    void WorldSpelt(int length, PlayerBase* player, const std::string& word = {});
    void GameEnd();
    void UpdateText();
    void ToggleOverlay(bool b);

    SaveLiterary GetSave() const { return {id, pos}; }
    void Load(const SaveLiterary& s);

    // The explanation as the current seat reads it.
    std::string DisplayText() const;
    // What the award's place on the table reads: who holds it and what it is worth.
    std::string StatusText() const;
    // The prestige the award gives `p` at the end of the game as it stands (0 if it does not hold it).
    int PrestigeFor(const PlayerBase* p) const;

    // A long word took, raised or failed to take the award; the text is also a game-log line. Only
    // with the rule on.
    vm::CallbackList<const std::string&> AwardNews;
    // The word that won the award, while this table knows it (a resumed game does not).
    std::string awardWord;

private:
    PlayerBase* Holder() const;
    void Tell(const std::string& news);
    int turnStartSubscription_ = 0;
};
