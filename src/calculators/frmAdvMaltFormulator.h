#pragma once
// "Advanced Malt Formulator": a working list of malts with target shares, a
// target gravity and colour and a mash efficiency; its solvers turn them into
// quantities, two gauges set the targets against the recipe's style, and the
// export replaces the recipe's malts with the list. The recipe window, the
// new-recipe wizard and the inventory fill it through its public procedures.
// Closing it destroys the formulation; only the export keeps anything.
#include "kit/UiForm.h"
#include "calculators/MaltFormulator.h"

#include <QIcon>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <array>
#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;

namespace qv {

class RecipeDocument;
class UpDown;
class RangeGauge;

class frmAdvMaltFormulator : public QMainWindow, public UnsavedWork {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    // The single window, created (loaded, hidden) on first use.
    static frmAdvMaltFormulator* instance();
    // The window when it is loaded, else nullptr (nothing is created).
    static frmAdvMaltFormulator* loaded();
    ~frmAdvMaltFormulator() override;

    void maltsChanged();
    void maltsReset();
    void lvMalts_Click();
    double computeTotalPct();
    void setVolume(double volume, int16_t unitIndex, int16_t mashType);
    // costValue: the number the cost text shows, where the caller has one.
    void addMalt(const QString& name, const QString& quantity, int16_t unitIndex, const QString& cost,
                 const QString& targetPct, const QString& color, const QString& extraction, const QString& mash,
                 std::optional<UnitCost> costValue = std::nullopt);
    void setRange1(double low, double high);
    void setRange2(double low, double high);
    void rangeChange2(double value);

    // The boxes the callers fill before showing the window (their change
    // handling runs).
    void setMashEff(const QString& text);
    void setTargetOG(const QString& text);
    void setTargetColor(const QString& text);
    int maltCount() const { return static_cast<int>(f_.rows.size()); }
    // Opened from the recipe window: filled with the current recipe's volume,
    // malts, mash efficiency, style ranges and targets, and shown.
    static void openForRecipe();

    // Commands.
    void mnuComputeOG_Click();
    void mnuComputeOGColor_Click();
    void mnuComputeResolution_Click(int index);
    void mnuFileExport_Click();
    void mnuFileClose_Click();
    void mnuEditAdd_Click();
    void mnuEditDelete_Click();
    void mnuHelpContent_Click();
    void tbToolBar_ButtonClick(const QString& key);
    void cmdCopyPct_Click();
    void txtPct_Change(const QString& shown);
    void txtPct_Validate();
    void txtMashEff_Validate();
    void txtTargetOG_Change();
    // The number a box's step starts from: 0 for an empty box, nothing for a
    // text it cannot read.
    static std::optional<double> stepStart(const QLineEdit* box);
    void txtTargetOG_LostFocus();
    void txtTargetColor_Change();
    void txtTargetColor_LostFocus();
    void udTargetOG_UpClick();
    void udTargetOG_DownClick();
    void udTargetColor_Change();

    // What the list holds, and the selected row (-1 none), for tests and the inventory.
    const Formulation& formulation() const { return f_; }
    int selectedRow() const { return selected_; }
    void selectRow(int row);
    bool isChanged() const { return formulationChanged; }
    // The gauge bar: its top in twips from the gauge's top, and its colour (0x00BBGGRR).
    int gaugeBarTop(int gauge) const;
    uint32_t gaugeBarColor(int gauge) const;
    bool gaugeVisible(int gauge) const;
    QString gaugeToolTip(int gauge) const;

    // ---- controls ----
    QToolBar* tbToolBar = nullptr;
    QMap<QString, QAction*> toolButtons;
    QLabel* lblQuantity = nullptr;
    QLineEdit* txtTargetOG = nullptr;
    UpDown* udTargetOG = nullptr;
    QLineEdit* txtCompOG = nullptr;
    QLineEdit* txtTargetColor = nullptr;
    UpDown* udTargetColor = nullptr;
    QLineEdit* txtCompColor = nullptr;
    QLineEdit* txtPct = nullptr;
    UpDown* udPct5 = nullptr;
    UpDown* udPct1 = nullptr;
    QLabel* lblTotal = nullptr;
    QLineEdit* txtMashEff = nullptr;
    UpDown* udMashEff = nullptr;
    QPushButton* cmdCopyPct = nullptr;
    QTreeWidget* lvMalts = nullptr;
    QAction* mnuFileExport = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuEditAdd = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuComputeOG = nullptr;
    QAction* mnuComputeOGColor = nullptr;
    std::array<QAction*, 2> mnuComputeResolution{};
    QAction* mnuHelpContent = nullptr;

    // Unsaved work, asked about before the program ends.
    bool hasUnsavedWork() const override;
    MsgAnswer askToSaveWork() override;
    bool settleUnsavedWork(MsgAnswer answer) override;
    bool savesIntoOtherWork() const override { return true; }
    // The recipe its formulation is for.
    const QObject* workDocument() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmAdvMaltFormulator();
    void buildMenus();
    void buildToolBar();
    void buildControls();
    void Form_Load();
    // Cancel keeps the window open.
    void Form_Unload(bool& cancel);
    void rangeChange1(double value);
    // The export; false when nothing was exported (no changes, or the user
    // cancelled the replacement).
    bool exportToRecipe();
    // Whether the recipe's malts may be replaced: asked when it has any.
    bool mayReplaceRecipeMalts() const;
    // The formulation's malts in place of the recipe's.
    void writeMaltsIntoRecipe();

    // The list and the boxes mirror the formulation.
    void gatherBoxes();
    void showResults();
    void showRows();
    void showOutcome(const SolveOutcome& o);
    // A tied spinner steps its box's number within its range.
    void stepBox(QLineEdit* box, double step, double low, double high);

    // The recipe's name, shown in the title and named in its question.
    QString recipeName() const;
    void showRecipeName();
    // Its recipe was replaced: the window closes without a question.
    void recipeGone();

    FormLife life_;
    // The recipe it was opened for; the export writes into it alone.
    QPointer<RecipeDocument> doc_;
    Formulation f_;
    int selected_ = -1;
    bool formulationChanged = false;
    bool colorSpinBusy = false;
    bool updating_ = false;
    double ogRangeLow = 0, ogRangeHigh = 0, ogRangeScale = 0;
    double colorRangeLow = 0, colorRangeHigh = 0, colorRangeScale = 0;
    RangeGauge* picRange1 = nullptr;
    RangeGauge* picRange2 = nullptr;
    QMap<QString, QIcon> icons_;
    // The targets the boxes passed, which the gauges show.
    double targetOGValue_ = 0;
    double targetColorValue_ = 0;
};

} // namespace qv
