#include "kit/UiForm.h"
#include "kit/UiFileText.h"
#include "kit/UiTypedValues.h"
#include "kit/UiNumericBox.h"
#include "common/SettingsKeys.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "platform/Platform.h"

#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QDialog>
#include <QInputDialog>
#include <QAbstractPrintDialog>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QMessageBox>
#include <QApplication>
#include <QThread>
#include <QFocusEvent>
#include <QPointer>
#include <QGuiApplication>
#include <QRegion>
#include <QScrollArea>
#include <QKeyEvent>
#include <QScreen>
#include <QScopedValueRollback>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace qv {

namespace {

struct FormEntry {
    QPointer<QObject> form;
    QString className;
};
QList<FormEntry>& formList()
{
    static QList<FormEntry> list;
    return list;
}

int mainEventLoopLevel = 0;
int cancels = 0;

double logicalDpi(const QWidget* w)
{
    const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

// A stored placement value: a 32-bit whole number (rounded, halves to even).
// Anything else, a hand-edited word or a number out of range, gives the fallback.
int readTwips(const QString& section, const QString& key, int fallback)
{
    const QString text = platform::settings().get(section, key, QString::number(fallback));
    const std::optional<double> v = parseFileNumber(text);
    if (!v) return fallback;
    const double r = roundHalfEven(*v);
    if (r < -2147483648.0 || r > 2147483647.0) return fallback;
    return static_cast<int>(r);
}
} // namespace

MsgAnswer showNotice(const Notice& notice)
{
    return platform::prompt().message(notice.text, notice.buttons, notice.icon, notice.title);
}

void showNotices(const QList<Notice>& notices)
{
    for (const Notice& n : notices) showNotice(n);
}

int typedCharacter(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString typed = e->text();
    if (typed.isEmpty() || typed.at(0).unicode() < 32 || typed.at(0).unicode() == 127) return 0;
    return typed.at(0).unicode();
}

bool focusMovedWithinWindow(const QFocusEvent* e)
{
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

int twipsToPixels(int twips, const QWidget* w) { return qRound(twips * logicalDpi(w) / 1440.0); }
int pixelsToTwips(int pixels, const QWidget* w) { return qRound(pixels * 1440.0 / logicalDpi(w)); }

QRect windowRectTwips(const QWidget* w)
{
    // Left and top of the frame (what move() takes), width and height of the
    // client area (what resize() takes). The frame's size is only known once the
    // window manager has framed the window, so storing it would make a window
    // grow by its frame on every start.
    const QRect normal = w->normalGeometry();
    const bool useNormal = (w->isMaximized() || w->isMinimized() || w->isFullScreen()) && normal.isValid() &&
                           !normal.isEmpty();
    if (useNormal) {
        const QPoint framePos = normal.topLeft() - (w->geometry().topLeft() - w->frameGeometry().topLeft());
        return QRect(pixelsToTwips(framePos.x(), w), pixelsToTwips(framePos.y(), w), pixelsToTwips(normal.width(), w),
                     pixelsToTwips(normal.height(), w));
    }
    return QRect(pixelsToTwips(w->x(), w), pixelsToTwips(w->y(), w), pixelsToTwips(w->width(), w),
                 pixelsToTwips(w->height(), w));
}

namespace {
// The frame a window has or, before the window manager has framed it, the
// one allowed for: a title bar and thin borders.
struct FrameAllowance {
    int side;
    int top;
};
FrameAllowance frameAllowance(const QWidget* w)
{
    return {qMax(kFrameSideAllowance, w->geometry().left() - w->frameGeometry().left()),
            qMax(kTitleBarAllowance, w->geometry().top() - w->frameGeometry().top())};
}

// Shrinks the window to the area (never below its minimum size) and moves it
// as little as needed to lie wholly on it, frame included; a window that
// cannot shrink enough keeps its top left on the area.
void fitInto(QWidget* w, const QRect& avail)
{
    const FrameAllowance f = frameAllowance(w);
    const QRect frame = w->frameGeometry();
    const int width = qMax(w->minimumWidth(), qMin(w->width(), avail.width() - 2 * f.side));
    const int height = qMax(w->minimumHeight(), qMin(w->height(), avail.height() - f.top - f.side));
    w->resize(width, height);
    const int x = qMax(avail.left(), qMin(frame.left(), avail.right() + 1 - (width + 2 * f.side)));
    const int y = qMax(avail.top(), qMin(frame.top(), avail.bottom() + 1 - (height + f.top + f.side)));
    w->move(x, y);
}
} // namespace

void keepOnScreen(QWidget* w)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return;
    const FrameAllowance f = frameAllowance(w);
    const QRect frame = w->frameGeometry();
    const QRect framed(frame.topLeft(), w->size() + QSize(2 * f.side, f.top + f.side));
    // A place saved on a larger screen would leave the window's lower or right
    // part, with the lists and buttons there, out of reach: only a window that
    // lies wholly on the screens (one the user spread over several stays as
    // it is) keeps its place. Any other is brought wholly onto the screen it
    // lands on.
    QRegion desktop;
    for (QScreen* s : screens) desktop += s->availableGeometry();
    if ((QRegion(framed) - desktop).isEmpty()) return;
    QScreen* target = QGuiApplication::screenAt(framed.center());
    if (!target) {
        // Off every screen: the one it overlaps most, else its own.
        int best = 0;
        for (QScreen* s : screens) {
            const QRect inter = s->availableGeometry().intersected(framed);
            if (inter.width() * inter.height() > best) {
                best = inter.width() * inter.height();
                target = s;
            }
        }
    }
    if (!target) target = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (target) fitInto(w, target->availableGeometry());
}

void fitWhollyOnScreen(QWidget* w)
{
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (screen) fitInto(w, screen->availableGeometry());
}

void restoreWindowPlacement(QWidget* w, const QString& section, PlacementKeys keys, const QRect& defaultTwips)
{
    if (keys == PlacementKeys::None) return;
    const QRect cur = windowRectTwips(w);
    const QRect def = defaultTwips.isValid() ? defaultTwips : cur;
    // "WindowState" comes first: 0 normal, 1 minimized, 2 maximized; anything else is normal.
    int state = 0;
    if (keys == PlacementKeys::All) state = readTwips(section, settingsKeys::placement::windowState, 0);
    if (state == 2) {
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
        return;
    }
    const int left = readTwips(section, settingsKeys::placement::mainLeft, def.x());
    const int top = readTwips(section, settingsKeys::placement::mainTop, def.y());
    w->move(twipsToPixels(left, w), twipsToPixels(top, w));
    if (keys == PlacementKeys::All || keys == PlacementKeys::SizesNoState) {
        const int width = readTwips(section, settingsKeys::placement::mainWidth, def.width());
        const int height = readTwips(section, settingsKeys::placement::mainHeight, def.height());
        if (width > 0 && height > 0) w->resize(qMax(1, twipsToPixels(width, w)), qMax(1, twipsToPixels(height, w)));
    }
    if (platform::settings().contains(section, settingsKeys::placement::mainLeft))
        keepOnScreen(w);
    else
        fitWhollyOnScreen(w);
    if (state == 1) w->setWindowState(w->windowState() | Qt::WindowMinimized);
}

void placeUsefullyWhenNew(QWidget* w, const QString& section, const QSize& useful, bool centre)
{
    if (platform::settings().contains(section, settingsKeys::placement::mainLeft)) return;
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    const int frameW = w->frameGeometry().width() - w->width();
    const int frameH = w->frameGeometry().height() - w->height();
    const int width = qMin(qMax(w->width(), useful.width()), avail.width() - frameW);
    const int height = qMin(qMax(w->height(), useful.height()), avail.height() - frameH);
    w->resize(qMax(w->minimumWidth(), width), qMax(w->minimumHeight(), height));
    if (centre) {
        const QRect frame = w->frameGeometry();
        w->move(avail.left() + (avail.width() - frame.width()) / 2, avail.top() + (avail.height() - frame.height()) / 2);
    }
    fitWhollyOnScreen(w);
}

bool hasRoomToUse(const QWidget* w)
{
    if (w->minimumSize() == w->maximumSize() || (w->windowFlags() & Qt::MSWindowsFixedSizeDialogHint)) return false;
    for (const QAbstractScrollArea* view : w->findChildren<QAbstractScrollArea*>()) {
        // A scroll area around a whole form is no view of its own; the lists of
        // drop-down boxes live in pop-up windows of their own.
        if (qobject_cast<const QScrollArea*>(view) || view->window() != w) continue;
        if (view->isVisibleTo(w)) return true;
    }
    return false;
}

QSize usefulOpeningSize(const QSize& designed, const QSize& screen)
{
    if (designed.width() <= 0 || designed.height() <= 0) return designed;
    const double f = std::min(0.75 * screen.width() / designed.width(), 0.8 * screen.height() / designed.height());
    if (f <= 1.0) return designed;
    return QSize(qRound(designed.width() * f), qRound(designed.height() * f));
}

void growToUsefulSize(QWidget* w)
{
    if (!hasRoomToUse(w)) return;
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    const QSize designed = w->size().expandedTo(w->minimumSize());
    const auto [side, top] = frameAllowance(w);
    const QSize room(avail.width() - 2 * side, avail.height() - top - side);
    const QSize size =
        usefulOpeningSize(designed, avail.size()).boundedTo(room).boundedTo(w->maximumSize()).expandedTo(w->minimumSize());
    // One with a place keeps it; one without is placed here, wholly on the
    // screen, rather than wherever the window manager puts it (which may leave
    // the bottom of a window nearly as tall as the screen below its edge).
    if (size == w->size() && w->testAttribute(Qt::WA_Moved)) return;
    const QSize framed(size.width() + 2 * side, size.height() + top + side);
    // Grown about its centre where it has a place, else in the middle of the screen.
    QPoint at = w->testAttribute(Qt::WA_Moved)
                    ? w->frameGeometry().center() - QPoint(framed.width() / 2, framed.height() / 2)
                    : avail.center() - QPoint(framed.width() / 2, framed.height() / 2);
    at.setX(std::max(avail.left(), std::min(at.x(), avail.right() + 1 - framed.width())));
    at.setY(std::max(avail.top(), std::min(at.y(), avail.bottom() + 1 - framed.height())));
    w->resize(size);
    w->move(at);
    // A window being shown already has its native window, which takes a move
    // as the place of its client area: its frame, title bar included, goes there.
    if (QWindow* native = w->windowHandle(); native && !native->isVisible()) native->setFramePosition(at);
}

namespace {
const char* const kMinimumFollowsScreen = "qvMinimumFollowsScreen";
} // namespace

void minimumFollowsScreen(QWidget* w) { w->setProperty(kMinimumFollowsScreen, true); }

QRect clientWhollyOn(const QRect& client, const QMargins& frame, const QSize& minimum, const QRect& area)
{
    const int width = qMax(minimum.width(), qMin(client.width(), area.width() - frame.left() - frame.right()));
    const int height = qMax(minimum.height(), qMin(client.height(), area.height() - frame.top() - frame.bottom()));
    const int frameWidth = width + frame.left() + frame.right();
    const int frameHeight = height + frame.top() + frame.bottom();
    const int x = qMax(area.left(), qMin(client.left() - frame.left(), area.right() + 1 - frameWidth));
    const int y = qMax(area.top(), qMin(client.top() - frame.top(), area.bottom() + 1 - frameHeight));
    return QRect(x + frame.left(), y + frame.top(), width, height);
}

namespace {
// The frame the window manager gave a shown window, as margins around its
// client area; none until it has framed it (and never on a screen without one).
QMargins managerFrame(const QWidget* w)
{
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// Grows its window at the window's next showing; then, a window with no
// stored place, once the window manager has framed it, is moved (and if need
// be shrunk) to lie wholly on the screen with its real frame: a manager whose
// title bar and borders are larger than the allowances would otherwise leave
// its bottom edge below the screen. The frame is looked for as the window's
// own events come (the manager's move of the window into its frame, the first
// paints); it goes once it has fitted the window, or the window hides or is
// maximized or minimized meanwhile.
class UsefulOpening : public QObject {
public:
    UsefulOpening(QWidget* w, const QString& section, const QString& placeSection)
        : QObject(w), window_(w), section_(section), placeSection_(placeSection)
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Its own moves while it fits the window are no news.
        if (watched != window_ || fitting_) return false;
        if (!shown_) {
            if (e->type() == QEvent::Show) opened();
            return false;
        }
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
            if (fitIfFramed()) finish();
            break;
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            // A window closed, maximized or minimized meanwhile is left as it is.
            finish();
            break;
        default: break;
        }
        return false;
    }

private:
    void opened()
    {
        shown_ = true;
        const bool sizeStored =
            !section_.isEmpty() && platform::settings().contains(section_, settingsKeys::placement::mainWidth);
        if (!sizeStored) growToUsefulSize(window_);
        const bool placeStored =
            !placeSection_.isEmpty() && platform::settings().contains(placeSection_, settingsKeys::placement::mainLeft);
        // Where the window is framed at once it is fitted now; under a window
        // manager the frame comes a moment after the window shows.
        if (placeStored || fitIfFramed()) finish();
    }
    // Once the window has its frame, fits it wholly on its screen (once); false
    // while it has none.
    bool fitIfFramed()
    {
        QWidget* w = window_;
        if (!w) return true;
        const QMargins frame = managerFrame(w);
        if (frame.isNull()) return false;
        const QScopedValueRollback<bool> fitting(fitting_, true);
        QScreen* screen = QGuiApplication::screenAt(w->frameGeometry().center());
        if (!screen) screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (screen && !screen->availableGeometry().contains(w->frameGeometry())) {
            const QRect area = screen->availableGeometry();
            // A smallest size taken from the screen with the allowances gives
            // way to the frame the window really has.
            if (w->property(kMinimumFollowsScreen).toBool())
                w->setMinimumSize(std::min(w->minimumWidth(), area.width() - frame.left() - frame.right()),
                                  std::min(w->minimumHeight(), area.height() - frame.top() - frame.bottom()));
            const QRect client = clientWhollyOn(w->geometry(), frame, w->minimumSize(), area);
            if (client.size() != w->size()) w->resize(client.size());
            // A framed window moves by its frame.
            w->move(client.topLeft() - QPoint(frame.left(), frame.top()));
        }
        return true;
    }
    void finish()
    {
        if (window_) window_->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> window_;
    QString section_;
    QString placeSection_;
    bool shown_ = false;
    bool fitting_ = false;
};
} // namespace

void openAtUsefulSize(QWidget* w, const QString& section, const QString& placeSection)
{
    new UsefulOpening(w, section, placeSection);
}

void saveWindowPlacement(QWidget* w, const QString& section, PlacementKeys keys)
{
    if (keys == PlacementKeys::None || keys == PlacementKeys::LeftTopOnly) return;
    auto& st = platform::settings();
    const bool minimized = w->isMinimized();
    const bool maximized = w->isMaximized();
    if (!minimized) st.save(section, settingsKeys::placement::windowState, QString::number(maximized ? 2 : 0));
    if (minimized || maximized) return;
    const QRect r = windowRectTwips(w);
    st.save(section, settingsKeys::placement::mainLeft, QString::number(r.x()));
    st.save(section, settingsKeys::placement::mainTop, QString::number(r.y()));
    if (keys == PlacementKeys::LeftTopState) return;
    st.save(section, settingsKeys::placement::mainWidth, QString::number(r.width()));
    st.save(section, settingsKeys::placement::mainHeight, QString::number(r.height()));
}

bool settleUnsavedWorkBeforeQuitting() { return settleUnsavedWorkOf(loadedForms()); }

bool settleWorkOn(const QObject* document, AtNo atNo)
{
    QList<QPointer<QObject>> onIt;
    for (QObject* form : loadedForms()) {
        const auto* work = dynamic_cast<const UnsavedWork*>(form);
        if (work && work->workDocument() == document) onIt.append(form);
    }
    QList<QObject*> forms;
    for (const QPointer<QObject>& f : onIt) forms.append(f.data());
    if (!settleUnsavedWorkOf(forms, atNo)) return false;
    // Held in QPointers: a tool's close may close another.
    for (const QPointer<QObject>& f : onIt) {
        const auto* work = dynamic_cast<const UnsavedWork*>(f.data());
        if (work && work->savesIntoOtherWork())
            if (auto* w = qobject_cast<QWidget*>(f.data()); w && isFormLoaded(w)) w->close();
    }
    return true;
}

namespace {

// A number being typed that its box cannot read is told before any question,
// and the window stays for the brewer to correct it (counted as a Cancel): no
// answer would keep what was typed.
bool boxesRead(QObject* form)
{
    auto* w = qobject_cast<QWidget*>(form);
    if (!w || settleFocusedBox(w)) return true;
    ++cancels;
    return false;
}

} // namespace

bool settleUnsavedWorkOf(const QList<QObject*>& forms, AtNo atNo, SettleFor why)
{
    // Held in QPointers taken before the first question: a window may close
    // or go while a box waits for its answer.
    QList<QPointer<QObject>> order;
    QList<QPointer<QObject>> rest;
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        // Every window that is to close settles its box first, as its own
        // close would: one whose box cannot read a number stays for the
        // correction, and so does everything else, the end called off.
        if (why != SettleFor::DataBackup && !boxesRead(*it)) return false;
        auto* work = dynamic_cast<UnsavedWork*>(*it);
        if (!work) continue;
        // It saves as it closes, unasked (its box is read above).
        if (why == SettleFor::Closing && work->savedAtItsClose()) continue;
        if (why == SettleFor::DataBackup && !work->keptInDataFiles()) continue;
        (work->savesIntoOtherWork() ? order : rest).append(*it);
    }
    order += rest;

