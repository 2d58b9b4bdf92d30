#include "ai/PlayerAI.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <span>
#include <string_view>

#include "ai/AIBuying.h"
#include "ai/AIDeck.h"
#include "ai/AISmartyPants.h"
#include "ai/AIStats.h"
#include "ai/AITurnOverlay.h"
#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/DeckMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistentCardManager.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/LiteraryMaster.h"
#include "game/LogMaster.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "replay/ReplayMaster.h"
#include "words/DictMaster.h"

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

namespace {
// ASCII case folding, as std::tolower does in the "C" locale the game runs in.
char Fold(char x) { return x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x; }

// A letter string as one number, equal exactly when the strings are: up to 7 bytes packed with
// the length on top, longer ones by their place in `longer` (kept for the turn).
uint64_t LetterCode(std::string_view s, std::vector<std::string>& longer) {
    if (s.size() == 1) return (1ull << 56) | static_cast<unsigned char>(s[0]);
    if (s.size() <= 7) {
        uint64_t code = static_cast<uint64_t>(s.size()) << 56;
        for (size_t i = 0; i < s.size(); ++i) code |= static_cast<uint64_t>(static_cast<unsigned char>(s[i])) << (8 * i);
        return code;
    }
    auto it = std::find(longer.begin(), longer.end(), s);
    if (it == longer.end()) it = longer.insert(longer.end(), std::string(s));
    return (0xFFull << 56) | static_cast<uint64_t>(it - longer.begin());
}

bool HasUpper(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

uint64_t FoldedCode(std::string_view s, std::vector<std::string>& longer, std::string& scratch) {
    if (!HasUpper(s)) return LetterCode(s, longer);
    scratch.assign(s);
    for (char& c : scratch) c = Fold(c);
    return LetterCode(scratch, longer);
}

// No letter's code: closes the list of letter groups.
constexpr uint64_t kLastGroup = ~0ull;
}  // namespace

// What laying out a word looks at, read once for the turn: a word's estimate changes only wild
// flags, so the letters, costs and ink of the cards hold for every word of the turn. The cards
// are kept in the order the layout picks them: by case-folded letter, each letter's dearest first
// (the earliest on ties), and apart from that the cards without ink, dearest first.
class PlayerAI::CardLayouter {
public:
    void Reset(const std::vector<BaseCard*>& cards) {
        longer_.clear();
        madeWild_.clear();
        cards_ = cards;
        const size_t n = cards.size();
        std::vector<uint64_t>& letter = letter_;
        letter.resize(n);
        for (size_t j = 0; j < n; ++j) letter[j] = FoldedCode(cards[j]->letter, longer_, scratch_);
        const auto dearer = [&cards](size_t x, size_t y) {
            return cards[x]->cost != cards[y]->cost ? cards[x]->cost > cards[y]->cost : x < y;
        };
        byLetter_.resize(n);
        for (size_t j = 0; j < n; ++j) byLetter_[j] = j;
        std::sort(byLetter_.begin(), byLetter_.end(),
                  [&](size_t x, size_t y) { return letter[x] != letter[y] ? letter[x] < letter[y] : dearer(x, y); });
        groups_.clear();
        for (size_t k = 0; k < n; ++k)
            if (k == 0 || letter[byLetter_[k]] != letter[byLetter_[k - 1]]) groups_.push_back({letter[byLetter_[k]], k});
        groups_.push_back({kLastGroup, n});
        // A word's ASCII letters, nearly all of them, find their cards through a table.
        for (size_t l = 0; l < asciiGroup_.size(); ++l) asciiGroup_[l] = GroupOf(CharCode(Fold(static_cast<char>(l))));
        noInk_.clear();
        for (size_t j = 0; j < n; ++j)
            if (!cards[j]->inked) noInk_.push_back(j);
        std::sort(noInk_.begin(), noInk_.end(), dearer);
        usedBy_.assign(n, 0);
        layoutNo_ = 0;
    }

