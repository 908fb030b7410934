/*
 * Shows a Qt help file in a window with contents, index and search beside the page. Requests
 * arrive through the installed viewer, which passes them to the window's show functions; these
 * first call openHelpFile(), which prepares a cached collection and builds the tabs, then choose a
 * page and bring the window up. The engine, the tabs and the remembered file name belong together:
 * they are replaced as a set, and the engine stays null until a file has been opened. Page changes
 * go through openUrl(), which keeps the contents tree in step.
 */
#include "shell/frmHelp.h"
#include "kit/UiNumericBox.h"
#include "kit/UiFileText.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentItem>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace qv {

namespace {

// Both names are part of every page address, and a help file with another namespace is refused
// when it is to be registered.
const QString kNamespace = QStringLiteral("quintavelo2.help");
const QString kFolder = QStringLiteral("doc");

// Empty means that no folder was set and the user's cache folder is used.
QString& collectionFolderSetting()
{
    static QString folder;
    return folder;
}

// What identifies the help file that the collection was made from; when the
// program ships a newer one the collection and its search index are made anew.
QString helpFileStamp(const QString& helpFile)
{
    // Path, size and time of change joined by bars, such as /a/b.qch|1000|1700000000000. A
    // difference in one of them is enough for a rebuild.
    const QFileInfo fi(helpFile);
    return fi.absoluteFilePath() + QLatin1Char('|') + QString::number(fi.size()) + QLatin1Char('|') +
           QString::number(fi.lastModified().toMSecsSinceEpoch());
}

} // namespace

QVariant HelpPageBrowser::loadResource(int type, const QUrl& name)
{
    if (engine_ && name.scheme() == QLatin1String("qthelp")) {
        const QByteArray data = engine_->fileData(name);
        // Pages and style sheets are handed over as text read as UTF-8; images and the rest stay
        // bytes.
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(data);
        return data;
    }
    return QTextBrowser::loadResource(type, name);
}

