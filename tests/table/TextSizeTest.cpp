// Every text on the table, measured with the game's own font as the window at 1280x720 shows it:
// nothing under the smallest size that reads on a phone at arm's length, no caption wrapping or
// running past its button, no label's text running out of its box.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "TableFixture.h"
#include "platform/Window.h"
#include "platform/Label.h"
#include "platform/Renderer.h"
#include "platform/Input.h"
#include "platform/ScrollView.h"
#include "table_ui/AbilityGlossary.h"
#include "table_ui/MassCardDisplayer.h"
#include "table_ui/ZoomOverlay.h"
#include "table_ui/ScoreOverlay.h"
#include "table_ui/EndGameOverlay.h"
#include "game/InkManager.h"
#include "game/LiteraryMaster.h"
#include "menus/MenuInGame.h"
#include "table_ui/PromptTextMaster.h"
#include "table_ui/MiniScoreTrack.h"
#include "game/TurnMaster.h"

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

// Every caption in each look of the table's buttons, every overlay of the table, and words of 8 to 12
// cards: the texts read and fit, and every card of a long word stays whole inside the play area.
TEST_F(TableTest, EveryButtonStateOverlayAndLongWordStaysInItsPlace) {
    Fonts fonts;
    ASSERT_TRUE(fonts.ok());
    vm::Node* root = vm::SceneManager::Active()->root();
    std::map<std::string, int> seen;
    auto check = [&](const std::string& state) {
        std::vector<std::string> problems;
        Walk(root, fonts, problems, seen);
        EXPECT_TRUE(problems.empty()) << state << ":" << Join(problems);
    };
    Game_Rules::LiteraryDisabled = false;
    Game_Rules::AdvertsDisabled = false;
    LiteraryMaster::instance->UpdateText();
    PlayerBase* me = Seat();

    // Words of 8 to 12 cards.
    ClearHand();
    std::vector<BaseCard*> cards;
    for (int i = 0; i < 12; ++i) cards.push_back(HandCard(std::string(1, static_cast<char>('A' + i))));
    Settle(30);
    const vm::Quad area = Find<vm::Node>("PlayAreaBack")->WorldQuad();
    for (int n = 1; n <= 12; ++n) {
        me->handMaster->Clicked(cards[static_cast<size_t>(n - 1)]);
        if (n < 8) continue;
        Settle(60);
        ASSERT_EQ(Area().handHolder->GetAllCards().size(), static_cast<size_t>(n));
        for (const BaseCard* c : Area().handHolder->GetAllCards()) {
            const vm::Quad q = c->cardImage->WorldQuad();
            EXPECT_GE(q.center.x - q.size.x / 2, area.center.x - area.size.x / 2 - 1) << n << " cards, " << c->letter;
            EXPECT_LE(q.center.x + q.size.x / 2, area.center.x + area.size.x / 2 + 1) << n << " cards, " << c->letter;
        }
        check(std::to_string(n) + "-card word");
    }
    for (BaseCard* c : std::vector<BaseCard*>(Area().handHolder->GetAllCards())) Area().Clicked(c);
    Settle(30);

    // Main with ink, and an inked card in the word: "Use Ink" and "Use Remover".
    me->inkManager->inkCount = 2;
    me->inkManager->inkRemoverCount = 1;
    me->handMaster->Clicked(cards[0]);
    cards[0]->InkCard();
    me->inkManager->UpdateText();
    Settle(30);
    ASSERT_TRUE(me->inkManager->sellInk->activeInHierarchy());
    EXPECT_EQ(me->inkManager->sellInk->label->text, "Use Remover");
    check("main, ink and remover");
    // The remover says what it waits for, and stops saying it once a card is chosen.
    me->inkManager->sellInk->Click();
    Settle(2);
    EXPECT_EQ(PromptTextMaster::instance->Text(), InkManager::removerTargetText);
    check("remover targeting");
    me->inkManager->RemoverCallBack(cards[0]->cardImage);
    Settle(2);
    EXPECT_NE(PromptTextMaster::instance->Text(), InkManager::removerTargetText);
    EXPECT_FALSE(cards[0]->inked);

    LiteraryMaster::instance->WorldSpelt(7, me, "rentals");
    LiteraryMaster::instance->ToggleOverlay(true);
    Settle(5);
    check("award explained");
    LiteraryMaster::instance->ToggleOverlay(false);

    // Buy: ink to buy and sell, an advert.
    EnterBuy(12);
    me->inkManager->inkCount = 3;
    me->inkManager->UpdateText();
    me->playerStats->UpdateText();
    Settle(10);
    ASSERT_TRUE(me->inkManager->sellInk->activeInHierarchy());
    check("buy");

    ScoreOverlay::instance->ShowScores();
    Settle(5);
    check("scores");
    ScoreOverlay::instance->ShowDeck(0);
    Settle(5);
    check("a seat's deck");
    MassCardDisplayer::instance->Clear();
    ScoreOverlay::instance->ClearOverlay();
    Settle(5);

    Classics().ViewPersistantCards();
    Settle(5);
    check("timeless classics");
    Classics().Cancel();

    MenuInGame::instance->ShowMenu();
    Settle(5);
    check("table menu");
    MenuInGame::instance->HideMenu();

    EndGameOverlay::instnace->SetupEndGame();
    Settle(90);
    check("end of game");
}

