#include "shell/UiProgramEnd.h"
#include "common/AppState.h"
#include "common/StateReset.h"
#include "inventory/ShoppingList.h"
#include "inventory/frmShoppingLst.h"
#include "kit/UiForm.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace qv::programEnd {

namespace {

enum class Stage {
    None,      // the program runs
    Waiting,   // made way, waits for the program to be free
    Settling,  // the questions are asked
    Restoring, // Restore All asks and copies; it ends the program when it has replaced the files
    Ended,
};
Stage stage = Stage::None;
// The main window's native window was destroyed: given back when the end is called off.
bool lost = false;
// What a restore found: an end that waited goes on waiting once it is called off.
Stage beforeRestore = Stage::None;
const StateReset programEndReset{[] {
    stage = Stage::None;
    lost = false;
    beforeRestore = Stage::None;
}};

// The end did not come: the program runs on as it was.
void calledOff()
{
    stage = Stage::None;
    if (lost) {
        lost = false;
        if (mainForm) mainForm->bringBack(true);
    }
}

// Steps 2 to 4, with the program free.
bool settleUnloadAndEnd()
{
    stage = Stage::Settling;
    // The question about a shopping list that would be lost is its window's,
    // which every filler of the list loads; a list filled some other way has
    // its window loaded here to ask it.
    if (shoppingList().needsKeeping()) frmShoppingLst::instance();
    if (!dataRestored && !settleUnsavedWorkBeforeQuitting()) {
        calledOff();
        return false;
    }
    stage = Stage::Ended;
    // Windows that only hide while the program runs unload now.
    appClosing = true;
    unloadFormsForQuit(mainForm.data());
    QCoreApplication::quit();
    return true;
}

// Waits for the program to be free, making way again meanwhile; then the
// main window's close runs the rest of the end.
void waitUntilFree()
{
    stage = Stage::Waiting;
    const int cancels = cancelsSoFar();
    untilDone(qApp, [cancels] {
        // A restore meanwhile holds the end; it comes back here when it is called off.
        if (stage == Stage::Restoring) return false;
        if (stage != Stage::Waiting) return true;
        // A Cancel meanwhile (a window's own question at the desktop's
        // closes) keeps the program running.
        if (cancelsSoFar() != cancels) {
            calledOff();
            return true;
        }
        if (!programBusy()) {
            stage = Stage::None;
            if (mainForm) mainForm->close();
            return true;
        }
        if (makeWayForEnd()) return false;
        // A window stayed open at its own question's Cancel.
        calledOff();
        return true;
    });
}

// Step 1 while the program is busy: the code that opened a dialog, a box or
// a menu is still on the stack and uses its windows. What keeps it busy is
// made to close, and the rest runs from the event loop once it is free.
void makeWayAndWait()
{
    if (!makeWayForEnd()) return calledOff();
    waitUntilFree();
}

// The log-out's request while the program is busy: the code that opened a
// dialog is still on the stack below the request, so the end cannot wait for
// it, and the session manager may end the program once the request returns.
// Way is made and every question asked and every save done now; the windows
// close once the program is free, asking only about what changed meanwhile.
// False when the end is refused: a Cancel, a save that failed, or a question
// box waiting for its answer (it comes to the front).
bool settleBeforeTheRequestReturns()
{
    // A restore asking, or the end's own questions, are answered in their boxes.
    if (stage == Stage::Restoring || stage == Stage::Settling) return false;
    if (!makeWayForEnd()) {
        calledOff();
        return false;
    }
    if (QWidget* box = QApplication::activeModalWidget()) {
        // Left to its answer: an end that waited for it goes on waiting.
        box->raise();
        box->activateWindow();
        return false;
    }
    stage = Stage::Settling;
    if (shoppingList().needsKeeping()) frmShoppingLst::instance();
    if (!dataRestored && !settleUnsavedWorkBeforeQuitting()) {
        calledOff();
        return false;
    }
    // A wait from before has ended meanwhile, at the questions.
    waitUntilFree();
    return true;
}

// Whether the end would ask the brewer anything.
bool hasQuestions()
{
    if (QApplication::activeModalWidget() || shoppingList().needsKeeping()) return true;
    for (QObject* form : loadedForms())
        if (const auto* work = dynamic_cast<const UnsavedWork*>(form); work && work->hasUnsavedWork()) return true;
    return false;
}

// Step 2 for a copy of the data files, with the program free. A No keeps
// the work in its window, still counted: a backup leaves it out, and a
// restore that replaces the data ends the program, which then saves nothing
// (one that replaces nothing leaves the work where it was).
bool settleForCopy(DataCopy copy)
{
    if (copy == DataCopy::Restore && shoppingList().needsKeeping()) frmShoppingLst::instance();
    return settleUnsavedWorkOf(loadedForms(), AtNo::Keep,
                               copy == DataCopy::Backup ? SettleFor::DataBackup : SettleFor::DataRestore);
}

} // namespace

