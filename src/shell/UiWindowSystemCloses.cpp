#include "shell/UiWindowSystemCloses.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibrary>
#include <QWindow>
#include <cstdint>
#include <cstring>

namespace qv {

namespace {

// X11 event codes and the fields read, at their places in the protocol's
// 32-byte events.
constexpr uint8_t kDestroyNotify = 17;
constexpr uint8_t kClientMessage = 33;
uint32_t field32(const uint8_t* event, int offset)
{
    uint32_t v = 0;
    std::memcpy(&v, event + offset, sizeof v);
    return v;
}

// The atoms of a window manager's close: WM_PROTOCOLS with WM_DELETE_WINDOW.
// They are looked up through Xlib, which the platform plugin has loaded; 0
// when that cannot be done.
struct CloseAtoms {
    unsigned long protocols = 0;
    unsigned long deleteWindow = 0;
};
CloseAtoms closeAtoms()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    void* display = x11 ? static_cast<void*>(x11->display()) : nullptr;
    if (!display) return {};
    using InternAtom = unsigned long (*)(void*, const char*, int);
    const auto intern = reinterpret_cast<InternAtom>(QLibrary::resolve(QStringLiteral("X11"), 6, "XInternAtom"));
    if (!intern) return {};
    return {intern(display, "WM_PROTOCOLS", 1), intern(display, "WM_DELETE_WINDOW", 1)};
}

class WindowSystemCloses : public QObject, public QAbstractNativeEventFilter {
public:
    WindowSystemCloses(QWidget* main, std::function<void()> windowLost, CloseAtoms atoms)
        : QObject(main), main_(main), windowLost_(std::move(windowLost)), atoms_(atoms)
    {
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !main_) return false;
        const auto* event = static_cast<const uint8_t*>(message);
        const WId id = main_->internalWinId();
        if (!id) return false;
        switch (event[0] & 0x7f) {
        case kClientMessage:
            // Qt drops it itself once it has passed this filter.
            if (field32(event, 4) == id && atoms_.protocols && field32(event, 8) == atoms_.protocols &&
                field32(event, 12) == atoms_.deleteWindow && closeHeldBack(main_))
                closeHeldBackMainWindow(main_);
            break;
        case kDestroyNotify:
            // Destroyed by another program: not a window Qt replaced or
            // destroyed itself, which by then has another id or none.
            if (field32(event, 8) == id)
                QMetaObject::invokeMethod(
                    this,
                    [this, id] {
                        if (main_ && main_->internalWinId() == id && windowLost_) windowLost_();
                    },
                    Qt::QueuedConnection);
            break;
        default: break;
        }
        return false;
    }
    ~WindowSystemCloses() override
    {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    }

private:
    QPointer<QWidget> main_;
    std::function<void()> windowLost_;
    CloseAtoms atoms_;
};

} // namespace

bool closeHeldBack(const QWidget* window)
{
    const QWindow* native = window ? window->windowHandle() : nullptr;
    QWindow* modal = QGuiApplication::modalWindow();
    if (!native || !modal || modal == native) return false;
    if (modal->modality() == Qt::ApplicationModal) return true;
    // A window-modal one blocks the windows it stands over.
    for (const QWindow* w = modal->transientParent(); w; w = w->transientParent())
        if (w == native) return true;
    return false;
}

void closeHeldBackMainWindow(QWidget* main)
{
    QMetaObject::invokeMethod(main, [main] { main->close(); }, Qt::QueuedConnection);
}

void watchWindowSystemCloses(QWidget* main, std::function<void()> windowLost)
{
    if (!qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) return;
    auto* watch = new WindowSystemCloses(main, std::move(windowLost), closeAtoms());
    QCoreApplication::instance()->installNativeEventFilter(watch);
}

} // namespace qv
