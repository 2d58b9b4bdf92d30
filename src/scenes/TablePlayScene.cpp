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
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "cards/PlayerDeck.h"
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
#include "table_ui/PromptTextMaster.h"
#include "game/InkManager.h"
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

// The scoring pipeline, its effect applier and the choice resolver, joined to the play area,
// the timeless classics, the jails and the trash.
void WireScoring(vm::Scene& scene, TablePlay* tp) {
    CardStatsCounter* counter = CardStatsCounter::instance ? CardStatsCounter::instance : scene.Make<CardStatsCounter>();
    ScoringMaster* applier = ScoringMaster::instnace() ? ScoringMaster::instnace() : scene.Make<ScoringMaster>();
    CardChoiceMaster* choices = CardChoiceMaster::instance() ? CardChoiceMaster::instance() : scene.Make<CardChoiceMaster>();
    PlayerAreaMaster* pam = tp->playerArea;
    PersistentCardManager* pcm = tp->classics;
    TrashMaster* trash = tp->trash;
    vm::Button* endTurn = tp->endTurnButton;
    auto clearHighlights = [](BaseCard* c) {
        if (EffectUIText* lines = EffectUIText::For(c)) lines->ClearAllHighlights();
    };

    counter->hooks.persistentCards = [pcm] { return pcm->persistentList; };
    counter->hooks.setButtonText = [pam](int look) { pam->SetButtonText(look); };
    counter->hooks.showEndTurnButton = [endTurn](bool b) { endTurn->SetActive(b); };
    counter->hooks.playAreaCards = [pam] { return pam->heldList; };
    counter->hooks.removeFromPlayArea = [pam](BaseCard* c) { std::erase(pam->heldList, c); };
    counter->hooks.removeFromPersistent = [pcm](BaseCard* c) { pcm->RemovePersistentCard(c); };
    counter->hooks.clearAllHighlights = clearHighlights;

    applier->hooks.persistentCards = [pcm] { return pcm->persistentList; };
    applier->hooks.persistentCardPos = [pcm](BaseCard* c) { return pcm->GetCardPos(c); };

    choices->hooks.jailedCard = [](PlayerBase* p) -> BaseCard* {
        return p && p->jailManager ? p->jailManager->currentCard : nullptr;
    };
    choices->hooks.jailAddCard = [](PlayerBase* p, BaseCard* c) {
        if (p && p->jailManager) p->jailManager->AddCard(c);
    };
    choices->hooks.trashCard = [trash](BaseCard* c) { trash->AddCard(c); };
    choices->hooks.playAreaResetHand = [pam] { pam->ResetHand(); };
    choices->hooks.changeValueText = [pam](int money, int prestige) { pam->ChangeValueText(money, prestige); };
    choices->hooks.persistentClearOutlines = [pcm] { pcm->ClearOutlines(); };
    choices->hooks.persistentHighlight = [pcm](BaseCard* c) { pcm->HightlightCard(c); };
    choices->hooks.clearHighlights = clearHighlights;
    choices->hooks.highlightEffect = [](BaseCard* c, const BaseCardEffect* e, vm::Color colour) {
        if (EffectUIText* lines = EffectUIText::For(c)) lines->HighlightEffect(e, true, colour);
    };

    pam->hooks.scoreCards = [counter](const std::vector<BaseCard*>& word) { counter->ScoreCards(word); };
    pam->hooks.calculateMoney = [choices](const std::vector<BaseCard*>& cards) { choices->CalculateMoney(cards); };
    pam->hooks.checkAllChoicesMade = [choices] { return choices->CheckAllChoicesMade(); };
    pam->hooks.finishChoices = [choices] { choices->FinishChocies(); };
    pam->hooks.clearChoiceOutlines = [choices] { choices->UndoChoices(); };
    pam->hooks.restoreChoiceHolders = [choices] { choices->ResetOnlyCardMas(); };
    pam->hooks.checkThemeEffect = [](const BaseCardEffect& e, const BaseCard* card, const std::vector<BaseCard*>& set) {
        auto* c = const_cast<BaseCard*>(card);
        const bool isOr = !c->orEffects.empty() && &e >= static_cast<const BaseCardEffect*>(&c->orEffects.front()) &&
                          &e <= static_cast<const BaseCardEffect*>(&c->orEffects.back());
        ScoringEffect se(c, const_cast<BaseCardEffect*>(&e), isOr);
        return CardStatsCounter::CheckThemeEffect(se, set, card->owner);
    };
    pcm->hooks.restoreChoiceCards = [choices] { choices->ResetCards(); };
}

