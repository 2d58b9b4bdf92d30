// A whole local game of two people on the real table of scene "Main", played to its end with the
// mouse alone: the turn-start screen, words laid from the hand (with wild cards and ink), every
// kind of choice in its overlay, purchases from the offer row, ink bought and used, and the
// literary award on.
#include "support/TableWorld.h"
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <span>

#include <algorithm>
#include <filesystem>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "support/TableDriver.h"
#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/HandMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/InkManager.h"
#include "game/LiteraryMaster.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "scoring/CardChoiceMaster.h"
#include "scoring/ScoringEffect.h"
#include "table_ui/AdjcentCardOverlay.h"
#include "cards/BasicCardImage.h"
#include "table_ui/ConfirmOverlay.h"
#include "cards/HandHolder.h"
#include "table_ui/JailCardOverlay.h"
#include "table_ui/MultipleEffectOverlay.h"
#include "table_ui/OneChoiceOverlay.h"
#include "table_ui/OrCardOverlay.h"
#include "table_ui/RomanceOverlay.h"
#include "table_ui/TrashOverlay.h"
#include "table_ui/WildOverlayMaster.h"
#include "table_ui/ZoomOverlay.h"
#include "words/AIWordLookup.h"
#include "words/DictMaster.h"

namespace {

// The values index both kindNames and made, so the order here must match the names, and KindCount
// stays last as the array size. A new kind also needs a line in KindsOf and a case in MakeChoices,
// because the test ends by requiring every kind below KindCount to have been made.
enum Kind { Or, Double, Uncover, Jail, Trash, Sacrifice, Romance, KindCount };
const std::array<const char*, KindCount> kindNames{"either-or", "double", "uncover", "jail", "trash", "sacrifice", "romance"};

// Effects that depend on a theme combination are passed over, so a card whose only Trash effect is
// a combo one gives false here.
bool Has(const BaseCard* c, CardEffectEnum e) {
    for (const GainCardEffect& g : c->gainEffects)
        if (g.effect == e && !g.themeComboEffect) return true;
    return false;
}
bool HasOr(const BaseCard* c) {
    for (const ORCardEffect& o : c->orEffects)
        if (!o.themeComboEffect) return true;
    return false;
}
// The kinds of choice a card offers by itself (no genre combination needed).
std::vector<Kind> KindsOf(const BaseCard* c) {
    // SacMoney and SacVic fold into one Sacrifice entry, so a card with both adds one kind, not
    // two. The length of the list matters as well: ChooseWord sorts by it when it looks for cards
    // to turn wild.
    std::vector<Kind> k;
    if (HasOr(c)) k.push_back(Or);
    if (Has(c, CardEffectEnum::Double)) k.push_back(Double);
    if (Has(c, CardEffectEnum::Uncover)) k.push_back(Uncover);
    if (Has(c, CardEffectEnum::Jail)) k.push_back(Jail);
    if (Has(c, CardEffectEnum::Trash)) k.push_back(Trash);
    if (Has(c, CardEffectEnum::SacMoney) || Has(c, CardEffectEnum::SacVic)) k.push_back(Sacrifice);
    if (Has(c, CardEffectEnum::Romance)) k.push_back(Romance);
    return k;
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// One way to lay a word: the cards in word order and the letter each wild card stands for.
struct Layout {
    // Runs parallel to wildLetter: entry p of both describes place p of the word, so the two must
    // grow together.
    std::vector<BaseCard*> cards;
    std::vector<char> wildLetter;  // 0 = played as printed
    std::string word;
    // Stays -1 when no word was found. An accepted word has at least two cards and so scores 2 or
    // more, which means the first one found always replaces the empty layout.
    int score = -1;
};

// The test parameter is the random seed. The fixture holds the running tallies of the game, which
// steer later turns (what to play, what to buy) and are checked once the game is over.
class FullGame : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // Whatever the table saves stays out of the player's own data folder.
        vm::Files::SetDataFolder(std::filesystem::path(::testing::TempDir()) / "vellumark-full-game");
        world.emplace();
        // These rules, the seed and the lobby are static state that outlives a single test, so
        // each run writes them again, and does so before the scene is loaded.
        Game_Rules::LiteraryDisabled = false;
        Game_Rules::Victory_Count = victoryTarget;
        Game_Single::seed = GetParam();
        vm::Random::InitState(Game_Single::seed);
        Game_Single::lobbyPlayer = std::vector<std::optional<SaveLobbyPlayer>>{
            SaveLobbyPlayer{"Player 1", 0, false, vm::AIDiff::Easy}, SaveLobbyPlayer{"Player 2", 1, false, vm::AIDiff::Easy}};
        vm::RegisterScenes();
        // A fatal failure in SetUp keeps the test body from running, so the body may use the
        // table's singletons without checking that the scene loaded.
        ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
        ASSERT_NE(vm::DictMaster::instnace, nullptr);
        // Stored in lower case, so every lookup has to go through Lower first, as ChooseWord does.
        for (const std::string& w : vm::DictMaster::instnace->loadedDict())
            if (!w.empty()) dictionary.insert(Lower(w));
        vm::AIWordLookup::SetUp();
        finder = vm::AIWordLookup::GetFinder(vm::AIDiff::Hard);
        ASSERT_NE(finder, nullptr);
    }

