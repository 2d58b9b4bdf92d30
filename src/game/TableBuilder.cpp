/*
 * Assembles the rules objects of one table into a scene and joins them with callbacks, so that
 * parts made apart can call one another. The work runs in two stages: the spine makes the log,
 * card pool, turn cycle, seats and saving, and the play stage adds rows, buttons, dictionary and
 * scoring on top, then fills the hooks of both. Seats come later, when a game is created or a turn
 * starts, and are then tied to the deck, the jail and the undo button. Before a game starts, the
 * finished table is checked for missing parts and hooks, and one with gaps is refused.
 */
#include "game/TableBuilder.h"

#include "replay/ReplayMaster.h"

#include <string>

#include "cards/BaseCard.h"
#include "cards/CardCatalogue.h"
#include "cards/CardPool.h"
#include "cards/DeckCardHolder.h"
#include "cards/DeckMaster.h"
#include "cards/HandHolder.h"
#include "cards/HandMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistantImage.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/TrashMaster.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/InkManager.h"
#include "game/LiteraryMaster.h"
#include "game/LoadMaster.h"
#include "game/LogMaster.h"
#include "game/MoveRecord.h"
#include "game/PlayerStats.h"
#include "game/SaveMaster.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/PartName.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scoring/CardChoiceMaster.h"
#include "scoring/CardStatsCounter.h"
#include "scoring/ScoringEffect.h"
#include "scoring/ScoringMaster.h"
#include "words/DictMaster.h"
#include "words/WordSettings.h"
#include "words/HardCoreTextFlash.h"

