#include "scenes/TablePlayScene.h"

#include "scenes/LayoutData.h"

#include <string>

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/DeckMaster.h"
#include "table_ui/EffectUIText.h"
#include "cards/HandMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistantImage.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/TrashMaster.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TableBuilder.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "scenes/HintMaster.h"
#include "scenes/MainScene.h"
#include "scoring/CardChoiceMaster.h"
#include "scoring/CardStatsCounter.h"
#include "scoring/ScoringEffect.h"
#include "scoring/ScoringMaster.h"
#include "table_ui/AbilityGlossary.h"
#include "cards/BasicCardImage.h"
#include "table_ui/KeyboardPlay.h"
#include "table_ui/MassCardDisplayer.h"
#include "cards/PlayerDeck.h"
#include "table_ui/PromptTextMaster.h"
#include "game/InkManager.h"
#include "game/LiteraryMaster.h"
#include "table_ui/FloatingMoneyUI.h"
#include "table_ui/CardFaces.h"
#include "table_ui/IconMaster.h"
#include "table_ui/ConfirmOverlay.h"
#include "cards/DeckCardHolder.h"
#include "table_ui/DragMaster.h"
#include "cards/HandHolder.h"
#include "table_ui/TableOverlays.h"
#include "table_ui/TouchMaster.h"
#include "words/DictMaster.h"
#include "words/HardCoreTextFlash.h"

namespace {
using namespace layout;
constexpr vm::Color parchment{236, 226, 198, 255};
constexpr vm::Color ink{52, 38, 30, 255};

// For buttons that belong to the presentation alone; those made by the rules go through Dress,
// which gives the same look but leaves their touch setting as it is.
vm::Button* MakeButton(vm::Node* parent, const char* name, const std::string& caption, vm::Vec3 pos, vm::Vec2 size) {
    auto* b = parent->AddChild<vm::Button>(name, caption);
    b->size = size;
    b->localPosition = pos;
    b->raycastTarget = true;
    b->color = parchment;
    b->outline = 3;
    b->outlineColor = ink;
    b->label->fontSize = 30;
    b->label->color = ink;
    return b;
}

// The look and place of a button the rules made.
void Dress(vm::Button* b, const std::string& caption, vm::Vec3 pos, vm::Vec2 size) {
    b->label->text = caption;
    b->size = size;
    b->localPosition = pos;
    b->color = parchment;
    b->outline = 3;
    b->outlineColor = ink;
    b->label->fontSize = 30;
    b->label->color = ink;
}

// Cards made before the table's parts existed get their pictures hit-tested and their faces' text.
void DressCard(BaseCard* c) {
    // A card without a picture node has nothing to touch or write on and is passed over.
    if (!c || !c->cardImage) return;
    c->cardImage->raycastTarget = true;
    EffectUIText::DressFace(c);
}

void DressAllCards() {
    if (!CardPool::instance) return;
    // Goes through every card the pool has made, not only new ones, so dressed cards are handled
    // again on each call.
    for (BaseCard* c : CardPool::instance->AllMade()) DressCard(c);
}
}  // namespace

// Each counter of a seat gets its icon, so a player can tell coins from prestige at a glance.
// The seat whose turn it is, when a person plays it and it is in `phase`.
static PlayerBase* PersonIn(PlayerPhases phase) {
    PlayerBase* seat = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
    // A computer's seat, another phase and a missing turn all give null, so callers need a single
    // test.
    return seat && !seat->ai && seat->currentPhase == phase ? seat : nullptr;
}

