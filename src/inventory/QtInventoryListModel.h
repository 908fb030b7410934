#pragma once
// Shows one category of the program's inventory in a list view: the core
// model holds the rows, this adapter only presents them.
#include <QAbstractTableModel>

namespace qv {

class InventoryModel;

class QtInventoryListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    QtInventoryListModel(InventoryModel& model, int category, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    InventoryModel& model_;
    int category_;
};

} // namespace qv
