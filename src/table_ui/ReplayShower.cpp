/*
 * Shows what happened in earlier turns on two screens: a turn screen announcing the coming seat
 * and a panel that replays one recorded turn. ShowPlayerTurn and LoadReplay fill them; Continue
 * and Skip close both and hand control to ReplayMaster, or to TurnMaster when there is no
 * ReplayMaster. Both screens make their cards through CardPool and list them in allCards, so
 * ClearAll runs before new cards are laid out and whenever a screen closes. An object built
 * without a TurnMaster has no turn screen, which is why the shared code tests those members for
 * null.
 */
#include "table_ui/ReplayShower.h"

#include <cctype>

#include "cards/BaseCard.h"
#include "cards/BasicCardImage.h"
#include "cards/CardPool.h"
#include "cards/HandHolder.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/SoundCue.h"
#include "game/TablePresentation.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Input.h"
#include "platform/Settings.h"
#include "platform/SystemBrowser.h"
#include "replay/EndGameRules.h"
#include "ui_kit/MenuStyle.h"
#include "table_ui/EffectUIText.h"
#include "table_ui/IconMaster.h"
#include "table_ui/ScoreTrack.h"
#include "table_ui/ShowLikesUI.h"

namespace {
// Card size at scale 1. The rows are measured from it and the owner's badge is placed by it.
constexpr float kCardW = 120, kCardH = 170;

vm::Label* MakeLabel(vm::Node* under, const char* name, const std::string& text, vm::Vec3 pos, vm::Vec2 size, int font) {
    vm::Label* l = MenuStyle::MakeLabel(under, name, text, pos, size, font);
    l->wrap = false;
    return l;
}

vm::Button* MakeButton(vm::Node* under, const char* name, const std::string& caption, vm::Vec3 pos, vm::Vec2 size) {
    return MenuStyle::MakeButton(under, name, caption, pos, size, 30);
}

// The scale must be the one the row's cards are later created with. At 1.2 the row is 170 * 1.2 +
// 10 = 214 high and cardWidth is 120 * 1.2 + 8 = 152.
HandHolder* MakeRow(vm::Node* under, const char* name, vm::Vec3 pos, float width, float scale) {
    auto* row = under->AddChild<HandHolder>(name);
    row->localPosition = pos;
    row->size = {width, kCardH * scale + 10};
    row->cardWidth = kCardW * scale + 8;
    row->disableDrag = true;
    row->noswipeySound = true;
    return row;
}

// A number with its gold symbol in front.
vm::Label* Counter(vm::Node* under, const char* name, const std::string& picture, vm::Vec3 pos) {
    // Only the number is returned, as the icon does not change later. The number's box is 80 wide
    // and centred 70 to the right, so its text starts at 30, just past the icon's edge at 26.
    auto* img = under->AddChild<vm::Image>(std::string(name) + "Icon", picture);
    img->size = {52, 52};
    img->localPosition = pos;
    auto* l = MakeLabel(under, name, "0", pos + vm::Vec3{70, 0, 0}, {80, 50}, 38);
    l->align = vm::TextAlign::Left;
    return l;
}

// The id is passed separately so that the colour can be found even when p is null; the avatar then
// falls back to icon 0.
void SetSeatPictures(vm::Image* background, vm::Image* avatar, const PlayerBase* p, int id) {
    background->picture = IconMaster::Current().PlayerColorPicture(id);
    avatar->picture = p ? p->icon : IconMaster::Current().PlayerIcon(0);
}
}  // namespace

// Only a viewer given a TurnMaster registers itself in the two instance pointers and takes over
// the turn screen.
ReplayShower::ReplayShower(vm::Node* parentNode, TurnMaster* tm) {
    BuildReplayPanel(parentNode);
    if (tm) {
        instance = this;
        IReplayViewer::instance = this;
        BuildTurnScreen(tm);
    }
}

// Builds and registers nothing. Whoever uses this constructor must create the nodes a method needs
// before calling it.
ReplayShower::ReplayShower() = default;

ReplayShower::~ReplayShower() {
    // The two pointers are tested one by one, since another viewer may have replaced either of
    // them.
    if (instance == this) instance = nullptr;
    if (IReplayViewer::instance == this) IReplayViewer::instance = nullptr;
}

