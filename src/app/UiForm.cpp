/*
 * Converts between twips and pixels, and stores and restores window placement through the platform
 * settings in twips, so a saved layout keeps its physical size when the screen's resolution
 * changes. FormLife ties this to a window's life: construction registers the form, and finishClose
 * saves the placement, then either hides the window or lets it be deleted. Restoring reads the
 * same keys that saving writes, falls back to the caller's defaults or the current rectangle, and
 * ends by pulling the window back onto a screen.
 */
#include "app/UiForm.h"
#include "app/Global.h"
#include "common/AppState.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace qv {

namespace {
// Falls back to the primary screen, then to 96, so the conversions never divide by zero.
double logicalDpi(const QWidget* w)
{
    const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

// The text is read as a double and truncated, so "120.7" gives 120. Text that is no number, or
// lies outside int's range, gives the fallback; the range is tested first because casting such a
// double is undefined.
int readTwips(const QString& section, const QString& key, int fallback)
{
    bool ok = false;
    const QString text = platform::settings().get(section, key, QString::number(fallback));
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || v < -2147483648.0 || v > 2147483647.0) return fallback;
    return static_cast<int>(v);
}
} // namespace

// A twip is 1/1440 inch: at 96 dpi 1500 twips make 100 pixels, at 144 dpi 150.
int twipsToPixels(int twips, const QWidget* w) { return qRound(twips * logicalDpi(w) / 1440.0); }
int pixelsToTwips(int pixels, const QWidget* w) { return qRound(pixels * 1440.0 / logicalDpi(w)); }

QRect windowRectTwips(const QWidget* w)
{
    // A maximized window reports its normal geometry, so the size to return to survives; without a
    // usable one the current geometry serves.
    const QRect g = w->normalGeometry().isValid() && !w->normalGeometry().isEmpty() ? w->normalGeometry() : w->geometry();
    const QRect f = w->frameGeometry();
    // Left and top of the frame, width and height of the window's inside: the
    // frame is only known once a window is on screen, so sizes that included it
    // would grow by the frame at every start.
    return QRect(pixelsToTwips(w->isMaximized() ? g.x() : f.x(), w), pixelsToTwips(w->isMaximized() ? g.y() : f.y(), w),
                 pixelsToTwips(g.width(), w), pixelsToTwips(g.height(), w));
}

void keepOnScreen(QWidget* w)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return;
    QRect frame = w->frameGeometry();
    for (QScreen* s : screens) {
        // A window under 100 pixels wide or 50 high must show that whole dimension.
        const QRect inter = s->availableGeometry().intersected(frame);
        // Enough of it shows to grab the title bar.
        if (inter.width() >= qMin(100, frame.width()) && inter.height() >= qMin(50, frame.height()) &&
            s->availableGeometry().contains(QPoint(frame.center().x(), frame.top() + 5)))
            return;
    }
    QScreen* target = QGuiApplication::screenAt(frame.center());
    if (!target) target = QGuiApplication::primaryScreen();
    const QRect avail = target->availableGeometry();
    QSize size = w->size();
    const int frameW = frame.width() - w->width();
    const int frameH = frame.height() - w->height();
    // QWidget sizes leave out the frame, so its thickness is taken off the room available.
    size.setWidth(qMin(size.width(), avail.width() - frameW));
    size.setHeight(qMin(size.height(), avail.height() - frameH));
    w->resize(size);
    frame = w->frameGeometry();
    // QRect::right() is left + width - 1, hence the + 1: on a screen spanning 0 to 1919, an 800
    // pixel frame may start at 1120 at most.
    int x = qBound(avail.left(), frame.left(), avail.right() - frame.width() + 1);
    int y = qBound(avail.top(), frame.top(), avail.bottom() - frame.height() + 1);
    w->move(x, y);
}

void restoreWindowPlacement(QWidget* w, const QString& section, PlacementKeys keys, const QRect& defaultTwips)
{
    if (keys == PlacementKeys::None) return;
    const QRect cur = windowRectTwips(w);
    const QRect def = defaultTwips.isValid() ? defaultTwips : cur;
    int state = 0;
    if (keys == PlacementKeys::All) state = readTwips(section, QStringLiteral("WindowState"), 0);
    // A maximized window skips the stored position and size, which therefore stay as they were in
    // the settings.
    if (state == 2) {
        w->setWindowState(Qt::WindowMaximized);
        return;
    }
    const int left = readTwips(section, QStringLiteral("MainLeft"), def.x());
    const int top = readTwips(section, QStringLiteral("MainTop"), def.y());
    w->move(twipsToPixels(left, w), twipsToPixels(top, w));
    if (keys == PlacementKeys::All || keys == PlacementKeys::SizesNoState) {
        const int width = readTwips(section, QStringLiteral("MainWidth"), def.width());
        const int height = readTwips(section, QStringLiteral("MainHeight"), def.height());
        if (width > 0 && height > 0) w->resize(qMax(1, twipsToPixels(width, w)), qMax(1, twipsToPixels(height, w)));
    }
    // Runs after both move and resize, since it judges the final frame, and before minimizing.
    keepOnScreen(w);
    if (state == 1) w->setWindowState(Qt::WindowMinimized);
}

void saveWindowPlacement(QWidget* w, const QString& section, PlacementKeys keys)
{
    if (keys == PlacementKeys::None || keys == PlacementKeys::LeftTopOnly) return;
    auto& st = platform::settings();
    const bool minimized = w->isMinimized();
    const bool maximized = w->isMaximized();
    // A minimized window leaves the stored state alone, so it comes back as it was last saved, not
    // minimized.
    if (!minimized) st.save(section, QStringLiteral("WindowState"), QString::number(maximized ? 2 : 0));
    // Only a normal window overwrites position and size; closing while maximized keeps the last
    // normal ones.
    if (minimized || maximized) return;
    const QRect r = windowRectTwips(w);
    st.save(section, QStringLiteral("MainLeft"), QString::number(r.x()));
    st.save(section, QStringLiteral("MainTop"), QString::number(r.y()));
    if (keys == PlacementKeys::LeftTopState) return;
    st.save(section, QStringLiteral("MainWidth"), QString::number(r.width()));
    st.save(section, QStringLiteral("MainHeight"), QString::number(r.height()));
}

FormLife::FormLife(QWidget* window, const QString& className, const QString& section, PlacementKeys keys, bool hideOnly)
    : window_(window), className_(className), section_(section), keys_(keys), hideOnly_(hideOnly)
{
    registerForm(window, className);
}

FormLife::~FormLife() { unregisterForm(window_); }

void FormLife::restorePlacement(const QRect& defaultTwips) { restoreWindowPlacement(window_, section_, keys_, defaultTwips); }

void FormLife::savePlacement() { saveWindowPlacement(window_, section_, keys_); }

bool FormLife::finishClose(QCloseEvent* e)
{
    savePlacement();
    // A hide-only window refuses to close and stays registered, until appClosing lets it go for
    // good.
    if (hideOnly_ && !appClosing) {
        e->ignore();
        window_->hide();
        return false;
    }
    e->accept();
    // Qt checks this attribute after the close event and deletes the window later, so the form is
    // unregistered here without waiting for the destructor, which does it again.
    window_->setAttribute(Qt::WA_DeleteOnClose, true);
    unregisterForm(window_);
    return true;
}

} // namespace qv