static void DressCounters(PlayerBase* seat) {
    const IconMaster& icons = IconMaster::Current();
    auto icon = [](vm::Node* counter, const std::string& picture, const char* name) {
        if (!counter || picture.empty() || counter->Find(name)) return;
        auto* img = counter->AddChild<vm::Image>(name, picture);
        img->size = {44, 44};
        img->localPosition = {-58, 0, 0};
        img->raycastTarget = false;
    };
    if (seat->playerStats) {
        // Light figures: the counters sit on the dark table.
        for (vm::Label* l : {seat->playerStats->moneyText, seat->playerStats->vitoryText})
            if (l) l->color = vm::Color{244, 234, 208, 255};
        icon(seat->playerStats->moneyText, icons.GoldVersion(CardEffectEnum::Coin), "CoinIcon");
        icon(seat->playerStats->vitoryText, icons.GoldVersion(CardEffectEnum::Prestige), "PrestigeIcon");
        // The advert button and its track beside the counters: under them lies the jail box.
        seat->playerStats->buyAdvertbutton->localPosition = {170, -10, 0};
        seat->playerStats->advertImg->localPosition = {170, -70, 0};
        // Without advert pictures the track would be a blank white box.
        if (seat->playerStats->advertsSpr.empty()) seat->playerStats->advertImg->color = vm::Color::Clear();
        // These count the turn only; the game's totals are on the score bar at the top.
        if (vm::Node* stats = seat->playerStats->statsParent; stats && !stats->Find("TurnGainsCaption")) {
            auto* caption = stats->AddChild<vm::Label>("TurnGainsCaption", "This turn", 24);
            caption->size = {200, 30};
            caption->localPosition = {20, 44, 0};
            caption->align = vm::TextAlign::Left;
            caption->wrap = false;
            caption->color = vm::Color{200, 190, 160, 255};
        }
    }
    // The seat's name beside its avatar: whose turn it is, at a glance.
    if (vm::Image* avatar = seat->iconBackground) {
        auto* name = dynamic_cast<vm::Label*>(avatar->Find("SeatName"));
        if (!name) {
            name = avatar->AddChild<vm::Label>("SeatName", "", 32);
            name->size = {230, 50};
            name->localPosition = {avatar->size.x / 2 + 10 + 115, 0, 0};
            name->align = vm::TextAlign::Left;
            name->wrap = false;
            name->color = vm::Color{244, 234, 208, 255};
        }
        name->text = seat->playerName;
    }
    if (InkManager* ink = seat->inkManager.get()) {
        for (vm::Label* l : {ink->inkText, ink->removerText})
            if (l) l->color = vm::Color{244, 234, 208, 255};
        for (auto [img, picture] : {std::pair{ink->inkImg, icons.inkSprite}, std::pair{ink->removerImg, icons.inkRemover}})
            if (img && !picture.empty()) {
                img->picture = picture;
                img->color = vm::Color::White();
            }
        // The table's button look, with room for the longest caption ("Use Remover").
        for (vm::Button* b : {ink->buyInkBut, ink->sellInk})
            if (b) {
                b->color = vm::Color{236, 226, 198, 255};
                b->outline = 3;
                b->outlineColor = vm::Color{52, 38, 30, 255};
                b->label->fontSize = 26;
                b->label->color = vm::Color{52, 38, 30, 255};
            }
    }
}

// Only passes the call on: the look is added by DressSeat, which listens to the rules' SeatSetUp
// event.
void TablePlay::SetUpSeat(PlayerBase* seat) { rules->SetUpSeat(seat); }

// A gain lands on its counter's icon, not over the figure it changes.
static vm::Vec3 FlightEnd(const vm::Node* counter, vm::Vec3 from) {
    // With no counter the flight ends where it began.
    if (!counter) return from;
    for (const vm::Node* n : {counter->Find("CoinIcon"), counter->Find("PrestigeIcon")})
        if (n) return n->position();
    // The ink images are not looked up under their counters, so the counter is compared with those
    // of the seat in turn. Another seat's ink counter matches neither and falls through to its own
    // position.
    PlayerBase* seat = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
    if (InkManager* ink = seat ? seat->inkManager.get() : nullptr) {
        if (counter == ink->inkText && ink->inkImg) return ink->inkImg->position();
        if (counter == ink->removerText && ink->removerImg) return ink->removerImg->position();
    }
    return counter->position();
}

