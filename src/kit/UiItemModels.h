#pragma once
// Qt item models over the core's row and tree models (common/ItemModels.h), so a
// view shows the core model itself and no window copies rows by hand.
// Use: `showRows(tableView, &coreRows)` (or `showRows(listView, ...)`) and `showTree(treeView, &coreTree, iconOf)`;
// read the chosen row or node back with `rowKey(index)` / `RowModelAdapter::keyRole`, `TreeModelAdapter::keyOf(index)`.
#include "common/ItemModels.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QHash>
#include <QIcon>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QListView;
class QTableView;
class QTreeView;

namespace qv {

// Roles every adapter answers besides display, alignment, font, background.
enum ItemRole : int {
    keyRole = Qt::UserRole,     // the row key or node key
    tagRole = Qt::UserRole + 1, // the node tag (trees)
    imageRole = Qt::UserRole + 2, // the name of the node's picture (trees)
};

// Text alignment of a cell look; Auto puts numbers right and text left.
Qt::Alignment alignmentOf(const CellLook& look, const QString& text);

class RowModelAdapter : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowModelAdapter(RowModel* source, QObject* parent = nullptr);

    RowModel* source() const { return source_; }
    // Rows are arriving, going or being reset: a view's current cell that moves
    // now moves with the rows, not by the user.
    bool isChanging() const { return changing_ > 0; }
    // The brush of shaded cells (the palette's button face by default).
    void setShade(const QBrush& brush) { shade_ = brush; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // For the view's hidden rows (a model cannot hide a row itself).
    void rowHiddenChanged(int row, bool hidden);
    void hiddenRowsReset();

private:
    RowModel* source_;
    int rows_ = 0;
    int columns_ = 0;
    int changing_ = 0;
    QBrush shade_;
};

// The adapter as a view's model, the view's hidden rows kept as the model says.
// A table's columns widen to what its rows show as rows arrive (see below).
RowModelAdapter* showRows(QTableView* view, RowModel* source);
RowModelAdapter* showRows(QListView* view, RowModel* source);

class TreeModelAdapter : public QAbstractItemModel {
    Q_OBJECT
public:
    using IconSource = std::function<QIcon(const QString& image)>;

    explicit TreeModelAdapter(TreeModel* source, IconSource icons = {}, QObject* parent = nullptr);
    ~TreeModelAdapter() override;

    TreeModel* source() const { return source_; }
    // Nodes are arriving, going, moving or being reset: a view's current node
    // that changes now changes with the tree, not by the user.
    bool isChanging() const { return changing_ > 0; }
    // The index of a node (column 0), invalid for an unknown key.
    QModelIndex indexOfKey(const QString& key) const;
    static QString keyOf(const QModelIndex& index) { return index.data(keyRole).toString(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node;
    struct NodeBlocks;
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* node, int column = 0) const;
    int rowOf(const Node* node) const;
    Node* addNode(const QString& key, Node* parent, int row);
    void addChildren(Node* node);
    void forgetNode(Node* node);
    Node* nodeOfKey(const QString& key) const;
    Node* nodeAtModelPlace(const QString& key, int depth = 0) const;
    void rebuild();
    void onAdded(const QString& key);
    void onRemoved(const QString& key);
    void onChanged(const QString& key);

    TreeModel* source_;
    IconSource icons_;
    std::unique_ptr<Node> root_;
    std::unique_ptr<NodeBlocks> blocks_;
    mutable QHash<QString, Node*> nodes_;
    mutable bool indexed_ = false;
    int columns_ = 1;
    int changing_ = 0;
};

// Widens the columns of a list or grid (a table or a tree with a header) so
// that each shows its header and the texts of its first `rows` rows whole
// (beyond the first `measuredRows`, more than a screen shows at once, the
// longest text of each column); from `firstRow` on, the rows there (a row
// that came or changed). A column never narrows here, one that stretches is
// the view's, and one the user has sized by dragging its edge is kept as the
// user left it.
void fitColumnsToContents(QAbstractItemView* view, int rows = 1000, int measuredRows = 100, int firstRow = 0);

// The columns of a list share the view's width: the name column takes what
// the others leave, and the others are as wide as their header and the texts
// they show (as above), not wider. A window as wide as those texts shows every
// column without scrolling sideways. Call it once the view has its model.
void shareColumnsWidth(QAbstractItemView* view, int nameColumn);

// The adapter as the tree view's model; `icons` maps a node's image name to its icon.
TreeModelAdapter* showTree(QTreeView* view, TreeModel* source, TreeModelAdapter::IconSource icons = {});

} // namespace qv
