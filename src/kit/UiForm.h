#pragma once
// The life every window of the program shares: registration as the single
// loaded instance of its class, the placement in its settings section (twips),
// and hiding instead of unloading while the program runs.
//
// Who owns each window. The main window is made once by the start procedure
// (Main) and held in mainForm; its close is the program's end, after which
// the kit deletes it like its own windows, and the program ends with it.
// Tool windows (the recipe list, the recipe window with its fermentation and
// comments windows, the style browser, the inventory, the shopping list, the
// batch log, the formulator, the hops window, the reader, the style match,
// the New Recipe dialog, Find, the print preview and the like) belong to the
// kit: formInstance<T>() makes the single window of its class on first use,
// or the code that opens one makes it with new, and its FormLife registers
// it. Nothing else deletes one and none is made another window's child at
// run time; one that stands over the window it came from (the reader, the
// reader's list of lines it did not read, the style match) is made with that
// window as its parent, and the kit still deletes it at its close. One that only hides while the program runs stays
// loaded; one that closes for good (its close, or a dialog's accept or
// reject) leaves the registry at once, and the kit deletes it from the event
// loop (deleteLater), never inside a handler. Modal dialogs (Mash, Water
// Treatment, Properties, Check Inventory, the folder chooser and the like)
// belong to the code that opens them, on its stack: it runs their exec() and
// ends them once it returns; those with a window life are listed in the
// registry (FormOwner::Caller), and the kit never deletes one. A box that
// stands over its window while its command returns (About, the style
// statistics) is handed to Qt to delete at its close. The program's end is
// decided in one place in the shell (UiProgramEnd.h); the kit gives it its
// steps. It waits while the program is busy (programBusy: a dialog's, a
// box's or a menu's own loop, an import's progress loop, a modal window),
// first making way (makeWayForEnd: menus close, every modal window closes as
// its own close does, a dialog holding typed values asking whether to keep
// them, imports are cancelled, a question box is left to its answer) and
// going on from the event loop once the program is free; then every window
// with unsaved work asks its question (settleUnsavedWorkOf, the one routine
// for every "save changes?"), and every loaded window closes, the most
// recently loaded first (unloadFormsForQuit). A tool that works on a
// document (the formulator on its recipe) names it
// (UnsavedWork::workDocument): whatever closes or replaces the document
// settles the tool first and closes it (settleWorkOn). A window is found in
// the one registry by its class: findForm<T>().
#include "platform/Prompt.h"

#include <QCloseEvent>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class QFocusEvent;
class QKeyEvent;

namespace qv {

// Shows a notice the module code handed back, or several in their order.
MsgAnswer showNotice(const Notice& notice);
void showNotices(const QList<Notice>& notices);

// The character a key press types into a box, or 0 for a key that types none
// (Backspace, Enter, Tab, Escape, the moving keys, Ctrl/Alt/Meta shortcuts).
int typedCharacter(const QKeyEvent* e);
// Whether a box gained or lost the focus because the user moved within its
// window, not because another window or a pop-up came up.
bool focusMovedWithinWindow(const QFocusEvent* e);

// Who deletes a window once it has unloaded: the kit (a window made with new,
// deleted after its close), or the code that opened it (a modal dialog made on
// the stack, or one whose showModal ends it: its exec() returns as it closes,
// and the kit never deletes it).
enum class FormOwner { Kit, Caller };

// The registry: the loaded windows, in the order they were loaded.
void registerForm(QObject* form, const QString& className);
void unregisterForm(QObject* form);
bool isFormLoaded(const QString& className);
// Whether this window is still loaded (registered and not yet unloaded).
bool isFormLoaded(const QObject* form);
QList<QObject*> loadedForms();

// The loaded window of class T (the last one loaded), or nullptr.
template <class T>
T* findForm()
{
    const QList<QObject*> forms = loadedForms();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it)
        if (T* form = dynamic_cast<T*>(*it)) return form;
    return nullptr;
}
// The single window of class T: the loaded one, else a new one (loaded,
// hidden) that the kit owns. A window class whose constructor is private
// names this function its friend.
template <class T>
T* formInstance()
{
    if (T* loaded = findForm<T>()) return loaded;
    return new T();
}

