#include "styles/frmEditBeerStyle.h"
#include "kit/UiTextLength.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "kit/UiNumericBox.h"

#include "services/Global.h"
#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "styles/BeerStyles.h"
#include "styles/UiStyleSave.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace qv {

namespace {
constexpr int kMaxCommentChars = 10000;
} // namespace

frmEditBeerStyle::frmEditBeerStyle(int position, QWidget* parent) : QDialog(parent), TypedValues(this), position_(position)
{
    setWindowTitle(QStringLiteral("Edit Beer Style"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Beer Category ID:"), this), row, 0);
    cboCategory = new QComboBox(this);
    cboCategory->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboCategory->setMinimumContentsLength(30);
    grid->addWidget(cboCategory, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Beer Style Name:"), this), row, 0);
    txtBeerStyle = new QLineEdit(this);
    holdToLength(txtBeerStyle, 60);
    grid->addWidget(txtBeerStyle, row++, 1, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("Value Range"), this), row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Low"), this), row, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("High"), this), row++, 2, Qt::AlignHCenter);
    const std::pair<const char*, std::array<QLineEdit*, 3>*> rows[] = {{"Original Gravity:", &txtOG},
                                                                       {"Final Gravity:", &txtFG},
                                                                       {"Bitterness (IBU):", &txtIBU},
                                                                       {"Color (SRM):", &txtSRM},
                                                                       {"Alcohol %", &txtABV}};
    for (const auto& [caption, boxes] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        for (int k = 1; k <= 2; ++k) {
            auto* box = new QLineEdit(this);
            box->setAlignment(Qt::AlignRight);
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
            box->installEventFilter(this);
            // What a style's range may hold, as leaving the box reads it; five
            // characters, a longer text told, never cut.
            const bool gravity = boxes == &txtOG || boxes == &txtFG;
            const NumberRange range = gravity ? NumberRange{0.95, 1.3} : boxes == &txtIBU ? NumberRange{0, 200}
                                                                                         : NumberRange{0, 100};
            holdNumber(box, {.range = range, .length = 5});
            (*boxes)[static_cast<size_t>(k)] = box;
            grid->addWidget(box, row, k);
        }
        ++row;
    }

    auto* frame = new QGroupBox(QStringLiteral("Style Source"), this);
    auto* fv = new QVBoxLayout(frame);
    const char* sources[3] = {"Custom", "AOB", "BJCP"};
    for (int i = 0; i < 3; ++i) {
        optSource[static_cast<size_t>(i)] = new QRadioButton(QString::fromLatin1(sources[i]), frame);
        fv->addWidget(optSource[static_cast<size_t>(i)]);
        connect(optSource[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optSource_Click(i);
        });
    }
    grid->addWidget(frame, row - 5, 3, 5, 1);

    grid->addWidget(new QLabel(QStringLiteral("Comments:"), this), row++, 0);
    txtComments = new QPlainTextEdit(this);
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The box's own limit, well inside the file's: typing and pastes past it are refused.
    holdToLength(txtComments, kMaxCommentChars, 1);
    grid->addWidget(txtComments, row++, 0, 1, 4);
    grid->setRowStretch(row - 1, 1);

    auto* buttons = new QHBoxLayout;
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdAccept = new QPushButton(QStringLiteral("&Accept"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdAccept->setDefault(true);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdAccept);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, row, 0, 1, 4);
    connect(cmdAccept, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

    Form_Load();
    if (position_ >= 0) {
        fillFrom(position_);
    } else {
        // A new style is Custom until the user picks another source.
        optSource[0]->setChecked(true);
        styleSourceChoice = 0;
    }
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcEditBeerStyle);
    plainTextLabels(this);
}

frmEditBeerStyle::~frmEditBeerStyle() = default;

void frmEditBeerStyle::Form_Load()
{
    // Each entry carries its category's index number, the link a style stores.
    const StyleDatabase& d = BeerStyles::db;
    for (int i = 0; i < d.categoryCount; ++i)
        cboCategory->addItem(d.getCategoryName(i, false), int(d.categories[static_cast<size_t>(i)].categoryIndex));
    if (cboCategory->count() > 0) cboCategory->setCurrentIndex(0);
}

void frmEditBeerStyle::fillFrom(int p)
{
    const StyleDatabase& d = BeerStyles::db;
    if (p < 0 || p >= d.styleCount) return;
    const BeerStyleRec& s = d.styles[static_cast<size_t>(p)];
    int entry = cboCategory->findData(int(s.categoryIndex));
    // A style without a category keeps none unless the brewer picks one.
    if (entry < 0) {
        cboCategory->insertItem(0, QStringLiteral("<None>"), -1);
        entry = 0;
    }
    cboCategory->setCurrentIndex(entry);
    txtBeerStyle->setText(trimBlanks(s.styleName));
    for (int k = 1; k <= 2; ++k) {
        const size_t e = static_cast<size_t>(k - 1);
        txtOG[static_cast<size_t>(k)]->setText(shownNumber(s.og[e], u"0.000"));
        txtFG[static_cast<size_t>(k)]->setText(shownNumber(s.fg[e], u"0.000"));
        txtIBU[static_cast<size_t>(k)]->setText(plainNumber(s.ibu[e]));
        txtSRM[static_cast<size_t>(k)]->setText(plainNumber(s.srm[e]));
        txtABV[static_cast<size_t>(k)]->setText(plainNumber(s.abv[e]));
    }
    const int row = d.listRow(QStringLiteral("B%1").arg(s.styleIndex));
    txtComments->setPlainText(row >= 0 ? trimBlanks(d.list[row].tag).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                       : QString());
    // A source outside the three keeps its code unless the user picks one.
    styleSourceChoice = s.styleSource;
    if (s.styleSource >= 0 && s.styleSource <= 2) optSource[static_cast<size_t>(s.styleSource)]->setChecked(true);
}

void frmEditBeerStyle::optSource_Click(int index) { styleSourceChoice = static_cast<int16_t>(index); }

void frmEditBeerStyle::rangeBox_LostFocus(QLineEdit* box)
{
    const bool gravity = box == txtOG[1] || box == txtOG[2] || box == txtFG[1] || box == txtFG[2];
    // Read as every box reads, a text that reads two ways by the values a
    // style's range may take: "1,050" is a gravity of 1.05 on every desktop,
    // "1,5" an alcohol of 1.5 %.
    NumberRange range{0, 100}; // colour and alcohol
    if (gravity) range = {0.95, 1.3};
    else if (box == txtIBU[1] || box == txtIBU[2]) range = {0, 200};
    if (const auto v = parseBoxNumber(box->text(), range)) {
        const QString shown = shownNumber(*v, gravity ? u"0.000" : u"0.0");
        if (shown != box->text()) box->setText(shown);
    }
}

bool frmEditBeerStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        if (event->type() == QEvent::FocusOut) rangeBox_LostFocus(box);
    }
    return QDialog::eventFilter(watched, event);
}

void frmEditBeerStyle::cmdAccept_Click()
{
    // The change is made on a copy, which becomes the database once the files hold it.
    auto changed = std::make_unique<StyleDatabase>(BeerStyles::db);
    StyleDatabase& d = *changed;
    const bool adding = position_ < 0;
    int p = position_;
    if (adding) {
        if (d.styleCount >= kStyleLimit) {
            platform::prompt().message(BeerStyles::styleLimitText() + QStringLiteral(", no more accepted"),
                                       MsgButtons::OK, MsgIcon::None, QStringLiteral("Max Entries"));
            return;
        }
        p = d.styleCount;
    }
    if (p < 0 || p >= kMaxStyles) return;
    BeerStyleRec s = adding ? BeerStyleRec() : d.styles[static_cast<size_t>(p)];
    // An edited style keeps the ID it was given; a new one has none.
    if (adding) s.styleId = fixedField(QString(), 20);
    const QString name = trimBlanks(txtBeerStyle->text());
    s.styleName = fixedField(name, 60);
    s.categoryIndex = static_cast<int16_t>(cboCategory->currentIndex() >= 0 ? cboCategory->currentData().toInt() : -1);
    // A box accepted without being left is read as leaving it reads it, and
    // only a text that reads whole is kept: nothing is stored while one cannot.
    QList<QLineEdit*> rangeBoxes;
    for (int k = 1; k <= 2; ++k)
        for (const auto* boxes : {&txtOG, &txtFG, &txtIBU, &txtSRM, &txtABV}) {
            rangeBox_LostFocus((*boxes)[static_cast<size_t>(k)]);
            rangeBoxes << (*boxes)[static_cast<size_t>(k)];
        }
    if (!everyBoxReads(rangeBoxes)) return;
    for (int k = 1; k <= 2; ++k) {
        const size_t e = static_cast<size_t>(k - 1);
        const size_t b = static_cast<size_t>(k);
        s.og[e] = boxNumber(txtOG[b]).value_or(0);
        s.fg[e] = boxNumber(txtFG[b]).value_or(0);
        s.ibu[e] = boxNumber(txtIBU[b]).value_or(0);
        s.srm[e] = boxNumber(txtSRM[b]).value_or(0);
        s.abv[e] = boxNumber(txtABV[b]).value_or(0);
    }
    s.styleSource = styleSourceChoice;
    const QString comment = trimBlanks(txtComments->toPlainText());
    if (adding) {
        // A number no other style carries, so the list key is unique.
        s.styleIndex = d.nextStyleIndex();
        d.styles[static_cast<size_t>(p)] = s;
        ++d.styleCount;
        StyleListItem item = BeerStyles::listItemFor(d, p, comment);
        d.selected = d.addListItem(item);
    } else {
        d.styles[static_cast<size_t>(p)] = s;
        const int row = d.listRow(QStringLiteral("B%1").arg(s.styleIndex));
        if (row >= 0) {
            d.list[row] = BeerStyles::listItemFor(d, p, comment);
            d.applySort();
        }
    }
    // A save that was refused (and told) changes nothing: the window stays
    // open with what was typed, to try again or cancel.
    if (BeerStyles::commitStyleDatabase(d, QStringLiteral("cmdAccept_Click")) != 0) return;
    accepted_ = true;
    accept();
}

void frmEditBeerStyle::cmdCancel_Click() { reject(); }

void frmEditBeerStyle::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcEditBeerStyle); }

} // namespace qv
