/*
 * Builds the fixed sample records that the persistence tests save, load and compare. The two games
 * complement each other: one packs unusual values into few entries, the other has ordinary values
 * in bulk, generated by loops. Nothing here is random or read from outside, so two calls give
 * equal records and a test can compare a loaded record with a fresh one.
 */
#include "SampleGames.h"

#include <climits>
#include <string>

namespace {

SaveCard Card(std::string id, int owner, SaveCardPositions pos) {
    SaveCard c;
    c.ID = std::move(id);
    c.ownerID = owner;
    c.pos = pos;
    return c;
}

// A null icons argument stays distinct from an empty list, and both forms are used below. The
// letter is set for wild cards alone; otherwise the member keeps its default.
ReplayCard Replay(std::string id, int owner, bool wild, std::optional<std::vector<CardEffectEnum>> icons) {
    ReplayCard c;
    c.id = std::move(id);
    c.ownerId = owner;
    c.wild = wild;
    // Wild cards are not inked, and others are inked for odd owners: owner 7 gives true, owner 2
    // gives false.
    c.inked = !wild && owner % 2 == 1;
    if (wild) c.wildLetter = "q";
    c.icons = std::move(icons);
    return c;
}

}  // namespace

SaveGame EdgeGame() {
    SaveGame g;
    SavePlayer human;
    human.ID = 7;
    // Quotes, backslashes, a line break and multi-byte characters in one name test both escaping
    // and UTF-8 handling.
    human.playerName = "Zoë \"the\" \\Reader\\ \n日本";
    human.icon = 9;
    human.phase = PlayerPhases::Choices;
    human.cards = {Card("Horror3", 7, SaveCardPositions::Jail), Card("B0", 7, SaveCardPositions::Deck),
                   Card("", 7, SaveCardPositions::Discard), Card("C1", 7, SaveCardPositions::Hand),
                   Card("Mystery7", 7, SaveCardPositions::Persistant)};
    human.cards[2].sac = true;
    human.ink = SaveInk{INT_MAX, INT_MIN};
    human.stats = SaveStats{-1, 0, 5};
    MVPTurn best;
    best.player = 7;
    best.money = 12;
    best.victory = 9;
    // The three cards cover the three states of the icon list: filled, null and empty.
    best.cardList = {Replay("B0", 7, false, std::vector{CardEffectEnum::Double, CardEffectEnum::Uncover}),
                     Replay("A2", 7, true, std::nullopt), Replay("E1", 7, false, std::vector<CardEffectEnum>{})};
    best.persistantCards = {Replay("Mystery7", 7, false, std::vector{CardEffectEnum::Romance})};
    human.bestTurn = best;

    SavePlayer ai;
    ai.dif = vm::AIDiff::Hard;
    ai.ai = true;
    ai.ID = 0;
    ai.playerName = std::nullopt;
    ai.icon = 12;
    ai.aiPrestiegeNumb = 33;
    ai.aiOneDeck = true;
    ai.phase = PlayerPhases::End;
    ai.ink = SaveInk{};
    ai.stats = std::nullopt;
    // The default-built third player leaves its members at their initial values and makes this a
    // three-seat game. Tests that spoil playerTurn count on that number.
    g.players = {human, ai, SavePlayer{}};

    SaveDeck deck;
    deck.cards = {Card("Coin2", 0, SaveCardPositions::Hand), Card("Romance4", 7, SaveCardPositions::Discard)};
    deck.deckIDs = std::vector<std::string>{"A1", "A1", "", "Zz9"};
    deck.sweptIDs = std::vector<std::string>{};
    g.deck = deck;
    g.saveGM = SaveGM{INT_MIN, 1, true, false, 9, std::vector<std::string>{"cat", "ñandú"}};
    g.internet = SaveInternet{true, std::string("x7Yz09")};
    // The 300-character entry needs a length prefix of more than one byte in the binary format,
    // where one byte reaches 127.
    g.logs = std::vector<std::string>{"Zoë played CAT", "", std::string(300, 'x')};

    ReplaySave replay;
    PreviousTurn t;
    t.player = 7;
    t.money = 12;
    t.victory = 9;
    t.ink = 1;
    t.remover = 2;
    t.inkSold = 3;
    t.sweeped = true;
    t.advertBought = true;
    t.cardsBaught = {"Adventure12", "Adventure12"};
    // These lists are copies equal in value to those of the best turn, so a round trip must
    // reproduce the same contents in both places.
    t.cardList = best.cardList;
    t.persistantCards = best.persistantCards;
    replay.turns = std::vector<PreviousTurn>{t, PreviousTurn{}};
    replay.likes = std::vector<WordLicked>{{7, 0}, {0, 7}};
    g.previousTurn = replay;
    g.rules = SaveRules{INT_MAX, true, false, true, true};
    g.literary = SaveLiterary{7, 3};
    return g;
}

