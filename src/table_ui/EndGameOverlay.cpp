/*
 * Builds the end-of-game panel once, hidden, and fills it from the seats of GameMaster when
 * SetupEndGame is called. Track i, deck button i and seat i of allPlayers belong together
 * throughout, so the seat order ties the parts to each other. The first showing also starts a
 * timed chain: a screenshot after one second, then the share button half a second later if a
 * picture was saved. online_, read from the game at setup, decides which scene MainMenu loads and
 * whether LeaveGame does anything.
 */
#include "table_ui/EndGameOverlay.h"

#include <algorithm>

#include "game/GameMaster.h"
#include "game/PlayerBase.h"
#include "game/SoundCue.h"
#include "game/TablePresentation.h"
#include "ui_kit/AndroidBackButtonMaster.h"
#include "ui_kit/LoadingOverlay.h"
#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/ScreenShare.h"
#include "replay/EndGameRules.h"
#include "table_ui/MvpShower.h"
#include "table_ui/ScoreOverlay.h"
#include "table_ui/ScoreTrack.h"


EndGameOverlay::EndGameOverlay(vm::Node* under) {
    instnace = this;
    blocker = MenuStyle::MakeBlocker(under, "EndGameOverlay");
    parent = MenuStyle::MakePanel(blocker, "EndGamePanel", {0, 0, 0}, {1760, 1000});
    titleText = MenuStyle::MakeLabel(parent, "EndGameTitle", "Game Over", {0, 440, 0}, {800, 70}, 56);
    titleText->face = vm::TextFace::Serif;
    // A track is made for every possible seat and kept hidden until SetupEndGame fills it. Rows
    // are 80 apart: track 0 sits at y 350, track 4 at y 30.
    for (int i = 0; i < kMaxSeats; ++i) {
        const float y = 350 - 80 * static_cast<float>(i);
        auto track = std::make_unique<ScoreTrack>(parent, "EndTrack" + std::to_string(i), vm::Vec3{-40, y, 0}, 660);
        track->root->SetActive(false);
        vm::Button* deck = MenuStyle::MakeButton(track->root, "EndDeckButton", "Cards", {470, y, 0}, {140, 54}, 26);
        // i is captured by value and looked up in allPlayers only on the click, so the button can
        // be wired before any seat is known.
        deck->onClick.Add([this, i] { ShowDeck(i); });
        track->addFriendButton->localPosition = {650, y, 0};
        deckButtons.push_back(deck);
        tracks.push_back(std::move(track));
    }
    victoryImage = parent->AddChild<vm::Image>("VictoryStar", "art/replay/star.svg");
    victoryImage->size = {64, 64};
    // Never shown itself: PlaceStar copies its picture and size for each winner.
    victoryImage->SetActive(false);

    bestTurnTitle = MenuStyle::MakeLabel(parent, "BestTurnTitle", "Best turn of the game", {0, -70, 0}, {800, 50}, 38);
    mvpShower = std::make_unique<MvpShower>(parent, vm::Vec3{0, -200, 0});

    // A line of its own above the buttons: the saved path is long and the share button joins that row.
    shareText = MenuStyle::MakeLabel(parent, "ShareText", "", {0, -370, 0}, {1640, 40}, 24);
    shareText->wrap = false;
    shareText->align = vm::TextAlign::Left;
    menuButton = MenuStyle::MakeButton(parent, "EndGameMenuButton", "Main Menu", {700, -440, 0}, {280, 84}, 32);
    menuButton->onClick.Add([this] { MainMenu(); }, this, "MainMenu");
    leaveButton = MenuStyle::MakeButton(parent, "EndGameLeaveButton", "Leave Game", {-700, -440, 0}, {280, 84}, 32);
    leaveButton->onClick.Add([this] { LeaveGame(); }, this, "LeaveGame");
    leaveButton->SetActive(false);
    blocker->SetActive(false);
}

// The delayed screenshot steps and the onShared callback hold this, so both are dropped here;
// otherwise they could run on a destroyed overlay. The static pointer is cleared only if a newer
// overlay has not taken it over.
EndGameOverlay::~EndGameOverlay() {
    vm::Engine::Get().CancelInvokes(this);
    vm::ScreenShare::Get().onShared = nullptr;
    if (instnace == this) instnace = nullptr;
}

bool EndGameOverlay::Showing() const { return blocker->activeSelf(); }

