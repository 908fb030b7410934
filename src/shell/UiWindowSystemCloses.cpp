/*
 * Watches the raw X11 events of the main window for a window manager's close request and for the
 * destruction of its native window. watchWindowSystemCloses() looks up the atoms once and installs
 * a filter object owned by the main window. The filter compares window ids and queues its reaction
 * to the event loop instead of acting inside the event, then lets Qt handle the event as usual.
 * Without an X11 platform nothing is installed.
 */
#include "shell/UiWindowSystemCloses.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibrary>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xproto.h>

namespace qv {

namespace {

// The atoms of a window manager's close: WM_PROTOCOLS with WM_DELETE_WINDOW.
// They are looked up on the platform plugin's own connection, through the
// X protocol library it has loaded; 0 when that cannot be done.
struct CloseAtoms {
    // XCB_ATOM_NONE stands for a failed lookup, and the filter tests for it before it compares a
    // message type.
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow = XCB_ATOM_NONE;
};
CloseAtoms closeAtoms()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return {};
    using InternAtom = xcb_intern_atom_cookie_t (*)(xcb_connection_t*, uint8_t, uint16_t, const char*);
    using InternAtomReply = xcb_intern_atom_reply_t* (*)(xcb_connection_t*, xcb_intern_atom_cookie_t, xcb_generic_error_t**);
    // Resolved at run time from version 1 of the library, so the program itself need not be linked
    // against xcb.
    const auto intern = reinterpret_cast<InternAtom>(QLibrary::resolve(QStringLiteral("xcb"), 1, "xcb_intern_atom"));
    const auto reply =
        reinterpret_cast<InternAtomReply>(QLibrary::resolve(QStringLiteral("xcb"), 1, "xcb_intern_atom_reply"));
    if (!intern || !reply) return {};
    const auto atom = [&](const char* name) {
        // The 1 asks only for an atom that already exists; otherwise the server answers with
        // XCB_ATOM_NONE. The name goes with its length and no closing zero, 12 for WM_PROTOCOLS.
        xcb_intern_atom_reply_t* r = reply(connection, intern(connection, 1, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
        // The reply is allocated by xcb and belongs to the caller; free() accepts null.
        std::free(r);
        return a;
    };
    return {atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW")};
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
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // internalWinId() gives 0 when there is no native window, where winId() would create one.
        const WId id = main_->internalWinId();
        if (!id) return false;
        // The high bit marks an event sent by another client, as a close request is: 161 becomes
        // 33, XCB_CLIENT_MESSAGE.
        switch (event->response_type & ~0x80) {
        case XCB_CLIENT_MESSAGE: {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // Qt drops it itself once it has passed this filter.
            if (m->window == id && m->format == 32 && atoms_.protocols != XCB_ATOM_NONE && m->type == atoms_.protocols &&
                m->data.data32[0] == atoms_.deleteWindow && closeHeldBack(main_))
                closeHeldBackMainWindow(main_);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            // Destroyed by another program: not a window Qt replaced or
            // destroyed itself, which by then has another id or none.
            if (d->window == id)
                QMetaObject::invokeMethod(
                    this,
                    [this, id] {
                        // Tested again because the call runs later, when the main window may be
                        // gone or have another native window.
                        if (main_ && main_->internalWinId() == id && windowLost_) windowLost_();
                    },
                    Qt::QueuedConnection);
            break;
        }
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

// Only the modal window Qt names is looked at. If it is window-modal, its chain of transient
// parents is followed: a dialog over a dialog over the main window still blocks the main window.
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
    // The window is also the context object, so the queued close is dropped if the window is
    // deleted first.
    QMetaObject::invokeMethod(main, [main] { main->close(); }, Qt::QueuedConnection);
}

void watchWindowSystemCloses(QWidget* main, std::function<void()> windowLost)
{
    if (!qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) return;
    auto* watch = new WindowSystemCloses(main, std::move(windowLost), closeAtoms());
    QCoreApplication::instance()->installNativeEventFilter(watch);
}

} // namespace qv