    // Every question comes before anything is saved, so a Cancel changes
    // nothing; a Yes that will write into another window makes it ask too.
    QList<std::pair<QPointer<QObject>, MsgAnswer>> answers;
    bool workComing = false;
    for (const QPointer<QObject>& form : order) {
        auto* work = dynamic_cast<UnsavedWork*>(form.data());
        if (!work) continue;
        if (!work->hasUnsavedWork() && !(workComing && work->takesOtherWork())) continue;
        if (!boxesRead(form.data())) return false;
        const MsgAnswer a = work->askToSaveWork();
        if (a == MsgAnswer::Cancel) {
            ++cancels;
            return false;
        }
        if (a == MsgAnswer::Yes && work->savesIntoOtherWork()) workComing = true;
        answers.append({form, a});
    }
    // The saves first: one that fails calls the rest off, and nothing
    // answered No has been dropped by then.
    for (const auto& [form, answer] : answers) {
        auto* work = dynamic_cast<UnsavedWork*>(form.data());
        if (work && answer == MsgAnswer::Yes && !work->settleUnsavedWork(answer)) return false;
    }
    if (atNo == AtNo::Keep) return true;
    for (const auto& [form, answer] : answers) {
        auto* work = dynamic_cast<UnsavedWork*>(form.data());
        if (!work || answer != MsgAnswer::No) continue;
        if (atNo == AtNo::LeaveToReplacement && !work->savesIntoOtherWork()) continue;
        if (!work->settleUnsavedWork(answer)) return false;
    }
    return true;
}