// The program's end: every loaded window but `keep` closes (unloads, saving
// what it keeps), the most recently loaded first. The windows are held in
// QPointers taken before the first close, as a close may close or delete
// another (the recipe window's close settles and closes the malt formulator
// that works on its recipe). None is
// deleted while the others close: the ones the kit owns are deleted later,
// once the caller is back in its event loop; a caller's dialog only closes.
void unloadFormsForQuit(const QObject* keep);

// The depth of event loops the program's events are handled in: 0 while the
// start-up runs and in the tests, which drive the windows outside any loop;
// 1 once QApplication::exec() runs.
void setMainEventLoopLevel(int level);

// Whether the program is busy: a dialog, a box or a menu runs its own loop
// (exec()) below the code that asks, an import pumps events in its progress
// loop, or a modal window is open. The code that opened it is still on the
// stack and uses its windows, so no window may be deleted and nothing may
// start that this code does not expect: the program's end and a hand-over
// wait until it is not.
bool programBusy();
// What keeps the program busy, as a brewer waiting on it is told ("the
// window "Water Management" to be closed"); empty when it is free.
QString whatKeepsProgramBusy();

// An import's progress loop, which pumps events by hand (no loop level of
// its own), counts as busy while one of these lives. The program's end
// cancels it: cancelled() then turns true, and the import stops as its
// Cancel stops it.
class ProgressLoop {
public:
    ProgressLoop();
    ~ProgressLoop();
    ProgressLoop(const ProgressLoop&) = delete;
    ProgressLoop& operator=(const ProgressLoop&) = delete;
    bool cancelled() const { return cancelled_; }
    void cancel() { cancelled_ = true; }

private:
    bool cancelled_ = false;
};

// Calls `step` from the event loop, queued, at once and then each time the
// program's busy state may have changed (a window or a menu went, a progress
// loop ended, a loop went idle), until it returns true or `context` has gone.
// No timer looks: Qt's own events wake it.
void untilDone(QObject* context, std::function<bool()> step);
// Runs `call` from the event loop once the program is not busy.
void whenIdle(QObject* context, std::function<void()> call);

// Makes way for the program's end in whatever keeps it busy: running imports
// are cancelled, open menus close, and the modal windows close, the topmost
// first, each as its own close does (a dialog holding typed values asks
// whether to keep them, see UiTypedValues.h; one with a question of its own
// asks it; an import's progress dialog cancels its import). A box waiting
// for its answer is left to be answered: the end waits for it. A file, print
// or page dialog of the system is not answered for the brewer: it comes to
// the front and the end is refused. False when a window stays open that was
// asked to close (its question was answered Cancel): the end is then called
// off.
bool makeWayForEnd();
// Makes way for a copy of the data files that leaves every window open
// (Backup All), as makeWayForEnd does, except that a dialog holding typed
// values is asked without being closed first: Yes keeps them as its OK does,
// No leaves it open as it is (it joins `leftOpen`, and it and the windows
// under it stay as they are), Cancel refuses. A modal window with nothing
// typed under it stays open too: only what stands over typed values closes.
bool makeWayForDataCopy(QList<QPointer<QWidget>>& leftOpen);
// Whether the program is free, or busy only with the dialogs `leftOpen` (one
// of them in front, every loop above theirs ended: the code that opened a
// dialog closed meanwhile has done its work).
bool programFreeBut(const QList<QPointer<QWidget>>& leftOpen);
// How many times a question about unsaved work was answered Cancel, or a
// window stayed open as the end made way: an end that waits for the program
// to be free is called off by a Cancel that comes meanwhile (the desktop's
// log-out closes the recipe window, which asks, while the end waits).
int cancelsSoFar();
// Counts a Cancel given at a question a close asked (a dialog's typed values).
void countCancel();