    void TearDown() override {
        // Ends the world explicitly while the other members of the fixture are still alive.
        world.reset();
    }

    // Asks for the current seat on each call, so the answer changes once the turn passes. PlayTurn
    // keeps its own pointer for that reason.
    static PlayerBase* Seat() { return TurnMaster::instance->GetPlayerTurn(); }
    static PlayerAreaMaster& Area() { return *PlayerAreaMaster::instance; }
    static bool LogHas(const std::string& part) {
        for (const std::string& l : LogMaster::instance->logList)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static int LogCount(const std::string& part) {
        int n = 0;
        for (const std::string& l : LogMaster::instance->logList)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    static std::string LogTail(size_t n = 25) {
        const auto& log = LogMaster::instance->logList;
        std::string out;
        // The size is compared before subtracting because size_t would wrap on a short log. With n
        // = 25, a log of 40 lines starts at 15 and a log of 10 lines starts at 0.
        for (size_t i = log.size() > n ? log.size() - n : 0; i < log.size(); ++i) out += log[i] + "\n";
        return out;
    }
    // The condition is tested before each step, so one that already holds costs no frames, and
    // once more after the last step, so a change in the final frame still counts. Callers that
    // need the result must check it; a timeout only returns false.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            drive.Settle(1);
        }
        return done();
    }
    // A negative id means that no seat holds the award yet. Once it is claimed, ink is neither
    // bought nor used and long words lose their bonus.
    bool AwardWanted() const { return LiteraryMaster::instance && LiteraryMaster::instance->id < 0; }
    bool AllKindsMade() const {
        return std::all_of(made.begin(), made.end(), [](bool b) { return b; });
    }

