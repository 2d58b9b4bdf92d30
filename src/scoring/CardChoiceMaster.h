#pragma once
#include "platform/PartName.h"
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cards/ICardMaster.h"
#include "persistence/CardEffectEnum.h"
#include "platform/Vec.h"
#include "scoring/ScoringEffect.h"

class BaseCard;
class BaseCardEffect;
class PlayerBase;

// Runs the Choices phase of a human turn: marks the cards whose choices are open, opens the
// overlay that asks for a decision when such a card is touched, carries out what happens at once
// (double, uncover, jail or discard an offer card, trash, romance discards, an or-pick, marking a
// sacrifice), keeps the money and prestige counters showing a preview, and ends the phase by
// starting the scoring. Also previews a word while it is still being laid out.
class CardChoiceMaster : public ICardMaster {
public:
    static inline thread_local CardChoiceMaster* _instance = nullptr;
    static CardChoiceMaster* instance() { return _instance; }

    CardChoiceMaster();
    ~CardChoiceMaster() override;
    CardChoiceMaster(const CardChoiceMaster&) = delete;
    CardChoiceMaster& operator=(const CardChoiceMaster&) = delete;

    std::vector<ScoringEffectPtr> currentEffects;
    ScoringEffectPtr currentEffectExecuting;
    std::optional<std::vector<ScoringEffectPtr>> multiScoringEffects;

    // The overlays and the table parts the choices act on, joined by the scene. The overlay hooks
    // take exactly what each overlay's setup takes. Each is optional; a missing overlay leaves its
    // choice unmade.
    struct Hooks {
        std::function<void(BaseCard* mainCard, std::array<BaseCard*, 2> adjCards, const std::string& text,
                           const std::string& helpText, std::function<void(BaseCard*)> confirmCallBack,
                           std::function<void()> cancelCallBack, bool uncover)>
            adjcentCardOverlay;
        std::function<void(std::function<void(bool)> confirm, std::function<void()> cancel,
                           const std::string& topString, BaseCard* card, const std::string& leftSprite,
                           const std::string& rightSprite)>
            orCardOverlay;
        std::function<void(BaseCard* mainCard, BaseCard* jailedCard, const std::vector<BaseCard*>& offerCards,
                           std::function<void(bool, BaseCard*)> confirmCall, std::function<void()> cancelCall)>
            jailCardOverlay;
        std::function<void(std::function<void(BaseCard*)> callBack, std::function<void()> cancel, BaseCard* main,
                           const std::vector<BaseCard*>& other)>
            trashOverlay;
        std::function<void(std::function<void()> confirm, std::function<void()> cancel, BaseCard* card,
                           const std::string& helpText)>
            oneChoiceOverlay;
        std::function<void(std::function<void(bool)> callBack, const std::vector<BaseCard*>& other)> romanceOverlay;
        std::function<void(std::function<void(int)> callBack, const std::vector<ScoringEffectPtr>& effects,
                           std::function<void()> cancel, BaseCard* b)>
            multipleEffectOverlay;

        // The seat's jail: its jailed card (or null) and jailing an offer card.
        std::function<BaseCard*(PlayerBase*)> jailedCard;
        std::function<void(PlayerBase*, BaseCard*)> jailAddCard;
        // A trashed card goes to the table's trash; without it the card is destroyed.
        std::function<void(BaseCard*)> trashCard;
        // The play area: cards back into its row, and the preview written into the counters.
        std::function<void()> playAreaResetHand;
        std::function<void(int money, int prestige)> changeValueText;
        // The timeless-classic area's slot marking.
        std::function<void()> persistentClearOutlines;
        std::function<void(BaseCard*)> persistentHighlight;
        // The icon picture of a kind of effect (the card faces' icon set); none: captions only.
        // The faces follow a card's markers themselves.
        std::function<std::string(CardEffectEnum, int)> effectToIcon;
    } hooks;

    // Icon-strip markers this part adds.
    static constexpr const char* DoubleMarker = "double";
    static constexpr const char* UncoverMarker = "uncover";
    static constexpr const char* TrashCanMarker = "trashCan";

    static constexpr vm::Color OpenColour{0, 255, 0, 255};
    static constexpr vm::Color FinishedColour{0, 0, 255, 255};

    void AddChoices(const std::vector<ScoringEffectPtr>& effects);
    void Clicked(BaseCard* b) override;
    void DragClick(BaseCard* b) override { Clicked(b); }
    void MultiCallBack(int pos);
    void ExecuteEffect(ScoringEffectPtr e);

    void OrConfirm(bool b);
    void JailConfirm(bool b, BaseCard* card);
    void RomaceConfirm(bool b);
    // The romance overlay's pick: a card from the top of the owner's deck onto the discard pile.
    static void RomanceDiscard(BaseCard* card);
    void RomanceCallBack();
    void Confirm();
    void Confirm(BaseCard* b);
    void Cancel();
    void ConfirmCheck();

    bool CheckCardsEffectsAvalible() const;
    bool CheckCardHasTargets(const ScoringEffect& s) const;
    bool CheckAllChoicesMade() const;
    void CheckMultipleEffects();
    void FinishChocies();

    void RecalculateMoney();
    void CalculateMoney(const std::vector<BaseCard*>& b);

    void ResetCards();
    void ResetOnlyCardMas();
    void ClearOutlines();
    // The word goes back to Main: outlines off, the markers the choices added removed, and
    // uncovered cards wild again as they were played.
    void UndoChoices();

    // Not wild, and its genre combination (if it has one) holds.
    bool IsLive(const ScoringEffect& e) const;
    bool IsOpenChoice(const ScoringEffect& e) const;

    // The last preview written to the counters.
    int previewMoney = 0;
    int previewPrestige = 0;

    static std::string OrTopText(const ScoringEffect& e);
    static std::string SacrificeHelpText(const ScoringEffect& e);

private:
    std::string Icon(CardEffectEnum kind, int amount) const;
    void WritePreview(int money, int prestige);
    void AddMarker(BaseCard* card, const char* marker);
    void RemoveMarker(BaseCard* card, const char* marker);
    void Outline(BaseCard* card, bool on);
    PlayerBase* romanceWaiting_ = nullptr;  // the seat whose reshuffle a romance waits on
    std::vector<BaseCard*> marked_;     // cards given a marker by a choice
    std::vector<BaseCard*> uncovered_;  // cards an uncover made non-wild
};

template <>
struct vm::PartNameOf<CardChoiceMaster> {
    static CardChoiceMaster*& Slot() { return CardChoiceMaster::_instance; }
};
