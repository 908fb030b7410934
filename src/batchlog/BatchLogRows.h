#pragma once
// Rows of texts under column captions, each row optionally keyed: the batch
// list, and the editor's mash-step and reading lists, as the window kit's
// row adapter shows them.
#include "common/ItemModels.h"

#include <QList>
#include <QStringList>

namespace qv {

class TextRows : public RowModel {
    Q_OBJECT
public:
    explicit TextRows(QStringList headers, QObject* parent = nullptr);

    int rowCount() const override { return int(rows_.size()); }
    int columnCount() const override { return int(headers_.size()); }
    QString cellText(int row, int col) const override;
    QString headerText(int col) const override { return headers_.value(col); }
    QString rowKey(int row) const override;
    // Report-view lists show their texts from the left, numbers too.
    CellLook cellLook(int, int) const override
    {
        CellLook look;
        look.align = CellLook::Align::Left;
        return look;
    }

    // Appends a row (cells past the columns are dropped); returns its index.
    int append(const QStringList& cells, const QString& key = QString());
    void setCell(int row, int col, const QString& text);
    void removeRow(int row);
    void clear();
    QStringList row(int row) const;
    // -1 when no row has the key.
    int indexOfKey(const QString& key) const;

private:
    QStringList headers_;
    QList<QStringList> rows_;
    QStringList keys_;
};

} // namespace qv
