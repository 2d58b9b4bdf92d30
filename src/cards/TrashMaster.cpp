/*
 * Takes trashed cards out of play: each is listed once, loses its holders, moves under the trash
 * node and is switched off; null is ignored.
 */
#include "cards/TrashMaster.h"

#include <algorithm>

#include "cards/BaseCard.h"
#include "platform/Node.h"

TrashMaster::TrashMaster(vm::Node* node) : trashNode(node) {}

TrashMaster::~TrashMaster() {
}

void TrashMaster::AddCard(BaseCard* card) {
    if (!card || std::find(list.begin(), list.end(), card) != list.end()) return;
    list.push_back(card);
    card->handHolder = nullptr;
    card->cardMas = nullptr;
    card->SetParent(trashNode);
    card->SetActive(false);
}
