#pragma once
// The "Recipe Calculator" window: the editor of the current recipe
// (RecipeDocument). Its ingredient grid shows the recipe's rows; the edit
// panel shows one row of it; the labels show the recipe's units, mash data
// and results. Its handlers call the recipe's operations, and it shows the
// recipe again when the recipe signals a change. The window loads once per
// run and only hides when closed.
//
// The class is split over six files by subject; a "[...]" marker below starts
// a group kept in another file, the rest is in frmRecipe.cpp:
//   frmRecipe.cpp              building the window, its life, showing the recipe,
//                              ingredient rows, the grid handlers, the sort menu
//   frmRecipeCalc.cpp          [calculations and edit panel]: results, style marks
//                              and swatch, the edit panel's boxes and spin buttons
//   frmRecipeCommands.cpp      [window commands]: style and type lists, units/mash
//                              data, printing, Properties, quantity steps, the
//                              shopping list, the tool windows (and
//                              mnuViewInventoryLists_Click, cboBeerStyle_Click)
//   frmRecipeLoadSave.cpp      [loading and saving]: showOpened, mnuFileSave_Click
//   frmRecipeTools.cpp         [recipe tools]: Save As, Page Setup, scaling, the
//                              malt formulator, the label program
//   frmRecipePrint.cpp         [recipe sheet]: printRecipe
#include "common/StateReset.h"
#include "kit/UiForm.h"
#include "kit/UiNumericBox.h"

#include <QIcon>
#include <QMainWindow>
#include <QMap>
#include <array>
#include <cstdint>
#include <vector>

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolBar;
class QToolButton;

namespace qv {

class DrawTarget;
class IngredientGrid;
class RecipeDocument;
class RowModelAdapter;
class UpDown;

class frmRecipe : public QMainWindow, public UnsavedWork {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    // The single window, loaded (hidden) on first use.
    static frmRecipe* instance();
    ~frmRecipe() override;
    // Report 3 draws through the window (loading it hidden if need be).
    static void registerReport();

    // ---- what other windows ask of it ----
    // [loading and saving]
    // Shows the recipe just opened from the recipe list, the title box
    // focused; the label commands follow the label program preference.
    void showOpened(bool labelCommands);
    // The malt formulator on the recipe's malts (also for the new-recipe wizard).
    void openMaltFormulator();
    // File > Save: the recipe into the library.
    void mnuFileSave_Click();
    // The save behind it, for the windows that save the recipe before
    // replacing it; false when nothing was stored.
    bool saveRecipe();

    // ---- lists and the edit panel ----
    void LoadBeerStyles();
    void loadRecipeTypes();
    void clearEditFields();

    // [calculations and edit panel]
    // Boxes of the edit panel and of the recipe: writing into the recipe.
    void txtItem_Change();
    void txtExtraction_Change(std::optional<double> value);
    void txtColor_Change(std::optional<double> value);
    void txtFermentVolume_Change(std::optional<double> value);
    void txtInitalBoilVolume_Change(std::optional<double> value);
    void txtRecipeTitle_Change();
    // Leaving a box puts its number into the box's format.
    void txtQty_LostFocus();
    void txtCost_LostFocus();
    void txtExtraction_LostFocus();
    void txtColor_LostFocus();
    void txtFermentVolume_LostFocus();
    void txtInitalBoilVolume_LostFocus();
    // Spin buttons: one preference increment per click.
    void udcQty_DownClick();
    void udcQty_UpClick();
    void udcCost_DownClick();
    void udcCost_UpClick();
    void udcExtraction_DownClick();
    void udcExtraction_UpClick();
    void udcColor_DownClick();
    void udcColor_UpClick();

    // ---- commands ----
    void mnuViewInventoryLists_Click();
    void tbToolBar_ButtonClick(const QString& key);

    // ---- grid handlers ----
    void grdIngredients_Click();
    void grdIngredients_EnterCell();
    void grdIngredients_DblClick();
    // x, y: position in the grid's viewport.
    void grdIngredients_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void cboUnits_Click();
    void chkMash_Click();
    void cmdAddNew_Click(int index);
    void cmdAddIngredients_Click();
    void cmdDeleteIngredient_Click();
    void mnuSortUp_Click();
    void mnuSortDown_Click();
    void mnuSortRecipe_Click(int index);

