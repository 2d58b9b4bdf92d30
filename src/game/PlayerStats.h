#pragma once
#include <functional>
#include <string>
#include <vector>

#include "persistence/PlayerPhases.h"
#include "persistence/SaveStats.h"
#include "platform/CallbackList.h"

namespace vm {
class Node;
class Image;
class Label;
class Button;
}  // namespace vm

class PlayerBase;

// A seat's money for the turn, prestige for the game and the turn, and adverts bought.
class PlayerStats {
public:
    PlayerStats(PlayerBase* player, vm::Node* seatRoot);
    virtual ~PlayerStats();
    PlayerStats(const PlayerStats&) = delete;
    PlayerStats& operator=(const PlayerStats&) = delete;

    // Virtual operations in slot order (the computer variant overrides them).
    virtual void Setup();
    virtual void UpdateText();
    virtual void ShowText();
    virtual void HideText();

    void AddMoney(int amount);
    void RemoveMoney(int amount);
    void AddVitoryPoints(int amount);
    void HighScoreCheck();
    void BuyAdvert();
    void AddAdvert(int amount);
    void ChangePhase(PlayerPhases p);
    bool CanBuyAdvert() const;
    SaveStats GetSave() const { return {victoryPoints, currentMoney, advertBought}; }
    // The turn's prestige starts at 0. Adverts beyond the five the tables know are capped.
    void Load(const SaveStats& s);

    // Where the replay recorder (marks the turn) and the card faces (prestige symbol flying from
    // the advert track to the prestige label) join an advert purchase; each optional.
    struct Hooks {
        // A human turn is about to end by itself: the last coin was spent in Buy.
        std::function<void(PlayerBase*)> outOfMoney;
    };
    static inline thread_local Hooks hooks;
    // Any seat bought an advert. The replay recorder listens.
    static inline thread_local vm::CallbackList<PlayerBase*> AdvertBoughtEvent;
    // What the table says when a turn ends because its coins ran out.
    static std::string OutOfMoneyNote(const PlayerBase* p);

    PlayerBase* player;
    int currentMoney = 0;
    int victoryPoints = 0;
    int turnVictoryPoints = 0;
    int advertBought = 0;

    vm::CallbackList<int> EventMoneyChanged;
    vm::CallbackList<> EventVictoryChanged;

    vm::Node* statsParent = nullptr;
    vm::Label* moneyText = nullptr;
    vm::Label* vitoryText = nullptr;
    vm::Button* buyAdvertbutton = nullptr;
    vm::Image* advertImg = nullptr;
    std::vector<std::string> advertsSpr;
};