    // The best way to lay a word from the inked cards already in the play area (which lead the
    // word) and the hand, with the real word search and the table's dictionary.
    Layout ChooseWord(PlayerBase* seat) {
        // Inked cards come first in the combined list, so an index below fixed.size() always means
        // a card that must be used, and any index from there on is a card of the hand.
        std::vector<BaseCard*> fixed = Area().heldList;
        std::vector<BaseCard*> all = fixed;
        for (BaseCard* c : seat->handMaster->hand) all.push_back(c);
        std::vector<vm::AIWordLookup::SimpleCard> simple;
        simple.reserve(all.size());
        for (BaseCard* c : all) simple.emplace_back(Lower(c->letter));
        std::vector<const vm::ICard*> refs;
        for (const auto& s : simple) refs.push_back(&s);
        // Turns a pointer handed back by the finder into an index by its distance from the start
        // of simple: the third element gives 2, which is also the card's index in all. This holds
        // only while simple keeps its storage, so nothing may be added to it after refs is filled.
        auto indexOf = [&](const vm::ICard* c) { return static_cast<size_t>(static_cast<const vm::AIWordLookup::SimpleCard*>(c) - simple.data()); };
        const bool awardTurn = AwardWanted() && all.size() >= 7;

        Layout best;
        // Runs for each path the finder reports. A plain return rejects that path and the search
        // goes on; only a better score changes best.
        finder->Lookup(refs, [&](std::span<const vm::CardUse> path) {
            if (path.size() < 2) return;
            Layout l;
            std::vector<bool> used(all.size(), false);
            for (const vm::CardUse& u : path) {
                if (u.Card) {
                    const size_t i = indexOf(u.Card);
                    used[i] = true;
                    l.cards.push_back(all[i]);
                    l.wildLetter.push_back(0);
                } else {
                    // A null card marks a wild place, which keeps the positions right until a
                    // spare card is found for it below.
                    l.cards.push_back(nullptr);
                    // Upper case, because the finished word is compared as it stands with the
                    // table's word, the log line and the letters shown on the cards.
                    l.wildLetter.push_back(static_cast<char>(std::toupper(static_cast<int>(u.Wild))));
                }
            }
            // Inked cards cannot be taken back or turned wild: each must be in the word as printed.
            for (size_t i = 0; i < fixed.size(); ++i)
                if (!used[i]) return;
            // Wild places are filled with cards that offer no choice first.
            std::vector<size_t> spare;
            // Starts after the inked cards and leaves out cards that may not be turned wild.
            for (size_t i = fixed.size(); i < all.size(); ++i)
                if (!used[i] && !all[i]->disableWild) spare.push_back(i);
            // The stable sort keeps hand order among cards with equally many kinds, so the same
            // hand gives the same layout each time a seed is replayed.
            std::stable_sort(spare.begin(), spare.end(), [&](size_t a, size_t b) { return KindsOf(all[a]).size() < KindsOf(all[b]).size(); });
            size_t next = 0;
            for (size_t p = 0; p < l.cards.size(); ++p) {
                if (l.cards[p]) continue;
                // More wild places than cards left to fill them: the path cannot be laid from this
                // hand.
                if (next >= spare.size()) return;
                l.cards[p] = all[spare[next++]];
            }
            for (size_t p = 0; p < l.cards.size(); ++p)
                l.word += l.wildLetter[p] ? std::string(1, l.wildLetter[p]) : l.cards[p]->letter;
            // The finder's word must also be in the table's own dictionary, or the table could
            // refuse it after submission.
            if (!dictionary.count(Lower(l.word))) return;

            int fresh = 0, known = 0, real = 0, wilds = 0;
            std::set<Kind> kinds;
            for (size_t p = 0; p < l.cards.size(); ++p) {
                if (l.wildLetter[p]) {
                    ++wilds;
                    continue;
                }
                ++real;
                // Neighbours decide whether two kinds can be used at all. In C-A-T with only the A
                // wild, C and T each have a wild neighbour and no real one, so an Uncover on C
                // counts but a Double on C does not.
                const bool realNeighbour = (p > 0 && !l.wildLetter[p - 1]) || (p + 1 < l.cards.size() && !l.wildLetter[p + 1]);
                const bool wildNeighbour = (p > 0 && l.wildLetter[p - 1]) || (p + 1 < l.cards.size() && l.wildLetter[p + 1]);
                for (Kind k : KindsOf(l.cards[p])) {
                    if (k == Double && !realNeighbour) continue;
                    if (k == Uncover && !wildNeighbour) continue;
                    kinds.insert(k);
                }
            }
            // kinds is a set, so two Trash cards in one word count once. A kind not yet made in
            // this game is fresh, the others are known.
            for (Kind k : kinds) (made[k] ? known : fresh) += 1;
            // A fresh kind outweighs everything below it. Five cards with one wild, one fresh kind
            // and one known kind give 1000 + 40 + 40 + 5 = 1085, and 1385 if no wild word was
            // played before.
            l.score = 1000 * fresh + 40 * known + 10 * real + static_cast<int>(l.cards.size());
            if (wilds > 0 && wildWords == 0) l.score += 300;
            // Seven plain cards score 70 + 7 = 77, so without this bonus the long word would lose
            // to any word with a fresh kind. With it the score is 5077.
            if (awardTurn && l.cards.size() >= 7) l.score += 5000;
            // The strict comparison keeps the first of equal layouts.
            if (l.score > best.score) best = std::move(l);
        });
        return best;
    }

