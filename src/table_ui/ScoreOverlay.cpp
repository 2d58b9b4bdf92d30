/*
 * Shows the prestige standings as a panel with one row per seat, and opens a seat's cards on
 * request. ShowScores works out the fractions from the current game and hands them to
 * SetupOverlay, which fills the rows and shows the panel; ClearOverlay hides it again. The rows
 * are built once in the constructor and reused on each opening, and the blocker's active flag is
 * the only record of whether the panel is open. Row number and index in the game's seat list are
 * the same thing, which is how a row's button finds its seat.
 */
#include "table_ui/ScoreOverlay.h"

#include "cards/BaseCard.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/InkManager.h"
#include "game/Game_Rules.h"
#include "game/PlayerBase.h"
#include "game/SoundCue.h"
#include "game/TablePresentation.h"
#include "ui_kit/AndroidBackButtonMaster.h"
#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "replay/EndGameRules.h"
#include "table_ui/MassCardDisplayer.h"
#include "table_ui/ScoreTrack.h"

namespace {
vm::Button* Button(vm::Node* under, const char* name, const char* caption, vm::Vec3 pos, vm::Vec2 size) {
    return MenuStyle::MakeButton(under, name, caption, pos, size, 28);
}
}  // namespace

ScoreOverlay::ScoreOverlay(vm::Node* under) {
    instance = this;
    blocker = MenuStyle::MakeBlocker(under, "ScoreOverlay");
    parent = MenuStyle::MakePanel(blocker, "ScorePanel", {0, 0, 0}, {1560, 800});
    MenuStyle::MakeLabel(parent, "ScoreTitle", "Scores", {0, 340, 0}, {600, 70}, 52)->face = vm::TextFace::Serif;
    victoryCount = MenuStyle::MakeLabel(parent, "VictoryCount", "", {0, 280, 0}, {500, 44}, 30);
    for (int i = 0; i < kMaxSeats; ++i) {
        // Rows run downwards 100 apart: seat 0 at 180, seat 1 at 80, and seat 4 at -220. The
        // button uses the same y because the track's root stays at the panel's origin.
        const float y = 180 - 100 * static_cast<float>(i);
        allTracks.push_back(std::make_unique<ScoreTrack>(parent, "ScoreTrack" + std::to_string(i), vm::Vec3{-20, y, 0}, 640));
        vm::Button* deck = Button(allTracks.back()->root, "ShowDeckButton", "Cards", {500, y, 0}, {160, 60});
        deck->onClick.Add([this, i] { ShowDeck(i); });
        deckButtons.push_back(deck);
    }
    closeButton = Button(parent, "ScoreCloseButton", "Close", {0, -340, 0}, {240, 80});
    closeButton->onClick.Add([this] { ClearOverlay(); }, this, "ClearOverlay");
    blocker->SetActive(false);
}

ScoreOverlay::~ScoreOverlay() {
    if (instance == this) instance = nullptr;
}

bool ScoreOverlay::Showing() const { return blocker->activeSelf(); }

void ScoreOverlay::ShowScores() {
    if (!GameMaster::instance) return;
    const std::vector<PlayerBase*>& seats = GameMaster::instance->allPlayers;
    std::vector<float> percents;
    for (const PlayerBase* p : seats) percents.push_back(EndGameRules::PrestigeFraction(p));
    victoryCount->text = "Prestige to win: " + std::to_string(Game_Rules::Victory_Count);
    SetupOverlay(percents, seats);
}

// Seats beyond the number of tracks get no row. A seat without a matching entry in `percents` has
// its marker at 0.
void ScoreOverlay::SetupOverlay(const std::vector<float>& percents, const std::vector<PlayerBase*>& p) {
    SoundCue::Play("overlayOpen");
    blocker->SetActive(true);
    blocker->SetAsLastSibling();
    // All rows go off first, so a game with three seats does not show rows left over from one with
    // five.
    for (const auto& t : allTracks) t->root->SetActive(false);
    for (size_t i = 0; i < p.size() && i < allTracks.size(); ++i) {
        ScoreTrack& t = *allTracks[i];
        t.root->SetActive(true);
        t.SetSeat(p[i]);
        // This has to follow SetSeat, which places the marker from the seat's own prestige; the
        // fraction passed in wins.
        t.SetMarker(i < percents.size() ? percents[i] : 0);
    }
    AndroidBackButtonMaster::SetupBack([this] { ClearOverlay(); }, this, "ClearOverlay");
}

// Can be called while the panel is hidden: the close sound is then skipped, but the next table
// click is still eaten and the back action removed.
void ScoreOverlay::ClearOverlay() {
    if (ITableTouch::instance) ITableTouch::instance->EatNextClick();
    AndroidBackButtonMaster::RemoveBack(this, "ClearOverlay");
    if (Showing()) SoundCue::Play("overlayClose");
    blocker->SetActive(false);
}

// The seat is looked up at the time of the click, so the index is checked against the current seat
// list.
void ScoreOverlay::ShowDeck(int pos) {
    if (!GameMaster::instance || pos < 0 || pos >= static_cast<int>(GameMaster::instance->allPlayers.size())) return;
    ShowSeatDeck(GameMaster::instance->allPlayers[static_cast<size_t>(pos)]);
}

void ScoreOverlay::ShowSeatDeck(PlayerBase* p) {
    MassCardDisplayer* view = MassCardDisplayer::instance;
    if (!p || !view || !p->playerDeck) return;
    // The browser shows them face up in letter order, so the view does not give away what comes
    // next, and turns the draw pile face down again when it closes.
    std::vector<BaseCard*> cards = p->playerDeck->deckList;
    // The list is a copy, so adding the discards leaves the draw pile itself unchanged.
    cards.insert(cards.end(), p->playerDeck->discardList.begin(), p->playerDeck->discardList.end());
    PlayerDeck* deck = p->playerDeck.get();
    const InkManager* ink = p->inkManager.get();
    // The closing callback keeps a plain pointer to the deck, so the deck must outlive the open
    // view. A seat with no ink manager passes -1 for both counts, which keeps it distinct from a
    // real count of 0.
    view->DisplayCards(cards, [deck] { deck->CancelDisplayingCards(); }, p->GetPlayerString() + " Deck",
                       ink ? ink->inkCount : -1, ink ? ink->inkRemoverCount : -1);
}
