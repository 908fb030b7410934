/*
 * Builds the main window and runs the brewing encyclopedia in it: five topic trees on tabs at the
 * left, the page being read at the right. The constructor makes only the widgets; Form_Load then
 * opens the topic file, loads tables and settings, fills the trees and shows a first page. A topic
 * node carries a file position in its tag, which loadTopicText turns into a title, a page and,
 * where asked, a history entry and an Also See list. The topic reader is shared state: after a
 * topic is read it stands at the titles of its related topics, so a read made in between must put
 * it back.
 */
#include "shell/frmMain.h"
#include "kit/UiNumericBox.h"
#include "kit/UiFileText.h"
#include "kit/UiLayout.h"
#include "kit/UiToolBar.h"
#include "kit/UiShowWindow.h"
#include "shell/AppIdentity.h"
#include "services/Global.h"
#include "preferences/UiLabelProgram.h"
#include "services/QtDrawTarget.h"
#include "services/ShowHelp.h"
#include "shell/StartUp.h"
#include "kit/UiArtwork.h"
#include "shell/UiDatabaseBackup.h"
#include "shell/UiProgramEnd.h"
#include "kit/UiMenuKeys.h"
#include "shell/UiUpdateCheck.h"
#include "shell/frmAbout.h"
#include "recipe/HopsUtilization.h"
#include "calculators/frmHopsUtilization.h"
#include "common/AppInfo.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "inventory/Inventory.h"
#include "inventory/frmInventory.h"
#include "inventory/ShoppingList.h"
#include "inventory/frmShoppingLst.h"
#include "library/RecipeLibrary.h"
#include "library/frmRecipeList.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "preferences/frmProperties.h"
#include "recipe/RecipeDocument.h"
#include "styles/BeerStyles.h"
#include "styles/frmBeerStyles.h"

#include <QCloseEvent>
#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace qv {

namespace {
// Each tree item keeps three strings in column 0 beside its text: the tag (for a topic, its
// position in the topic file), the key and the name of its image. The roles must stay distinct, or
// one string would overwrite another.
constexpr int kTagRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kHistoryLimit = 100;

// These strings are stored as tab data, not shown. The captions hold an ampersand for the access
// key, so "&Search" would not compare equal to "Search".
const QString kAllTopics = QStringLiteral("All Topics");
const QString kMiniBooks = QStringLiteral("Mini-Books");
const QString kHistory = QStringLiteral("History");
const QString kAlsoSee = QStringLiteral("Also See");
const QString kSearch = QStringLiteral("Search");
} // namespace

// ---- node data ---------------------------------------------------------------

QString frmMain::nodeTag(const QTreeWidgetItem* node) { return node ? node->data(0, kTagRole).toString() : QString(); }
// Like the other two readers, gives an empty string for a null node, so callers need not test
// first.
QString frmMain::nodeKey(const QTreeWidgetItem* node) { return node ? node->data(0, kKeyRole).toString() : QString(); }
QString frmMain::nodeImage(const QTreeWidgetItem* node) { return node ? node->data(0, kImageRole).toString() : QString(); }

// Sets the stored name and the icon together. The name is read back when a topic is copied into
// another tree, so changing only the icon would give the copy the old picture.
void frmMain::setNodeImage(QTreeWidgetItem* node, const QString& image)
{
    node->setData(0, kImageRole, image);
    node->setIcon(0, art::nodeIcon(image));
}

// Adds a node with its whole subtree and returns the new item, which the tree or the parent item
// then owns. The position counts only for top-level items: -1 appends and 0 puts the item first,
// as the history does. With a parent given, the item goes after its last child.
QTreeWidgetItem* frmMain::addNode(QTreeWidget* tree, QTreeWidgetItem* parent, int at, const enc::TopicNode& node)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, node.text);
    item->setData(0, kTagRole, node.tag);
    item->setData(0, kKeyRole, node.key);
    setNodeImage(item, node.image);
    if (parent)
        parent->addChild(item);
    else if (at < 0)
        tree->addTopLevelItem(item);
    else
        tree->insertTopLevelItem(at, item);
    // Children go under the item just attached, so the recursion keeps their order at any depth.
    for (const enc::TopicNode& child : node.children) addNode(tree, item, -1, child);
    return item;
}

// ---- construction --------------------------------------------------------------

frmMain::frmMain() : life_(this, QStringLiteral("frmMain"), QStringLiteral("Settings"), PlacementKeys::All, false)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(programTitle());
    setWindowIcon(art::programIcon());
    // The menus come first: the toolbar copies the state of their actions, and the standard keys
    // below are given to those same actions.
    buildMenus();
    buildToolBar();
    buildStatusBar();
    buildBrowser();
    giveMenuKeysPriority(this);
    // F1 opens the window's help page.
    addHelpKey(this, hcMain);
    // The standard keys of the commands, shown in the menus.
    giveStandardKey(mnuFileExit, QKeySequence::Quit);
    giveStandardKey(mnuFilePrint, QKeySequence::Print);
    plainTextLabels(this);
}

frmMain::~frmMain()
{
    // Covers a window destroyed without an accepted close; after an accepted one, closeEvent has
    // made the same call already.
    topicReader_.close();
}