    // Lays the word out card by card and turns the wild ones, all with the mouse.
    void LayOut(const Layout& l) {
        // Inked cards are already in the play area, so only cards from the hand are tapped, in
        // word order.
        for (BaseCard* c : l.cards)
            if (!Area().handHolder->Contains(c)) drive.TapNode(c, 30);
        // The inked cards came first; each card is slid left into its place along the row.
        for (size_t p = 0; p < l.cards.size(); ++p) {
            // Read again on each pass because a drag changes the row. Places before p are already
            // right, so a misplaced card is always to the right of p. With an inked E and the word
            // TEN the row starts as E, T, N; sliding T before E puts every card in place.
            const std::vector<BaseCard*> held = Area().handHolder->GetAllCards();
            const auto at = std::find(held.begin(), held.end(), l.cards[p]);
            if (at == held.end() || static_cast<size_t>(at - held.begin()) == p) continue;
            const vm::Vec2 from = l.cards[p]->position().xy();
            // Ten units left of the card now at place p, at the dragged card's own height, so that
            // it lands before that card.
            const vm::Vec2 to{held[p]->position().x - 10, from.y};
            drive.Drag(from, to, 40);
            ++reorders;
        }
        for (size_t p = 0; p < l.cards.size(); ++p)
            if (l.wildLetter[p]) {
                EXPECT_TRUE(drive.MakeWild(l.cards[p], l.wildLetter[p])) << "wild " << p << " of " << l.word;
            }
        drive.Settle(30);
    }

    // Some overlay is open.
    static bool AnyOverlay() {
        // Every overlay named here has a branch in Answer. One added only here would use up
        // Answer's rounds without being tapped.
        return MultipleEffectOverlay::instance->Showing() || OrCardOverlay::instance->Showing() ||
               AdjcentCardOverlay::instance->Showing() || JailCardOverlay::instance->Showing() ||
               TrashOverlay::instance->Showing() || OneChoiceOverlay::instance->Showing() ||
               RomanceOverlay::instance->Showing() || ConfirmOverlay::instance->Showing() ||
               WildOverlayMaster::instance->Showing() || ZoomOverlay::instance->Showing();
    }

    // Picks the first card of the overlay other than `except` that lets its confirm button work.
    bool Pick(const BaseOverlay& o, vm::Button* confirm, const std::set<BaseCard*>& except) {
        // Stops with the accepted card still selected and leaves the confirm button to the caller.
        // False means that no card was accepted, and the caller then cancels.
        for (BaseCard* c : TableDriver::CardsIn(o)) {
            if (except.count(c)) continue;
            drive.TapNode(c->cardImage, 20);
            if (confirm->interactable) return true;
        }
        return false;
    }

