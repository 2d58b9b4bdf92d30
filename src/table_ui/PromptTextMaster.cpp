/*
 * Owns the text of one label and fills it with hints when nobody else needs it. `guiding_` records
 * whether the present text is such a hint, which lets Update replace or clear its own words
 * without touching a caller's.
 */
#include "table_ui/PromptTextMaster.h"

#include "platform/Label.h"

PromptTextMaster::PromptTextMaster(vm::Label* label) : label_(label) { instance = this; }

PromptTextMaster::~PromptTextMaster() {
    if (instance == this) instance = nullptr;
}

void PromptTextMaster::SetPromptText(const std::string& text) {
    guiding_ = false;
    label_->text = text;
    label_->SetActive(!text.empty());
}

void PromptTextMaster::ClearText() { SetPromptText(""); }

const std::string& PromptTextMaster::Text() const { return label_->text; }

void PromptTextMaster::Guide(const std::string& text) {
    SetPromptText(text);
    // Must follow SetPromptText, which resets the flag.
    guiding_ = !text.empty();
}

void PromptTextMaster::Update() {
    // At most one of the four states is true; the order is the priority, and an unset question
    // counts as no.
    const bool open = decisionsOpen && decisionsOpen();
    const bool idle = !open && wordEmpty && wordEmpty();
    const bool buy = !open && !idle && buying && buying();
    const bool ready = !open && !idle && !buy && decided && decided();
    if (open) {
        // Open decisions come first, over whatever the line said.
        if (!guiding_ || label_->text != decisionsText) Guide(decisionsText);
    } else if (idle || buy || ready) {
        // Only an empty line gets a hint; what others said stays.
        const std::string& hint = idle ? emptyWordText : buy ? buyText : decidedText;
        if (label_->text.empty() || (guiding_ && label_->text != hint)) Guide(hint);
    } else if (guiding_) {
        // No state applies any more, so the hint goes.
        ClearText();
    }
}
