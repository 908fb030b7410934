#pragma once
// The Properties dialog: edits the preferences record on seven pages. Its
// controls are the working copy; Apply (and OK) check every box, copy them back
// into defaultSettings and save the record.
#include "kit/UiForm.h"
#include "preferences/MeasureDefaults.h"
#include "preferences/Measures.h"
#include "preferences/PropertiesBoxes.h"

#include "kit/UiTypedValues.h"

#include <QDialog>
#include <QHash>
#include <array>
#include <memory>
#include <span>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qv {

class NumericBox;

class frmProperties : public QDialog, public TypedValues {
    Q_OBJECT
public:
    // The end and the title bar settle typed values: Yes keeps them as OK does.
    void keepTypedValues() override { cmdOK_Click(); }
    explicit frmProperties(QWidget* owner = nullptr);
    ~frmProperties() override;

    // Opens the dialog modally over `owner` on the given page (PropertiesPage,
    // "User Defaults" when none is named) and returns the QDialog result
    // (Accepted after OK). Afterwards the caller reads what it needs from
    // defaultSettings, e.g. ActivateTessarolind for the label-program menu.
    static int showModal(QWidget* owner, int page = pgUserDefaults);

    // Checks every box; on a bad one tells the user, puts the focus there and
    // returns false with nothing written. Otherwise copies every control into
    // defaultSettings (all but RecipeType; a list without a selection keeps its
    // field) and returns true.
    bool applyNewDefaults();

    // Handlers, named as the program's other windows name theirs.
    void Form_Load();
    void tbsOptions_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdApply_Click();
    void cboUnitType_Click();
    void cmdResetRecipe_Click();
    void cmdResetIngr_Click();
    void cmdResetWater_Click();
    void chkActivateTessarolind_Click();
    void txtTessarolindPath_Change();
    void cmdBrowse_Click();

    // The text box (or multi-line box) of that name, "txtMaltDef(1)" for an array element.
    QWidget* box(const QString& control) const { return boxes_.value(control); }