    // Answers whatever overlay the touch on `card` opened, until none is open.
    void Answer(BaseCard* card, std::set<std::string>& picked) {
        // Each round deals with one overlay, since closing one may reveal or open another. The
        // limit of 12 ends the loop if an overlay will not close.
        for (int guard = 0; guard < 12 && AnyOverlay(); ++guard) {
            // Tested first, so that a yes-or-no question is answered before any overlay that is
            // showing along with it.
            if (ConfirmOverlay::instance->Showing()) {
                drive.AnswerYes();
            } else if (auto& m = *MultipleEffectOverlay::instance; m.Showing()) {
                vm::Button* next = nullptr;
                // picked belongs to the card and lasts across its touches, so each visit takes an
                // option not tried before. With two options, the first two visits take one each
                // and a third cancels.
                for (vm::Button* b : m.buttons)
                    if (b->activeInHierarchy() && !picked.count(b->Text())) {
                        next = b;
                        break;
                    }
                if (next) {
                    picked.insert(next->Text());
                    drive.TapNode(next, 30);
                } else {
                    drive.TapNode(m.cancelButton, 30);
                }
            } else if (auto& either = *OrCardOverlay::instance; either.Showing()) {
                // Coins while the table is still being explored, prestige once it is.
                drive.TapNode(AllKindsMade() ? either.rightButton : either.leftButton, 30);
            } else if (auto& adj = *AdjcentCardOverlay::instance; adj.Showing()) {
                if (Pick(adj, adj.confirmButton, {card}))
                    drive.TapNode(adj.confirmButton, 30);
                else
                    drive.TapNode(adj.cancelButton, 30);
            } else if (auto& jail = *JailCardOverlay::instance; jail.Showing()) {
                // Neither the touched card nor the one the seat already has in its jail manager
                // may be chosen.
                std::set<BaseCard*> notOffered{card};
                if (Seat()->jailManager && Seat()->jailManager->currentCard) notOffered.insert(Seat()->jailManager->currentCard);
                // The counter rises only when a card was picked, and its parity alternates the
                // outcome: the first pick is confirmed, the second discarded, the third confirmed
                // again.
                if (Pick(jail, jail.confirmButton, notOffered))
                    drive.TapNode(++jailings % 2 ? jail.confirmButton : jail.discardButton, 30);
                else
                    drive.TapNode(jail.cancelButton, 30);
            } else if (auto& trash = *TrashOverlay::instance; trash.Showing()) {
                // A starting card is the one to lose.
                BaseCard* victim = nullptr;
                for (BaseCard* c : TableDriver::CardsIn(trash))
                    if (c != card && c->theme == CardThemes::Basic && c->cardImage->activeInHierarchy()) {
                        victim = c;
                        break;
                    }
                if (victim) drive.TapNode(victim->cardImage, 20);
                if (victim && trash.confirmButton->interactable) {
                    // Recorded just before the confirming tap. The end of the test expects as many
                    // " Trashed " log lines as there are entries here, so a cancelled overlay must
                    // not add one.
                    trashed.push_back(victim);
                    drive.TapNode(trash.confirmButton, 30);
                } else {
                    drive.TapNode(trash.cancelButton, 30);
                }
            } else if (auto& one = *OneChoiceOverlay::instance; one.Showing()) {
                // Kept so that the end of the test can check that the card has left its owner's
                // deck.
                sacrificed.push_back(card);
                drive.TapNode(one.confirmButton, 30);
            } else if (auto& romance = *RomanceOverlay::instance; romance.Showing()) {
                std::vector<BaseCard*> shown = TableDriver::CardsIn(romance);
                if (!shown.empty()) {
                    drive.TapNode(shown.front()->cardImage, 20);
                    if (romance.confirmButton->interactable) {
                        romanced.push_back(shown.front());
                        drive.TapNode(romance.confirmButton, 30);
                    }
                }
                // Tapped whether or not a card was taken, so that an empty or refused selection
                // does not leave the overlay open.
                drive.TapNode(romance.cancelButton, 30);
            } else if (ZoomOverlay::instance->Showing()) {
                drive.TapNode(ZoomOverlay::instance->closeButton, 30);
            } else if (WildOverlayMaster::instance->Showing()) {
                drive.TapNode(WildOverlayMaster::instance->cancelButton, 30);
            }
        }
    }

    // The choices of the submitted word, touched one card at a time, then scoring started.
    void MakeChoices() {
        std::map<BaseCard*, int> touches;
        std::map<BaseCard*, std::set<std::string>> picked;
        // Two limits keep a card that stays outlined from holding up the turn: three touches per
        // card and 20 in total. The phase is read each time because an answer may move the turn
        // on.
        for (int guard = 0; guard < 20 && Seat()->currentPhase == PlayerPhases::Choices; ++guard) {
            BaseCard* open = nullptr;
            // The search restarts from the first card after each answer, so outlines that changed
            // in the meantime are taken into account.
            for (BaseCard* c : Area().heldList)
                if (c->cardImage->Outlined() && touches[c] < 3) {
                    open = c;
                    break;
                }
            if (!open) break;
            ++touches[open];
            drive.TapNode(open, 10);
            // A romance may reshuffle before its overlay opens.
            StepUntil([] { return AnyOverlay(); }, 400);
            Answer(open, picked[open]);
        }
        // What the resolver holds as made for this word.
        for (const ScoringEffectPtr& e : CardChoiceMaster::instance()->currentEffects) {
            if (!e->choiceFinished || e->wild) continue;
            // Tested before the switch, so an either-or effect counts as Or whatever its Kind()
            // returns.
            if (e->orEffect) {
                made[Or] = true;
                continue;
            }
            switch (e->Kind()) {
                case CardEffectEnum::Double: made[Double] = true; break;
                case CardEffectEnum::Uncover: made[Uncover] = true; break;
                case CardEffectEnum::Jail: made[Jail] = true; break;
                case CardEffectEnum::Trash: made[Trash] = true; break;
                case CardEffectEnum::SacMoney:
                case CardEffectEnum::SacVic: made[Sacrifice] = true; break;
                case CardEffectEnum::Romance: made[Romance] = true; break;
                default: break;
            }
        }
        // The phase may already have moved on by itself, in which case the button no longer means
        // "start scoring" and must not be tapped here.
        if (Seat()->currentPhase == PlayerPhases::Choices) {
            drive.TapNode(Area().submitButton, 20);
            drive.AnswerYes();  // the skip question, when a choice stayed open
        }
    }