void ReplayShower::BuildReplayPanel(vm::Node* under) {
    blocker = MenuStyle::MakeBlocker(under, "ReplayBlocker");  // nothing under the panel can be touched
    vm::Image* panel = MenuStyle::MakePanel(blocker, "ReplayPanel", {0, 0, 0}, {1640, 960});
    // The panel is a child of the blocker, so switching parent on or off shows or hides both
    // together.
    parent = blocker;

    backIcon = panel->AddChild<vm::Image>("ReplayBackIcon");
    backIcon->size = {110, 110};
    backIcon->localPosition = {-740, 400, 0};
    icon = backIcon->AddChild<vm::Image>("ReplayIcon");
    icon->size = {92, 92};
    playerText = MakeLabel(panel, "ReplayPlayerText", "", {-420, 400, 0}, {480, 60}, 44);
    playerText->align = vm::TextAlign::Left;
    playerText->face = vm::TextFace::Serif;
    scoreTrack = std::make_unique<ScoreTrack>(panel, "ReplayScoreTrack", vm::Vec3{330, 410, 0}, 620);
    // The panel has its own avatar and name label, so the track's are switched off.
    scoreTrack->backImage->SetActive(false);
    scoreTrack->playerName->SetActive(false);

    const IconMaster& icons = IconMaster::Current();
    moneyText = Counter(panel, "ReplayMoney", icons.GoldVersion(CardEffectEnum::Coin), {-700, 300, 0});
    vicText = Counter(panel, "ReplayPrestige", icons.GoldVersion(CardEffectEnum::Prestige), {-480, 300, 0});
    inkText = Counter(panel, "ReplayInk", icons.GoldVersion(CardEffectEnum::Ink), {-260, 300, 0});
    removerText = Counter(panel, "ReplayRemover", icons.GoldVersion(CardEffectEnum::Remover), {-40, 300, 0});
    auto* soldTitle = MakeLabel(panel, "ReplayInkSoldTitle", "Ink sold", {220, 300, 0}, {160, 50}, 30);
    soldTitle->align = vm::TextAlign::Right;
    inkSoldText = MakeLabel(panel, "ReplayInkSold", "0", {365, 300, 0}, {80, 50}, 38);
    inkSoldText->align = vm::TextAlign::Left;
    sweepText = MakeLabel(panel, "ReplaySwept", "Offer row swept", {560, 320, 0}, {300, 40}, 28);
    advertBought = MakeLabel(panel, "ReplayAdvert", "Advert bought", {560, 280, 0}, {300, 40}, 28);

    hand = MakeRow(panel, "ReplayWord", {0, 90, 0}, 1500, 1.2f);
    noWordText = MakeLabel(panel, "ReplayNoWord", "No word this turn", {0, 90, 0}, {600, 60}, 40);
    baughtTitle = MakeLabel(panel, "ReplayBoughtTitle", "Bought", {-620, -90, 0}, {200, 40}, 30);
    baughtTitle->align = vm::TextAlign::Left;
    baughtHand = MakeRow(panel, "ReplayBought", {-290, -210, 0}, 960, 1.0f);
    persistantTitle = MakeLabel(panel, "ReplayClassicsTitle", "Timeless classics", {490, -90, 0}, {300, 40}, 30);
    persistantTitle->align = vm::TextAlign::Left;
    persistantHolder = MakeRow(panel, "ReplayClassics", {560, -210, 0}, 440, 1.0f);

    auto* likesRow = panel->AddChild<vm::Node>("ReplayLikes");
    likesRow->size = {440, 80};
    likesRow->localPosition = {-540, -400, 0};
    otherLikesShow = std::make_unique<ShowLikesUI>(likesRow);
    // The button sits in a holder so that two reasons for hiding it stay apart: LoadReplay
    // switches the button off for a turn that cannot be liked, and WordLiked switches the holder
    // off after a like.
    but = panel->AddChild<vm::Node>("LikeHolder");
    but->localPosition = {-170, -400, 0};
    likeButton = MakeButton(but, "LikeButton", "Like", {0, 0, 0}, {220, 80});
    auto* heart = likeButton->AddChild<vm::Image>("LikeButtonHeart", "art/replay/like.svg");
    heart->size = {44, 44};
    heart->localPosition = {-70, 0, 0};
    likeButton->label->localPosition = {22, 0, 0};
    likeButton->onClick.Add([this] { WordLiked(); }, this, "WordLiked");
    wordLookup = MakeButton(panel, "WordLookupButton", "Look Up Word", {110, -400, 0}, {280, 80});
    wordLookup->onClick.Add([this] { LookupWord(); }, this, "LookupWord");
    skipButton = MakeButton(panel, "ReplaySkipButton", "Skip", {400, -400, 0}, {220, 80});
    skipButton->onClick.Add([this] { SkipReplay(); }, this, "SkipReplay");
    continueButton = MakeButton(panel, "ReplayContinueButton", "Continue", {650, -400, 0}, {240, 80});
    continueButton->onClick.Add([this] { FinishReplay(); }, this, "FinishReplay");
    blocker->SetActive(false);
}

