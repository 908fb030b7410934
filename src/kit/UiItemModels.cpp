/*
 * Stands between the core's row and tree models and Qt's views, and fits the columns of the views
 * that show them. Texts, looks and tags are asked of the source whenever a view wants them; the
 * adapters keep only the shape, which is two counts for rows and a tree of keyed nodes for trees.
 * A structural signal from the source raises changing_, opens the change for Qt, alters the kept
 * shape and closes it again, in that order, because a view counts on the kept shape throughout.
 * Column fitting runs apart from this, on any view with a column header.
 */
#include "kit/UiItemModels.h"
#include "common/TextRules.h"

#include <QFont>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSet>
#include <QStyle>
#include <QListView>
#include <QPalette>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <type_traits>

namespace qv {

// Auto decides cell by cell: a text that parseStrict gives a value for goes right, every other one
// left, so one column can show both.
Qt::Alignment alignmentOf(const CellLook& look, const QString& text)
{
    switch (look.align) {
    case CellLook::Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case CellLook::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case CellLook::Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case CellLook::Align::Auto: break;
    }
    return (parseStrict(text).has_value() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

namespace {

// Answers the roles that follow from a cell's look. An empty value for the others leaves the view
// to its own defaults.
QVariant lookData(const CellLook& look, const QString& text, int role, const QBrush& shade)
{
    switch (role) {
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(look, text));
    case Qt::FontRole:
        if (look.bold) {
            // Only the weight: the view's own font gives the rest.
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole:
        // A brush without a style counts as not set. The palette is read at each call, so a
        // changed palette shows at the next painting.
        if (look.shaded) return shade.style() != Qt::NoBrush ? shade : QGuiApplication::palette().brush(QPalette::Button);
        return {};
    default: return {};
    }
}

// The adapter is a child of the view and goes with it, since setModel() does not take ownership.
// The source is held by plain pointer and has to outlive the adapter's use of it.
template <class View>
RowModelAdapter* showRowsIn(View* view, RowModel* source)
{
    auto* adapter = new RowModelAdapter(source, view);
    view->setModel(adapter);
    // Writes the state of every row, the shown ones too, so that no row stays hidden from before a
    // reset.
    const auto applyHidden = [view, adapter] {
        for (int r = 0; r < adapter->rowCount(); ++r) view->setRowHidden(r, adapter->source()->isRowHidden(r));
    };
    applyHidden();
    QObject::connect(adapter, &RowModelAdapter::hiddenRowsReset, view, applyHidden);
    QObject::connect(adapter, &RowModelAdapter::rowHiddenChanged, view,
                     [view](int row, bool hidden) { view->setRowHidden(row, hidden); });
    // Decided at compile time, because a QListView has no headers and this block would not compile
    // for it.
    if constexpr (std::is_same_v<View, QTableView>) {
        // One line of text a row, as lists show them (a window may set its own).
        view->verticalHeader()->setMinimumSectionSize(view->fontMetrics().height() + 2);
        // A font 16 pixels high gives rows of 20 that can go down to 18.
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
        // Connected after setModel(), so the header has taken in a reset before its sections are
        // measured. Removed rows need no fit, as columns only widen.
        const auto fit = [view] { fitColumnsToContents(view); };
        QObject::connect(adapter, &QAbstractItemModel::rowsInserted, view, fit);
        QObject::connect(adapter, &QAbstractItemModel::modelReset, view, fit);
        fit();
    }
    return adapter;
}

// Null for a view without a column header, such as a list; the callers then leave the view alone.
QHeaderView* columnHeader(QAbstractItemView* view)
{
    if (auto* table = qobject_cast<QTableView*>(view)) return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(view)) return tree->header();
    return nullptr;
}

// The columns of a view that the user has sized, by dragging an edge of its header.
struct ColumnFit : QObject {
    // fitColumnsToContents() finds a header's ColumnFit by this name and casts it unchecked, so no
    // other direct child of a header may carry it.
    static inline const QString kName = QStringLiteral("qvColumnFit");
    explicit ColumnFit(QHeaderView* header) : QObject(header)
    {
        setObjectName(kName);
        // Only a drag begun on the header itself is the user's sizing: a
        // window that sets its widths while the button is still held down
        // elsewhere (the double-click that opened it) has not been sized.
        header->viewport()->installEventFilter(this);
        // The button is tested as well as the press, so a press whose release never reached the
        // header does not count for long. A column once entered stays exempt from fitting for the
        // life of the header, even over a model reset.
        connect(header, &QHeaderView::sectionResized, this, [this](int section) {
            if (!fitting && pressedOnHeader && (QGuiApplication::mouseButtons() & Qt::LeftButton))
                userSized.insert(section);
        });
    }
    // Only watches: the base class lets the event through, so the header still does the dragging.
    // The second press of a double-click arrives as its own event type and has to count as a press
    // too.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            pressedOnHeader = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            pressedOnHeader = false;
        return QObject::eventFilter(watched, event);
    }
    // Logical column numbers, which stay the same when the user moves columns about.
    QSet<int> userSized;
    // True while fitColumnsToContents() resizes, so that its own widths are not taken for the
    // user's.
    bool fitting = false;
    bool pressedOnHeader = false;
};

} // namespace

// ---------------------------------------------------------------------------
// Rows

RowModelAdapter::RowModelAdapter(RowModel* source, QObject* parent)
    : QAbstractTableModel(parent), source_(source), rows_(source->rowCount()), columns_(source->columnCount())
{
    // The adapter keeps its own count, so a view sees each row arrive or go
    // between the begin and end of the change.
    connect(source_, &RowModel::rowsReset, this, [this] {
        // Raised before Qt hears of the change and lowered last, so a slot run by any signal in
        // between, the hidden rows' included, finds isChanging() true.
        ++changing_;
        beginResetModel();
        rows_ = source_->rowCount();
        columns_ = source_->columnCount();
        endResetModel();
        // Only after the reset has ended, because a view drops its hidden rows on a reset and
        // would lose them if they were set earlier.
        Q_EMIT hiddenRowsReset();
        --changing_;
    });
    connect(source_, &RowModel::cellChanged, this, [this](int row, int col) {
        if (row < 0 || row >= rows_ || col < 0 || col >= columns_) return;
        const QModelIndex at = index(row, col);
        Q_EMIT dataChanged(at, at);
    });
    connect(source_, &RowModel::rowChanged, this, [this](int row) {
        // Without columns there is no last cell to name: the range would end at column -1.
        if (row < 0 || row >= rows_ || columns_ == 0) return;
        Q_EMIT dataChanged(index(row, 0), index(row, columns_ - 1));
    });
    connect(source_, &RowModel::rowInserted, this, [this](int row) {
        // The row just past the end is allowed here, as an append: with 5 rows, 5 is taken and 6
        // ignored, while the other handlers stop at 4.
        if (row < 0 || row > rows_) return;
        ++changing_;
        beginInsertRows(QModelIndex(), row, row);
        ++rows_;
        endInsertRows();
        // The view's hidden rows moved with the insertion; the new one takes the model's word.
        Q_EMIT rowHiddenChanged(row, source_->isRowHidden(row));
        --changing_;
    });
    connect(source_, &RowModel::rowRemoved, this, [this](int row) {
        if (row < 0 || row >= rows_) return;
        ++changing_;
        beginRemoveRows(QModelIndex(), row, row);
        --rows_;
        endRemoveRows();
        --changing_;
    });
    // Hiding changes no count, so the signal is passed on without opening a change.
    connect(source_, &RowModel::rowHiddenChanged, this, &RowModelAdapter::rowHiddenChanged);
}

// Rows have no children. Qt asks with a valid parent too and must get 0, or the table would look
// like a tree.
int RowModelAdapter::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int RowModelAdapter::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant RowModelAdapter::data(const QModelIndex& index, int role) const
{
    // An index made before rows went may point past the counts; it gets an empty value and the
    // source is not asked.
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_) return {};
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole: return source_->cellText(r, c);
    case keyRole: return source_->rowKey(r);
    default: return lookData(source_->cellLook(r, c), source_->cellText(r, c), role, shade_);
    }
}

