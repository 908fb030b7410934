#pragma once
// A restore (a full one, or another set's) ended by the end of the process at
// the first moment its journal stands on disk: committed, nothing yet moved or
// replaced, for the next start to finish.
#include "common/AppPaths.h"
#include "services/DatabaseBackup.h"
#include "support/FaultyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace qv::test {

// The entries of a folder by name, with their bytes.
inline QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> all;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        QFile f(dir.filePath(name));
        all[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return all;
}

// What a start after a restore ended or failing at some step must find: the
// data files `now` are the set as it was or as restored, whole. Restored, one
// folder set aside under Backups holds `keptWhenRestored`; not restored, such
// folders hold nothing but copies of the data as it is. True when restored.
inline bool expectOldOrRestoredWhole(const QMap<QString, QByteArray>& now, const QMap<QString, QByteArray>& oldSet,
                                     const QMap<QString, QByteArray>& restoredSet,
                                     const QMap<QString, QByteArray>& keptWhenRestored)
{
    const QDir backups(paths::backupsFolder());
    const QStringList kept = backups.entryList({QStringLiteral("Set aside by restore*")}, QDir::Dirs);
    if (now == restoredSet) {
        EXPECT_EQ(kept.size(), 1);
        if (!kept.isEmpty()) {
            EXPECT_EQ(filesIn(backups.filePath(kept.first())), keptWhenRestored);
        }
        return true;
    }
    EXPECT_EQ(now, oldSet);
    for (const QString& folder : kept) {
        const QMap<QString, QByteArray> copies = filesIn(backups.filePath(folder));
        for (auto it = copies.cbegin(); it != copies.cend(); ++it)
            EXPECT_EQ(it.value(), now.value(it.key(), "(not in the data folder)")) << it.key().toStdString();
    }
    return false;
}

inline void restoreCutOffAfterItsJournal(const QString& backupFolder, const RestoreSet& set = fullRestoreSet())
{
    const QDir data(paths::dataFolder());
    QMap<QString, QByteArray> before;
    for (const QString& name : data.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(data.filePath(name));
        if (f.open(QIODevice::ReadOnly)) before[name] = f.readAll();
    }
    const QString journal = data.filePath(set.journalName);
    for (int step = 0; step < 1000; ++step) {
        // The data as it was, and no folder of an earlier try.
        QDir(paths::dataFolder()).removeRecursively();
        QDir().mkpath(paths::dataFolder());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            QFile f(data.filePath(it.key()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(it.value()), it.value().size());
        }
        const QDir backups(paths::backupsFolder());
        for (const QString& kept : backups.entryList({QStringLiteral("Set aside by restore*")}, QDir::Dirs))
            QDir(backups.filePath(kept)).removeRecursively();
        qv::testing::crashAfterSteps(step);
        try {
            restoreDataSet(backupFolder, paths::dataFolder(), paths::backupsFolder(), set);
        } catch (const qv::testing::SimulatedCrash&) {
        }
        qv::testing::crashAfterSteps(-1);
        if (QFileInfo::exists(journal)) return;
    }
    ADD_FAILURE() << "no end of the restore left its journal";
}

} // namespace qv::test
