#pragma once

namespace vm {
class Scene;
class Node;
}  // namespace vm

class AdjcentCardOverlay;
class OrCardOverlay;
class JailCardOverlay;
class TrashOverlay;
class OneChoiceOverlay;
class RomanceOverlay;
class MultipleEffectOverlay;
class ConfirmOverlay;
class ZoomOverlay;
class WildOverlayMaster;
class LiteraryMaster;

// The table's modal panels, the seats' ink and the literary award, made for scene "Main" and
// joined to the choice resolver, the play area, the offer row, the jails, the timeless classics,
// the touch interpreter and the turn cycle that exist when it runs.
struct TableOverlays {
    AdjcentCardOverlay* adjcent = nullptr;
    OrCardOverlay* orCard = nullptr;
    JailCardOverlay* jail = nullptr;
    TrashOverlay* trash = nullptr;
    OneChoiceOverlay* oneChoice = nullptr;
    RomanceOverlay* romance = nullptr;
    MultipleEffectOverlay* multipleEffect = nullptr;
    ZoomOverlay* zoom = nullptr;
    WildOverlayMaster* wild = nullptr;
    LiteraryMaster* literary = nullptr;
};

// `parent`: the node the panels draw in (last children, so above the table). Call it after the
// table's other parts are built and before the game starts; the confirmation overlay is the
// spine's own and is only joined.
TableOverlays* BuildTableOverlays(vm::Scene& scene, vm::Node* parent);
