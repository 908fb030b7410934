/*
 * Small builders for the widgets that dialogs repeat, such as captions, value fields, framed
 * groups and choice lists, and helpers that move a list's index to and from a stored number. The
 * widgets are made under the parent given, which then owns them.
 */
#include "kit/UiLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace qv {

QLabel* caption(const QString& text, QWidget* parent, Qt::Alignment alignment)
{
    auto* l = new QLabel(text, parent);
    // Otherwise a QLabel guesses the format, and a text that looks like markup would be shown as
    // such.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(alignment);
    return l;
}

QLabel* trailingCaption(const QString& text, QWidget* parent)
{
    return caption(text, parent, Qt::AlignLeft | Qt::AlignVCenter);
}

QLabel* readout(QWidget* parent, int minWidth)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(minWidth);
    return l;
}

void plainTextLabels(QWidget* root)
{
    // Reaches labels at every depth, but only those that exist at the time of the call.
    for (QLabel* l : root->findChildren<QLabel*>()) l->setTextFormat(Qt::PlainText);
}

QCheckBox* checkRightOfCaption(const QString& text, QWidget* parent)
{
    auto* c = new QCheckBox(text, parent);
    c->setLayoutDirection(Qt::RightToLeft);
    return c;
}

// The box needs its parent beforehand, as the captions are made under the same one. With col 0 the
// caption goes to 0, the box to 1 and a trailing text to 2; the result is 1.
int addLabelledRow(QGridLayout* grid, int row, const QString& captionText, QWidget* box, const QString& trailing, int col)
{
    QWidget* parent = box->parentWidget();
    grid->addWidget(caption(captionText, parent), row, col);
    grid->addWidget(box, row, col + 1);
    if (!trailing.isEmpty()) grid->addWidget(trailingCaption(trailing, parent), row, col + 2);
    return col + 1;
}

std::pair<QGroupBox*, QGridLayout*> groupGrid(const QString& title, QWidget* parent)
{
    auto* frame = new QGroupBox(title, parent);
    return {frame, new QGridLayout(frame)};
}

std::pair<QGroupBox*, QHBoxLayout*> groupRow(const QString& title, QWidget* parent)
{
    auto* frame = new QGroupBox(title, parent);
    return {frame, new QHBoxLayout(frame)};
}

QComboBox* chooseOnly(const QString& objectName, const QStringList& entries, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(objectName);
    c->setEditable(false);
    c->addItems(entries);
    return c;
}

void fillWithoutSelection(QComboBox* list, const QStringList& entries)
{
    // Adding to an empty list selects its first entry, which listeners would take for a choice.
    const QSignalBlocker quiet(list);
    list->addItems(entries);
    list->setCurrentIndex(-1);
}

void setListIndex(QComboBox* list, int index) { list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1); }

void storeListIndex(const QComboBox* list, int16_t& field)
{
    // With nothing selected the field keeps its value.
    if (list->currentIndex() >= 0) field = static_cast<int16_t>(list->currentIndex());
}

} // namespace qv
