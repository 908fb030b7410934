#pragma once
// The program's typing box for numbers, dates and short codes.
// Use: `auto* box = new NumericBox(parent); box->setKeys(NumericBox::Keys::Number).setTypingLimit(6);`
// then connect `entered`/`left` to the window's _GotFocus/_LostFocus handlers (or set a leave format).
//
// What it does, each part optional:
// - key filter: a date box takes the keys of a date (a beep for the rest);
//   a box that holds a number takes every key as typed, so that no dropped
//   key leaves another number, and judges the text when it is left;
// - typing limit: the most characters the user may type or paste with the
//   keyboard, never what the program writes (a formatted "$1,250.00" is longer
//   than the six characters a user may type and must reach the box whole); a
//   key or paste past it is refused with a beep, except in a box that holds a
//   number: there the text stays whole and a longer one is told on leaving;
// - select on entry: moving into the box within its window selects the whole
//   text, so typing replaces the value;
// - a number held: when the user leaves a box that holds a number (a box of
//   number keys, or one told so) after changing its text, a text that reads
//   as no number (parseBoxNumber, with the box's range; a fraction in a box
//   of whole numbers; one below nothing in a box of unsigned number keys; a
//   text of more digits than the typing limit) is not left: the
//   focus stays in the box (a click that would have taken it is dropped,
//   and Enter does not reach the dialog's default button), its text stays
//   selected for correcting, and a message says what could not be read;
//   nothing of the box's value is put back unasked. A number is
//   shown as it was read, in the desktop's plain form, which every reading of
//   the window takes as that number ("1.234,5" becomes "1234,5", "0.5" "0,5"
//   with a decimal comma);
// - format on leaving: when the user leaves the box within its window, the
//   text is rewritten by the leave format (when it differs), then `left` fires;
// - spin steps: a pair of arrow buttons (UpDown) beside the box; each click
//   steps the value by a fixed amount inside a range, or only emits `stepped`
//   when no step is set and the window decides what a step does.
// - the value's start: a box not being typed in shows the start of its text,
//   so a value longer than the box ("0,00216 CHF") is cut at its end, never
//   at its digits; the box never grows for it.
// Leaving or entering because another window or a pop-up came up is no move:
// neither the leave format nor `left`/`entered` run then.
#include "common/NumberKinds.h"
#include "common/TextRules.h"

#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace qv {

// Key filter of date text boxes. Digits, "/", "-", a blank, the signs of the
// desktop's short date ("." in "20.12.2026"), the letters of the month names
// (in either case) and Backspace pass; any other key becomes 0 with
// a beep. Enter (13) also becomes 0 and the function returns true: the box
// then moves the focus on as Tab does.
bool dateKeyFilter(int& keyAscii);

class UpDown;

// What a box that holds a number keeps, its field's rule: a number its field
// can keep (a 4-byte or 8-byte real, a 16- or 32-bit whole number: `field`,
// by default a 4-byte real, or a 16-bit whole number where `whole`), within
// `range` where the quantity can be less, whole where `whole` or the field
// is, not below nothing where `noSign`, of at most `length` digits (0: the
// field's) where the user made it longer than that. A number in exponent
// form counts the digits it stands for ("4e40" is 41). Every box of one
// field reads a text alike: as parseBoxNumber reads it with the range, so a
// separator that is neither the desktop's decimal sign nor its grouping is
// told, never guessed.
struct BoxNumberRule {
    std::optional<NumberRange> range = std::nullopt;
    bool whole = false;
    bool noSign = false;
    int length = 0;
    std::optional<NumberField> field = std::nullopt;

    // The field the number is kept in.
    NumberField keptIn() const { return field.value_or(whole ? NumberField::Int16 : NumberField::Single); }
    // The values the box takes: the range within what the field keeps.
    NumberRange values() const;
    // The most digits a typed number may have.
    int digits() const { return length > 0 ? length : fieldDigits(keptIn()); }
    bool wholeOnly() const { return whole || wholeField(keptIn()); }
};

// The number a typed text gives under a rule (the whole text, within the
// values, whole, signed and of the length the rule says); nothing otherwise.
std::optional<double> typedNumber(const QString& typed, const BoxNumberRule& rule);
// What a box tells of a typed text its rule keeps no number of: no number
// ("'1..2' - invalid characters, number expected"), or one beyond its
// field's values ("'4e40' - is above 3.4E+38, the most it can be").
QString typedNumberMessage(const QString& typed, const BoxNumberRule& rule);

