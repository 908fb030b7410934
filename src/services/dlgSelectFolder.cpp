/*
 * Runs a modal folder chooser with a volume box, a small tool bar and a tree that shows the open
 * folder below its ancestors and above its direct subfolders. openPath_ is the state the rest
 * follows: openFolder sets it once the folder has passed the checks, and refreshDir1 redraws the
 * label and tree from it. Volume changes, double clicks, Enter and Up One Level go through
 * openFolder, so a folder that fails leaves the previous one standing. Save copies openPath_ into
 * selected_, reject clears it, and showModal returns it after exec has ended.
 */
#include "services/dlgSelectFolder.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "services/SelectFolder.h"
#include "services/ShowHelp.h"
#include "kit/UiToolBar.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "services/Global.h"
#include "platform/Platform.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace qv;

namespace {

// Each tree item carries its full path under this role, because its text shows just the last part
// of the path.
constexpr int kPathRole = Qt::UserRole;

// Where the directory list stands when the start folder cannot be opened.
QString defaultFolder()
{
    const QString home = QDir::homePath();
    return QFileInfo(home).isDir() ? normalFolderPath(home) : QStringLiteral("/");
}

// On Unix, listing a folder takes read permission and entering it takes execute permission, so
// both are required.
bool canOpen(const QString& path)
{
    const QFileInfo fi(path);
    return !path.isEmpty() && fi.isDir() && fi.isReadable() && fi.isExecutable();
}

// The position in the list of the volume that holds a folder (longest root).
int volumeIndexOf(const QComboBox* drives, const QString& folder)
{
    // The first entry stands when no root holds the folder.
    int best = 0;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives->count(); ++i) {
        const QString root = drives->itemData(i).toString();
        // The added slash keeps root /mnt/data from claiming /mnt/database. "/" needs its own
        // test, since with a slash added it would become "//" and match no ordinary path. For
        // /mnt/data/x, both "/" (length 1) and /mnt/data (length 9) hold, and the longer one wins.
        const bool holds = folder == root || root == QLatin1String("/") || folder.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

} // namespace

dlgSelectFolder::dlgSelectFolder(const FolderRequest& request, QWidget* owner)
    : QDialog(owner), request_(request), life_(this, QStringLiteral("dlgSelectFolder"), QString(), PlacementKeys::None, false, FormOwner::Caller)
{
    setWindowTitle(QStringLiteral("Select Folder"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblTarget = new QLabel(QStringLiteral("Save To:"), this);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    // The root goes in twice, as the text shown and as the data that volumeIndexOf and
    // Drive1_Change read back.
    for (const QString& root : volumeRoots()) Drive1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), root, root);

    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setIconSize(QSize(16, 16));
    const struct {
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;
        std::function<void()> handler;
    } tools[] = {
        {"Up1Level", "Up One Level", QStyle::SP_FileDialogToParent,
         [this] {
             // A parent equal to the open folder means there is nothing above it, so the tree is
             // not rebuilt.
             const QString parent = parentFolder(openPath_);
             if (parent != openPath_) openFolder(parent);
         }},
        {"MakeFolder", "New Folder", QStyle::SP_FileDialogNewFolder,
         [this] {
             const auto name = platform::prompt().input(QStringLiteral("Enter Folder Name:"),
                                                        QStringLiteral("New Folder"), QStringLiteral("New Folder"));
             // A cancelled prompt gives no value and a cleared one gives an empty name; both leave
             // the disk untouched.
             if (!name || name->isEmpty()) return;
             // A folder that could not be made on disk is told as a failed
             // write is; Retry makes it anew. A name refused is not.
             bool made = false;
             runWithRetry(
                 [&] {
                     // Each attempt starts with a fresh error code, while made lives outside the
                     // lambda so that the last attempt's result is known after the retries.
                     int err = errNone;
                     made = makeNewFolder(openPath_, *name, &err);
                     return err;
                 },
                 *name, QStringLiteral("dlgSelectFolder!MakeFolder"));
             // The new folder only joins the list; the open folder stays as it was.
             if (made) refreshDir1();
         }},
    };
    for (const auto& b : tools) {
        const QString key = QString::fromLatin1(b.key);
        addToolButton(tbMain, key, style()->standardIcon(b.icon), QString::fromLatin1(b.tip), toolButtons_, b.handler)
            ->setObjectName(key);
    }

    lblPath = new QLabel(this);
    lblPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblPath->setWordWrap(true);

    Dir1 = new QTreeWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setHeaderHidden(true);
    Dir1->setRootIsDecorated(false);
    Dir1->setItemsExpandable(false);
    Dir1->setExpandsOnDoubleClick(false);
    Dir1->setIndentation(14);
    // The list always stands unfolded; expand arrows would only mislead.
    Dir1->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; }"));
    // The filter sees the tree's key presses before the tree does, which lets eventFilter take
    // Enter for opening a folder.
    Dir1->installEventFilter(this);
    connect(Dir1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { Dir1_DblClick(item); });

    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    connect(cmdSave, &QPushButton::clicked, this, &dlgSelectFolder::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgSelectFolder::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &dlgSelectFolder::cmdHelp_Click);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &dlgSelectFolder::cmdHelp_Click);

    auto* driveRow = new QHBoxLayout;
    driveRow->addWidget(Drive1, 1);
    driveRow->addWidget(tbMain);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTarget);
    layout->addLayout(driveRow);
    layout->addWidget(lblPath);
    layout->addWidget(Dir1, 1);
    layout->addLayout(buttons);
    resize(440, 400);

    // Form_Load needs the controls built above. The volume box is connected after it, so choosing
    // the first volume does not count as a change by the user.
    Form_Load();
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this](int) { Drive1_Change(); });
    // Enter presses only the real default button.
    onlyDefaultButtonTakesEnter(this);
    plainTextLabels(this);
}