    // ---- edit panel and lists ----
    void txtQty_Change(std::optional<double> value);
    void txtCost_Change(std::optional<double> value);
    void cboBeerStyle_Click();
    // [window commands]
    void cboRecipeType_Click();
    // Style tools: the browser on the chosen style, the style-list filter, style matching.
    void cmdDetails_Click();
    void cmdFilter_Click();
    void cmdSearch_Click();
    QString beerStyleText() const;
    // The units/mash dialog; it changes the recipe, which the labels follow.
    void cmdChgUnitMash_Click();
    // 0 previews the recipe sheet, 1 prints it.
    void mnuFilePrint_Click(int index);
    void mnuFileProperties_Click();
    void mnuInstructWaterMgmt_Click();
    // The "Quantity" pop-up menu: the shown ingredient's quantity to the next
    // or previous whole, half, quarter or tenth unit.
    void mnuQtyNextWhole_Click();
    void mnuQtyNextHalf_Click();
    void mnuQtyNextQtr_Click();
    void mnuQtyNextTenth_Click();
    void mnuQtyPrevWhole_Click();
    void mnuQtyPrevHalf_Click();
    void mnuQtyPrevQtr_Click();
    void mnuQtyPrevTenth_Click();
    void mnuShopListAddRecipe_Click();
    void mnuShopListCheckInventories_Click();
    // Tool windows.
    void mnuFileBatchLog_Click();
    void mnuFileScaleQuantities_Click();
    void mnuInstructMashInfo_Click();
    void mnuInstructFermetationPriming_Click();
    void mnuInstructComments_Click();
    void mnuToolsHopsUtilization_Click();
    void mnuToolsAdvanced_Click();
    void mnuToolsStarterKraeusening_Click();
    void mnuToolsWaterTreatment_Click();
    void mnuToolsRecipeReader_Click();
    void mnuToolsGenerateLabel_Click();
    void mnuShopListDisplayList_Click();
    void mnuViewBeerStyles_Click();
    // [recipe tools]
    void mnuFileSaveAs_Click();
    void mnuFilePageSetup_Click();
    void mnuToolsTessarolind_Click();

    // [recipe sheet]
    // Draws the printed recipe sheet (report 3) of the current recipe; scale
    // becomes the print engine's scale.
    void printRecipe(DrawTarget& target, double& scale);

    // ---- what the grid and tool bar show (for the tests) ----
    bool selectionHighlight() const { return highlight_; }
    // The image-list key a tool button shows ("Save" or "Save-Changed" on "Save").
    QString toolButtonImage(const QString& key) const;
    QAction* toolButton(const QString& key) const { return toolButtons.value(key); }
    int currentEditRow() const { return currentRow; }
    int16_t currentEditKind() const { return currentItemType; }

    // ---- controls ----
    QToolBar* tbToolBar = nullptr;
    QMap<QString, QAction*> toolButtons; // by key
    QMap<QString, QIcon> imlToolbarIcons;

    QGroupBox* fraTitle = nullptr;
    QLineEdit* txtRecipeTitle = nullptr;
    QComboBox* cboRecipeType = nullptr;
    QComboBox* cboBeerStyle = nullptr;
    QToolButton* cmdSearch = nullptr;
    QToolButton* cmdFilter = nullptr;

    QGroupBox* fraVolumes = nullptr;
    NumericBox* txtFermentVolume = nullptr;
    NumericBox* txtInitalBoilVolume = nullptr;
    // 0 beside the ferment volume, 1 beside the boil volume, 2 in the units/mash frame.
    std::array<QLabel*, 3> lblRecipeVolumeUnits{};

    QGroupBox* fraMashInfo = nullptr;
    QLabel* lblRecipeUnitType = nullptr;
    QLabel* lblMashType = nullptr;
    QLabel* lblMashEfficiency = nullptr;
    QLabel* lblBoilTime = nullptr;
    QPushButton* cmdChgUnitMash = nullptr;

    QGroupBox* fraCharacteristics = nullptr;
    QLabel* lblOG = nullptr;
    QLabel* lblFG = nullptr;
    QLabel* lblIBU = nullptr;
    QLabel* lblColor = nullptr;
    QLabel* lblAlcohol = nullptr;
    QLabel* lblTargetOG = nullptr;
    QLabel* lblTargetFG = nullptr;
    QLabel* lblTargetIBU = nullptr;
    QLabel* lblTargetColor = nullptr;
    QLabel* lblTargetAlcohol = nullptr;
    QLabel* picColor = nullptr;
    QPushButton* cmdDetails = nullptr;

