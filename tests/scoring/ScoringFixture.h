/*
 * Builds a table in memory on which a test plays a word and checks what it scores. Rows of text
 * are loaded as the card catalogue, the pool makes cards from it, and submitting a word hands its
 * cards to the counter. Hooks stand in for the overlays, the ink and the flying effects; they
 * record what they are given, so a test can answer a choice and read the results. A test calls
 * Seats first, then makes cards, submits the word, answers its choices, and calls FinishAndScore
 * before it reads money or prestige.
 */
#pragma once
#include "support/TableWorld.h"
#include <optional>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/CardCatalogue.h"
#include "cards/CardPool.h"
#include "cards/HandMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/PresentationSpeed.h"
#include "game/TurnMaster.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "scoring/CardChoiceMaster.h"
#include "scoring/CardStatsCounter.h"
#include "scoring/ScoringEffect.h"
#include "scoring/ScoringMaster.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"
#include "cards/HandHolder.h"
#include "platform/PartName.h"

// A 28-field definition row with the given fields set.
inline std::string Row(const std::string& genre, const std::string& letter, const std::map<int, std::string>& set) {
    // Genre and letter come from the arguments, so entries 0 and 1 in `set` are ignored. Field 27
    // falls back to "3" and other fields stay empty. Row("Basic", "A", {{4, "1"}}) gives
    // "Basic,A,,,1", then 22 empty fields and ",3": 27 commas in all.
    std::string row;
    for (int i = 0; i < 28; ++i) {
        if (i) row += ',';
        if (i == 0)
            row += genre;
        else if (i == 27)
            row += set.count(27) ? set.at(27) : "3";
        else if (i == 1)
            row += letter;
        else if (auto it = set.find(i); it != set.end())
            row += it->second;
    }
    return row;
}

// The cards of these tests, in the catalogue's own format (ID, lists, abilities, row).
inline std::string TestCatalogue() {
    struct C {
        const char* id;
        const char* abilities;
        std::string row;
    };
    const std::vector<C> cards = {
        {"Coin1", "", Row("Basic", "A", {{4, "1"}})},
        {"Coin2", "", Row("Basic", "E", {{4, "2"}})},
        {"Prest1", "", Row("Basic", "I", {{5, "1"}})},
        {"Plain", "", Row("Basic", "O", {})},
        {"Ink1", "Ink:1", Row("Basic", "N", {})},
        {"InkOrRemover", "", Row("Basic", "R", {{7, "1"}})},
        {"CoinOrPrest", "", Row("Basic", "S", {{4, "1"}, {6, "1"}})},
        {"Doubler", "", Row("Basic", "D", {{11, "1"}})},
        {"AdvDoubler", "", Row("Adventure", "D", {{11, "1"}})},
        {"AdvSpecial", "Adventure:1", Row("Adventure", "T", {})},
        {"AdvPlain", "", Row("Adventure", "L", {})},
        {"AdvCombo", "", Row("Adventure", "C", {{12, "2"}})},
        {"AdvClassic", "", Row("Adventure", "K", {{5, "1"}, {23, "1"}})},
        {"MysSpecial", "Mystery:1", Row("Mystery", "M", {})},
        {"MysUncover", "", Row("Mystery", "U", {{10, "1"}})},
        {"HorSpecial", "Horror:1", Row("Horror", "H", {})},
        {"SacMoney3", "", Row("Basic", "G", {{20, "3"}})},
        {"SacVic2", "", Row("Basic", "V", {{21, "2"}})},
        {"Trasher", "", Row("Basic", "B", {{8, "1"}})},
        {"Jailer", "", Row("Basic", "J", {{9, "1"}})},
        {"RomSpecial", "Romance:1", Row("Romance", "R", {})},
        {"OrDoubler", "", Row("Basic", "W", {{4, "1"}, {6, "1"}, {11, "1"}})},
    };
    // Three fields go before the 28 of the row, so Coin1 starts "Coin1,supply,,Basic,A" with its
    // abilities field empty. An ability text must hold no comma, or the fields after it would
    // shift.
    std::string text;
    for (const C& c : cards) text += std::string(c.id) + ",supply," + c.abilities + "," + c.row + "\n";
    return text;
}

