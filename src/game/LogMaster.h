#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm {
class Node;
class Label;
class ScrollView;
}  // namespace vm

// The game log: the players' running record of the game, shown in stacked text blocks of up to
// 22 lines and kept with saved games. Platform warnings and errors are appended too.
class LogMaster {
public:
    static inline thread_local LogMaster* instance = nullptr;

    // `parent`: the panel where text blocks stack; `textPre`: the block template (font size,
    // size, alignment are copied).
    LogMaster(vm::Node* parent, const vm::Label* textPre);
    ~LogMaster();
    LogMaster(const LogMaster&) = delete;
    LogMaster& operator=(const LogMaster&) = delete;

    std::vector<std::string> logList;
    int maxCount = 22;
    int lineCount = 0;
    vm::Label* currentText = nullptr;
    vm::Node* parent = nullptr;
    const vm::Label* textPre = nullptr;
    // When set (`parent` is its content), blocks stack downwards in it, each as tall as its
    // text, and the newest line is scrolled into view at the bottom with the history above it;
    // the player can drag back to older lines.
    vm::ScrollView* scrollView = nullptr;

    void AddLog(const std::string& text);
    std::vector<std::string> GetSave() const { return logList; }
    void Load(const std::optional<std::vector<std::string>>& lines);
    // The text blocks made so far, oldest first.
    std::vector<vm::Label*> blocks;

private:
    static float TextHeight(const vm::Label& block, std::string_view text);
    void PlaceBlock(size_t i, float top);
    void StackBlocks();
    // Drawn height of each block's text, kept as lines arrive.
    std::vector<float> heights_;
    // Blocks [0, settled_) are full and placed; settledHeight_ is their height together.
    size_t settled_ = 0;
    float settledHeight_ = 0;
    uint64_t subscription_ = 0;
    bool adding_ = false;
};
