#include "library/dlgLinesNotRead.h"
#include "common/AppPaths.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "services/ShowHelp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

dlgLinesNotRead::dlgLinesNotRead(const QStringList& told, QWidget* owner)
    : QDialog(owner), life_(this, QStringLiteral("dlgLinesNotRead"), QString(), PlacementKeys::None, false)
{
    setObjectName(QStringLiteral("dlgLinesNotRead"));
    setWindowTitle(QStringLiteral("Lines Not Read"));
    auto* v = new QVBoxLayout(this);
    // Two lines of their own, not wrapped: the window's smallest size then
    // holds them whole.
    lblNotRead = new QLabel(QStringLiteral("The new recipe holds what the Recipe Reader read; it did not read these lines,"
                                           " or only in part.\nCorrect them in the text and extract again, or add what "
                                           "they give in the recipe window."),
                            this);
    lblNotRead->setObjectName(QStringLiteral("lblNotRead"));
    v->addWidget(lblNotRead);
    // A list, not a box of text: a post of many such lines scrolls, and each
    // entry wraps to the width the brewer gives the window.
    lstNotRead = new QListWidget(this);
    lstNotRead->setObjectName(QStringLiteral("lstNotRead"));
    lstNotRead->setWordWrap(true);
    lstNotRead->setResizeMode(QListView::Adjust);
    lstNotRead->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstNotRead->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstNotRead->setAlternatingRowColors(true);
    lstNotRead->setSelectionMode(QAbstractItemView::SingleSelection);
    lstNotRead->setSpacing(3);
    // Thousands of entries (a whole web page pasted) are laid out a batch at
    // a time, so the window comes up at once. A wrapped entry's size costs a
    // layout of its text, so a batch is about what the window shows first.
    lstNotRead->setLayoutMode(QListView::Batched);
    lstNotRead->setBatchSize(20);
    lstNotRead->setMinimumSize(420, 160);
    // Each entry as the reader told it, drawn as written (never as markup);
    // its paragraphs close up, the entries stand apart.
    for (const QString& entry : told)
        lstNotRead->addItem(QString(entry).replace(QStringLiteral("\n\n"), QStringLiteral("\n")));
    v->addWidget(lstNotRead, 1);
    auto* buttons = new QHBoxLayout;
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    v->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    // Escape closes it as any dialog's Cancel does; Enter presses Close only.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcRecReader);
    addCloseKey(this, nullptr);
    plainTextLabels(this);
    lstNotRead->setFocus(Qt::OtherFocusReason);
}

dlgLinesNotRead::~dlgLinesNotRead() = default;

void dlgLinesNotRead::cmdClose_Click() { close(); }

void dlgLinesNotRead::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcRecReader); }

} // namespace qv
