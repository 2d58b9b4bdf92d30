#pragma once
#include <string>
#include <vector>

#include "platform/Node.h"

namespace vm {
class Image;
}

// The marker strip of a card's face: small pictures down its left edge (wild letter, ink, double,
// uncover, trash can ...), one per marker, in the order they were added.
class IconUI : public vm::Node {
public:
    IconUI();
    std::vector<vm::Image*> imageList;
    float step = 24;
    vm::Vec2 markerSize{22, 22};

    vm::Image* AddIcon(const std::string& picture);
    // Puts `picture` behind the marker showing `behind` (a backing, e.g. a ring under the letter).
    void AddIconBehindIcon(const std::string& picture, const std::string& behind);
    void RemoveIcon(const std::string& picture);
    bool IconExist(const std::string& picture) const;
    vm::Image* GetImage(const std::string& picture) const;
    vm::Image* GetCardUI(const std::string& picture) const;
    void ClearAll();

private:
    void Relayout();
};