    // The key of a word of a flat candidate list for ScoredLayouts: its length, then one 16-bit
    // unit per position, four to a number: the letter as written, or a mark at a wild position.
    // Two words have the same key exactly when their letters as WordInfo holds them are the same
    // and their wild positions too: lone surrogates all read as U+FFFD there, so they do here, and
    // then a surrogate is free to be the mark.
    std::span<const uint64_t> Key(std::span<const char16_t> letters, std::span<const char> wild) {
        const size_t m = letters.size(), size = 1 + (m + 3) / 4;
        // Kept at the longest key so far: sizing it to each word cleared it through a library call.
        if (key_.size() < size) key_.resize(size);
        std::fill_n(key_.begin(), size, 0);
        key_[0] = m;
        for (size_t i = 0; i < m; ++i) {
            char16_t u = letters[i];
            if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
            if (wild[i]) u = 0xD800;
            key_[1 + i / 4] |= static_cast<uint64_t>(u) << (16 * (i % 4));
        }
        return {key_.data(), size};
    }

    // Each letter takes the dearest free card showing it, the earliest on ties; then each wild
    // position the dearest free card without ink. False when one cannot be found.
    bool LayOut(const vm::AIWordLookup::WordInfo& info, std::vector<BaseCard*>& out) {
        const size_t m = info.letters.size(), wilds = std::min(m, info.wild.size());
        at_.resize(m);
        for (size_t i = 0; i < m; ++i) {
            const std::string& l = info.letters[i];
            at_[i] = l.size() == 1 ? AsciiGroupOrSearch(l[0]) : GroupOf(FoldedCode(l, longer_, scratch_));
        }
        for (size_t i = 0; i < wilds; ++i)
            if (info.wild[i]) at_[i] = kWildPosition;
        return LayOut([&info](std::string& to, size_t i) { to = Upper(info.letters[i]); }, out);
    }
    // The same for a word of a flat candidate list: one UTF-16 unit per position.
    bool LayOut(std::span<const char16_t> letters, std::span<const char> wild, std::vector<BaseCard*>& out) {
        const size_t m = letters.size();
        at_.resize(m);
        for (size_t i = 0; i < m; ++i) {
            const char16_t l = letters[i];
            at_[i] = wild[i]   ? kWildPosition
                     : l < 0x80 ? asciiGroup_[l]
                                : GroupOf(FoldedCode(vm::AIWordLookup::WordList::Letter(l), longer_, scratch_));
        }
        return LayOut(
            [letters](std::string& to, size_t i) {
                const char16_t l = letters[i];
                if (l >= 0x80) {
                    to = Upper(vm::AIWordLookup::WordList::Letter(l));
                    return;
                }
                // std::toupper of the "C" locale, without a library call for each wild of each word.
                const char u = l >= u'a' && l <= u'z' ? static_cast<char>(l - u'a' + 'A') : static_cast<char>(l);
                if (to.size() == 1)
                    to[0] = u;
                else
                    to.assign(1, u);
            },
            out);
    }

    // Per position of the last layout made, the place of its card in the turn's cards.
    std::span<const size_t> Picked() const { return picked_; }

    // Takes back the wild flags the layouts since the last call gave.
    void ClearWild() {
        for (BaseCard* c : madeWild_) c->wild = false;
        madeWild_.clear();
    }

private:
    static constexpr int kNoGroup = -1, kWildPosition = -2;

    static uint64_t CharCode(char c) { return (1ull << 56) | static_cast<unsigned char>(c); }
    // The group of cards showing the folded letter `code`; kNoGroup when none does.
    int GroupOf(uint64_t code) const {
        for (size_t g = 0; g + 1 < groups_.size(); ++g)
            if (groups_[g].code == code) return static_cast<int>(g);
        return kNoGroup;
    }
    int AsciiGroupOrSearch(char c) const {
        const auto u = static_cast<unsigned char>(c);
        return u < asciiGroup_.size() ? asciiGroup_[u] : GroupOf(CharCode(Fold(c)));
    }