void unloadFormsForQuit(const QObject* keep)
{
    QList<QPointer<QWidget>> forms;
    for (const FormEntry& e : formList())
        if (auto* w = qobject_cast<QWidget*>(e.form.data()); w && w != keep) forms.append(w);
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        // One that a close before it has closed (or deleted) is not closed again.
        if (*it && isFormLoaded(it->data())) (*it)->close();
    }
}

void setMainEventLoopLevel(int level) { mainEventLoopLevel = level; }

namespace {

QList<ProgressLoop*>& progressLoops()
{
    static QList<ProgressLoop*> loops;
    return loops;
}

// A dialog, a box or a menu runs its own loop below the code that asks.
bool insideOwnLoop() { return QThread::currentThread()->loopLevel() > mainEventLoopLevel; }

// A box waiting for the user's answer (a message or an input box): nothing
// but the user answers it.
bool isQuestionBox(const QWidget* w)
{
    return qobject_cast<const QMessageBox*>(w) || qobject_cast<const QInputDialog*>(w);
}

bool isSystemDialog(const QWidget* w)
{
    return qobject_cast<const QFileDialog*>(w) || qobject_cast<const QAbstractPrintDialog*>(w) ||
           qobject_cast<const QPageSetupDialog*>(w) || qobject_cast<const QColorDialog*>(w) ||
           qobject_cast<const QFontDialog*>(w);
}

// What the busy state is made of, to tell whether it changed since a look.
struct BusyState {
    int loopLevel = 0;
    qsizetype progressLoops = 0;
    const QWidget* modal = nullptr;
    const QWidget* popup = nullptr;
    bool operator==(const BusyState&) const = default;
};
BusyState busyState()
{
    return {QThread::currentThread()->loopLevel(), progressLoops().size(), QApplication::activeModalWidget(),
            QApplication::activePopupWidget()};
}

// The steps that wait for the program to be free. They look again when Qt
// tells of something that may end the busy state: a window or a menu hides,
// a progress loop ends, or a loop is about to wait for events with the busy
// state changed since the last look (a loop below it has ended). While none
// waits, nothing is watched.
class BusyWatch : public QObject {
public:
    // Lives as long as the program: steps may wait until its end.
    static BusyWatch& get()
    {
        static BusyWatch* watch = new BusyWatch;
        return *watch;
    }
    void add(QObject* context, std::function<bool()> step)
    {
        steps_.append({context, std::move(step)});
        watch(true);
        poke();
    }
    // Has the steps look again, from the event loop.
    void poke()
    {
        if (poked_ || steps_.isEmpty()) return;
        poked_ = true;
        QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) poke();
        return false;
    }

private:
    struct Step {
        QPointer<QObject> context;
        std::function<bool()> step;
    };
    void run()
    {
        poked_ = false;
        // A step may ask questions, whose loops poke again: the steps taken
        // here are out of the list until each has had its look.
        const QList<Step> steps = std::exchange(steps_, {});
        QList<Step> waiting;
        for (const Step& s : steps)
            if (s.context && !s.step()) waiting.append(s);
        steps_ = waiting + steps_;
        looked_ = busyState();
        watch(!steps_.isEmpty());
    }
    void lookIfChanged()
    {
        const int level = QThread::currentThread()->loopLevel();
        const bool newLevel = level != waitedAt_;
        waitedAt_ = level;
        if (newLevel || busyState() != looked_) poke();
    }
    void watch(bool on)
    {
        if (on == watching_) return;
        watching_ = on;
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (on) {
            qApp->installEventFilter(this);
            if (dispatcher) connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &BusyWatch::lookIfChanged);
        } else {
            qApp->removeEventFilter(this);
            if (dispatcher) disconnect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &BusyWatch::lookIfChanged);
        }
    }