// May be called again while the overlay is up: tracks, best turn and stars are then refreshed, but
// the friend request, the sound and the screenshot belong to the first showing only.
void EndGameOverlay::SetupEndGame() {
    GameMaster* gm = GameMaster::instance;
    if (!gm) return;
    // Has to be read before the blocker is switched on, since Showing reports that very flag.
    const bool again = Showing();
    blocker->SetActive(true);
    blocker->SetAsLastSibling();
    AndroidBackButtonMaster::SetupBack([this] { MainMenu(); }, this, "MainMenu");
    online_ = gm->IsOnline();
    if (online_ && onlineFriends && !again) onlineFriends(this);
    leaveButton->SetActive(online_ && onlineLeave != nullptr);

    const std::vector<PlayerBase*>& seats = gm->allPlayers;
    for (size_t i = 0; i < seats.size() && i < tracks.size(); ++i) {
        tracks[i]->root->SetActive(true);
        tracks[i]->SetSeat(seats[i]);
        // So that a total with the award and adverts in it adds up before the player's eyes.
        tracks[i]->detailText->text = EndGameRules::PartsText(seats[i]);
    }
    // The best turn right under the last track.
    const float below = 350 - 80 * static_cast<float>(std::min(seats.size(), tracks.size())) - 50;
    // The title lands 130 below the last track in use: with five seats that track is at 30 and the
    // title at -100, with two seats at 270 and 140. The replay follows another 140 down.
    bestTurnTitle->localPosition.y = below;
    mvpShower->root->localPosition.y = below - 140;
    // A computer seat's turns before a resume are not in the saved game: say what the best turn is.
    const bool computerSeat = std::any_of(seats.begin(), seats.end(), [](const PlayerBase* p) { return p->ai; });
    bestTurnTitle->text = gm->resumed && computerSeat ? "Best turn since this game was resumed" : "Best turn of the game";
    bestTurnSeat = EndGameRules::BestTurnSeat(seats);
    // With no best turn the replay gets an empty turn and a null seat.
    mvpShower->LoadReplay(bestTurnSeat ? bestTurnSeat->mvpTurn : std::nullopt, bestTurnSeat);

    // Stars of an earlier call go first, or a refresh would stack new ones on top of them. Several
    // winners get a star each.
    for (vm::Image* s : stars) vm::Node::Destroy(s);
    stars.clear();
    for (PlayerBase* w : EndGameRules::Winners(seats))
        for (size_t i = 0; i < seats.size() && i < tracks.size(); ++i)
            if (seats[i] == w) PlaceStar(static_cast<int>(i));
    if (again) return;
    SoundCue::Play("overlayOpen");

    // The screenshot once the overlay has been drawn; its share button a moment later.
    vm::Engine::Get().Invoke(1.0, [this] {
        std::string path;
        // A takeScreenshot hook replaces the engine's own screenshot entirely: if it returns an
        // empty path, the engine is not tried after it.
        if (takeScreenshot) {
            path = takeScreenshot();
        } else if (vm::ScreenShare::Get().TakeScreenshot()) {
            path = vm::ScreenShare::Get().lastScreenshot();
        }
        ScreenshotTaken(path);
    }, this);
}

// Takes the saved path, or an empty one when no picture was made; then the share button is not
// brought up and no text is shown.
void EndGameOverlay::ScreenshotTaken(const std::string& path) {
    if (path.empty()) {
        shareText->text = "";
        return;
    }
    // Where the picture went matters once the player shares it, not as the overlay opens.
    shareText->text = "";
    // Set before the button appears, so that a share finds it in place. The path is copied into
    // the callback because the reference does not outlive this call.
    vm::ScreenShare::Get().onShared = [this, path] { shareText->text = "Screenshot saved to " + path; };
    vm::Engine::Get().Invoke(0.5, [this] {
        vm::ScreenShare::Get().ShowShareButton();
        // The package puts its button in a corner; here it goes beside the way back to the menu.
        if (vm::Scene* s = vm::SceneManager::Active())
            if (vm::Node* share = s->root()->Find("ShareButton"); share && share->parent() == s->root())
                share->SetPosition(menuButton->position() - vm::Vec3{menuButton->size.x / 2 + 30 + share->size.x / 2, 0, 0});
    }, this);
}

// i must be a valid track index; SetupEndGame's loop bounds guarantee it. At 64 wide, the star's
// centre ends up 68 left of the picture's.
void EndGameOverlay::PlaceStar(int i) {
    const ScoreTrack& t = *tracks[static_cast<size_t>(i)];
    auto* star = parent->AddChild<vm::Image>("WinnerStar", victoryImage->picture);
    star->size = victoryImage->size;
    // Beside the track, left of its picture by the star's own width.
    star->localPosition = t.backImage->localPosition - vm::Vec3{star->size.x + 4, 0, 0};
    stars.push_back(star);
}

void EndGameOverlay::ShowDeck(int pos) {
    if (!GameMaster::instance || pos < 0 || pos >= static_cast<int>(GameMaster::instance->allPlayers.size())) return;
    ScoreOverlay::ShowSeatDeck(GameMaster::instance->allPlayers[static_cast<size_t>(pos)]);
}

// Called with the answer to onlineFriends, which may come when the game is gone, hence the null
// check. People are matched by exact name, and buttons are only switched on here, never off.
void EndGameOverlay::DoFriendButtons(const std::vector<std::string>& friends, const std::string& me) {
    GameMaster* gm = GameMaster::instance;
    if (!gm) return;
    for (size_t i = 0; i < gm->allPlayers.size() && i < tracks.size(); ++i) {
        const PlayerBase* p = gm->allPlayers[i];
        if (p->ai || p->playerName == me) continue;
        if (std::find(friends.begin(), friends.end(), p->playerName) != friends.end()) continue;
        tracks[i]->SetAddFriend();
    }
}

// The share button and the back entry are removed before the scene changes. The entry is found by
// the same owner and name that SetupEndGame registered it with.
void EndGameOverlay::MainMenu() {
    vm::ScreenShare::Get().HideShareButton();
    AndroidBackButtonMaster::RemoveBack(this, "MainMenu");
    LoadingOverlay::ShowIfPresent();
    const char* scene = online_ ? "Internet" : "Menu";
    if (vm::SceneManager::Has(scene)) vm::SceneManager::LoadSceneAsync(scene);
}

void EndGameOverlay::LeaveGame() {
    if (!online_ || !onlineLeave) return;
    // The clean-up sits inside the action handed to the prompt, so asking the question alone
    // changes nothing on the table. onlineLeave comes last, after the loading overlay is up.
    auto leave = [this] {
        vm::ScreenShare::Get().HideShareButton();
        AndroidBackButtonMaster::RemoveBack(this, "MainMenu");
        LoadingOverlay::ShowIfPresent();
        onlineLeave();
    };
    if (IConfirmPrompt* ask = IConfirmPrompt::instance)
        ask->SetupConfirm(leave, nullptr, onlineLeaveQuestion);
    else
        leave();
}
