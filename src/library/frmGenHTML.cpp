/*
 * Lets the user choose how a recipe is turned into a web page, then writes that page. The
 * constructor sets a starting state, connects the handlers and lets Form_Load put in the saved
 * choices, so the handlers bring dependent boxes into line. Generate asks for a target file,
 * copies the widgets into HtmlPageOptions and passes them with the recipe to generateHtmlPage,
 * whose bytes are then saved. However the dialog ends, Form_Unload stores the choices once for
 * next time, including the two folders where the file dialogs start.
 */
#include "kit/UiFileText.h"
#include "kit/UiForm.h"
#include "kit/UiNumericBox.h"
#include "kit/UiMenuKeys.h"
#include "library/frmGenHTML.h"
#include "services/ShowHelp.h"
#include "kit/UiLayout.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/DialogFolders.h"
#include "library/HtmlPage.h"
#include "platform/Platform.h"
#include "recipe/Recipes.h"
#include "services/Global.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Form_Load and Form_Unload both use this section and must also spell each key alike, or a saved
// choice is not found again.
const QString kSection = QStringLiteral("HTMLgen");

QCheckBox* check(const QString& text, QWidget* parent, const char* name)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Reads a list position from the settings, where the text may be missing or damaged. Anything but
// a whole number from 0 to count - 1 becomes 0, the first entry. With a count of 3, the text 2
// gives 2, while 3, -1, abc and an empty text give 0.
int storedIndex(const QString& text, int count)
{
    bool ok = false;
    const int i = text.trimmed().toInt(&ok);
    return ok && i >= 0 && i < count ? i : 0;
}

// Only 1, with blanks around it allowed, means ticked; 0, True and an empty text all read as
// unticked.
bool storedCheck(const QString& text) { return text.trimmed() == QLatin1String("1"); }

