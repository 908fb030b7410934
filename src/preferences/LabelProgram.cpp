#include "preferences/LabelProgram.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Preferences.h"

namespace qv {

bool startLabelProgram(const QStringList& arguments)
{
    const QString path = trimBlanks(defaultSettings.TessarolindPath);
    if (path.isEmpty()) {
        platform::prompt().message(QStringLiteral("Please Set Path to the Tessarolind Program"), MsgButtons::OK,
                                   MsgIcon::Exclamation, QStringLiteral("Missing Tessarolind Path"));
        return false;
    }
    // The path is the program itself and the fields are separate arguments:
    // nothing in them is read by a shell.
    if (platform::launcher().start(path, arguments)) return true;
    platform::prompt().message(QStringLiteral("Unable to Start the Tessarolind Program:\n") + path, MsgButtons::OK,
                               MsgIcon::Exclamation, QStringLiteral("Run Tessarolind"));
    return false;
}

LabelCommand labelCommand(const QString& path, const QList<LabelField>& fields)
{
    LabelCommand c;
    c.commandLength = static_cast<int>(path.size());
    for (const LabelField& f : fields) {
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

bool startLabelProgramWithFields(const QList<LabelField>& fields)
{
    const QString path = trimBlanks(defaultSettings.TessarolindPath);
    if (!path.isEmpty() && labelCommand(path, fields).commandLength > kMaxLabelCommand) {
        platform::prompt().message(QStringLiteral("ERROR, Strings too long to be passed to Tessarolind\n"
                                                  "              Please Shorten Them and Try Again"),
                                   MsgButtons::OK, MsgIcon::Exclamation, QString());
        return false;
    }
    return startLabelProgram(labelCommand(path, fields).arguments);
}

} // namespace qv
