/*
 * Presents one inventory category as a flat Qt table. The rows stay in the core model: a view's
 * reads go straight there and nothing is cached here. The core's signals carry a category number,
 * and one for another category is dropped, so several adapters can share one core model. The rest
 * are passed on as the matching Qt insert, remove, change or reset notice.
 */
#include "inventory/QtInventoryListModel.h"

#include "inventory/InventoryModel.h"

namespace qv {

// The core model is held by reference and must outlive this object. With `this` as the context, Qt
// ends the connections when the adapter is destroyed.
QtInventoryListModel::QtInventoryListModel(InventoryModel& model, int category, QObject* parent)
    : QAbstractTableModel(parent), model_(model), category_(category)
{
    // The core list has changed already when it tells; the view is told at once.
    connect(&model_, &InventoryModel::itemInserted, this, [this](int cat, int row) {
        if (cat != category_) return;
        beginInsertRows(QModelIndex(), row, row);
        endInsertRows();
    });
    connect(&model_, &InventoryModel::itemRemoved, this, [this](int cat, int row) {
        if (cat != category_) return;
        beginRemoveRows(QModelIndex(), row, row);
        endRemoveRows();
    });
    connect(&model_, &InventoryModel::itemChanged, this, [this](int cat, int row, int sub) {
        if (cat != category_) return;
        Q_EMIT dataChanged(index(row, sub), index(row, sub));
    });
    connect(&model_, &InventoryModel::listReset, this, [this](int cat) {
        if (cat != category_) return;
        beginResetModel();
        endResetModel();
    });
}

// A valid parent is a cell, and cells have no children here.
int QtInventoryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : model_.count(category_); }

int QtInventoryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : invColumnCount(category_);
}

QVariant QtInventoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) {
        // One line per row: a comment's line breaks are shown as blanks.
        QString t = model_.subItem(category_, index.row(), index.column());
        // Dropping the carriage return first makes a CR LF pair one blank, not two.
        t.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return t;
    }
    if (role == Qt::TextAlignmentRole) {
        const bool right = invColumnRightAligned(invColumnKeys(category_).value(index.column()));
        return QVariant::fromValue(Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    return {};
}

QVariant QtInventoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) return {};
    // Captions are numbered from 1, sections from 0: section 1 takes caption 2.
    if (role == Qt::DisplayRole) return invColumnCaption(category_, section + 1);
    if (role == Qt::TextAlignmentRole) {
        const bool right = invColumnRightAligned(invColumnKeys(category_).value(section));
        return QVariant::fromValue(Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    return {};
}

} // namespace qv
