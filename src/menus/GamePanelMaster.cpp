/*
 * Builds three tabs with badges and three lists stacked in one place, of which PanelClicked shows
 * one. Presses, Start and Reveal all switch through it. The root begins hidden until ShowPanels,
 * and SetRows replaces a list's rows whether or not that list is showing. Start has to come before
 * other switches, because it records the tab height that PanelClicked restores.
 */
#include "menus/GamePanelMaster.h"

#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

namespace {
const char* tabNames[] = {"My Games", "Open Games", "Invites"};
const char* emptyTexts[] = {"No games yet: join an open game or create one.", "No open games right now.",
                            "No invitations."};
}  // namespace

GamePanelMaster::GamePanelMaster(vm::Node* parent, vm::Vec3 listPos, vm::Vec2 listSize, float tabsY) {
    root = parent->AddChild<vm::Node>("GamePanels");
    // left is the centre of the first tab, whose edge lines up with the list's. For a list 1200
    // wide at x 0 the tabs are centred at -450, -134 and 182.
    const float tabW = 300, left = listPos.x - listSize.x / 2 + tabW / 2;
    for (int i = 0; i < 3; ++i) {
        auto* tab = MenuStyle::MakeButton(root, std::string("Tab") + std::to_string(i), tabNames[i],
                                          {left + static_cast<float>(i) * (tabW + 16), tabsY, 0}, {tabW, 84}, 38);
        // onTabPressed is raised here and not in PanelClicked, so switches made by Start and
        // Reveal do not count as a press.
        tab->onClick.Add([this, i] {
            PanelClicked(i);
            if (onTabPressed) onTabPressed(i);
        });
        tab->disabledTint = vm::Color::White();  // the chosen tab is raised, not greyed
        panelButtons.push_back(tab);
        // The badge: a gold disc on the tab's corner with the number on it.
        auto* disc = tab->AddChild<vm::Image>("Badge");
        disc->size = {52, 52};
        disc->localPosition = {tabW / 2 - 10, 34, 0};
        disc->color = MenuStyle::gold;
        disc->outline = 2;
        disc->outlineColor = MenuStyle::ink;
        disc->raycastTarget = false;  // the tab takes the tap
        counter.counts[static_cast<size_t>(i)] = MenuStyle::MakeLabel(disc, "Count", "0", {0, 0, 0}, {52, 52}, 30);
        disc->SetActive(false);
    }
    // Added before the lists so that they come later among the siblings; it reaches 10 beyond them
    // on each side.
    auto* frame = MenuStyle::MakePanel(root, "ListFrame", listPos, {listSize.x + 20, listSize.y + 20});
    frame->color = MenuStyle::leatherDark;
    frame->raycastTarget = false;
    for (int i = 0; i < 3; ++i)
        gamePanels.push_back(std::make_unique<GamePanel>(root, std::string("GamePanel") + std::to_string(i), listPos,
                                                         listSize, emptyTexts[i]));
    root->SetActive(false);
}

void GamePanelMaster::Start() {
    // Read before PanelClicked raises the first tab by 5; taken afterwards, the raised height
    // would become the base for all tabs.
    restingY = panelButtons.empty() ? 0 : panelButtons[0]->localPosition.y;
    PanelClicked(0);
}

void GamePanelMaster::SetConfirm(const GameSlot::Confirm& c) {
    // Rows copy the confirm as they are created, so this has to run before SetRows to affect them.
    for (auto& p : gamePanels) p->confirm = c;
}

void GamePanelMaster::PanelClicked(int pos) {
    if (pos < 0 || pos >= static_cast<int>(gamePanels.size())) return;
    for (int i = 0; i < static_cast<int>(gamePanels.size()); ++i) gamePanels[static_cast<size_t>(i)]->SetActive(i == pos);
    for (int i = 0; i < static_cast<int>(panelButtons.size()); ++i) {
        vm::Button* tab = panelButtons[static_cast<size_t>(i)];
        if (i == pos) {
            tab->localPosition.y = restingY + 5;
            // Leaves three siblings after the chosen tab, which puts it later than the frame,
            // while the other tabs go to the start of the order.
            tab->SetSiblingIndex(root->childCount() - 4);
            // The chosen tab cannot be pressed again; its white disabledTint keeps the parchment
            // colour.
            tab->interactable = false;
            tab->color = MenuStyle::parchment;
        } else {
            tab->localPosition.y = restingY;
            tab->SetAsFirstSibling();
            tab->interactable = true;
            tab->color = MenuStyle::parchmentDark;
        }
    }
    currentPanel = pos;
}

void GamePanelMaster::ShowPanels(bool on) { root->SetActive(on); }

void GamePanelMaster::SetRows(int panel, const std::vector<GameRow>& rows) {
    if (panel < 0 || panel >= static_cast<int>(gamePanels.size())) return;
    GamePanel& p = *gamePanels[static_cast<size_t>(panel)];
    p.Clear();
    for (const GameRow& r : rows) {
        GameSlot* slot =
            p.CreateGameSlot(r.mainText, r.otherButton, r.otherText, r.call, r.gameID, r.butCall, r.ad, r.lit, r.hard, r.pres);
        // Comes after Setup has written the prestige target, which ShowRounds overwrites; with 0
        // rounds the target stays.
        if (r.rounds > 0) slot->ShowRounds(r.rounds);
        // An empty question keeps the slot's own default, "Leave Game?".
        if (!r.leaveQuestion.empty()) slot->leaveQuestion = r.leaveQuestion;
        // In the invitations list the leave button turns the invitation down.
        if (panel == 2) slot->but->SetText("Decline");
    }
}

void GamePanelMaster::Reveal(int panel, const std::string& gameID) {
    if (panel < 0 || panel >= static_cast<int>(gamePanels.size())) return;
    // The tab switches even when no row has this id; the scroll then stays where it is.
    PanelClicked(panel);
    gamePanels[static_cast<size_t>(panel)]->ScrollTo(gameID);
}
