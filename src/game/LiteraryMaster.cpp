/*
 * Tracks which seat holds the award for the longest word, at which level, and shows it on a button
 * with an explanation overlay. WorldSpelt receives a spelt word, compares its length with the
 * level now held and, if it is longer, moves the award, announces it and refreshes the display.
 * The state is the holder's id, negative while unclaimed, the level pos and the winning word; the
 * texts and the prestige are worked out from these and the tables in Game_Rules. GameEnd pays the
 * holder.
 */
#include "game/LiteraryMaster.h"

#include <algorithm>
#include <cctype>

#include "game/GameMaster.h"
#include "game/LogMaster.h"
#include "game/Game_Rules.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TablePresentation.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace {
// Taken from the length table, so the two cannot drift apart. The same level also indexes
// Literary_Victory, which needs as many entries.
constexpr int Levels = static_cast<int>(std::tuple_size_v<decltype(Game_Rules::Literary_Length)>);

// Load takes the level from the saved game unchecked, so it is brought into the tables' range
// where it is used: -1 becomes 0 and 9 becomes 5.
int ClampLevel(int p) { return std::clamp(p, 0, Levels - 1); }

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

LiteraryMaster::LiteraryMaster(vm::Node* parent) {
    root = parent->AddChild<vm::Node>("Literary");
    // The scene gives the award its place; this one is clear of the table's buttons.
    root->localPosition = {1650, 1030, 0};
    openButton = root->AddChild<vm::Button>("LiteraryButton", "");
    openButton->size = {250, 84};
    openButton->raycastTarget = true;
    openButton->color = vm::Color{236, 226, 198, 255};
    openButton->outline = 3;
    openButton->outlineColor = vm::Color{52, 38, 30, 255};
    // The overlay is created further down; the lambda reads the member only on a click, when it is
    // set.
    openButton->onClick.Add([this] { ToggleOverlay(!overlay->activeSelf()); }, this, "ToggleOverlay");
    // Left: the holder's colour and icon with the award's level on it; right: its name and worth.
    playerColor = openButton->AddChild<vm::Image>("PlayerColor");
    playerColor->size = {64, 64};
    playerColor->localPosition = {-86, 0, 0};
    playerImage = playerColor->AddChild<vm::Image>("PlayerImage");
    playerImage->size = {54, 54};
    mainImage = openButton->AddChild<vm::Image>("Award");
    mainImage->size = {34, 34};
    mainImage->localPosition = {-62, -22, 0};
    mainImage->color = vm::Color{230, 190, 60, 255};
    mainImage->outline = 2;
    mainImage->outlineColor = vm::Color{52, 38, 30, 255};
    levelText = mainImage->AddChild<vm::Label>("Level", "", 22);
    levelText->size = {34, 34};
    levelText->color = vm::Color::Black();
    titleText = openButton->AddChild<vm::Label>("AwardTitle", "Literary Award", 22);
    titleText->size = {170, 30};
    titleText->localPosition = {36, 18, 0};
    titleText->wrap = false;
    titleText->color = vm::Color{52, 38, 30, 255};
    statusText = openButton->AddChild<vm::Label>("AwardStatus", "", 22);
    statusText->size = {170, 30};
    statusText->localPosition = {36, -16, 0};
    statusText->wrap = false;
    statusText->color = vm::Color{52, 38, 30, 255};
    overlay = root->AddChild<vm::Image>("LiteraryOverlay");
    auto* panel = static_cast<vm::Image*>(overlay);
    panel->size = {560, 260};
    panel->localPosition = {-200, -200, 0};
    panel->color = vm::Color{245, 236, 215, 255};
    panel->outline = 3;
    panel->raycastTarget = true;
    litText = overlay->AddChild<vm::Label>("LitText", "", 24);
    litText->size = {520, 230};
    litText->color = vm::Color::Black();
    auto* close = overlay->AddChild<vm::Button>("Close", "X");
    close->size = {44, 44};
    close->localPosition = {250, 100, 0};
    close->raycastTarget = true;
    close->onClick.Add([this] { ToggleOverlay(false); }, this, "Close");
    overlay->SetActive(false);
    // DisplayText speaks to the seat whose turn it is, so the text has to change with each turn.
    // The entry is removed again in the destructor, as the TurnMaster may live longer.
    if (TurnMaster::instance)
        TurnMaster::instance->PlayerTurnStartEvent.Add([this](PlayerBase*) { UpdateText(); }, this, "UpdateText");
    UpdateText();
}