    QGroupBox* FraAdd = nullptr;
    std::array<QPushButton*, 4> cmdAddNew{};
    QPushButton* cmdAddIngredients = nullptr;
    QToolButton* cmdDeleteIngredient = nullptr;

    QGroupBox* fraEdits = nullptr;
    QLabel* lblItem = nullptr;
    NumericBox* txtItem = nullptr;
    QLabel* lblQty = nullptr;
    NumericBox* txtQty = nullptr;
    UpDown* udcQty = nullptr;
    QComboBox* cboUnits = nullptr;
    NumericBox* txtCost = nullptr;
    UpDown* udcCost = nullptr;
    QLabel* lblExtract = nullptr;
    NumericBox* txtExtraction = nullptr;
    UpDown* udcExtraction = nullptr;
    QLabel* lblExtPct = nullptr;
    // The unit of txtColor: degrees Lovibond for a malt, minutes for a hop.
    QLabel* lblColorUnit = nullptr;
    QLabel* lblLovibond = nullptr;
    NumericBox* txtColor = nullptr;
    UpDown* udcColor = nullptr;
    QCheckBox* chkMash = nullptr;

    QTableView* grdIngredients = nullptr;

    // Menus.
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFilePageSetup = nullptr;
    std::array<QAction*, 2> mnuFilePrint{}; // 0 preview, 1 print
    QAction* mnuFileBatchLog = nullptr;
    QAction* mnuFileScaleQuantities = nullptr;
    QAction* mnuFileProperties = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuInstructMashInfo = nullptr;
    QAction* mnuInstructWaterMgmt = nullptr;
    QAction* mnuInstructFermetationPriming = nullptr;
    QAction* mnuInstructComments = nullptr;
    QAction* mnuToolsHopsUtilization = nullptr;
    QAction* mnuToolsAdvanced = nullptr;
    QAction* mnuToolsStarterKraeusening = nullptr;
    QAction* mnuToolsWaterTreatment = nullptr;
    QAction* mnuToolsRecipeReader = nullptr;
    QAction* mnuToolsGenerateLabel = nullptr;
    QAction* mnuToolsTessarolind = nullptr;
    QAction* mnuShopListAddRecipe = nullptr;
    QAction* mnuShopListCheckInventories = nullptr;
    QAction* mnuShopListDisplayList = nullptr;
    QAction* mnuViewInventoryLists = nullptr;
    QAction* mnuViewBeerStyles = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuHelpSearch = nullptr;
    // Pop-up menus.
    QMenu* mnuSort = nullptr;
    std::array<QAction*, 3> mnuSortRecipe{};
    QAction* mnuSortUp = nullptr;
    QAction* mnuSortDown = nullptr;
    QMenu* mnuQty = nullptr;
    QAction* mnuQtyNextWhole = nullptr;
    QAction* mnuQtyNextHalf = nullptr;
    QAction* mnuQtyNextQtr = nullptr;
    QAction* mnuQtyNextTenth = nullptr;
    QAction* mnuQtyPrevWhole = nullptr;
    QAction* mnuQtyPrevHalf = nullptr;
    QAction* mnuQtyPrevQtr = nullptr;
    QAction* mnuQtyPrevTenth = nullptr;

    // Unsaved work, asked about before the program ends.
    bool hasUnsavedWork() const override;
    MsgAnswer askToSaveWork() override;
    bool settleUnsavedWork(MsgAnswer answer) override;
    bool takesOtherWork() const override;
    const QObject* workDocument() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmRecipe();

    void buildMenus();
    void buildToolBar();
    void buildControls();
    // Lays the frames out for a wide window (one band of frames, the edit
    // panel beside the grid) or a narrower one (two rows of frames, the edit
    // panel above the grid).
    void arrangeControls(bool wide);
    void Form_Load();
    // Each column of the grid but the names' as wide as its widest text (in
    // bold, as the captions and the total are), never narrower than designed:
    // a total of "1'022.01 CHF" or a cost in another currency shows whole.
    void fitGridColumns();
    void Form_Resize();
    // Cancel keeps the window open; otherwise the caller hides or unloads it.
    void Form_Unload(bool& cancel);
    // The unsaved work of the recipe and of the tool that writes into it,
    // asked about and saved or dropped; false when it stays (Cancel, or a
    // save that failed).
    bool settleBeforeClosing();
    // After a save: the notice of a recipe without yeast.
    void tellIfNoYeast(bool hasYeast);

