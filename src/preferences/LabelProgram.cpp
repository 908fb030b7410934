/*
 * Turns the label preferences into the arguments of the label program. labelFields picks and trims
 * the fields that are switched on, and labelCommand turns such a list into switch and text pairs,
 * adding up the matching command line length. Neither compares that length with kMaxLabelCommand.
 */
#include "preferences/LabelProgram.h"
#include "common/TextRules.h"
#include "preferences/Preferences.h"

namespace qv {

LabelCommand labelCommand(const QString& path, const QList<LabelField>& fields)
{
    LabelCommand c;
    c.commandLength = static_cast<int>(path.size());
    for (const LabelField& f : fields) {
        // Position "Top", size "12" and text "My Beer" give the switch \T12, and the pair adds 1 +
        // 4 + 2 + 7 + 1 = 15.
        const QString flag = QStringLiteral("\\") + f.position.left(1) + trimBlanks(f.fontSize);
        c.arguments << flag << f.text;
        // " " flag " " quote text quote
        c.commandLength += 1 + static_cast<int>(flag.size()) + 2 + static_cast<int>(f.text.size()) + 1;
    }
    return c;
}

QList<LabelField> labelFields(const QString& title, const QString& label, const QString& date, const QString& idCode)
{
    const Preferences& p = defaultSettings;
    QList<LabelField> fields;
    auto add = [&fields](int16_t on, const QString& position, const QString& font, const QString& text, bool always) {
        const QString t = trimBlanks(text);
        // Only exactly 1 counts as on; other non-zero values leave the field out.
        if (on == 1 && (always || !t.isEmpty())) fields.append({trimBlanks(position), font, t});
    };
    const QString t = trimBlanks(title);
    add(p.chkTitle, p.posTitle, p.fontTitle, t.isEmpty() ? QStringLiteral("My Beer") : t, true);
    add(p.chkLabel, p.posLabel, p.fontLabel, label, false);
    add(p.chkExtra, p.posExtra, p.fontExtra, p.ExtraText, false);
    add(p.chkDate, p.posDate, p.fontDate, date, false);
    add(p.chkIDCode, p.posIDCode, p.fontIDCode, idCode, false);
    return fields;
}

} // namespace qv