namespace {
// Every part the table makes is named here, and only here (platform/PartName.h): the name is set
// at once, so the parts made after it reach it, and cleared just before the part goes.
template <class T>
T* Named(vm::Scene& scene, T* part) {
    scene.Make<vm::PartName<T>>(part);
    return part;
}

vm::Button* MakeButton(vm::Node* parent, const char* name, const std::string& caption) {
    auto* b = parent->AddChild<vm::Button>(name, caption);
    b->raycastTarget = true;
    return b;
}

// Computer seats keep their ink themselves; a human seat's ink is its ink manager.
void AttachInk(PlayerBase* p) {
    // Runs when a game is created and again at each turn start, so InkManager::Attach meets the
    // same human seat repeatedly. A null seat is passed over.
    if (p && !p->ai) InkManager::Attach(p);
}

// The scoring pipeline, its effect applier and the choice resolver, joined to the play area, the
// timeless classics, the jails, the trash and the seats' ink.
void WireScoring(vm::Scene& scene, RulesTable& t) {
    // An instance the thread already has is taken over instead of doubled, and then keeps the name
    // it has; a newly made one is named here. The same choice is made for the two parts below.
    t.counter = CardStatsCounter::instance ? CardStatsCounter::instance : Named(scene, scene.Make<CardStatsCounter>());
    t.applier = ScoringMaster::instnace() ? ScoringMaster::instnace() : Named(scene, scene.Make<ScoringMaster>());
    t.choices = CardChoiceMaster::instance() ? CardChoiceMaster::instance() : Named(scene, scene.Make<CardChoiceMaster>());
    // The hooks below capture these plain pointers by value, not the table record. They read them
    // now, so the play area, classics, trash and end-turn button must exist before this function
    // runs, and must still exist whenever a hook is called.
    CardStatsCounter* counter = t.counter;
    ScoringMaster* applier = t.applier;
    CardChoiceMaster* choices = t.choices;
    PlayerAreaMaster* pam = t.playerArea;
    PersistentCardManager* pcm = t.classics;
    TrashMaster* trash = t.trash;
    vm::Button* endTurn = t.endTurnButton;

    counter->hooks.persistentCards = [pcm] { return pcm->persistentList; };
    counter->hooks.setButtonText = [pam](int look) { pam->SetButtonText(look); };
    counter->hooks.showEndTurnButton = [endTurn](bool b) { endTurn->SetActive(b); };
    // The lambda returns by value, so the counter works on a copy of the row. Removing a card from
    // that copy would change nothing on the table, which is why removal has a hook of its own
    // below.
    counter->hooks.playAreaCards = [pam] { return pam->heldList; };
    // Takes out all entries equal to the card and does nothing when it is not in the row. It edits
    // the list directly, without a call to a method of the play area.
    counter->hooks.removeFromPlayArea = [pam](BaseCard* c) { std::erase(pam->heldList, c); };
    counter->hooks.removeFromPersistent = [pcm](BaseCard* c) { pcm->RemovePersistentCard(c); };

    applier->hooks.persistentCards = [pcm] { return pcm->persistentList; };
    applier->hooks.persistentCardPos = [pcm](BaseCard* c) { return pcm->GetCardPos(c); };
    // The ink hooks pass over a null seat or one without an ink manager. Since AttachInk skips
    // computer seats, their ink is not counted by this route; see computerInkCount in
    // BuildRulesPlay.
    applier->hooks.addInk = [](PlayerBase* p, int n) {
        if (p && p->inkManager) p->inkManager->AddInk(n);
    };
    applier->hooks.addInkRemover = [](PlayerBase* p, int n) {
        if (p && p->inkManager) p->inkManager->AddInkRemover(n);
    };
    applier->hooks.removeInk = [](PlayerBase* p, int n) {
        if (p && p->inkManager) p->inkManager->RemoveInk(n);
    };
    // Null when the seat has no ink manager, so the caller must be ready for a seat without an ink
    // text. The hook below answers the same way.
    applier->hooks.inkText = [](PlayerBase* p) -> vm::Node* {
        return p && p->inkManager ? p->inkManager->inkText : nullptr;
    };
    applier->hooks.removerText = [](PlayerBase* p) -> vm::Node* {
        return p && p->inkManager ? p->inkManager->removerText : nullptr;
    };

    // Null means either an empty jail or a seat without one; the resolver cannot tell the two
    // apart from this answer.
    choices->hooks.jailedCard = [](PlayerBase* p) -> BaseCard* {
        return p && p->jailManager ? p->jailManager->currentCard : nullptr;
    };
    // A card offered to a seat without a jail manager is dropped here with no report back, so the
    // seat has to pass through SetUpSeat first.
    choices->hooks.jailAddCard = [](PlayerBase* p, BaseCard* c) {
        if (p && p->jailManager) p->jailManager->AddCard(c);
    };
    choices->hooks.trashCard = [trash](BaseCard* c) { trash->AddCard(c); };
    choices->hooks.playAreaResetHand = [pam] { pam->ResetHand(); };
    choices->hooks.changeValueText = [pam](int money, int prestige) { pam->ChangeValueText(money, prestige); };
    choices->hooks.persistentClearOutlines = [pcm] { pcm->ClearOutlines(); };
    choices->hooks.persistentHighlight = [pcm](BaseCard* c) { pcm->HightlightCard(c); };

    // These hooks run the other way: the play area hands its word to the counter, and asks the
    // resolver to work out money, to tell whether the choices are complete, and to finish or undo
    // them.
    pam->hooks.scoreCards = [counter](const std::vector<BaseCard*>& word) { counter->ScoreCards(word); };
    pam->hooks.calculateMoney = [choices](const std::vector<BaseCard*>& cards) { choices->CalculateMoney(cards); };
    pam->hooks.checkAllChoicesMade = [choices] { return choices->CheckAllChoicesMade(); };
    pam->hooks.finishChoices = [choices] { choices->FinishChocies(); };
    pam->hooks.clearChoiceOutlines = [choices] { choices->UndoChoices(); };
    pam->hooks.restoreChoiceHolders = [choices] { choices->ResetOnlyCardMas(); };
    pam->hooks.checkThemeEffect = [](const BaseCardEffect& e, const BaseCard* card, const std::vector<BaseCard*>& set) {
        auto* c = const_cast<BaseCard*>(card);
        // Recognises an or-effect by its address: with three entries in orEffects, a reference to
        // the second lies between the first and the last and gives true, while an effect kept in
        // another list lies outside and gives false. The caller must therefore pass a reference to
        // the card's own effect, because a copy would count as an ordinary one.
        const bool isOr = !c->orEffects.empty() && &e >= static_cast<const BaseCardEffect*>(&c->orEffects.front()) &&
                          &e <= static_cast<const BaseCardEffect*>(&c->orEffects.back());
        ScoringEffect se(c, const_cast<BaseCardEffect*>(&e), isOr);
        // The theme is judged for the card's owner, not for the seat whose turn it is.
        return CardStatsCounter::CheckThemeEffect(se, set, card->owner);
    };
    pcm->hooks.restoreChoiceCards = [choices] { choices->ResetCards(); };
}

}  // namespace

