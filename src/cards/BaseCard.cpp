/*
 * Keeps one card's state (template data, wild, ink, face, markers) and mirrors it onto the child
 * nodes that draw it. SetCardImage builds those nodes once, and later setters change a field and
 * then call RefreshLetter or RefreshWildButton to bring the view in line. Most view updates are
 * skipped while the nodes are null, so state may be set before the image exists. A used card can
 * be turned into another one by passing PlainForReuse and then ResetForReuse.
 */
#include "cards/BaseCard.h"

#include "cards/JailCardManager.h"

#include <algorithm>
#include <cctype>

#include "cards/CardTemplate.h"
#include "cards/HandMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PlayerDeck.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"
#include "game/PlayerBase.h"
#include "cards/HandHolder.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"

namespace {
// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold.
std::string Upper(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}
}  // namespace

BaseCard::BaseCard() : vm::Node("Card") { size = {120, 170}; }

// The card must already have its size, since the image and overlay copy it here. State set earlier
// is carried over at the end: wild, letter and faceUp all reach the new nodes.
void BaseCard::SetCardImage(BasicCardImage* image) {
    cardImage = image;
    cardImage->cardMaster = this;
    cardImage->size = size;
    if (!cardAnimation) cardAnimation = std::make_unique<CardAnimation>(this);
    cardAnimation->card = cardImage;
    cardImage->cardAnimation = cardAnimation.get();
    letterText = cardImage->AddChild<vm::Label>("WordLetter", "", 64);
    letterText->size = {100, 90};
    wildOverlay = cardImage->AddChild<vm::Image>("WildOverlay");
    wildOverlay->size = size;
    wildOverlay->color = vm::Color{255, 255, 255, 90};
    wildOverlay->SetActive(wild);
    wildButton = cardImage->AddChild<vm::Button>("WildButton", "W");
    wildButton->size = {36, 36};
    // Half the card is 60 by 85 and half the button is 18, so 42 + 18 = 60 and 67 + 18 = 85 put
    // the button flush in a corner.
    wildButton->localPosition = {42, 67};
    wildButton->raycastTarget = true;
    wildButton->onClick.Add([this] { SetWild(); }, this, "SetWild");
    cardImage->RefreshLook();
    RefreshLetter();
    RefreshWildButton();
    ShowFace(faceUp);
}

// True only when nothing beyond the parts SetCardImage built hangs on the card and no drag or
// animation is under way. ResetForReuse restores just those parts, so extra children would survive
// it.
bool BaseCard::PlainForReuse() const {
    // Our five face parts: the outline, the back, the letter, the wild overlay and button.
    return cardImage && !cardImage->FaceBuilt() && !cardImage->dragging && !addedImage && childCount() == 1 &&
           cardImage->childCount() == 5 && cardAnimation && !cardAnimation->AnyRunning();
}

namespace {
// Also activates the node, so a part that should stay hidden must be switched off after this call.
void ResetPlacement(vm::Node& n, vm::Vec3 at = {}) {
    n.localPosition = at;
    n.localScale = {1, 1, 1};
    n.rotation = 0;
    n.pivot = {0.5f, 0.5f};
    n.SetActive(true);
}
}  // namespace

// Dereferences cardImage, its parts and cardAnimation unchecked, so SetCardImage must have run
// before.
void BaseCard::ResetForReuse(const CardTemplate& t) {
    owner = nullptr;
    cardMas = nullptr;
    handHolder = nullptr;
    wild = false;
    wildLetter.clear();
    disableWild = true;
    inked = persistantActive = blockDrag = faceUp = false;
    iconMarkers.clear();
    outlined = false;
    // The values the constructors and SetCardImage give.
    ResetPlacement(*this);
    size = {120, 170};
    color = vm::Color::White();
    raycastTarget = false;
    ResetPlacement(*cardImage);
    cardImage->size = size;
    cardImage->raycastTarget = true;
    ResetPlacement(*cardImage->outlineImage);
    cardImage->SetOutline(false);
    ResetPlacement(*cardImage->cardBack);
    ResetPlacement(*letterText);
    letterText->size = {100, 90};
    ResetPlacement(*wildOverlay);
    wildOverlay->size = size;
    wildOverlay->SetActive(false);
    ResetPlacement(*wildButton, {42, 67});
    wildButton->size = {36, 36};
    cardAnimation->ResetForReuse();
    // Comes after the markers are cleared, because a "letter:" marker is named after the old
    // letter and could not be matched once the letter changes.
    ApplyTemplate(t);
    cardImage->RefreshLook();
    RefreshLetter();
    RefreshWildButton();
    ShowFace(false);
}

BaseCard::~BaseCard() = default;

bool BaseCard::DrawnOnTop() const { return cardImage && cardImage->dragging; }

// Replaces only the template's data. Wild, ink, markers and face stay as they were.
void BaseCard::ApplyTemplate(const CardTemplate& t) {
    ID = t.ID;
    name = "Card " + t.ID;
    letter = t.letter;
    theme = t.theme;
    cost = t.cost;
    persistentCard = t.persistentCard;
    orEffects = t.orEffects;
    gainEffects = t.gainEffects;
    buyEffects = t.buyEffects;
    RefreshLetter();
}

