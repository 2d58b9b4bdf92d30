#pragma once
#include <functional>
#include <string>

#include "platform/Vec.h"

namespace vm {
class Node;
class Image;
class Label;
class Button;
}  // namespace vm

class PlayerBase;

// One seat's full track on the score and end-of-game overlays: its picture on its colour, its
// name, the bar with a marker at its share of the prestige target, and its prestige.
class ScoreTrack {
public:
    // `parent`: where the track goes; `pos`: the centre of its bar in the parent; `barWidth`: the
    // full scale.
    ScoreTrack(vm::Node* parent, const std::string& name, vm::Vec3 pos, float barWidth);

    vm::Node* root = nullptr;
    vm::Image* marker = nullptr;
    vm::Image* track = nullptr;
    vm::Image* mainImage = nullptr;
    vm::Image* backImage = nullptr;
    vm::Label* valueText = nullptr;
    // Under the bar: where the prestige came from (the end of the game fills it); empty otherwise.
    vm::Label* detailText = nullptr;
    vm::Label* playerName = nullptr;
    vm::Button* addFriendButton = nullptr;

    // The marker's place: at 0 the bar's left end, at 1 its right end; above 1 it stays at the
    // right end, below 0 it lies left of the bar.
    static vm::Vec3 MarkerPosition(vm::Vec3 barPos, float barWidth, float percent);

    void SetMarker(float percent);
    void SetImage(const std::string& spr, const std::string& backSpr);
    void SetValue(int amount);
    void SetName(const std::string& s);
    void SetAddFriend();
    // Marker at the seat's share of the target, its picture on its colour, prestige and name.
    void SetSeat(const PlayerBase* p);
    void AddFriend();

    // The online part sends the add-friend request for a name; empty: the button only hides.
    static inline thread_local std::function<void(const std::string& displayName)> addFriendRequest;
};