QVariant RowModelAdapter::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_)
        return source_->headerText(section);
    // The base class numbers the rows of a vertical header from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Every cell is enabled; whether it can be selected is up to its own look, so cells of one row may
// differ.
Qt::ItemFlags RowModelAdapter::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (source_->cellLook(index.row(), index.column()).selectable) f |= Qt::ItemIsSelectable;
    return f;
}

RowModelAdapter* showRows(QTableView* view, RowModel* source) { return showRowsIn(view, source); }

// Works column by column: the need starts with the caption's width, each measured text can raise
// it, and the section is resized only if the need exceeds its present width.
void fitColumnsToContents(QAbstractItemView* view, int rows, int measuredRows, int firstRow)
{
    QHeaderView* header = columnHeader(view);
    QAbstractItemModel* model = view->model();
    if (!header || !model) return;
    // Made at the first fit and found again later, so the user's sizes are remembered between
    // calls. It is sought as a QObject because ColumnFit has no meta-object of its own.
    auto* fit = static_cast<ColumnFit*>(header->findChild<QObject*>(ColumnFit::kName, Qt::FindDirectChildrenOnly));
    if (!fit) fit = new ColumnFit(header);
    QStyle* style = view->style();
    // The style's text margins, and a little air.
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    const int columns = model->columnCount();
    // With 1200 rows, a firstRow of 1150 leaves 50 rows to look at; one past the end is brought
    // back to 1200, leaving none, and only the captions count.
    firstRow = std::clamp(firstRow, 0, model->rowCount());
    const int shownRows = std::min(rows, model->rowCount() - firstRow);
    auto* tree = qobject_cast<QTreeView*>(view);
    const QFontMetrics viewMetrics(view->font());
    // A header that highlights the sections of a selected row draws their
    // captions in bold: they must fit in bold.
    QFont headerFont = header->font();
    if (header->highlightSections()) headerFont.setBold(true);
    const QFontMetrics headerMetrics(headerFont);
    // resizeSection() signals at once. Rows may arrive while the user is dragging an edge, and
    // without this mark the widths set here would be entered as the user's.
    fit->fitting = true;
    for (int c = 0; c < columns; ++c) {
        // Passes over columns that are hidden, sized by the user or sized by the header itself.
        // The stretched last section is the last on screen, hence the visual index: of 4 columns,
        // the one at position 3, whatever its number.
        if (header->isSectionHidden(c) || fit->userSized.contains(c) ||
            header->sectionResizeMode(c) != QHeaderView::Interactive ||
            (header->stretchLastSection() && header->visualIndex(c) == columns - 1))
            continue;
        int need = 0;
        if (!header->isHidden()) {
            need = headerMetrics.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString()) + headerMargin;
            // The sort arrow stands beside the caption and needs room of its own.
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
                need += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + headerMargin / 2;
        }
        // Rows are read without a parent index, so in a tree only the top level is measured, and a
        // single step of indentation is enough.
        const int indent = tree && c == 0 && tree->rootIsDecorated() ? tree->indentation() : 0;
        // A cell's own font goes before the view's, since bold text is wider. With a focus margin
        // of 2, cellMargin is 10, so a text of 60 pixels in an unindented cell without a picture
        // needs 70.
        const auto measure = [&](const QModelIndex& at, const QString& text) {
            const QVariant fontData = at.data(Qt::FontRole);
            int width = (fontData.isValid() ? QFontMetrics(fontData.value<QFont>()).horizontalAdvance(text)
                                            : viewMetrics.horizontalAdvance(text)) +
                        cellMargin + indent;
            // Room for the picture and a gap; a flat 20 where the view has no icon size set.
            if (!at.data(Qt::DecorationRole).isNull()) width += view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
            need = std::max(need, width);
        };
        // The rows of a first screen are measured one by one; of the rows
        // after them only the text with the most characters (measuring a text
        // costs far more than making it).
        QModelIndex longestAt;
        QString longest;
        // With the defaults and 5000 rows, rows 0 to 99 are measured, 100 to 999 only compared by
        // length, and the rest not read: at most 101 measurements a column.
        for (int r = 0; r < shownRows; ++r) {
            const QModelIndex at = model->index(firstRow + r, c);
            QString text = at.data(Qt::DisplayRole).toString();
            if (r < measuredRows)
                measure(at, text);
            else if (text.size() > longest.size()) {
                // Only a strictly longer text gets here, so the first of equals stays. If all
                // these texts are empty, longestAt stays invalid and nothing more is measured.
                longest = std::move(text);
                longestAt = at;
            }
        }
        if (longestAt.isValid()) measure(longestAt, longest);
        if (need > header->sectionSize(c)) header->resizeSection(c, need);
    }
    fit->fitting = false;
}