std::string BaseCard::GetCardString() const { return "(" + letter + ") " + CardThemeName(theme) + " "; }

// The first match wins: an active persistent card reports Persistant even if a deck also holds it.
// Hand is the fallback, so a card without an owner reports Hand too.
SaveCardPositions BaseCard::GetPosition() const {
    if (persistantActive) return SaveCardPositions::Persistant;
    if (owner && owner->playerDeck) {
        if (owner->playerDeck->IsInDeck(this)) return SaveCardPositions::Deck;
        if (owner->playerDeck->IsInDiscard(this)) return SaveCardPositions::Discard;
    }
    if (owner && owner->jailManager && owner->jailManager->currentCard == this) return SaveCardPositions::Jail;
    return SaveCardPositions::Hand;
}

bool BaseCard::CanDrag() const {
    if (!handHolder) {
        vm::Log::Info("Block Drag because Hand Holder is null");
        return false;
    }
    return handHolder->CanDrag(this) && !blockDrag;
}

// Toggles, and is the variant that opens the chooser and notifies wildToggled. The overload taking
// a bool does neither.
void BaseCard::SetWild() {
    wild = !wild;
    if (wild) {
        if (wildOverlay) wildOverlay->SetActive(true);
        AddMarker("letter:" + letter);
        if (openWildChooser) openWildChooser(this);
    } else {
        if (wildOverlay) wildOverlay->SetActive(false);
        RemoveMarker("letter:" + letter);
    }
    RefreshLetter();
    if (wildToggled) wildToggled(this);
}

void BaseCard::SetWild(bool b) {
    wild = b;
    if (wildOverlay) wildOverlay->SetActive(b);
    if (b)
        AddMarker("letter:" + letter);
    else
        RemoveMarker("letter:" + letter);
    RefreshLetter();
}

// Leaves the markers alone, unlike SetWild(bool), though the overlay still follows the flag.
void BaseCard::SetWildWithoutOverlay(bool b) {
    wild = b;
    if (wildOverlay) wildOverlay->SetActive(b);
    RefreshLetter();
}

void BaseCard::ClearWildOverlayOnly() {
    if (wildOverlay) wildOverlay->SetActive(false);
}

void BaseCard::SetWildLetter(const std::string& a) {
    wildLetter = Upper(a);
    RefreshLetter();
}

// Disabling also takes a wild card back to its own letter through the toggle, so wildToggled
// fires. The check on wild matters: without it the toggle would make a plain card wild.
void BaseCard::DisableWild(bool b) {
    disableWild = b;
    RefreshWildButton();
    if (wild && b) SetWild();
}

// Changes only whether the button can be used; a card that is already wild stays wild.
void BaseCard::DisableWildChange(bool b) {
    disableWild = b;
    RefreshWildButton();
}

void BaseCard::InkCard() {
    // Set before DisableWild so that the button refresh inside it already sees the ink and keeps
    // the button visible.
    inked = true;
    DisableWild(true);
    AddMarker("ink");
}

void BaseCard::InkRemover() {
    inked = false;
    DisableWild(false);
    RemoveMarker("remover");
}

void BaseCard::AddImage(const std::string& pictureName, vm::Vec3 offset, float rotationDeg) {
    // A card carries at most one added image, so the previous one is destroyed first.
    RemoveAddedImage();
    addedImage = AddChild<vm::Image>("AddedImage", pictureName);
    addedImage->size = size;
    addedImage->localPosition = offset;
    addedImage->rotation = rotationDeg;
}

void BaseCard::RemoveAddedImage() {
    if (!addedImage) return;
    vm::Node::Destroy(addedImage);
    addedImage = nullptr;
}

void BaseCard::ShowFace(bool up) {
    faceUp = up;
    if (cardImage) cardImage->SetCardBack(!up);
    if (letterText) letterText->SetActive(up);
    RefreshWildButton();
}

void BaseCard::ClearMarkers() {
    iconMarkers.clear();
    outlined = false;
    if (cardImage) cardImage->SetOutline(false);
}

bool BaseCard::HasMarker(const std::string& m) const {
    return std::find(iconMarkers.begin(), iconMarkers.end(), m) != iconMarkers.end();
}

void BaseCard::RefreshLetter() {
    if (letterText) letterText->text = WordLetter();
}

void BaseCard::RefreshWildButton() {
    if (!wildButton) return;
    wildButton->interactable = !disableWild;
    // An inked face-up card with wild disabled still shows the button, labelled "Ink" but not
    // clickable. Face down, it is hidden in every case.
    wildButton->SetActive(faceUp && (inked || !disableWild));
    wildButton->SetText(inked ? "Ink" : "W");
}

// Keeps markers unique, so making a card wild twice in a row adds one entry.
void BaseCard::AddMarker(const std::string& m) {
    if (!HasMarker(m)) iconMarkers.push_back(m);
}

void BaseCard::RemoveMarker(const std::string& m) { std::erase(iconMarkers, m); }