// Takes over the TurnMaster's own panel, text and button and adds to them, so all three must exist
// when this runs. The two note labels are optional and are tested.
void ReplayShower::BuildTurnScreen(TurnMaster* tm) {
    playerTurnParent = tm->turnStartPanel;
    playerTurnText = tm->turnStartText;
    playerTurnText->face = vm::TextFace::Serif;
    playerTurnContinue = tm->turnStartButton;
    // The continue button goes on to the replays instead of starting the turn at once.
    playerTurnContinue->onClick.Remove(tm, "TurnStartScreenClick");
    // With the old handler still attached, one press would run both. FinishReplay calls
    // TurnStartScreenClick itself when it has no replays to go on to.
    playerTurnContinue->onClick.Add([this] { FinishReplay(); }, this, "FinishReplay");
    playerTurnContinue->SetText("Continue");

    vm::Node* p = playerTurnParent;
    // Clear of the game log at the right, which stays readable beside it.
    p->size = {1140, 700};
    playerTurnBackground = p->AddChild<vm::Image>("PlayerTurnBackground");
    playerTurnBackground->size = {130, 130};
    playerTurnBackground->localPosition = {-480, 250, 0};
    playerTurnIcon = playerTurnBackground->AddChild<vm::Image>("PlayerTurnIcon");
    playerTurnIcon->size = {110, 110};
    playerTurnText->size = {860, 70};
    playerTurnText->localPosition = {80, 270, 0};
    turnText = MakeLabel(p, "TurnText", "", {80, 200, 0}, {860, 50}, 34);
    playerScoreTrack = std::make_unique<ScoreTrack>(p, "PlayerTurnScoreTrack", vm::Vec3{150, 100, 0}, 600);
    playerScoreTrack->playerName->SetActive(false);
    playerScoreTrack->backImage->SetActive(false);
    auto* likesRow = p->AddChild<vm::Node>("PlayerTurnLikes");
    likesRow->size = {900, 80};
    likesRow->localPosition = {0, 10, 0};
    likesShow = std::make_unique<ShowLikesUI>(likesRow);
    previousWordText = MakeLabel(p, "PreviousWordText", "Your word they liked", {0, -50, 0}, {600, 40}, 28);
    currentPlayerHand = MakeRow(p, "PreviousWord", {0, -140, 0}, 1000, 0.7f);
    playerTurnContinue->localPosition = {0, -280, 0};
    previousWordText->SetActive(false);
    // Why the last turn ended, when it ended by itself, right above the button.
    if (tm->turnEndNoteText) {
        tm->turnEndNoteText->localPosition = {0, -212, 0};
        tm->turnEndNoteText->fontSize = 28;
    }
    // The last round's line, under the turn number.
    if (tm->lastTurnText) {
        tm->lastTurnText->localPosition = {80, 155, 0};
        tm->lastTurnText->fontSize = 30;
    }
}

// Searches by ID, not by place in the list. The result is null without a game or when no seat has
// that ID, and callers have to handle it.
PlayerBase* ReplayShower::Seat(int id) {
    if (!GameMaster::instance) return nullptr;
    for (PlayerBase* p : GameMaster::instance->allPlayers)
        if (p->ID == id) return p;
    return nullptr;
}

