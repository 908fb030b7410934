#pragma once
// The "Batch Log" window: the editor of the batch log being edited
// (BatchLogDocument). Its boxes hand what is typed to the document and show
// what it holds; its two lists show the document's mash steps and readings.
// Closing it unloads it, asking first when the log changed.
#include "kit/UiForm.h"
#include "batchlog/BatchLogDocument.h"

#include "platform/Prompt.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <array>

class QAction;
class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTableView;

namespace qv {

class DrawTarget;

class frmBatchLog : public QMainWindow, public UnsavedWork {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    // The single window, loaded on first use.
    static frmBatchLog* instance();
    // "Batch Log has Changed, Save Changes?" with Yes, No and Cancel; No is
    // the default, so Enter does not save.
    static MsgAnswer askToSaveChanges();
    // Saves the log being edited, showing what keeps it from being saved.
    static bool saveLog();
    // Another window's command that asks to save the log (the batch list's
    // Add New) settles the box being typed in the editor first: false, the
    // brewer told and the text kept selected, when it cannot read its text.
    static bool settleTypedValue();
    // The loaded window, or nullptr.
    static frmBatchLog* loaded();
    // Lets the print preview draw report 6.
    static void registerWithModule();
    ~frmBatchLog() override;

    // ---- public members ----
    void logReset();
    void printBatchLogReport(DrawTarget& target, double& scale);
    int printBatchLogReportToFile(const QString& fileName);

    // ---- handlers ----
    void mnuFileSave_Click();
    void mnuFilePrint_Click(int index);
    void mnuEditComments_Click();
    void mnuFileClose_Click();
    void tbToolBar_ButtonClick(const QString& key);
    void cmdDate_Click(int which); // 1 brewed, 2 reading, 3 conditioning
    void monDate_DateClick(const QDate& date);
    void cboAgedIn_Change();
    void txtDateCond_Validate();
    void cmdAddMash_Click();
    void cmdDeleteMash_Click();
    void lvMash_Click();
    void cmdToday_Click();
    void cmdDelete_Click();
    void lvReading_Click();
    void cboFermType_Click();
    // A box that is left: its formatting rule (also what Save runs first).
    void leaveBox(QWidget* box);

    // ---- controls ----
    QToolBar* tbToolBar = nullptr;
    QMap<QString, QAction*> toolButtons;
    QHash<QString, QIcon> imlToolbarIcons;
    QAction* mnuFileSave = nullptr;
    std::array<QAction*, 2> mnuFilePrint{};
    QAction* mnuFileClose = nullptr;
    QAction* mnuEditComments = nullptr;

    QLabel* lblTitle = nullptr;
    QLabel* lblBatchNum = nullptr;
    QLineEdit* txtDateBrewed = nullptr;
    QPushButton* cmdDate1 = nullptr;
    QComboBox* cboLogStatus = nullptr;

    QGroupBox* Frame1 = nullptr;
    QLabel* lblMash = nullptr;
    QLineEdit* txtLbsGrain = nullptr;
    QLabel* lblTargetExt = nullptr;
    std::array<QLabel*, 4> lblMashSteps{};
    QLineEdit* txtTime = nullptr;
    QLineEdit* txtTemp = nullptr;
    QLineEdit* txtInfusion = nullptr;
    // Volume words: sparge, kraeusening, infusion heading, total mash, initial boil, fermentation.
    std::array<QLabel*, 6> lblVol{};
    QPushButton* cmdAddMash = nullptr;
    QPushButton* cmdDeleteMash = nullptr;
    QTableView* lvMash = nullptr;
    QLineEdit* txtSpargeVol = nullptr;
    QLineEdit* txtSpargeTemp = nullptr;
    // Temperature words: sparge, pitching, mash step, mash gravity, fermentation gravity, reading.
    std::array<QLabel*, 6> lblTempUnits{};
    QLabel* lblMashVol = nullptr;
    QLineEdit* txtMashVol = nullptr;
    QLineEdit* txtMashGravity = nullptr;
    QLineEdit* txtMashTemp = nullptr;
    QLabel* lblAdjSG1 = nullptr;
    QLineEdit* txtInitVol = nullptr;
    QLabel* lblQualPts = nullptr;
    QLineEdit* txtBoilTime = nullptr;
    QLineEdit* txtKraeusenVol = nullptr;
    QLineEdit* txtFinalVol = nullptr;
    QLineEdit* txtFinalGravity = nullptr;
    QLineEdit* txtFGTemp = nullptr;
    QLabel* lblAdjSG2 = nullptr;
    QLineEdit* txtPitchTemp = nullptr;

