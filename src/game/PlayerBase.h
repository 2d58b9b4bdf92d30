#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "persistence/MVPTurn.h"
#include "persistence/PlayerPhases.h"
#include "persistence/SavePlayer.h"
#include "platform/CallbackList.h"
#include "platform/Vec.h"

namespace vm {
class Node;
class Image;
}  // namespace vm

class BaseCard;
class CardTemplate;
class PlayerStats;
class PlayerDeck;
class HandMaster;
class InkManager;
class JailCardManager;

// Where a seat's parts sit on the table and what they look like; layout data of the scene.
struct SeatLayout {
    vm::Vec3 iconPos{80, 1000};
    vm::Vec3 statsPos{80, 900};
    vm::Vec3 deckPos{1700, 120};
    vm::Vec3 discardPos{1840, 120};
    vm::Vec3 handPos{960, 120};
    float handSpacing = 130;
    std::vector<std::string> colourPictures;  // by seat ID
    std::vector<std::string> iconPictures;    // by icon number
    std::vector<std::string> advertPictures;  // advert track, by adverts bought
};

// One seat at the table. Computer seats derive from it and override every virtual operation but
// the first; keep the virtual operations in this order.
class PlayerBase {
public:
    // `tableRoot`: the node the seat's screen elements go under; `basicCards`: the seat template's
    // basic cards of a starting deck.
    PlayerBase(vm::Node* tableRoot, const SeatLayout& layout, std::vector<const CardTemplate*> basicCards);
    virtual ~PlayerBase();
    PlayerBase(const PlayerBase&) = delete;
    PlayerBase& operator=(const PlayerBase&) = delete;

    // playerName followed by one space: the prefix of the seat's game-log lines.
    virtual std::string GetPlayerString() const;
    // Run once the seat exists and has its ID: places the icon background and gives it the
    // colour of the seat's ID.
    virtual void Setup();
    // Builds the starting deck and hides the seat.
    virtual void FirstTurn();
    virtual void HideAll();
    virtual void StartTurn();
    virtual void EndTurn();
    // The seat's record in a saved game, and its restoration on a fresh seat (cards included).
    virtual SavePlayer GetSave() const;
    virtual void Load(const SavePlayer& p);

    void ShowAll();
    void ChangePhase(PlayerPhases p);
    // Draws a full hand from the draw pile into the hand (completion of a reshuffle).
    void DrawHandBypass();
    // Whether the turn numbered `serial` (a value of turnSerial) is still running: work that
    // waited (a reshuffle) checks it before it acts.
    bool TurnStillRunning(int serial) const { return turn && turnSerial == serial && currentPhase != PlayerPhases::End; }
    // Moves the card with that ID from the draw pile into the hand (tutorial).
    void DrawCard(const std::string& id);
    void SetIcon(int iconNumber);
    // Plays a sound of the seat's own actions, only for a human seat during its turn.
    void PlaySeatSound(const char* clip) const;

    // The table's sound part plays clips by name: "money", "prestige", "advert", "draw",
    // "shuffle", "purchase".
    static inline thread_local std::function<void(const std::string& clip)> playSound;

    bool ai = false;
    int ID = 0;
    std::string playerName;
    int playerIcon = 0;

    std::unique_ptr<PlayerStats> playerStats;
    std::shared_ptr<InkManager> inkManager;          // attached by the ink part
    int* computerInk = nullptr;  // a computer seat counts its ink itself, here, without an ink manager
    std::unique_ptr<HandMaster> handMaster;
    std::unique_ptr<PlayerDeck> playerDeck;
    std::shared_ptr<JailCardManager> jailManager;    // attached by the jail part

    vm::CallbackList<PlayerPhases> EventPhaseChanged;
    vm::CallbackList<BaseCard*> EventCardBaught;

    bool turn = false;
    int turnSerial = 0;  // rises at every start of this seat's turn
    PlayerPhases currentPhase = PlayerPhases::None;
    std::optional<MVPTurn> mvpTurn;  // the seat's best turn so far, kept by the replay recorder

    SeatLayout layout;
    vm::Node* seatRoot = nullptr;  // every on-screen element of the seat
    std::string icon;  // picture of the seat's icon
    vm::Image* iconImage = nullptr;
    vm::Image* iconBackground = nullptr;
};
