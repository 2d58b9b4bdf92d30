/*
 * Creates the table's modal panels and connects the rules to them through function hooks, so the
 * rules need not know the panel classes. Requests from the choice resolver go through its hooks
 * into a panel's SetupOverlay, and the panels reach back to the table through BaseOverlay::hooks.
 * The literary award and the choice resolver are looked up once, while this runs, so they must
 * exist by then. The card managers and the play area are looked up at the moment a hook fires.
 */
#include "table_ui/TableOverlays.h"

#include <map>
#include <string>

#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "game/GameMaster.h"
#include "game/LiteraryMaster.h"
#include "game/PlayerBase.h"
#include "game/TablePresentation.h"
#include "game/TurnMaster.h"
#include "game/SoundCue.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "scoring/CardChoiceMaster.h"
#include "scoring/ScoringMaster.h"
#include "table_ui/AdjcentCardOverlay.h"
#include "table_ui/JailCardOverlay.h"
#include "table_ui/MultipleEffectOverlay.h"
#include "table_ui/OneChoiceOverlay.h"
#include "table_ui/OrCardOverlay.h"
#include "table_ui/RomanceOverlay.h"
#include "table_ui/TrashOverlay.h"
#include "table_ui/WildOverlayMaster.h"
#include "table_ui/ZoomOverlay.h"

namespace {
// Overlay and ink cues go wherever the game's sound is (silent without it).
void PlayCue(const std::string& cue) { SoundCue::Play(cue); }
}  // namespace

TableOverlays* BuildTableOverlays(vm::Scene& scene, vm::Node* parent) {
    auto* o = scene.Make<TableOverlays>();
    // The award is the rules table's; the overlays reach it.
    o->literary = LiteraryMaster::instance;
    o->adjcent = scene.Make<AdjcentCardOverlay>(parent);
    o->orCard = scene.Make<OrCardOverlay>(parent);
    o->jail = scene.Make<JailCardOverlay>(parent);
    o->trash = scene.Make<TrashOverlay>(parent);
    o->oneChoice = scene.Make<OneChoiceOverlay>(parent);
    o->romance = scene.Make<RomanceOverlay>(parent);
    o->multipleEffect = scene.Make<MultipleEffectOverlay>(parent);
    o->zoom = scene.Make<ZoomOverlay>(parent);
    o->wild = scene.Make<WildOverlayMaster>(parent);

    BaseOverlay::Hooks& h = BaseOverlay::hooks;
    // The hooks are static and shared by the overlays. Clearing them drops callbacks left by an
    // earlier table, and also means that back-key hooks set before this call are lost and must be
    // assigned after it.
    h = {};
    // The rules' classics view reaches the back key through the same hooks as the overlays.
    TableBackKey::setBackAction = [](std::function<void()> action, const void* target, const char* method) {
        // The hook is read when the action is set, not captured here, because it has just been
        // emptied and gets its value later. Until then the request is dropped.
        if (BaseOverlay::hooks.setBackAction) BaseOverlay::hooks.setBackAction(std::move(action), target, method);
    };
    TableBackKey::removeBackAction = [](const void* target, const char* method) {
        if (BaseOverlay::hooks.removeBackAction) BaseOverlay::hooks.removeBackAction(target, method);
    };
    h.playSound = PlayCue;
    // The instance is tested at each call, so the hook stays valid if the manager is created or
    // destroyed after this point.
    h.resetPersistentCards = [] {
        if (PersistentCardManager::instance) PersistentCardManager::instance->ResetHand();
    };
    h.resetDisplayedCards = [] {
        if (DeckMaster::instance) DeckMaster::instance->ResetDisplayedCards();
    };
    // Jails belong to seats, so the caller names the seat; a null seat or one without a jail is
    // ignored.
    h.resetJail = [](PlayerBase* seat) {
        if (seat && seat->jailManager) seat->jailManager->ResetHand();
    };
    h.recalculatePlayArea = [] {
        if (!PlayerAreaMaster::instance) return;
        PlayerAreaMaster::instance->RecalulateMoney();
        PlayerAreaMaster::instance->RecalulateEffects();
    };

    // Without a choice resolver at this moment no choice panel is joined, and one created later
    // does not get these hooks.
    if (CardChoiceMaster* ccm = CardChoiceMaster::instance()) {
        auto& ch = ccm->hooks;
        // The lambda copies the panel's pointer, not the struct's field, so putting another panel
        // in the struct later does not redirect the hook. The panel must live as long as the hook
        // can be called.
        ch.adjcentCardOverlay = [a = o->adjcent](BaseCard* m, std::array<BaseCard*, 2> adj, const std::string& text,
                                                 const std::string& help, std::function<void(BaseCard*)> ok,
                                                 std::function<void()> cancel, bool uncover) {
            a->SetupOverlay(m, adj, text, help, std::move(ok), std::move(cancel), uncover);
        };
        ch.orCardOverlay = [v = o->orCard](std::function<void(bool)> ok, std::function<void()> cancel,
                                           const std::string& top, BaseCard* c, const std::string& l,
                                           const std::string& r) {
            v->SetupOverlay(std::move(ok), std::move(cancel), top, c, l, r);
        };
        ch.jailCardOverlay = [v = o->jail](BaseCard* m, BaseCard* jailed, const std::vector<BaseCard*>& offer,
                                           std::function<void(bool, BaseCard*)> ok, std::function<void()> cancel) {
            v->SetupOverlay(m, jailed, offer, std::move(ok), std::move(cancel));
        };
        // If the list holds no usable card, the trash panel cancels during SetupOverlay, so the
        // cancel callback can run before this hook returns.
        ch.trashOverlay = [v = o->trash](std::function<void(BaseCard*)> ok, std::function<void()> cancel, BaseCard* m,
                                         const std::vector<BaseCard*>& other) {
            v->SetupOverlay(std::move(ok), std::move(cancel), m, other);
        };
        ch.oneChoiceOverlay = [v = o->oneChoice](std::function<void()> ok, std::function<void()> cancel, BaseCard* c,
                                                 const std::string& help) {
            v->SetupOverlay(std::move(ok), std::move(cancel), c, help);
        };
        // No cancel callback passes through here, so the bool given to the callback is the one
        // answer the resolver can get.
        ch.romanceOverlay = [v = o->romance](std::function<void(bool)> cb, const std::vector<BaseCard*>& other) {
            v->SetupOverlay(std::move(cb), other);
        };
        ch.multipleEffectOverlay = [v = o->multipleEffect](std::function<void(int)> cb,
                                                           const std::vector<ScoringEffectPtr>& effects,
                                                           std::function<void()> cancel, BaseCard* b) {
            v->SetupOverlay(std::move(cb), effects, std::move(cancel), b);
        };
    }

    // The zoom and wild panels have no hook here; the caller reaches them through this struct.
    return o;
}