SaveGame LateGame() {
    static const char* themes[] = {"Adventure", "Mystery", "Horror", "Romance", "B", "C"};
    SaveGame g;
    // Seats 0 to 2 are people and seats 3 and 4 are AI. Names count from one, so seat 3 is called
    // "AI 4".
    for (int seat = 0; seat < 5; ++seat) {
        SavePlayer p;
        p.ID = seat;
        p.ai = seat >= 3;
        p.dif = p.ai ? vm::AIDiff::Med : vm::AIDiff::Easy;
        p.playerName = p.ai ? "AI " + std::to_string(seat + 1) : "Player " + std::to_string(seat + 1);
        p.icon = seat + 9;
        p.aiPrestiegeNumb = p.ai ? 40 + seat : 0;
        p.phase = seat == 0 ? PlayerPhases::End : PlayerPhases::None;
        for (int c = 0; c < 40; ++c) {
            // The bounds split the 40 cards by enumeration value: one card gets 4, then 19 get 0,
            // ten get 2, five get 1 and the last five get 3.
            auto pos = static_cast<SaveCardPositions>(c < 1 ? 4 : c < 20 ? 0 : c < 30 ? 2 : c < 35 ? 1 : 3);
            // The theme repeats after six cards while the number runs on, so the IDs within a seat
            // stay distinct: c = 7 gives "Mystery7".
            p.cards.push_back(Card(std::string(themes[c % 6]) + std::to_string(c), seat, pos));
        }
        p.ink = SaveInk{seat, 1};
        p.stats = SaveStats{50 + seat, 3, 1};
        if (!p.ai) {
            MVPTurn best;
            best.player = seat;
            best.victory = 14;
            for (int c = 0; c < 8; ++c)
                best.cardList.push_back(Replay(std::string(themes[c % 6]) + std::to_string(c), seat, c == 3,
                                               std::vector{CardEffectEnum::Double}));
            p.bestTurn = best;
        }
        g.players.push_back(std::move(p));
    }
    SaveDeck deck;
    for (int c = 0; c < 7; ++c) deck.cards.push_back(Card("Offer" + std::to_string(c), 0, SaveCardPositions::Hand));
    // The optional list has to exist before the loop reaches through it with an arrow. The same
    // holds for the logs and the turns further down.
    deck.deckIDs.emplace();
    for (int c = 0; c < 80; ++c) deck.deckIDs->push_back(std::string(themes[c % 6]) + std::to_string(c));
    deck.sweptIDs = std::vector<std::string>{"Horror1", "Romance2"};
    g.deck = deck;
    g.saveGM = SaveGM{123456, 2, false, false, 14, std::vector<std::string>{}};
    // This relies on the empty list passed to SaveGM just above; with a null there, the arrow
    // would have no list to reach.
    for (int w = 0; w < 60; ++w) g.saveGM->hardcoreList->push_back("word" + std::to_string(w));
    g.internet = SaveInternet{false, std::nullopt};
    g.logs.emplace();
    for (int l = 0; l < 250; ++l) g.logs->push_back("Player " + std::to_string(l % 5 + 1) + " played WORD for " + std::to_string(l) + " prestige");
    ReplaySave replay;
    replay.turns.emplace();
    for (int seat = 0; seat < 5; ++seat) {
        PreviousTurn t;
        t.player = seat;
        t.money = 9;
        t.victory = 6;
        t.cardsBaught = {"Mystery3", "Coin1"};
        // Seven cards with the third one wild. Odd positions carry an icon and even ones a null
        // list, so both forms alternate within one list.
        for (int c = 0; c < 7; ++c)
            t.cardList.push_back(Replay(std::string(themes[c % 6]) + std::to_string(c), seat, c == 2,
                                        c % 2 ? std::optional(std::vector{CardEffectEnum::Uncover}) : std::nullopt));
        t.persistantCards.push_back(Replay("Romance9", seat, false, std::nullopt));
        replay.turns->push_back(std::move(t));
    }
    replay.likes = std::vector<WordLicked>{{1, 0}, {2, 0}};
    g.previousTurn = replay;
    g.rules = SaveRules{60, false, false, true, false};
    g.literary = SaveLiterary{2, 4};
    return g;
}

SaveLobby SampleLobby() {
    SaveLobby s;
    s.adverts = true;
    s.prestiege = INT_MAX;
    s.highscore = true;
    s.rounds = 12;
    SaveLobbyPlayer a{std::string("Player 1"), 9, false, vm::AIDiff::Easy};
    SaveLobbyPlayer b{std::string("AI 4"), 12, true, vm::AIDiff::Med};
    // The position in the list is the seat, so empty seats are kept as nulls instead of being left
    // out. The AI player sits at index 3, which fits its one-based name.
    s.slots = {a, std::nullopt, std::nullopt, b, std::nullopt};
    return s;
}

// Neither number has an exact binary form, so a loss of precision while saving would show up as a
// changed value.
SoundSave SampleSound() { return SoundSave{0.3f, 1e-7f}; }

// The quote inside the second string needs escaping in JSON, and the last member is null.
LoginJson SampleLogin() { return LoginJson{std::string("Zoë"), std::string("r:0f9e\"x"), 4, std::string("zoe@example.org"), std::nullopt}; }