// What an overlay was asked to show, with the callbacks it would report to. Tests answer for the
// player by calling them.
struct OverlayRequests {
    // Counts the overlays opened since the fixture was made; nothing here sets it back to zero.
    int opened = 0;
    std::string lastKind;
    BaseCard* mainCard = nullptr;
    std::array<BaseCard*, 2> adj{nullptr, nullptr};
    bool uncover = false;
    std::string text, helpText, leftSprite, rightSprite;
    std::vector<BaseCard*> cards;  // offer cards, trash candidates or romance cards
    BaseCard* jailed = nullptr;
    std::vector<ScoringEffectPtr> menu;
    std::function<void(BaseCard*)> pickCard;
    std::function<void(bool)> pickBool;
    std::function<void(bool, BaseCard*)> pickJail;
    std::function<void(int)> pickLine;
    std::function<void()> confirm;
    std::function<void()> cancel;

    // The hooks capture `this`, so this object must stay at its address for as long as the choice
    // part may call them.
    void Wire(CardChoiceMaster& c) {
        c.hooks.adjcentCardOverlay = [this](BaseCard* m, std::array<BaseCard*, 2> a, const std::string& t,
                                            const std::string& h, std::function<void(BaseCard*)> ok,
                                            std::function<void()> no, bool u) {
            Open("adjacent", m);
            adj = a;
            text = t;
            helpText = h;
            pickCard = std::move(ok);
            cancel = std::move(no);
            uncover = u;
        };
        // The yes/no callback is shared with the romance overlay, as pickCard is shared by the
        // adjacent and trash overlays. Check lastKind to know which question an answer goes to.
        c.hooks.orCardOverlay = [this](std::function<void(bool)> ok, std::function<void()> no, const std::string& t,
                                       BaseCard* m, const std::string& l, const std::string& r) {
            Open("or", m);
            pickBool = std::move(ok);
            cancel = std::move(no);
            text = t;
            leftSprite = l;
            rightSprite = r;
        };
        c.hooks.jailCardOverlay = [this](BaseCard* m, BaseCard* j, const std::vector<BaseCard*>& offer,
                                         std::function<void(bool, BaseCard*)> ok, std::function<void()> no) {
            Open("jail", m);
            jailed = j;
            cards = offer;
            pickJail = std::move(ok);
            cancel = std::move(no);
        };
        c.hooks.trashOverlay = [this](std::function<void(BaseCard*)> ok, std::function<void()> no, BaseCard* m,
                                      const std::vector<BaseCard*>& other) {
            Open("trash", m);
            cards = other;
            pickCard = std::move(ok);
            cancel = std::move(no);
        };
        c.hooks.oneChoiceOverlay = [this](std::function<void()> ok, std::function<void()> no, BaseCard* m,
                                          const std::string& h) {
            Open("one", m);
            confirm = std::move(ok);
            cancel = std::move(no);
            helpText = h;
        };
        // This request has neither a main card nor a cancel callback, so `cancel` still holds
        // whatever an earlier overlay left there.
        c.hooks.romanceOverlay = [this](std::function<void(bool)> done, const std::vector<BaseCard*>& other) {
            Open("romance", nullptr);
            pickBool = std::move(done);
            cards = other;
        };
        c.hooks.multipleEffectOverlay = [this](std::function<void(int)> pick, const std::vector<ScoringEffectPtr>& e,
                                               std::function<void()> no, BaseCard* m) {
            Open("menu", m);
            pickLine = std::move(pick);
            menu = e;
            cancel = std::move(no);
        };
    }
    // Sets only what the kinds have in common. Fields that the new kind does not fill keep the
    // values of the overlay before it, so read them only when lastKind fits.
    void Open(const char* kind, BaseCard* m) {
        ++opened;
        lastKind = kind;
        mainCard = m;
    }
};