void frmMain::buildMenus()
{
    // Makes one menu entry and ties it to its handler. An entry given no handler stays visible but
    // disabled.
    auto item = [this](QMenu* menu, const QString& text, void (frmMain::*handler)() = nullptr) {
        QAction* a = menu->addAction(text);
        if (handler) connect(a, &QAction::triggered, this, handler);
        else a->setEnabled(false); // arrives with its own part of the program
        return a;
    };
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFileBackupDB = item(mnuFile, QStringLiteral("&Backup All Databases"), &frmMain::mnuFileBackupDB_Click);
    mnuFileRestoreDB = item(mnuFile, QStringLiteral("&Restore All Databases"), &frmMain::mnuFileRestoreDB_Click);
    mnuFile->addSeparator();
    mnuFileProperties = item(mnuFile, QStringLiteral("Propert&ies"), &frmMain::mnuFileProperties_Click);
    mnuFile->addSeparator();
    mnuFilePageSetup = item(mnuFile, QStringLiteral("Page Set&up..."), &frmMain::mnuFilePageSetup_Click);
    mnuFilePrint = item(mnuFile, QStringLiteral("&Print..."), &frmMain::mnuFilePrint_Click);
    mnuFile->addSeparator();
    mnuFileExit = item(mnuFile, QStringLiteral("E&xit"), &frmMain::mnuFileExit_Click);

    mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuViewToolbar = item(mnuView, QStringLiteral("&Toolbar"), &frmMain::mnuViewToolbar_Click);
    mnuViewToolbar->setCheckable(true);
    mnuViewToolbar->setChecked(true);
    mnuViewStatusBar = item(mnuView, QStringLiteral("Status &Bar"), &frmMain::mnuViewStatusBar_Click);
    mnuViewStatusBar->setCheckable(true);
    mnuViewStatusBar->setChecked(true);
    mnuView->addSeparator();
    mnuViewRecipeList = item(mnuView, QStringLiteral("&Recipe List"), &frmMain::mnuViewRecipeList_Click);
    mnuViewInventory = item(mnuView, QStringLiteral("&Inventory"), &frmMain::mnuViewInventory_Click);
    mnuViewBeerStyles = item(mnuView, QStringLiteral("Beer St&yles"), &frmMain::mnuViewBeerStyles_Click);
    mnuViewShoppingList = item(mnuView, QStringLiteral("&Shopping List"), &frmMain::mnuViewShoppingList_Click);
    mnuView->addSeparator();
    mnuViewTessarolind = item(mnuView, QStringLiteral("Run Tess&arolind"), &frmMain::mnuViewTessarolind_Click);
    // Stays off until Form_Load has read the settings; from then on ActivateTessarolind decides,
    // there and after the Properties window.
    mnuViewTessarolind->setEnabled(false);

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpContents = item(mnuHelp, QStringLiteral("&Contents..."), &frmMain::mnuHelpContents_Click);
    mnuHelpIndex = item(mnuHelp, QStringLiteral("&Index..."), &frmMain::mnuHelpIndex_Click);
    mnuHelpSearch = item(mnuHelp, QStringLiteral("&Search for Help On..."), &frmMain::mnuHelpSearch_Click);
    mnuHelp->addSeparator();
    mnuHelpAbout = item(mnuHelp, QStringLiteral("&About "), &frmMain::mnuHelpAbout_Click);
}

void frmMain::buildToolBar()
{
    tbToolBar = addWindowToolBar(this, QStringLiteral("Toolbar"), 28);
    tbToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Each button runs the menu command it stands for.
    const struct {
        const char* key;
        const char* tip;
        const char* caption;
        QAction* command;
    } buttons[] = {
        {"Print", "Print Current Topic", "Print", mnuFilePrint},
        {"Recipes", "Show the List of Recipes", "Recipes", mnuViewRecipeList},
        {"Inventory", "Show the Brewing Inventory", "Inventory", mnuViewInventory},
        {"Styles", "Show the Beer Styles", "Styles", mnuViewBeerStyles},
        {"Shopping", "Show the Shopping List", "Shopping", mnuViewShoppingList},
        {"Help", "Show Quintavelo Help", "Help", mnuHelpContents},
    };
    // The row's action pointers are copied into the lambdas, because the table itself is gone when
    // this method returns while the buttons go on using them.
    for (const auto& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* a = addToolButton(tbToolBar, key, art::toolIcon(key), QString::fromLatin1(b.tip), toolButtons,
                                   [command = b.command] { runCommand(command); }, QString::fromLatin1(b.caption));
        // A button is usable exactly when the command it stands for is.
        a->setEnabled(b.command->isEnabled());
        // The changed signal comes for other changes of the command too; copying the enabled state
        // again then does no harm. The link runs one way, so a command has to be enabled or
        // disabled through its menu action, not through its button.
        connect(b.command, &QAction::changed, a, [a, command = b.command] { a->setEnabled(command->isEnabled()); });
        if (key == QLatin1String("Print")) tbToolBar->addSeparator();
    }
}

void frmMain::buildStatusBar()
{
    sbStatusBar = statusBar();
    sbStatusBar->setSizeGripEnabled(true);
    sbPanels[0] = new QLabel(QStringLiteral("Status"), this);
    sbPanels[1] = new QLabel(this);
    sbPanels[2] = new QLabel(this);
    sbStatusBar->addWidget(sbPanels[0], 1);
    // Panels 1 and 2 hold the date and the time. Added as permanent widgets, they sit at the right
    // and are not covered by temporary status messages; panel 0 takes the remaining width.
    for (int i = 1; i < 3; ++i) {
        sbPanels[i]->setFrameShape(QFrame::StyledPanel);
        sbPanels[i]->setFrameShadow(QFrame::Sunken);
        sbPanels[i]->setAlignment(Qt::AlignCenter);
        sbPanels[i]->setMinimumWidth(twipsToPixels(1400, this));
        sbStatusBar->addPermanentWidget(sbPanels[i]);
    }
    // Filled once by hand, since the timer first fires after a full second and the panels would be
    // blank until then.
    refreshStatusClock();
    // The date and time panels keep themselves current.
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &frmMain::refreshStatusClock);
    clock->start(1000);
}