    // Spends the turn's coins: one card that brings a missing kind of choice (or the dearest
    // card otherwise), then ink for a long word while the award is free.
    void Buy(PlayerBase* seat) {
        // Kinds anywhere in the seat's deck, played or not. A kind bought but not yet drawn
        // therefore no longer counts as missing, and the money goes to something else.
        std::set<Kind> owned;
        for (BaseCard* c : seat->playerDeck->allCards)
            for (Kind k : KindsOf(c)) owned.insert(k);
        auto missing = [&](const BaseCard* c) {
            for (Kind k : KindsOf(c))
                if (!made[k] && !owned.count(k)) return true;
            return false;
        };
        // A row with nothing new in it is swept away, when the row allows it.
        vm::Button* sweep = TableDriver::FindButton("SweepButton");
        const auto row = DeckMaster::instance->GetAllDisplayedCards();
        if (!AllKindsMade() && sweep && sweep->interactable && std::none_of(row.begin(), row.end(), missing)) {
            drive.TapNode(sweep, 60);
            ++sweeps;
        }
        BaseCard* choice = nullptr;
        int bestValue = -1;
        // The row is fetched again because the sweep may have replaced the cards looked at above.
        for (BaseCard* c : DeckMaster::instance->GetAllDisplayedCards()) {
            if (c->cost > seat->playerStats->currentMoney || c->persistentCard) continue;
            // The 100 puts a missing kind ahead of price: a card of cost 2 that brings one is
            // worth 102, against 9 for a plain card of cost 9. Starting from -1 lets even a card
            // of cost 0 be chosen.
            int value = c->cost + (missing(c) ? 100 : 0);
            if (value > bestValue) {
                bestValue = value;
                choice = c;
            }
        }
        if (choice) {
            const size_t owns = seat->playerDeck->allCards.size();
            drive.DragToBuy(choice);
            // Counted only when the deck grew by exactly one and the card lies in the discard
            // pile, so a drag that bought nothing is not taken for a purchase.
            if (seat->playerDeck->allCards.size() == owns + 1 && seat->playerDeck->IsInDiscard(choice)) ++purchases;
        }
        // Stops at two, the number PlayTurn spends at once. The phase is part of the condition
        // because the card purchase above may already have ended the buying.
        while (seat->currentPhase == PlayerPhases::Buy && AwardWanted() && seat->inkManager->inkCount < 2 &&
               seat->playerStats->currentMoney > 0 && TableDriver::OnScreen(seat->inkManager->buyInkBut)) {
            const int ink = seat->inkManager->inkCount;
            drive.TapNode(seat->inkManager->buyInkBut, 20);
            // Without this exit a tap that buys nothing would repeat forever, since no part of the
            // loop condition would change.
            if (seat->inkManager->inkCount != ink + 1) break;
            ++inkBought;
        }
    }

