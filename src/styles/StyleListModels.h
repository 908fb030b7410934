#pragma once
// The style lists as the window kit shows them: the browser's list (the
// store's list, in its shown order) and the match window's results.
#include "common/ItemModels.h"
#include "styles/StyleMatch.h"

namespace qv {

// Columns "Category", "Source", "Beer Style" of BeerStyles::db.list; the row
// key is the item's key ("B" + styleIndex).
class StyleListModel : public RowModel {
    Q_OBJECT
public:
    using RowModel::RowModel;
    int rowCount() const override;
    int columnCount() const override { return 3; }
    QString cellText(int row, int col) const override;
    QString headerText(int col) const override;
    QString rowKey(int row) const override;
    CellLook cellLook(int row, int col) const override;
    // The store's list changed: the view reads it again.
    void reset() { Q_EMIT rowsReset(); }
};

// The match window's rows; with none, the one row "No Matching Styles Found".
class StyleMatchModel : public RowModel {
    Q_OBJECT
public:
    using RowModel::RowModel;
    QList<StyleMatchRow> rows;
    int rowCount() const override;
    int columnCount() const override { return 6; }
    QString cellText(int row, int col) const override;
    QString headerText(int col) const override;
    CellLook cellLook(int row, int col) const override;
    void reset() { Q_EMIT rowsReset(); }
};

} // namespace qv