// Writes exactly the form that storedCheck reads back, so the two must change together.
QString checkText(const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

// The order is needed: widgets first, then a starting state set while no handler is connected,
// then the connections, and only then Form_Load, so that its changes reach the handlers.
frmGenHTML::frmGenHTML(const RecipeData& recipe, QWidget* owner) : QDialog(owner), recipe_(recipe)
{
    setObjectName(QStringLiteral("frmGenHTML"));
    setWindowTitle(QStringLiteral("Control HTML Generation"));
    buildControls();
    // Its texts are kept in the settings and written into a UTF-8 page, or
    // name files: any letter.
    holdsAnyText(this);
    // The rule of each check box holds from the start.
    chkTag->setChecked(true);
    chkReturn->setChecked(true);
    txtTag->setText(QStringLiteral("Top"));
    // These widgets belong to boxes that start unticked. toggled fires only on a change, so when
    // the saved value is also off no handler runs and this disabling is what holds. A saved 1
    // takes the box from off to on, and its handler enables them.
    for (QWidget* w : std::initializer_list<QWidget*>{txtBefore, cmdBefore, txtAddTitle, cboAddTitle, txtFTP, lblFTP,
                                                      txtAfter, cmdAfter})
        w->setEnabled(false);
    connect(chkTag, &QCheckBox::toggled, this, [this] { chkTag_Click(); });
    connect(chkBefore, &QCheckBox::toggled, this, [this] { chkBefore_Click(); });
    connect(chkAddTitle, &QCheckBox::toggled, this, [this] { chkAddTitle_Click(); });
    connect(chkDownload, &QCheckBox::toggled, this, [this] { chkDownload_Click(); });
    connect(chkAfter, &QCheckBox::toggled, this, [this] { chkAfter_Click(); });
    connect(cmdBefore, &QPushButton::clicked, this, [this] { cmdBefore_Click(); });
    connect(cmdAfter, &QPushButton::clicked, this, [this] { cmdAfter_Click(); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    // Must follow the connections. chkTag starts ticked, so a saved 0 makes chkTag_Click run and
    // switch off txtTag and chkReturn; loaded earlier, the tick would go but both would stay
    // enabled.
    Form_Load();
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcGenHTML);
    plainTextLabels(this);
}

// Covers a dialog destroyed without passing through done(). The child widgets still exist here,
// because QWidget deletes them later in its own destructor, so their values can still be read.
frmGenHTML::~frmGenHTML() { Form_Unload(); }

// Creates the widgets first and lays them out afterwards. Qt's default tab order follows creation,
// so moving a line in the first half can change the way the Tab key travels.
void frmGenHTML::buildControls()
{
    chkTag = check(QStringLiteral("HREF Tag"), this, "chkTag");
    txtTag = new QLineEdit(this);
    holdText(txtTag);

    // groupRow and groupGrid hand back a frame and the layout inside it. Widgets are made with the
    // frame as parent here and added to its layout further down.
    auto [fraBefore, before] = groupRow(QStringLiteral("Insert from File Before the Generated HTML..."), this);
    chkBefore = check(QStringLiteral("Before Recipe Title"), fraBefore, "chkBefore");
    txtBefore = new QLineEdit(fraBefore);
    holdText(txtBefore);
    cmdBefore = new QPushButton(QStringLiteral("Browse"), fraBefore);

    auto [fraTitle, title] = groupGrid(QStringLiteral("Control Recipe Title"), this);
    // The position in this list is what gets saved as Title Size and passed on as titleSize.
    // Reordering the entries would change the meaning of saved settings, and their number must
    // match the 3 in Form_Load.
    cboSize = chooseOnly(QStringLiteral("cboSize"), {QStringLiteral("Large"), QStringLiteral("Medium"), QStringLiteral("Small")},
                         fraTitle);
    chkAddTitle = check(QStringLiteral("Add Text to Title"), fraTitle, "chkAddTitle");
    txtAddTitle = new QLineEdit(fraTitle);
    holdText(txtAddTitle);
    // Same rule as for cboSize: 0 is Before Title, 1 is After Title, and the number of entries
    // matches the 2 in Form_Load.
    cboAddTitle =
        chooseOnly(QStringLiteral("cboAddTitle"), {QStringLiteral("Before Title"), QStringLiteral("After Title")}, fraTitle);

    auto [fraDownload, download] = groupGrid(QStringLiteral("Include Download Instructions and Costs"), this);
    chkDownload = check(QStringLiteral("Include \"Click here to Download\" code"), fraDownload, "chkDownload");
    lblFTP = new QLabel(QStringLiteral("FTP Directory"), fraDownload);
    txtFTP = new QLineEdit(fraDownload);
    holdText(txtFTP);
    chkCosts = check(QStringLiteral("Include Recipe Cost"), fraDownload, "chkCosts");

    auto [fraAfter, after] = groupGrid(QStringLiteral("Insert from File After the Generated HTML..."), this);
    chkAfter = check(QStringLiteral("After Recipe"), fraAfter, "chkAfter");
    txtAfter = new QLineEdit(fraAfter);
    holdText(txtAfter);
    cmdAfter = new QPushButton(QStringLiteral("Browse"), fraAfter);
    chkReturn = check(QStringLiteral("Include \"Return to Top of Recipe\" at Bottom"), fraAfter, "chkReturn");

    chkShortName = check(QStringLiteral("Generate Short Filename (filename.htm)"), this, "chkShortName");
    chkUnixName = check(QStringLiteral("Generate Unix-Compatible Filename"), this, "chkUnixName");
    cmdGenerate = new QPushButton(QStringLiteral("&Generate"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    // Marks the real default button that onlyDefaultButtonTakesEnter, called in the constructor,
    // is meant to leave in charge of Enter.
    cmdGenerate->setDefault(true);

    auto* anchor = new QHBoxLayout;
    anchor->addWidget(chkTag);
    anchor->addWidget(txtTag, 1);

    before->addWidget(chkBefore);
    before->addWidget(txtBefore, 1);
    before->addWidget(cmdBefore);

    title->addWidget(caption(QStringLiteral("Title Size"), fraTitle, Qt::AlignLeft | Qt::AlignVCenter), 0, 0);
    title->addWidget(cboSize, 0, 1);
    title->addWidget(chkAddTitle, 1, 0);
    title->addWidget(txtAddTitle, 1, 1);
    title->addWidget(cboAddTitle, 1, 2);
    title->setColumnStretch(1, 1);

    download->addWidget(chkDownload, 0, 0, 1, 2);
    download->addWidget(lblFTP, 1, 0);
    download->addWidget(txtFTP, 1, 1);
    download->addWidget(chkCosts, 2, 0, 1, 2);
    download->setColumnStretch(1, 1);

    after->addWidget(chkAfter, 0, 0);
    after->addWidget(txtAfter, 0, 1);
    after->addWidget(cmdAfter, 0, 2);
    after->addWidget(chkReturn, 1, 0, 1, 3);
    after->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdGenerate);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);

    // The greyed labels show where the generated parts fall between the user's own choices. They
    // hold no setting and feed nothing into the page.
    auto note = [this](const char* text) {
        auto* l = new QLabel(QLatin1String(text), this);
        l->setEnabled(false);
        return l;
    };
    auto* main = new QVBoxLayout(this);
    main->addLayout(anchor);
    main->addWidget(fraBefore);
    main->addWidget(fraTitle);
    main->addWidget(note("Automatically Generated HTML Code for the Recipe will go here..."));
    main->addWidget(fraDownload);
    main->addWidget(note("More Automatically Generated HTML Code for the Recipe will go here..."));
    main->addWidget(fraAfter);
    main->addWidget(chkShortName);
    main->addWidget(chkUnixName);
    main->addLayout(buttons);
    // Room for 70 letters in the current font, so the minimum follows the font size: at 7 pixels a
    // letter it is 490 pixels.
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 70);
}

// Restores the saved choices. On a first run the defaults tick the anchor, the return link and the
// Unix name and leave the other check boxes off. Where a box has a Click handler, a setChecked
// that changes it runs that handler, which sets what is enabled.
void frmGenHTML::Form_Load()
{
    auto& st = platform::settings();
    auto get = [&st](const char* key, const QString& def) { return st.get(kSection, QLatin1String(key), def); };
    // Two folders are remembered apart: htmlPath for the finished page and importPath for the
    // files inserted into it.
    htmlPath = get("HTML Path", QString());
    importPath = get("Import Path", QString());
    chkTag->setChecked(storedCheck(get("HREF Check", QStringLiteral("1"))));
    txtTag->setText(get("HREF Tag", QStringLiteral("Top")));
    chkBefore->setChecked(storedCheck(get("Before Check", QStringLiteral("0"))));
    txtBefore->setText(get("Before File", QString()));
    // The 3 is the number of entries in cboSize; a saved -1 or 3 falls back to 0, which is Large.
    cboSize->setCurrentIndex(storedIndex(get("Title Size", QStringLiteral("0")), 3));
    chkAddTitle->setChecked(storedCheck(get("Add Title Check", QStringLiteral("0"))));
    txtAddTitle->setText(get("Title Text", QString()));
    cboAddTitle->setCurrentIndex(storedIndex(get("Title Text Loc", QStringLiteral("0")), 2));
    chkDownload->setChecked(storedCheck(get("FTP Check", QStringLiteral("0"))));
    txtFTP->setText(get("FTP Dir", QString()));
    chkCosts->setChecked(storedCheck(get("Include Costs", QStringLiteral("0"))));
    chkAfter->setChecked(storedCheck(get("After Check", QStringLiteral("0"))));
    txtAfter->setText(get("After File", QString()));
    chkReturn->setChecked(storedCheck(get("Return Check", QStringLiteral("1"))));
    chkShortName->setChecked(storedCheck(get("Short Filename", QStringLiteral("0"))));
    chkUnixName->setChecked(storedCheck(get("Unix Filename", QStringLiteral("1"))));
}

// Called from done() and again from the destructor, but it writes only the first time. Cancel
// saves as well, since reject() ends in done(), so changed choices outlive a cancelled dialog.
void frmGenHTML::Form_Unload()
{
    if (unloaded_) return;
    unloaded_ = true;
    auto& st = platform::settings();
    auto save = [&st](const char* key, const QString& value) { st.save(kSection, QLatin1String(key), value); };
    save("HTML Path", htmlPath);
    save("Import Path", importPath);
    save("HREF Check", checkText(chkTag));
    save("HREF Tag", txtTag->text());
    save("Before Check", checkText(chkBefore));
    save("Before File", txtBefore->text());
    // Saved as a number and not as the text shown, so rewording an entry leaves existing settings
    // valid.
    save("Title Size", QString::number(cboSize->currentIndex()));
    save("Add Title Check", checkText(chkAddTitle));
    save("Title Text", txtAddTitle->text());
    save("Title Text Loc", QString::number(cboAddTitle->currentIndex()));
    save("FTP Check", checkText(chkDownload));
    save("FTP Dir", txtFTP->text());
    save("Include Costs", checkText(chkCosts));
    save("After Check", checkText(chkAfter));
    save("After File", txtAfter->text());
    save("Return Check", checkText(chkReturn));
    save("Short Filename", checkText(chkShortName));
    save("Unix Filename", checkText(chkUnixName));
}

// accept(), reject() and the Escape key all end here, which makes it the place to save on closing.
// Saving comes before the base call because that call emits finished, and whoever reacts to the
// signal should find the settings written.
void frmGenHTML::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

// The return link needs the anchor as its target, so without the tag it is unticked as well as
// disabled. Ticking the tag again enables the box but does not bring its tick back.
void frmGenHTML::chkTag_Click()
{
    const bool on = chkTag->isChecked();
    txtTag->setEnabled(on);
    chkReturn->setEnabled(on);
    if (!on) chkReturn->setChecked(false);
}

// Disabling keeps the file name in the box, so it is still saved and is there again when the box
// is next ticked.
void frmGenHTML::chkBefore_Click()
{
    txtBefore->setEnabled(chkBefore->isChecked());
    cmdBefore->setEnabled(chkBefore->isChecked());
}

void frmGenHTML::chkAddTitle_Click()
{
    txtAddTitle->setEnabled(chkAddTitle->isChecked());
    cboAddTitle->setEnabled(chkAddTitle->isChecked());
}

// The cost check box stays enabled either way, as it is a choice of its own and does not depend on
// the download code.
void frmGenHTML::chkDownload_Click()
{
    txtFTP->setEnabled(chkDownload->isChecked());
    lblFTP->setEnabled(chkDownload->isChecked());
}

// Also runs when checkFileSpecified unticks the box, so the name box and Browse go grey in that
// case too.
void frmGenHTML::chkAfter_Click()
{
    txtAfter->setEnabled(chkAfter->isChecked());
    cmdAfter->setEnabled(chkAfter->isChecked());
}

// Shared by both Browse buttons, so a file picked with one sets the folder where the other starts.
// Picking /pages/top.htm sets importPath to /pages. Cancelling returns an empty text and keeps the
// old folder.
QString frmGenHTML::browse(const QString& title)
{
    FileDialogRequest request;
    request.title = title;
    request.filter = QStringLiteral("HTML Files (*.htm)|*.htm|All Files (*.*)|*.*");
    request.filterIndex = 1;
    request.startFolder = platform::dialogStartFolder(importPath);
    // This covers only files picked here. A name typed into the box by hand is not checked until
    // the page is generated.
    request.fileMustExist = true;
    const QString path = platform::fileDialogs().openFile(request);
    // The path keeps its letter case: file names on this system depend on it.
    if (!path.isEmpty()) importPath = QFileInfo(path).absolutePath();
    return path;
}

void frmGenHTML::cmdBefore_Click()
{
    const QString path = browse(QStringLiteral("Select Before Recipe Title File"));
    // A cancelled dialog gives an empty path, which must not wipe a name already in the box.
    if (!path.isEmpty()) txtBefore->setText(path);
}

void frmGenHTML::cmdAfter_Click()
{
    const QString path = browse(QStringLiteral("Select After Recipe Title File "));
    if (!path.isEmpty()) txtAfter->setText(path);
}

// Deals with an insert that is ticked but names no file: the user is told, the box is unticked,
// and generation goes on without that insert. Unticking fires toggled, so the matching handler
// runs as well. Only emptiness is tested, so a box holding a single blank passes, and whether the
// file exists is not looked at here.
void frmGenHTML::checkFileSpecified(QCheckBox* check, QLineEdit* box, const QString& label)
{
    if (!check->isChecked() || !box->text().isEmpty()) return;
    platform::prompt().message(QStringLiteral("No File Specified for ") + label, MsgButtons::OK, MsgIcon::None,
                               QStringLiteral("Missing Filename"));
    check->setChecked(false);
}

// The short form wins: with both boxes ticked, the Unix choice is not looked at. The result is
// only a suggestion for the save dialog, where the user can change it.
QString frmGenHTML::proposedFileName() const
{
    if (chkShortName->isChecked()) return makeShortName(recipe_.recipe.recipeName) + QStringLiteral(".htm");
    return makeSafeFileName(recipe_.recipe.recipeName, chkUnixName->isChecked()) + QStringLiteral(".htm");
}

// The two inserts are checked before the save dialog opens, so the user settles them first.
// Cancelling the save dialog writes nothing and leaves this dialog open, though a box unticked by
// the check stays unticked.
void frmGenHTML::cmdGenerate_Click()
{
    checkFileSpecified(chkBefore, txtBefore, QStringLiteral("Before Recipe Title"));
    checkFileSpecified(chkAfter, txtAfter, QStringLiteral("After Recipe Title"));
    FileDialogRequest request;
    request.title = QStringLiteral("Generate HTML");
    // The pattern *.htm* lists .html files as well as .htm ones, which is wider than the filter in
    // browse.
    request.filter = QStringLiteral("HTML Files (*.htm)|*.htm*|All Files (*.*)|*.*");
    request.filterIndex = 1;
    request.defaultExt = QStringLiteral("htm");
    request.startFolder = platform::dialogStartFolder(htmlPath);
    request.fileName = proposedFileName();
    request.overwritePrompt = true;
    const QString path = platform::fileDialogs().saveFile(request);
    if (path.isEmpty()) return;
    // generateHTML takes its target from pageFile_ and not from a parameter, so this has to be set
    // first.
    pageFile_ = path;
    generateHTML();
    // Must be set before accept(), which leads through done() to Form_Unload; set later, the new
    // folder would not be saved.
    htmlPath = QFileInfo(path).absolutePath();
    accept();
}

// Copies the widgets into plain options, so the page builder needs nothing from the dialog. Texts
// behind an unticked box are passed along too; the flag beside each says whether it counts.
// Returns true only when the page was complete and saveUserFile reported no error.
bool frmGenHTML::generateHTML()
{
    HtmlPageOptions o;
    o.anchor = chkTag->isChecked();
    o.anchorName = txtTag->text();
    o.before = chkBefore->isChecked();
    o.beforeFile = txtBefore->text();
    o.titleSize = cboSize->currentIndex();
    o.addTitle = chkAddTitle->isChecked();
    o.addTitleText = txtAddTitle->text();
    o.addTitlePlace = cboAddTitle->currentIndex();
    o.download = chkDownload->isChecked();
    o.ftpDir = txtFTP->text();
    o.costs = chkCosts->isChecked();
    o.after = chkAfter->isChecked();
    o.afterFile = txtAfter->text();
    o.returnLink = chkReturn->isChecked();
    o.pageFile = pageFile_;
    // The callback reports an insert file that cannot be found and shows its path. The page comes
    // back as bytes in memory, so the target file has not been written at this point.
    const HtmlPageResult page = generateHtmlPage(recipe_, o, [](const QString& path) {
        platform::prompt().message(htmlFileNotFoundMessage(path), MsgButtons::OK, MsgIcon::Critical,
                                   QStringLiteral("File Not Found"));
    });
    // An incomplete page is turned down before saveUserFile is called, so a file already at that
    // path keeps its content.
    if (!page.complete) {
        platform::prompt().message(QStringLiteral("The recipe holds a value outside its lists. The web page '") +
                                       pageFile_ + QStringLiteral("' was not written."),
                                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Generate HTML"));
        return false;
    }
    // A full disk is told and may be written again; the old page stays whole meanwhile.
    return saveUserFile(pageFile_, page.bytes, pageFile_, QStringLiteral("frmGenHTML!generateHTML")) == errNone;
}

void frmGenHTML::cmdCancel_Click() { reject(); }

void frmGenHTML::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcGenHTML); }

void frmGenHTML::showEvent(QShowEvent* e)
{
    // The base class handles the event first, and the position is corrected after that, on each
    // showing.
    QDialog::showEvent(e);
    // Centred over a tall owner, the dialog's foot can fall off a small screen.
    fitWhollyOnScreen(this);
}

} // namespace qv
