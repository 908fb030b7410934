// The core library (every file not named frm*, dlg*, Qt* or Ui*) stays free of
// widgets and painting: it links QtCore only, and none of its files may
// include a QtGui, QtWidgets or QtPrintSupport header.
#include "support/QvTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QStringList kWindowModules = {QStringLiteral("QtGui"), QStringLiteral("QtWidgets"),
                                    QStringLiteral("QtPrintSupport")};

bool isCoreFile(const QString& name)
{
    static const QRegularExpression window(QStringLiteral("^(frm|dlg|Qt|Ui)"));
    return !window.match(name).hasMatch();
}

// The window module a Qt header belongs to, or "" for one of QtCore's (or no Qt header).
QString windowModuleOf(const QString& header, const QString& qtHeaders)
{
    const int slash = header.indexOf(QLatin1Char('/'));
    if (slash > 0) return kWindowModules.contains(header.left(slash)) ? header.left(slash) : QString();
    if (QFileInfo::exists(qtHeaders + QStringLiteral("/QtCore/") + header)) return QString();
    for (const QString& module : kWindowModules)
        if (QFileInfo::exists(qtHeaders + QLatin1Char('/') + module + QLatin1Char('/') + header)) return module;
    return QString();
}

TEST(CoreIncludes, NoCoreFileIncludesAWindowModule)
{
    const QString qtHeaders = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    // The check itself must see the modules it looks for.
    ASSERT_EQ(windowModuleOf(QStringLiteral("QWidget"), qtHeaders), "QtWidgets");
    ASSERT_EQ(windowModuleOf(QStringLiteral("QColor"), qtHeaders), "QtGui");
    ASSERT_EQ(windowModuleOf(QStringLiteral("QString"), qtHeaders), "");

    const QString src = QDir::cleanPath(qv::test::testDataPath(QStringLiteral("../../src")));
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*<([^>]+)>"),
                                            QRegularExpression::MultilineOption);
    int coreFiles = 0;
    QStringList offenders;
    for (const QFileInfo& folder : QDir(src).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDirIterator it(folder.filePath(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            if (!isCoreFile(file.fileName())) continue;
            ++coreFiles;
            QFile f(file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.filePath().toStdString();
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = include.globalMatch(text); m.hasNext();) {
                const QString header = m.next().captured(1);
                const QString module = windowModuleOf(header, qtHeaders);
                if (!module.isEmpty())
                    offenders << folder.fileName() + QLatin1Char('/') + file.fileName() + QStringLiteral(": <") + header +
                                     QStringLiteral("> (") + module + QLatin1Char(')');
            }
        }
    }
    EXPECT_GT(coreFiles, 50);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

} // namespace
