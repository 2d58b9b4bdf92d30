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

void PromptTextMaster::Update() {
    const bool open = decisionsOpen && decisionsOpen();
    if (open && !guiding_ && label_->text != decisionsText) {
        SetPromptText(decisionsText);
        guiding_ = true;
    } else if (!open && guiding_) {
        ClearText();
    }
}