// Cards made before the table's parts existed get their pictures hit-tested and their faces' text.
void DressCard(BaseCard* c) {
    if (!c || !c->cardImage) return;
    c->cardImage->raycastTarget = true;
    EffectUIText::DressFace(c);
}

void DressAllCards() {
    if (!CardPool::instance) return;
    for (BaseCard* c : CardPool::instance->AllMade()) DressCard(c);
}
}  // namespace

// Each counter of a seat gets its icon, so a player can tell coins from prestige at a glance.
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
    }
    if (InkManager* ink = seat->inkManager.get()) {
        for (vm::Label* l : {ink->inkText, ink->removerText})
            if (l) l->color = vm::Color{244, 234, 208, 255};
        for (auto [img, picture] : {std::pair{ink->inkImg, icons.inkSprite}, std::pair{ink->removerImg, icons.inkRemover}})
            if (img && !picture.empty()) {
                img->picture = picture;
                img->color = vm::Color::White();
            }
    }
}

// The seat's deck and discard buttons open their piles in the card browser.
static void UseCardBrowser(PlayerBase* seat, MassCardDisplayer* browser) {
    if (!browser || !seat->playerDeck) return;
    seat->playerDeck->showCardBrowser = [browser](const std::vector<BaseCard*>& cards, const std::string& title,
                                                  std::function<void()> closed) {
        browser->DisplayCards(cards, std::move(closed), title);
    };
}