// Reached from the seatMade hook, from GameCreated and from each turn start, so the set of
// finished seats turns later calls into no-ops and keeps the subscriptions single. It reads the
// play area, deck master and undo button, so BuildRulesPlay has to come first. The seat's hand
// master and stats must exist too, as they are used without a check.
void RulesTable::SetUpSeat(PlayerBase* seat) {
    if (!seat || seatsSetUp.count(seat)) return;
    seatsSetUp.insert(seat);
    PlayerAreaMaster* pam = playerArea;
    seat->handMaster->addToPlayArea = [pam](BaseCard* c) { pam->AddCard(c); };
    // A jail the seat already has is kept. The subscriptions below hold a raw pointer to it, so
    // the seat must go on owning this same jail for as long as its events can fire.
    if (!seat->jailManager) seat->jailManager = std::make_shared<JailCardManager>(seat, seat->seatRoot, layout.jailPos);
    JailCardManager* jail = seat->jailManager.get();
    DeckMaster* dm = deckMaster;
    seat->EventPhaseChanged.Add([dm](PlayerPhases p) { dm->PhaseChanged(p); }, dm, "PhaseChanged");
    seat->EventPhaseChanged.Add([jail](PlayerPhases p) { jail->ChangedPhase(p); }, jail, "ChangedPhase");
    vm::Button* undo = undoButton;
    seat->EventPhaseChanged.Add(
        [undo](PlayerPhases p) {
            // Undo serves while choices are being made.
            if (undo) undo->SetActive(p == PlayerPhases::Choices);
        },
        this, "UndoButton");
    // One change of money reaches both places a card can be bought from: at 5 the deck master gets
    // OutlineCards(5) and the jail gets MoneyChanged(5).
    seat->playerStats->EventMoneyChanged.Add([dm](int m) { dm->OutlineCards(m); }, dm, "OutlineCards");
    seat->playerStats->EventMoneyChanged.Add([jail](int m) { jail->MoneyChanged(m); }, jail, "MoneyChanged");
    // Raised last, so that listeners find the seat with its jail and subscriptions in place.
    SeatSetUp.Invoke(seat);
}

// Collects the names of all gaps instead of stopping at the first, so one failed start reports
// everything. Hooks are looked at only when the part that carries them is there: a null game
// master adds one entry, not four.
std::vector<std::string> RulesTable::Missing() const {
    std::vector<std::string> missing;
    auto need = [&missing](bool have, const char* what) {
        if (!have) missing.emplace_back(what);
    };
    // Holding the pointer is not enough: the part must also be the thread's current instance,
    // because other code reaches it by that name. If another object has taken over the name, the
    // part counts as missing.
    need(gameMaster && GameMaster::instance == gameMaster, "game master");
    need(turnMaster && TurnMaster::instance == turnMaster, "turn master");
    need(deckMaster && DeckMaster::instance == deckMaster, "offer row and supply");
    need(playerArea && PlayerAreaMaster::instance == playerArea, "play area");
    need(dict && vm::DictMaster::instnace == dict, "dictionary check");
    need(counter && applier && choices, "scoring");
    need(trash && classics && literary, "trash, timeless classics and literary award");
    need(replay && ReplayMaster::instance == replay, "turn recorder");
    if (gameMaster) {
        need(static_cast<bool>(gameMaster->hooks.createAllCards), "supply of a new game");
        need(static_cast<bool>(gameMaster->hooks.seatMade), "seat set-up of a resumed game");
        // Neither builder in this code fills makeComputerSeat, so it has to be set from elsewhere
        // before StartRulesTable, or the table is refused.
        need(static_cast<bool>(gameMaster->hooks.makeComputerSeat), "computer seats");
    }
    if (turnMaster) need(static_cast<bool>(turnMaster->hooks.clearPlayArea), "end-of-turn clearing of the play area");
    if (choices) {
        need(static_cast<bool>(choices->hooks.jailedCard) && static_cast<bool>(choices->hooks.jailAddCard), "jails");
        need(static_cast<bool>(choices->hooks.trashCard), "trash of trashed cards");
    }
    // One entry stands for four hooks. WireScoring sets the first three and BuildRulesPlay sets
    // computerInkCount after it, so wiring the scoring alone does not satisfy this check.
    if (applier)
        need(applier->hooks.addInk && applier->hooks.addInkRemover && applier->hooks.removeInk &&
                 applier->hooks.computerInkCount,
             "ink of human and computer seats");
    if (playerArea) {
        // scoreCards comes from WireScoring and worldSpelt from BuildRulesPlay, so this entry also
        // shows when only one of the two has been done.
        need(playerArea->hooks.scoreCards && playerArea->hooks.worldSpelt, "scoring and the literary award of words");
        need(playerArea->hooks.checkAllChoicesMade && playerArea->hooks.finishChoices &&
                 playerArea->hooks.calculateMoney,
             "choices of a scored word");
    }
    return missing;
}

