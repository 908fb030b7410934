#pragma once
// The "Recipe Calculator" window: the one editor of the current recipe. Its
// ingredient grid shows the program's IngredientGrid; the edit panel shows one
// row of it; the result labels show what the calculations make of it. The
// window loads once per run and only hides when closed.
//
// The class is split over five files by subject; a "[...]" marker below starts
// a group kept in another file, the rest is in frmRecipe.cpp:
//   frmRecipe.cpp              building the window, its life, the changed state,
//                              ingredient rows, the grid handlers, the sort menu
//   frmRecipeCalc.cpp          [calculations and edit panel]: results, the style
//                              check, the edit panel's boxes and spin buttons
//   frmRecipeCommands.cpp      [window commands]: style and type lists, units/mash
//                              data, printing, Properties, quantity steps, the
//                              shopping list, the tool windows (and
//                              mnuViewInventoryLists_Click, cboBeerStyle_Click)
//   frmRecipeInstructions.cpp  [instructions and water volumes]: Smart Instructions
//   frmRecipeLoadSave.cpp      [loading and saving]: initRecipeForm,
//                              populateRecipeForm, gatherRecipe, mnuFileSave_Click
#include "app/UiForm.h"
#include "app/UiNumericBox.h"

#include <QIcon>
#include <QMainWindow>
#include <QMap>
#include <array>
#include <cstdint>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolBar;
class QToolButton;

namespace qv {

class DrawTarget;
struct RecipeSheetData;
class IngredientGrid;
class RowModelAdapter;
class UpDown;
struct WaterMgmtInputs;

class frmRecipe : public QMainWindow, public UnsavedWork {
    Q_OBJECT
    friend class FormInstance<frmRecipe>;

public:
    // The single window, loaded (hidden) on first use.
    static frmRecipe* instance();
    ~frmRecipe() override;

    // Set by the unit/mash dialog when the user confirms it.
    bool unitMashChanged = false;
    // The last computed total cost of the ingredients.
    double recipeTotalCost = 0;
    // The recipe shown has never been saved.
    bool isNewRecipe = false;

    // ---- changed state of the current recipe ----
    // Every writer of the recipe reports here; the Save button shows the state.
    static void recChanged();
    static void recReset();

    // ---- ingredient rows ----
    // Adds an item row at the end of its section and makes it the current row;
    // false (no row) for a kind outside 0..3 or a unit outside the kind's list.
    bool AddIngredient(int16_t kind, const QString& name, double quantity, int16_t unitIndex, double unitCost,
                       double characteristic, double colorOrBoilTime, int16_t mash);
    void LoadBeerStyles();
    void loadRecipeTypes();
    void clearEditFields();

    // ---- calculations ----
    void computeRecipeColor();
    void computeRecipeBitterness();
    double computeRecipeCost();
    void compareWithStyle();
    // [calculations and edit panel]
    // Writes a result label and runs its reaction, whoever writes it: the style
    // check, and for the colour first the swatch. Also the one writer of the
    // unit/mash labels (lblRecipeUnitType, lblRecipeVolumeUnits, lblMashType,
    // lblMashEfficiency, lblBoilTime), whose new caption marks the recipe changed.
    void setResultCaption(QLabel* label, const QString& text);
    void lblOG_Change();
    void lblFG_Change();
    void lblIBU_Change();
    void lblColor_Change();
    void lblAlcohol_Change();

    // Boxes of the edit panel and of the recipe: writing back and recomputing.
    void txtItem_Change();
    void txtExtraction_Change();
    void txtColor_Change();
    void txtFermentVolume_Change();
    void txtInitalBoilVolume_Change();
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

