#pragma once
#include <vector>

namespace vm {
class Node;
}

class BaseCard;

// The table's pile of cards removed from the game by trash effects. It only grows.
class TrashMaster {
public:
    static inline thread_local TrashMaster* instance = nullptr;

    // `trashNode`: the hidden place trashed cards are kept under.
    explicit TrashMaster(vm::Node* trashNode);
    ~TrashMaster();
    TrashMaster(const TrashMaster&) = delete;
    TrashMaster& operator=(const TrashMaster&) = delete;

    std::vector<BaseCard*> list;
    vm::Node* trashNode;

    void AddCard(BaseCard* card);
};