    int16_t getRowKind() const;
    void showIngredientDetails(int16_t kind, int16_t previousKind);
    void setSelectionHighlight(bool on);
    void showSaveState(bool changed);
    void paintSwatch(const QColor& color);

    // ---- showing the current recipe ----
    // Follows the document's signals; the controls are written quietly
    // (isUpdating), and a box only when its text differs, so the box being
    // typed in keeps its cursor.
    void connectDocument();
    // A whole recipe came in: every field, an empty edit panel, the grid at its top.
    void showNewRecipe();
    void showFields();
    void showResults();
    void showStyleEntry();
    // The style marks and the "Style Details" button.
    void showStyleMarks();
    // A tool changed the rows: the edit panel shows the current row again.
    void showIngredientsChanged();
    // The bitterness warning, held back while a box is typed in: a partial
    // number ("1" on the way to "11.0") must not take the keys that follow.
    void warnTooBitter();
    // The edit of a box ended (Enter, the box left): a warning held back
    // shows now, once, if it still holds.
    void showHeldWarning();

    // The grid view shows the model through its adapter.
    void connectGrid();
    // The view's current cell (and selected row, with the highlight on) at the grid's current cell.
    void showCurrentCell();

    // Other windows this one switches on and off; they join as they are built.
    void enableSetRecipeToThisStyle(bool enable);
    void switchOffInventoryAddToRecipe();

    // [private: calculations and edit panel]
    void connectEditPanel();
    // Steps a box's number by `step` up or down (down only from a value above
    // 0) and writes it in `format`; the box's change handling does the rest.
    void stepBox(QLineEdit* box, double step, bool up, QStringView format, bool currency = false);
    // The preference increments of the kind shown.
    double qtyIncrement() const;
    double costIncrement() const;

    // [private: window commands]
    // Connects the commands' controls; after Form_Load, whose filling of the
    // lists is no choice of the user's.
    void connectWindowCommands();
    // The quantity box stepped up or down by 1 / stepsPerUnit.
    void stepQuantity(int stepsPerUnit, bool up);
    // Mash Information and Water Management are offered only for a mashed recipe.
    void enableMashCommands(bool enable);

    FormLife life_;
    // The document is held for the window's life: it may not be reset meanwhile.
    ProgramInstance<RecipeDocument>::Hold docHold_;
    RecipeDocument& doc_;
    IngredientGrid& grid_;
    std::vector<int> gridColumnWidths_; // the designed widths, as fitGridColumns first set them

    bool isUpdating = false; // the window writes its own controls: their handlers stay quiet
    bool isNewItem = false;  // a just-added row takes the focus to the name box
    bool tooBitterHeld_ = false; // the warning waits for the edit to end
    int16_t currentItemType = -1; // section of the row in the edit panel (-1 none)
    int currentRow = 0;           // grid row the edit panel writes into (-1 none)
    // Writes the number a box passed into its cell of the current row.
    void writeTypedCell(const NumericBox* box, std::optional<double> value,
                        void (RecipeDocument::*write)(int, const QString&, std::optional<double>));
    double currentUnitCost = 0;
    int16_t colorStops[3][31]{}; // swatch colour of each whole degree (channel, stop)

    RowModelAdapter* gridModel_ = nullptr;
    bool highlight_ = true;
    int designWidth_ = 0;
    int minimumHeight_ = 0;

    // The layouts arrangeControls rearranges.
    QGridLayout* band_ = nullptr;
    QBoxLayout* titleAndVolumes_ = nullptr;
    QBoxLayout* lower_ = nullptr;
    QGridLayout* editGrid_ = nullptr;
    QLabel* lblCost_ = nullptr;
    std::array<QHBoxLayout*, 4> editBoxes_{}; // quantity, cost, extraction, colour with their arrows
    int editCaptionWidth_[2] = {0, 0};         // the widest captions of the extraction and colour lines
    bool wide_ = false;
    QSize wideLeast_;                           // the smallest room of the wide layout
};

} // namespace qv
