#include "kit/UiImportProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

namespace qv {

namespace {
// Often enough for Cancel to answer at once, seldom enough to cost nothing.
constexpr qint64 kUpdateMs = 50;
constexpr int kSteps = 1000;
} // namespace

int UiImportProgress::showAfterMs = 500;

UiImportProgress::UiImportProgress(QWidget* owner, const QString& label)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, kSteps, owner))
{
    dialog_->setWindowTitle(QStringLiteral("Import"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    // Shown by proceed(), not by the dialog's own guess.
    dialog_->setMinimumDuration(INT_MAX);
    dialog_->hide();
    clock_.start();
}

UiImportProgress::~UiImportProgress() = default;

bool UiImportProgress::proceed(qint64 done, qint64 total)
{
    const qint64 now = clock_.elapsed();
    if (lastUpdate_ >= 0 && now - lastUpdate_ < kUpdateMs) return !dialog_->wasCanceled();
    if (!dialog_->isVisible()) {
        if (now < showAfterMs) return true;
        dialog_->show();
    }
    lastUpdate_ = now;
    const qint64 step = total > 0 ? done * kSteps / total : 0;
    dialog_->setValue(static_cast<int>(std::clamp<qint64>(step, 0, kSteps)));
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

} // namespace qv