// The order matters: widths are first brought down, then the name column is given over to the
// header, and the fit comes last. nameColumn has to be a column the header has.
void shareColumnsWidth(QAbstractItemView* view, int nameColumn)
{
    QHeaderView* header = columnHeader(view);
    if (!header || !view->model()) return;
    // A stretching last section would take the spare width meant for the name column, and the fit
    // would pass over it.
    header->setStretchLastSection(false);
    // The fit only widens, so the others start from the smallest width to end no wider than they
    // need.
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (c != nameColumn) header->resizeSection(c, header->minimumSectionSize());
    // Set before the fit, which leaves a stretching column alone.
    header->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    fitColumnsToContents(view);
}

RowModelAdapter* showRows(QListView* view, RowModel* source) { return showRowsIn(view, source); }

// ---------------------------------------------------------------------------
// Trees

struct TreeModelAdapter::Node {
    // The only thing copied from the source; text, look, tag and picture are asked for by this
    // key.
    QString key;
    Node* parent = nullptr;
    // In the order the view shows them. The pointers do not own: the nodes belong to NodeBlocks,
    // the root to the adapter.
    std::vector<Node*> children;
};

// The nodes of a build are made a block at a time, not each on its own: a
// large tree would otherwise cost one allocation per node. A removed node
// stays in its block until the next build.
struct TreeModelAdapter::NodeBlocks {
    static constexpr size_t kBlock = 1024;
    std::vector<std::unique_ptr<Node[]>> blocks;
    // Starts as if a block were full, so the first make() opens one and never reaches into an
    // empty list.
    size_t used = kBlock;

