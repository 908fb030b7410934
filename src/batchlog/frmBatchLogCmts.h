#pragma once
// The "Batch Log Comments" window: a larger editor for the comments of the
// batch log being edited, with import from and export to text files.
// Shown modal by the editor; hands a changed text to the batch log when it
// closes.
#include "kit/UiForm.h"

#include "platform/FileDialogs.h"

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QAction;

namespace qv {

class frmBatchLogCmts : public QDialog {
    Q_OBJECT
public:
    explicit frmBatchLogCmts(QWidget* owner);
    ~frmBatchLogCmts() override;

    // Runs the window modal over the owner; `onShown` (tests) runs once it is up.
    static void showModal(QWidget* owner);
    static inline std::function<void(frmBatchLogCmts*)> onShown;

    void mnuFileImport_Click();
    void mnuFileExport_Click();
    void mnuEditAll_Click();
    void Form_Unload();

    QPlainTextEdit* txtComment = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int r) override;

private:
    void Form_Load();
    FileDialogRequest request(const QString& title) const;
    FormLife life_;
    bool unloaded_ = false;
};

} // namespace qv