    // A failed ASSERT leaves only this method, so the caller has to check HasFatalFailure after
    // each turn. Finding the game over at the start also returns early, without counting a turn.
    void PlayTurn() {
        vm::Button* start = TurnMaster::instance->turnStartButton;
        ASSERT_TRUE(StepUntil([&] { return TableDriver::OnScreen(start) || GameMaster::instance->gameOver; }, 600))
            << "no turn-start screen";
        if (GameMaster::instance->gameOver) return;
        drive.TapNode(start, 10);
        drive.SkipReplays();
        PlayerBase* seat = Seat();
        ASSERT_NE(seat, nullptr);
        // The seat is ready only when both hold: the Main phase and at least five cards in hand.
        ASSERT_TRUE(StepUntil([&] { return seat->currentPhase == PlayerPhases::Main && seat->handMaster->hand.size() >= 5; }, 600));
        drive.Settle(60);

        // Ink: two extra cards for the award, while it is free and the seat has them.
        if (AwardWanted() && seat->inkManager->inkCount >= 2) {
            // The same button buys ink in the Buy phase and uses it here. Two inked cards and a
            // hand of five make the seven cards that ChooseWord requires for an award turn.
            for (int i = 0; i < 2; ++i) {
                const size_t inArea = Area().heldList.size();
                drive.TapNode(seat->inkManager->buyInkBut, 60);
                if (Area().heldList.size() == inArea + 1 && Area().heldList.back()->inked) ++inkUsed;
            }
        }

        // Chosen after the ink is used, because the inked cards in the play area are a fixed part
        // of the word.
        const Layout l = ChooseWord(seat);
        ASSERT_GE(l.score, 0) << "no word for " << seat->playerName;
        LayOut(l);
        // Checked before submitting, so that a wrong slide or wild letter shows up here and not as
        // a refused word.
        ASSERT_EQ(Area().GetWord(), l.word);
        const bool withWild = std::any_of(l.wildLetter.begin(), l.wildLetter.end(), [](char c) { return c != 0; });
        drive.TapNode(Area().submitButton, 20);
        // The log line is the proof that the table accepted the word; the tallies below are raised
        // only after it.
        ASSERT_TRUE(LogHas(seat->GetPlayerString() + "played word: " + l.word)) << l.word << " refused";
        words.push_back(seat->playerName + ": " + l.word);
        if (withWild) ++wildWords;
        if (l.cards.size() >= 7) ++longWords;

        if (seat->currentPhase == PlayerPhases::Choices) {
            MakeChoices();
            // The overlays gave every card back to its place in the word, and each still shows the
            // letter it was played as (an uncovered card included).
            EXPECT_EQ(Area().handHolder->GetAllCards(), l.cards) << l.word;
            for (size_t p = 0; p < l.cards.size() && p < l.word.size(); ++p)
                EXPECT_EQ(l.cards[p]->letterText->text, std::string(1, l.word[p])) << l.word << " at " << p;
        }
        // made covers the whole game so far, so each line of the summary lists all kinds reached
        // by then, not just those of this word.
        for (int k = 0; k < KindCount; ++k)
            if (made[k]) words.back() += std::string(" ") + kindNames[k];
        ASSERT_TRUE(StepUntil([&] { return seat->currentPhase == PlayerPhases::Buy || seat->currentPhase == PlayerPhases::End; }, 3000))
            << "scoring did not finish for " << l.word;
        drive.Settle(20);
        if (seat->currentPhase == PlayerPhases::Buy) Buy(seat);
        // The phase is read again because buying may have ended it, and then there is no turn left
        // to end by hand.
        if (seat->currentPhase == PlayerPhases::Buy) {
            // After scoring the phase button is the way to end the turn.
            EXPECT_EQ(Area().submitButton->Text(), "End Turn");
            EXPECT_TRUE(drive.TapNode(Area().submitButton, 20));
            drive.AnswerYes();  // "You still have money, End your turn anyway?"
        }
        ASSERT_TRUE(StepUntil([&] { return seat->currentPhase == PlayerPhases::End; }, 200))
            << "phase " << static_cast<int>(seat->currentPhase) << " money " << seat->playerStats->currentMoney << "\n" << LogTail();
        // Overwritten every turn, so after the last one it holds the prestige from just before the
        // final settlement. The test adds the award to these numbers.
        for (PlayerBase* p : GameMaster::instance->allPlayers) prestigeBeforeEnd[p] = p->playerStats->victoryPoints;
        ++turns;
    }

    static constexpr int victoryTarget = 25;
    TableDriver drive;
    const vm::VellumarkFinder* finder = nullptr;
    std::unordered_set<std::string> dictionary;
    // Entries only ever turn true. They steer the word score, the either-or answer and the
    // purchases towards kinds still missing.
    std::array<bool, KindCount> made{};
    std::map<PlayerBase*, int> prestigeBeforeEnd;
    std::vector<BaseCard*> trashed, sacrificed, romanced;
    std::vector<std::string> words;
    int reorders = 0, sweeps = 0, jailings = 0, purchases = 0, inkBought = 0, inkUsed = 0, wildWords = 0, longWords = 0, turns = 0;
    // Optional so that the world is built in SetUp, after the data folder is set, rather than
    // together with the fixture.
    std::optional<TableWorld> world;
};

