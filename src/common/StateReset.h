#pragma once
// Each part of the program that keeps state of its own says how to bring it
// back to what the program holds before its start-up, by registering a reset
// in its header beside the state:
//     inline const StateReset hopsTableReset{[] { hopsTable.reset(); }};
// so every program that uses the state has its reset too. resetAllState runs
// them (tests start every case there). They run in no set order, so none may
// depend on another.

namespace qv {

class StateReset {
public:
    explicit StateReset(void (*reset)());
};

void resetAllState();

} // namespace qv