    // Pages.
    QTabWidget* tbsOptions = nullptr;
    std::array<QWidget*, propertiesPageCount> fraOption{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    // "User Defaults"
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtInitials = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtEMail = nullptr;
    QCheckBox* chkAutoUpdate = nullptr;

    // "Unit/Export Defaults"
    QComboBox* cboUnitType = nullptr;
    QComboBox* cboRecipeType = nullptr;
    QComboBox* cboVolumeUnits = nullptr;
    QComboBox* cboMaltUnits = nullptr;
    QComboBox* cboHopsUnits = nullptr;
    QComboBox* cboOtherUnits = nullptr;
    QComboBox* cboYeastUnits = nullptr;
    QComboBox* cboSupplyUnits = nullptr;
    QComboBox* cboSpargeUnits = nullptr;
    QCheckBox* chkShortNames = nullptr;
    QCheckBox* chkUnixNames = nullptr;
    QCheckBox* chkIncludeCost = nullptr;

    // "Recipe Defaults": index 0 name, 1 quantity, 2 cost, 3 and 4 the row's own values.
    QLineEdit* txtMashEfficiency = nullptr;
    QLineEdit* txtBoilTime = nullptr;
    QLineEdit* txtInitialBoilVolume = nullptr;
    QLineEdit* txtFermentVolume = nullptr;
    std::array<QLineEdit*, 5> txtMaltDef{};
    std::array<QLineEdit*, 5> txtHopsDef{};
    std::array<QLineEdit*, 3> txtOtherDef{};
    std::array<QLineEdit*, 4> txtYeastDef{};
    std::array<QLineEdit*, 3> txtSupplyDef{};
    QCheckBox* chkMash = nullptr;
    QPushButton* cmdResetRecipe = nullptr;

    // "Ingredient Increments": indexes as on "Recipe Defaults" (no name box, index 0 unused).
    std::array<QLineEdit*, 5> txtMaltIncr{};
    std::array<QLineEdit*, 5> txtHopsIncr{};
    std::array<QLineEdit*, 3> txtOtherIncr{};
    std::array<QLineEdit*, 4> txtYeastIncr{};
    std::array<QLineEdit*, 3> txtSupplyIncr{};
    QPushButton* cmdResetIngr = nullptr;

    // "Water Management"
    QLineEdit* txtEvaporationRate = nullptr;
    QLineEdit* txtMashPerLb = nullptr;
    QLineEdit* txtWaterAbsorbtion = nullptr;
    QLineEdit* txtSpargeRate = nullptr;
    QLineEdit* txtLeftInKettle = nullptr;
    QLineEdit* txtKettleCapacity = nullptr;
    QCheckBox* chkHoldInitialVolume = nullptr;
    QCheckBox* chkHoldFinalVolume = nullptr;
    QCheckBox* chkFullBoil = nullptr;
    QPushButton* cmdResetWater = nullptr;

    // "Water Treatment"
    QLineEdit* txtCa = nullptr;
    QLineEdit* txtCl = nullptr;
    QLineEdit* txtCO3 = nullptr;
    QLineEdit* txtMg = nullptr;
    QLineEdit* txtNa = nullptr;
    QLineEdit* txtSO4 = nullptr;
    QLineEdit* txtGramInc = nullptr;
    QLineEdit* txtTspInc = nullptr;
    QLineEdit* txtThreshold = nullptr;

    // "Tessarolind": rows 1 to 5 (index 0 unused).
    QCheckBox* chkActivateTessarolind = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLineEdit* txtTessarolindPath = nullptr;
    QGroupBox* fraInclude = nullptr;
    QLabel* lblItem = nullptr;
    QLabel* lblPosition = nullptr;
    QLabel* lblFontSize = nullptr;
    QCheckBox* chkTitleText = nullptr;
    QCheckBox* chkLabelText = nullptr;
    QCheckBox* chkExtraText = nullptr;
    QCheckBox* chkDate = nullptr;
    QCheckBox* chkIDCode = nullptr;
    std::array<QComboBox*, 6> cboPosition{};
    std::array<QComboBox*, 6> cboFontSize{};
    QPlainTextEdit* txtExtra = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildUserPage();
    void buildUnitPage();
    // One row of ingredient boxes on the defaults and increments pages.
    struct IngredientBoxRow {
        const char* caption;
        const char* array;
        QLineEdit** boxes;
        int count;
        const char* own[2];
    };
    void addIngredientBoxRows(QGridLayout* grid, QWidget* page, std::span<const IngredientBoxRow> rows, int firstBox);
    void buildRecipePage();
    void buildIncrementPage();
    void buildWaterManagementPage();
    void buildWaterTreatmentPage();
    void buildLabelPage();
    NumericBox* makeBox(const QString& control, QWidget* parent);
    QString boxText(const QString& control) const;
    void setBoxText(const QString& control, const QString& text);
    void applyResetValues(const std::vector<ResetValue>& values, int measureSystem);
    void enableLabelOptions(bool enabled);
    // Ctrl+Tab and Ctrl+Shift+Tab move between pages, whichever control has the focus.
    bool Form_KeyDown(QKeyEvent* e);
    // The typed character passes the box's key filter and length limit.
    bool acceptsTypedKey(QWidget* w, QKeyEvent* e);

    // The water page's boxes in the units of the chosen measure system (the
    // preferences keep US gallons and pounds).
    void showWaterBox(const QString& control, double usValue);
    double waterBoxUsValue(const QString& control) const;
    void showWaterInChosenUnits();
    void showUnitCaptions();

    bool loading = false;
    // The measure system chosen before the last change of the list.
    int shownMeasureSystem_ = 0;
    RecipeMeasure waterMeasure_;
    // What each water box was given and the stored value behind it: a box
    // left as it was keeps its value exactly.
    QHash<QString, std::pair<QString, double>> waterShown_;
    QHash<QString, QLabel*> unitCaptions_;
    QHash<QString, QWidget*> boxes_;
    QHash<QString, QWidget*> resetTargets_;
    std::unique_ptr<FormLife> life_;
};

} // namespace qv