TEST_P(FullGame, TwoPeoplePlayAWholeGameWithTheMouse) {
    GameMaster& gm = *GameMaster::instance;
    ASSERT_EQ(gm.allPlayers.size(), 2u);
    // The limit of 160 turns makes a game that never reaches its target fail with the summary
    // below instead of running on.
    for (int turn = 0; turn < 160 && !gm.gameOver; ++turn) {
        PlayTurn();
        if (HasFatalFailure()) break;
        drive.Settle(5);
    }
    std::string summary;
    for (const std::string& w : words) summary += w + "\n";
    ASSERT_TRUE(gm.gameOver) << "after " << turns << " turns:\n" << summary << LogTail();

    // A winner: the seat with the most prestige, which reached the target.
    PlayerBase* winner = nullptr;
    // The strict comparison keeps the first of two equal seats, and the check below then fails, so
    // a tie does not pass as a win.
    for (PlayerBase* p : gm.allPlayers)
        if (!winner || p->playerStats->victoryPoints > winner->playerStats->victoryPoints) winner = p;
    ASSERT_NE(winner, nullptr);
    EXPECT_GE(winner->playerStats->victoryPoints, victoryTarget);
    for (PlayerBase* p : gm.allPlayers)
        if (p != winner) {
            EXPECT_LT(p->playerStats->victoryPoints, winner->playerStats->victoryPoints);
        }
    // Rounds count from zero and an unfinished round counts as begun: 20 turns give 10 - 1 + 0 =
    // 9, and 21 turns give 10 - 1 + 1 = 10.
    EXPECT_EQ(gm.turnCount, turns / 2 - 1 + (turns % 2));

    for (int k = 0; k < KindCount; ++k) EXPECT_TRUE(made[k]) << "no " << kindNames[k] << " choice was made\n" << summary;
    EXPECT_GT(wildWords, 0);
    EXPECT_GT(reorders, 0) << "no word needed its cards slid into order";
    EXPECT_GT(purchases, 0);
    EXPECT_GT(inkBought, 0);
    EXPECT_GT(inkUsed, 0);
    EXPECT_TRUE(LogHas(" bought Ink"));
    EXPECT_TRUE(LogHas(" used Ink on Card: "));
    EXPECT_TRUE(LogHas(" Jails ") || LogHas(" Discards "));
    EXPECT_EQ(LogCount(" Trashed "), static_cast<int>(trashed.size()));
    // A card without an owner passes as well, since it is then in nobody's deck.
    for (BaseCard* c : sacrificed) EXPECT_FALSE(c->owner && c->owner->playerDeck->Owns(c));
    // The award was claimed by a long word and settled at the end.
    EXPECT_GT(longWords, 0);
    ASSERT_NE(LiteraryMaster::instance, nullptr);
    EXPECT_GE(LiteraryMaster::instance->id, 0);
    // The award's size is looked up by the position reached, so pos must be a valid index into the
    // table of values.
    const int award = Game_Rules::Literary_Victory[static_cast<size_t>(LiteraryMaster::instance->pos)];
    // Nothing but the award may change the totals after the last turn. If the award were 3, a
    // holder with 24 before the end must finish on 27, while the other seat keeps its number.
    for (PlayerBase* p : gm.allPlayers)
        EXPECT_EQ(p->playerStats->victoryPoints, prestigeBeforeEnd[p] + (p->ID == LiteraryMaster::instance->id ? award : 0))
            << p->playerName;
    std::cout << "turns " << turns << ", rounds " << gm.turnCount << ", winner " << winner->playerName << " with "
              << winner->playerStats->victoryPoints << "\n";
}

// Seeds whose offer rows bring every kind of choice within reach before the prestige target.
INSTANTIATE_TEST_SUITE_P(Seeds, FullGame, ::testing::Values(5, 8),
                         [](const ::testing::TestParamInfo<int>& p) { return "Seed" + std::to_string(p.param); });

}  // namespace
