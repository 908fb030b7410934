#pragma once
// A full restore ended by the end of the process at the first moment its
// journal stands on disk: committed, nothing yet moved or replaced, for the
// next start to finish.
#include "common/AppPaths.h"
#include "services/DatabaseBackup.h"
#include "support/FaultyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace qv::test {

inline void restoreCutOffAfterItsJournal(const QString& backupFolder)
{
    const QDir data(paths::dataFolder());
    QMap<QString, QByteArray> before;
    for (const QString& name : data.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(data.filePath(name));
        if (f.open(QIODevice::ReadOnly)) before[name] = f.readAll();
    }
    const QString journal = data.filePath(QString::fromLatin1(kRestoreJournalFileName));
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
            restoreDataSet(backupFolder, paths::dataFolder(), paths::backupsFolder());
        } catch (const qv::testing::SimulatedCrash&) {
        }
        qv::testing::crashAfterSteps(-1);
        if (QFileInfo::exists(journal)) return;
    }
    ADD_FAILURE() << "no end of the restore left its journal";
}

} // namespace qv::test