void frmMain::refreshStatusClock()
{
    // One reading of the clock serves both panels, so around midnight the date and the time still
    // belong together.
    const QDateTime now = QDateTime::currentDateTime();
    sbPanels[1]->setText(formatShortDate(now.date()));
    sbPanels[2]->setText(formatTime(now.time()));
}

void frmMain::buildBrowser()
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter_ = splitter;
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);

    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(6, 6, 2, 6);
    tabTopics = new QTabWidget(left);
    tabTopics->setObjectName(QStringLiteral("tabTopics"));
    tabTopics->setUsesScrollButtons(true);
    tabTopics->setDocumentMode(false);
    leftLayout->addWidget(tabTopics, 1);

    // The index of a tree is also the index of its tab, and the rest of the class relies on it: 0
    // all topics, 1 mini-books, 2 history, 3 Also See, 4 search. Reordering the tabs means
    // changing those numbers as well.
    for (int i = 0; i < 5; ++i) {
        auto* tree = new QTreeWidget;
        tree->setObjectName(QStringLiteral("tvwTopics%1").arg(i));
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        tree->setIconSize(QSize(20, 20));
        tree->setUniformRowHeights(true);
        tree->setIndentation(16);
        tvwTopics[i] = tree;
        // Both signals lead to the same handler so that the keyboard opens topics as the mouse
        // does. A double click can therefore run it more than once; loadTopicText then finds the
        // title already at the top of the history and adds no second entry.
        connect(tree, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem* node) { tvwTopics_NodeClick(i, node); });
        connect(tree, &QTreeWidget::itemActivated, this, [this, i](QTreeWidgetItem* node) { tvwTopics_NodeClick(i, node); });
        connect(tree, &QTreeWidget::itemExpanded, this, [this, i](QTreeWidgetItem* node) { tvwTopics_Expand(i, node); });
        connect(tree, &QTreeWidget::itemCollapsed, this, [this, i](QTreeWidgetItem* node) { tvwTopics_Collapse(i, node); });
    }

    // The Also See panel.
    picAlsoSee = new QWidget;
    auto* alsoLayout = new QGridLayout(picAlsoSee);
    alsoLayout->setContentsMargins(2, 2, 2, 4);
    Label2 = new QLabel(QStringLiteral("Original Topic:"), picAlsoSee);
    lblAlsoSeeTopic = new QLabel(QStringLiteral("Topic Title"), picAlsoSee);
    lblAlsoSeeTopic->setTextFormat(Qt::PlainText);
    lblAlsoSeeTopic->setWordWrap(true);
    lblAlsoSeeTopic->setCursor(Qt::PointingHandCursor);
    lblAlsoSeeTopic->setStyleSheet(QStringLiteral("color: palette(link); text-decoration: underline;"));
    // A plain label has no click signal, so eventFilter turns the mouse release on it into
    // lblAlsoSeeTopic_Click.
    lblAlsoSeeTopic->installEventFilter(this);
    cmdAlsoSee = new QPushButton(QStringLiteral("Refresh Also See..."), picAlsoSee);
    alsoLayout->addWidget(Label2, 0, 0);
    alsoLayout->addWidget(lblAlsoSeeTopic, 1, 0, 1, 2);
    alsoLayout->addWidget(cmdAlsoSee, 2, 0, 1, 2);
    connect(cmdAlsoSee, &QPushButton::clicked, this, &frmMain::cmdAlsoSee_Click);

    // The Search panel.
    picSearch = new QWidget;
    auto* searchLayout = new QGridLayout(picSearch);
    searchLayout->setContentsMargins(2, 2, 2, 4);
    Label1 = new QLabel(QStringLiteral("Enter search phrase:"), picSearch);
    txtSearch = new QLineEdit(picSearch);
    holdText(txtSearch);
    // A text to look for in the encyclopedia, never saved: it takes any letter.
    holdsAnyText(txtSearch);
    // Lets eventFilter see Enter and Tab before the box handles them, so that both start the
    // search.
    txtSearch->installEventFilter(this);
    cmdSearch = new QPushButton(QStringLiteral("Search..."), picSearch);
    cmdClear = new QPushButton(QStringLiteral("Clear"), picSearch);
    lblSearch = new QLabel(QStringLiteral("Searching..."), picSearch);
    searchLayout->addWidget(Label1, 0, 0, 1, 2);
    searchLayout->addWidget(txtSearch, 1, 0, 1, 2);
    searchLayout->addWidget(cmdSearch, 2, 0);
    searchLayout->addWidget(cmdClear, 2, 1);
    searchLayout->addWidget(lblSearch, 3, 0, 1, 2);
    connect(cmdSearch, &QPushButton::clicked, this, &frmMain::cmdSearch_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmMain::cmdClear_Click);

    const struct {
        const QString& key;
        const char* caption;
        const char* tip;
        QWidget* panel;
    } tabs[] = {
        {kAllTopics, "&All Topics", "Shows all the brewing topics in the encyclopedia", nullptr},
        {kMiniBooks, "&Mini-Books", "Shows collections of topics organized into books", nullptr},
        {kHistory, "&History", "Shows brewing topics you have looked at this session", nullptr},
        {kAlsoSee, "A&lso See", "Identifies other related brewing topics", picAlsoSee},
        {kSearch, "&Search", "Allows you to search the encyclopedia", picSearch},
    };
    // A page gets its panel, if the table names one, above its tree. The tree takes all the spare
    // height.
    for (int i = 0; i < 5; ++i) {
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        pageLayout->setSpacing(4);
        if (tabs[i].panel) pageLayout->addWidget(tabs[i].panel);
        pageLayout->addWidget(tvwTopics[i], 1);
        const int at = tabTopics->addTab(page, QString::fromLatin1(tabs[i].caption));
        tabTopics->setTabToolTip(at, QString::fromLatin1(tabs[i].tip));
        // tabTopics_Click recognises the Search tab by this value, which stays the same when a
        // caption is changed, as loadTopicText does with the Also See caption.
        tabTopics->tabBar()->setTabData(at, tabs[i].key);
    }
    tabTopics->tabBar()->setExpanding(false);

    cmdGoBack = new QPushButton(QStringLiteral("&Go Back"), left);
    // There is nothing to go back to until the history holds an entry older than the current one;
    // loadTopicText switches the button on then.
    cmdGoBack->setEnabled(false);
    connect(cmdGoBack, &QPushButton::clicked, this, &frmMain::cmdGoBack_Click);
    leftLayout->addWidget(cmdGoBack);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(2, 6, 6, 6);
    rightLayout->setSpacing(4);
    lblTitle = new QLabel(QStringLiteral("Topic Title"), right);
    lblTitle->setTextFormat(Qt::PlainText);
    QFont tf = lblTitle->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.25);
    lblTitle->setFont(tf);
    lblTitle->setContentsMargins(6, 2, 6, 2);
    rightLayout->addWidget(lblTitle);
    webTopic = new QTextBrowser(right);
    webTopic->setObjectName(QStringLiteral("webTopic"));
    // Without this the browser would load a clicked link itself and lose the article. The handler
    // below passes on web addresses, and links of other schemes do nothing.
    webTopic->setOpenLinks(false);
    webTopic->document()->setDocumentMargin(12);
    connect(webTopic, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        // Links in an article lead out to the web; they never replace the page.
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            platform::launcher().openUrl(url.toString());
    });
    rightLayout->addWidget(webTopic, 1);

    splitter->addWidget(left);
    splitter->addWidget(right);
    // When the window is resized the topic page takes the change, and the tree column keeps its
    // width as far as the minimum sizes allow.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    left->setMinimumWidth(twipsToPixels(2400, this));
    // The topic page stays readable however the splitter is dragged.
    right->setMinimumWidth(twipsToPixels(4500, this));
    setMinimumSize(twipsToPixels(7800, this), twipsToPixels(5400, this));

    // Connected last: a tab widget reports a current tab as soon as its first page is added, and
    // the handler is not meant to run while the tabs are still being built.
    connect(tabTopics, &QTabWidget::currentChanged, this, [this] { tabTopics_Click(); });
}

