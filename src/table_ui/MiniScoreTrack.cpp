/*
 * Builds a slim prestige bar and moves one book marker per seat along it. The constructor makes
 * the bar, its end ticks and the touch area; Init adds the books and subscribes to prestige and
 * turn events once GameMaster exists. Both events end in UpdateBooksPositions, which asks
 * BookPosition for each place, so no score is kept here and a missed event is made good by the
 * next one.
 */
#include "table_ui/MiniScoreTrack.h"

#include "game/GameMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "replay/EndGameRules.h"
#include "table_ui/IconMaster.h"
#include "table_ui/ScoreTrack.h"

MiniScoreTrack::MiniScoreTrack(vm::Node* parent, vm::Vec3 pos, float width) {
    instance = this;
    root = parent->AddChild<vm::Node>("MiniScoreTrack");
    root->localPosition = pos;
    // The touch area is invisible but still a raycast target. It reaches 40 past each end of the
    // bar, enough to cover a 40 wide seat picture whose book stands at the very end.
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
    // The ticks copy the bar's colour, so it must be set first. A width of 600 puts them at -300
    // and 300.
    for (float end : {-width / 2, width / 2}) {
        auto* tick = root->AddChild<vm::Image>("MiniTrackEnd");
        tick->size = {6, 30};
        tick->color = track->color;
        tick->localPosition = {end, 0, 0};
    }
}

MiniScoreTrack::~MiniScoreTrack() {
    if (instance == this) instance = nullptr;
}

void MiniScoreTrack::Init() {
    GameMaster* gm = GameMaster::instance;
    // The flag is set only after GameMaster is found: a call that comes too early may be repeated,
    // while a second successful one would double the books and handlers.
    if (initialised_ || !gm) return;
    initialised_ = true;
    if (TurnMaster* tm = TurnMaster::instance)
        tm->PlayerTurnStartEvent.Add([this](PlayerBase* p) { TurnStart(p); }, this, "TurnStart");
    for (PlayerBase* p : gm->allPlayers) {
        p->playerStats->EventVictoryChanged.Add([this] { UpdateBooksPositions(); }, this, "UpdateBooksPositions");
        CreateBook(p);
    }
    UpdateBooksPositions();
    if (TurnMaster::instance) TurnStart(TurnMaster::instance->GetPlayerTurn());
}

void MiniScoreTrack::CreateBook(PlayerBase* p) {
    auto book = std::make_unique<MiniBook>();
    book->player = p;
    book->root = root->AddChild<vm::Node>("MiniBook" + std::to_string(p->ID));
    // A provisional place on the bar's centre; Init moves the books once all of them exist.
    book->root->localPosition = track->localPosition;
    auto* marker = book->root->AddChild<vm::Image>("MiniBookMarker", "art/replay/book_marker.svg");
    marker->size = {26, 36};
    marker->localPosition = {0, -12, 0};
    book->background = book->root->AddChild<vm::Image>("MiniBookColor", IconMaster::Current().PlayerColorPicture(p->ID));
    book->background->size = {40, 40};
    book->background->localPosition = {0, 8, 0};
    book->mainImage = book->background->AddChild<vm::Image>("MiniBookIcon", p->icon);
    book->mainImage->size = {34, 34};
    books.push_back(std::move(book));
}

vm::Vec3 MiniScoreTrack::BookPosition(const PlayerBase* p) const {
    vm::Vec3 at = ScoreTrack::MarkerPosition(track->localPosition, track->size.x, EndGameRules::PrestigeFraction(p));
    // Only the place along the bar and its height are wanted, so any depth is dropped.
    at.z = 0;
    return at;
}

void MiniScoreTrack::UpdateBooksPositions() {
    for (const auto& b : books) b->root->localPosition = BookPosition(b->player);
}

void MiniScoreTrack::TurnStart(PlayerBase* p) {
    // Later siblings are drawn on top, which keeps the playing seat's book visible where several
    // seats have equal prestige.
    for (const auto& b : books)
        if (b->player == p) b->root->SetAsLastSibling();
    UpdateBooksPositions();
}