    // Model indexes carry node addresses, so a node must not move. The list of blocks may grow,
    // but the blocks stay where they are. 2500 nodes take three: two full ones and 452 places of
    // the third.
    Node* make()
    {
        if (used == kBlock) {
            blocks.push_back(std::make_unique<Node[]>(kBlock));
            used = 0;
        }
        return &blocks.back()[used++];
    }
};

TreeModelAdapter::TreeModelAdapter(TreeModel* source, IconSource icons, QObject* parent)
    : QAbstractItemModel(parent), source_(source), icons_(std::move(icons)), root_(std::make_unique<Node>()),
      blocks_(std::make_unique<NodeBlocks>())
{
    // No view knows the adapter yet, so this first build needs no reset signals.
    rebuild();
    // The rebuild frees every node that existing indexes point to, so it has to happen inside a
    // model reset, which makes those indexes invalid.
    const auto reset = [this] {
        ++changing_;
        beginResetModel();
        rebuild();
        endResetModel();
        --changing_;
    };
    connect(source_, &TreeModel::treeReset, this, reset);
    connect(source_, &TreeModel::cleared, this, reset);
    connect(source_, &TreeModel::nodeAdded, this, [this](const QString& key) { onAdded(key); });
    connect(source_, &TreeModel::nodeRemoved, this, [this](const QString& key) { onRemoved(key); });
    connect(source_, &TreeModel::nodeChanged, this, [this](const QString& key) { onChanged(key); });
}

// Defined here, where Node and NodeBlocks are complete types, as their unique_ptr members require.
TreeModelAdapter::~TreeModelAdapter() = default;

void TreeModelAdapter::rebuild()
{
    nodes_.clear();
    indexed_ = false;
    root_ = std::make_unique<Node>();
    blocks_ = std::make_unique<NodeBlocks>();
    // At least one column even if the source reports none: column 0 carries the children, and
    // onChanged() needs a last column to name.
    columns_ = std::max(1, source_->columnCount());
    addChildren(root_.get());
}

// The node's children as the model has them, and theirs, depth first.
void TreeModelAdapter::addChildren(Node* top)
{
    // A list of its own in place of recursion, so a deep tree cannot exhaust the call stack. The
    // last sibling is expanded first, but the siblings keep their order because all are appended
    // before any is expanded.
    std::vector<Node*> pending{top};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        // Spares a leaf the making of an empty key list. The root is always asked for its
        // children.
        if (n != root_.get() && source_->childCount(n->key) == 0) continue;
        const QStringList keys = source_->childKeys(n->key);
        n->children.reserve(n->children.size() + size_t(keys.size()));
        // An empty key stands for the root everywhere in this class, so no child may have one.
        for (const QString& key : keys)
            if (!key.isEmpty()) pending.push_back(addNode(key, n, static_cast<int>(n->children.size())));
    }
}

// Changes the kept tree only; telling Qt is the caller's part. While the key table has not been
// made nothing is entered in it, as nodeOfKey() will collect the node later.
TreeModelAdapter::Node* TreeModelAdapter::addNode(const QString& key, Node* parent, int row)
{
    Node* raw = blocks_->make();
    raw->key = key;
    raw->parent = parent;
    row = std::clamp(row, 0, static_cast<int>(parent->children.size()));
    parent->children.insert(parent->children.begin() + row, raw);
    if (indexed_) nodes_.insert(key, raw);
    return raw;
}

