#include "game/LogMaster.h"

#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/ScrollView.h"

LogMaster::LogMaster(vm::Node* p, const vm::Label* pre) : parent(p), textPre(pre) {
    instance = this;
    // Listeners already run on the main thread: the platform log hands messages from other
    // threads over before delivering them.
    subscription_ = vm::Log::messageReceived().Add(
        [this](vm::LogType type, const std::string& message, const std::string& stackTrace) {
            if (type == vm::LogType::Info) return;
            // A problem raised while adding a line would otherwise feed itself.
            if (adding_) return;
            AddLog(message);
            AddLog(stackTrace);
        },
        this, "LogMessage");
}

LogMaster::~LogMaster() {
    vm::Log::messageReceived().RemoveId(subscription_);
    if (instance == this) instance = nullptr;
}

void LogMaster::AddLog(const std::string& text) {
    adding_ = true;
    logList.push_back(text);
    lineCount += 1;
    if (lineCount < maxCount && currentText) {
        currentText->text += "\n" + text;
    } else if (parent) {
        currentText = parent->AddChild<vm::Label>("LogText", text, textPre ? textPre->fontSize : 24);
        if (textPre) {
            currentText->size = textPre->size;
            currentText->align = textPre->align;
            currentText->wrap = textPre->wrap;
            currentText->pivot = textPre->pivot;
            currentText->color = textPre->color;
        }
        blocks.push_back(currentText);
        lineCount = 0;
        if (scrollView) {
            // Stacked rather than drawn over one another.
            const float h = currentText->size.y;
            currentText->localPosition = {0, -h / 2 - h * static_cast<float>(blocks.size() - 1), 0};
            scrollView->contentHeight = h * static_cast<float>(blocks.size());
            scrollView->SetScroll(scrollView->maxScroll());
        }
    } else {
        lineCount = 0;
    }
    adding_ = false;
}

void LogMaster::Load(const std::optional<std::vector<std::string>>& lines) {
    if (!lines) return;
    for (const std::string& l : *lines) AddLog(l);
}
