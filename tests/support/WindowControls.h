/*
 * Finds a window's child controls by object name and hands them to a test as a plain struct of
 * typed pointers. The argument's type picks the ctl() overload, which builds that window's struct;
 * its constructor fetches single controls with control() and numbered ones with controls(), which
 * itself calls control(). A lookup that fails is recorded against the running test and leaves a
 * null pointer in the struct. The structs own nothing, so their pointers hold only while the
 * window and its children live. typeAndLeave() stands apart and drives a line box with focus and
 * key events.
 */
#pragma once
// A window's controls as a test reaches them: by the object names the window
// gives them (its controls are its own; other windows use its methods).
// `ctl(f).txtValue[1]` for frmFermentation* f, `ctl(c).txtDate` for frmComments* c,
// `ctl(&dlg).txtBoilTime` for the units/mash dialog.
#include "kit/UiNumericBox.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "recipe/frmUnitMashData.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <array>
#include <gtest/gtest.h>

namespace qv::test {

// Types into a box as a user does: the box takes the focus, its text is
// selected, the keys are typed and Tab leaves it.
inline void typeAndLeave(QLineEdit* box, const QString& text)
{
    // The focus events are handled before the selection is made, so nothing that runs on entering
    // the box can undo it. The typed keys then replace the old text; with an empty text no key is
    // sent and the old text stays.
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, text);
    // Leaving by Tab sets off what the box does at the end of an edit, and the events are handled
    // so that the caller sees the outcome.
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
}

// The control of that name inside the window; a missing one fails the test.
template <class T>
T* control(const QObject* window, const QString& name)
{
    // The search goes through all descendants, so a control inside a frame is found too. A control
    // of the right name but not of type T counts as missing. EXPECT_NE records the failure and
    // goes on, so null can reach the caller.
    T* found = window->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
    return found;
}

