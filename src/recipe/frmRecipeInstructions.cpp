// The recipe window's Smart Instructions: gathering what the window shows and
// presenting the text.
#include "common/CurrentRecipe.h"
#include "recipe/SmartInstructions.h"
#include "recipe/frmRecipe.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The secondary stage and ageing row as the fermentation window shows them.
// That window is filled from the recipe when the recipe opens; its unsaved
// edits join here once it offers them.
FermentationPlanText currentFermentationPlan() { return fermentationPlanOfRecipe(gRecipe); }

} // namespace

void frmRecipe::addInstructionsCommands()
{
    // Under "Instructions", after "Comments".
    QMenu* instruct = nullptr;
    for (QAction* a : menuBar()->actions())
        if (a->menu() && a->menu()->actions().contains(mnuInstructComments)) instruct = a->menu();
    if (!instruct) return;
    mnuInstructSmart = instruct->addAction(QStringLiteral("S&mart Instructions"));
    connect(mnuInstructSmart, &QAction::triggered, this, [this] { mnuInstructSmart_Click(); });
}

QString frmRecipe::buildSmartInstructions()
{
    SmartInstructionInputs in;
    in.grid = &grid_;
    in.initialBoilVolume = txtInitalBoilVolume->text();
    in.fermentVolume = txtFermentVolume->text();
    in.volumeUnits = lblRecipeVolumeUnits[0]->text();
    in.recipeType = cboRecipeType->currentText();
    in.fermentation = currentFermentationPlan();
    return qv::buildSmartInstructions(in);
}

void frmRecipe::mnuInstructSmart_Click()
{
    const QString text = buildSmartInstructions();

    if (!smartInstructionsView_) {
        auto* view = new QDialog(this);
        view->setObjectName(QStringLiteral("SmartInstructionsView"));
        view->setWindowTitle(QStringLiteral("Smart Instructions"));
        view->setModal(false);
        auto* layout = new QVBoxLayout(view);
        auto* box = new QPlainTextEdit(view);
        box->setObjectName(QStringLiteral("txtSmartInstructions"));
        box->setReadOnly(true);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        layout->addWidget(box);
        auto* buttons = new QDialogButtonBox(view);
        QPushButton* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
        connect(close, &QPushButton::clicked, view, &QDialog::close);
        layout->addWidget(buttons);
        view->resize(560, 420);
        smartInstructionsView_ = view;
    }
    if (auto* box = smartInstructionsView_->findChild<QPlainTextEdit*>(QStringLiteral("txtSmartInstructions")))
        box->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    smartInstructionsView_->show();
    smartInstructionsView_->raise();
    smartInstructionsView_->activateWindow();
}

} // namespace qv
