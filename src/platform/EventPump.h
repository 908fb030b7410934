#pragma once

namespace qv {

// Lets pending user events run during the few long waits of the program
// (the splash wait). Module code calls it without knowing about widgets.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processEvents() = 0;
};

} // namespace qv
