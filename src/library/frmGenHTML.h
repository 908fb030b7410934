#pragma once
// "Control HTML Generation": the options of the recipe web page (kept in the
// settings section "HTMLgen"), the choice of the page file, and the writing of
// a recipe's page. Created for each opening, modal over the recipe list.
#include "common/RecipeRecords.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class frmGenHTML : public QDialog {
    Q_OBJECT
public:
    // The page will show `recipe` (as stored).
    explicit frmGenHTML(const RecipeData& recipe, QWidget* owner = nullptr);
    ~frmGenHTML() override;

protected:
    void showEvent(QShowEvent* e) override;

public:

    // Writes the recipe's page into the chosen page file. Tells the
    // user when the page could not be written; true when it was.
    bool generateHTML();

    // Handlers.
    void chkTag_Click();
    void chkBefore_Click();
    void chkAddTitle_Click();
    void chkDownload_Click();
    void chkAfter_Click();
    void cmdBefore_Click();
    void cmdAfter_Click();
    void cmdGenerate_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    // The file name proposed for the page of the recipe.
    QString proposedFileName() const;

    // ---- controls ----
    QCheckBox* chkTag = nullptr;
    QLineEdit* txtTag = nullptr;
    QCheckBox* chkBefore = nullptr;
    QLineEdit* txtBefore = nullptr;
    QPushButton* cmdBefore = nullptr;
    QComboBox* cboSize = nullptr;
    QCheckBox* chkAddTitle = nullptr;
    QLineEdit* txtAddTitle = nullptr;
    QComboBox* cboAddTitle = nullptr;
    QCheckBox* chkDownload = nullptr;
    QLabel* lblFTP = nullptr;
    QLineEdit* txtFTP = nullptr;
    QCheckBox* chkCosts = nullptr;
    QCheckBox* chkAfter = nullptr;
    QLineEdit* txtAfter = nullptr;
    QPushButton* cmdAfter = nullptr;
    QCheckBox* chkReturn = nullptr;
    QCheckBox* chkShortName = nullptr;
    QCheckBox* chkUnixName = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // Start folders of the page file and of the two Browse dialogs.
    QString htmlPath;
    QString importPath;

public Q_SLOTS:
    void done(int result) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    void checkFileSpecified(QCheckBox* check, QLineEdit* box, const QString& label);
    QString browse(const QString& title);

    RecipeData recipe_;
    QString pageFile_;
    bool unloaded_ = false;
};

} // namespace qv
