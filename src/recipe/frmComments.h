#pragma once
// The "Comments" window: the current recipe's comment text, creation date, ID
// code and label text, as the recipe (RecipeDocument) holds them. Every edit
// goes into the recipe, which counts as changed; the window shows the recipe
// again when it changes. Closing only hides it.
#include "common/StateReset.h"
#include "kit/UiForm.h"
#include "kit/UiNumericBox.h"

#include <QMainWindow>

class QAction;
class QCalendarWidget;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qv {

class RecipeDocument;

class frmComments : public QMainWindow {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    // The single window, loaded (hidden) on first use.
    static frmComments* instance();
    ~frmComments() override;

    // Handlers.
    void txtDate_LostFocus();
    void cmdDate1_Click();
    void monDate_DateClick(const QDate& date);
    void mnuFileImport_Click();
    void mnuFileExport_Click();
    void mnuFileSmart_Click();
    // Smart Instructions with the instructions text given: into an empty
    // comment at once, otherwise as the user answers (replace, append, nothing).
    void putSmartInstructions(const QString& instructions);
    void mnuFileClose_Click();
    void mnuEditUndo_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditAll_Click();
    void mnuHelpContents_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmComments();
    // Object names "txtDate", "mnuFileSmart", ...: the controls' own names.
    void nameControls();

    // The controls; other windows use the methods above.
    NumericBox* txtDate = nullptr;
    QToolButton* cmdDate1 = nullptr;
    QCalendarWidget* monDate = nullptr;
    NumericBox* txtIDCode = nullptr;
    NumericBox* txtLabel = nullptr;
    QPlainTextEdit* txtComment = nullptr;

    QAction* mnuFileImport = nullptr;
    QAction* mnuFileExport = nullptr;
    QAction* mnuFileSmart = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditAll = nullptr;
    QAction* mnuHelpContents = nullptr;


    void buildMenus();
    void buildControls();
    void Form_Load();
    // The box the Edit menu works on: the one that has (or last had) the focus.
    QWidget* activeBox() const;
    // The recipe's comment data into the boxes, quietly.
    void showComments();

    FormLife life_;
    // The document is held for the window's life: it may not be reset meanwhile.
    ProgramInstance<RecipeDocument>::Hold docHold_;
    RecipeDocument& doc_;
    bool updating_ = false; // the window writes its own boxes
};

} // namespace qv