void TablePlay::SetUpSeat(PlayerBase* seat) {
    if (!seat || seatsSetUp.count(seat)) return;
    seatsSetUp.insert(seat);
    DressAllCards();
    if (HandHolder* hand = seat->handMaster->holder) {
        hand->clickOnDragPastThreshold = true;
        hand->cardWidth = handCardWidth;
        hand->size.x = handWidth;
    }
    PlayerAreaMaster* pam = playerArea;
    seat->handMaster->addToPlayArea = [pam](BaseCard* c) { pam->AddCard(c); };
    UseCardBrowser(seat, cardBrowser);

    if (!seat->jailManager) {
        seat->jailManager = std::make_shared<JailCardManager>(seat, seat->seatRoot, vm::Vec3{jailX, jailY, 0});
    }
    JailCardManager* jail = seat->jailManager.get();
    DeckMaster* dm = deckMaster;
    seat->EventPhaseChanged.Add([dm](PlayerPhases p) { dm->PhaseChanged(p); }, dm, "PhaseChanged");
    seat->EventPhaseChanged.Add([jail](PlayerPhases p) { jail->ChangedPhase(p); }, jail, "ChangedPhase");
    TablePlay* self = this;
    seat->EventPhaseChanged.Add(
        [self](PlayerPhases p) {
            // The undo button serves while choices are being made.
            if (self->undoButton) self->undoButton->SetActive(p == PlayerPhases::Choices);
        },
        self, "UndoButton");
    seat->playerStats->EventMoneyChanged.Add([dm](int m) { dm->OutlineCards(m); }, dm, "OutlineCards");
    DressCounters(seat);
    seat->playerStats->EventMoneyChanged.Add([jail](int m) { jail->MoneyChanged(m); }, jail, "MoneyChanged");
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

    TablePlay* tp = scene.Make<TablePlay>();
    TablePlay* self = tp;
    tp->root = t.table->AddChild<vm::Node>("TablePlay");
    // Drawn first: the table's own panels and overlays lie above it.
    tp->root->SetSiblingIndex(0);
    auto* background = tp->root->AddChild<vm::Image>("TableBackground");
    background->size = {static_cast<float>(vm::Screen::width), static_cast<float>(vm::Screen::height)};
    background->localPosition = {background->size.x / 2, background->size.y / 2, 0};
    background->color = Col(Section(layout, "background"), "color", {46, 74, 58, 255});
    background->raycastTarget = false;

    // Input.
    tp->touch = scene.Make<TouchMaster>(scene.root());
    tp->touch->dragThreshold = Num(input, "dragThreshold", 12);
    tp->drag = scene.Make<DragMaster>();
    tp->drag->thresholdCheck = Num(input, "thresholdCheck", 150);

    // Offer row and supply.
    auto* offerBack = tp->root->AddChild<vm::Image>("OfferRowBack");
    tp->offerRow = tp->root->AddChild<DeckCardHolder>("OfferRow");
    tp->offerRow->localPosition = Vec(offer, "pos", {860, 920});
    tp->offerRow->size = Size(offer, "size", {940, 180});
    tp->offerRow->cardWidth = Num(offer, "cardWidth", 130);
    tp->offerRow->clickOnDragPastThreshold = false;
    offerBack->localPosition = tp->offerRow->localPosition;
    offerBack->size = {tp->offerRow->size.x + 20, tp->offerRow->size.y + 20};
    offerBack->color = Col(play, "backColor", {36, 58, 46, 255});
    offerBack->raycastTarget = false;
    tp->deckMaster = scene.Make<DeckMaster>(*t.cardPool, tp->offerRow, tp->root);
    tp->deckMaster->discardPos = Vec(offer, "discardPos", {1560, 930});
    tp->sweepButton = MakeButton(tp->root, "SweepButton", Str(sweep, "text", "Sweep"), Vec(sweep, "pos", {1420, 1030}),
                                 Size(sweep, "size", {200, 60}));
    tp->sweepButton->interactable = false;
    tp->deckMaster->sweepButton = tp->sweepButton;
    DeckMaster* dm = tp->deckMaster;
    tp->sweepButton->onClick.Add([dm] {
        if (dm->canSweep) dm->SweepDisplayed();
    });

    // Play area.
    auto* playBack = tp->root->AddChild<vm::Image>("PlayAreaBack");
    tp->playRow = tp->root->AddChild<HandHolder>("PlayArea");
    tp->playRow->localPosition = Vec(play, "pos", {860, 520});
    tp->playRow->size = Size(play, "size", {1100, 200});
    tp->playRow->cardWidth = Num(play, "cardWidth", 130);
    tp->playRow->clickOnDragPastThreshold = true;
    playBack->localPosition = tp->playRow->localPosition;
    playBack->size = {tp->playRow->size.x + 20, tp->playRow->size.y + 20};
    playBack->color = Col(play, "backColor", {36, 58, 46, 255});
    playBack->raycastTarget = false;
    tp->playerArea = scene.Make<PlayerAreaMaster>(tp->playRow);
    PlayerAreaMaster* pam = tp->playerArea;
    // A card pulled up out of the hand and let go over the offer row is not played.
    tp->drag->dropped = [pam, offerBack](BaseCard* c, vm::Vec3 at) {
        if (c->cardMas == pam && pam->handHolder->Contains(c) && offerBack->ContainsPoint(at.xy())) pam->Clicked(c);
    };
    tp->submitButton = MakeButton(tp->root, "SubmitButton", pam->submitTexts[0], Vec(submit, "pos", {1530, 560}),
                                  Size(submit, "size", {260, 90}));
    tp->submitButton->color = vm::Color::White();
    pam->submitButton = tp->submitButton;
    tp->submitButton->onClick.Add([pam] { pam->SubmitWord(); });
    tp->endTurnButton = MakeButton(tp->root, "EndTurnButton", Str(endTurn, "text", "End Turn"),
                                   Vec(endTurn, "pos", {1530, 450}), Size(endTurn, "size", {260, 70}));
    pam->endTurnButton = tp->endTurnButton;
    tp->endTurnButton->onClick.Add([] {
        if (TurnMaster::instance) TurnMaster::instance->PlayerTurnEnd();
    });
    tp->undoButton = MakeButton(tp->root, "UndoButton", Str(undo, "text", "Undo"), Vec(undo, "pos", {1530, 660}),
                                Size(undo, "size", {260, 70}));
    pam->undoButton = tp->undoButton;
    tp->undoButton->onClick.Add([pam] { pam->Undo(); });
    tp->undoButton->SetActive(false);
    tp->handCardWidth = Num(hand, "cardWidth", 130);
    tp->handWidth = Size(hand, "size", {900, 180}).x;
    tp->jailX = Vec(jail, "pos", {200, 640}).x;
    tp->jailY = Vec(jail, "pos", {200, 640}).y;

    // Trash.
    vm::Node* trashNode = tp->root->AddChild<vm::Node>("Trash");
    trashNode->SetActive(false);
    tp->trash = scene.Make<TrashMaster>(trashNode);

    // Timeless classics: summary tiles, counter, button, and the view with its row.
    std::vector<PersistantImage*> tiles;
    const vm::Vec3 tilesPos = Vec(classics, "tilesPos", {110, 400});
    const float tileStep = Num(classics, "tileStep", 78);
    const int tileCount = static_cast<int>(Num(classics, "tileCount", 4));
    for (int i = 0; i < tileCount; ++i) {
        auto* tile = tp->root->AddChild<PersistantImage>("ClassicTile" + std::to_string(i));
        tile->localPosition = tilesPos + vm::Vec3{tileStep * static_cast<float>(i), 0, 0};
        tiles.push_back(tile);
    }
    auto* counter = tp->root->AddChild<vm::Label>("ClassicsCounter", "", 30);
    counter->size = {200, 40};
    counter->localPosition = Vec(classics, "counterPos", {200, 330});
    counter->color = parchment;
    tp->classicsButton = MakeButton(tp->root, "ClassicsButton", Str(classics, "buttonText", "Classics"),
                                    Vec(classics, "buttonPos", {200, 260}), {220, 60});
    // On the table itself, so that opening it can draw it over everything else.
    auto* view = t.table->AddChild<vm::Image>("ClassicsView");
    view->localPosition = Vec(classics, "viewPos", {960, 540});
    view->size = Size(classics, "viewSize", {1300, 420});
    view->color = vm::Color{30, 30, 36, 235};
    auto* viewRow = view->AddChild<HandHolder>("ClassicsRow");
    viewRow->size = {view->size.x - 60, 200};
    viewRow->localPosition = {0, 20, 0};
    viewRow->cardWidth = Num(classics, "viewCardWidth", 130);
    tp->classicsCloseButton = MakeButton(view, "ClassicsClose", "Close", {0, -view->size.y / 2 + 50, 0}, {200, 60});
    view->SetActive(false);
    tp->classics = scene.Make<PersistentCardManager>(view, viewRow, tiles, counter);
    tp->classics->markerPos = Vec(classics, "markerPos", {220, 400});
    if (auto it = classics.find("playerColors"); it != classics.end() && it->is_array())
        for (const auto& c : *it) tp->classics->playerColors.push_back(ColorOf(c, vm::Color::Grey()));
    PersistentCardManager* pcm = tp->classics;
    tp->classicsButton->onClick.Add([pcm] { pcm->ViewPersistantCards(); });
    tp->classicsCloseButton->onClick.Add([pcm] { pcm->Cancel(); });

    // Dictionary and its hardcore notice.
    auto* hardcoreText =
        tp->root->AddChild<vm::Label>("HardCoreText", Str(hardcore, "text", "Word already played!"), 48);
    hardcoreText->size = {900, 70};
    hardcoreText->localPosition = Vec(hardcore, "pos", {860, 700});
    hardcoreText->color = vm::Color::Red();
    tp->hardcoreFlash = scene.Make<vm::HardCoreTextFlash>(hardcoreText);
    const std::string dictAsset = Str(layout, "dictionary", "words/dict.txt");
    auto dictBytes = vm::Files::ReadAsset(dictAsset);
    if (!dictBytes) vm::Log::Error("Dictionary word list missing: " + dictAsset + "; every word will be refused");
    tp->dict = scene.Make<vm::DictMaster>(dictBytes.value_or(std::vector<uint8_t>{}), Game_Rules::HardcoreEnabled,
                                          tp->hardcoreFlash);

    tp->hint = scene.Make<HintMaster>();
    WireScoring(scene, tp);
    // The prompt line, with its guidance while scoring waits for a decision.
    const vm::Json& prompt = Section(layout, "prompt");
    auto* promptLabel = tp->root->AddChild<vm::Label>("PromptText", "", static_cast<int>(Num(prompt, "fontSize", 26)));
    promptLabel->size = Size(prompt, "size", {960, 40});
    promptLabel->localPosition = Vec(prompt, "pos", {760, 650});
    promptLabel->color = parchment;
    promptLabel->wrap = false;
    promptLabel->SetActive(false);
    tp->prompt = scene.Make<PromptTextMaster>(promptLabel);
    tp->prompt->decisionsOpen = [] {
        PlayerBase* seat = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
        CardChoiceMaster* cm = CardChoiceMaster::instance();
        return seat && !seat->ai && seat->currentPhase == PlayerPhases::Choices && cm && !cm->CheckAllChoicesMade();
    };

    PromptTextMaster* promptLine = tp->prompt;
    pam->hooks.explain = [promptLine](const std::string& text) { promptLine->SetPromptText(text); };
    // The hooks outlive the scene: reached through the current table's prompt line.
    PlayerStats::hooks.outOfMoney = [](PlayerBase* p) {
        if (PromptTextMaster* line = PromptTextMaster::instance) line->SetPromptText(PlayerStats::OutOfMoneyNote(p));
    };
    if (t.turnMaster)
        t.turnMaster->PlayerTurnStartEvent.Add([promptLine](PlayerBase*) {
            // Only what the table itself said about the last turn; others' prompts stay.
            if (promptLine->Text().find("no coins left") != std::string::npos) promptLine->ClearText();
        });

    scene.Make<KeyboardPlay>(pam, tp->submitButton, tp->endTurnButton);

    // Gains fly to their counters as gold symbols.
    FloatingMoneyUI* flights = scene.Make<FloatingMoneyUI>(t.table);
    flights->speed = Num(Section(layout, "flyingGains"), "speed", flights->speed);
    if (ScoringMaster* applier = ScoringMaster::instnace())
        applier->hooks.flyingEffect = [flights](CardEffectEnum kind, int, vm::Vec3 from, vm::Node* to) {
            flights->AddFlyingEffect(kind, from, to ? to->position() : from);
        };

    // The turn cycle.
    if (t.gameMaster) {
        if (!t.gameMaster->hooks.createAllCards) t.gameMaster->hooks.createAllCards = [dm] { dm->CreateAllCards(); };
        GameMaster* gm = t.gameMaster;
        if (!gm->hooks.seatMade) gm->hooks.seatMade = [self](PlayerBase* p) { self->SetUpSeat(p); };
        t.gameMaster->GameCreated.Add([self, gm] {
            for (PlayerBase* p : gm->allPlayers) self->SetUpSeat(p);
        });
    }
    if (t.turnMaster) {
        TurnMaster* tm = t.turnMaster;
        if (!tm->hooks.clearPlayArea) tm->hooks.clearPlayArea = [pam] { pam->ClearCards(); };
        if (!tm->hooks.consumeTouch)
            tm->hooks.consumeTouch = [] {
                if (TouchMaster::instance) TouchMaster::instance->EatNextClick();
            };
        tm->PlayerTurnStartEvent.Add([self](PlayerBase* p) {
            self->SetUpSeat(p);
            DressCounters(p);
            DressAllCards();
            self->deckMaster->TurnStart(p);
        });
        tm->EndTurnEvent.Add([pam, pcm] {
            pam->EndTurn();
            pcm->EndTurn();
        });
    }
    // The choice overlays, zoom view, wild letters, ink and literary award.
    BuildTableOverlays(scene, t.table);
    // The deck and discard views.
    tp->cardBrowser = scene.Make<MassCardDisplayer>(t.table);
    for (PlayerBase* p : tp->seatsSetUp) UseCardBrowser(p, tp->cardBrowser);

    // What the icons mean, from the rules button.
    const vm::Json& glossary = Section(layout, "glossary");
    auto* gloss = scene.Make<AbilityGlossary>(t.table, Strings(glossary, "cards"));
    tp->glossaryButton = MakeButton(tp->root, "GlossaryButton", Str(glossary, "buttonText", "Rules"),
                                    Vec(glossary, "buttonPos", {200, 190}), Size(glossary, "buttonSize", {220, 60}));
    tp->glossaryButton->onClick.Add([gloss] { gloss->ToggleGlossary(true); });
    return tp;
}