LiteraryMaster::~LiteraryMaster() {
    if (TurnMaster::instance) TurnMaster::instance->PlayerTurnStartEvent.RemoveTarget(this);
}

// Looks the holder up by id on each call. Null means unclaimed, no GameMaster, or no seat with
// that id, so callers must handle null even when the award is claimed.
PlayerBase* LiteraryMaster::Holder() const {
    if (id < 0 || !GameMaster::instance) return nullptr;
    for (PlayerBase* p : GameMaster::instance->allPlayers)
        if (p && p->ID == id) return p;
    return nullptr;
}

void LiteraryMaster::WorldSpelt(int length, PlayerBase* player, const std::string& word) {
    if (!player) return;
    // A word must be longer than this to win. Unclaimed, 7 letters are enough; with the initial
    // tables and level 1 held the threshold is 8, so 9 are needed.
    const int threshold = id < 0 ? 6 : Game_Rules::Literary_Length[static_cast<size_t>(pos < 0 ? 0 : ClampLevel(pos))];
    const std::string named = word.empty() ? std::to_string(length) + "-letter word" : Upper(word);
    if (length <= threshold) {
        // A long word that fell short of taking the award from someone else: say why.
        if (id >= 0 && id != player->ID && length >= Game_Rules::Literary_Length[0]) {
            const PlayerBase* holder = Holder();
            // Load restores no word, so on a newly loaded table the award is described by its
            // holder's name.
            const std::string held = !awardWord.empty() ? Upper(awardWord)
                                     : holder            ? holder->playerName + "'s word"
                                                         : std::string("the award's word");
            if (length == threshold)
                Tell(named + " ties " + held + " at " + std::to_string(length) + " letters: a longer word takes the award");
            else
                Tell(named + " is shorter than " + held + ": a word of " + std::to_string(threshold + 1) +
                     " letters takes the award");
        }
        return;
    }
    // Both are read before id changes, because the news below depends on who held the award. They
    // are separate since a claimed award can have a holder that is not found.
    const PlayerBase* before = Holder();
    const bool had = id >= 0;
    id = player->ID;
    int level = 0;
    // Keeps the last level whose length is reached, which is the highest only if the lengths
    // ascend. With the initial tables 9 letters pass 7, 8 and 9, giving level 2, worth 7; 14
    // letters give level 5, worth 15.
    for (int i = 0; i < Levels; ++i)
        if (length >= Game_Rules::Literary_Length[static_cast<size_t>(i)]) level = i;
    pos = level;
    awardWord = word;
    const std::string worth = "+" + std::to_string(Game_Rules::Literary_Victory[static_cast<size_t>(level)]) +
                              " Prestige at the end";
    if (!had)
        Tell(player->playerName + " takes the literary award with " + named + ": " + worth);
    else if (before == player)
        Tell(player->playerName + " raises the literary award with " + named + ": " + worth);
    else
        Tell(player->playerName + " takes the award from " + (before ? before->playerName : std::string("its holder")) +
             " with " + named + ": " + worth);
    UpdateText();
}

// With the award disabled the news is dropped, although WorldSpelt still records the holder and
// level.
void LiteraryMaster::Tell(const std::string& news) {
    if (Game_Rules::LiteraryDisabled) return;
    if (LogMaster::instance) LogMaster::instance->AddLog(news);
    AwardNews.Invoke(news);
}

// What the award would add for this seat, without paying it: 0 for everyone but the holder.
int LiteraryMaster::PrestigeFor(const PlayerBase* p) const {
    if (Game_Rules::LiteraryDisabled || !p || id < 0 || p->ID != id) return 0;
    return Game_Rules::Literary_Victory[static_cast<size_t>(ClampLevel(pos))];
}

