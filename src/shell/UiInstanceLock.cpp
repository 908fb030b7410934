#include "shell/UiInstanceLock.h"
#include "common/AppInfo.h"
#include "platform/Platform.h"
#include "shell/QtInstanceServer.h"
#include "shell/StartUp.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <utility>

namespace qv {

namespace {
// How often a start that waits for a program's end looks again.
constexpr int kEndingLookMs = 200;

// The small window of a start whose file the running program has taken in
// but cannot get to yet: the file, what the program waits for, and Cancel.
class HandOverWaitWindow : public HandOverWaitView {
public:
    explicit HandOverWaitWindow(const QString& file) : file_(file) {}
    ~HandOverWaitWindow() override { closeWaiting(); }

    void showWaiting(const QString& reason, const std::function<void()>& giveUp) override
    {
        giveUp_ = giveUp;
        if (!dialog_) build();
        dialog_->lblWaiting->setText(handOverWaitMessage(file_, reason));
        if (!dialog_->isVisible()) {
            dialog_->show();
            dialog_->raise();
            dialog_->activateWindow();
        }
    }
    void closeWaiting() override
    {
        giveUp_ = nullptr;
        if (!dialog_) return;
        // Called from the wait, never inside one of the window's own handlers
        // (its Cancel only ends the wait's loop).
        delete dialog_.data();
    }

private:
    class Dialog : public QDialog {
    public:
        Dialog()
        {
            setObjectName(QStringLiteral("HandOverWait"));
            setWindowTitle(programTitle());
            auto* layout = new QVBoxLayout(this);
            lblWaiting = new QLabel(this);
            lblWaiting->setObjectName(QStringLiteral("lblWaiting"));
            // The file's name is shown as it is, never as markup.
            lblWaiting->setTextFormat(Qt::PlainText);
            lblWaiting->setWordWrap(true);
            lblWaiting->setMinimumWidth(360);
            layout->addWidget(lblWaiting);
            auto* buttons = new QDialogButtonBox(this);
            cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
            cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
            layout->addWidget(buttons);
            connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        }
        QLabel* lblWaiting = nullptr;
        QPushButton* cmdCancel = nullptr;
    };

    void build()
    {
        dialog_ = new Dialog;
        // Cancel, Escape and the title bar's close all give up.
        QObject::connect(dialog_, &QDialog::rejected, dialog_, [this] {
            if (giveUp_) std::exchange(giveUp_, nullptr)();
        });
    }

    QString file_;
    QPointer<Dialog> dialog_;
    std::function<void()> giveUp_;
};
} // namespace

bool askToTakeOverLock(InstanceLock& lock)
{
    if (lock.otherHost().isEmpty()) return false;
    const MsgAnswer a = platform::prompt().message(otherComputerLockMessage(lock.dataRoot(), lock.otherHost()),
                                                   MsgButtons::YesNo, MsgIcon::Exclamation, programTitle(),
                                                   MsgDefault::Second);
    return a == MsgAnswer::Yes && lock.takeOver();
}

bool takeDataRoot(InstanceLock& lock, const QStringList& args)
{
    if (lock.tryLock() || askToTakeOverLock(lock)) return true;
    // A program that is ending takes nothing: this start waits for it to end
    // (or, should its end be called off, hands over again) and then runs.
    QElapsedTimer waited;
    bool ending = false;
    for (;;) {
        if (ending) {
            if (waited.elapsed() > endingWaitMs) {
                platform::prompt().message(stillEndingMessage(lock.dataRoot(), commandLinePath(args)), MsgButtons::OK,
                                           MsgIcon::Exclamation, programTitle());
                return false;
            }
            QThread::msleep(kEndingLookMs);
            if (lock.tryLock()) return true;
        }
        if (lock.failure() != InstanceLock::Failure::None) {
            platform::prompt().message(lockFileFailureMessage(lock), MsgButtons::OK, MsgIcon::Critical, programTitle());
            return false;
        }
        // A lock of another computer that the user keeps: nothing to hand over here.
        if (!lock.otherHost().isEmpty()) return false;
        // A program that runs answers at once; one that is ending may have
        // closed its socket before letting the lock go.
        HandOverWaitWindow window(commandLinePath(args));
        switch (InstanceServer::handOver(InstanceLock::serverName(lock.dataRoot()), args, ending ? kEndingLookMs : 5000,
                                         &window)) {
        case InstanceServer::HandOver::Taken: return false;
        // The start already waiting with the same file tells the brewer; this one adds nothing.
        case InstanceServer::HandOver::Same: return false;
        // The brewer gave up waiting: nothing is handled, and nothing more to tell.
        case InstanceServer::HandOver::GaveUp: return false;
        case InstanceServer::HandOver::Ending:
            if (!ending) waited.start();
            ending = true;
            break;
        case InstanceServer::HandOver::NoAnswer:
            if (ending) break;
            platform::prompt().message(alreadyRunningMessage(lock.dataRoot()), MsgButtons::OK, MsgIcon::Exclamation,
                                       programTitle());
            return false;
        }
    }
}

// A minute: the end waits for the user's answers to its questions.
int endingWaitMs = 60000;

} // namespace qv
