#pragma once
// Data files kept as links into another folder, in the ways brewers make
// them: each layout makes one file name of the Data folder a link and says
// where its real file lies, so one table proves every save that follows links.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <unistd.h>

namespace qv::test {

struct LinkLayout {
    const char* name;
    // 0: a save goes through to the real file; else the error it is refused with.
    int error;
    // Makes `data`/`file` a link as the layout has it, into folders it makes
    // under `shelf`, with `bytes` in the real file. Returns the real file's
    // path: for a refused layout the place where nothing may appear, or empty.
    QString (*build)(const QString& data, const QString& shelf, const QString& file, const QByteArray& bytes);
};

namespace links {

inline void makeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// A link whose text is exactly `target` (relative stays relative).
inline void makeLink(const QString& target, const QString& link)
{
    QDir().mkpath(QFileInfo(link).absolutePath());
    [[maybe_unused]] const int made = ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData());
}

// Every entry under `folder`: a link with its text, a file with its bytes (or
// its name alone), so a test can tell what a save changed.
inline QStringList treeOf(const QString& folder, bool withBytes = true)
{
    QStringList out;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        const QString name = root.relativeFilePath(fi.filePath());
        if (fi.isSymLink()) {
            char text[4096];
            const ssize_t n = ::readlink(QFile::encodeName(fi.filePath()).constData(), text, sizeof text);
            out << name + QStringLiteral(" -> ") + QString::fromLocal8Bit(text, n > 0 ? n : 0);
        } else if (fi.isDir()) {
            out << name + QLatin1Char('/');
        } else if (!withBytes) {
            out << name;
        } else {
            QFile f(fi.filePath());
            out << name + QStringLiteral(": ") + QString::fromLatin1((f.open(QIODevice::ReadOnly) ? f.readAll() : "?").toHex());
        }
    }
    out.sort();
    return out;
}

} // namespace links

inline const LinkLayout kLinkLayouts[] = {
    {"one absolute link", 0,
     [](const QString& data, const QString& shelf, const QString& file, const QByteArray& bytes) {
         const QString real = shelf + QStringLiteral("/Sync/") + file;
         links::makeFile(real, bytes);
         links::makeLink(real, data + QLatin1Char('/') + file);
         return real;
     }},
    {"one relative link", 0,
     [](const QString& data, const QString& shelf, const QString& file, const QByteArray& bytes) {
         const QString real = shelf + QStringLiteral("/Sync/") + file;
         links::makeFile(real, bytes);
         links::makeLink(QDir(data).relativeFilePath(real), data + QLatin1Char('/') + file);
         return real;
     }},
    {"a chain: absolute, then relative", 0,
     [](const QString& data, const QString& shelf, const QString& file, const QByteArray& bytes) {
         const QString real = shelf + QStringLiteral("/B/") + file;
         links::makeFile(real, bytes);
         links::makeLink(QStringLiteral("../B/") + file, shelf + QStringLiteral("/A/") + file);
         links::makeLink(shelf + QStringLiteral("/A/") + file, data + QLatin1Char('/') + file);
         return real;
     }},
    // "Door" is a link to the folder Deep/Inner, so the "../" of the last
    // link leads to Deep, not to the shelf as the text alone would say.
    {"a relative link reached through a linked folder", 0,
     [](const QString& data, const QString& shelf, const QString& file, const QByteArray& bytes) {
         const QString real = shelf + QStringLiteral("/Deep/") + file;
         links::makeFile(real, bytes);
         links::makeLink(QStringLiteral("../") + file, shelf + QStringLiteral("/Deep/Inner/") + file);
         links::makeLink(QStringLiteral("Deep/Inner"), shelf + QStringLiteral("/Door"));
         links::makeLink(shelf + QStringLiteral("/Door/") + file, data + QLatin1Char('/') + file);
         return real;
     }},
    {"a link to nothing", 76,
     [](const QString& data, const QString& shelf, const QString& file, const QByteArray&) {
         const QString real = shelf + QStringLiteral("/Sync/") + file;
         QDir().mkpath(shelf + QStringLiteral("/Sync"));
         links::makeLink(real, data + QLatin1Char('/') + file);
         return real;
     }},
    {"links in a loop", 76,
     [](const QString& data, const QString& shelf, const QString& file, const QByteArray&) {
         links::makeLink(QStringLiteral("../B/") + file, shelf + QStringLiteral("/A/") + file);
         links::makeLink(QStringLiteral("../A/") + file, shelf + QStringLiteral("/B/") + file);
         links::makeLink(shelf + QStringLiteral("/A/") + file, data + QLatin1Char('/') + file);
         return QString();
     }},
};

} // namespace qv::test