    // ---- commands reached from other windows ----
    void mnuFileSave_Click();
    void mnuViewInventoryLists_Click();
    void tbToolBar_ButtonClick(const QString& key);
    // [loading and saving]
    // An empty new recipe in the window, with the user's default units and
    // mash data; "Beer Recipe" when the title is empty. gRecipe is not read.
    void initRecipeForm(const QString& title);
    // The current recipe (gRecipe, its items and comment) into the window and
    // its two satellite windows, results recomputed, marked unchanged.
    // initRecipeForm runs first.
    void populateRecipeForm();

    // ---- grid handlers (also run by the tools that change rows) ----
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
    void txtQty_Change();
    void txtCost_Change();
    void cboBeerStyle_Click();
    // [window commands]
    void cboRecipeType_Click();
    // Style tools: the browser on the chosen style, the style-list filter, style matching.
    void cmdDetails_Click();
    void cmdFilter_Click();
    void cmdSearch_Click();
    // The style tools' way in: shows the style of that name when the list
    // offers it (its Click handler then makes it the recipe's style); a name
    // the filter hides leaves the recipe's style as it is. False then.
    bool setBeerStyleText(const QString& name);
    // The style table changed (a style deleted, edited or imported): the list
    // is filled again and the recipe's style found again by its name, since
    // its position in the table may have moved.
    void styleTableChanged();
    QString beerStyleText() const;
    // The numbers the result labels show: OG, FG, IBU, colour, alcohol.
    std::array<double, 5> resultValues() const;
    // The units/mash dialog; after a confirmed change the labels, the mash
    // commands and the results follow the recipe's new data.
    void cmdChgUnitMash_Click();
    // Reactions of the unit/mash labels (run by setResultCaption when their
    // caption changes): the recipe counts as changed.
    void lblRecipeUnitType_Change();
    void lblRecipeVolumeUnits_Change(int index);
    void lblMashType_Change();
    void lblMashEfficiency_Change();
    void lblBoilTime_Change();
    // 0 previews the recipe sheet, 1 prints it.
    void mnuFilePrint_Click(int index);
    void mnuFileProperties_Click();
    void mnuInstructWaterMgmt_Click();
    // What the water-management window is opened with, from this window and
    // the current recipe (whose out-of-range water data the command replaces
    // with the preferences first).
    WaterMgmtInputs waterMgmtInputs() const;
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
    // The unit labels shown again from gRecipe (after scaling).
    void showRecipeUnits();
    // What the new-recipe wizard sets on a new recipe: the mash type with its
    // labels and commands.
    void setRecipeTitle(const QString& title);
    void setMashType(int16_t mashType);

    // [recipe sheet]
    // Draws the printed recipe sheet (report 3) from what this window and its
    // two satellite windows show; scale becomes the print engine's scale.
    void printRecipe(DrawTarget& target, double& scale);
    // What the sheet prints, gathered from the windows.
    RecipeSheetData recipeSheetData();

    // [recipe reader]
    // Empties the window for a recipe read from text: a new recipe's state with
    // its title kept. The recipe's units, mash type, mash efficiency and boil
    // time become what the window then shows, so the calculations and Save use them.
    void clearForReader();
    // Ingredient rows in the grid (header and total rows not counted).
    int ingredientRowCount() const;
    // Values the boxes and the boil-time label show.
    double fermentVolumeValue() const;
    double initialBoilVolumeValue() const;
    double boilTimeShown() const;
    void setFermentVolumeText(const QString& text);
    void setInitialBoilVolumeText(const QString& text);
    // The recipe's volume unit, in gRecipe and its three labels.
    void setRecipeVolumeUnits(int16_t index);
    // The recipe's boil time, in gRecipe and its label.
    void setRecipeBoilTime(double minutes);

    // [instructions and water volumes]
    // The Smart Instructions of the current recipe from what this window shows
    // (volumes as typed, the grid, the recipe type) and the fermentation
    // window's secondary stage and ageing row. The comments window's "Smart
    // Instructions" command puts them into the recipe's comment.
    QString buildSmartInstructions();

