/*
 * Starts the label program from the path in the default settings and tells the user when it
 * cannot. startLabelProgramWithFields turns the fields into arguments, refuses a command that is
 * too long, and leaves the path check and the start to startLabelProgram.
 */
#include "preferences/UiLabelProgram.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Preferences.h"

namespace qv {

bool startLabelProgram(const QStringList& arguments)
{
    // The dialog stores the path padded with blanks, so they come off here.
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

bool startLabelProgramWithFields(const QList<LabelField>& fields)
{
    const QString path = trimBlanks(defaultSettings.TessarolindPath);
    // An empty path skips the length test and falls through, so startLabelProgram reports the
    // missing path instead of a length error.
    if (!path.isEmpty() && labelCommand(path, fields).commandLength > kMaxLabelCommand) {
        platform::prompt().message(QStringLiteral("ERROR, Strings too long to be passed to Tessarolind\n"
                                                  "              Please Shorten Them and Try Again"),
                                   MsgButtons::OK, MsgIcon::Exclamation, QString());
        return false;
    }
    return startLabelProgram(labelCommand(path, fields).arguments);
}

} // namespace qv
