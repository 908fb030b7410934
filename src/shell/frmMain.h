#pragma once
#include <functional>
// The main window: menus, tool bar and status bar, and the encyclopedia
// browser (topic tabs with five trees, the Also See and Search panels, Go Back
// and the topic page). Closing it ends the program (UiProgramEnd.h).
#include "shell/Encyclopedia.h"
#include "kit/UiForm.h"

#include <QMap>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // Loads everything the program needs for the whole run, in its fixed order.
    void Form_Load();

    // Shows the topic at a topic position (the record's offset in Quin.enc plus 1).
    void loadTopicText(qint64 offset, bool addToHistory, const bool& flagAlsoSee);
    void searchForPhrase(const QString& phrase);

    bool topicFileOpen() const { return topicReader_.isOpen(); }

    // Imports the recipe file named by the arguments of a start into the
    // library, as at start-up (nothing for arguments that name no file).
    void importCommandLineFile(const QStringList& args);
    // A second start handed over its arguments: come to the front (given
    // back, should the window have been hidden) and import the file they
    // name, selected in the recipe list.
    void acceptHandOver(const QStringList& args);
    // Shows the window again, in front; one whose native window another
    // program destroyed gets a new one.
    void bringBack(bool windowLost = false);

    // The check for a newer version, when due: asked in the background once
    // the main window shows; the answer is shown when it comes.
    void runUpdateCheck();
    bool updateCheckRunning() const;
    // Runs the call once the window has been painted for the first time
    // (queued, in the order given; at once, queued, when it has been): work
    // the user does not see waits until the window is on screen.
    void afterFirstPaint(std::function<void()> call);

    // Menus.
    QMenu* mnuFile = nullptr;
    QAction* mnuFileBackupDB = nullptr;
    QAction* mnuFileRestoreDB = nullptr;
    QAction* mnuFileProperties = nullptr;
    QAction* mnuFilePageSetup = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuViewToolbar = nullptr;
    QAction* mnuViewStatusBar = nullptr;
    QAction* mnuViewRecipeList = nullptr;
    QAction* mnuViewInventory = nullptr;
    QAction* mnuViewBeerStyles = nullptr;
    QAction* mnuViewShoppingList = nullptr;
    QAction* mnuViewTessarolind = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuHelpSearch = nullptr;
    QAction* mnuHelpAbout = nullptr;

    QToolBar* tbToolBar = nullptr;
    QMap<QString, QAction*> toolButtons; // by key
    QStatusBar* sbStatusBar = nullptr;
    QLabel* sbPanels[3] = {nullptr, nullptr, nullptr};

    // The encyclopedia browser.
    QTabWidget* tabTopics = nullptr;
    std::array<QTreeWidget*, 5> tvwTopics{}; // All Topics, Mini-Books, History, Also See, Search
    QWidget* picAlsoSee = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblAlsoSeeTopic = nullptr;
    QString lblAlsoSeeTopicTag = QStringLiteral("0");
    QPushButton* cmdAlsoSee = nullptr;
    QWidget* picSearch = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdClear = nullptr;
    QLabel* lblSearch = nullptr;
    QPushButton* cmdGoBack = nullptr;
    QLabel* lblTitle = nullptr;
    QString lblTitleTag;
    QTextBrowser* webTopic = nullptr;

    // The page shown and what belongs to it.
    QString topicPage;
    QString photoFiles[3];
    int alsoSeeCount = 0;
    QTreeWidgetItem* currentHistoryNode = nullptr;
    QString currentTab;

    // Handlers.
    void mnuFileBackupDB_Click();
    void mnuFileRestoreDB_Click();
    void mnuFileProperties_Click();
    void mnuFilePageSetup_Click();
    void mnuFilePrint_Click();
    void mnuFileExit_Click();
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuViewRecipeList_Click();
    void mnuViewBeerStyles_Click();
    void mnuViewInventory_Click();
    void mnuViewShoppingList_Click();
    void mnuViewTessarolind_Click();
    void mnuHelpContents_Click();
    void mnuHelpIndex_Click();
    void mnuHelpSearch_Click();
    void mnuHelpAbout_Click();
    void tbToolBar_ButtonClick(const QString& key);
    void tabTopics_Click();
    void tvwTopics_Collapse(int index, QTreeWidgetItem* node);
    void tvwTopics_Expand(int index, QTreeWidgetItem* node);
    void tvwTopics_NodeClick(int index, QTreeWidgetItem* node);
    void cmdGoBack_Click();
    void cmdAlsoSee_Click();
    void lblAlsoSeeTopic_Click();
    void cmdSearch_Click();
    void cmdClear_Click();
    void txtSearch_KeyPress(int& KeyAscii);
    void webTopic_DocumentComplete();

    // Node data of the topic trees.
    static QString nodeTag(const QTreeWidgetItem* node);
    static QString nodeKey(const QTreeWidgetItem* node);
    static QString nodeImage(const QTreeWidgetItem* node);
    static void setNodeImage(QTreeWidgetItem* node, const QString& image);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildBrowser();
    void loadEncyclopediaTopics();
    void loadMiniBooks();
    void loadAlsoSeeList();
    void showBookPage(QTreeWidgetItem* node);
    void navigateTopic();
    bool updateCheckRunning_ = false;
    void refreshStatusClock();
    QTreeWidgetItem* addNode(QTreeWidget* tree, QTreeWidgetItem* parent, int at, const enc::TopicNode& node);

    FormLife life_;
    enc::FieldReader topicReader_;
    bool topicFileDamaged_ = false; // told once; the mini-books do not blame their file for it
    QSplitter* splitter_ = nullptr;
    bool painted_ = false;
    QList<std::function<void()>> afterPaint_;
    bool pageWaiting_ = false;
};

// The one main window, created by the start procedure.
inline QPointer<frmMain> mainForm;

} // namespace qv