// Leaves the play members of the record null; a table in this state fails Missing until
// BuildRulesPlay has run. The layout is copied into the record because the second stage and
// SetUpSeat read it later.
RulesTable* BuildRulesSpine(vm::Scene& scene, const TableLayout& layout) {
    auto* t = scene.Make<RulesTable>();
    t->layout = layout;
    t->table = scene.root()->AddChild<vm::Node>("Table");
    vm::Node* seats = t->table->AddChild<vm::Node>("Seats");

    // An inactive parent keeps the log label below it from showing; LogMaster is given that label
    // along with the content node of the log view.
    vm::Node* templates = t->table->AddChild<vm::Node>("Templates");
    templates->SetActive(false);
    t->logTextPre = templates->AddChild<vm::Label>("LogTextPre", "", layout.logFontSize);
    t->logTextPre->size = {400, 600};
    t->logTextPre->align = vm::TextAlign::Left;
    // The log scrolls in its own clipped view; the newest block shows.
    t->logView = t->table->AddChild<vm::ScrollView>("LogPanel");
    t->logView->localPosition = {1700, 600, 0};
    t->logView->size = {400, 600};
    t->logView->raycastTarget = true;
    t->logMaster = Named(scene, scene.Make<LogMaster>(t->logView->content, t->logTextPre));
    t->logMaster->scrollView = t->logView;

    const CardCatalogue& catalogue = CardCatalogue::Main();
    // Made in this stage because BuildRulesPlay dereferences it to make the deck master.
    t->cardPool = Named(scene, scene.Make<CardPool>(catalogue, t->table, layout.supplyPos));
    t->turnMaster = Named(scene, scene.Make<TurnMaster>(t->table));
    t->gameMaster = Named(scene, scene.Make<GameMaster>(seats, layout.seats, catalogue.seatBasicCards));

    t->saveMaster = Named(scene, scene.Make<SaveMaster>());
    t->loadMaster = Named(scene, scene.Make<LoadMaster>());
    t->moves = Named(scene, scene.Make<MoveRecorder>());
    // Both hooks are set or neither is: a table that does not save has no local save to delete.
    // Missing does not ask for them, so such a table still counts as complete.
    if (layout.saveEveryTurn) {
        SaveMaster* saver = t->saveMaster;
        t->turnMaster->hooks.saveGame = [saver](bool endedSeatWasComputer) { saver->Save(endedSeatWasComputer); };
        t->turnMaster->hooks.deleteLocalSave = [saver] { saver->DeleteLocalSave(); };
    }
    return t;
}