public:
    // The level of the loop that last waited for events since way was last
    // made (-1: none yet). Only a loop with nothing running above it waits:
    // a loop that has been told to end returns without waiting.
    int waitedAtLevel() const { return waitedAt_; }
    void forgetWaits() { waitedAt_ = -1; }

private:
    QList<Step> steps_;
    int waitedAt_ = -1;
    bool poked_ = false;
    bool watching_ = false;
    BusyState looked_;
};

} // namespace

bool programBusy()
{
    return insideOwnLoop() || !progressLoops().isEmpty() || QApplication::activeModalWidget() ||
           QApplication::activePopupWidget();
}

QString whatKeepsProgramBusy()
{
    if (const QWidget* modal = QApplication::activeModalWidget()) {
        const QString title = modal->windowTitle();
        if (isQuestionBox(modal))
            return title.isEmpty() ? QStringLiteral("an answer to a question") : QStringLiteral("an answer in \"%1\"").arg(title);
        return title.isEmpty() ? QStringLiteral("a window to be closed")
                               : QStringLiteral("the window \"%1\" to be closed").arg(title);
    }
    if (!progressLoops().isEmpty()) return QStringLiteral("an import to finish");
    if (QApplication::activePopupWidget()) return QStringLiteral("a menu to be closed");
    if (insideOwnLoop()) return QStringLiteral("its work to finish");
    return {};
}

