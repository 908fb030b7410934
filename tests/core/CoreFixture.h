#pragma once
// What the core-only tests share: a temporary program folder with its Data
// folder, the program's state as before a start, and an error sink that keeps
// every report (answered Cancel, so a retry stops).
#include "common/AppPaths.h"
#include "common/StateReset.h"
#include "common/TextRules.h"
#include "core/RecordingSink.h"
#include "platform/Platform.h"
#include "services/Global.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qv::coretest {

using RecordingSink = test::RecordingSink;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        paths::setProgramFolder(dir.path());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Data")));
        setErrorSink(&sink);
        setRegional(Regional::usEnglish());
        resetAllState();
    }
    void TearDown() override
    {
        setErrorSink(nullptr);
        platform::resetAll();
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QTemporaryDir dir;
    RecordingSink sink;
};

} // namespace qv::coretest
