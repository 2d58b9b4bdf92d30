#pragma once
#include <memory>
#include <string>
#include <vector>

#include "persistence/WordLicked.h"

namespace vm {
class Node;
class Image;
}  // namespace vm

// One like: the liker's colour with its avatar on it.
class LikedUI {
public:
    explicit LikedUI(vm::Node* parent);
    vm::Node* root = nullptr;
    vm::Image* color = nullptr;
    vm::Image* icon = nullptr;
    void Setup(const std::string& colorPicture, const std::string& iconPicture);
};

// A row of likes, left to right, each with a heart under the liker's avatar.
class ShowLikesUI {
public:
    explicit ShowLikesUI(vm::Node* row);
    ~ShowLikesUI();
    ShowLikesUI(const ShowLikesUI&) = delete;
    ShowLikesUI& operator=(const ShowLikesUI&) = delete;

    vm::Node* ui = nullptr;  // the row the likes are laid in
    std::vector<std::unique_ptr<LikedUI>> list;
    float spacing = 90;

    void AddLikes(const std::vector<WordLicked>& w);
    void CreateUI(const std::string& colorPicture, const std::string& avatar);
    void ClearAll();
    int Count() const { return static_cast<int>(list.size()); }
};
