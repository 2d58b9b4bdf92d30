#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persistence/PlayerPhases.h"
#include "persistence/SaveInk.h"
#include "platform/CallbackList.h"

namespace vm {
class Node;
class Image;
class Label;
class Button;
}  // namespace vm

class PlayerBase;
class BaseCard;
class BasicCardImage;

// A human seat's ink and ink remover and the two buttons that use them: in Buy the first buys
// ink and the second sells three; in Main the first draws an inked card into the word and the
// second cleans one.
class InkManager {
public:
    // The inked card joins the word in the table's play area (`PlayerAreaMaster::instance`), and
    // a cleaned one leaves it.
    struct Hooks {
        // Tells a person what the remover waits for (the text), and that it waits no more (empty).
        std::function<void(const std::string&)> explainTargeting;
    };
    static inline thread_local Hooks hooks;
    static constexpr const char* removerTargetText = "Tap an inked card in your word to take its ink away";
    // Any seat's ink sold, ink got, remover got (one each time). The replay recorder listens.
    static inline thread_local vm::CallbackList<int> InkSoldEvent, InkBaughtEvent, RemoverGotEvent;

    InkManager(PlayerBase* player, vm::Node* seatRoot);
    ~InkManager();
    InkManager(const InkManager&) = delete;
    InkManager& operator=(const InkManager&) = delete;

    // Makes the seat's ink part and attaches it to the seat.
    static InkManager* Attach(PlayerBase* seat);

    PlayerBase* player;
    int inkCount = 0;
    int inkRemoverCount = 0;
    bool removerTargeting = false;

    vm::CallbackList<> InkBoughtEvent;
    vm::CallbackList<> UseInkEvent;

    vm::Node* inkRoot = nullptr;  // every element below; the scene places it
    vm::Button* buyInkBut = nullptr;
    vm::Button* sellInk = nullptr;
    // 0 = buy ink, 1 = sell ink, 2 = use ink, 3 = use remover.
    std::array<std::string, 4> buttonSprites{};
    std::array<std::string, 4> buttonCaptions{"Buy Ink", "Sell Ink", "Use Ink", "Use Remover"};
    vm::Label* inkText = nullptr;
    vm::Label* removerText = nullptr;
    vm::Image* inkImg = nullptr;
    vm::Image* removerImg = nullptr;

    void BuyInk();
    void SellInk();
    void ConfirmSellCallBack();
    void AddInk(int amount);
    void RemoveInk(int amount);
    void AddInkRemover(int amount);
    void RemoveInkRemover(int amount);
    void UseInk();
    void InkByPass();
    void UseRemover();
    void RemoverCallBack(BasicCardImage* target);
    bool CheckInkCardInPlayArea() const;
    void ShowBuyInkButton();
    void ShowUseInkButton();
    void UpdateText();
    void PhaseChanged(PlayerPhases p);
    void MoneyChanged(int m);

    SaveInk GetSave() const { return {inkCount, inkRemoverCount}; }
    void Load(const SaveInk& s);

private:
    void SetLook(vm::Button* b, int look);
    void HideEverything();
    bool HumanTurn() const;
    void Sound(const char* clip) const;
    void AddLog(const std::string& line) const;
    std::vector<BaseCard*> InkedPlayAreaCards() const;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
