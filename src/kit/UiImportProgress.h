#pragma once
// The progress of an import in a dialog with Cancel. It shows itself only
// once the import has run longer than a moment, and while it is up it keeps
// the program answering (every other window waits, as for a message box).
// While it lives the program counts as busy: its loop pumps events by hand,
// so the program's end and a hand-over wait for it (the end cancels it).
#include "common/ImportReader.h"
#include "kit/UiForm.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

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
    // Neither cancelled (by its Cancel or the program's end) nor gone.
    bool goesOn() const;

    // The dialog belongs to its owner window; one that has gone stops the
    // import as its Cancel does.
    QPointer<QProgressDialog> dialog_;
    ProgressLoop loop_;
    QElapsedTimer clock_;
    qint64 lastUpdate_ = -1;
};

} // namespace qv