// ---- load --------------------------------------------------------------------------

void frmMain::Form_Load()
{
    // 1. Placement: by default 500 twips in from the top left, 1000 twips smaller than the screen.
    QRect screenTwips(0, 0, 12000, 9000);
    // With no screen reported the 12000 by 9000 above stays, and the default placement below
    // becomes 11000 by 8000 twips at 500, 500.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        screenTwips = QRect(0, 0, pixelsToTwips(s->geometry().width(), this), pixelsToTwips(s->geometry().height(), this));
    life_.restorePlacement(QRect(500, 500, screenTwips.width() - 1000, screenTwips.height() - 1000));
    // The browser's column is wide enough for the five tab captions side by side.
    ensurePolished();
    // The style and font must be applied before the tab bar is measured, or its size hint could be
    // that of another font.
    tabTopics->ensurePolished();
    const int leftWidth = qMax(twipsToPixels(3825, this), tabTopics->tabBar()->sizeHint().width() + 24);
    // The wider of the fixed minimum and the tab bar plus 24 pixels wins. For a window 1280 wide
    // and a bar of 400, with the fixed value below that, the split is 424 and 856. The lower bound
    // of 1 keeps the second size positive when the window is narrower than the column.
    splitter_->setSizes({leftWidth, qMax(1, width() - leftWidth)});

    // 2. The Also See and Search panels live on their own tabs and show only there.

    // 3. From here on a failure is reported and the step tried again.
    const QString topicPath = enc::topicFilePath();
    const QString proc = QStringLiteral("frmMain!Form_Load");
    // A statement returns an error number, with 0 for success; steps that return nothing are
    // wrapped to return 0. The lambda holds references to the locals of this method, so it must
    // not be kept beyond it.
    auto retry = [&](const std::function<int()>& statement) {
        return runReportingRetry(statement, topicPath, proc);
    };

    // 4. The topic file stays open until the program ends. Without it the
    // encyclopedia stays empty, but the recipes and tools are still there.
    const bool haveTopics = runReferenceRetry([&] { return topicReader_.open(topicPath); }, topicPath, proc) == errNone;

    retry([] {
        initMeasureTables();
        return 0;
    });
    retry([] { return initInventoryTables(); });
    retry([] {
        loadSettings();
        return 0;
    });
    // The order matters: the mini-books are put together from the topics already standing in the
    // first tree.
    if (haveTopics) {
        loadEncyclopediaTopics();
        loadMiniBooks();
    }
    // A data folder without style files starts from the shipped initial database.
    runWithRetryOnFiles(
        [](QString& failedFile) {
            int err = 0;
            BeerStyles::installInitialStyles(paths::initialDataFolder(), paths::dataFolder(), &err, &failedFile);
            return err;
        },
        proc);
    // Comes after the initial style files have been installed, so that a new data folder has its
    // styles at the first start.
    BeerStyles::LoadBeerStyles();
    // The style browser is built when it is first asked for, not here: the start shows only the main window.
    retry([] { return LoadHopsUtilization(); });

    // The settings were loaded above; read any earlier, this would not reflect the user's choice.
    mnuViewTessarolind->setEnabled(defaultSettings.ActivateTessarolind == 1);
    currentRecipe().recReset();
    // The recipe library is there from the start; its tree is read when first used.
    recipeLibrary();
    currentTab = QStringLiteral("1");

    // The first topic is shown as an opening page without going into the history, so Go Back stays
    // disabled. With no topics loaded the tree is empty and this is skipped.
    if (QTreeWidgetItem* first = tvwTopics[0]->topLevelItem(0)) {
        const bool flagAlsoSee = true;
        loadTopicText(enc::tagValue(nodeTag(first)), false, flagAlsoSee);
    }

    // A recipe file named on the command line becomes a new recipe of the library.
    if (!commandLinePath(commandLineArgs).isEmpty()) importCommandLineFile(commandLineArgs);

    // The start ends on the Mini-Books tab. The change of tab runs tabTopics_Click, which moves
    // currentTab from "1" to "2".
    tabTopics->setCurrentIndex(1);
}

