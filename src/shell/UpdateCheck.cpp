/*
 * Decides whether an update check is due, builds the addresses it needs from the site setting, and
 * judges the site's answer. A reply passes through announcedVersion() and parseVersionText()
 * before it is compared with the program's own number, and whatever fails on the way counts as no
 * newer version. The request itself is not made here.
 */
#include "shell/UpdateCheck.h"
#include "common/AppInfo.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Preferences.h"

#include <QRegularExpression>

namespace qv::update {

VersionNumber localVersion() { return VersionNumber{kVersionMajor, kVersionMinor, kVersionRevision}; }

QString localVersionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(kVersionMajor)
        .arg(kVersionMinor, 2, 10, QLatin1Char('0'))
        .arg(kVersionRevision, 3, 10, QLatin1Char('0'));
}

std::optional<VersionNumber> parseVersionText(QStringView text)
{
    // Unlike a dollar sign, \z does not accept a line break at the end. Nine digits per number fit
    // a qint64.
    static const QRegularExpression form(QStringLiteral("\\A([0-9]{1,9})\\.([0-9]{1,9})\\.([0-9]{1,9})\\z"));
    const QRegularExpressionMatch m = form.match(text.toString());
    if (!m.hasMatch()) return std::nullopt;
    return VersionNumber{m.capturedView(1).toLongLong(), m.capturedView(2).toLongLong(), m.capturedView(3).toLongLong()};
}

std::optional<VersionNumber> announcedVersion(const HttpReply& reply)
{
    // An error page, a half transfer or anything else than a version says nothing.
    if (!reply.ok) return std::nullopt;
    QString text = QString::fromUtf8(reply.body);
    // The byte order mark goes first, since trimmed() does not count it as a blank.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return parseVersionText(text.trimmed());
}

bool checkDue(const QString& storedDate, const QDate& today)
{
    const std::optional<QDate> next = parseShortDate(storedDate);
    // The stored day itself is not yet due: a check on the 1st stores the 6th, and the next one
    // runs from the 7th.
    return !next || *next < today;
}

QString nextCheckText(const QDate& today) { return formatShortDate(today.addDays(kDaysBetweenChecks)); }

namespace {
QString siteFolder()
{
    QString site = platform::settings().get(kSection, kUpdateSiteKey, kUpdateSiteDefault).trimmed();
    if (!site.endsWith(QLatin1Char('/'))) site += QLatin1Char('/');
    return site;
}
} // namespace

QString versionFileUrl() { return siteFolder() + kVersionFile; }
QString downloadPageUrl() { return siteFolder() + kDownloadPage; }

bool updateCheckDue()
{
    if (defaultSettings.AutoUpdate != 1) return false;
    return checkDue(platform::settings().get(kSection, kCheckUpdateKey, kCheckUpdateDefault),
                    platform::clock().now().date());
}

bool offersNewerVersion(const HttpReply& reply)
{
    const std::optional<VersionNumber> latest = announcedVersion(reply);
    // Compared by major, then minor, then revision, so 2.11.0 is newer than 2.10.44.
    return latest && *latest > localVersion();
}

void scheduleNextUpdateCheck()
{
    platform::settings().save(kSection, kCheckUpdateKey, nextCheckText(platform::clock().now().date()));
}

} // namespace qv::update
