/*
 * Draws a bar with a marker and a score chip for each seat and keeps them in step with the game.
 * The constructor builds only the bar; Init needs the GameMaster, creates the books and subscribes
 * to turn starts and to each seat's victory changes. Both events end in UpdateBooksPositions,
 * which works everything out again from the players' present state, so no score is stored here.
 * TurnStart also changes which book is drawn in front.
 */
#include "table_ui/MiniScoreTrack.h"

#include <algorithm>

#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "replay/EndGameRules.h"
#include "table_ui/IconMaster.h"
#include "table_ui/ScoreTrack.h"

MiniScoreTrack::MiniScoreTrack(vm::Node* parent, vm::Vec3 pos, float width) {
    instance = this;
    root = parent->AddChild<vm::Node>("MiniScoreTrack");
    root->localPosition = pos;
    openButton = root->AddChild<vm::Button>("MiniScoreButton", "");
    // Above the offer row's cards, so a touch on a card never opens the scores.
    openButton->size = {width + 80, 44};
    openButton->localPosition = {0, 6, 0};
    openButton->color = vm::Color{0, 0, 0, 0};
    openButton->raycastTarget = true;
    openButton->outline = 0;
    track = root->AddChild<vm::Image>("MiniTrackBar");
    track->size = {width, 10};
    track->color = vm::Color{214, 196, 150, 255};
    track->outline = 2;
    track->outlineColor = vm::Color{52, 38, 30, 255};
    for (float end : {-width / 2, width / 2}) {
        auto* tick = root->AddChild<vm::Image>("MiniTrackEnd");
        tick->size = {6, 30};
        tick->color = track->color;
        tick->localPosition = {end, 0, 0};
    }
    targetText = root->AddChild<vm::Label>("MiniTrackTarget", "", 26);
    targetText->size = {150, 34};
    // The centre is half the label's width, 75, plus a gap of 12 past the bar's end. For a bar 600
    // wide that is 300 + 87 = 387, and the left-aligned text starts at 312.
    targetText->localPosition = {width / 2 + 12 + 75, 0, 0};
    targetText->align = vm::TextAlign::Left;
    targetText->wrap = false;
    targetText->color = vm::Color{244, 234, 208, 255};
}

std::string MiniScoreTrack::TargetText() {
    if (Game_Rules::High_Score) return "Best turn";
    // Beyond this no game reaches the target: the table menu calls it "Infinite" too.
    if (Game_Rules::Victory_Count >= 200) return "";
    return "Goal " + std::to_string(Game_Rules::Victory_Count);
}

MiniScoreTrack::~MiniScoreTrack() {
    if (instance == this) instance = nullptr;
}

void MiniScoreTrack::Init() {
    GameMaster* gm = GameMaster::instance;
    // A call made before the GameMaster exists leaves the flag unset, so a later one can still do
    // the work. After that, repeated calls add no second handler or book.
    if (initialised_ || !gm) return;
    initialised_ = true;
    if (TurnMaster* tm = TurnMaster::instance)
        tm->PlayerTurnStartEvent.Add([this](PlayerBase* p) { TurnStart(p); }, this, "TurnStart");
    for (PlayerBase* p : gm->allPlayers) {
        p->playerStats->EventVictoryChanged.Add([this] { UpdateBooksPositions(); }, this, "UpdateBooksPositions");
        CreateBook(p);
    }
    UpdateBooksPositions();
    // The current turn may have begun before the handler was added, so it is applied by hand.
    if (TurnMaster::instance) TurnStart(TurnMaster::instance->GetPlayerTurn());
}

void MiniScoreTrack::CreateBook(PlayerBase* p) {
    auto book = std::make_unique<MiniBook>();
    book->player = p;
    book->root = root->AddChild<vm::Node>("MiniBook" + std::to_string(p->ID));
    book->root->localPosition = track->localPosition;
    auto* marker = book->root->AddChild<vm::Image>("MiniBookMarker", "art/replay/book_marker.svg");
    marker->size = {26, 36};
    marker->localPosition = {0, -12, 0};
    book->background = book->root->AddChild<vm::Image>("MiniBookColor", IconMaster::Current().PlayerColorPicture(p->ID));
    book->background->size = {40, 40};
    book->background->localPosition = {0, 8, 0};
    book->mainImage = book->background->AddChild<vm::Image>("MiniBookIcon", p->icon);
    book->mainImage->size = {34, 34};
    // The chips lie over every book, so a crowded bar hides no number.
    if (!chips) chips = root->AddChild<vm::Node>("MiniScores");
    // Each new book is added to root after the chips node, so the node has to move to the front
    // again every time.
    chips->SetAsLastSibling();
    // The chip is a child of the shared chips node and does not follow its book;
    // UpdateBooksPositions has to place it separately.
    book->scoreChip = chips->AddChild<vm::Image>("MiniBookScore" + std::to_string(p->ID));
    book->scoreChip->size = {44, 30};
    book->scoreChip->color = IconMaster::Current().PlayerColor(p->ID);
    book->scoreChip->outline = 2;
    book->scoreChip->outlineColor = vm::Color{52, 38, 30, 255};
    book->scoreText = book->scoreChip->AddChild<vm::Label>("MiniBookScoreText", "0", 22);
    book->scoreText->size = book->scoreChip->size;
    book->scoreText->wrap = false;
    book->scoreText->color = vm::Color::White();
    books.push_back(std::move(book));
}

vm::Vec3 MiniScoreTrack::BookPosition(const PlayerBase* p) const {
    vm::Vec3 at = ScoreTrack::MarkerPosition(track->localPosition, track->size.x, EndGameRules::PrestigeFraction(p));
    at.z = 0;
    return at;
}

void MiniScoreTrack::UpdateBooksPositions() {
    targetText->text = TargetText();
    for (const auto& b : books) {
        b->root->localPosition = BookPosition(b->player);
        b->scoreText->text = std::to_string(b->player->playerStats->victoryPoints);
    }
    // Each chip sits right of its book; where books crowd together, the chips line up after one
    // another in the books' order along the bar, so none hides another.
    std::vector<MiniBook*> order;
    for (const auto& b : books) order.push_back(b.get());
    // Seats level on points share one x. The stable sort keeps them in seat order, so their chips
    // do not swap places between updates.
    std::stable_sort(order.begin(), order.end(),
                     [](const MiniBook* a, const MiniBook* b) { return a->root->localPosition.x < b->root->localPosition.x; });
    float nextFree = -1e9f;
    for (MiniBook* b : order) {
        const float half = b->scoreChip->size.x / 2;
        // 20 is half the book's width and 4 a gap. With two books at x = 0 and chips 44 wide, the
        // first chip is centred at 46 and nextFree becomes 46 + 22 + 2 = 70; the second then takes
        // max(46, 70 + 22) = 92.
        const float x = std::max(b->root->localPosition.x + 20 + 4 + half, nextFree + half);
        b->scoreChip->localPosition = {x, b->root->localPosition.y + 8, 0};
        nextFree = x + half + 2;
    }
}

void MiniScoreTrack::TurnStart(PlayerBase* p) {
    for (const auto& b : books)
        if (b->player == p) b->root->SetAsLastSibling();
    // The book just raised now covers the chips too, so they go back on top.
    if (chips) chips->SetAsLastSibling();
    UpdateBooksPositions();
}