// Takes the node and all below it out of the key table. Their memory stays in its block, so the
// caller can still use the node.
void TreeModelAdapter::forgetNode(Node* node)
{
    for (Node* child : node->children) forgetNode(child);
    if (indexed_) nodes_.remove(node->key);
}

// The table from key to node is made when first needed (an edit after a
// rebuild, or a model that cannot say where a node is), then kept.
TreeModelAdapter::Node* TreeModelAdapter::nodeOfKey(const QString& key) const
{
    if (!indexed_) {
        std::vector<Node*> pending{root_.get()};
        while (!pending.empty()) {
            Node* n = pending.back();
            pending.pop_back();
            for (Node* child : n->children) {
                nodes_.insert(child->key, child);
                pending.push_back(child);
            }
        }
        indexed_ = true;
    }
    // Null for an unknown key. The root is not in the table, so callers have to turn an empty
    // parent key into root_ themselves.
    return nodes_.value(key);
}

// Where the model says the node is, when the model says it and the view
// shows the same (always, between changes).
TreeModelAdapter::Node* TreeModelAdapter::nodeAtModelPlace(const QString& key, int depth) const
{
    // The limit ends a chain of parents that runs in a circle. A node nested deeper gets null as
    // well, and indexOfKey() then turns to the key table.
    if (key.isEmpty() || depth > 64) return nullptr;
    const int row = source_->rowOf(key);
    if (row < 0) return nullptr;
    const QString parentKey = source_->parentOf(key);
    // Climbs to the root by parent keys, then checks each step on the way down, so one wrong
    // ancestor makes the whole place unknown.
    Node* parent = parentKey.isEmpty() ? root_.get() : nodeAtModelPlace(parentKey, depth + 1);
    if (!parent || row >= static_cast<int>(parent->children.size())) return nullptr;
    Node* n = parent->children[static_cast<size_t>(row)];
    // The source may have changed before its signal was handled here; another key at this place
    // means its row cannot be used yet.
    return n->key == key ? n : nullptr;
}

// The invalid index is Qt's name for the root.
TreeModelAdapter::Node* TreeModelAdapter::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

// Searches the siblings one by one, so the cost grows with their number. The root counts as row 0.
int TreeModelAdapter::rowOf(const Node* node) const
{
    if (!node->parent) return 0;
    const auto& siblings = node->parent->children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == node) return static_cast<int>(i);
    return -1;
}

QModelIndex TreeModelAdapter::indexOfNode(const Node* node, int column) const
{
    if (!node || node == root_.get()) return {};
    return createIndex(rowOf(node), column, const_cast<Node*>(node));
}

QModelIndex TreeModelAdapter::indexOfKey(const QString& key) const
{
    if (key.isEmpty()) return {};
    // Tried first because it follows only the node's ancestors, while the key table costs a walk
    // over the whole tree after each rebuild.
    if (Node* n = nodeAtModelPlace(key)) return indexOfNode(n);
    return indexOfNode(nodeOfKey(key));
}

void TreeModelAdapter::onAdded(const QString& key)
{
    // A node may already be here, brought in with its parent by addChildren() and then announced
    // itself; it must not appear twice. This lookup also makes the key table, so the new nodes are
    // entered at once.
    if (key.isEmpty() || nodeOfKey(key)) return;
    const QString parentKey = source_->parentOf(key);
    Node* parent = parentKey.isEmpty() ? root_.get() : nodeOfKey(parentKey);
    if (!parent) return;
    int row = source_->rowOf(key);
    // A source that gives no row is asked for the parent's list instead. If the key is not there
    // either, the -1 becomes row 0 below; a row of 9 among 4 children becomes 4.
    if (row < 0) row = static_cast<int>(source_->childKeys(parent->key).indexOf(key));
    const int at = std::clamp(row, 0, static_cast<int>(parent->children.size()));
    ++changing_;
    beginInsertRows(indexOfNode(parent), at, at);
    Node* node = addNode(key, parent, at);
    // A node may arrive with children of its own.
    addChildren(node);
    // Qt is told of the top row only. Its children are in place before the insertion ends, so a
    // view finds them when it looks.
    endInsertRows();
    --changing_;
}

void TreeModelAdapter::onRemoved(const QString& key)
{
    Node* node = nodeOfKey(key);
    if (!node) return;
    Node* parent = node->parent;
    // Parent and row come from the kept tree, so it does not matter whether the source still knows
    // the node.
    const int row = rowOf(node);
    ++changing_;
    beginRemoveRows(indexOfNode(parent), row, row);
    forgetNode(node);
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
    --changing_;
}

