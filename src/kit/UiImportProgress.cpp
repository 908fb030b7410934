/*
 * Reports an import's progress and pumps events from inside its loop; each proceed() call says
 * whether to go on, false once the import is cancelled or the dialog has gone.
 */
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
    : dialog_(new QProgressDialog(label, QStringLiteral("Cancel"), 0, kSteps, owner))
{
    dialog_->setWindowTitle(QStringLiteral("Import"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    // Otherwise reaching kSteps would reset and hide the dialog while the import still runs.
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    // Shown by proceed(), not by the dialog's own guess.
    dialog_->setMinimumDuration(INT_MAX);
    dialog_->hide();
    clock_.start();
}

UiImportProgress::~UiImportProgress() { delete dialog_.data(); }

bool UiImportProgress::goesOn() const { return !loop_.cancelled() && dialog_ && !dialog_->wasCanceled(); }

bool UiImportProgress::proceed(qint64 done, qint64 total)
{
    if (!goesOn()) return false;
    const qint64 now = clock_.elapsed();
    if (lastUpdate_ >= 0 && now - lastUpdate_ < kUpdateMs) return true;
    if (!dialog_->isVisible()) {
        if (now < showAfterMs) return true;
        dialog_->show();
    }
    lastUpdate_ = now;
    // 300 of 1200 gives step 250; an unknown total of 0 keeps the bar at 0.
    const qint64 step = total > 0 ? done * kSteps / total : 0;
    dialog_->setValue(static_cast<int>(std::clamp<qint64>(step, 0, kSteps)));
    // On a modal dialog setValue() itself handles events, so a Cancel may already have arrived;
    // hence the check before and after pumping.
    if (goesOn()) QCoreApplication::processEvents();
    return goesOn();
}

} // namespace qv
