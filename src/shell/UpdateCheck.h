#pragma once
// The start-up check for a newer version: at most once in five days, when the
// user lets it run, the program asks its web site for the number of the latest
// release and offers the download page when that number is higher than its own.
#include "common/SettingsKeys.h"
#include "platform/Http.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

namespace qv::update {

// Settings, section "Settings": the date from which the next check is due
// (short date text) and the web folder holding the version file and the
// download page.
inline const QString& kSection = settingsKeys::program::section;
inline const QString& kCheckUpdateKey = settingsKeys::program::checkUpdate;
inline const QString kCheckUpdateDefault = QStringLiteral("1/1/2007");
inline const QString& kUpdateSiteKey = settingsKeys::program::updateSite;
inline const QString kUpdateSiteDefault = QStringLiteral("https://quintavelo.example/updates/");
inline const QString kVersionFile = QStringLiteral("QVCurrent.ver");
inline const QString kDownloadPage = QStringLiteral("download.html");
// A silent site must not keep the check waiting long.
inline constexpr int kTimeoutMs = 5000;
inline constexpr int kDaysBetweenChecks = 5;

struct VersionNumber {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 revision = 0;
    friend auto operator<=>(const VersionNumber&, const VersionNumber&) = default;
};

// This program's version, and as text with the minor number in two digits and
// the revision in three: "2.10.044".
VersionNumber localVersion();
QString localVersionText();

// A version text "major.minor.revision" of decimal digits (at most nine per
// number), with nothing around it. Leading zeros do not count: 2.10.044 and
// 2.10.44 are the same version.
std::optional<VersionNumber> parseVersionText(QStringView text);

// The version a reply from the site announces: only a successful reply whose
// text, without surrounding blanks and line breaks, is a version text.
std::optional<VersionNumber> announcedVersion(const HttpReply& reply);

// A check is due when the stored date is earlier than today, or when the stored
// text is no date at all.
bool checkDue(const QString& storedDate, const QDate& today);
// The date stored after a check: today plus five days, as short date text.
QString nextCheckText(const QDate& today);

// The version file's and the download page's addresses, from the site setting.
QString versionFileUrl();
QString downloadPageUrl();

// Whether a check is to be made now: "Auto Update" is on and the check is due.
bool updateCheckDue();
// Whether the site's answer (or failure) offers the download: it announces a
// version newer than this one.
bool offersNewerVersion(const HttpReply& reply);
// Stores the date of the next check: today plus five days.
void scheduleNextUpdateCheck();

} // namespace qv::update