void settleBeforeDataCopy(DataCopy copy, std::function<void(bool)> then)
{
    if (!programBusy()) return then(settleForCopy(copy));
    // A restore, which ends the program, closes whatever keeps it busy as at
    // the end. A backup leaves the windows open: only a dialog whose typed
    // values are kept closes (by its OK), and what stands over one holding
    // typed values, so that it can be asked. The questions come once the code
    // that opened a dialog closed meanwhile has done its work (a dialog's
    // caller stores what its OK kept).
    auto leftOpen = std::make_shared<QList<QPointer<QWidget>>>();
    const auto makeWay = [copy, leftOpen] {
        return copy == DataCopy::Backup ? makeWayForDataCopy(*leftOpen) : makeWayForEnd();
    };
    if (!makeWay()) return then(false);
    untilDone(qApp, [copy, leftOpen, makeWay, then = std::move(then)] {
        // The program's end came meanwhile (a restore waits as Restoring): it settles in its own way.
        if (stage != Stage::None && stage != Stage::Restoring) {
            then(false);
            return true;
        }
        if (programFreeBut(*leftOpen)) {
            then(settleForCopy(copy));
            return true;
        }
        if (makeWay()) return false;
        then(false);
        return true;
    });
}

bool mainWindowCloses()
{
    switch (stage) {
    case Stage::Ended: return true;
    // A close that comes while the end asks, waits or a restore runs is that same end.
    case Stage::Settling:
    case Stage::Waiting:
    case Stage::Restoring: return false;
    case Stage::None: break;
    }
    if (programBusy()) {
        makeWayAndWait();
        return false;
    }
    return settleUnloadAndEnd();
}

void mainWindowLost()
{
    lost = true;
    if (mainForm) mainForm->close();
    // Neither ended nor waiting: the window comes back now; else when the end is called off.
    if (stage == Stage::None) calledOff();
}

void logOut(SessionEnd& session)
{
    if (stage == Stage::Ended || !mainForm) return;
    if (!session.allowsInteraction()) {
        if (hasQuestions()) session.cancel();
        else mainForm->close();
        return;
    }
    if (stage == Stage::None && !programBusy()) {
        mainForm->close();
        if (stage == Stage::None) session.cancel();
        return;
    }
    if (!settleBeforeTheRequestReturns()) session.cancel();
}

void afterRestore()
{
    dataRestored = true;
    stage = Stage::None;
    if (mainForm) mainForm->close();
}

bool underWay() { return stage != Stage::None; }

bool ended() { return stage == Stage::Ended; }

RestoreUnderWay::RestoreUnderWay()
{
    beforeRestore = stage;
    stage = Stage::Restoring;
}

RestoreUnderWay::~RestoreUnderWay()
{
    // Called off (or ended the program through afterRestore): an end that
    // waited meanwhile goes on waiting, and a Cancel given meanwhile calls it off.
    if (stage == Stage::Restoring) stage = beforeRestore;
}

} // namespace qv::programEnd
