#include "app/LabelProgram.h"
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

} // namespace qv
