#pragma once
// Where a benchmark writes its generated files: a temporary folder, or the
// folder named by QV_BENCH_DIR when the files are to be kept (to compare with
// command-line tools on the same data).
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class BenchFolder {
public:
    BenchFolder()
    {
        const QByteArray keep = qgetenv("QV_BENCH_DIR");
        if (keep.isEmpty()) {
            temp_ = std::make_unique<QTemporaryDir>();
            path_ = temp_->path();
        } else {
            path_ = QString::fromLocal8Bit(keep);
            QDir().mkpath(path_);
        }
    }
    const QString& path() const { return path_; }

private:
    std::unique_ptr<QTemporaryDir> temp_;
    QString path_;
};
