#pragma once
// The small building blocks every window lays out with: captions, read-outs,
// labelled boxes in a grid, framed groups, lists filled without a selection.
// Use: `grid->addWidget(caption("Boil Time:", page), r, 0);` or `addLabelledRow(grid, r, "Boil Time:", box, "Minutes");`
// and `auto* [frame, g] = groupGrid("Volumes and Units", parent);` for a framed group with its grid.
#include <QString>
#include <QtCore/qnamespace.h>
#include <QStringList>
#include <cstdint>
#include <utility>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace qv {

// A caption for a box: right-aligned, vertically centred, unless told otherwise.
QLabel* caption(const QString& text, QWidget* parent, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
// A caption that reads left of what follows it (units after a box).
QLabel* trailingCaption(const QString& text, QWidget* parent);
// A read-out: a label with a sunken frame, centred.
QLabel* readout(QWidget* parent, int minWidth);
// Every label under root shows its text as written: a recipe title such as
// "<b>Stout</b>" is shown with its brackets, never read as markup. Windows
// call it once their controls are built.
void plainTextLabels(QWidget* root);
// A check box whose box stands to the right of its caption.
QCheckBox* checkRightOfCaption(const QString& text, QWidget* parent);

// One row of a grid: caption in column `col`, the widget after it, and an
// optional trailing caption (units) after that. Returns the widget's column.
int addLabelledRow(QGridLayout* grid, int row, const QString& captionText, QWidget* box,
                   const QString& trailing = QString(), int col = 0);

// A framed group with a grid (or a row) inside.
std::pair<QGroupBox*, QGridLayout*> groupGrid(const QString& title, QWidget* parent);
std::pair<QGroupBox*, QHBoxLayout*> groupRow(const QString& title, QWidget* parent);

// A drop-down list that only chooses (no typing).
QComboBox* chooseOnly(const QString& objectName, const QStringList& entries, QWidget* parent);
// Fills a list without choosing anything and without running its handlers
// (a list chooses its first entry when filled).
void fillWithoutSelection(QComboBox* list, const QStringList& entries);
// Chooses an entry; an index outside the list chooses nothing.
void setListIndex(QComboBox* list, int index);
// A list without a choice leaves the field as it was.
void storeListIndex(const QComboBox* list, int16_t& field);

} // namespace qv