// The seat's deck and discard buttons open their piles in the card browser.
static void UseCardBrowser(PlayerBase* seat, MassCardDisplayer* browser) {
    // The browser is still null until late in BuildTablePlay. Seats already listed by then are
    // joined in its closing loop, later ones through DressSeat.
    if (!browser || !seat->playerDeck) return;
    seat->playerDeck->showCardBrowser = [browser](const std::vector<BaseCard*>& cards, const std::string& title,
                                                  std::function<void()> closed) {
        // The browser takes the closing callback before the title, the reverse of the order in
        // which the deck passes them.
        browser->DisplayCards(cards, std::move(closed), title);
    };
}

// The presentation's part of a seat's set-up: its hand row's look, its cards' faces, its counters.
void TablePlay::DressSeat(PlayerBase* seat) {
    DressAllCards();
    if (HandHolder* hand = seat->handMaster->holder) {
        hand->clickOnDragPastThreshold = true;
        hand->cardWidth = handCardWidth;
        hand->size.x = handWidth;
    }
    DressCounters(seat);
    // The pile counts stand on the dark table beside the piles.
    if (PlayerDeck* deck = seat->playerDeck.get())
        for (vm::Label* l : {deck->deckCountText, deck->discardCountText})
            if (l) l->color = vm::Color{244, 234, 208, 255};
    UseCardBrowser(seat, cardBrowser);
    // The jail box says what it is.
    if (JailCardManager* jail = seat->jailManager.get(); jail && jail->jailImage && !jail->jailImage->Find("JailLabel")) {
        auto* label = jail->jailImage->AddChild<vm::Label>("JailLabel", "Jail", 26);
        label->size = {150, 34};
        label->localPosition = {0, jail->jailImage->size.y / 2 + 20, 0};
        label->color = parchment;
        label->wrap = false;
    }
}

