#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cards/CardTemplate.h"

// The card templates supplied with the game (assets/cards/catalogue.csv), in three lists:
// the genre supply, the starting cards and every basic card; plus the seat's own basic cards.
//
// File format: one card per line, '#' starts a comment line. Columns:
//   ID, lists, abilities, then the 28-field definition row.
// lists: '|'-separated names out of supply, starting, basic, seat.
// abilities: ';'-separated effects beyond what the row can say, each
//   [buy:]<Effect>[:<amount>][:combo]   e.g. "Adventure:1" or "buy:Coin:2" or "Romance:1:combo".
class CardCatalogue {
public:
    // Parses catalogue text. Bad lines are reported (Log::Error) and skipped; the rest loads.
    bool LoadText(std::string_view text, std::vector<std::string>* errors = nullptr);
    // Loads assets/cards/catalogue.csv.
    bool LoadAsset();

    // The process-wide catalogue, loaded from the assets on first use.
    static const CardCatalogue& Main();

    std::vector<const CardTemplate*> allCards;
    std::vector<const CardTemplate*> startingCards;
    std::vector<const CardTemplate*> basicDeckCards;
    // The basic cards of every seat's starting deck.
    std::vector<const CardTemplate*> seatBasicCards;

    // allCards, then startingCards, then basicDeckCards; exact ID match. Unknown: diagnostic
    // error "Cant find Card <id>" and none.
    const CardTemplate* GetCardPre(std::string_view id) const;
    // Lookup without the diagnostic.
    const CardTemplate* Find(std::string_view id) const;

    size_t TemplateCount() const { return templates_.size(); }
    // Every template once, in the order of the catalogue file (the card viewer shows them so).
    std::vector<const CardTemplate*> InCatalogueOrder() const {
        std::vector<const CardTemplate*> out;
        out.reserve(templates_.size());
        for (const auto& t : templates_) out.push_back(t.get());
        return out;
    }

private:
    void IndexLists();

    std::vector<std::unique_ptr<CardTemplate>> templates_;
    // Find's answers by ID, made when the lists change: every card drawn from the supply is looked
    // up, and walking the lists comparing strings cost more than making the card.
    std::unordered_map<std::string_view, const CardTemplate*> byId_;
};
