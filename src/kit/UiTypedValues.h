#pragma once
// A modal dialog whose boxes hold what the brewer types (the style editor,
// Properties, Water Management, Scale, ...). A close that does not come from
// the dialog's own buttons (its title bar, the window system, the program's
// end making way) never drops typed values unasked: while it holds values
// typed since it opened, the close asks "Keep the Values Entered in
// "<title>"?". Yes (the default) keeps them as its OK does, No drops them as
// its Cancel does, Cancel leaves the dialog open with its values, and so
// calls off the end that asked for the close. Its Cancel button and Escape
// drop them unasked: there the brewer said so.
#include <QPointer>

class QDialog;
class QWidget;

namespace qv {

class TypedValues {
public:
    // Watches the dialog's boxes for what the brewer types from its showing on.
    explicit TypedValues(QDialog* dialog);
    virtual ~TypedValues();
    TypedValues(const TypedValues&) = delete;
    TypedValues& operator=(const TypedValues&) = delete;

    // Whether the brewer typed, chose or ticked anything since it opened.
    bool holdsTypedValues() const;
    // Keeps the values as the dialog's OK does: the dialog then closes, or
    // stays open (having told why) when they cannot be kept.
    virtual void keepTypedValues() = 0;

private:
    QPointer<QObject> watch_;
};

// The question of a close, asked when the dialog holds typed values: true
// when the dialog may close (nothing typed, No, or Yes with the values kept),
// false when it stays open.
bool settleTypedValues(QDialog* dialog);

// Whether the window is a dialog showing values typed since it opened.
bool holdsTypedValues(const QWidget* window);

// A copy of the data files that leaves every window open (Backup All) asks
// the same question without closing the dialog first: Yes keeps the values
// as its OK does, and the dialog closes; No leaves the dialog open as it is,
// its values out of the copy; Cancel, or values that cannot be kept, leaves
// it open with them and calls the copy off.
enum class TypedValuesForCopy { Kept, LeftOpen, CalledOff };
TypedValuesForCopy settleTypedValuesForCopy(QDialog* dialog);

} // namespace qv