// Serves both the start of the program and acceptHandOver. Both callers first make sure that the
// arguments hold a path; this method does not test for an empty one.
void frmMain::importCommandLineFile(const QStringList& args)
{
    const QString topicPath = enc::topicFilePath();
    const QString proc = QStringLiteral("frmMain!Form_Load");
    auto retry = [&](const std::function<int()>& statement) {
        return runReportingRetry(statement, topicPath, proc);
    };
    frmRecipeList* list = frmRecipeList::instance();
    // Shown before the file is looked at, so the recipe list is there whether the import works or
    // not.
    list->show();
    const QString path = commandLinePath(args);
    // A file that is not there (moved, or a mistyped path) is told; the list stays up.
    if (!fileExists(path) || !QFileInfo(path).isFile()) {
        platform::prompt().message(QStringLiteral("Recipe File Not Found:\n\n    ") + QDir::toNativeSeparators(path),
                                   MsgButtons::OK, MsgIcon::Exclamation, programTitle());
        return;
    }
    QFile file(path);
    // Only the opening is tried again. If it still fails in the end, the error has been through
    // runReportingRetry and nothing is imported.
    if (retry([&] { return file.open(QIODevice::ReadOnly) ? errNone : openErrorNumber(path, false); }) != errNone)
        return;
    // A file that stops part-way (too many ingredients, a boil time that is
    // no number) is told of and stored as read, as the list's Import does: a
    // bad file never ends the program. Read beside the recipe window's
    // recipe, which stays as it is.
    const ImportOutcome imported = recipeLibrary().importRecipe(file, QFileInfo(path).fileName());
    file.close();
    // A file that is not a recipe exchange file gives its message and adds nothing.
    if (imported != ImportOutcome::NotRecognized) list->tvRecipes_Click();
}

void frmMain::acceptHandOver(const QStringList& args)
{
    // The running program comes to the front; a file named is imported as at start-up.
    bringBack();
    // No file named: coming to the front was all that was asked.
    const QString path = commandLinePath(args);
    if (path.isEmpty()) return;
    // The start that handed it over has ended: a file that is not there is told here.
    importCommandLineFile(args);
    // Bringing the main window back has put it in front, so the recipe list has to be raised after
    // the import to end up on top of it.
    if (frmRecipeList* list = findForm<frmRecipeList>()) {
        list->raise();
        list->activateWindow();
        list->setFocus();
    }
}

void frmMain::runUpdateCheck()
{
    // The program never waits on the network: the answer is shown when it
    // comes, and a check still waiting ends with the window.
    if (updateCheckRunning_) return;
    // The result says whether a check was really started; the callback clears the flag when that
    // check is over. The callback must not run before this call returns true, or the assignment
    // would set the flag again and block later checks.
    updateCheckRunning_ = update::checkForUpdate(this, [this] { updateCheckRunning_ = false; });
}

bool frmMain::updateCheckRunning() const { return updateCheckRunning_; }

void frmMain::loadEncyclopediaTopics()
{
    // Also notes in topicFileDamaged_ whether the topic file was found damaged, which
    // loadMiniBooks needs afterwards.
    const QList<enc::TopicNode> nodes = enc::loadTopicIndex(topicReader_, enc::indexFilePath(), &topicFileDamaged_);
    for (const enc::TopicNode& n : nodes) addNode(tvwTopics[0], nullptr, -1, n);
}

void frmMain::loadMiniBooks()
{
    // A flat copy of the first tree, in its order, from which the books' chapters take their image
    // and tag.
    QList<enc::TopicNode> topics;
    for (int i = 0; i < tvwTopics[0]->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = tvwTopics[0]->topLevelItem(i);
        topics.append(enc::TopicNode{it->text(0), nodeKey(it), nodeImage(it), nodeTag(it), {}});
    }
    const QList<enc::TopicNode> books = enc::loadMiniBookTree(topics, enc::miniBookFilePath(), !topicFileDamaged_);
    for (const enc::TopicNode& b : books) addNode(tvwTopics[1], nullptr, -1, b);
}

// ---- topic page --------------------------------------------------------------------

