#pragma once
// An owner's work on the balls of one run of body slots, done by the thread
// that flies that run: reading where the owner put the balls just before
// their flights, and handing the flights back just after. A run's hooks touch
// only the records of the bodies in its slots (and their own circles).
#include <cstdint>

namespace nv {

class PhysicsStepHooks {
public:
    /// Before the flights of the bodies in slots first..last-1 (some may be empty or not dynamic).
    virtual void beforeFlights(uint32_t firstSlot, uint32_t lastSlot) = 0;
    /// After the flights of the bodies in slots first..last-1.
    virtual void afterFlights(uint32_t firstSlot, uint32_t lastSlot) = 0;

protected:
    ~PhysicsStepHooks() = default;
};

}  // namespace nv