frmHelp::frmHelp() : QWidget(nullptr), life_(this, QStringLiteral("frmHelp"), QString(), PlacementKeys::None, true)
{
    setWindowTitle(QStringLiteral("Quintavelo 2 Help"));
    // Its boxes look for text in the help, and save none.
    holdsAnyText(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    splitter = new QSplitter(Qt::Horizontal, this);
    tabNavigation = new QTabWidget(splitter);
    txtPage = new HelpPageBrowser(splitter);
    // A click then only sends anchorClicked, and the handler below decides where the link leads.
    // Links of other schemes do nothing.
    txtPage->setOpenLinks(false);
    connect(txtPage, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Links between pages stay in the window; a web address goes to the browser.
        const QUrl target = txtPage->source().resolved(url);
        if (target.scheme() == QLatin1String("qthelp")) openUrl(target);
        else if (target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https"))
            platform::launcher().openUrl(target.toString());
    });
    splitter->addWidget(tabNavigation);
    splitter->addWidget(txtPage);
    // The navigation keeps its width when the window grows; the page takes the gain.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);
    resize(900, 560);
    splitter->setSizes({260, 640});
    // Escape and the Close key, as in every tool window.
    closeOnEscape(this, [this] { close(); });
    addCloseKey(this, nullptr);
    plainTextLabels(this);
}

frmHelp::~frmHelp() = default;

// Takes effect when a help file is next opened anew; the file already open keeps its collection.
void frmHelp::setCollectionFolder(const QString& folder) { collectionFolderSetting() = folder; }

QString frmHelp::collectionFolder()
{
    if (!collectionFolderSetting().isEmpty()) return collectionFolderSetting();
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help");
}

QUrl frmHelp::pageUrl(const QString& page)
{
    return QUrl(QStringLiteral("qthelp://%1/%2/%3").arg(kNamespace, kFolder, page));
}

QUrl frmHelp::currentPage() const { return txtPage->source(); }

int frmHelp::currentTab() const { return tabNavigation->currentIndex(); }

// Returns at once when this file is already open. Otherwise the old navigation is taken down
// before the new file is tried, so after a failure the window has no tabs and no engine.
bool frmHelp::openHelpFile(const QString& helpFile)
{
    if (engine_ && helpFile_ == helpFile) return true;

    // Drop the navigation of another help file first.
    tabNavigation->clear();
    // clear() takes the pages out of the tab widget without deleting them. They go before the
    // engine, whose models they show.
    delete contentsTab_;
    delete indexTab_;
    delete searchTab_;
    contentsTab_ = indexTab_ = searchTab_ = nullptr;
    // The page view must let go of the engine before it is deleted, or loadResource() would read
    // from a dead object.
    txtPage->setEngine(nullptr);
    delete engine_;
    engine_ = nullptr;
    helpFile_.clear();

    const QString folder = collectionFolder();
    const QString stampFile = folder + QStringLiteral("/help.stamp");
    const QString stamp = helpFileStamp(helpFile);
    QFile sf(stampFile);
    // A missing or unreadable stamp counts as different, so the cache is then built again.
    const bool same = sf.open(QIODevice::ReadOnly) && QString::fromUtf8(sf.readAll()) == stamp;
    sf.close();
    // The whole folder goes, search index included, and is made again for the collection file and
    // the stamp.
    if (!same) QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    auto* engine = new QHelpEngine(folder + QStringLiteral("/Quintavelo2.qhc"), this);
    // The collection is the program's own, so it may register the help file.
    engine->setReadOnly(false);
    bool ok = engine->setupData();
    // With a cache that was kept, the namespace is already registered, and both registration and
    // indexing are skipped.
    if (ok && !engine->registeredDocumentations().contains(kNamespace)) {
        ok = QHelpEngineCore::namespaceName(helpFile) == kNamespace && engine->registerDocumentation(helpFile);
        if (ok) {
            // Set up a second time so that the engine takes in the documentation just registered.
            engine->setupData();
            engine->searchEngine()->reindexDocumentation();
        }
    }
    if (!ok) {
        delete engine;
        // Nothing half made is left behind, so the next attempt starts from an empty folder.
        QDir(folder).removeRecursively();
        return false;
    }
    // A cache stamp: a failed write only means the next start rebuilds the cache.
    saveWholeFile(stampFile, stamp.toUtf8());

    // Stored only after success. After a failure the file name stays empty, so asking for the same
    // file tries again.
    engine_ = engine;
    helpFile_ = helpFile;
    txtPage->setEngine(engine_);

    // Contents.
    contentsTab_ = engine_->contentWidget();
    connect(engine_->contentWidget(), &QHelpContentWidget::linkActivated, this, &frmHelp::openUrl);
    // The contents are read in the background. A page opened before they are ready finds no entry,
    // so the selection is made once more when they arrive.
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this,
            [this] { selectInContents(txtPage->source()); });
    tabNavigation->addTab(contentsTab_, QStringLiteral("&Contents"));

    // Index: a word typed narrows the list; Enter or a click opens the page.
    indexTab_ = new QWidget;
    auto* il = new QVBoxLayout(indexTab_);
    il->setContentsMargins(4, 4, 4, 4);
    il->addWidget(new QLabel(QStringLiteral("&Look for:"), indexTab_));
    txtIndexFilter_ = new QLineEdit(indexTab_);
    holdText(txtIndexFilter_);
    // Item 0 is the label added above; as its buddy, the box gets the focus from the label's
    // Alt+L.
    static_cast<QLabel*>(il->itemAt(0)->widget())->setBuddy(txtIndexFilter_);
    il->addWidget(txtIndexFilter_);
    QHelpIndexWidget* index = engine_->indexWidget();
    il->addWidget(index);
    connect(txtIndexFilter_, &QLineEdit::textChanged, index, [index](const QString& text) { index->filterIndices(text); });
    connect(txtIndexFilter_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link, const QString&) { openUrl(link.url); });
    // A keyword that leads to several pages opens the first of them, without a question.
    connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink>& links, const QString&) {
        if (!links.isEmpty()) openUrl(links.first().url);
    });
    tabNavigation->addTab(indexTab_, QStringLiteral("&Index"));

    // Search over the words of every page.
    searchTab_ = new QWidget;
    auto* sl = new QVBoxLayout(searchTab_);
    sl->setContentsMargins(4, 4, 4, 4);
    QHelpSearchEngine* search = engine_->searchEngine();
    sl->addWidget(search->queryWidget());
    sl->addWidget(search->resultWidget(), 1);
    connect(search->queryWidget(), &QHelpSearchQueryWidget::search, this, &frmHelp::runSearch);
    connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this, &frmHelp::openUrl);
    tabNavigation->addTab(searchTab_, QStringLiteral("&Search"));
    return true;
}

