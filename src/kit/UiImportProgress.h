#pragma once
// The progress of an import in a dialog with Cancel. It shows itself only
// once the import has run longer than a moment, and while it is up it keeps
// the program answering (every other window waits, as for a message box).
#include "common/ImportReader.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace qv {

class UiImportProgress : public ImportProgress {
public:
    UiImportProgress(QWidget* owner, const QString& label);
    ~UiImportProgress() override;
    UiImportProgress(const UiImportProgress&) = delete;
    UiImportProgress& operator=(const UiImportProgress&) = delete;

    bool proceed(qint64 done, qint64 total) override;

    // How long an import runs before the dialog shows (tests show it at once).
    static int showAfterMs;

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer clock_;
    qint64 lastUpdate_ = -1;
};

} // namespace qv