    // at_ holds the word's group per position; setWildLetter(to, i) writes the wild letter the
    // word has at position i.
    template <class SetWildLetter>
    bool LayOut(const SetWildLetter& setWildLetter, std::vector<BaseCard*>& out) {
        // A card is taken by this layout when it holds this layout's number: nothing to clear.
        if (++layoutNo_ == 0) {
            std::fill(usedBy_.begin(), usedBy_.end(), 0);
            layoutNo_ = 1;
        }
        const uint32_t no = layoutNo_;
        // Every position is filled when the layout is made; on failure out is not read.
        out.resize(at_.size());
        picked_.resize(at_.size());
        bool anyWild = false;
        for (size_t i = 0; i < at_.size(); ++i) {
            const int g = at_[i];
            if (g == kWildPosition) {
                anyWild = true;
                continue;
            }
            BaseCard* c = nullptr;
            if (g != kNoGroup)
                for (size_t k = groups_[static_cast<size_t>(g)].from; k < groups_[static_cast<size_t>(g) + 1].from; ++k)
                    if (usedBy_[byLetter_[k]] != no) {
                        usedBy_[byLetter_[k]] = no;
                        picked_[i] = byLetter_[k];
                        c = cards_[byLetter_[k]];
                        break;
                    }
            if (!c) {
                vm::Log::Info("Cannot Find Letter For Word");
                return false;
            }
            out[i] = c;
        }
        if (!anyWild) return true;
        size_t next = 0;
        for (size_t i = 0; i < at_.size(); ++i) {
            if (at_[i] != kWildPosition) continue;
            while (next < noInk_.size() && usedBy_[noInk_[next]] == no) ++next;
            if (next == noInk_.size()) return false;
            usedBy_[noInk_[next]] = no;
            picked_[i] = noInk_[next];
            BaseCard* c = cards_[noInk_[next]];
            setWildLetter(c->wildLetter, i);
            c->wild = true;
            madeWild_.push_back(c);
            out[i] = c;
        }
        return true;
    }

    struct Group {
        uint64_t code;
        size_t from;  // its first place in byLetter_
    };
    std::vector<BaseCard*> cards_;
    std::vector<uint64_t> letter_;  // folded
    std::vector<size_t> byLetter_;
    std::vector<Group> groups_;  // ends with a closing group
    std::array<int, 128> asciiGroup_{};
    std::vector<size_t> noInk_;
    std::vector<int> at_;
    std::vector<uint32_t> usedBy_;  // the number of the layout that took the card
    uint32_t layoutNo_ = 0;
    std::vector<size_t> picked_;
    std::vector<BaseCard*> madeWild_;
    std::vector<uint64_t> key_;
    std::vector<std::string> longer_;
    std::string scratch_;
};

// Words that differ only in what their wild cards stand for lay out the same cards in the same
// order and score alike (an estimate changes nothing but wild flags, cleared for every word), so
// each such layout is made and scored once. The key of a word: CardLayouter::Key. Kept by the
// seat so that a turn's estimates allocate nothing.
class PlayerAI::ScoredLayouts {
public:
    void Clear() {
        keys_.clear();
        entries_.clear();
        std::fill(slots_.begin(), slots_.end(), -1);
    }