TablePlay* BuildTablePlay(vm::Scene& scene, const MainTable& t) {
    const vm::Json layout = Read("layout/table.json");
    const vm::Json& input = Section(layout, "input");
    const vm::Json& offer = Section(layout, "offerRow");
    const vm::Json& sweep = Section(layout, "sweepButton");
    const vm::Json& play = Section(layout, "playArea");
    const vm::Json& hand = Section(layout, "hand");
    const vm::Json& submit = Section(layout, "submitButton");
    const vm::Json& endTurn = Section(layout, "endTurnButton");
    const vm::Json& undo = Section(layout, "undoButton");
    const vm::Json& jail = Section(layout, "jail");
    const vm::Json& classics = Section(layout, "classics");
    const vm::Json& hardcore = Section(layout, "hardcoreText");

    if (!IconMaster::instance) scene.Make<IconMaster>();
    const vm::Json& face = Section(layout, "cardFace");
    EffectUIText::numbers.StandardLineSize = Num(face, "StandardLineSize", EffectUIText::numbers.StandardLineSize);
    EffectUIText::numbers.StandardWidth = Num(face, "StandardWidth", EffectUIText::numbers.StandardWidth);
    EffectUIText::numbers.LargeWidth = Num(face, "LargeWidth", EffectUIText::numbers.LargeWidth);
    EffectUIText::numbers.Padding = Num(face, "Padding", EffectUIText::numbers.Padding);
    scene.Make<CardFaces>(t.cardPool);

    // Input.
    TablePlay* tp = scene.Make<TablePlay>();
    TablePlay* self = tp;
    tp->touch = scene.Make<TouchMaster>(scene.root());
    tp->touch->dragThreshold = Num(input, "dragThreshold", 12);
    tp->drag = scene.Make<DragMaster>();
    tp->drag->thresholdCheck = Num(input, "thresholdCheck", 150);

    // The rules' parts of play, then their look and places.
    RulesTable& r = *t.rules;
    r.layout.jailPos = Vec(jail, "pos", r.layout.jailPos);
    r.layout.classicTiles = static_cast<int>(Num(classics, "tileCount", static_cast<float>(r.layout.classicTiles)));
    r.layout.dictionary = Str(layout, "dictionary", r.layout.dictionary);
    BuildRulesPlay(scene, r);
    tp->rules = &r;
    tp->root = r.playRoot;
    r.SeatSetUp.Add([self](PlayerBase* p) { self->DressSeat(p); }, self, "DressSeat");

    // A backing panel drawn just below a row.
    auto backing = [](vm::Node* row, const char* name, vm::Color colour) {
        auto* back = row->parent()->AddChild<vm::Image>(name);
        back->SetSiblingIndex(row->GetSiblingIndex());
        back->localPosition = row->localPosition;
        back->size = {row->size.x + 20, row->size.y + 20};
        back->color = colour;
        back->raycastTarget = false;
        return back;
    };
    auto* background = tp->root->AddChild<vm::Image>("TableBackground");
    background->SetSiblingIndex(0);
    background->size = {static_cast<float>(vm::Screen::width), static_cast<float>(vm::Screen::height)};
    background->localPosition = {background->size.x / 2, background->size.y / 2, 0};
    background->color = Col(Section(layout, "background"), "color", {46, 74, 58, 255});
    background->raycastTarget = false;

    // Offer row and supply.
    tp->rules->offerRow->localPosition = Vec(offer, "pos", {860, 920});
    tp->rules->offerRow->size = Size(offer, "size", {940, 180});
    tp->rules->offerRow->cardWidth = Num(offer, "cardWidth", 130);
    backing(tp->rules->offerRow, "OfferRowBack", Col(play, "backColor", {36, 58, 46, 255}));
    tp->rules->deckMaster->discardPos = Vec(offer, "discardPos", {1560, 930});
    Dress(tp->rules->sweepButton, Str(sweep, "text", "Sweep"), Vec(sweep, "pos", {1420, 1030}), Size(sweep, "size", {200, 60}));

    // Play area.
    tp->rules->playRow->localPosition = Vec(play, "pos", {860, 520});
    tp->rules->playRow->size = Size(play, "size", {1100, 200});
    tp->rules->playRow->cardWidth = Num(play, "cardWidth", 130);
    backing(tp->rules->playRow, "PlayAreaBack", Col(play, "backColor", {36, 58, 46, 255}));
    // A word of up to 12 cards shows whole: its cards are drawn smaller when they do not fit.
    tp->rules->playRow->shrinkToFit = true;
    tp->rules->playRow->restScale = Game_Single::Card_Scale;
    PlayerAreaMaster* pam = tp->rules->playerArea;
    // A card pulled up out of the hand and let go over the offer row is not played.
    vm::Node* offerBack = tp->root->Find("OfferRowBack");
    tp->drag->dropped = [pam, offerBack](BaseCard* c, vm::Vec3 at) {
        if (c->cardMas == pam && pam->handHolder->Contains(c) && offerBack && offerBack->ContainsPoint(at.xy()))
            pam->Clicked(c);
    };
    Dress(tp->rules->submitButton, tp->rules->submitButton->label->text, Vec(submit, "pos", {1530, 560}),
          Size(submit, "size", {260, 90}));
    tp->rules->submitButton->color = vm::Color::White();
    Dress(tp->rules->endTurnButton, Str(endTurn, "text", "End Turn"), Vec(endTurn, "pos", {1530, 450}),
          Size(endTurn, "size", {260, 70}));
    Dress(tp->rules->undoButton, Str(undo, "text", "Undo"), Vec(undo, "pos", {1530, 660}), Size(undo, "size", {260, 70}));
    tp->handCardWidth = Num(hand, "cardWidth", 130);
    tp->handWidth = Size(hand, "size", {900, 180}).x;
    tp->jailX = r.layout.jailPos.x;
    tp->jailY = r.layout.jailPos.y;

    // Timeless classics: summary tiles, counter, button, and the view with its row.
    const vm::Vec3 tilesPos = Vec(classics, "tilesPos", {110, 400});
    const float tileStep = Num(classics, "tileStep", 78);
    for (int i = 0; i < r.layout.classicTiles; ++i)
        if (vm::Node* tile = tp->root->Find("ClassicTile" + std::to_string(i)))
            tile->localPosition = tilesPos + vm::Vec3{tileStep * static_cast<float>(i), 0, 0};
    r.classicsCounter->size = {200, 40};
    r.classicsCounter->localPosition = Vec(classics, "counterPos", {200, 330});
    r.classicsCounter->color = parchment;
    Dress(tp->rules->classicsButton, Str(classics, "buttonText", "Classics"), Vec(classics, "buttonPos", {200, 260}), {220, 60});
    auto* view = static_cast<vm::Image*>(r.classicsView);
    view->localPosition = Vec(classics, "viewPos", {960, 540});
    view->size = Size(classics, "viewSize", {1300, 420});
    view->color = vm::Color{30, 30, 36, 235};
    r.classicsRow->size = {view->size.x - 60, 200};
    r.classicsRow->cardWidth = Num(classics, "viewCardWidth", 130);
    Dress(tp->rules->classicsCloseButton, "Close", {0, -view->size.y / 2 + 50, 0}, {200, 60});
    // An empty view says so instead of opening as a blank panel.
    auto* none = view->AddChild<vm::Label>("ClassicsEmpty", Str(classics, "emptyText", "No timeless classics in play yet"), 36);
    none->size = {view->size.x - 80, 60};
    none->localPosition = {0, 20, 0};
    none->color = parchment;
    none->wrap = false;
    none->SetActive(false);
    PersistentCardManager* pcm = tp->rules->classics;
    tp->rules->classics->PersisantViewOpened.Add([pcm, none] { none->SetActive(pcm->persistentList.empty()); });
    tp->rules->classics->markerPos = Vec(classics, "markerPos", {220, 400});
    if (auto it = classics.find("playerColors"); it != classics.end() && it->is_array())
        for (const auto& c : *it) tp->rules->classics->playerColors.push_back(ColorOf(c, vm::Color::Grey()));

    // The dictionary's hardcore notice.
    r.hardcoreText->text = Str(hardcore, "text", "Word already played!");
    r.hardcoreText->size = {900, 70};
    r.hardcoreText->localPosition = Vec(hardcore, "pos", {860, 700});
    r.hardcoreText->color = vm::Color::Red();

    tp->hint = scene.Make<HintMaster>();
    // The prompt line, with its guidance while scoring waits for a decision.
    const vm::Json& prompt = Section(layout, "prompt");
    auto* promptLabel = tp->root->AddChild<vm::Label>("PromptText", "", static_cast<int>(Num(prompt, "fontSize", 26)));
    // Two lines high: a long message (a long name in it) wraps instead of running off the line.
    promptLabel->size = Size(prompt, "size", {1000, 72});
    promptLabel->localPosition = Vec(prompt, "pos", {760, 668});
    promptLabel->color = parchment;
    promptLabel->SetActive(false);
    tp->prompt = scene.Make<PromptTextMaster>(promptLabel);
    tp->prompt->decisionsOpen = [] {
        CardChoiceMaster* cm = CardChoiceMaster::instance();
        return PersonIn(PlayerPhases::Choices) && cm && !cm->CheckAllChoicesMade();
    };
    tp->prompt->decided = [] {
        CardChoiceMaster* cm = CardChoiceMaster::instance();
        PlayerBase* seat = Game_Single::useTutorial ? nullptr : PersonIn(PlayerPhases::Choices);
        return seat && seat->turn && cm && cm->CheckAllChoicesMade();
    };
    tp->prompt->wordEmpty = [pam] {
        PlayerBase* seat = Game_Single::useTutorial ? nullptr : PersonIn(PlayerPhases::Main);
        return seat && seat->turn && pam->heldList.empty();
    };
    tp->prompt->buying = [] {
        PlayerBase* seat = Game_Single::useTutorial ? nullptr : PersonIn(PlayerPhases::Buy);
        if (!seat || !seat->turn) return false;
        // Only while an offer-row card is affordable: those are the highlighted ones.
        const int money = seat->playerStats->currentMoney;
        if (money <= 0 || !DeckMaster::instance) return false;
        for (const BaseCard* c : DeckMaster::instance->displayedCards)
            if (c->cost <= money) return true;
        return false;
    };

    PromptTextMaster* promptLine = tp->prompt;
    InkManager::hooks.explainTargeting = [](const std::string& text) {
        PromptTextMaster* line = PromptTextMaster::instance;
        if (!line) return;
        if (!text.empty())
            line->SetPromptText(text);
        else if (line->Text() == InkManager::removerTargetText)
            line->ClearText();
    };
    pam->hooks.explain = [promptLine](const std::string& text) { promptLine->SetPromptText(text); };
    // The hooks outlive the scene: reached through the current table's prompt line.
    PlayerStats::hooks.outOfMoney = [](PlayerBase* p) {
        if (PromptTextMaster* line = PromptTextMaster::instance) line->SetPromptText(PlayerStats::OutOfMoneyNote(p));
    };
    t.turnMaster->PlayerTurnStartEvent.Add([promptLine](PlayerBase* p) {
        // Only what the table itself said about the last turn; others' prompts stay.
        const std::string& said = promptLine->Text();
        if (said.find("no coins left") != std::string::npos || said.starts_with("Last turn: ")) promptLine->ClearText();
        // A person's last turn says so for the whole turn.
        if (p && !p->ai && GameMaster::instance)
            if (std::string last = GameMaster::instance->LastTurnNote(); !last.empty()) promptLine->SetPromptText(last);
    });

    scene.Make<KeyboardPlay>(pam, tp->rules->submitButton, tp->rules->endTurnButton);
    // The either-or overlay shows its options as the faces' icons.
    r.choices->hooks.effectToIcon = [](CardEffectEnum kind, int amount) {
        return IconMaster::Current().EffectToIcon(kind, amount);
    };

    // Gains fly to their counters as gold symbols.
    FloatingMoneyUI* flights = scene.Make<FloatingMoneyUI>(t.table);
    flights->speed = Num(Section(layout, "flyingGains"), "speed", flights->speed);
    r.applier->hooks.flyingEffect = [flights](CardEffectEnum kind, int, vm::Vec3 from, vm::Node* to) {
        flights->AddFlyingEffect(kind, from, FlightEnd(to, from));
    };

    // The turn cycle: cards made at the turn start get their faces.
    t.turnMaster->PlayerTurnStartEvent.Add([](PlayerBase* p) {
        DressCounters(p);
        DressAllCards();
    });
    // The award's frame and explanation lie above the table's parts, below the overlays.
    r.literary->root->SetAsLastSibling();
    r.literary->root->localPosition = Vec(Section(layout, "literaryAward"), "pos", r.literary->root->localPosition);
    // What happened to the award, said where the player looks.
    r.literary->AwardNews.Add([promptLine](const std::string& news) { promptLine->SetPromptText(news); });
    // The choice overlays, zoom view and wild letters.
    BuildTableOverlays(scene, t.table);
    // The deck and discard views.
    tp->cardBrowser = MassCardDisplayer::instance ? MassCardDisplayer::instance : scene.Make<MassCardDisplayer>(t.table);
    for (PlayerBase* p : t.gameMaster ? t.gameMaster->allPlayers : std::vector<PlayerBase*>{})
        UseCardBrowser(p, tp->cardBrowser);

    // What the icons mean, from the rules button.
    const vm::Json& glossary = Section(layout, "glossary");
    auto* gloss = scene.Make<AbilityGlossary>(t.table, Strings(glossary, "cards"));
    tp->glossaryButton = MakeButton(tp->root, "GlossaryButton", Str(glossary, "buttonText", "Rules"),
                                    Vec(glossary, "buttonPos", {200, 190}), Size(glossary, "buttonSize", {220, 60}));
    tp->glossaryButton->onClick.Add([gloss] { gloss->ToggleGlossary(true); });
    return tp;
}