// The game log as drawn: every block is as tall as its lines, so the lines stand one under the
// other with no empty row between them and none drawn over another, and the newest line is
// inside the panel, not cut at its foot.
TEST_F(TableTest, TheGameLogShowsEveryLineWholeAndInItsRow) {
    Fonts fonts;
    ASSERT_TRUE(fonts.ok());
    vm::Window window("Vellumark log", 1280, 720);
    vm::Renderer renderer(window);
    LogMaster& log = *LogMaster::instance;
    ASSERT_NE(log.scrollView, nullptr);
    // Lines of played turns, a few of which only just fit the panel's width or just pass it;
    // enough for more than one block.
    const char* lines[] = {"Player 1  used Ink on Card: (L) Horror", "Player 1 played word: LENS",
                           "Player 1 Added Card: (G) Romance to Jail", "Player 1  Jails (G) Romance",
                           "AI 2 : Bought card (R) Adventure", "Turn 2 Starts"};
    for (int i = 0; i < 2 * log.maxCount; ++i) log.AddLog(lines[i % 6]);
    Settle(2);
    ASSERT_GE(log.blocks.size(), 2u);
    TTF_Font* f = fonts.At(log.blocks.front()->fontSize, log.blocks.front()->face);
    const int lineHeight = TTF_FontHeight(f);
    for (const vm::Label* block : log.blocks) {
        // Each line alone, wrapped at the block's width.
        float drawn = 0;
        std::istringstream text(block->text);
        for (std::string line; std::getline(text, line);) {
            SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, line.c_str(), SDL_Color{255, 255, 255, 255},
                                                            static_cast<Uint32>(block->WorldQuad().size.x));
            ASSERT_NE(s, nullptr);
            drawn += static_cast<float>(s->h);
            SDL_FreeSurface(s);
        }
        EXPECT_NEAR(block->WorldQuad().size.y, drawn, 0.25f * static_cast<float>(lineHeight));
    }

    // Rows of the panel with light text pixels, in bands.
    renderer.Draw();
    const std::string file = (std::filesystem::temp_directory_path() / "vellumark-log.png").string();
    ASSERT_TRUE(renderer.Screenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    const vm::Quad panel = log.scrollView->WorldQuad();
    const int x0 = static_cast<int>(panel.center.x - panel.size.x / 2) + 2;
    const int x1 = static_cast<int>(panel.center.x + panel.size.x / 2) - 2;
    const int top = vm::Screen::height - static_cast<int>(panel.center.y + panel.size.y / 2);
    const int bottom = vm::Screen::height - static_cast<int>(panel.center.y - panel.size.y / 2);
    auto inked = [&](int y) {
        const auto* row = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch;
        for (int x = x0; x < x1; ++x)
            if (row[4 * x] > 150 && row[4 * x + 1] > 150) return true;
        return false;
    };
    std::vector<std::pair<int, int>> bands;
    for (int y = top; y < bottom; ++y) {
        if (!inked(y)) continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.push_back({y, y});
    }
    SDL_FreeSurface(shot);
    // Every line here starts with a tall letter, so its band starts one line under the last one's,
    // in a block or across two; the first may be cut by the panel.
    ASSERT_GT(bands.size(), 10u);
    for (size_t i = 2; i < bands.size(); ++i) {
        const int step = bands[i].first - bands[i - 1].first;
        EXPECT_GE(step, lineHeight - 1) << "lines drawn over each other at row " << bands[i].first;
        EXPECT_LE(step, lineHeight + 1) << "an empty row or a line out of place above row " << bands[i].first;
    }
}

// A round-limit game counts its rounds down where the score bar and its chips do not cover it.
TEST_F(TableTest, RoundsLeftStaysClearOfTheScoreBar) {
    const bool highScore = Game_Rules::High_Score;
    Game_Rules::High_Score = true;
    TurnMaster::instance->SetRoundText();
    Settle(5);
    const vm::Label* rounds = TurnMaster::instance->roundText;
    ASSERT_TRUE(rounds->activeInHierarchy());
    EXPECT_EQ(rounds->text.rfind("Rounds Left: ", 0), 0u);
    const vm::Quad r = rounds->WorldQuad();
    const vm::Quad bar = MiniScoreTrack::instance->track->WorldQuad();
    const float barLeft = bar.center.x - bar.size.x / 2 - 60;  // the first book and its chip sit left of the bar
    const float barRight = MiniScoreTrack::instance->targetText->WorldQuad().center.x +
                           MiniScoreTrack::instance->targetText->WorldQuad().size.x / 2;
    const bool apart = r.center.x + r.size.x / 2 <= barLeft || r.center.x - r.size.x / 2 >= barRight;
    EXPECT_TRUE(apart) << "rounds text " << r.center.x - r.size.x / 2 << ".." << r.center.x + r.size.x / 2
                       << " under the score bar " << barLeft << ".." << barRight;
    Game_Rules::High_Score = highScore;
}