// A plain line box of a window that holds a number, given the rule of a
// number box that holds one (below): a changed text that reads as no number
// (parseBoxNumber, with the field's range) is not left, and Enter does not
// take it to the dialog's default button: it is told and kept, selected, for
// the user to correct. With a rule's length, a longer text, typed or pasted,
// is kept whole and told the same way, never cut. Called after the window
// installs its own filters on the box, so that a refused leave never reaches
// them. A NumericBox is told it holds a number.
void holdNumber(QLineEdit* box, std::optional<NumberRange> range = std::nullopt);
void holdNumber(QLineEdit* box, const BoxNumberRule& rule);
// Whether the box holds a number by that rule (a NumericBox that holds one,
// or a plain box given holdNumber).
bool boxHoldsNumber(const QLineEdit* box);
// The rule of a box that holds a number (a default rule for one that does not).
BoxNumberRule boxNumberRule(const QLineEdit* box);
// A box of the window that holds text, not a number (a name, a note, a
// filter): declared so, so that every line box of the program is either a
// number box or one of these (a test walks every window for it).
void holdText(QLineEdit* box);
// Whether the box was declared a text box, or the kit made it one (a date
// box, a box held to a text field's length).
bool boxHoldsText(const QLineEdit* box);
// The number a box gives: its whole text read as one (parseBoxNumber, with
// the box's range), never the number its text begins with; nothing for an
// empty box or a text that reads as no number. A text the brewer typed,
// pasted or dropped counts only as its box's whole rule reads it (a fraction
// in a box of whole numbers, 4e40 in a 4-byte real, a text longer than the
// field keeps give nothing); a text the program wrote is read as it stands
// (a record's 72.5 in a box of whole numbers), within the field's values.
std::optional<double> boxNumber(const QLineEdit* box);
// Whether the box's text may be taken as it stands: a box that holds no
// number, an empty one, or one whose whole text reads as a number.
bool boxTextReads(const QLineEdit* box);
// Whether every one of the boxes may be taken as it stands; else the first
// whose text reads as no number tells, as leaving it would, and keeps its
// text selected to correct, and the command that asked stops.
bool everyBoxReads(const QList<QLineEdit*>& boxes);
// A command of a window (a menu command, a tool-bar button, a key) leaves no
// box, so it settles the box the window's focus is in before it takes the
// window's values (the kit's gate does so for every route, UiBoxGate.h): a
// number box shows what it read (NumericBox::settleTyped).
// False when that box holds a number and its changed text reads as none: the
// box has said so and keeps the text, selected, to correct, and the command
// stops there, so that nothing is saved, printed or worked out from a number
// the brewer did not give. False too when letters the brewer typed were
// replaced and not told yet (UiFileText.h): they are told then, and the
// command stops the same way, to be given again.
bool settleFocusedBox(const QWidget* window);
// The same from inside an event's delivery (the kit's gate): a box that
// cannot read its text is selected at once and tells once the event has gone
// by, so that no message runs its loop while the event is delivered (a
// window closed meanwhile is never touched again).
bool settleFocusedBoxAfterEvent(const QWidget* window);
// A route that keeps nothing (Cancel, Escape, the close of a window that
// keeps nothing) leaves the box being typed in as it was before the typing:
// the typed text is dropped, so that nothing can read it on the way out.
void dropTypedText(const QWidget* window);
// Whether the box the window's focus is in holds a number and its changed
// text reads as none (nothing is told or settled).
bool focusedBoxUnreadable(const QWidget* window);

// A dialog of Qt's own (Page Setup) takes its numbers in spin boxes, which
// drop the keys they do not like without a word ("12,5" became 125 where
// "," is no decimal sign). Each spin box of the window gives way to a number
// box in its place, of the spin box's range (a real in an 8-byte field, a
// whole number in a 32-bit one), that hands the spin box the number it reads
// and shows what the spin box holds; the spin box stays, hidden, for the
// dialog's own code.
void numberBoxesForSpinBoxes(QWidget* window);

class NumericBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Keys {
        Any,          // every key types
        Number,       // a number not below nothing
        WholeNumber,  // a whole number not below nothing: "68.5" is told, never read as 68 or 685
        SignedNumber, // a number of either sign
        Date,         // digits, "/", "-", blank, the desktop's date signs, month letters; Enter moves on as Tab does
    };

    explicit NumericBox(QWidget* parent = nullptr);
    ~NumericBox() override;

    NumericBox& setKeys(Keys keys);
    // 0: no limit.
    NumericBox& setTypingLimit(int characters);
    NumericBox& setSelectOnEntry(bool on = true);
    NumericBox& setLeaveFormat(std::function<QString(const QString&)> format);
    // Whether the box holds one number (the default for the number keys).
    NumericBox& setHoldsNumber(bool on = true);
    // The values the box's field may hold: a text that reads two ways
    // ("1.050", "1,500") is the reading inside them.
    NumericBox& setRange(NumberRange range);
    // What the record keeps the number in (by default a 4-byte real, or a
    // 16-bit whole number for the whole-number keys).
    NumericBox& setNumberField(NumberField field);
    // The whole rule at once (range, whole, sign, length, field).
    NumericBox& setRule(const BoxNumberRule& rule);
    bool holdsNumber() const;
    const std::optional<NumberRange>& range() const { return range_; }
    // What the box keeps: its range, whole numbers or not, a sign or not, its length.
    BoxNumberRule numberRule() const;
    // Right-aligned text, the usual place for numbers (the default).
    NumericBox& setRightAligned(bool right = true);
    // Fixed width for `characters` digits and the frame.
    NumericBox& setWidthForDigits(int characters);
    // Fixed width for the widest of the texts (the longest values the box's
    // field holds, as shown) and the frame; never narrower than it is now.
    NumericBox& setWidthForTexts(const QStringList& longest);

    // Spin steps: `step` added or taken per click, kept within [minimum,
    // maximum], the result written in `pattern` (a display pattern of
    // TextRules). Without a step the clicks only emit `stepped`.
    NumericBox& setStep(double step, double minimum, double maximum, const QString& pattern);
    // The arrow buttons, created on first use, parented like the box. Put them
    // beside it with `withSteps`.
    UpDown* spinButtons();
    // The box and its arrow buttons side by side.
    QHBoxLayout* withSteps();

    Keys keys() const { return keys_; }
    int typingLimit() const { return limit_; }
    // Runs the leave format now (as the window's own code may need it).
    void applyLeaveFormat();
    // What leaving does to the text, now, without `left`: a typed number is
    // read and shown in the desktop's form, then the leave format runs (a
    // command that takes the boxes' values before the user has left one).
    // False, the text kept and told as a leave tells it, when the box holds
    // a number and its text reads as none: the command then stops.
    bool settleTyped();
    // Whether the box holds a number and the text the brewer changed reads as none.
    bool holdsUnreadableText() const { return unreadable(); }
    // Whether the text is the brewer's (typed, pasted or dropped), not the program's.
    bool holdsTypedText() const { return typed_; }
    // The text the box held before the brewer's typing.
    const QString& textBeforeTyping() const { return entryText_; }
    // One step up (+1) or down (-1), as a click on the arrows does.
    void stepBy(int direction);

Q_SIGNALS:
    void entered();
    void left();
    void stepped(int direction);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A paste from the menu, a drop or the middle button passes the typing
    // limit as a key does: whole, or not at all with a beep.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A drop is typing: judged as typing is, the box entered for it.
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool refusesKey(QKeyEvent* event);
    // Whether `inserted` fits within the typing limit in place of the selection.
    bool fitsLimit(const QString& inserted) const;
    // A user's move within the window, not another window or a pop-up coming up.
    bool userMove(const QFocusEvent* event) const;

    // Whether the user changed the text of a box that holds a number into one
    // that reads as no number the box keeps.
    bool unreadable() const;
    // On leaving: a typed number shown as read; false for an unreadable text.
    bool settleNumber();
    // The user's move out of a box whose text reads as no number: the focus
    // comes back (the click that moved it is dropped), and the box tells.
    void keepForCorrection(Qt::FocusReason reason);
    void tellUnreadable();
    // Shows the start of the text while the user is not typing in the box.
    void showStart();

    Keys keys_ = Keys::Any;
    int limit_ = 0;
    std::optional<bool> holdsNumber_;
    std::optional<NumberRange> range_;
    std::optional<NumberField> field_;
    bool wholeRule_ = false;
    bool noSignRule_ = false;
    bool editing_ = false; // the user came in and has not left yet
    bool typed_ = false;   // the text is the brewer's
    QString entryText_;
    QString pausedText_; // the text when another window or a pop-up took the focus
    bool selectOnEntry_ = false;
    bool typing_ = false;   // the text changes as the user edits it
    std::function<QString(const QString&)> leaveFormat_;
    UpDown* steps_ = nullptr;
    struct Step {
        double step, minimum, maximum;
        QString pattern;
    };
    std::optional<Step> step_;
};

} // namespace qv