void frmMain::loadTopicText(qint64 offset, bool addToHistory, const bool& flagAlsoSee)
{
    const enc::TopicRecord topic = enc::readTopicRecord(topicReader_, offset);
    lblTitle->setText(topic.title);
    // Set before the history and the Also See list are handled, because both store this text as
    // the position of the topic.
    lblTitleTag = QString::number(offset);
    lblTitle->repaint();

    // Slots 1 and 2 are used. A topic with fewer photos leaves an empty name there, so no photo of
    // the previous topic remains.
    photoFiles[1] = topic.photos.size() > 0 ? topic.photos[0].file : QString();
    photoFiles[2] = topic.photos.size() > 1 ? topic.photos[1].file : QString();
    topicPage = enc::buildTopicPage(topic, paths::programFolder());
    navigateTopic();

    QTreeWidget* history = tvwTopics[2];
    // New entries go in at row 0, so the history runs from newest to oldest. Reading the same
    // topic twice in a row keeps one entry; reading it again after another topic adds a second
    // one.
    if (addToHistory) {
        QTreeWidgetItem* newest = history->topLevelItem(0);
        if (newest && newest->text(0) == topic.title) {
            currentHistoryNode = newest;
        } else {
            const QString image = topic.photoCount < 1 ? enc::imgLeaf : enc::imgPhoto;
            // At the limit of 100 entries, the 101st goes in at row 0 and the loop below deletes
            // the item that has moved to row 100.
            currentHistoryNode = addNode(history, nullptr, 0, enc::TopicNode{topic.title, QString(), image, lblTitleTag, {}});
            // The oldest entry leaves; the new one is the current entry, so nothing refers to it.
            while (history->topLevelItemCount() > kHistoryLimit)
                delete history->takeTopLevelItem(history->topLevelItemCount() - 1);
        }
    }
    // The oldest entry is the last row. The button is off when the current entry has that row's
    // title, the same test cmdGoBack_Click makes before it moves.
    if (currentHistoryNode && history->topLevelItemCount() > 0)
        cmdGoBack->setEnabled(currentHistoryNode->text(0) !=
                              history->topLevelItem(history->topLevelItemCount() - 1)->text(0));

    // From here on this is the number of related titles still unread in the topic file, not just a
    // total; loadAlsoSeeList counts it down to 0.
    alsoSeeCount = static_cast<int>(topic.relatedCount);
    cmdAlsoSee->setEnabled(alsoSeeCount > 0);
    // A topic picked from the Also See list itself comes with false: the list stays as it is for
    // further choices, and the enabled Refresh button can rebuild it for the new topic.
    if (flagAlsoSee) {
        if (alsoSeeCount < 1) {
            tabTopics->setTabText(3, QStringLiteral("  A&lso See"));
            tvwTopics[3]->clear();
            lblAlsoSeeTopic->setText(QString());
            lblAlsoSeeTopicTag = QStringLiteral("0");
        } else {
            // The asterisk marks the tab as having related topics, so the reader need not open it
            // to find out.
            tabTopics->setTabText(3, QStringLiteral("* A&lso See"));
            loadAlsoSeeList();
        }
    }
}

void frmMain::navigateTopic()
{
    // The page goes in once the browser is ready; by then it is the newest page.
    // Before the window's first paint it waits for that paint: laying it out
    // would only hold back the window's first appearance.
    if (!painted_) {
        // One waiting call is enough however many topics are loaded before the first paint,
        // because it reads topicPage only when it runs.
        if (!pageWaiting_) afterFirstPaint([this] { webTopic_DocumentComplete(); });
        pageWaiting_ = true;
        return;
    }
    QMetaObject::invokeMethod(this, &frmMain::webTopic_DocumentComplete, Qt::QueuedConnection);
}

// Runs a call once the window has been painted. Even afterwards the call is queued rather than
// made directly, so callers can count on it running after they have returned to the event loop.
void frmMain::afterFirstPaint(std::function<void()> call)
{
    if (painted_)
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    else
        afterPaint_.append(std::move(call));
}

bool frmMain::event(QEvent* e)
{
    if (e->type() == QEvent::Paint && !painted_) {
        // Set before the calls are queued, so that work they ask for through afterFirstPaint is
        // queued in its turn and not added to a list that is no longer looked at.
        painted_ = true;
        // Queued: they run once the whole window is out.
        for (std::function<void()>& call : afterPaint_) QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
        // The functions have been moved out, so the entries left behind are of no use.
        afterPaint_.clear();
    }
    return QMainWindow::event(e);
}

// Reads topicPage at the time it runs. If two topics are chosen quickly, both queued calls show
// the second one.
void frmMain::webTopic_DocumentComplete() { webTopic->setHtml(topicPage); }

// Reads the related titles one after another from where loadTopicText left the reader, and lists
// those found among all topics. It can do so once for a loaded topic, since the reader has then
// moved past them; the count of 0 and the disabled button keep a second run from reading on.
void frmMain::loadAlsoSeeList()
{
    tvwTopics[3]->clear();
    while (alsoSeeCount > 0) {
        bool ok = false;
        const QString title = enc::readRelatedTitle(topicReader_, &ok).toLower();
        // A damaged record: list what could be read.
        if (!ok) {
            alsoSeeCount = 0;
            break;
        }
        for (int i = 0; i < tvwTopics[0]->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* t = tvwTopics[0]->topLevelItem(i);
            // Both sides are in lower case, so a difference in capitals does not matter. The first
            // match is taken; a title without a match is left out but still counts as read.
            if (t->text(0).toLower() == title) {
                addNode(tvwTopics[3], nullptr, -1, enc::TopicNode{t->text(0), QString(), nodeImage(t), nodeTag(t), {}});
                break;
            }
        }
        --alsoSeeCount;
    }
    lblAlsoSeeTopic->setText(lblTitle->text());
    lblAlsoSeeTopicTag = lblTitleTag;
    // Must come after the list is built, because loadTopicText has enabled the button just before
    // calling this method.
    cmdAlsoSee->setEnabled(false);
}

