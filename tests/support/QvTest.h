#pragma once
// The fixture every test starts from: its own temporary program folder, its
// own in-memory settings store, scripted seams, US English regional settings,
// the unit tables filled and the program-wide flags cleared.
#include "support/FaultyFiles.h"
#include "support/ScriptedPlatform.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qv::test {

class QvTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Paths inside the temporary program folder.
    QString programDir() const { return dir_.path(); }
    QString path(const QString& relative) const;
    QString dataPath(const QString& name) const;

    // Small file helpers for fixtures and checks.
    static void writeFile(const QString& path, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);
    // A file of `head`, then `length` letters on one line with no end, then
    // `tail`: an outsized input, written a piece at a time.
    static void writeLongLineFile(const QString& path, const QByteArray& head, qint64 length, const QByteArray& tail = {});

    ScriptedPrompt prompt;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    FixedClock clock;
    RecordingLauncher launcher;
    CannedHttp http;
    ThrowingTerminator terminator;
    CountingPump pump;
    RecordingHelpViewer help;

private:
    QTemporaryDir dir_;
};

// Deletes every window still loaded (tests create windows freely).
void unloadAllWindows();

// Golden text files live under tests/data.
QString testDataPath(const QString& relative);

// Makes the regional settings those of a German desktop: a decimal comma, a
// point between thousands, the euro after the number. QvTest's set-up puts
// US English back for the next test.
void useGermanRegional();
// Makes the regional settings those of a desktop in the named locale
// ("de_CH"), from Qt's own locale data: no system locale need be installed.
void useRegional(const char* locale);
// The desktops a file must travel between: US, German, Swiss German, French.
inline const char* const kTravelDesktops[] = {"en_US", "de_DE", "de_CH", "fr_FR"};
// The desktops each export must read back on, the one that wrote it: the
// travel desktops and a British one (its pound sign in the files).
inline const char* const kExportDesktops[] = {"en_US", "en_GB", "de_DE", "de_CH", "fr_FR"};

} // namespace qv::test