// Reads the panel's own flag, so it stays true while a node above it is hidden. The turn screen's
// test below takes the nodes above into account.
bool ReplayShower::Showing() const { return parent && parent->activeSelf(); }
bool ReplayShower::TurnScreenShowing() const { return playerTurnParent && playerTurnParent->activeInHierarchy(); }

// ---- turn screen ----

void ReplayShower::ShowPlayerTurn(PlayerBase* seat, const std::string& text, const std::vector<ReplayCard>* cards) {
    if (!seat || !playerTurnParent) return;
    // This also empties likesShow, so it has to come before the likes are added below.
    ClearAll();
    comingPlayer = seat;
    SetSeatPictures(playerTurnBackground, playerTurnIcon, seat, seat->ID);
    playerTurnText->text = text;
    // A turnCount of 0 reads "Turn: 1", as does a missing GameMaster.
    turnText->text = "Turn: " + std::to_string((GameMaster::instance ? GameMaster::instance->turnCount : 0) + 1);
    if (TurnMaster* tm = TurnMaster::instance; tm && tm->turnEndNoteText) {
        tm->turnEndNoteText->text = tm->turnEndNote;
        tm->turnEndNoteText->SetActive(!tm->turnEndNote.empty());
    }
    if (TurnMaster* tm = TurnMaster::instance; tm && tm->lastTurnText) tm->ShowLastTurnNote();
    playerScoreTrack->SetMarker(EndGameRules::PrestigeFraction(seat));
    playerScoreTrack->SetValue(seat->playerStats->victoryPoints);
    if (ReplayMaster* rm = ReplayMaster::instance) likesShow->AddLikes(rm->GetAllWordsLiked(seat->ID));
    SoundCue::Play("playerTurnScreen");
    // Shown first: cards glide into rows that are on screen.
    playerTurnParent->SetActive(true);
    playerTurnParent->SetAsLastSibling();
    // The title over the word says that others liked it, so without likes the cards are left out
    // even when the caller passed them. The count is this seat's alone, because ClearAll emptied
    // the row above.
    const bool showWord = cards && !cards->empty() && likesShow->Count() > 0;
    previousWordText->SetActive(showWord);
    if (showWord)
        for (const ReplayCard& r : *cards) CreateCard(r, seat, currentPlayerHand, 0.7f);
}

// Everything is cleared and hidden before control is passed on; done afterwards, it would hide
// whatever the next step had just shown.
void ReplayShower::FinishReplay() {
    ClearAll();
    if (playerTurnParent) playerTurnParent->SetActive(false);
    parent->SetActive(false);
    // ReplayMaster is asked to go on only by the registered viewer.
    if (ReplayMaster::instance && IReplayViewer::instance == this)
        ReplayMaster::instance->NextReplay();
    else if (TurnMaster::instance)
        TurnMaster::instance->TurnStartScreenClick();
}

// Closes like FinishReplay, but calls SkipReplays instead of going on to the next replay.
void ReplayShower::SkipReplay() {
    ClearAll();
    if (playerTurnParent) playerTurnParent->SetActive(false);
    parent->SetActive(false);
    if (ReplayMaster::instance)
        ReplayMaster::instance->SkipReplays();
    else if (TurnMaster::instance)
        TurnMaster::instance->TurnStartScreenClick();
}

// Closes without moving on: neither ReplayMaster nor TurnMaster is called, so the caller decides
// what follows. With neither screen showing it does nothing.
void ReplayShower::CloseViewer() {
    if (!Showing() && !TurnScreenShowing()) return;
    ClearAll();
    if (playerTurnParent) playerTurnParent->SetActive(false);
    parent->SetActive(false);
}

// ---- one replay ----