    // The entry of the word's key and whether it is new (then its value is to
    // be filled in).
    std::pair<std::optional<AIScoring::AIScoreStats>*, bool> Find(std::span<const uint64_t> key) {
        const size_t at = keys_.size(), size = key.size();
        uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
        for (uint64_t c : key) {
            h = (h ^ c) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        if (slots_.empty() || 2 * (entries_.size() + 1) > slots_.size()) Grow();
        const size_t mask = slots_.size() - 1;
        for (size_t s = h & mask;; s = (s + 1) & mask) {
            const int e = slots_[s];
            if (e < 0) {
                slots_[s] = static_cast<int>(entries_.size());
                entries_.push_back({h, at, size, std::nullopt});
                keys_.insert(keys_.end(), key.begin(), key.end());
                return {&entries_.back().value, true};
            }
            Entry& x = entries_[static_cast<size_t>(e)];
            if (x.hash == h && x.size == size &&
                std::equal(key.begin(), key.end(), keys_.begin() + static_cast<std::ptrdiff_t>(x.at)))
                return {&x.value, false};
        }
    }

private:
    struct Entry {
        uint64_t hash;
        size_t at, size;  // the key in keys_
        std::optional<AIScoring::AIScoreStats> value;
    };
    void Grow() {
        slots_.assign(slots_.empty() ? 256 : 2 * slots_.size(), -1);
        const size_t mask = slots_.size() - 1;
        for (size_t e = 0; e < entries_.size(); ++e) {
            size_t s = entries_[e].hash & mask;
            while (slots_[s] >= 0) s = (s + 1) & mask;
            slots_[s] = static_cast<int>(e);
        }
    }
    std::vector<uint64_t> keys_;
    std::vector<Entry> entries_;
    std::vector<int> slots_;
};

PlayerAI::PlayerAI(vm::Node* tableRoot, const SeatLayout& l, std::vector<const CardTemplate*> basicCards)
    : PlayerBase(tableRoot, l, {}) {
    ai = true;
    computerInk = &inkCount;
    // The seat has no place on screen: its piles and counters live in a hidden group.
    seatRoot->SetActive(false);
    EventPhaseChanged.RemoveTarget(playerStats.get());
    vm::Node::Destroy(playerStats->statsParent);
    playerStats = std::make_unique<AIStats>(this, seatRoot);
    vm::Node::Destroy(playerDeck->deckRoot);
    vm::Node::Destroy(playerDeck->discardRoot);
    auto deck = std::make_unique<AIDeck>(this, seatRoot, std::move(basicCards));
    aiDeck = deck.get();
    playerDeck = std::move(deck);
    score = std::make_unique<AIScoring>(this);
    buyer = std::make_unique<AIBuying>(this, aiDeck);
    smartyPants = std::make_unique<AISmartyPants>(this, aiDeck, score.get());
    GeneratePrestiegeNumber();
    GoOneDeck();
}

PlayerAI::~PlayerAI() {
    if (routine_) vm::Engine::Get().StopRoutine(routine_);
}

void PlayerAI::Setup() { seatRoot->name = "Seat " + std::to_string(ID); }

void PlayerAI::FirstTurn() { aiDeck->CreateBasicDeck(); }

void PlayerAI::SetDiff(vm::AIDiff d) {
    diff = d;
    if (d == vm::AIDiff::Med) prestiegeNumber += static_cast<int>(Game_Rules::Victory_Count * 0.1);
    if (d == vm::AIDiff::Easy) prestiegeNumber += static_cast<int>(Game_Rules::Victory_Count * 0.2);
}

void PlayerAI::GeneratePrestiegeNumber() {
    prestiegeNumber = PrestiegeNumberFor(vm::Random::Range(1, 100), Game_Rules::Victory_Count);
}

int PlayerAI::PrestiegeNumberFor(int r, int v) {
    if (r <= 10) return v / 6;
    if (r <= 30) return v / 5;
    if (r <= 70) return v / 4;
    if (r <= 90) return static_cast<int>(v * 0.41);
    return v / 3;
}

void PlayerAI::GoOneDeck() {
    if (vm::Random::Range(0, 100) <= 11) buyer->singleDeck = true;
}

int PlayerAI::Prestige() const { return playerStats->victoryPoints; }

void PlayerAI::GameLog(const std::string& line) const {
    if (LogMaster::instance) LogMaster::instance->AddLog(line);
}

void PlayerAI::StartTurn() {
    if (GameMaster::instance) GameMaster::instance->aiPlayerTookTurn = true;
    GameLog(GetPlayerString() + ": Turn Start");
    if (AITurnOverlay::instnace) AITurnOverlay::instnace->Show(GetPlayerString() + " Taking Turn...");
    if (routine_) vm::Engine::Get().StopRoutine(routine_);
    routine_ = vm::Engine::Get().StartRoutine(TurnRoutine(), this);
}

vm::Routine PlayerAI::TurnRoutine() {
    // After this frame is drawn: the overlay shows for exactly one frame, then the turn is played.
    co_await vm::EndOfFrame{};
    routine_ = 0;
    // The table may have moved on meanwhile (a loaded game, a scene change): play only our own turn.
    if (!TurnMaster::instance || TurnMaster::instance->GetPlayerTurn() != this) co_return;
    TakeTurn();
}

void PlayerAI::TakeTurn() {
    focusPoints = DetermineFocusPoints();
    ChangePhase(PlayerPhases::Buy);
    aiDeck->DrawHandAI();
    smartyPants->UseInk(focusPoints);
    SpellWord();
    Scoring();
    Buying();
    GameLog(GetPlayerString() + ": Turn End");
    if (AITurnOverlay::instnace) AITurnOverlay::instnace->Hide();
    if (TurnMaster* tm = TurnMaster::instance) {
        tm->BypassPlayerTurnEnd();
        tm->EndTurnDelayFinished();
    }
}

bool PlayerAI::DetermineFocusPoints() {
    const int v = Game_Rules::Victory_Count;
    const int threshold = static_cast<int>(v * 0.2);
    bool someoneClose = false;
    if (GameMaster::instance)
        for (const PlayerBase* p : GameMaster::instance->allPlayers)
            if (p->playerStats->victoryPoints >= threshold) someoneClose = true;
    const int mine = Prestige();
    if (someoneClose) {
        if (prestiegeNumber >= mine) prestiegeNumber = mine > 0 ? mine : 1;
        if (!focusPoints) GameLog(GetPlayerString() + " Started Focuing Points at due to Other Player");
        return true;
    }
    if (!focusPoints && mine >= prestiegeNumber)
        GameLog(GetPlayerString() + " Started Focuing Points at " + std::to_string(prestiegeNumber));
    return mine >= prestiegeNumber;
}

void PlayerAI::Candidates(std::vector<std::string>& letters, std::vector<BaseCard*>& cards) const {
    letters.clear();
    cards.clear();
    for (BaseCard* c : aiDeck->hand) {
        letters.push_back(Lower(c->letter));
        cards.push_back(c);
    }
    if (PersistentCardManager::instance)
        for (BaseCard* c : PersistentCardManager::instance->persistentList) {
            letters.push_back(Lower(c->letter));
            cards.push_back(c);
        }
}

void PlayerAI::SpellWord() {
    aiDeck->ClearScoingCards();
    std::optional<std::vector<BaseCard*>> chosen = ChooseWord();
    if (!chosen) return;
    vm::DictMaster* dict = vm::DictMaster::instnace;
    const bool hardcore = Game_Rules::HardcoreEnabled && dict;
    std::string word;
    for (BaseCard* c : *chosen) {
        if (c->wild) {
            const std::string letter = c->wildLetter;
            c->SetWildLetter(letter);
            c->SetWild(true);
        }
        aiDeck->AddtoScoringCards(c);
        word += c->wild ? c->wildLetter : c->letter;
    }
    if (hardcore) dict->hardcoreWords.push_back(Lower(word));
    if (ReplayMaster::instance) ReplayMaster::instance->WordSpelt(*chosen);
    if (LiteraryMaster::instance) LiteraryMaster::instance->WorldSpelt(static_cast<int>(chosen->size()), this, word);
    GameLog(GetPlayerString() + ": Word Spelt " + Upper(word));
}

std::optional<std::vector<BaseCard*>> PlayerAI::ChooseWord() {
    topScore.reset();
    wordInfo.reset();
    std::vector<std::string> letters;
    std::vector<BaseCard*> candidates;
    Candidates(letters, candidates);
    vm::AIWordLookup::WordList& words = words_;
    vm::AIWordLookup::ExhustaveWordFinder(letters, vm::AIWordLookup::GetFinder(diff), words);
    vm::DictMaster* dict = vm::DictMaster::instnace;
    const bool hardcore = Game_Rules::HardcoreEnabled && dict;
    const int p = Prestige();
    float best = 0;
    auto clearWild = [&candidates] {
        for (BaseCard* c : candidates) c->wild = false;
    };
    if (!layouter_) layouter_ = std::make_unique<CardLayouter>();
    if (!scored_) scored_ = std::make_unique<ScoredLayouts>();
    layouter_->Reset(candidates);
    scored_->Clear();
    std::vector<BaseCard*>& layout = layout_;
    // An estimate is at most what its cards' effects can bring (AIScoring::Ceiling); a word that
    // cannot score more than the best so far is not estimated, as it could not be chosen. Only a
    // card of the word can double or uncover, and only its neighbours: a Double adds at most the
    // dearer neighbour once more, a wild card counts only beside an uncovering card. Not for a
    // seat below zero prestige, whose score falls as prestige grows, nor when a card is among
    // the candidates twice.
    const size_t inHand = aiDeck->hand.size();
    bool bounded = p >= 0;
    AIScoring::Ceiling always;  // the seat's own classics count in every word
    ceilings_.assign(candidates.size(), {});
    for (size_t j = 0; j < candidates.size(); ++j) {
        BaseCard* c = candidates[j];
        if (std::find(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(j), c) !=
            candidates.begin() + static_cast<std::ptrdiff_t>(j))
            bounded = false;
        if (c->owner != Self()) continue;  // another seat's card brings nothing
        const AIScoring::Ceiling& up = ceilings_[j] = AIScoring::CeilingOf(*c);
        if (j < inHand) continue;
        always.coins += up.coins;
        always.vic += up.vic;
    }
    auto mayBeat = [&](std::span<const char> wild) {
        const std::span<const size_t> picked = layouter_->Picked();
        const size_t m = picked.size();
        auto at = [&](size_t i) -> const AIScoring::Ceiling& { return ceilings_[picked[i]]; };
        auto counts = [&](size_t i) {
            return !wild[i] || (i > 0 && at(i - 1).uncovers) || (i + 1 < m && at(i + 1).uncovers);
        };
        int coins = always.coins, vic = always.vic;
        for (size_t i = 0; i < m; ++i) {
            if (!counts(i)) continue;
            const AIScoring::Ceiling& c = at(i);
            if (picked[i] < inHand) {  // classics are in `always`
                coins += c.coins;
                vic += c.vic;
            }
            if (c.doubles == 0) continue;
            int nearCoins = 0, nearVic = 0;
            for (size_t j : {i - 1, i + 1}) {
                if (j >= m || !counts(j)) continue;  // i - 1 wraps past the end at the first card
                nearCoins = std::max(nearCoins, at(j).coins);
                nearVic = std::max(nearVic, at(j).vic);
            }
            coins += c.doubles * nearCoins;
            vic += c.doubles * nearVic;
        }
        return AIScoring::AIScoreStats(coins, vic, 0, 0).GetScore(p, prestiegeNumber) > best;
    };
    std::optional<size_t> chosen;
    std::string w;
    // Every word starts from cards without wild flags; after this only layouts set them.
    clearWild();
    for (size_t k = 0; k < words.size(); ++k) {
        const std::span<const char16_t> word = words.Letters(k);
        const std::span<const char> wild = words.Wild(k);
        layouter_->ClearWild();
        if (hardcore) {
            w.clear();
            for (char16_t l : word) w += Lower(vm::AIWordLookup::WordList::Letter(l));
            if (std::find(dict->hardcoreWords.begin(), dict->hardcoreWords.end(), w) != dict->hardcoreWords.end())
                continue;
        }
        auto [known, fresh] = scored_->Find(layouter_->Key(word, wild));
        bool laid = false;
        if (fresh && !word.empty() && !candidates.empty() && layouter_->LayOut(word, wild, layout)) {
            laid = true;
            // Left unknown, its repeats are passed over too: they could not beat it either.
            if (bounded && topScore && !mayBeat(wild)) continue;
            *known = score->ScoreHand(layout, focusPoints, false);
        }
        if (!*known) continue;
        const AIScoring::AIScoreStats stats = **known;
        const float value = stats.GetScore(p, prestiegeNumber);
        if (topScore && !(value > best)) continue;
        if (wordAllowed) {
            // A repeat of a refused word may be allowed with other wild letters: laid out again.
            if (!laid) {
                layouter_->ClearWild();
                if (!layouter_->LayOut(word, wild, layout)) continue;
            }
            w.clear();
            for (char16_t l : word) w += Upper(vm::AIWordLookup::WordList::Letter(l));
            if (!wordAllowed(w, layout)) continue;
        }
        topScore = stats;
        best = value;
        chosen = k;
    }
    clearWild();
    if (chosen) wordInfo = words.Info(*chosen);
    if (chosen && words.words[*chosen].length > 0 && !candidates.empty() &&
        layouter_->LayOut(words.Letters(*chosen), words.Wild(*chosen), layout))
        return layout;
    return std::nullopt;
}

std::optional<std::vector<BaseCard*>> PlayerAI::WordToCardLayout(const std::vector<BaseCard*>& cards,
                                                                 const vm::AIWordLookup::WordInfo* info, bool) const {
    if (!info || info->letters.empty() || cards.empty()) return std::nullopt;
    CardLayouter layouter;
    layouter.Reset(cards);
    std::vector<BaseCard*> result;
    if (!layouter.LayOut(*info, result)) return std::nullopt;
    return result;
}

void PlayerAI::Scoring() {
    score->ScoreHand(aiDeck->scoringCards, focusPoints, true);
    if (ReplayMaster::instance) ReplayMaster::instance->UpdateCards(aiDeck->scoringCards);
}

void PlayerAI::Buying() {
    AIScoring::AIScoreStats& s = score->score;
    playerStats->AddVitoryPoints(s.vic);
    GameLog(GetPlayerString() + "Gains: " + std::to_string(s.coins) + " Cents");
    GameLog(GetPlayerString() + "Gains: " + std::to_string(s.vic) + " Victory Points");
    inkCount += s.ink;
    removerCount += s.remover;
    ReplayMaster* rm = ReplayMaster::instance;
    if (rm) {
        if (rm->current) rm->current->money = s.coins;
        rm->AddPersistantToMVP(this);
        rm->InkBaught(s.ink);
        rm->RemoverGot(s.remover);
    }
    buyer->BuyStuff(s.coins, inkCount / 3, focusPoints);
    const int left = std::max(s.coins, 0);
    for (int i = 0; i < left; ++i) GameLog(GetPlayerString() + ": Bought Ink");
    inkCount += left;
    if (rm && left > 0) rm->InkBaught(left);
    s.coins -= left;
}

void PlayerAI::EndTurn() {
    playerStats->HighScoreCheck();
    playerStats->turnVictoryPoints = 0;
    aiDeck->DiscardHand();
    aiDeck->ClearScoingCards();
}

void PlayerAI::BuyCard(BaseCard* b) {
    if (!b) {
        vm::Log::Info("AI Cannot Buy Card, its null");
        return;
    }
    GameLog(GetPlayerString() + ": Bought card " + b->GetCardString());
    if (DeckMaster* dm = DeckMaster::instance) {
        dm->CardBought(b);
        dm->ShowNewCard();
    }
    aiDeck->BuyCard(b);
    score->score.coins -= b->cost;
    for (const GainCardEffect& e : b->buyEffects)
        if (e.effect == CardEffectEnum::Prestige) playerStats->AddVitoryPoints(e.amount);
}

void PlayerAI::SellInk(int amount) {
    if (amount <= 0) return;
    inkCount -= 3 * amount;
    if (ReplayMaster::instance) ReplayMaster::instance->InkSold(amount);
    score->score.coins += amount;
    buyer->money += amount;
    GameLog(GetPlayerString() + ": Sold " + std::to_string(3 * amount) + " Ink!");
}

void PlayerAI::LoseCents(int amount) { score->score.coins -= amount; }

void PlayerAI::SweepOffer() {
    if (DeckMaster::instance) DeckMaster::instance->SweepDisplayed();
}

void PlayerAI::BuyAdvert(int cost) {
    LoseCents(cost);
    const int prestige = Game_Rules::Advert_Victory[static_cast<size_t>(playerStats->advertBought)];
    GameLog(GetPlayerString() + "bought an Advert for " + std::to_string(cost) + " and gains " + std::to_string(prestige) +
            " Victory points");
    PlayerStats::AdvertBoughtEvent.Invoke(this);
    playerStats->AddAdvert(1);
}

int PlayerAI::Percent() { return vm::Random::Range(0, 100); }

BaseCard* PlayerAI::DrawInkedCard() {
    BaseCard* c = aiDeck->InkCardAI();
    inkCount -= 1;
    return c;
}

bool PlayerAI::CleanInk(BaseCard* c) {
    c->InkRemover();
    removerCount -= 1;
    return true;
}

void PlayerAI::FillDrawPile() { aiDeck->ShuffleDiscard(); }

SavePlayer PlayerAI::GetSave() const {
    SavePlayer s;
    s.ai = true;
    s.dif = diff;
    s.aiPrestiegeNumb = prestiegeNumber;
    s.aiOneDeck = buyer->singleDeck;
    auto add = [&s, this](const BaseCard* c) {
        SaveCard sc;
        sc.ID = c->ID;
        sc.ownerID = ID;
        sc.pos = c->GetPosition();
        s.cards.push_back(sc);
    };
    if (jailManager && jailManager->currentCard) add(jailManager->currentCard);
    for (const BaseCard* c : aiDeck->deckList) add(c);
    for (const BaseCard* c : aiDeck->discardList) add(c);
    for (const BaseCard* c : aiDeck->hand) add(c);
    if (PersistentCardManager::instance)
        for (const BaseCard* c : PersistentCardManager::instance->persistentList)
            if (c->owner == this) add(c);
    s.icon = playerIcon;
    s.playerName = playerName;
    s.ID = ID;
    s.phase = currentPhase;
    s.ink = SaveInk{inkCount, removerCount};
    s.stats = SaveStats{playerStats->victoryPoints, playerStats->currentMoney, playerStats->advertBought};
    return s;
}

void PlayerAI::Load(const SavePlayer& p) {
    diff = p.dif;
    SetIcon(p.icon);
    playerName = p.playerName.value_or("");
    if (p.aiPrestiegeNumb != 0) {
        prestiegeNumber = p.aiPrestiegeNumb;
        buyer->singleDeck = p.aiOneDeck;
    } else {
        buyer->singleDeck = false;
        GeneratePrestiegeNumber();
        GoOneDeck();
    }
    if (p.ink) {
        // Counts below zero are a damaged save; the seat holds none then, as a person's ink does.
        inkCount = std::max(0, p.ink->ink);
        removerCount = std::max(0, p.ink->remover);
    }
    currentPhase = p.phase;
    if (p.stats) playerStats->Load(*p.stats);
    ID = p.ID;
    CardPool* pool = CardPool::instance;
    if (!pool) {
        vm::Log::Error("PlayerAI: no card pool to load the seat's cards into");
        return;
    }
    for (const SaveCard& sc : p.cards) {
        const CardTemplate* t = sc.ID ? pool->GetCardPre(*sc.ID) : nullptr;
        if (!t) continue;
        BaseCard* c = pool->CreateCard(*t);
        aiDeck->AddCard(c);
        switch (sc.pos) {
            case SaveCardPositions::Deck: aiDeck->AddCardToDeck(c); break;
            case SaveCardPositions::Discard: aiDeck->AddCardToDiscard(c); break;
            case SaveCardPositions::Hand: aiDeck->AddCardtoHand(c); break;
            case SaveCardPositions::Persistant:
                if (PersistentCardManager::instance) PersistentCardManager::instance->AddPersistentCard(c);
                break;
            case SaveCardPositions::Jail:
                aiDeck->RemoveCard(c);
                if (!jailManager) jailManager = std::make_shared<JailCardManager>(this, seatRoot, vm::Vec3{200, 640, 0});
                jailManager->Load(c);
                break;
        }
    }
}
