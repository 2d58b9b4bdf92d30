#include "menus/InternetGameUICount.h"

#include <string>

#include "platform/Label.h"

void InternetGameUICount::AddCount(int amount, int pos) {
    if (pos < 0 || pos >= static_cast<int>(amounts.size())) return;
    amounts[static_cast<size_t>(pos)] = amount;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (!counts[i]) continue;
        counts[i]->text = std::to_string(amounts[i]);
        // The badge is the label's parent (its coloured disc) when it has one.
        vm::Node* badge = counts[i]->parent() ? counts[i]->parent() : counts[i];
        badge->SetActive(amounts[i] > 0);
    }
}
