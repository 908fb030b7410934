#pragma once
#include <QString>
#include <optional>

namespace qv {

// Button sets, icons and answers of the program's message boxes.
enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { OK, Cancel, Abort, Retry, Ignore, Yes, No };
// Which of the box's buttons Enter presses: the first (the usual), second or third.
// A question whose answer deletes, replaces or drops data makes the answer that
// keeps it the default, so a single key never throws work away.
enum class MsgDefault { First, Second, Third };
// A Help button on the box: it opens that page of the help file while the box
// stays up. No help file, no Help button.
struct MsgHelp {
    QString helpFile;
    QString page;
};

// A message the module code hands back for a window to show: module code
// never shows a box itself, the window decides when to show it.
struct Notice {
    QString text;
    MsgIcon icon = MsgIcon::None;
    QString title{}; // empty means the program title
    MsgButtons buttons = MsgButtons::OK;
};

// Message box, input box and beep. The program shows real modal boxes; tests
// answer from a queue and read back what was shown.
class Prompt {
public:
    virtual ~Prompt() = default;
    // title empty means the program title "Quintavelo 2".
    virtual MsgAnswer message(const QString& text, MsgButtons buttons = MsgButtons::OK,
                              MsgIcon icon = MsgIcon::None, const QString& title = QString(),
                              MsgDefault defaultButton = MsgDefault::First, const MsgHelp& help = {}) = 0;
    // Returns the typed text, or nothing when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = QString(),
                                         const QString& defaultText = QString()) = 0;
    virtual void beep() = 0;
};

} // namespace qv
