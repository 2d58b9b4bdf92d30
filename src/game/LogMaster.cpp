#include "game/LogMaster.h"

#include <algorithm>
#include <cmath>

#include "platform/Label.h"
#include "platform/TextMetrics.h"
#include "platform/Log.h"
#include "platform/ScrollView.h"

LogMaster::LogMaster(vm::Node* p, const vm::Label* pre) : parent(p), textPre(pre) {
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
}

// Height of `text` drawn in block `l`, wrapped at the block's width as the renderer wraps it; the
// lines of a block are drawn one under the other, so their heights add up.
float LogMaster::TextHeight(const vm::Label& l, std::string_view text) {
    if (!l.wrap) return std::ceil(1.17f * static_cast<float>(l.fontSize));
    return vm::TextMetrics::WrappedHeight(text, l.fontSize, l.WorldQuad().size.x, l.face);
}

void LogMaster::AddLog(const std::string& text) {
    adding_ = true;
    logList.push_back(text);
    lineCount += 1;
    if (lineCount < maxCount && currentText) {
        currentText->text += '\n';
        currentText->text += text;
        heights_.back() += TextHeight(*currentText, text);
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
        heights_.push_back(TextHeight(*currentText, text));
        lineCount = 0;
    } else {
        lineCount = 0;
    }
    StackBlocks();
    adding_ = false;
}

void LogMaster::PlaceBlock(size_t i, float top) {
    vm::Label* b = blocks[i];
    b->size.y = heights_[i];
    b->localPosition = {0, -top - b->size.y / 2, 0};
}

// Each block is as tall as its text, the blocks stack top down without gaps, and the view shows
// the newest lines at its bottom with the older ones, of any block, right above them. Only the
// newest block still grows, so the ones above it are placed once: a line costs the same however
// long the log is.
void LogMaster::StackBlocks() {
    if (!scrollView) return;
    for (; settled_ + 1 < blocks.size(); ++settled_) {
        PlaceBlock(settled_, settledHeight_);
        settledHeight_ += blocks[settled_]->size.y;
    }
    float y = settledHeight_;
    if (settled_ < blocks.size()) {
        PlaceBlock(settled_, y);
        y += blocks[settled_]->size.y;
    }
    scrollView->contentHeight = y;
    scrollView->SetScroll(scrollView->maxScroll());
}

void LogMaster::Load(const std::optional<std::vector<std::string>>& lines) {
    if (!lines) return;
    for (const std::string& l : *lines) AddLog(l);
}
