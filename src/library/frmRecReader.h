#pragma once
// "Recipe Reader": the user pastes or types a recipe as free text, one
// ingredient per line, and Extract turns it into a new recipe in the recipe
// window (the recipe open before stays in the library as it was stored).
// The recipe window opens it modal; it stays open with its text after
// Extract, so that the text can be corrected and extracted again. The lines
// it did not read are listed in a dialog of their own over it. Closing
// unloads it, so each opening starts with an empty text.
#include "kit/UiForm.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class dlgLinesNotRead;

class frmRecReader : public QMainWindow {
    Q_OBJECT
public:
    explicit frmRecReader(QWidget* owner = nullptr);
    ~frmRecReader() override;

    // Shows a new reader modal over the owner (it deletes itself on close).
    static frmRecReader* showFor(QWidget* owner);

    // Handlers.
    void cmdExtract_Click();
    void mnuFileExtractRecipe_Click();
    void mnuFileImport_Click();
    void mnuFileExport_Click();
    void mnuFileExit_Click();
    void mnuEditUndo_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditAll_Click();
    void mnuHelpContents_Click();

    // ---- controls ----
    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtComment = nullptr;
    QPushButton* cmdExtract = nullptr;

    QAction* mnuFileImport = nullptr;
    QAction* mnuFileExport = nullptr;
    QAction* mnuFileExtractRecipe = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditAll = nullptr;
    QAction* mnuHelpContents = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    void Form_Load();
    // The list of what the last Extract did not read, modal over the reader.
    void showLinesNotRead(const QStringList& told);
    // The text box the Edit menu works on.
    QPlainTextEdit* editTarget() const;

    std::unique_ptr<FormLife> life_;
    // The kit deletes it at its close, or the reader with its children.
    QPointer<dlgLinesNotRead> linesNotRead_;
};

} // namespace qv
