#pragma once
// Each part of the program that keeps state of its own says how to bring it
// back to what the program holds before its start-up, by registering a reset
// in its header beside the state:
//     inline const StateReset hopsTableReset{[] { hopsTable.reset(); }};
// so every program that uses the state has its reset too. resetAllState runs
// them (tests start every case there). They run in no set order, so none may
// depend on another.

#include <memory>

namespace qv {

class StateReset {
public:
    explicit StateReset(void (*reset)());
};

void resetAllState();

// The program's one T (a document or the recipe library), made on first use.
// reset() drops it, so the next use makes a fresh one; whatever showed the old
// one must be gone by then.
template <class T>
class ProgramInstance {
public:
    static T& get()
    {
        std::unique_ptr<T>& p = holder();
        if (!p) p = std::make_unique<T>();
        return *p;
    }
    static void reset() { holder().reset(); }

private:
    static std::unique_ptr<T>& holder()
    {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

} // namespace qv