dlgSelectFolder::~dlgSelectFolder() = default;

// The result of exec is not needed: an empty selected_ already tells that the dialog was left
// without a folder.
QString dlgSelectFolder::showModal(QWidget* owner, const FolderRequest& request)
{
    dlgSelectFolder dlg(request, owner);
    dlg.exec();
    return dlg.selectedFolder();
}

void dlgSelectFolder::Form_Load()
{
    selected_.clear();
    const QString fallback = defaultFolder();
    {
        // Form_Load is public and may run again once Drive1 is connected. Without the blocker,
        // setting the index would then run Drive1_Change and open the volume's root.
        const QSignalBlocker block(Drive1);
        Drive1->setCurrentIndex(volumeIndexOf(Drive1, fallback));
    }
    // Gives Drive1_Change an entry to go back to if the very first change of volume fails.
    lastDriveIndex = static_cast<qint16>(Drive1->currentIndex());
    // A start folder that is empty, gone or unreadable makes openFolder return false without
    // changing anything, and the fallback is tried next.
    if (!openFolder(request_.startFolder)) openFolder(fallback);

    // For a folderMode other than 0 or 1, the constructor's "Save To:" and "Save" remain.
    if (request_.folderMode == 0) {
        lblTarget->setText(QStringLiteral("Save To:"));
        cmdSave->setText(QStringLiteral("Save To"));
    } else if (request_.folderMode == 1) {
        lblTarget->setText(QStringLiteral("Read From:"));
        cmdSave->setText(QStringLiteral("Read From"));
    }
    setWindowTitle(request_.folderCaption.isEmpty() ? QStringLiteral("Select Folder") : request_.folderCaption);
}

void dlgSelectFolder::Drive1_Change()
{
    // Retry runs the condition again and so tries the same volume once more; the other answers
    // give up. On success the loop body is never entered.
    while (!openFolder(Drive1->currentData().toString())) {
        const MsgAnswer answer = platform::prompt().message(QStringLiteral("Drive Not Ready"), MsgButtons::AbortRetryIgnore,
                                                            MsgIcon::None, QStringLiteral("Error"));
        if (answer == MsgAnswer::Retry) continue;
        // Back to the drive that opened last; the list still shows its folder.
        const QSignalBlocker block(Drive1);
        // Signals are held here because the restored index would otherwise run this handler again
        // and replace the open folder with the volume's root.
        Drive1->setCurrentIndex(lastDriveIndex);
        break;
    }
    // After a success this stores the new entry. After giving up it stores the one just restored:
    // from entry 0, a failed change to 2 ends with 0 again.
    lastDriveIndex = static_cast<qint16>(Drive1->currentIndex());
}