void ReplayShower::LoadReplay(const PreviousTurn& r) {
    // WordLiked may have hidden the holder during the replay before, so it is switched on again
    // for this one.
    but->SetActive(true);
    parent->SetActive(true);
    parent->SetAsLastSibling();
    ClearAll();
    PlayerBase* seat = Seat(r.player);
    if (!seat) {
        // A seat that has left the table: on with the next one.
        FinishReplay();
        // The seat is null and is read below, and FinishReplay has already closed the panel and
        // passed control on.
        return;
    }
    likedThisReplay_ = false;
    SetSeatPictures(backIcon, icon, seat, r.player);
    playerText->text = seat->playerName;
    if (ReplayMaster::instance) otherLikesShow->AddLikes(ReplayMaster::instance->GetAllWordsLiked(seat->ID));
    // A turn without a word has nothing to like.
    likeButton->SetActive(!seat->ai && !r.cardList.empty());
    currentPlayer = seat;
    // The seat now at turn is the one watching; WordLiked credits the like to it.
    comingPlayer = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;

    moneyText->text = std::to_string(r.money);
    vicText->text = std::to_string(r.victory);
    inkText->text = std::to_string(r.ink);
    removerText->text = std::to_string(r.remover);
    inkSoldText->text = std::to_string(r.inkSold);
    sweepText->SetActive(r.sweeped);
    advertBought->SetActive(r.advertBought);
    // The counters above are those of the recorded turn, but the track shows the seat's present
    // score.
    scoreTrack->SetMarker(EndGameRules::PrestigeFraction(seat));
    scoreTrack->SetValue(seat->playerStats->victoryPoints);
    noWordText->SetActive(r.cardList.empty());
    wordLookup->SetActive(!r.cardList.empty());

    for (const ReplayCard& c : r.cardList) CreateCard(c, seat, hand, 1.2f);
    for (const std::string& id : r.cardsBaught) CreateBaughtCard(id);
    for (const ReplayCard& c : r.persistantCards) CreatePersistantCard(c, seat);
    baughtTitle->SetActive(!r.cardsBaught.empty());
    persistantTitle->SetActive(!r.persistantCards.empty());
    SoundCue::Play("playerSummary");
}

void ReplayShower::WordLiked() {
    // The flag lets one replay be liked once, however often this is called. LoadReplay resets it.
    if (likedThisReplay_ || !currentPlayer || !likeButton->activeSelf()) return;
    likedThisReplay_ = true;
    SoundCue::Play("wordLiked");
    but->SetActive(false);
    // The seat noted when the replay loaded comes first and the present turn is only a fallback.
    // With no liker or no ReplayMaster the button still disappears, but no like is recorded.
    PlayerBase* liker = comingPlayer ? comingPlayer : (TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr);
    if (liker && ReplayMaster::instance) ReplayMaster::instance->WordLiked(liker->ID, currentPlayer->ID);
}

// Lowers letters and drops everything else, so "CAT-2s" adds "cats" to the page address. The casts
// to unsigned char are needed because isalpha and tolower are undefined for negative char values.
std::string ReplayShower::DefinitionAddress(const std::string& word) {
    std::string safe;
    // Only letters reach the address: nothing of a card's data can change what is opened.
    for (char c : word)
        if (std::isalpha(static_cast<unsigned char>(c))) safe += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return vm::Settings::DefinitionPage() + safe;
}

void ReplayShower::LookupWord() {
    if (!hand || hand->GetAllCards().empty()) return;
    std::string word;
    // A wild card counts as the letter chosen for it, not the printed one: a printed X turned wild
    // as A, followed by T, gives "AT".
    for (const BaseCard* c : hand->GetAllCards()) word += c->wild ? c->wildLetter : c->letter;
    lastLookup = DefinitionAddress(word);
    // When openAddress is set it takes the place of the system browser. lastLookup is stored in
    // both cases.
    if (openAddress)
        openAddress(lastLookup);
    else
        vm::SystemBrowser::Open(lastLookup);
}

// ---- cards ----

BaseCard* ReplayShower::MakeCard(const std::string& id, HandHolder* row, float scale) {
    // Gives null without a pool or for an id the pool does not know. The callers then skip the
    // dressing, so one unknown card does not stop the rest of the replay.
    CardPool* pool = CardPool::instance;
    const CardTemplate* t = pool ? pool->GetCardPre(id) : nullptr;
    if (!t) {
        vm::Log::Info("ReplayShower: no card " + id + " in the catalogue; skipped");
        return nullptr;
    }
    BaseCard* c = pool->CreateCard(*t);
    EffectUIText::DressFace(c);
    // Clicks on the card now go to this viewer and not to a table row.
    c->cardMas = this;
    c->blockDrag = true;
    if (c->cardImage) c->cardImage->raycastTarget = false;
    row->AddCard(c);
    c->localScale = {scale, scale, 1};
    c->ShowFace(true);
    // ClearAll returns only listed cards to the pool, so every card made here has to be entered.
    allCards.push_back(c);
    return c;
}