enum class PlacementKeys {
    None,          // remembers nothing
    All,           // reads and saves "WindowState", "MainLeft", "MainTop", "MainWidth", "MainHeight"
    SizesNoState,  // reads the four sizes only, saves all five (the recipe list)
    LeftTopOnly,   // reads "MainLeft" and "MainTop", saves nothing (the fermentation window)
    LeftTopState,  // reads "MainLeft", "MainTop"; saves those and "WindowState" (the batch log)
};

// Twips <-> device-independent pixels at the screen's logical resolution.
int twipsToPixels(int twips, const QWidget* w = nullptr);
int pixelsToTwips(int pixels, const QWidget* w = nullptr);

// Placement helpers, usable on their own. Stored values are read as 32-bit
// whole numbers; one that is not (a word, "nan", out of range) gives the
// designed value. "WindowState" (0 normal, 1 minimized, 2 maximized) is read
// first; a maximized window keeps its size and place from the platform. On
// saving, a minimized window saves nothing, a maximized one only its state.
void restoreWindowPlacement(QWidget* w, const QString& section, PlacementKeys keys, const QRect& defaultTwips);
void saveWindowPlacement(QWidget* w, const QString& section, PlacementKeys keys);
// Moves (and if need be shrinks) a window so that it lies wholly on the
// screen it lands on, frame included: a placement saved on a larger or
// another screen must leave none of the window out of reach. One that lies
// wholly on the screens, spread over several, stays.
void keepOnScreen(QWidget* w);
// For a window that has no stored place yet: shrinks it to the screen (never
// below its minimum size) and moves it so that it lies wholly on the screen,
// its frame allowed for by the allowances below until the frame is known.
constexpr int kTitleBarAllowance = 30;
constexpr int kFrameSideAllowance = 4;
void fitWhollyOnScreen(QWidget* w);
// For a window that has no stored place yet (a first start): grows it to at
// least `useful` (within the screen) and, when asked, centres it on the screen.
// A stored placement is left as the user made it.
void placeUsefullyWhenNew(QWidget* w, const QString& section, const QSize& useful, bool centre);
// A window with room to use: one the user can resize that shows a list, a
// grid, a tree, a text or a page (a view that scrolls its content).
bool hasRoomToUse(const QWidget* w);
// The size such a window opens at when nothing about its size is stored: its
// designed size grown in its own proportions until it spans three quarters of
// the screen's width or four fifths of its height, never below the designed
// size (a small screen keeps the designed size; fitting it is the caller's).
QSize usefulOpeningSize(const QSize& designed, const QSize& screen);
// Grows a window with room to use to its useful opening size, keeping its
// centre (or centring it when it has no place yet), wholly on the screen.
void growToUsefulSize(QWidget* w);
// Applies growToUsefulSize when the window is next shown, unless `section`
// stores the window's size by then (the user's size is kept). An empty section
// stores nothing: every new window grows at its first showing. Unless
// `placeSection` stores the window's place, the shown window is then, once the
// window manager has framed it, moved (and if need be shrunk) so that it lies
// wholly on the screen with the frame it really has.
void openAtUsefulSize(QWidget* w, const QString& section = QString(), const QString& placeSection = QString());
// Marks a window whose smallest size is taken from the screen, the frame
// allowed for (a window that scrolls its form): once framed, its smallest
// size gives way to the frame it really has, so that it lies wholly on the
// screen.
void minimumFollowsScreen(QWidget* w);
// Where a window's client area goes to lie wholly on the area with its frame
// (the margins around the client area): moved as little as needed, shrunk to
// the area but never below its minimum size.
QRect clientWhollyOn(const QRect& client, const QMargins& frame, const QSize& minimum, const QRect& area);
// The window's normal-state geometry in twips: the frame's left and top, the
// client area's width and height (what move() and resize() take back).
QRect windowRectTwips(const QWidget* w);

class FormLife {
public:
    FormLife(QWidget* window, const QString& className, const QString& section, PlacementKeys keys, bool hideOnly,
             FormOwner owner = FormOwner::Kit);
    ~FormLife();
    FormLife(const FormLife&) = delete;
    FormLife& operator=(const FormLife&) = delete;

