/*
 * Shows a vertical strip of marker pictures, each a child image also held in `imageList`. The
 * list's order is the order on screen, and adding or removing a marker calls Relayout() to close
 * up the positions. Markers are found by asset name, and the first match counts.
 */
#include "table_ui/IconUI.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/Log.h"

IconUI::IconUI() : vm::Node("IconUI") {}

vm::Image* IconUI::AddIcon(const std::string& picture) {
    auto* img = AddChild<vm::Image>("Marker", picture);
    img->size = markerSize;
    img->raycastTarget = false;
    imageList.push_back(img);
    Relayout();
    return img;
}

void IconUI::AddIconBehindIcon(const std::string& picture, const std::string& behind) {
    vm::Image* front = GetImage(behind);
    if (!front) {
        vm::Log::Info("Cannot Find Image");
        return;
    }
    auto* back = front->AddChild<vm::Image>("Behind", picture);
    back->size = {front->size.x + 6, front->size.y + 6};
    back->raycastTarget = false;
    back->SetAsFirstSibling();
}

// Removes one marker per call, so a picture added twice needs two calls. An unknown name changes
// nothing.
void IconUI::RemoveIcon(const std::string& picture) {
    auto it = std::find_if(imageList.begin(), imageList.end(), [&](vm::Image* i) { return i->picture == picture; });
    if (it == imageList.end()) return;
    vm::Node::Destroy(*it);
    imageList.erase(it);
    Relayout();
}

bool IconUI::IconExist(const std::string& picture) const {
    return std::any_of(imageList.begin(), imageList.end(), [&](vm::Image* i) { return i->picture == picture; });
}

// A miss is logged, so IconExist() is the quiet way to test for a marker.
vm::Image* IconUI::GetImage(const std::string& picture) const {
    for (vm::Image* i : imageList)
        if (i->picture == picture) return i;
    vm::Log::Info("Couldnt Find Sprite in IconUI");
    return nullptr;
}

vm::Image* IconUI::GetCardUI(const std::string& picture) const { return GetImage(picture); }

void IconUI::ClearAll() {
    for (vm::Image* i : imageList) vm::Node::Destroy(i);
    imageList.clear();
}

// Places follow from the list index alone: with the default step of 24, the third marker sits at y
// = -48.
void IconUI::Relayout() {
    for (size_t k = 0; k < imageList.size(); ++k)
        imageList[k]->localPosition = {0, -step * static_cast<float>(k), 0};
}
