#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vm {
class Node;
class Image;
class Button;
class Label;
}  // namespace vm

// The lobby's small choice panels: buttons that answer a callback with their index, and Cancel.
// While one is open the back key cancels it; closing gives the back key to the lobby again.
class LobbyChoiceOverlay {
public:
    virtual ~LobbyChoiceOverlay() = default;

    vm::Image* blocker = nullptr;
    std::array<vm::Button*, 3> buttons{};

    // A choice first calls the callback, then closes the overlay.
    void ButtonPessed(int pos);
    void Cancel();
    bool Showing() const;

protected:
    void Open(std::function<void(int)> callBack);
    void Close();
    std::function<void(int)> callBack_;
};

// What a lobby slot holds: a person, nobody, or a computer. Slots 0 and 1 cannot be emptied.
class LobbySlotOverlay : public LobbyChoiceOverlay {
public:
    static inline LobbySlotOverlay* instance = nullptr;

    explicit LobbySlotOverlay(vm::Node* parent);
    ~LobbySlotOverlay() override;
    LobbySlotOverlay(const LobbySlotOverlay&) = delete;
    LobbySlotOverlay& operator=(const LobbySlotOverlay&) = delete;

    vm::Label* title = nullptr;  // buttons: 0 person, 1 empty, 2 computer

    void Setup(std::function<void(int)> callBack, int slotPos);
};

// The difficulty of a computer seat: Easy, Medium, Hard.
class LobbyAIDiffOVerlay : public LobbyChoiceOverlay {
public:
    static inline LobbyAIDiffOVerlay* instance = nullptr;

    explicit LobbyAIDiffOVerlay(vm::Node* parent);
    ~LobbyAIDiffOVerlay() override;
    LobbyAIDiffOVerlay(const LobbyAIDiffOVerlay&) = delete;
    LobbyAIDiffOVerlay& operator=(const LobbyAIDiffOVerlay&) = delete;

    void Setup(std::function<void(int)> callBack) { Open(std::move(callBack)); }
};

// Every player icon to pick from; the grid is made the first time it opens.
class LobbyIconOverlay {
public:
    static inline LobbyIconOverlay* instance = nullptr;

    LobbyIconOverlay(vm::Node* parent, std::vector<std::string> iconPictures);
    ~LobbyIconOverlay();
    LobbyIconOverlay(const LobbyIconOverlay&) = delete;
    LobbyIconOverlay& operator=(const LobbyIconOverlay&) = delete;

    vm::Image* blocker = nullptr;
    vm::Image* panel = nullptr;
    std::vector<vm::Button*> icons;  // built on first Setup
    std::vector<std::string> iconPictures;

    void Setup(std::function<void(int)> callBack);
    // The chosen icon's button: the overlay closes first, then the callback hears its index.
    void ImageClicked(vm::Button* img);
    void Cancel();
    bool Showing() const;

private:
    void Build();
    std::function<void(int)> callBack_;
};
