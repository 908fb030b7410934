#pragma once
// The "Comments" window: the current recipe's comment text, creation date, ID
// code and label text. While a recipe is open its boxes are the only copy of
// these values: the recipe window fills them when it loads a recipe and reads
// them on Save. Every edit marks the recipe changed. Closing only hides it.
#include "app/UiForm.h"

#include <QMainWindow>

class QAction;
class QCalendarWidget;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qv {

class frmComments : public QMainWindow {
    Q_OBJECT
    friend class FormInstance<frmComments>;

public:
    // The single window, loaded (hidden) on first use.
    static frmComments* instance();
    ~frmComments() override;

    // The label, date and ID code texts as typed, for the automatic label.
    void labelTexts(QString& label, QString& date, QString& idCode) const;

    QLineEdit* txtDate = nullptr;
    QToolButton* cmdDate1 = nullptr;
    QCalendarWidget* monDate = nullptr;
    QLineEdit* txtIDCode = nullptr;
    QLineEdit* txtLabel = nullptr;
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

    // Handlers.
    void txtDate_LostFocus();
    void cmdDate1_Click();
    void monDate_DateClick(const QDate& date);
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmComments();
    void buildMenus();
    void buildControls();
    void Form_Load();
    // The box the Edit menu works on: the one that has (or last had) the focus.
    QWidget* activeBox() const;

    FormLife life_;
};

} // namespace qv
