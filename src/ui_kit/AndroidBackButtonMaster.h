#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

// The device back key (Escape on a desktop). Each scene makes one; its screens and overlays keep the
// current back action up to date. An action is known by its target object and method name, so
// "remove it if it is still mine" compares those, never the copied function. Removing the current
// action brings back the one it replaced (a question over the table's menu gives the key back to
// the menu), so a panel need not know what lay under it.
class AndroidBackButtonMaster : public vm::Behaviour {
public:
    // The calling thread's: a table on another thread has its own scene and back key.
    static inline thread_local AndroidBackButtonMaster* instance = nullptr;

    struct Action {
        std::function<void()> call;
        const void* target = nullptr;
        std::string method;
        bool Is(const void* t, const std::string& m) const { return target == t && method == m; }
    };

    AndroidBackButtonMaster();
    ~AndroidBackButtonMaster() override;

    std::optional<Action> backButtonCallBack;  // the current back action
    std::optional<Action> defaultAction;       // used when there is no current one
    std::vector<Action> previous;              // actions replaced by the current one, oldest first

    void Setup(std::function<void()> call, const void* target, const std::string& method);
    // Clears the current action if it is that same (target, method).
    void RemoveSetup(const void* target, const std::string& method);
    void SetDefaultAction(std::function<void()> call, const void* target, const std::string& method);
    bool IsCurrent(const void* target, const std::string& method) const;

    // What the key does: the current action, else the fallback, else nothing.
    void Back();
    // After all other per-frame work, like the touch interpreter.
    void LateUpdate() override;

    // Static helpers that do nothing when the scene has no back key master.
    static void SetupBack(std::function<void()> call, const void* target, const std::string& method);
    static void RemoveBack(const void* target, const std::string& method);
};

// Lets the table's overlays (confirmation, choices, zoom) set and withdraw back actions here.
void WireOverlayBackKey();
