#pragma once
#include <QString>

namespace qv {

inline constexpr int kVersionMajor = QV_VERSION_MAJOR;
inline constexpr int kVersionMinor = QV_VERSION_MINOR;
inline constexpr int kVersionRevision = QV_VERSION_PATCH;

// The program title: settings application name and the title of message boxes that give none.
inline QString programTitle() { return QStringLiteral("Quintavelo 2"); }
// The product name, used in file names and the report footer.
inline QString productName() { return QStringLiteral("Quintavelo2"); }
// "2.10.44": major, minor in two digits, revision.
inline QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor, 2, 10, QLatin1Char('0')).arg(kVersionRevision);
}

} // namespace qv
