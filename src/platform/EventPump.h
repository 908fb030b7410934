#pragma once
#include <functional>

namespace qv {

// The start-up's one wait (the splash): events go on being handled until
// done() holds. The program checks done() on a timer every intervalMs, and at
// once when wake() is called (an event that may have ended the wait, such as
// a click); it never sleeps and never spins. Module code calls it without
// knowing about widgets.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void waitUntil(const std::function<bool()>& done, int intervalMs) = 0;
    virtual void wake() {}
};

} // namespace qv
