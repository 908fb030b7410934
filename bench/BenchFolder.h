#pragma once
// Where a benchmark writes its generated files: a temporary folder, or the
// folder named by QV_BENCH_DIR when the files are to be kept (to compare with
// command-line tools on the same data), or a named folder inside it, so two
// benchmarks that write files of the same name keep them apart.
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class BenchFolder {
public:
    explicit BenchFolder(const QString& inside = QString())
    {
        const QByteArray keep = qgetenv("QV_BENCH_DIR");
        if (keep.isEmpty()) {
            temp_ = std::make_unique<QTemporaryDir>();
            path_ = temp_->path();
        } else {
            path_ = QString::fromLocal8Bit(keep);
            if (!inside.isEmpty()) path_ += QLatin1Char('/') + inside;
            QDir().mkpath(path_);
        }
    }
    const QString& path() const { return path_; }

private:
    std::unique_ptr<QTemporaryDir> temp_;
    QString path_;
};