// Puts the recorded state onto a newly made card: ink, wild letter, markers and the owner's badge.
// Timeless classics come with inkMark false, so they show no ink even if the record has it.
void ReplayShower::Dress(BaseCard* c, const ReplayCard& r, PlayerBase* player, bool inkMark) {
    if (inkMark && r.inked) c->InkCard();
    if (r.wild) {
        c->SetWildLetter(r.wildLetter.value_or(""));
        c->SetWildWithoutOverlay(true);
        c->ClearWildOverlayOnly();
        // Without its overlay a wild card says so by the flip mark, over the letter it was printed with.
        c->iconMarkers.push_back("wild");
        // c->letter is still the printed letter here, because the chosen one is kept in
        // wildLetter.
        c->iconMarkers.push_back("letter:" + c->letter);
    }
    if (r.icons)
        for (CardEffectEnum e : *r.icons) {
            // Uncover and Double are the two effects that get a marker; others in the list are
            // passed over.
            if (e == CardEffectEnum::Uncover) {
                c->ClearWildOverlayOnly();
                c->iconMarkers.push_back("uncover");
            } else if (e == CardEffectEnum::Double) {
                c->iconMarkers.push_back("double");
            }
        }
    if (player && r.ownerId != player->ID) {
        // Borrowed from another seat: the owner's avatar on the owner's colour.
        PlayerBase* owner = Seat(r.ownerId);
        // The centre lies at 60 - 14 = 46 and 85 - 14 = 71, so the badge, 27 from centre to edge,
        // sticks out 13 units past the card's corner on both sides. ClearAll finds it by the name
        // "OwnerColor", so the two names must match. If the owner's seat is gone, the colour still
        // comes from the id.
        auto* back = c->AddChild<vm::Image>("OwnerColor", IconMaster::Current().PlayerColorPicture(r.ownerId));
        back->size = {54, 54};
        back->localPosition = {kCardW / 2 - 14, kCardH / 2 - 14, 0};
        auto* av = back->AddChild<vm::Image>("OwnerAvatar", owner ? owner->icon : IconMaster::Current().PlayerIcon(0));
        av->size = {46, 46};
    }
}

BaseCard* ReplayShower::CreateCard(const ReplayCard& r, PlayerBase* player, HandHolder* row, float scale) {
    BaseCard* c = MakeCard(r.id.value_or(""), row, scale);
    if (c) Dress(c, r, player, true);
    return c;
}

// For a bought card the record holds just an id, so there is nothing to dress it with.
BaseCard* ReplayShower::CreateBaughtCard(const std::string& id) { return MakeCard(id, baughtHand, 1.0f); }

BaseCard* ReplayShower::CreatePersistantCard(const ReplayCard& r, PlayerBase* player) {
    BaseCard* c = MakeCard(r.id.value_or(""), persistantHolder, 1.0f);
    if (c) Dress(c, r, player, false);
    return c;
}

// Empties both screens but does not hide them. Rows and like displays are tested first, so it also
// works on a viewer that has no turn screen.
void ReplayShower::ClearAll() {
    // The rows let go of their cards before the pool takes them back.
    for (HandHolder* row : {hand, baughtHand, persistantHolder, currentPlayerHand})
        if (row) row->ClearHand();
    if (CardPool* pool = CardPool::instance)
        for (BaseCard* c : allCards) {
            // The badge was added by Dress and is not part of the card, so it is removed before
            // the card goes back to the pool. The avatar is its child and needs no search of its
            // own.
            for (const char* n : {"OwnerColor"})
                if (vm::Node* extra = c->Find(n)) vm::Node::Destroy(extra);
            pool->DestroyCard(c);
        }
    // A pointer left in the list would be handed to the pool a second time by the next call.
    allCards.clear();
    if (likesShow) likesShow->ClearAll();
    if (otherLikesShow) otherLikesShow->ClearAll();
}
