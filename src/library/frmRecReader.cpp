#include "library/frmRecReader.h"
#include "library/dlgLinesNotRead.h"
#include "kit/UiFileText.h"
#include "kit/UiLayout.h"
#include "kit/UiShowWindow.h"
#include "kit/UiMenuKeys.h"
#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "recipe/CommentText.h"
#include "recipe/UiCommentFiles.h"
#include "library/NewRecipeWizard.h"
#include "library/RecipeReader.h"
#include "library/RecipeStore.h"
#include "library/frmRecipeList.h"
#include "platform/Platform.h"
#include "preferences/Preferences.h"
#include "common/TextRules.h"
#include "recipe/RecipeDocument.h"
#include "recipe/RecipeFormFields.h"
#include "recipe/frmRecipe.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

const QString kSection = QStringLiteral("Recipe Reader");
// The designed and smallest size, in twips.
constexpr int kWidthTwips = 5775;
constexpr int kHeightTwips = 3585;

// The current recipe as the reader fills it. What the reading tells is kept,
// to be listed once the recipe is made.
class RecipeSink : public reader::RecipeLineSink {
public:
    RecipeSink(RecipeDocument& recipe, QStringList& told) : r_(recipe), told_(told) {}

    double fermentVolume() const override { return r_.fermentVolume(); }
    double initialBoilVolume() const override { return r_.initialBoilVolume(); }
    double boilTimeShown() const override { return val(r_.boilTimeCaption()); }
    int ingredientCount() const override { return r_.ingredientRowCount(); }
    void setFermentVolume(double v) override { r_.setFermentVolume(v); }
    void setInitialBoilVolume(double v) override { r_.setInitialBoilVolume(v); }
    void setVolumeUnits(int16_t index) override { r_.setVolumeUnits(index); }
    int16_t volumeUnitsShown() const override { return r_.recipe().recipeVolumeUnits; }
    void setMashEfficiency(double percent) override
    {
        r_.changeRecord([percent](RecipeRecord& r) { r.mashEfficiency = percent; });
    }
    void setBoilTime(double minutes) override { r_.setBoilTime(minutes); }
    int16_t mashType() const override { return r_.recipe().mashType; }
    void setMashType(int16_t mashType) override { r_.setMashType(mashType); }
    void setStageDuration(int stage, const QString& t, int unit) override
    {
        if (stage < 0 || stage > 2) return;
        // The reader writes the number it read as text; the recipe holds the number.
        r_.setStageDuration(stage, parseBoxNumber(t));
        r_.setStageUnits(stage, static_cast<int16_t>(unit));
    }
    void setStageVessel(int stage, int vessel) override
    {
        if (stage >= 0 && stage <= 2) r_.setStageVessel(stage, static_cast<int16_t>(vessel));
    }
    void setStageTemp(int stage, const QString& t) override
    {
        if (stage >= 0 && stage <= 2) r_.setStageTemp(stage, parseBoxNumber(t));
    }
    void setConditioning(const QString& t) override { r_.setConditioning(held(t)); }
    bool celsius() const override { return r_.recipe().recipeUnitType == 1; }
    void addIngredient(int16_t kind, const QString& name, double quantity, int16_t unit, double cost, double ch,
                       double colorOrBoil, int16_t mash) override
    {
        r_.AddIngredient(kind, held(name), quantity, unit, cost, ch, colorOrBoil, mash);
    }
    void recChanged() override { r_.recChanged(); }
    void recompute() override { r_.recompute(); }
    void setTitle(const QString& title) override { r_.setTitle(held(title)); }
    void takeDefaultMashTemps() override
    {
        r_.changeRecord([](RecipeRecord& r) { fillMissingMashTemps(r, defaultSettings); });
    }
    void showMessage(const QString& text, const QString&) override { told_ << text; }