void frmHelp::runSearch()
{
    if (engine_) engine_->searchEngine()->search(engine_->searchEngine()->queryWidget()->searchInput());
}

// Without an open help file or with an invalid address the current page stays.
void frmHelp::openUrl(const QUrl& url)
{
    if (!engine_ || !url.isValid()) return;
    txtPage->setSource(url);
    selectInContents(url);
}

void frmHelp::selectInContents(const QUrl& url)
{
    if (!engine_ || !url.isValid()) return;
    // A section may lead to the same page as its first entry: the entry is the
    // one to show, so the deepest item of the page wins.
    QHelpContentModel* model = engine_->contentModel();
    QModelIndex best;
    // Starts below the top level's 0 so that a top entry can match. If a section at depth 0 and
    // its entry at depth 1 share the page, the entry replaces the section; at equal depth the
    // first one found stays.
    int bestDepth = -1;
    const std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex at = model->index(r, 0, parent);
            const QHelpContentItem* item = model->contentItemAt(at);
            if (item && item->url() == url && depth > bestDepth) {
                best = at;
                bestDepth = depth;
            }
            walk(at, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    // A page that is not in the contents leaves the selection as it was.
    if (!best.isValid()) return;
    QHelpContentWidget* contents = engine_->contentWidget();
    // The sections above are opened from the inside out, or the selected entry could stay hidden
    // in a closed one.
    for (QModelIndex p = best.parent(); p.isValid(); p = p.parent()) contents->expand(p);
    contents->setCurrentIndex(best);
}

void frmHelp::bringUp()
{
    // Asked for from a modal dialog (its Help button, F1), the help belongs to
    // that dialog while it is up: the user can read and use it while the
    // dialog waits, and it stays above the dialog.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this && modal->windowHandle()) {
        // Called for its effect: it creates the native window, without which windowHandle() can be
        // null before the first show.
        winId();
        if (QWindow* own = windowHandle(); own && own->transientParent() != modal->windowHandle())
            own->setTransientParent(modal->windowHandle());
    }
    // show() alone would leave a minimized window minimized.
    if (isMinimized()) showNormal();
    else show();
    keepOnScreen(this);
    raise();
    activateWindow();
}

bool frmHelp::showPage(const QString& helpFile, const QString& page)
{
    if (!openHelpFile(helpFile)) return false;
    // The tab exists only after openHelpFile() has succeeded, so that call has to come first.
    tabNavigation->setCurrentWidget(contentsTab_);
    openUrl(pageUrl(page));
    bringUp();
    return true;
}

bool frmHelp::showIndex(const QString& helpFile)
{
    if (!openHelpFile(helpFile)) return false;
    // A page being read stays open; only an empty view gets the contents page.
    if (txtPage->source().isEmpty()) openUrl(pageUrl(helpContentsPage()));
    tabNavigation->setCurrentWidget(indexTab_);
    bringUp();
    txtIndexFilter_->setFocus();
    // The earlier word is selected, so that typing replaces it.
    txtIndexFilter_->selectAll();
    return true;
}

bool frmHelp::showSearch(const QString& helpFile)
{
    if (!openHelpFile(helpFile)) return false;
    if (txtPage->source().isEmpty()) openUrl(pageUrl(helpContentsPage()));
    tabNavigation->setCurrentWidget(searchTab_);
    bringUp();
    engine_->searchEngine()->queryWidget()->setFocus();
    return true;
}

void frmHelp::closeEvent(QCloseEvent* e) { life_.finishClose(e); }

namespace {
// Fetches the window anew for every request instead of keeping a pointer to it. The results are
// dropped, so a help file that cannot be opened goes unreported here.
class HelpWindowViewer : public HelpViewer {
public:
    void showPage(const QString& helpFile, const QString& page) override
    {
        formInstance<frmHelp>()->showPage(helpFile, page);
    }
    void showIndex(const QString& helpFile) override { formInstance<frmHelp>()->showIndex(helpFile); }
    void showSearch(const QString& helpFile) override { formInstance<frmHelp>()->showSearch(helpFile); }
};
} // namespace

void installHelpWindow()
{
    // Static, because the platform is given only its address and the viewer must outlive this
    // call.
    static HelpWindowViewer viewer;
    platform::setHelpViewer(&viewer);
}

} // namespace qv