void frmMain::showBookPage(QTreeWidgetItem* node)
{
    lblTitle->setText(node->text(0));
    // A book page has no position in the topic file; 0 is the value that other methods take as no
    // topic.
    lblTitleTag = QStringLiteral("0");
    QStringList chapters;
    for (int i = 0; i < node->childCount(); ++i) chapters.append(node->child(i)->text(0));
    // The first character of the tag is dropped and the rest passed on with the chapter titles in
    // tree order. An empty result leaves the page text as it was.
    const std::optional<QString> page = enc::buildBookPage(lblTitle->text(), nodeTag(node).mid(1), chapters);
    if (!page) return;
    topicPage = *page;
    navigateTopic();
}

// ---- browser events ----------------------------------------------------------------

void frmMain::tabTopics_Click()
{
    // Tabs count from 0 but currentTab from 1: the Search tab, at index 4, is kept as "5".
    const int newIndex = tabTopics->currentIndex() + 1;
    if (QString::number(newIndex) == currentTab) return;
    // Each tab's tree and panel live on its own page, so the switch shows and hides them.
    if (tabTopics->tabBar()->tabData(newIndex - 1).toString() == kSearch) {
        // Clears the result of the last search, and the first time the "Searching..." the label
        // was made with; the found topics stay listed.
        lblSearch->clear();
        txtSearch->setFocus();
    }
    currentTab = QString::number(newIndex);
}

void frmMain::tvwTopics_Collapse(int, QTreeWidgetItem* node) { setNodeImage(node, enc::imgClosedBook); }

void frmMain::tvwTopics_Expand(int, QTreeWidgetItem* node) { setNodeImage(node, enc::imgOpenBook); }

// Opens the clicked node: a position above 0 is a topic, anything else a book. Where the click
// came from decides the rest: all topics, mini-books and search add to the history and rebuild
// Also See, the history tree only rebuilds Also See, and the Also See tree only adds to the
// history.
void frmMain::tvwTopics_NodeClick(int index, QTreeWidgetItem* node)
{
    if (!node) return;
    const qint64 position = enc::tagValue(nodeTag(node));
    if (position <= 0) {
        showBookPage(node);
        return;
    }
    // Set before loading, because loadTopicText decides from this node whether Go Back is
    // available.
    if (index == 2) currentHistoryNode = node;
    const bool flagAlsoSee = index != 3;
    loadTopicText(position, index != 2, flagAlsoSee);
}

// Moves one row down, to the topic read before. After A, B and C the rows are C, B, A: from C the
// first click shows B, the second shows A, and the button is then disabled.
void frmMain::cmdGoBack_Click()
{
    QTreeWidget* history = tvwTopics[2];
    const int count = history->topLevelItemCount();
    if (!currentHistoryNode || count == 0) return;
    if (currentHistoryNode->text(0) == history->topLevelItem(count - 1)->text(0)) return;
    QTreeWidgetItem* older = history->topLevelItem(history->indexOfTopLevelItem(currentHistoryNode) + 1);
    if (!older) return;
    currentHistoryNode = older;
    const bool flagAlsoSee = true;
    loadTopicText(enc::tagValue(nodeTag(older)), false, flagAlsoSee);
}

void frmMain::cmdAlsoSee_Click() { loadAlsoSeeList(); }

void frmMain::lblAlsoSeeTopic_Click()
{
    // The label holds the topic the list was made for, which may no longer be the page shown.
    // Going back to it rebuilds the list but adds nothing to the history.
    const qint64 position = enc::tagValue(lblAlsoSeeTopicTag);
    // No listed topic yet: there is nothing to go back to.
    if (position <= 0) return;
    const bool flagAlsoSee = true;
    loadTopicText(position, false, flagAlsoSee);
}

void frmMain::cmdSearch_Click()
{
    if (txtSearch->text().isEmpty())
        platform::prompt().message(QStringLiteral("Nothing Entered for Searching"), MsgButtons::OK, MsgIcon::None,
                                   QStringLiteral("Topic Search"));
    else
        searchForPhrase(txtSearch->text());
    // Selects the phrase, up to 100 characters, so that the next typing replaces it.
    txtSearch->setSelection(0, 100);
    txtSearch->setFocus();
}

void frmMain::cmdClear_Click()
{
    txtSearch->clear();
    lblSearch->clear();
    tvwTopics[4]->clear();
    txtSearch->setFocus();
}

void frmMain::searchForPhrase(const QString& Phrase)
{
    lblSearch->setText(QStringLiteral("Searching..."));
    tvwTopics[4]->clear();
    // The search runs to its end inside this method, so the emptied list is painted now and old
    // hits do not stand there meanwhile.
    tvwTopics[4]->repaint();
    // One position for each top-level row, in row order, with none left out: a hit names its place
    // in this list, and that number is used below as the row in the first tree.
    QList<qint64> positions;
    for (int i = 0; i < tvwTopics[0]->topLevelItemCount(); ++i)
        positions.append(enc::tagValue(nodeTag(tvwTopics[0]->topLevelItem(i))));
    // The search puts the reader back: an Also See listing may be waiting at its place.
    const QList<enc::SearchHit> hits = enc::searchTopics(topicReader_, positions, Phrase);
    for (const enc::SearchHit& hit : hits) {
        const QTreeWidgetItem* node = tvwTopics[0]->topLevelItem(hit.index);
        addNode(tvwTopics[4], nullptr, -1, enc::TopicNode{hit.title, QString(), nodeImage(node), nodeTag(node), {}});
    }
    lblSearch->setText(hits.isEmpty() ? QStringLiteral("None Found")
                                      : strInt(static_cast<int>(hits.size())) + QStringLiteral(" Found"));
}

