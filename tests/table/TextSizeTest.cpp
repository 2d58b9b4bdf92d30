// Every text on the table, measured with the game's own font as the window at 1280x720 shows it:
// nothing under the smallest size that reads on a phone at arm's length, no caption wrapping or
// running past its button, no label's text running out of its box.
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <sstream>

#include "TableFixture.h"
#include "platform/Label.h"
#include "platform/Renderer.h"
#include "table_ui/AbilityGlossary.h"
#include "table_ui/MassCardDisplayer.h"
#include "table_ui/ZoomOverlay.h"

namespace {
constexpr float kWindowScale = 720.0f / 1080.0f;
constexpr float kMinPixels = 15.0f;  // line height at 1280x720

class Fonts {
public:
    Fonts() {
        if (!TTF_WasInit()) TTF_Init();
        path_ = vm::Renderer::FindFont();
        serifPath_ = vm::Renderer::FindFont(vm::TextFace::Serif);
        if (serifPath_.empty()) serifPath_ = path_;
    }
    ~Fonts() {
        for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    }
    TTF_Font* At(int size, vm::TextFace face) {
        auto& f = fonts_[{face, size}];
        if (!f) f = TTF_OpenFont((face == vm::TextFace::Serif ? serifPath_ : path_).c_str(), size);
        return f;
    }
    bool ok() const { return !path_.empty(); }

private:
    std::string path_, serifPath_;
    std::map<std::pair<vm::TextFace, int>, TTF_Font*> fonts_;
};

// Whether a node counts on screen: active, and not inside a card face that is turned down.
bool Shown(const vm::Node* n) { return n->activeInHierarchy(); }

float WorldScale(const vm::Node& n) {
    const vm::Quad q = n.WorldQuad();
    return n.size.y > 0 ? q.size.y / n.size.y : 1.0f;
}

void Walk(vm::Node* n, Fonts& fonts, std::vector<std::string>& problems, std::map<std::string, int>& seen) {
    if (!Shown(n)) return;
    if (auto* l = dynamic_cast<vm::Label*>(n); l && !l->text.empty() && l->color.a > 0) {
        ++seen[l->text];
        TTF_Font* f = fonts.At(l->fontSize, l->face);
        const float scale = WorldScale(*l);
        const float px = static_cast<float>(TTF_FontHeight(f)) * scale * kWindowScale;
        std::ostringstream where;
        where << (l->parent() ? l->parent()->name + "/" : "") << l->name << " \"" << l->text.substr(0, 40) << "\"";
        if (px < kMinPixels) problems.push_back(where.str() + ": " + std::to_string(px) + " px high");
        int w = 0, h = 0;
        // The widest line as drawn unwrapped.
        std::istringstream lines(l->text);
        for (std::string line; std::getline(lines, line);) {
            int lw = 0, lh = 0;
            if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &lw, &lh);
            w = std::max(w, lw);
        }
        const auto* button = dynamic_cast<const vm::Button*>(l->parent());
        if (button && button->label == l) {
            if (static_cast<float>(w) > button->size.x - 8)
                problems.push_back(where.str() + ": caption " + std::to_string(w) + " wide on a button " +
                                   std::to_string(static_cast<int>(button->size.x)));
        } else if (!l->wrap) {
            if (static_cast<float>(w) > l->size.x + 2)
                problems.push_back(where.str() + ": " + std::to_string(w) + " wide in " +
                                   std::to_string(static_cast<int>(l->size.x)));
        } else if (l->size.y > 0) {
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, l->text.c_str(), SDL_Color{255, 255, 255, 255},
                                                            static_cast<Uint32>(std::max(1.0f, l->size.x)));
            h = s ? s->h : 0;
            if (s) SDL_FreeSurface(s);
            if (static_cast<float>(h) > l->size.y + 4)
                problems.push_back(where.str() + ": " + std::to_string(h) + " high in " +
                                   std::to_string(static_cast<int>(l->size.y)));
        }
    }
    for (const auto& c : n->children()) Walk(c.get(), fonts, problems, seen);
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& p : v) s += "\n  " + p;
    return s;
}
}  // namespace

TEST_F(TableTest, EveryTextReadsAt1280x720AndStaysInsideItsElement) {
    Fonts fonts;
    ASSERT_TRUE(fonts.ok());
    vm::Node* root = vm::SceneManager::Active()->root();
    std::map<std::string, int> seen;
    auto check = [&](const char* state) {
        std::vector<std::string> problems;
        Walk(root, fonts, problems, seen);
        EXPECT_TRUE(problems.empty()) << state << ":" << Join(problems);
    };
    // The words printed on faces count too: a hand card with an either-or on a combo line under
    // two other lines, the fullest face there is (its lines are drawn smaller to fit), and one
    // joining its first two effects with "&".
    {
        CardTemplate& t = NewTemplate("Or", "O");
        t.theme = CardThemes::Mystery;
        t.gainEffects.emplace_back(CardEffectEnum::Coin, 1, false);
        t.gainEffects.emplace_back(CardEffectEnum::Uncover, 1, false);
        t.orEffects.emplace_back(CardEffectEnum::Ink, CardEffectEnum::Remover, 1, 1, true);
        BaseCard* c = Create(t);
        Seat()->playerDeck->AddCard(c);
        Seat()->handMaster->AddCard(c);
        CardTemplate& amp = NewTemplate("Amp", "P");
        for (CardEffectEnum e : {CardEffectEnum::Coin, CardEffectEnum::Prestige, CardEffectEnum::Trash, CardEffectEnum::Double})
            amp.gainEffects.emplace_back(e, 1, false);
        BaseCard* d = Create(amp);
        Seat()->playerDeck->AddCard(d);
        Seat()->handMaster->AddCard(d);
    }
    // A word laid out, with a wild and an inked card.
    auto hand = Seat()->handMaster->hand;
    ASSERT_GE(hand.size(), 3u);
    Seat()->handMaster->Clicked(hand[0]);
    Seat()->handMaster->Clicked(hand[1]);
    hand[1]->DisableWildChange(false);
    hand[1]->SetWild(true);
    hand[1]->SetWildLetter("e");
    hand[2]->InkCard();
    Settle();
    check("table");
    EXPECT_GT(seen["Or"], 0);
    EXPECT_GT(seen["&"], 0);

    Find<vm::Button>("GlossaryButton")->Click();
    Settle(5);
    check("glossary");
    AbilityGlossary::instance->ToggleGlossary(false);

    ZoomOverlay::instance->ZoomCard(Deck().GetAllDisplayedCards()[1]);
    Settle(30);
    check("zoom");
    ZoomOverlay::instance->Cancel();
    Settle(5);

    Seat()->playerDeck->deckButton->Click();
    Settle(5);
    check("deck browser");
    MassCardDisplayer::instance->Clear();
}