    // The letters of the text that the recipe files cannot hold, and what
    // the recipe took for them.
    const QList<LetterChange>& lettersChanged() const { return changed_; }

private:
    // A text of the reader's that the recipe keeps: in the letters its files hold.
    QString held(const QString& text) { return cp1252Text(text, &changed_); }

    RecipeDocument& r_;
    QStringList& told_;
    QList<LetterChange> changed_;
};

// What a new recipe shows, as the recipe window shows it, that the reading
// of a text asks of it.
reader::RecipeShown newRecipeShows()
{
    RecipeData fresh;
    RecipeStore::initNewRecipe(fresh);
    const RecipeRecord& r = fresh.recipe;
    // The volumes are the record's numbers; the boil time shows as a whole number.
    return reader::RecipeShown{r.finalVolume, r.initialVolume,
                               val(shownNumber(r.boilTime, u"0")), r.recipeVolumeUnits, r.mashType,
                               r.recipeUnitType == 1};
}

QString boxFullMessage(const QString& what)
{
    return QStringLiteral("The Recipe Reader holds at most %1 characters of text: the rest of the %2 was not taken.")
        .arg(reader::kReaderMaxText)
        .arg(what);
}

// The reader's text box takes no more than the reader reads: a huge paste is
// cut at once and told, instead of holding the window for minutes.
class ReaderTextBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
        const QTextCursor c = textCursor();
        const qsizetype held = document()->characterCount() - 1 - (c.selectionEnd() - c.selectionStart());
        const QString text = source->text();
        const QString fits = textThatFits(text, reader::kReaderMaxText - held);
        insertPlainText(fits);
        ensureCursorVisible();
        if (fits.size() < text.size())
            platform::prompt().message(boxFullMessage(QStringLiteral("pasted text")), MsgButtons::OK,
                                       MsgIcon::Exclamation, QStringLiteral("Recipe Reader"));
    }
};

// Only blanks count as blanks: line breaks and tabs stay.
QString trimSpaces(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

} // namespace

frmRecReader::frmRecReader(QWidget* owner) : QMainWindow(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmRecReader"));
    setWindowTitle(QStringLiteral("Recipe Reader"));
    life_ = std::make_unique<FormLife>(this, QStringLiteral("frmRecReader"), kSection, PlacementKeys::All, false);
    buildMenus();
    buildControls();
    Form_Load();
    // F1, Escape and the Close key, as in every tool window.
    addHelpKey(this, hcRecReader);
    closeOnEscape(this, [this] { mnuFileExit_Click(); });
    addCloseKey(this, mnuFileExit);
    plainTextLabels(this);
}

frmRecReader::~frmRecReader() = default;

frmRecReader* frmRecReader::showFor(QWidget* owner)
{
    auto* w = new frmRecReader(owner);
    w->setWindowModality(Qt::ApplicationModal);
    showActivated(w);
    return w;
}