// Enter (13) and Tab (9) start the search. Setting the code to 0 tells eventFilter that the key
// has been used up.
void frmMain::txtSearch_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13 || KeyAscii == 9) {
        KeyAscii = 0;
        cmdSearch_Click();
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The event is used up here, so the label itself does not see the release.
    if (watched == lblAlsoSeeTopic && event->type() == QEvent::MouseButtonRelease) {
        lblAlsoSeeTopic_Click();
        return true;
    }
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter both become 13, Tab becomes 9 and other keys -1, which go
        // on to the text box untouched.
        int keyAscii = key == Qt::Key_Return || key == Qt::Key_Enter ? 13 : key == Qt::Key_Tab ? 9 : -1;
        if (keyAscii > 0) {
            txtSearch_KeyPress(keyAscii);
            // Stops the key here. Otherwise Tab would go on to move the focus away from the box,
            // where cmdSearch_Click has just put it.
            if (keyAscii == 0) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- commands ----------------------------------------------------------------------

void frmMain::mnuFileExit_Click() { close(); }

void frmMain::mnuViewToolbar_Click() { tbToolBar->setVisible(mnuViewToolbar->isChecked()); }

void frmMain::mnuViewStatusBar_Click() { sbStatusBar->setVisible(mnuViewStatusBar->isChecked()); }

void frmMain::mnuViewTessarolind_Click() { startLabelProgram(); }

// The qv:: is needed: inside the class the plain name would find this method and not the function
// of the same name in the namespace.
void frmMain::mnuFileBackupDB_Click() { qv::mnuFileBackupDB_Click(this); }

void frmMain::mnuFileRestoreDB_Click() { qv::mnuFileRestoreDB_Click(this); }

void frmMain::mnuFileProperties_Click()
{
    frmProperties::showModal(this);
    // The window is modal, so the settings are final when it returns, and the menu entry can
    // follow them without a restart.
    mnuViewTessarolind->setEnabled(defaultSettings.ActivateTessarolind == 1);
}

void frmMain::mnuFilePageSetup_Click()
{
    // The choices apply to every later print run; nothing else is read back.
    runPageSetup(this);
}

void frmMain::mnuFilePrint_Click()
{
    // The page as shown goes straight to the default printer, without a dialog
    // (a run into a PDF file first asks for the file).
    bool cancelled = false;
    // A null printer alone does not tell why there is none: the flag separates a run the user
    // called off, which ends silently, from a missing printer, which gets a message.
    const std::unique_ptr<QPrinter> printer = printerForPrintRun(&cancelled);
    const QString title = QStringLiteral("Print Topic");
    if (cancelled) return;
    if (!printer) {
        platform::prompt().message(QStringLiteral("Unable to Print Topic. No printer is installed."), MsgButtons::OK,
                                   MsgIcon::Exclamation, title);
        return;
    }
    printer->setDocName(lblTitle->text());
    webTopic->print(printer.get());
    if (printer->printerState() == QPrinter::Error)
        platform::prompt().message(QStringLiteral("Unable to Print Topic. The printer reported an error."),
                                   MsgButtons::OK, MsgIcon::Exclamation, title);
}

void frmMain::mnuViewBeerStyles_Click()
{
    frmBeerStyles* browser = frmBeerStyles::instance();
    showActivated(browser);
}

void frmMain::mnuViewInventory_Click() { frmInventory::instance()->showWindow(); }

void frmMain::mnuViewShoppingList_Click() { frmShoppingLst::instance()->showWindow(); }

void frmMain::mnuViewRecipeList_Click()
{
    frmRecipeList* list = frmRecipeList::instance();
    showActivated(list);
}

void frmMain::mnuHelpContents_Click() { showHelpContext(paths::helpFilePath(), hcMain); }

void frmMain::mnuHelpIndex_Click() { showHelpIndex(paths::helpFilePath()); }

void frmMain::mnuHelpSearch_Click() { showHelpSearch(paths::helpFilePath()); }

void frmMain::mnuHelpAbout_Click()
{
    // Nothing comes back from the box: it opens over the main window and the
    // command returns at once.
    auto* about = new frmAbout(this);
    // The box has the main window as parent and would otherwise stay in memory until that window
    // goes, with one more added at each use of the command.
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

void frmMain::tbToolBar_ButtonClick(const QString& key)
{
    // A button that is not available (disabled, as its command is) does nothing.
    clickToolButton(toolButtons, key);
}

// ---- shutdown ----------------------------------------------------------------------

void frmMain::closeEvent(QCloseEvent* e)
{
    // Its close is the program's end, which decides whether it comes now.
    if (!programEnd::mainWindowCloses()) {
        e->ignore();
        return;
    }
    life_.finishClose(e);
    topicReader_.close();
}

// Brings the window to the front, also when it is minimised. The flag says that the native window
// was lost and has to be made anew. Once the program has ended nothing happens.
void frmMain::bringBack(bool windowLost)
{
    if (programEnd::ended()) return;
    if (windowLost) {
        // Its native window is gone: a new one is made as the window shows again.
        if (QWindow* native = windowHandle()) native->destroy();
        // Qt still takes the window for visible; hiding it makes the showing below a real one that
        // creates the native window again.
        hide();
    }
    if (isMinimized()) showNormal();
    showActivated(this);
}

} // namespace qv