std::string LiteraryMaster::StatusText() const {
    if (id < 0)
        return "Spell " + std::to_string(Game_Rules::Literary_Length[0]) + "+ letters: +" +
               std::to_string(Game_Rules::Literary_Victory[0]);
    return "+" + std::to_string(Game_Rules::Literary_Victory[static_cast<size_t>(ClampLevel(pos))]) + " Prestige";
}

// Nothing marks the award as paid, so this must run once per game; a second call would add the
// prestige again.
void LiteraryMaster::GameEnd() {
    if (Game_Rules::LiteraryDisabled) return;
    PlayerBase* holder = Holder();
    if (!holder || !holder->playerStats) return;
    holder->playerStats->AddVitoryPoints(Game_Rules::Literary_Victory[static_cast<size_t>(ClampLevel(pos))]);
}

std::string LiteraryMaster::DisplayText() const {
    const int level = ClampLevel(pos);
    const std::string prestige = std::to_string(Game_Rules::Literary_Victory[static_cast<size_t>(level)]);
    const PlayerBase* current = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
    std::string text;
    if (id >= 0 && current && current->ID == id) {
        text = "You have this award. You are gaining " + prestige + " Prestige at the end of the game.";
    } else if (id < 0) {
        text = "Unclamied.";
    } else {
        const PlayerBase* holder = Holder();
        text = (holder ? holder->GetPlayerString() : std::string()) + " has this award. They are gaining " + prestige +
               " Prestige at the end of the game";
    }
    // The next goal is the first level while unclaimed, else the one above. From level 1 it is
    // level 2, 9 letters for 7 Prestige in the initial tables; from level 5 it is 6, past the end,
    // so the maximum is reported.
    const int next = id < 0 ? 0 : level + 1;
    if (next < Levels)
        text += " Play a word with " + std::to_string(Game_Rules::Literary_Length[static_cast<size_t>(next)]) +
                " or more letters to gain this award and " +
                std::to_string(Game_Rules::Literary_Victory[static_cast<size_t>(next)]) + " Prestige.";
    else
        text += " Max level reached.";
    return text;
}

void LiteraryMaster::UpdateText() {
    if (Game_Rules::LiteraryDisabled) {
        // Button and overlay hang below root, so this hides the whole award.
        root->SetActive(false);
        return;
    }
    root->SetActive(true);
    const bool claimed = id >= 0;
    mainImage->SetActive(claimed);
    playerColor->SetActive(claimed);
    playerImage->SetActive(claimed);
    if (claimed) {
        mainImage->picture = spr[static_cast<size_t>(ClampLevel(pos))];
        // Levels count from 0 inside and from 1 on the button.
        levelText->text = std::to_string(ClampLevel(pos) + 1);
        if (const PlayerBase* holder = Holder()) {
            playerImage->picture = holder->icon;
            const auto& colours = holder->layout.colourPictures;
            // The seat's id doubles as the index of its colour picture, so an id beyond the list
            // leaves the picture as it was.
            if (holder->ID >= 0 && static_cast<size_t>(holder->ID) < colours.size())
                playerColor->picture = colours[static_cast<size_t>(holder->ID)];
        }
    }
    litText->text = DisplayText();
    statusText->text = StatusText();
    // Unclaimed, the words take the whole frame; claimed, the holder's icon stands at its left.
    for (vm::Label* l : {titleText, statusText}) {
        l->size.x = claimed ? 170.0f : 230.0f;
        l->localPosition.x = claimed ? 36.0f : 0.0f;
    }
}

void LiteraryMaster::ToggleOverlay(bool b) {
    // The text is worked out anew on opening, so it fits the current turn and rules.
    if (b) litText->text = DisplayText();
    overlay->SetActive(b);
    // The back key closes the explanation before it reaches the table's menu.
    if (b && TableBackKey::setBackAction)
        TableBackKey::setBackAction([this] { ToggleOverlay(false); }, this, "ToggleOverlay");
    else if (!b && TableBackKey::removeBackAction)
        TableBackKey::removeBackAction(this, "ToggleOverlay");
}

void LiteraryMaster::Load(const SaveLiterary& s) {
    id = s.playerID;
    pos = s.pos;
    UpdateText();
}
