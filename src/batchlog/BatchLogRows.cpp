/*
 * Holds rows of texts in three parallel lists, for texts, numbers and keys, so that one index
 * means the same row in all of them. Adding and removing a row change all three lists before the
 * signal goes out, so a listener reads a finished row. Row and column numbers out of range are
 * ignored or answered with an empty value.
 */
#include "batchlog/BatchLogRows.h"

namespace qv {

TextRows::TextRows(QStringList headers, QObject* parent) : RowModel(parent), headers_(std::move(headers)) {}

QString TextRows::cellText(int row, int col) const
{
    if (row < 0 || row >= rows_.size()) return {};
    return rows_.at(row).value(col);
}

QString TextRows::rowKey(int row) const
{
    if (row < 0 || row >= rows_.size()) return {};
    // A row without a key answers with its index, "2" for the third row, and that answer shifts
    // when an earlier row is removed.
    return keys_.at(row).isEmpty() ? QString::number(row) : keys_.at(row);
}

int TextRows::append(const QStringList& cells, const QString& key)
{
    // Each row is cut or padded to the column count; setCell indexes into it on that promise.
    QStringList r = cells.mid(0, columnCount());
    while (r.size() < columnCount()) r.append(QString());
    rows_.append(r);
    numbers_.append(QList<double>(columnCount(), 0.0));
    keys_.append(key);
    const int row = int(rows_.size()) - 1;
    Q_EMIT rowInserted(row);
    return row;
}

void TextRows::setCell(int row, int col, const QString& text)
{
    if (row < 0 || row >= rows_.size() || col < 0 || col >= columnCount()) return;
    if (rows_[row][col] == text) return;
    rows_[row][col] = text;
    Q_EMIT cellChanged(row, col);
}

int TextRows::append(const QStringList& cells, const QList<double>& numbers)
{
    const int row = int(rows_.size());
    rows_.append(QStringList());
    QList<double> n = numbers.mid(0, columnCount());
    while (n.size() < columnCount()) n.append(0.0);
    numbers_.append(n);
    keys_.append(QString());
    QStringList r = cells.mid(0, columnCount());
    while (r.size() < columnCount()) r.append(QString());
    rows_[row] = r;
    Q_EMIT rowInserted(row);
    return row;
}

void TextRows::setCell(int row, int col, const QString& text, double number)
{
    if (row < 0 || row >= rows_.size() || col < 0 || col >= columnCount()) return;
    // The number goes in first, so a listener to cellChanged already reads it. An unchanged text
    // sends no signal.
    numbers_[row][col] = number;
    setCell(row, col, text);
}

double TextRows::cellNumber(int row, int col) const
{
    if (row < 0 || row >= numbers_.size() || col < 0 || col >= numbers_.at(row).size()) return 0;
    return numbers_.at(row).at(col);
}

void TextRows::removeRow(int row)
{
    if (row < 0 || row >= rows_.size()) return;
    rows_.removeAt(row);
    numbers_.removeAt(row);
    keys_.removeAt(row);
    Q_EMIT rowRemoved(row);
}

void TextRows::clear()
{
    rows_.clear();
    numbers_.clear();
    keys_.clear();
    Q_EMIT rowsReset();
}

QStringList TextRows::row(int row) const { return row >= 0 && row < rows_.size() ? rows_.at(row) : QStringList(); }

int TextRows::indexOfKey(const QString& key) const { return int(keys_.indexOf(key)); }

} // namespace qv
