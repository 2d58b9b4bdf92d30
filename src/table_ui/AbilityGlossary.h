#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui_kit/BaseOverlay.h"

class BaseCard;
class IconHelp;

// What every icon of the game means, gathered from a few sample cards so each kind is explained
// once. Opened from the table's rules button; any close empties it again.
class AbilityGlossary : public BaseOverlay {
public:
    static inline thread_local AbilityGlossary* instance = nullptr;

    // `sampleIds`: catalogue IDs of the sample cards, in the order their rules are listed.
    AbilityGlossary(vm::Node* parent, const std::vector<std::string>& sampleIds);
    ~AbilityGlossary() override;

    void ToggleGlossary(bool b);
    bool Open() const { return Showing(); }

    static constexpr int kRows = 12;
    static constexpr float kStep = 62;
    std::vector<std::unique_ptr<BaseCard>> cards;
    IconHelp* rules = nullptr;
    vm::Button* closeButton = nullptr;

private:
    void AddTheRest();
};