// Order matters throughout: a part is made before the button, hook or subscription that captures
// its pointer. Several callbacks keep the address of the table record itself, so it must stay
// where it is and outlive the game and turn events.
void BuildRulesPlay(vm::Scene& scene, RulesTable& t) {
    RulesTable* self = &t;
    t.playRoot = t.table->AddChild<vm::Node>("TablePlay");
    // Drawn first: the table's own panels and overlays lie above it.
    t.playRoot->SetSiblingIndex(0);

    // Offer row and supply.
    t.offerRow = t.playRoot->AddChild<DeckCardHolder>("OfferRow");
    t.offerRow->localPosition = {860, 920, 0};
    t.offerRow->size = {940, 180};
    t.offerRow->cardWidth = 130;
    t.offerRow->clickOnDragPastThreshold = false;
    t.deckMaster = Named(scene, scene.Make<DeckMaster>(*t.cardPool, t.offerRow, t.playRoot));
    DeckMaster* dm = t.deckMaster;
    t.sweepButton = MakeButton(t.playRoot, "SweepButton", "Sweep");
    // The button starts switched off and this builder does not switch it on; the deck master
    // receives it on the next line.
    t.sweepButton->interactable = false;
    dm->sweepButton = t.sweepButton;
    t.sweepButton->onClick.Add([dm] { dm->SweepPressed(); });

    // Play area and its buttons.
    t.playRow = t.playRoot->AddChild<HandHolder>("PlayArea");
    t.playRow->localPosition = {860, 520, 0};
    t.playRow->size = {1100, 200};
    t.playRow->cardWidth = 130;
    t.playRow->clickOnDragPastThreshold = true;
    t.playerArea = Named(scene, scene.Make<PlayerAreaMaster>(t.playRow));
    PlayerAreaMaster* pam = t.playerArea;
    // Takes its first caption from the play area, so the play area has to be made before the
    // button.
    t.submitButton = MakeButton(t.playRoot, "SubmitButton", pam->submitTexts[0]);
    pam->submitButton = t.submitButton;
    t.submitButton->onClick.Add([pam] { pam->SubmitWord(); });
    t.endTurnButton = MakeButton(t.playRoot, "EndTurnButton", "End Turn");
    pam->endTurnButton = t.endTurnButton;
    // Looks up the current turn master at the click instead of capturing one, so a click that
    // comes when there is none does nothing.
    t.endTurnButton->onClick.Add([] {
        if (TurnMaster::instance) TurnMaster::instance->PlayerTurnEnd();
    });
    t.undoButton = MakeButton(t.playRoot, "UndoButton", "Undo");
    pam->undoButton = t.undoButton;
    t.undoButton->onClick.Add([pam] { pam->Undo(); });
    // Hidden until a seat enters the Choices phase; the subscription made in SetUpSeat then shows
    // it and hides it again in other phases.
    t.undoButton->SetActive(false);

    // Trash.
    vm::Node* trashNode = t.playRoot->AddChild<vm::Node>("Trash");
    trashNode->SetActive(false);
    t.trash = Named(scene, scene.Make<TrashMaster>(trashNode));

    // Timeless classics: summary tiles, counter, button, and the view with its row.
    std::vector<PersistantImage*> tiles;
    // The default of 4 makes ClassicTile0 to ClassicTile3; a count of 0 leaves the list empty.
    for (int i = 0; i < t.layout.classicTiles; ++i)
        tiles.push_back(t.playRoot->AddChild<PersistantImage>("ClassicTile" + std::to_string(i)));
    t.classicsCounter = t.playRoot->AddChild<vm::Label>("ClassicsCounter", "", 30);
    t.classicsButton = MakeButton(t.playRoot, "ClassicsButton", "Classics");
    // On the table itself, so that opening it can draw it over everything else.
    auto* view = t.table->AddChild<vm::Image>("ClassicsView");
    view->size = {1300, 420};
    t.classicsView = view;
    t.classicsRow = view->AddChild<HandHolder>("ClassicsRow");
    // Leaves 60 units of the view's width free: 1300 - 60 = 1240.
    t.classicsRow->size = {view->size.x - 60, 200};
    t.classicsRow->localPosition = {0, 20, 0};
    t.classicsCloseButton = MakeButton(view, "ClassicsClose", "Close");
    view->SetActive(false);
    t.classics = Named(scene, scene.Make<PersistentCardManager>(view, t.classicsRow, tiles, t.classicsCounter));
    PersistentCardManager* pcm = t.classics;
    t.classicsButton->onClick.Add([pcm] { pcm->ViewPersistantCards(); });
    t.classicsCloseButton->onClick.Add([pcm] { pcm->Cancel(); });

    // Dictionary check and its hardcore notice.
    t.hardcoreText = t.playRoot->AddChild<vm::Label>("HardCoreText", "Word already played!", 48);
    t.hardcoreFlash = scene.Make<vm::HardCoreTextFlash>(t.hardcoreText);
    t.dict = Named(scene, scene.Make<vm::DictMaster>(vm::DictMaster::Asset(t.layout.dictionary),
                                                     Game_Rules::HardcoreEnabled, t.hardcoreFlash));
    // People's words keep to the blocklist while the device's "Family-friendly words" is on, in
    // the games of this device; not online, where the server replays every turn with one list for
    // all devices.
    if (vm::WordSettings::FamilyFriendly()) {
        // The option is read once, while the table is built. Changing it later does not reach this
        // table, since no subscription was made or the one made stays.
        vm::DictMaster* dict = t.dict;
        GameMaster* gm = t.gameMaster;
        auto blocked = vm::DictMaster::Asset(t.layout.blocklist);
        // Whether the game is online is asked when a game is created, not while building, when no
        // game has been created yet. An online game is given a null list, which also replaces one
        // set for an earlier local game on this table.
        gm->GameCreated.Add([dict, gm, blocked] { dict->SetBlocklist(gm->IsOnline() ? nullptr : blocked); });
    }

    // Has to follow the parts above, since it copies their pointers: run earlier, the hooks would
    // hold null for the play area, classics, trash or end-turn button.
    WireScoring(scene, t);
    // The ink's seam to the presentation is the thread's: a new table starts without the last one's.
    InkManager::hooks = {};
    // A computer seat counts its ink itself.
    t.applier->hooks.computerInkCount = [](PlayerBase* p) { return p->computerInk; };

    // The literary award: every accepted word, and the end of the game.
    t.literary = Named(scene, scene.Make<LiteraryMaster>(t.table));
    // Through the instance: the award goes with the scene before the parts that call it.
    pam->hooks.worldSpelt = [](int length, PlayerBase* p, const std::string& word) {
        if (LiteraryMaster::instance) LiteraryMaster::instance->WorldSpelt(length, p, word);
    };
    // Also goes through the instance, so that an end of game without a literary award skips the
    // settlement.
    t.turnMaster->hooks.settleLiterary = [] {
        if (LiteraryMaster::instance) LiteraryMaster::instance->GameEnd();
    };

    // The turn cycle.
    GameMaster* gm = t.gameMaster;
    // A part given before the play parts are built (a test's) stays.
    if (!gm->hooks.createAllCards) gm->hooks.createAllCards = [dm] { dm->CreateAllCards(); };
    // Sets a seat up as soon as it is made. GameCreated below may offer the same seat again, which
    // SetUpSeat ignores.
    if (!gm->hooks.seatMade) gm->hooks.seatMade = [self](PlayerBase* p) { self->SetUpSeat(p); };
    // Seats are set up before ink is attached, and computer seats get the first step but not the
    // second.
    gm->GameCreated.Add(
        [self, gm] {
            for (PlayerBase* p : gm->allPlayers) {
                self->SetUpSeat(p);
                AttachInk(p);
            }
        },
        self, "SetUpSeats");
    TurnMaster* tm = t.turnMaster;
    if (!tm->hooks.clearPlayArea) tm->hooks.clearPlayArea = [pam] { pam->ClearCards(); };
    // A seat that missed the earlier events is caught up here. This comes before the deck master's
    // TurnStart, so that any phase or money change raised there already reaches the deck, jail and
    // undo button.
    tm->PlayerTurnStartEvent.Add(
        [self](PlayerBase* p) {
            self->SetUpSeat(p);
            AttachInk(p);
            self->deckMaster->TurnStart(p);
        },
        self, "TurnStart");
    tm->EndTurnEvent.Add(
        [pam, pcm] {
            pam->EndTurn();
            pcm->EndTurn();
        },
        self, "EndTurn");

    // The turn recorder: every table records its turns, best turns and likes.
    t.replay = ReplayMaster::instance ? ReplayMaster::instance : Named(scene, scene.Make<ReplayMaster>());
    // Runs for a recorder that existed before as well as for a new one, so a table built while the
    // old recorder lives is attached too.
    t.replay->Attach();
}

// Leaves no gap between the stages. A caller that wants its own createAllCards, seatMade or
// clearPlayArea can call the two builders itself and set the hook in between, since BuildRulesPlay
// fills these only when empty.
RulesTable* BuildRulesTable(vm::Scene& scene, const TableLayout& layout) {
    RulesTable* t = BuildRulesSpine(scene, layout);
    BuildRulesPlay(scene, *t);
    return t;
}

// On refusal nothing has been started, so the caller can fill the gaps and try again.
bool StartRulesTable(RulesTable& t) {
    const std::vector<std::string> missing = t.Missing();
    if (!missing.empty()) {
        std::string list;
        // Joins the names with commas: "play area" and "scoring" become "play area, scoring".
        for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
        vm::Log::Error("the table cannot start a game without: " + list);
        return false;
    }
    // The game master cannot be null here, because Missing would have named it.
    t.gameMaster->Start();
    return true;
}