    // ---- what the calculators read and write ----
    // The fermentation volume and initial boil volume boxes as typed.
    QString fermentVolumeText() const;
    QString initialBoilVolumeText() const;
    // The name of the recipe's volume unit, as the window shows it.
    QString volumeUnitsCaption() const;
    // The original gravity as shown ("1.048" or "N/A").
    QString originalGravityCaption() const;
    // Writes both volume boxes, as typing them would (their change handling runs).
    void setVolumes(const QString& initialBoilVolume, const QString& fermentVolume);
    // The edit panel's quantity and unit of the current row, as the user sets
    // them (the window's own change handling runs).
    void setEditQuantityAndUnit(const QString& quantity, int unitIndex);

    // ---- what the grid and tool bar show (for the tools and tests) ----
    IngredientGrid& grid() const { return grid_; }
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

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmRecipe();

    void buildMenus();
    void buildToolBar();
    void buildControls();
    void Form_Load();
    void Form_Resize();
    // Cancel keeps the window open; otherwise the caller hides or unloads it.
    void Form_Unload(bool& cancel);

    int16_t getRowKind() const;
    void clearIngredientRows();
    void swapRows(int rowA, int rowB);
    void showIngredientDetails(int16_t kind, int16_t previousKind);
    void setSelectionHighlight(bool on);
    void showSaveState(bool changed);
    void paintSwatch(const QColor& color);

    // The grid view shows the model through its adapter.
    void connectGrid();
    // The view's current cell (and selected row, with the highlight on) at the grid's current cell.
    void showCurrentCell();

    // Other windows this one switches on and off; they join as they are built.
    void enableSetRecipeToThisStyle(bool enable);
    void switchOffInventoryAddToRecipe();
    // The style database as (source, name) in table order.
    QList<std::pair<int, QString>> styleTable() const;

    // [private: calculations and edit panel]
    // A malt changed: colour, gravities and alcohol, and the bitterness too when
    // a gravity correction makes it depend on the malts.
    void recomputeAfterMaltChange();
    // The current row's quantity or unit changed: its section's figures, then
    // the cost; the recipe is marked changed.
    void recomputeAfterQuantityChange();
    void connectEditPanel();
    // Steps a box's number by `step` up or down (down only from a value above
    // 0) and writes it in `format`; the box's change handling does the rest.
    void stepBox(QLineEdit* box, double step, bool up, QStringView format, bool currency = false);
    // The preference increments of the kind shown.
    double qtyIncrement() const;
    double costIncrement() const;
    // The gravity excess OG - 1 of the last colour computation with a volume;
    // the bitterness reads it.
    double gravityPoints = 0;

    // [private: loading and saving]
    // The window, its grid and the satellite windows back into gRecipe,
    // gRecipeItems and gRecipeComments; hasYeast tells whether a yeast row was met.
    void gatherRecipe(bool& hasYeast);

    // [private: instructions and water volumes]

    // [private: window commands]
    // Connects the commands' controls; after Form_Load, whose filling of the
    // lists is no choice of the user's.
    void connectWindowCommands();
    // The quantity box stepped up or down by 1 / stepsPerUnit.
    void stepQuantity(int stepsPerUnit, bool up);
    // Mash Information and Water Management are offered only for a mashed recipe.
    void enableMashCommands(bool enable);

    FormLife life_;
    IngredientGrid& grid_;

    bool isUpdating = false; // the window writes its own controls: their handlers stay quiet
    bool isNewItem = false;  // a just-added row takes the focus to the name box
    int16_t currentItemType = -1; // section of the row in the edit panel (-1 none)
    int currentRow = 0;           // grid row the edit panel writes into (-1 none)
    double currentUnitCost = 0;
    int16_t colorStops[3][31]{}; // swatch colour of each whole degree (channel, stop)

    RowModelAdapter* gridModel_ = nullptr;
    bool highlight_ = true;
    int designWidth_ = 0;
    int minimumHeight_ = 0;
};

} // namespace qv