// A headless table with real seats, decks, turn cycle, card pool, game log and the three scoring
// parts. The word's cards lie in a play-area row on screen, so their lift and drop really run.
class ScoringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world comes first because the parts built below live in it, and TearDown removes it
        // last.
        world.emplace();
        // A fixed seed makes each test draw the same random numbers on every run.
        vm::Random::InitState(77);
        ASSERT_TRUE(catalogue.LoadText(TestCatalogue()));
        root = std::make_unique<vm::Node>("Table");
        logTemplate = root->AddChild<vm::Label>("LogTemplate", "", 20);
        logMaster = std::make_unique<LogMaster>(root.get(), logTemplate);
        pool = std::make_unique<CardPool>(catalogue, root.get(), vm::Vec3{1800, 900, 0});
        gm = std::make_unique<GameMaster>(root.get(), SeatLayout{}, std::vector<const CardTemplate*>{});
        tm = std::make_unique<TurnMaster>(root.get());
        Name(logMaster.get());
        Name(pool.get());
        Name(gm.get());
        Name(tm.get());
        // The root node owns the row; this plain pointer is valid until TearDown resets the root.
        playRow = root->AddChild<HandHolder>("PlayArea");
        playRow->localPosition = {960, 500, 0};
        playRow->size = {1000, 180};
        playRow->cardWidth = 130;
        counter = std::make_unique<CardStatsCounter>();
        Name(counter.get());
        applier = std::make_unique<ScoringMaster>();
        choices = std::make_unique<CardChoiceMaster>();
        Name(applier.get());
        Name(choices.get());
        overlays.Wire(*choices);

        // Counter and applier read the same list, and get it afresh at each call, so a classic
        // added after SetUp is seen by both.
        counter->hooks.persistentCards = [this] { return classics; };
        applier->hooks.persistentCards = [this] { return classics; };
        applier->hooks.addInk = [this](PlayerBase* p, int n) { ink[p] += n; };
        applier->hooks.addInkRemover = [this](PlayerBase* p, int n) { remover[p] += n; };
        // Ink stops at zero: a seat with 0 that loses 1 stays at 0, not -1. A seat without an
        // entry is created with 0 by the map.
        applier->hooks.removeInk = [this](PlayerBase* p, int n) { ink[p] = std::max(0, ink[p] - n); };
        // Nothing is animated here. The kind and the target node are noted in call order, so
        // flights[0] is the first gain shown.
        applier->hooks.flyingEffect = [this](CardEffectEnum k, int, vm::Vec3, vm::Node* to) {
            flights.push_back({k, to});
        };
    }

    void TearDown() override {
        // Names go before the parts they point to, the parts before the node tree they were built
        // on, and the world last. Leaving this to the destructors would end the world first, as it
        // is the last member declared. This also runs when SetUp stops early, where resetting an
        // empty pointer does nothing.
        names.clear();
        choices.reset();
        applier.reset();
        counter.reset();
        tm.reset();
        gm.reset();
        pool.reset();
        logMaster.reset();
        root.reset();
        world.reset();
    }

    // Seats in turn order; the first one takes its turn.
    void Seats(int n) {
        // The ID equals the index in `seats`, and the name follows it, so the first seat appears
        // in the log as "P0". Both are set before Setup runs.
        for (int i = 0; i < n; ++i) {
            PlayerBase* p = gm->MakeSeat(false, std::nullopt);
            p->ID = i;
            p->playerName = "P" + std::to_string(i);
            p->Setup();
            seats.push_back(p);
        }
        // The turn is handed to seat 0 directly, without running the turn cycle, and the seat goes
        // straight to its main phase. At least one seat is needed.
        tm->playersTurn = 0;
        seats[0]->turn = true;
        seats[0]->ShowAll();
        seats[0]->ChangePhase(PlayerPhases::Main);
    }

    // Throws if Seats has not been called, which also holds for Card without an owner.
    PlayerBase* Me() const { return seats.at(0); }

    // A card of the seat (one of its cards, in no pile).
    BaseCard* Card(const std::string& id, PlayerBase* owner = nullptr, bool wild = false) {
        // An unknown ID is reported with EXPECT, because ASSERT cannot be used in a function that
        // returns a value; the caller then gets null.
        const CardTemplate* t = pool->GetCardPre(id);
        EXPECT_NE(t, nullptr) << id;
        if (!t) return nullptr;
        // Each call makes another card, so a word may hold the same ID twice.
        BaseCard* c = pool->CreateCard(*t);
        (owner ? owner : Me())->playerDeck->AddCard(c);
        // A wild card is played as "E" whatever its own letter; the expected letters in the tests
        // rely on that.
        if (wild) {
            c->SetWildLetter("E");
            c->SetWild(true);
        }
        return c;
    }

    // A timeless classic of `owner` in play.
    BaseCard* Classic(const std::string& id, PlayerBase* owner) {
        // The card joins its owner's deck like any other. It counts as a classic in play for the
        // scoring parts through the list they read by hook.
        BaseCard* c = Card(id, owner);
        c->persistantActive = true;
        c->SetActive(false);  // the classics view is closed
        classics.push_back(c);
        return c;
    }

    // Lays the cards out as the word and submits it.
    void Submit(const std::vector<BaseCard*>& word) {
        // Row and word take the cards in the same order, so the neighbours in the vector are the
        // neighbours offered for doubling or uncovering. Scoring starts only once every card lies
        // in the row.
        for (BaseCard* c : word) {
            c->SetActive(true);
            c->SetParent(playRow);
            playRow->AddCard(c);
        }
        counter->ScoreCards(word);
    }

    // Ends the choices (as the phase button does once they are made or skipped) and waits for the
    // queue to drain.
    void FinishAndScore() {
        // The phase may already have moved on when there is nothing to choose; then only the wait
        // is left.
        if (Me()->currentPhase == PlayerPhases::Choices) choices->FinishChocies();
        WaitForBuy();
    }

    void WaitForBuy() {
        // Gives up after 3000 steps. A failed ASSERT leaves only this helper, so the calling test
        // runs on to its own checks.
        ASSERT_TRUE(vm::Engine::Get().StepUntil([this] { return Me()->currentPhase == PlayerPhases::Buy; }, 3000))
            << "scoring never finished";
    }

    void Double(BaseCard* doubler, BaseCard* target) {
        // The click must open the adjacent overlay before it can be answered. The ASSERT returns
        // early otherwise, so that pickCard is not called while empty or left over from another
        // kind.
        choices->Clicked(doubler);
        ASSERT_EQ(overlays.lastKind, "adjacent");
        overlays.pickCard(target);
    }

    int Money() const { return Me()->playerStats->currentMoney; }
    int Prestige() const { return Me()->playerStats->turnVictoryPoints; }

    size_t LogCount(const std::string& line) const {
        size_t n = 0;
        // The whole line must match, spaces included; each match adds 1.
        for (const auto& l : logMaster->logList) n += l == line;
        return n;
    }

    // Declared before the pool, which is built on it, so it outlives the pool.
    CardCatalogue catalogue;
    std::unique_ptr<vm::Node> root;
    vm::Label* logTemplate = nullptr;
    // The parts' static names, as the rules table would set them; cleared before the parts go.
    template <class T>
    void Name(T* part) {
        // A shared_ptr<void> remembers how to destroy the real type, so names of different part
        // types fit in one list.
        names.push_back(std::make_shared<vm::PartName<T>>(part));
    }
    std::vector<std::shared_ptr<void>> names;
    std::unique_ptr<LogMaster> logMaster;
    std::unique_ptr<CardPool> pool;
    std::unique_ptr<GameMaster> gm;
    std::unique_ptr<TurnMaster> tm;
    HandHolder* playRow = nullptr;
    std::unique_ptr<CardStatsCounter> counter;
    std::unique_ptr<ScoringMaster> applier;
    std::unique_ptr<CardChoiceMaster> choices;
    OverlayRequests overlays;
    // Plain pointers to the seats made by the game master, in turn order.
    std::vector<PlayerBase*> seats;
    std::vector<BaseCard*> classics;
    std::map<PlayerBase*, int> ink;
    std::map<PlayerBase*, int> remover;
    struct Flight {
        CardEffectEnum kind;
        vm::Node* to;
    };
    std::vector<Flight> flights;
    std::optional<TableWorld> world;
};