ProgressLoop::ProgressLoop() { progressLoops().append(this); }

ProgressLoop::~ProgressLoop()
{
    progressLoops().removeOne(this);
    BusyWatch::get().poke();
}

void untilDone(QObject* context, std::function<bool()> step) { BusyWatch::get().add(context, std::move(step)); }

void whenIdle(QObject* context, std::function<void()> call)
{
    untilDone(context, [call = std::move(call)] {
        if (programBusy()) return false;
        call();
        return true;
    });
}

namespace {

// Whether a modal dialog under `top` holds typed values not yet left out.
bool typedValuesUnder(const QWidget* top, const QList<QPointer<QWidget>>& leftOpen)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [&](QWidget* w) {
        return w != top && w->isModal() && holdsTypedValues(w) && !leftOpen.contains(w);
    });
}

// Makes way from the topmost modal window down. With `leftOpen` (a copy of
// the data files that leaves the windows open), a dialog holding typed values
// is asked without being closed, and one whose values stay out of the copy
// stays open as it is, with the windows under it; so does any other modal
// window that stands over no such dialog.
bool makeWay(QList<QPointer<QWidget>>* leftOpen)
{
    BusyWatch::get().forgetWaits();
    for (ProgressLoop* loop : progressLoops()) loop->cancel();
    // Menus first: while one is open it takes every key and click.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup) break;
    }
    // Held in QPointers: a close may close or delete another window.
    QList<QPointer<QWidget>> tried;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (isQuestionBox(modal)) return true;
        // A file, print or page dialog of the system cannot be answered for
        // the brewer: it comes to the front and the end is refused.
        if (isSystemDialog(modal)) {
            modal->raise();
            modal->activateWindow();
            ++cancels;
            return false;
        }
        if (leftOpen && leftOpen->contains(modal)) return true;
        // One that comes back after its close stays open.
        if (tried.contains(modal)) return false;
        tried.append(modal);
        if (leftOpen) {
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && holdsTypedValues(dialog)) {
                switch (settleTypedValuesForCopy(dialog)) {
                case TypedValuesForCopy::Kept: continue;
                case TypedValuesForCopy::LeftOpen: leftOpen->append(modal); return true;
                case TypedValuesForCopy::CalledOff: return false;
                }
            }
            // Nothing of its own goes into the copy: it closes only to let
            // a dialog under it with typed values be asked.
            if (!typedValuesUnder(modal, *leftOpen)) {
                leftOpen->append(modal);
                return true;
            }
        }
        const QPointer<QWidget> guard(modal);
        modal->close();
        if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard.data()) {
            ++cancels;
            return false;
        }
    }
    return true;
}

} // namespace

