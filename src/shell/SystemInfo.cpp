/*
 * Builds one block of plain text from values asked for afresh on each call; nothing is stored
 * between calls.
 */
#include "shell/SystemInfo.h"
#include "common/AppInfo.h"
#include "common/AppPaths.h"

#include <QDir>
#include <QStringList>
#include <QSysInfo>

namespace qv {

QString systemInformation()
{
    QString qt = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    // qVersion() is the library loaded at run time, QT_VERSION_STR the headers compiled against:
    // built with 6.4.2 but running on 6.5.0 gives "Qt 6.5.0 (built with 6.4.2)". Wrapping both in
    // QLatin1String compares their text, not their pointers.
    if (QLatin1String(qVersion()) != QLatin1String(QT_VERSION_STR))
        qt += QStringLiteral(" (built with ") + QStringLiteral(QT_VERSION_STR) + QLatin1Char(')');
    const QString system = QSysInfo::prettyProductName() + QStringLiteral(", ") + QSysInfo::kernelType() +
                           QLatin1Char(' ') + QSysInfo::kernelVersion() + QStringLiteral(" (") +
                           QSysInfo::currentCpuArchitecture() + QLatin1Char(')');
    // The join puts breaks only between entries, so the text ends without one.
    return QStringList{programTitle() + QStringLiteral(" Version ") + versionText(), qt,
                       QStringLiteral("Operating System: ") + system,
                       QStringLiteral("Data Folder: ") + QDir::toNativeSeparators(paths::dataRoot()),
                       QStringLiteral("Program Folder: ") + QDir::toNativeSeparators(paths::programFolder())}
        .join(QLatin1Char('\n'));
}

} // namespace qv