    // Applies the stored placement; defaultTwips is the window's designed place.
    void restorePlacement(const QRect& defaultTwips = QRect());
    void savePlacement();
    // To be called at the end of the window's closeEvent, after its own unload
    // work: saves the placement and, while the program runs, turns the close of
    // a hide-only window into hiding. Returns true when the window really
    // unloads; a window the kit owns is then deleted after its close.
    bool finishClose(QCloseEvent* e);

    const QString& section() const { return section_; }
    const QString& className() const { return className_; }

private:
    // The window has closed for good: it leaves the registry and, when the
    // kit owns it, is deleted from the event loop.
    void closed();

    QWidget* window_;
    QString className_;
    QString section_;
    PlacementKeys keys_;
    bool hideOnly_;
    FormOwner owner_;
};

// A window holding work the user has not saved. When the program ends, every
// such window asks its question before anything is saved, dropped or unloaded,
// so a Cancel leaves the whole program as it was.
class UnsavedWork {
public:
    virtual ~UnsavedWork() = default;
    virtual bool hasUnsavedWork() const = 0;
    // The window's own question (Yes saves, No drops, Cancel keeps working).
    virtual MsgAnswer askToSaveWork() = 0;
    // Saves on Yes (false when nothing could be saved), drops the changes on No.
    virtual bool settleUnsavedWork(MsgAnswer answer) = 0;
    // A tool whose Yes writes its work into another window's (the malt
    // formulator exports into the recipe): it is asked and settled before the
    // others, so what it writes is then saved or dropped with that window.
    virtual bool savesIntoOtherWork() const { return false; }
    // A window such a tool writes into: after a Yes there it asks its own
    // question even when it held no change of its own.
    virtual bool takesOtherWork() const { return false; }
    // The document the work belongs to (the recipe the recipe window shows
    // and the formulator works on), or none.
    virtual const QObject* workDocument() const { return nullptr; }
    // Work its window's own close writes unasked (the inventory's lists):
    // the program's end leaves it to that close, while a command that copies
    // the data files with the window still open asks about it.
    virtual bool savedAtItsClose() const { return false; }
    // Work the data files never hold (a shopping list, kept by exporting or
    // printing it): a backup neither holds nor loses it, so it asks nothing.
    virtual bool keptInDataFiles() const { return true; }
};

// Why work is settled: windows close or a document goes (the program's end
// among them), the data files are copied with every window staying open
// (Backup All), or replaced before the program ends (Restore All).
enum class SettleFor { Closing, DataBackup, DataRestore };

// What a No does: the window drops its changes now (it closes, or the
// program ends); or its document is about to be replaced, and it leaves them
// to go with the document, so that a replacement that does not come keeps
// them counted (a tool, which closes with the document, drops its work); or
// every window keeps its work as it is, still counted: a backup leaves it
// out, and a restore that replaces the data ends the program without it.
enum class AtNo { Drop, LeaveToReplacement, Keep };

// The one way work is settled before windows close or a document goes: the
// windows are asked, the tools that save into other windows first, then the
// rest, each group the most recently loaded first; every question comes
// before anything is saved or dropped. Returns false, having changed
// nothing, when one is answered Cancel; else saves those answered Yes in
// that order, then settles those answered No as `atNo` says, and returns
// false only when a save failed (or was called off): the windows after it,
// and every one answered No, are then left untouched, so a window that stays
// open never shows work it no longer counts. `forms` are given in the order
// they were loaded.
bool settleUnsavedWorkOf(const QList<QObject*>& forms, AtNo atNo = AtNo::Drop, SettleFor why = SettleFor::Closing);
// Every loaded window, before the program ends.
bool settleUnsavedWorkBeforeQuitting();
// Whatever closes or replaces a document settles the work on it first (the
// tools on it with their own questions, then the document's own window), and
// the tools close with it. False, with every window as it was, at a Cancel or
// a save that failed.
bool settleWorkOn(const QObject* document, AtNo atNo = AtNo::Drop);

} // namespace qv