// N comes from the caller and is not checked against the window: too large an N gives one failure
// for each missing index, too small an N passes unnoticed.
template <class T, size_t N>
std::array<T*, N> controls(const QObject* window, const char* name)
{
    std::array<T*, N> all{};
    // The index is part of the object name and starts at 0: "txtValue" with N = 4 looks up
    // txtValue(0) to txtValue(3).
    for (size_t i = 0; i < N; ++i)
        all[i] = control<T>(window, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
    return all;
}

// All the lookups run on construction, so a missing control fails a test even when that test never
// touches it.
struct FermentationControls {
    explicit FermentationControls(const frmFermentation* w)
        : txtValue(controls<NumericBox, 4>(w, "txtValue")), cboValueUnits(controls<QComboBox, 4>(w, "cboValueUnits")),
          txtTemp(controls<NumericBox, 4>(w, "txtTemp")), lblTempUnits(controls<QLabel, 4>(w, "lblTempUnits")),
          cboVessel(controls<QComboBox, 3>(w, "cboVessel")), chkAge(control<QCheckBox>(w, QStringLiteral("chkAge"))),
          lblAge(controls<QLabel, 2>(w, "lblAge")), optBottling(controls<QRadioButton, 4>(w, "optBottling")),
          optCarbonation(controls<QRadioButton, 4>(w, "optCarbonation")),
          txtConditioning(control<QLineEdit>(w, QStringLiteral("txtConditioning"))),
          cmdOK(control<QPushButton>(w, QStringLiteral("cmdOK"))),
          cmdHelp(control<QPushButton>(w, QStringLiteral("cmdHelp")))
    {
    }
    std::array<NumericBox*, 4> txtValue;
    std::array<QComboBox*, 4> cboValueUnits;
    std::array<NumericBox*, 4> txtTemp;
    std::array<QLabel*, 4> lblTempUnits;
    std::array<QComboBox*, 3> cboVessel;
    QCheckBox* chkAge;
    std::array<QLabel*, 2> lblAge;
    std::array<QRadioButton*, 4> optBottling;
    std::array<QRadioButton*, 4> optCarbonation;
    QLineEdit* txtConditioning;
    QPushButton* cmdOK;
    QPushButton* cmdHelp;
};

// The actions are no widgets but are still QObjects, so the same search finds them as long as they
// descend from the window.
struct CommentsControls {
    explicit CommentsControls(const frmComments* w)
        : txtDate(control<NumericBox>(w, QStringLiteral("txtDate"))),
          cmdDate1(control<QToolButton>(w, QStringLiteral("cmdDate1"))),
          monDate(control<QCalendarWidget>(w, QStringLiteral("monDate"))),
          txtIDCode(control<NumericBox>(w, QStringLiteral("txtIDCode"))),
          txtLabel(control<NumericBox>(w, QStringLiteral("txtLabel"))),
          txtComment(control<QPlainTextEdit>(w, QStringLiteral("txtComment"))),
          mnuFileImport(control<QAction>(w, QStringLiteral("mnuFileImport"))),
          mnuFileExport(control<QAction>(w, QStringLiteral("mnuFileExport"))),
          mnuFileSmart(control<QAction>(w, QStringLiteral("mnuFileSmart"))),
          mnuFileClose(control<QAction>(w, QStringLiteral("mnuFileClose"))),
          mnuEditUndo(control<QAction>(w, QStringLiteral("mnuEditUndo"))),
          mnuEditCut(control<QAction>(w, QStringLiteral("mnuEditCut"))),
          mnuEditCopy(control<QAction>(w, QStringLiteral("mnuEditCopy"))),
          mnuEditPaste(control<QAction>(w, QStringLiteral("mnuEditPaste"))),
          mnuEditAll(control<QAction>(w, QStringLiteral("mnuEditAll"))),
          mnuHelpContents(control<QAction>(w, QStringLiteral("mnuHelpContents")))
    {
    }
    NumericBox* txtDate;
    QToolButton* cmdDate1;
    QCalendarWidget* monDate;
    NumericBox* txtIDCode;
    NumericBox* txtLabel;
    QPlainTextEdit* txtComment;
    QAction* mnuFileImport;
    QAction* mnuFileExport;
    QAction* mnuFileSmart;
    QAction* mnuFileClose;
    QAction* mnuEditUndo;
    QAction* mnuEditCut;
    QAction* mnuEditCopy;
    QAction* mnuEditPaste;
    QAction* mnuEditAll;
    QAction* mnuHelpContents;
};

struct UnitMashControls {
    explicit UnitMashControls(const frmUnitMashData* w)
        : cboRecipeUnitType(control<QComboBox>(w, QStringLiteral("cboRecipeUnitType"))),
          cboRecipeVolumeUnits(control<QComboBox>(w, QStringLiteral("cboRecipeVolumeUnits"))),
          cboMashType(control<QComboBox>(w, QStringLiteral("cboMashType"))),
          lblMashEff(control<QLabel>(w, QStringLiteral("lblMashEff"))),
          txtMashEfficiency(control<NumericBox>(w, QStringLiteral("txtMashEfficiency"))),
          txtBoilTime(control<NumericBox>(w, QStringLiteral("txtBoilTime"))),
          cmdOK(control<QPushButton>(w, QStringLiteral("cmdOK"))),
          cmdCancel(control<QPushButton>(w, QStringLiteral("cmdCancel")))
    {
    }
    QComboBox* cboRecipeUnitType;
    QComboBox* cboRecipeVolumeUnits;
    QComboBox* cboMashType;
    QLabel* lblMashEff;
    NumericBox* txtMashEfficiency;
    NumericBox* txtBoilTime;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

// A call searches the window afresh and returns the struct by value. A pointer taken from the
// temporary, as in ctl(w).cmdOK, stays usable afterwards because it points to the window's own
// child.
inline UnitMashControls ctl(const frmUnitMashData* w) { return UnitMashControls(w); }
inline FermentationControls ctl(const frmFermentation* w) { return FermentationControls(w); }
inline CommentsControls ctl(const frmComments* w) { return CommentsControls(w); }

} // namespace qv::test
