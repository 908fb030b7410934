#pragma once
// The label program Tessarolind: its arguments for an automatic label.
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// One field of an automatic label: where it goes ("Top", "Center", "Bottom";
// its first letter counts), its font size as text, and its text.
struct LabelField {
    QString position;
    QString fontSize;
    QString text;
};

// The label program's arguments for the fields: per field a switch "\" +
// position letter + font size, then the text. `commandLength` is the length
// the same start has as one command line (path, then per field a blank, the
// switch, a blank and the text in double quotes); the program takes at most
// kMaxLabelCommand characters.
struct LabelCommand {
    QStringList arguments;
    int commandLength = 0;
};
inline constexpr int kMaxLabelCommand = 127;
LabelCommand labelCommand(const QString& path, const QList<LabelField>& fields);

// The fields the preferences switch on, in the order Title, Label, Extra,
// Date, IDCode: the title ("My Beer" when empty) always when switched on, the
// others only when they hold text. Texts are trimmed.
QList<LabelField> labelFields(const QString& title, const QString& label, const QString& date, const QString& idCode);

} // namespace qv