bool makeWayForEnd() { return makeWay(nullptr); }

bool makeWayForDataCopy(QList<QPointer<QWidget>>& leftOpen) { return makeWay(&leftOpen); }

bool programFreeBut(const QList<QPointer<QWidget>>& leftOpen)
{
    if (!programBusy()) return true;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !leftOpen.contains(modal) || !progressLoops().isEmpty() || QApplication::activePopupWidget())
        return false;
    return QThread::currentThread()->loopLevel() <= BusyWatch::get().waitedAtLevel();
}

int cancelsSoFar() { return cancels; }

void countCancel() { ++cancels; }

namespace {

// A window modal to the program holds every other window while it is up: it
// is never out of sight, so a minimise puts it back as it was.
class ModalInSight : public QObject {
public:
    explicit ModalInSight(QWidget* w) : QObject(w), window_(w) { w->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != window_ || e->type() != QEvent::WindowStateChange) return false;
        if (window_->windowModality() == Qt::NonModal || !window_->isMinimized()) return false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!window_->isVisible() || !window_->isMinimized()) return;
                window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
                window_->raise();
                window_->activateWindow();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

FormLife::FormLife(QWidget* window, const QString& className, const QString& section, PlacementKeys keys, bool hideOnly,
                   FormOwner owner)
    : window_(window), className_(className), section_(section), keys_(keys), hideOnly_(hideOnly), owner_(owner)
{
    registerForm(window, className);
    if (window->isWindow()) new ModalInSight(window);
    // The window's text boxes keep what the data files can hold.
    installFileTextGuard();
    // A dialog's accept or reject closes it without a close event: it has
    // closed all the same.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        QObject::connect(dialog, &QDialog::finished, dialog, [this] { closed(); });
    // A window whose size is stored opens at that size; one that stores none
    // (or has not yet) opens at a size that serves the screen.
    const bool storesSize = keys == PlacementKeys::All || keys == PlacementKeys::SizesNoState;
    if (!window->isWindow() || window->windowType() == Qt::SplashScreen) return;
    openAtUsefulSize(window, storesSize ? section : QString(), keys == PlacementKeys::None ? QString() : section);
}

FormLife::~FormLife() { unregisterForm(window_); }

void FormLife::restorePlacement(const QRect& defaultTwips) { restoreWindowPlacement(window_, section_, keys_, defaultTwips); }

void FormLife::savePlacement() { saveWindowPlacement(window_, section_, keys_); }

bool FormLife::finishClose(QCloseEvent* e)
{
    savePlacement();
    if (hideOnly_ && !appClosing) {
        e->ignore();
        window_->hide();
        return false;
    }
    e->accept();
    closed();
    return true;
}

void FormLife::closed()
{
    if (!isFormLoaded(window_)) return;
    unregisterForm(window_);
    // A dialog its caller owns closes only: its exec() returns, and the
    // caller ends it.
    if (owner_ == FormOwner::Caller) return;
    // Never now: the code that closed it may still use it, and at the
    // program's end the windows closed after it may be its own.
    window_->deleteLater();
}

void registerForm(QObject* form, const QString& className)
{
    unregisterForm(form);
    formList().append({form, className});
}

void unregisterForm(QObject* form)
{
    auto& list = formList();
    for (int i = list.size() - 1; i >= 0; --i)
        if (!list[i].form || list[i].form == form) list.removeAt(i);
}

bool isFormLoaded(const QString& className)
{
    const auto& list = formList();
    for (int i = list.size() - 1; i >= 0; --i)
        if (list[i].form && list[i].className == className) return true;
    return false;
}

bool isFormLoaded(const QObject* form)
{
    const auto& list = formList();
    return form && std::any_of(list.cbegin(), list.cend(), [form](const FormEntry& e) { return e.form == form; });
}

QList<QObject*> loadedForms()
{
    QList<QObject*> out;
    for (const auto& e : formList())
        if (e.form) out.append(e.form.data());
    return out;
}

} // namespace qv
