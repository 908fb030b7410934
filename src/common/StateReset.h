#pragma once
// Each part of the program that keeps state of its own says how to bring it
// back to what the program holds before its start-up, by registering a reset
// in its header beside the state:
//     inline const StateReset hopsTableReset{[] { hopsTable.reset(); }};
// so every program that uses the state has its reset too. resetAllState runs
// them (tests start every case there). They run in no set order, so none may
// depend on another.

#include <QtGlobal>

#include <memory>

namespace qv {

class StateReset {
public:
    explicit StateReset(void (*reset)());
};

void resetAllState();

// The program's one T (a document or the recipe library), made on first use.
// reset() drops it, so the next use makes a fresh one; whatever showed the old
// one must be gone by then. A window that holds the T by reference keeps a
// Hold for its life, and a reset while one lives (a wrong tear-down order,
// which would leave it showing a deleted T) stops the program with a message.
template <class T>
class ProgramInstance {
public:
    class Hold {
    public:
        Hold() { ++holds(); }
        ~Hold() { --holds(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    static T& get()
    {
        std::unique_ptr<T>& p = holder();
        if (!p) p = std::make_unique<T>();
        return *p;
    }
    static void reset()
    {
        if (holds() != 0)
            qFatal("%s: %d window(s) still hold the instance; they must be gone first", Q_FUNC_INFO, holds());
        holder().reset();
    }

private:
    static std::unique_ptr<T>& holder()
    {
        static std::unique_ptr<T> instance;
        return instance;
    }
    static int& holds()
    {
        static int count = 0;
        return count;
    }
};

} // namespace qv
