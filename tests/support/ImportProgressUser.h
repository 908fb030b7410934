#pragma once
// An import's progress dialog as a user meets it: while one of these lives
// the dialog shows as soon as an import reads, and the user presses its
// Cancel button the moment it is up. A scripted progress for core tests
// stops the import at its n-th report.
#include "kit/UiImportProgress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace qv::test {

class CancelImportWhenShown {
public:
    CancelImportWhenShown() : showAfterMs_(UiImportProgress::showAfterMs)
    {
        UiImportProgress::showAfterMs = 0;
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            shown_ = dialog->labelText();
            if (auto* cancel = dialog->findChild<QPushButton*>()) cancel->click();
            timer_.stop();
        });
        timer_.start();
    }
    ~CancelImportWhenShown() { UiImportProgress::showAfterMs = showAfterMs_; }
    CancelImportWhenShown(const CancelImportWhenShown&) = delete;
    CancelImportWhenShown& operator=(const CancelImportWhenShown&) = delete;

    // The dialog's text when it was cancelled; empty when it never showed.
    const QString& shown() const { return shown_; }

private:
    int showAfterMs_;
    QTimer timer_;
    QString shown_;
};

class StopAtReport : public ImportProgress {
public:
    explicit StopAtReport(int n) : stopAt_(n) {}
    bool proceed(qint64 done, qint64 total) override
    {
        lastDone = done;
        lastTotal = total;
        return ++reports < stopAt_;
    }
    int reports = 0;
    qint64 lastDone = 0;
    qint64 lastTotal = 0;

private:
    int stopAt_;
};

} // namespace qv::test
