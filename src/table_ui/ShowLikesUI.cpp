/*
 * Matches likes to players and shows them as a row of badges. AddLikes looks up each liker among
 * the game's players by ID, and CreateUI builds a LikedUI under the row and places it by the
 * number already in the list. The list owns the LikedUI objects but not their nodes, so ClearAll
 * has to destroy the nodes itself.
 */
#include "table_ui/ShowLikesUI.h"

#include "game/GameMaster.h"
#include "game/PlayerBase.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "table_ui/IconMaster.h"

LikedUI::LikedUI(vm::Node* parent) {
    root = parent->AddChild<vm::Node>("Like");
    auto* heart = root->AddChild<vm::Image>("LikeHeart", "art/replay/like.svg");
    heart->size = {36, 36};
    heart->localPosition = {26, -26, 0};
    color = root->AddChild<vm::Image>("LikeColor");
    color->size = {70, 70};
    icon = color->AddChild<vm::Image>("LikeIcon");
    icon->size = {58, 58};
    // The heart was added before the colour, so it is moved last to draw above it.
    heart->SetAsLastSibling();
}

void LikedUI::Setup(const std::string& colorPicture, const std::string& iconPicture) {
    color->picture = colorPicture;
    icon->picture = iconPicture;
}

ShowLikesUI::ShowLikesUI(vm::Node* row) : ui(row) {}

ShowLikesUI::~ShowLikesUI() = default;

void ShowLikesUI::AddLikes(const std::vector<WordLicked>& w) {
    if (!GameMaster::instance) return;
    const IconMaster& icons = IconMaster::Current();
    for (const WordLicked& like : w)
        for (PlayerBase* p : GameMaster::instance->allPlayers)
            if (p->ID == like.likerPlayerID) CreateUI(icons.PlayerColorPicture(like.likerPlayerID), p->icon);
}

void ShowLikesUI::CreateUI(const std::string& colorPicture, const std::string& avatar) {
    // With a row 900 wide and spacing 90, the first badge sits at x -405 and the second at -315.
    auto like = std::make_unique<LikedUI>(ui);
    // Laid from the left end of the row.
    like->root->localPosition = {-ui->size.x / 2 + spacing / 2 + spacing * static_cast<float>(list.size()), 0, 0};
    like->Setup(colorPicture, avatar);
    list.push_back(std::move(like));
}

void ShowLikesUI::ClearAll() {
    for (const auto& l : list) vm::Node::Destroy(l->root);
    list.clear();
}
