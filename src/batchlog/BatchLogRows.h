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
    // A row of numbers too (a mash step, a reading): each cell's number and
    // the text that shows it.
    int append(const QStringList& cells, const QList<double>& numbers);
    void setCell(int row, int col, const QString& text);
    // A cell that holds a number: the number, shown by the text.
    void setCell(int row, int col, const QString& text, double number);
    // The number a cell holds; 0 where none was given.
    double cellNumber(int row, int col) const;
    void removeRow(int row);
    void clear();
    QStringList row(int row) const;
    // -1 when no row has the key.
    int indexOfKey(const QString& key) const;

private:
    QStringList headers_;
    QList<QStringList> rows_;
    QList<QList<double>> numbers_;
    QStringList keys_;
};

} // namespace qv
