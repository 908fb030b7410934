#include "support/QvTest.h"
#include "services/Global.h"
#include "services/QtDrawTarget.h"
#include "shell/ProgramState.h"
#include "shell/QtErrorReporter.h"
#include "shell/UiWindowLinks.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "inventory/Inventory.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "kit/UiForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QWidget>

namespace qv::test {

void QvTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    paths::setProgramFolder(dir_.path());
    QDir(dir_.path()).mkpath(QStringLiteral("Data"));
    platform::setPrompt(&prompt);
    platform::setFileDialogs(&dialogs);
    platform::setSettings(&settings);
    platform::setClock(&clock);
    platform::setLauncher(&launcher);
    platform::setHttp(&http);
    platform::setTerminator(&terminator);
    platform::setEventPump(&pump);
    platform::setHelpViewer(&help);
    platform::setFileWrites(&testing::faultyFileWrites());
    static QtErrorReporter reporter;
    setErrorSink(&reporter);
    setRegional(Regional::usEnglish());
    testing::failWritesAfter(QString(), 0);
    testing::crashAfterBytes(-1);
    testing::crashAfterSteps(-1);
    // Every test starts from the program's state before its start-up: no
    // preferences loaded, no current recipe, no inventory, nothing noted.
    resetProgramState();
    // The windows answer one another and draw their reports as in the program.
    connectWindowLinks();
    registerReports();
}

void QvTest::TearDown()
{
    unloadAllWindows();
    testing::failWritesAfter(QString(), 0);
    testing::crashAfterBytes(-1);
    testing::crashAfterSteps(-1);
    // A page chosen in one test's Page Setup is not the next test's page.
    resetPrintChoices();
    platform::resetAll();
}

QString QvTest::path(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }

QString QvTest::dataPath(const QString& name) const { return paths::dataFile(name); }

void QvTest::writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

void QvTest::writeLongLineFile(const QString& path, const QByteArray& head, qint64 length, const QByteArray& tail)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(head), head.size());
    const QByteArray piece(1 << 20, 'x');
    for (qint64 left = length; left > 0; left -= piece.size())
        ASSERT_EQ(f.write(piece.constData(), std::min<qint64>(left, piece.size())), std::min<qint64>(left, piece.size()));
    ASSERT_EQ(f.write(tail), tail.size());
}

QByteArray QvTest::readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void unloadAllWindows()
{
    const bool was = appClosing;
    appClosing = true;
    // The windows the program's end closed go first, as its event loop would
    // delete them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A tool window owned by another goes with its owner.
    QList<QPointer<QObject>> forms;
    for (QObject* form : loadedForms()) forms.append(form);
    for (int i = forms.size() - 1; i >= 0; --i)
        if (forms[i]) delete forms[i].data();
    // So does every window with a parent (a drop-down list's pop-up too).
    QList<QPointer<QWidget>> tops;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) tops.append(w);
    for (auto& w : tops)
        if (w) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    appClosing = was;
}

QString testDataPath(const QString& relative) { return QDir(QStringLiteral(QV_TEST_DATA_DIR)).filePath(relative); }

void useGermanRegional()
{
    Regional de;
    de.decimalPoint = QLatin1Char(',');
    de.groupSeparator = QLatin1Char('.');
    de.currencySymbol = QStringLiteral("€");
    de.currencyPositive = 3;
    de.currencyNegative = 8;
    setRegional(de);
}

void useRegional(const char* locale) { setRegional(Regional::fromLocale(QLocale(QString::fromLatin1(locale)))); }

} // namespace qv::test
