/*
 * An event filter on the whole application follows the first main window from its first exposure
 * to the end of its first paint. Expose picks the window and stamps the mapped time, Paint then
 * queues finish() once, and finish() stamps the painted time, writes the report and closes the
 * window. A Paint counts only after an Expose has set window_. Installing needs a live
 * QApplication, as qApp is both the watch's parent and the object it filters.
 */
#include "StartTiming.h"
#include "PeakMemory.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <chrono>

namespace qv::startTiming {

namespace {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class Watch : public QObject {
public:
    Watch(const QString& file, std::function<void(QWidget*)> onShown)
        : QObject(qApp), file_(file), onShown_(std::move(onShown))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (onShown_ && watched->isWidgetType()) {
                auto* w = static_cast<QWidget*>(watched);
                if (w->isWindow() && !qobject_cast<QMainWindow*>(w)) onShown_(w);
            }
            break;
        case QEvent::Expose:
            // Zero also means no main window seen yet, so a later Expose cannot move the first
            // time.
            if (mappedNs_ == 0 && watched->isWindowType()) {
                auto* win = static_cast<QWindow*>(watched);
                if (win->isExposed()) {
                    for (QWidget* w : QApplication::topLevelWidgets()) {
                        // Expose goes to the QWindow, so its widget is found through
                        // windowHandle().
                        if (w->windowHandle() == win && qobject_cast<QMainWindow*>(w)) {
                            window_ = w;
                            mappedNs_ = nowNs();
                            break;
                        }
                    }
                }
            }
            break;
        case QEvent::Paint:
            // The whole window is painted in one go; what is queued after it
            // runs once the painted window is out.
            if (!painted_ && window_ && watched == window_.data()) {
                // Set before the timer is queued, so a second Paint arriving first cannot queue
                // finish() again.
                painted_ = true;
                QTimer::singleShot(0, this, [this] { finish(); });
            }
            break;
        default:
            break;
        }
        // False passes each event on to its receiver.
        return false;
    }

private:
    void finish()
    {
        const qint64 paintedNs = nowNs();
        QFile out(file_);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QStringLiteral("mapped %1\npainted %2\npeak_mb %3\n")
                          .arg(mappedNs_)
                          .arg(paintedNs)
                          .arg(peakMemoryMb())
                          .toLatin1());
        out.close();
        qApp->removeEventFilter(this);
        // Ends as a user closing the main window does, so a later start finds what this one kept.
        if (window_) window_->close();
    }

    QString file_;
    std::function<void(QWidget*)> onShown_;
    // Becomes null if the window is destroyed before finish() runs.
    QPointer<QWidget> window_;
    qint64 mappedNs_ = 0;
    bool painted_ = false;
};

} // namespace

bool installFromEnvironment(std::function<void(QWidget*)> onShown)
{
    const QString file = qEnvironmentVariable("QV_START_TIMING");
    if (file.isEmpty()) return false;
    qApp->installEventFilter(new Watch(file, std::move(onShown)));
    return true;
}

} // namespace qv::startTiming
