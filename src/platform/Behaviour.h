#pragma once
#include <cstddef>

#include "platform/PooledAllocation.h"

namespace vm {

// Base of every object a scene owns. Overrides of the per-frame hooks are called by the engine
// while the object is enabled: FixedUpdate on each fixed step, Update once a frame, LateUpdate
// after all other per-frame work.
class Behaviour : public PooledAllocation {
public:
    Behaviour();
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    bool enabled = true;

private:
    friend class Engine;
    // Where the engine keeps this behaviour, so that leaving is not a walk over every other one.
    size_t engineSlot_ = 0;
};

}  // namespace vm
