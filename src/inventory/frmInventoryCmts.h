#pragma once
// "Inventory Comments": a larger editor for one inventory item's comment,
// with import from and export to a text file. Closing it in any way hands
// the edited text back.
#include "kit/UiForm.h"

#include <QDialog>

class QAction;
class QPlainTextEdit;

namespace qv {

class frmInventoryCmts : public QDialog {
    Q_OBJECT
public:
    explicit frmInventoryCmts(QWidget* owner = nullptr);
    ~frmInventoryCmts() override;

    // Shows the window modal over the owner with the comment; on return the
    // comment holds the edited text.
    static void editComment(QWidget* owner, QString& comment);

    void mnuFileImport_Click();
    void mnuFileExport_Click();
    void mnuEditAll_Click();

    QPlainTextEdit* txtComment = nullptr;
    QAction *mnuFileImport = nullptr, *mnuFileExport = nullptr, *mnuFileCLose = nullptr;
    QAction *mnuEditUndo = nullptr, *mnuEditCut = nullptr, *mnuEditCopy = nullptr, *mnuEditPaste = nullptr,
            *mnuEditAll = nullptr, *mnuHelpContents = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* focusedBox() const;
    FormLife life_;
};

} // namespace qv