    QGroupBox* fraFerment = nullptr;
    std::array<QLabel*, 4> lblRead{};
    QComboBox* cboFermType = nullptr;
    QLineEdit* txtReadDate = nullptr;
    QPushButton* cmdDate2 = nullptr;
    QLineEdit* txtReadTemp = nullptr;
    QLineEdit* txtReadGravity = nullptr;
    QLineEdit* txtReadNote = nullptr;
    QTableView* lvReading = nullptr;
    QPushButton* cmdToday = nullptr;
    QPushButton* cmdDelete = nullptr;

    QGroupBox* fraBottling = nullptr;
    QLineEdit* txtDateCond = nullptr;
    QPushButton* cmdDate3 = nullptr;
    QComboBox* cboAgedIn = nullptr;
    QComboBox* cboCondition = nullptr;
    QLineEdit* txtCondition = nullptr;
    QLabel* lblVolume = nullptr;
    std::array<QLineEdit*, 2> txtQtyProd{};
    std::array<QLineEdit*, 2> txtCapacity{};
    std::array<QComboBox*, 2> cboContainerUnits{};

    QCalendarWidget* monDate = nullptr;

    QString toolButtonImage(const QString& key) const;
    // The rows of the two lists: time, temperature, infusion; type, date,
    // temperature, gravity, note.
    const TextRows& mashRows() const { return doc_.mashRows(); }
    const TextRows& readingRows() const { return doc_.readingRows(); }

    // Unsaved work, asked about before the program ends.
    bool hasUnsavedWork() const override;
    MsgAnswer askToSaveWork() override;
    bool settleUnsavedWork(MsgAnswer answer) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmBatchLog();
    void buildMenus();
    void buildToolBar();
    void buildControls();
    void connectHandlers();
    void Form_Load();
    void resetMashEntry(bool enable);
    void resetReadingEntry(bool enable);
    // The entry line shows a row of its list (its changes are not handed back meanwhile).
    void showMashRow(int row);
    void showReadingRow(int row);
    // The box of a text of the log (a combo's line for the two combos).
    QLineEdit* boxOf(BatchField f) const;
    // A box changed by the user: its text goes to the document.
    void boxChanged(BatchField f, const QString& text);
    // What the document holds, shown.
    void showLog();
    void showText(BatchField f);
    void showResults();
    void showChangedState(bool changed);
    void showAgedInCaption();
    void reformatDateBox(QLineEdit* box, bool onlyWhenNotBlank);
    void writeReadingCell(ReadingColumn column, const QString& text);
    // The numbers a step's or a reading's box passed, shown by their texts.
    void writeMashCell(MashColumn column, std::optional<double> value, const QString& shown);
    void writeReadingNumber(ReadingColumn column, std::optional<double> value, const QString& shown);

    FormLife life_;
    // The document is held for the window's life: it may not be reset meanwhile.
    ProgramInstance<BatchLogDocument>::Hold docHold_;
    BatchLogDocument& doc_;
    bool loadingEntry = false;
    // While the window shows the document, its boxes' changes are not handed back.
    bool showing_ = false;
    int currentMashItem = -1;    // the row the mash entry line edits
    int currentReadingItem = -1; // the row the reading entry line edits
    QString calendarTag_;
};

} // namespace qv
