#pragma once
// What a window's list, grid or tree shows, in plain terms: the core model
// answers rows, columns, texts and keys; an item-model adapter of the window
// kit (kit/UiItemModels.h) shows it in a Qt view. A model announces its
// changes with the signals below, after making them.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace qv {

// How a cell wants to look, without naming fonts or colours.
struct CellLook {
    enum class Align : uint8_t { Auto, Left, Right, Center }; // Auto: numbers right, text left
    Align align = Align::Auto;
    bool bold = false;
    bool shaded = false;    // on the button face, like a fixed row or column
    bool selectable = true;
};

// A table of rows: a list is a table of one column.
class RowModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString cellText(int row, int col) const = 0;
    // Column captions; empty when the view shows none.
    virtual QString headerText(int /*col*/) const { return {}; }
    // What identifies the row to the window (a record key, a slot, a name).
    virtual QString rowKey(int row) const { return QString::number(row); }
    virtual bool isRowHidden(int /*row*/) const { return false; }
    virtual CellLook cellLook(int /*row*/, int /*col*/) const { return {}; }

Q_SIGNALS:
    // Everything changed (new rows, other columns).
    void rowsReset();
    void cellChanged(int row, int col);
    // Every cell of a row changed.
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowHiddenChanged(int row, bool hidden);
};

// A tree of nodes, each named by a unique key (a key stands once in the
// whole tree); "" names the (invisible) root.
class TreeModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A node's children in the order the tree shows them.
    virtual QStringList childKeys(const QString& parentKey) const = 0;
    // The key of the node's parent, "" for a top-level node.
    virtual QString parentOf(const QString& key) const = 0;
    // The node's place among its siblings, -1 when unknown. A model that
    // answers it spares its views a table of every key.
    virtual int rowOf(const QString& /*key*/) const { return -1; }
    // How many children a node has, without listing them.
    virtual int childCount(const QString& parentKey) const { return int(childKeys(parentKey).size()); }
    virtual int columnCount() const { return 1; }
    virtual QString nodeText(const QString& key, int col) const = 0;
    // The name of the node's picture ("" for none); the window maps it to an icon.
    virtual QString nodeImage(const QString& /*key*/) const { return {}; }
    virtual QString nodeTag(const QString& /*key*/) const { return {}; }
    virtual CellLook nodeLook(const QString& /*key*/, int /*col*/) const { return {}; }

Q_SIGNALS:
    // Everything changed: read the whole tree again (a rebuild).
    void treeReset();
    void cleared();
    void nodeAdded(const QString& key);
    void nodeRemoved(const QString& key);
    // Text, image or place changed.
    void nodeChanged(const QString& key);
};

} // namespace qv
