#include "inventory/InventoryModel.h"

#include "common/TextRules.h"

#include <QHash>
#include <algorithm>

namespace qv {

const QStringList& invCategoryNameList()
{
    static const QStringList names = {QStringLiteral("Malt"), QStringLiteral("Hops"), QStringLiteral("Other"),
                                      QStringLiteral("Yeast"), QStringLiteral("Supplies")};
    return names;
}

const QStringList& invColumnKeys(int category)
{
    static const std::array<QStringList, kInvCategoryCount> keys = {
        QStringList{"Item", "Qty", "Units", "Cost", "Extract", "Color", "Mash", "Vintage", "Comments",
                    "ReorderThresh", "ReorderQty"},
        QStringList{"Item", "Qty", "Units", "Cost", "Alpha", "Vintage", "Comments", "ReorderThresh", "ReorderQty"},
        QStringList{"Item", "Qty", "Units", "Cost", "Vintage", "Comments", "ReorderThresh", "ReorderQty"},
        QStringList{"Item", "Qty", "Units", "Cost", "Atten", "Type", "Vintage", "Comments", "ReorderThresh",
                    "ReorderQty"},
        QStringList{"Item", "Qty", "Units", "Cost", "Vintage", "Comments", "ReorderThresh", "ReorderQty"},
    };
    static const QStringList none;
    return isInvCategory(category) ? keys[static_cast<size_t>(category)] : none;
}

int invColumnCount(int category) { return static_cast<int>(invColumnKeys(category).size()); }

int invColumnPosition(int category, const QString& key) { return static_cast<int>(invColumnKeys(category).indexOf(key)) + 1; }

QString invKeyCaption(const QString& key)
{
    static const QHash<QString, QString> captions = {
        {"Qty", "Quantity"},       {"Units", "Units"},        {"Cost", "Cost/Unit"},
        {"Extract", "Extract"},    {"Color", "Color"},        {"Mash", "Mash"},
        {"Alpha", "Alpha %"},      {"Atten", "Atten %"},      {"Type", "Type"},
        {"Vintage", "Vintage"},    {"Comments", "Comments"},  {"ReorderThresh", "Reorder At"},
        {"ReorderQty", "Reorder Qty"},
    };
    return captions.value(key);
}

QString invColumnCaption(int category, int position)
{
    if (position == 1) return invCategoryNameList().value(category);
    return invKeyCaption(invColumnKeys(category).value(position - 1));
}

bool invColumnRightAligned(const QString& key)
{
    static const QStringList right = {"Qty", "Cost", "Extract", "Color", "Alpha", "Atten", "ReorderThresh", "ReorderQty"};
    return right.contains(key);
}

QString rightJustify(const QString& text, int width)
{
    if (text.size() >= width) return text;
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

double invCostValue(const QString& text)
{
    const QString t = trimBlanks(text);
    if (t.isEmpty()) return 0;
    if (const auto v = parseStrict(t)) return *v;
    // A partly typed amount: the currency sign skipped, then the leading number.
    QStringView rest(t);
    const QString& sign = regional().currencySymbol;
    if (!sign.isEmpty() && rest.startsWith(sign)) rest = rest.mid(sign.size());
    return val(rest);
}

double invNumberValue(const QString& text) { return val(text); }

// ---------------------------------------------------------------------------

InventoryModel::InventoryModel() = default;

int InventoryModel::count(int category) const
{
    return isInvCategory(category) ? static_cast<int>(lists_[static_cast<size_t>(category)].size()) : 0;
}

QString InventoryModel::subItem(int category, int row, int index) const
{
    if (row < 0 || row >= count(category)) return {};
    return item(category, row).value(index);
}

void InventoryModel::setSubItem(int category, int row, int index, const QString& text)
{
    if (row < 0 || row >= count(category) || index < 0 || index >= invColumnCount(category)) return;
    InvItem& it = lists_[static_cast<size_t>(category)][static_cast<size_t>(row)];
    if (it[index] == text) return;
    it[index] = text;
    Q_EMIT itemChanged(category, row, index);
}

QString InventoryModel::text(int category, int row, const QString& key) const
{
    const int pos = invColumnPosition(category, key);
    return pos > 0 ? subItem(category, row, pos - 1) : QString();
}

void InventoryModel::setText(int category, int row, const QString& key, const QString& text)
{
    const int pos = invColumnPosition(category, key);
    if (pos > 0) setSubItem(category, row, pos - 1, text);
}

InvItem InventoryModel::blankItem(int category) const
{
    InvItem it;
    for (int i = 0; i < invColumnCount(category); ++i) it.append(QString());
    return it;
}

int InventoryModel::append(int category, const QString& itemText)
{
    InvItem it = blankItem(category);
    if (!it.isEmpty()) it[0] = itemText;
    return appendItem(category, std::move(it));
}

int InventoryModel::appendItem(int category, InvItem item)
{
    if (!isInvCategory(category)) return -1;
    const int n = invColumnCount(category);
    while (item.size() < n) item.append(QString());
    while (item.size() > n) item.removeLast();
    auto& list = lists_[static_cast<size_t>(category)];
    list.push_back(std::move(item));
    const int row = static_cast<int>(list.size()) - 1;
    Q_EMIT itemInserted(category, row);
    return row;
}

void InventoryModel::remove(int category, int row)
{
    if (row < 0 || row >= count(category)) return;
    auto& list = lists_[static_cast<size_t>(category)];
    list.erase(list.begin() + row);
    Q_EMIT itemRemoved(category, row);
}

void InventoryModel::clear(int category)
{
    if (!isInvCategory(category)) return;
    lists_[static_cast<size_t>(category)].clear();
    Q_EMIT listReset(category);
}

void InventoryModel::replaceAll(int category, std::vector<InvItem> items)
{
    if (!isInvCategory(category)) return;
    const int n = invColumnCount(category);
    for (InvItem& it : items) {
        while (it.size() < n) it.append(QString());
        while (it.size() > n) it.removeLast();
    }
    lists_[static_cast<size_t>(category)] = std::move(items);
    Q_EMIT listReset(category);
}

std::vector<int> InventoryModel::sort(int category, int subItemIndex, bool ascending)
{
    if (!isInvCategory(category)) return {};
    auto& list = lists_[static_cast<size_t>(category)];
    std::vector<int> order(list.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // The list's own sort compares the texts without regard to letter case.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = QString::compare(list[a].value(subItemIndex), list[b].value(subItemIndex), Qt::CaseInsensitive);
        return ascending ? c < 0 : c > 0;
    });
    std::vector<InvItem> sorted;
    sorted.reserve(list.size());
    std::vector<int> moved(list.size());
    for (size_t n = 0; n < order.size(); ++n) {
        sorted.push_back(std::move(list[order[n]]));
        moved[order[n]] = static_cast<int>(n);
    }
    list = std::move(sorted);
    Q_EMIT listReset(category);
    return moved;
}

int InventoryModel::findByName(int category, const QString& name) const
{
    const QString wanted = name.toLower();
    for (int r = 0; r < count(category); ++r)
        if (item(category, r).value(0).toLower() == wanted) return r;
    return -1;
}

InventoryModel& inventory()
{
    static InventoryModel* model = new InventoryModel();
    return *model;
}

} // namespace qv