void dlgSelectFolder::tbMain_ButtonClick(const QString& key) { clickToolButton(toolButtons_, key); }

void dlgSelectFolder::cmdSave_Click()
{
    // accept ends the exec loop in showModal, which then reads selected_.
    selected_ = openPath_;
    accept();
}

void dlgSelectFolder::cmdCancel_Click() { reject(); }

void dlgSelectFolder::reject()
{
    // Cancel, Escape and the close box all arrive here, so a folder saved in an earlier run of the
    // same dialog cannot be returned by mistake.
    selected_.clear();
    QDialog::reject();
}

void dlgSelectFolder::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcSelectFolder); }

void dlgSelectFolder::Dir1_DblClick(QTreeWidgetItem* item)
{
    if (!item) return;
    // A folder removed meanwhile just drops out of the list.
    if (!openFolder(item->data(0, kPathRole).toString())) refreshDir1();
}

bool dlgSelectFolder::openFolder(const QString& path)
{
    // The path is normalized before it is stored, because eventFilter compares openPath_ as text
    // with the paths held by the items.
    const QString folder = normalFolderPath(path);
    if (!canOpen(folder)) return false;
    openPath_ = folder;
    refreshDir1();
    return true;
}

void dlgSelectFolder::refreshDir1()
{
    // This deletes all the items, so pointers to them are dead afterwards. Dir1_DblClick therefore
    // passes on the path, not the item.
    Dir1->clear();
    lblPath->setText(openPath_);
    if (openPath_.isEmpty()) return;

    // The open folder with the folders above it, then its subfolders.
    QStringList chain{openPath_};
    // Walks upward and puts each parent in front: /srv/data/x gives "/", "/srv", "/srv/data",
    // "/srv/data/x". The comparison with the parent ends the loop if a path cannot be shortened
    // further.
    while (!QDir(chain.first()).isRoot()) {
        const QString up = parentFolder(chain.first());
        if (up == chain.first()) break;
        chain.prepend(up);
    }
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* parent = nullptr;
    // Each folder becomes the child of the one before. The chain holds at least openPath_, so
    // parent is not null after the loop and stands for the open folder.
    for (const QString& folder : chain) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Dir1);
        // A root has an empty file name, so its path is shown instead.
        item->setText(0, QDir(folder).isRoot() ? folder : QFileInfo(folder).fileName());
        item->setIcon(0, openIcon);
        item->setData(0, kPathRole, folder);
        parent = item;
    }
    // The open folder is what Save returns, whatever is highlighted: set it apart.
    QFont bold = parent->font(0);
    bold.setBold(true);
    parent->setFont(0, bold);
    // Without QDir::Hidden in the filter, hidden folders are left out. Sorting ignores case and
    // follows the user's locale.
    const QFileInfoList subfolders = QDir(openPath_).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo& fi : subfolders) {
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, fi.fileName());
        item->setIcon(0, closedIcon);
        item->setData(0, kPathRole, normalFolderPath(fi.absoluteFilePath()));
    }
    // Needed after each rebuild, since new items start folded and the user cannot unfold them.
    Dir1->expandAll();
    // With the open folder current, a further Enter goes to the default button instead of opening
    // something.
    Dir1->setCurrentItem(parent);
    Dir1->scrollToItem(parent);
}

bool dlgSelectFolder::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a highlighted folder opens it; on the open folder it reaches the default button.
    if (watched == Dir1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QTreeWidgetItem* item = Dir1->currentItem();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && item &&
            item->data(0, kPathRole).toString() != openPath_) {
            // The item may be deleted by this call and must not be used after it. Returning true
            // keeps the key from also pressing the default button.
            Dir1_DblClick(item);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