void TreeModelAdapter::onChanged(const QString& key)
{
    Node* node = nodeOfKey(key);
    if (!node) return;
    const QString parentKey = source_->parentOf(key);
    Node* newParent = parentKey.isEmpty() ? root_.get() : nodeOfKey(parentKey);
    Node* oldParent = node->parent;
    const int oldRow = rowOf(node);
    // With an unknown parent the node stays where it is and is only repainted.
    if (newParent) {
        int newRow = source_->rowOf(key);
        if (newRow < 0) newRow = static_cast<int>(source_->childKeys(newParent->key).indexOf(key));
        if (newRow >= 0 && (newParent != oldParent || newRow != oldRow)) {
            // Qt counts the destination before the node leaves its place.
            const int dest = newParent == oldParent && newRow > oldRow ? newRow + 1 : newRow;
            ++changing_;
            // Within one parent, dest is 4 for a move from row 1 to 3, but 1 for a move from 3 to
            // 1. Qt refuses a move into the node's own branch; the tree is then left as it was.
            if (beginMoveRows(indexOfNode(oldParent), oldRow, oldRow, indexOfNode(newParent), dest)) {
                Node* moving = oldParent->children[static_cast<size_t>(oldRow)];
                oldParent->children.erase(oldParent->children.begin() + oldRow);
                moving->parent = newParent;
                // Uses newRow and not dest, as the node has been taken out by now: B moved from 1
                // to 3 in A B C D leaves A C D and goes in at 3.
                const int at = std::clamp(newRow, 0, static_cast<int>(newParent->children.size()));
                newParent->children.insert(newParent->children.begin() + at, moving);
                endMoveRows();
            }
            --changing_;
        }
    }
    // Sent whether or not the node moved, and after the move, so the indexes name its new place.
    Q_EMIT dataChanged(indexOfNode(node, 0), indexOfNode(node, columns_ - 1));
}

QModelIndex TreeModelAdapter::index(int row, int column, const QModelIndex& parent) const
{
    const Node* p = nodeOf(parent);
    if (!p || row < 0 || row >= static_cast<int>(p->children.size()) || column < 0 || column >= columns_) return {};
    // The index carries the child's address, which takes parent() and data() to the node without a
    // search.
    return createIndex(row, column, p->children[static_cast<size_t>(row)]);
}

// A top-level node has the root as parent, for which indexOfNode() gives the invalid index, as Qt
// expects.
QModelIndex TreeModelAdapter::parent(const QModelIndex& child) const
{
    const Node* n = child.isValid() ? static_cast<Node*>(child.internalPointer()) : nullptr;
    if (!n || !n->parent) return {};
    return indexOfNode(n->parent);
}

int TreeModelAdapter::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.isValid() && parent.column() != 0) return 0;
    const Node* n = nodeOf(parent);
    return n ? static_cast<int>(n->children.size()) : 0;
}

int TreeModelAdapter::columnCount(const QModelIndex&) const { return columns_; }

QVariant TreeModelAdapter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const Node* n = static_cast<Node*>(index.internalPointer());
    switch (role) {
    case Qt::DisplayRole: return source_->nodeText(n->key, index.column());
    case Qt::DecorationRole:
        // The picture stands in the first column only.
        if (index.column() != 0 || !icons_) return {};
        return icons_(source_->nodeImage(n->key));
    case keyRole: return n->key;
    case tagRole: return source_->nodeTag(n->key);
    case imageRole: return source_->nodeImage(n->key);
    default:
        // The empty brush makes shaded cells take the palette's button colour.
        return lookData(source_->nodeLook(n->key, index.column()), source_->nodeText(n->key, index.column()), role,
                        QBrush());
    }
}

Qt::ItemFlags TreeModelAdapter::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    const Node* n = static_cast<Node*>(index.internalPointer());
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (source_->nodeLook(n->key, index.column()).selectable) f |= Qt::ItemIsSelectable;
    return f;
}

// The view owns the adapter as its parent. Unlike a table's rows, arriving nodes do not widen the
// columns here.
TreeModelAdapter* showTree(QTreeView* view, TreeModel* source, TreeModelAdapter::IconSource icons)
{
    auto* adapter = new TreeModelAdapter(source, std::move(icons), view);
    view->setModel(adapter);
    return adapter;
}

} // namespace qv
