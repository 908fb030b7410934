#pragma once
// The "Comments" window: the current recipe's comment text, creation date, ID
// code and label text. While a recipe is open its boxes are the only copy of
// these values: the recipe window fills them when it loads a recipe
// (clearRecipe, showRecipe) and reads them on Save (gatherInto). Every edit marks the recipe changed. Closing only hides it.
#include "app/UiForm.h"
#include "app/UiNumericBox.h"

#include <QMainWindow>

class QAction;
class QCalendarWidget;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qv {

struct RecipeRecord;

class frmComments : public QMainWindow {
    Q_OBJECT
    friend class FormInstance<frmComments>;

public:
    // The single window, loaded (hidden) on first use.
    static frmComments* instance();
    ~frmComments() override;

    // The label, date and ID code texts as typed, for the automatic label.
    void labelTexts(QString& label, QString& date, QString& idCode) const;

    // A new recipe: every box empty.
    void clearRecipe();
    // The recipe's creation date, ID code, label text and its comment text.
    void showRecipe(const RecipeRecord& r, const QString& comment);
    // Reads the boxes back into the recipe's fields and the comment text.
    void gatherInto(RecipeRecord& r, QString& comment) const;
    // The comment text as it stands (lines ended by CR LF, as stored), and replacing it as typing would (the
    // recipe counts as changed).
    QString commentText() const;
    void setCommentText(const QString& text);

    // What the recipe sheet prints: the boxes' texts (the comment with CR LF line ends).
    QString dateText() const;
    QString idCodeText() const;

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

    FormLife life_;
};

} // namespace qv
