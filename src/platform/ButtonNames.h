#pragma once
// Names for the buttons of the message boxes shown while one lives, in the
// box's order ("Export...", "Discard", "Cancel" on Yes, No and Cancel), for a
// question whose standard answers would not say what they do. The answers
// stay those of the standard buttons; a prompt that cannot name its buttons
// shows the standard ones.
#include <QStringList>

namespace qv {

class ButtonNames {
public:
    explicit ButtonNames(QStringList names);
    ~ButtonNames();
    ButtonNames(const ButtonNames&) = delete;
    ButtonNames& operator=(const ButtonNames&) = delete;

    // The names in force; empty when none.
    static const QStringList& current();

private:
    QStringList previous_;
};

} // namespace qv