void frmRecReader::buildMenus()
{
    auto add = [this](QMenu* menu, const QString& text, void (frmRecReader::*handler)(), const QKeySequence& key = {}) {
        return addMenuCommand(menu, text, this, handler, key);
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFileImport = add(file, QStringLiteral("&Import..."), &frmRecReader::mnuFileImport_Click);
    mnuFileExport = add(file, QStringLiteral("&Export..."), &frmRecReader::mnuFileExport_Click);
    file->addSeparator();
    mnuFileExtractRecipe =
        add(file, QStringLiteral("Extract &Recipe Information"), &frmRecReader::mnuFileExtractRecipe_Click);
    file->addSeparator();
    mnuFileExit = add(file, QStringLiteral("E&xit"), &frmRecReader::mnuFileExit_Click);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEditUndo = add(edit, QStringLiteral("&Undo"), &frmRecReader::mnuEditUndo_Click, QKeySequence(QStringLiteral("Ctrl+Z")));
    edit->addSeparator();
    mnuEditCut = add(edit, QStringLiteral("Cu&t"), &frmRecReader::mnuEditCut_Click, QKeySequence(QStringLiteral("Ctrl+X")));
    mnuEditCopy = add(edit, QStringLiteral("&Copy"), &frmRecReader::mnuEditCopy_Click, QKeySequence(QStringLiteral("Ctrl+C")));
    mnuEditPaste =
        add(edit, QStringLiteral("&Paste"), &frmRecReader::mnuEditPaste_Click, QKeySequence(QStringLiteral("Ctrl+V")));
    edit->addSeparator();
    mnuEditAll = add(edit, QStringLiteral("Select &All"), &frmRecReader::mnuEditAll_Click, QKeySequence(QStringLiteral("Ctrl+A")));
    // The box's own keys do the work; the menu shows them.
    for (QAction* a : {mnuEditUndo, mnuEditCut, mnuEditCopy, mnuEditPaste, mnuEditAll})
        a->setShortcutContext(Qt::WidgetShortcut);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpContents = add(help, QStringLiteral("Contents..."), &frmRecReader::mnuHelpContents_Click);
}

void frmRecReader::buildControls()
{
    auto* central = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("Type or cut-n-paste the ingredients list text - one ingredient per line."), central);
    Label1->setWordWrap(true);
    txtComment = new ReaderTextBox(central);
    // The text read, never saved as it stands: it takes any letter, and what
    // a recipe takes from it is held to the recipe files' letters on the way.
    holdsAnyText(txtComment);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    txtComment->setLineWrapMode(QPlainTextEdit::NoWrap);
    cmdExtract = new QPushButton(QStringLiteral("Extract Recipe Information"), central);
    cmdExtract->setObjectName(QStringLiteral("cmdExtract"));
    connect(cmdExtract, &QPushButton::clicked, this, [this] { cmdExtract_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExtract);
    buttons->addStretch(1);
    auto* main = new QVBoxLayout(central);
    main->addWidget(Label1);
    main->addWidget(txtComment, 1);
    main->addLayout(buttons);
    setCentralWidget(central);
}

void frmRecReader::Form_Load()
{
    setMinimumSize(twipsToPixels(kWidthTwips, this), twipsToPixels(kHeightTwips, this));
    const int w = kWidthTwips;
    const int h = kHeightTwips;
    int left = 0, top = 0;
    if (const QScreen* s = QApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        left = (pixelsToTwips(g.width(), this) - w) / 2;
        top = (pixelsToTwips(g.height(), this) - h) / 2;
    }
    life_->restorePlacement(QRect(left, top, w, h));
}

void frmRecReader::closeEvent(QCloseEvent* event) { life_->finishClose(event); }

void frmRecReader::cmdExtract_Click() { mnuFileExtractRecipe_Click(); }

void frmRecReader::mnuFileExtractRecipe_Click()
{
    // The box's line breaks are the text's CR LF pairs.
    const QString text = trimSpaces(commentFromBox(txtComment->toPlainText()));
    if (text.isEmpty()) {
        platform::prompt().message(
            QStringLiteral("Nothing to process, please cut 'n paste the recipe text into the text area."),
            MsgButtons::OK, MsgIcon::None, QStringLiteral("Missing Text"));
        return;
    }
    // A text that gives no ingredient makes no recipe: the open one stays,
    // and nothing is asked. A text that gives one makes the recipe of the
    // lines read, and what was not read is listed once the recipe is made.
    // The text is read first against what a new recipe shows, and a text
    // read whole is kept as the changes it makes.
    const reader::TextReading read(text, newRecipeShows());
    if (!read.hasIngredients()) {
        const QList<std::pair<QString, QString>>& told = read.told();
        if (!told.isEmpty()) {
            // A few are told; a text of hundreds of such lines gives their count.
            constexpr qsizetype kShown = 5;
            QStringList texts;
            for (qsizetype i = 0; i < std::min(told.size(), kShown); ++i) texts << told[i].first;
            if (told.size() > kShown) texts << QStringLiteral("... and %1 more.").arg(told.size() - kShown);
            platform::prompt().message(texts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") +
                                           reader::noRecipeMadeMessage(),
                                       MsgButtons::OK, MsgIcon::Exclamation, told.first().second);
            return;
        }
        platform::prompt().message(reader::noIngredientsMessage(), MsgButtons::OK, MsgIcon::Information,
                                   QStringLiteral("Recipe Reader"));
        return;
    }
    // The text becomes a new recipe: the open one is saved first when the
    // user wants it, and stays in the library as it was stored. Whether to
    // start it is asked first, so a Cancel at either question leaves the
    // open recipe as it was.
    RecipeDocument& recipe = currentRecipe();
    if (recipe.ingredientRowCount() > 0 &&
        platform::prompt().message(QStringLiteral("This Action Will Start a New Recipe from the Text; the open Recipe is closed"),
                                   MsgButtons::OKCancel, MsgIcon::Information, QStringLiteral("Warning"),
                                   MsgDefault::Second) != MsgAnswer::OK)
        return;
    frmRecipeList* list = frmRecipeList::instance();
    if (!list->saveChangesFirst()) return;
    // The new recipe's title is the text's, never the open recipe's.
    if (!list->openNewRecipe(QString())) return;
    QStringList told;
    QList<LetterChange> lettersChanged;
    {
        const RecipeDocument::Batch reading(recipe);
        RecipeSink sink(recipe, told);
        // A text whose new recipe shows other than the reading assumed is
        // read again into it, so that it gets what a reading of its own gives.
        if (reader::shownBy(sink) == read.start())
            read.writeInto(sink);
        else
            reader::readRecipeText(text, sink);
        // Whatever the text held, the new recipe is not stored yet.
        recipe.recChanged();
        lettersChanged = sink.lettersChanged();
    }
    if (!lettersChanged.isEmpty())
        platform::prompt().message(lettersChangedMessage(lettersChanged), MsgButtons::OK, MsgIcon::Information,
                                   lettersChangedTitle(lettersChanged));
    // The reader stays open with its text, so the text can be corrected and
    // extracted again; what it did not read is listed over it.
    if (!told.isEmpty()) showLinesNotRead(told);
}

void frmRecReader::showLinesNotRead(const QStringList& told)
{
    // The list is modal, so an earlier one is closed only when Extract ran
    // without the brewer (a test, a script).
    if (linesNotRead_) linesNotRead_->close();
    linesNotRead_ = new dlgLinesNotRead(told, this);
    linesNotRead_->setWindowModality(Qt::ApplicationModal);
    showActivated(linesNotRead_);
}

void frmRecReader::mnuFileImport_Click()
{
    bool cut = false;
    const std::optional<QString> text = importCommentText(txtComment->toPlainText(), reader::kReaderMaxText, &cut);
    if (!text) return;
    txtComment->setPlainText(*text);
    if (cut)
        platform::prompt().message(boxFullMessage(QStringLiteral("file")), MsgButtons::OK, MsgIcon::Exclamation,
                                   QStringLiteral("Recipe Reader"));
}

void frmRecReader::mnuFileExport_Click() { exportCommentText(txtComment->toPlainText()); }

void frmRecReader::mnuFileExit_Click() { close(); }

QPlainTextEdit* frmRecReader::editTarget() const
{
    if (auto* box = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget())) return box;
    return txtComment;
}

void frmRecReader::mnuEditUndo_Click() { editTarget()->undo(); }
void frmRecReader::mnuEditCut_Click() { editTarget()->cut(); }
void frmRecReader::mnuEditCopy_Click() { editTarget()->copy(); }
void frmRecReader::mnuEditPaste_Click() { editTarget()->paste(); }

void frmRecReader::mnuEditAll_Click()
{
    txtComment->setFocus(Qt::OtherFocusReason);
    txtComment->selectAll();
}

void frmRecReader::mnuHelpContents_Click() { showHelpContext(paths::helpFilePath(), hcRecReader); }

} // namespace qv
