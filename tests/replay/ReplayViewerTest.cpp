#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <unistd.h>

#include "cards/CardTemplate.h"
#include "cards/HandHolder.h"
#include "game/LoadMaster.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "table_ui/IconMaster.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Settings.h"
#include "replay/ReplayMaster.h"
#include "support/ScriptedGame.h"
#include "table_ui/ReplayShower.h"
#include "table_ui/ShowLikesUI.h"

namespace {
// The data folder of these games, so their saved files are their own.
class DataFolder {
public:
    DataFolder() {
        dir_ = std::filesystem::temp_directory_path() / ("vellumark-replay-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        vm::Files::SetDataFolder(dir_);
    }
    ~DataFolder() {
        vm::Files::SetDataFolder({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

// One frame of pointer input per call, on the element's centre.
void Tap(const vm::Node* n) {
    const vm::Vec2 at = n->position().xy();
    vm::Input::SetMouse(at, true);
    vm::Engine::Get().Step(1);
    vm::Input::SetMouse(at, false);
    vm::Engine::Get().Step(1);
}

// Two people and two computer seats: computer turns are replayed too, and a person's word can be liked.
std::vector<std::optional<SaveLobbyPlayer>> Seats() {
    return {SaveLobbyPlayer{"Ada", 0, false, vm::AIDiff::Easy}, SaveLobbyPlayer{"Bot One", 3, true, vm::AIDiff::Easy},
            SaveLobbyPlayer{"Bob", 1, false, vm::AIDiff::Easy}, SaveLobbyPlayer{"Bot Two", 4, true, vm::AIDiff::Hard}};
}

ScriptedGame::Options Opts(std::shared_ptr<SaveGame> resume = nullptr) {
    ScriptedGame::Options o;
    o.seed = 21;
    o.victoryTarget = 500;
    o.seats = Seats();
    o.resume = std::move(resume);
    return o;
}
}  // namespace

// Before each person's turn the viewer shows the turn screen and then every other seat's last turn,
// stepped through with the pointer: a computer's replay has no like button, a person's has; a like
// hides the button, reaches the liked seat's next turn screen (with its liked word) and is gone
// after it; it survives saving and resuming. Skip starts the turn at once; the lookup opens the
// definition page of the replayed word.
TEST(ReplayViewer, PeopleStepThroughReplaysLikeWordsAndTheLikesSurviveResume) {
    DataFolder data;
    std::vector<std::string> opened;
    ReplayShower::openAddress = [&](const std::string& a) {
        opened.push_back(a);
        return true;
    };
    std::optional<SaveGame> savedAtBobsScreen;
    int replaysSeen = 0, computerReplays = 0, likesGiven = 0, likesShownToBob = 0, skips = 0;
    {
        ScriptedGame game(Opts());
        ASSERT_TRUE(game.Loaded());
        ReplayShower* viewer = ReplayShower::instance;
        ASSERT_NE(viewer, nullptr);
        game.beforeTurn = [&](PlayerBase* seat) {
            ASSERT_TRUE(viewer->TurnScreenShowing());
            EXPECT_EQ(viewer->playerTurnText->text, seat->playerName + " Turn.");
            EXPECT_EQ(viewer->turnText->text, "Turn: " + std::to_string(GameMaster::instance->turnCount + 1));
            if (seat->playerName == "Bob" && viewer->likesShow->Count() > 0) {
                ++likesShownToBob;
                EXPECT_EQ(viewer->previousWordText->activeSelf(), !viewer->currentPlayerHand->GetAllCards().empty());
                EXPECT_TRUE(ReplayMaster::instance->GetAllWordsLiked(seat->ID).empty()) << "shown once, then gone";
                if (!savedAtBobsScreen) {
                    LoadMaster::LocalSave file = LoadMaster::ReadLocalSave();
                    ASSERT_TRUE(file.game.has_value()) << file.message;
                    savedAtBobsScreen = std::move(file.game);
                }
            }
            Tap(viewer->playerTurnContinue);
            bool liked = false;
            while (viewer->Showing()) {
                ++replaysSeen;
                PlayerBase* shown = viewer->currentPlayer;
                ASSERT_NE(shown, nullptr);
                ASSERT_NE(shown, seat);
                EXPECT_EQ(viewer->playerText->text, shown->playerName);
                EXPECT_EQ(viewer->likeButton->activeInHierarchy(), !shown->ai && !viewer->hand->GetAllCards().empty());
                if (shown->ai) ++computerReplays;
                if (!viewer->hand->GetAllCards().empty() && opened.empty()) {
                    Tap(viewer->wordLookup);
                    ASSERT_EQ(opened.size(), 1u);
                    EXPECT_EQ(opened[0].rfind(vm::Settings::DefinitionPage(), 0), 0u);
                }
                if (seat->playerName == "Ada" && shown->playerName == "Bob" && !liked) {
                    Tap(viewer->likeButton);
                    EXPECT_FALSE(viewer->likeButton->activeInHierarchy());
                    ASSERT_EQ(ReplayMaster::instance->GetAllWordsLiked(shown->ID).size(), 1u);
                    EXPECT_EQ(ReplayMaster::instance->GetAllWordsLiked(shown->ID)[0].likerPlayerID, seat->ID);
                    liked = true;
                    ++likesGiven;
                }
                if (game.turnsPlayed == 5 && shown->ai) {
                    Tap(viewer->skipButton);
                    ++skips;
                    break;
                }
                Tap(viewer->continueButton);
            }
            EXPECT_FALSE(viewer->Showing());
            EXPECT_TRUE(seat->turn) << "the turn starts when the replays are over";
        };
        for (int i = 0; i < 8; ++i) game.PlayTurn();
    }
    EXPECT_GE(replaysSeen, 12);
    EXPECT_GE(computerReplays, 6);
    EXPECT_GE(likesGiven, 2);
    EXPECT_GE(likesShownToBob, 1);
    EXPECT_EQ(skips, 1);
    ASSERT_EQ(opened.size(), 1u);

    // The file saved before Bob's screen still holds Ada's like: the resumed table shows it there.
    ASSERT_TRUE(savedAtBobsScreen.has_value());
    ScriptedGame resumed(Opts(std::make_shared<SaveGame>(std::move(*savedAtBobsScreen))));
    ASSERT_TRUE(resumed.Loaded());
    ReplayShower* viewer = ReplayShower::instance;
    PlayerBase* coming = TurnMaster::instance->GetPlayerTurn();
    ASSERT_EQ(coming->playerName, "Bob");
    ASSERT_TRUE(viewer->TurnScreenShowing());
    ASSERT_EQ(viewer->likesShow->Count(), 1);
    EXPECT_TRUE(ReplayMaster::instance->GetAllWordsLiked(coming->ID).empty());
    Tap(viewer->playerTurnContinue);
    EXPECT_TRUE(viewer->Showing()) << "the previous round is replayed after resuming";
    ReplayShower::openAddress = nullptr;
}

// Card building: a card of another seat carries the owner's avatar on the owner's colour; a wild
// card with an uncover mark shows no wild overlay but its own letter's icon; a replay without a
// word shows the no-word mark; an unknown card is skipped.
TEST(ReplayViewer, CardsShowTheirMarksAndBorrowedCardsTheirOwner) {
    DataFolder data;
    ScriptedGame game(Opts());
    ASSERT_TRUE(game.Loaded());
    ReplayShower* viewer = ReplayShower::instance;
    const auto& seats = GameMaster::instance->allPlayers;
    PlayerBase* replayed = seats[0];
    PlayerBase* owner = seats[1];
    const std::string id = DeckMaster::instance->allCards.front()->ID;
    PreviousTurn t;
    t.player = replayed->ID;
    t.cardList = {ReplayCard{id, false, true, std::string("Q"), std::vector{CardEffectEnum::Uncover}, owner->ID},
                  ReplayCard{std::string("NoSuchCard"), false, false, std::nullopt, std::nullopt, replayed->ID},
                  ReplayCard{id, true, false, std::nullopt, std::vector{CardEffectEnum::Double}, replayed->ID}};
    t.cardsBaught = {id, "NoSuchCard"};
    viewer->LoadReplay(t);
    ASSERT_EQ(viewer->hand->GetAllCards().size(), 2u);
    BaseCard* borrowed = viewer->hand->GetAllCards()[0];
    BaseCard* own = viewer->hand->GetAllCards()[1];
    EXPECT_EQ(borrowed->WordLetter(), "Q");
    EXPECT_FALSE(borrowed->wildOverlay && borrowed->wildOverlay->activeSelf());
    EXPECT_TRUE(borrowed->HasMarker("letter:" + borrowed->letter));
    EXPECT_TRUE(borrowed->HasMarker("uncover"));
    auto* ownerMark = dynamic_cast<vm::Image*>(borrowed->Find("OwnerColor"));
    ASSERT_NE(ownerMark, nullptr);
    EXPECT_EQ(ownerMark->picture, IconMaster::Current().PlayerColorPicture(owner->ID));
    auto* avatar = dynamic_cast<vm::Image*>(ownerMark->Find("OwnerAvatar"));
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->picture, owner->icon);
    EXPECT_EQ(own->Find("OwnerColor"), nullptr);
    EXPECT_TRUE(own->inked);
    EXPECT_TRUE(own->HasMarker("double"));
    EXPECT_EQ(viewer->baughtHand->GetAllCards().size(), 1u);
    EXPECT_FALSE(viewer->noWordText->activeSelf());

    t.cardList.clear();
    viewer->LoadReplay(t);
    EXPECT_TRUE(viewer->noWordText->activeSelf());
    EXPECT_TRUE(viewer->hand->GetAllCards().empty());

    // A person's turn offers a like for its word, and none when it spelt nothing.
    PlayerBase* person = *std::find_if(seats.begin(), seats.end(), [](PlayerBase* p) { return !p->ai; });
    t.player = person->ID;
    t.cardList = {ReplayCard{id, false, false, std::nullopt, std::nullopt, person->ID}};
    viewer->LoadReplay(t);
    EXPECT_TRUE(viewer->likeButton->activeInHierarchy());
    t.cardList.clear();
    viewer->LoadReplay(t);
    EXPECT_FALSE(viewer->likeButton->activeInHierarchy());
    viewer->WordLiked();
    EXPECT_TRUE(ReplayMaster::instance->GetAllWordsLiked(person->ID).empty());
    viewer->CloseViewer();
    EXPECT_FALSE(viewer->Showing());
}
