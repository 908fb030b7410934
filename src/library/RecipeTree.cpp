#include "library/RecipeTree.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "library/RecipeCodec.h"
#include "library/RecipeJournal.h"
#include "library/RecipeStore.h"
#include "preferences/Measures.h"

#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qv {

namespace {

const char* const kSortNames[kRecipeSortModes] = {"By Name", "By Beer Style", "By Type", "By Date", "By Mash Type"};
const char* const kSortCaptions[kRecipeSortModes] = {"By &Name", "By Beer &Style", "By &Type", "By &Date",
                                                      "By &Mash Type"};

const QString kProcRebuild = QStringLiteral("RecipeList!mnuSortBy_Click");

// Sorting weight of one character: marks, then digits, then letters.
int charClass(QChar c)
{
    if (c.isDigit()) return 1;
    if (c.isLetter()) return 2;
    return 0;
}

} // namespace

QString sortModeName(int mode)
{
    return mode >= 0 && mode < kRecipeSortModes ? QString::fromLatin1(kSortNames[mode]) : QString();
}

QString sortModeCaption(int mode)
{
    return mode >= 0 && mode < kRecipeSortModes ? QString::fromLatin1(kSortCaptions[mode]) : QString();
}

namespace {
// The keys of slots 1 to kMaxRecipeSlot, "R1\0R2\0...", made a block of
// slots at a time when first asked for and kept for the whole run: every
// node's key (and every copy of it) shares them instead of holding its own.
constexpr int kKeyBlockSlots = 1024;
constexpr int kKeyWidth = 7; // "R32767" and its end
std::atomic<char16_t*> keyBlocks[kMaxRecipeSlot / kKeyBlockSlots + 1];

const char16_t* keptKey(int slot)
{
    std::atomic<char16_t*>& at = keyBlocks[slot / kKeyBlockSlots];
    char16_t* block = at.load(std::memory_order_acquire);
    if (!block) {
        auto* made = new char16_t[size_t(kKeyBlockSlots) * kKeyWidth];
        const int first = slot / kKeyBlockSlots * kKeyBlockSlots;
        for (int i = 0; i < kKeyBlockSlots; ++i) {
            char16_t* out = made + size_t(i) * kKeyWidth;
            char16_t digits[6];
            int n = 0;
            for (int v = first + i; n == 0 || v > 0; v /= 10) digits[n++] = char16_t('0' + v % 10);
            *out++ = u'R';
            while (n > 0) *out++ = digits[--n];
            *out = 0;
        }
        if (at.compare_exchange_strong(block, made, std::memory_order_acq_rel))
            block = made;
        else
            delete[] made; // another thread made the block first
    }
    return block + size_t(slot % kKeyBlockSlots) * kKeyWidth;
}
} // namespace

QString recipeNodeKey(int slot)
{
    if (slot >= 1 && slot <= kMaxRecipeSlot) {
        const qsizetype length = slot < 10 ? 2 : slot < 100 ? 3 : slot < 1000 ? 4 : slot < 10000 ? 5 : 6;
        return QString::fromRawData(reinterpret_cast<const QChar*>(keptKey(slot)), length);
    }
    if (slot < 0) return QStringLiteral("R") + QString::number(slot);
    char16_t digits[12];
    int n = 0;
    do {
        digits[n++] = char16_t('0' + slot % 10);
        slot /= 10;
    } while (slot > 0);
    QString key(n + 1, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    *out++ = u'R';
    while (n > 0) *out++ = digits[--n];
    return key;
}

int slotOfNodeKey(const QString& key)
{
    if (!key.startsWith(QLatin1Char('R'))) return 0;
    bool ok = false;
    const int slot = key.mid(1).toInt(&ok);
    return ok && slot > 0 ? slot : 0;
}

QString batchLogSuffix(int batchCount)
{
    return batchCount > 0 ? QStringLiteral(" - <Batch Log: ") + QString::number(batchCount) + QStringLiteral(">")
                          : QString();
}

namespace {
// A calendar date as the list shows it.
struct ListDate {
    int year = 0, month = 0, day = 0;
};

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A creation date (blanks trimmed) as parseRecordDate reads it, the stored
// form "Mmm-dd-yyyy" read straight from its characters.
std::optional<ListDate> readCreationDate(const QString& text)
{
    static const char months[12][4] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const auto digit = [&text](int i) {
        const char16_t c = text.at(i).unicode();
        return c >= '0' && c <= '9' ? int(c - '0') : -1;
    };
    if (text.size() == 11 && text.at(3) == QLatin1Char('-') && text.at(6) == QLatin1Char('-')) {
        char lower[3];
        bool letters = true;
        for (int i = 0; i < 3; ++i) {
            const char16_t c = text.at(i).unicode();
            letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
            lower[i] = char(c | 0x20);
        }
        const int d1 = digit(4), d2 = digit(5), y1 = digit(7), y2 = digit(8), y3 = digit(9), y4 = digit(10);
        if (letters && d1 >= 0 && d2 >= 0 && y1 >= 0 && y2 >= 0 && y3 >= 0 && y4 >= 0) {
            for (int m = 0; m < 12; ++m) {
                if (std::memcmp(lower, months[m], 3) != 0) continue;
                // The month named, the date must be real (there is no year 0).
                const ListDate date{y1 * 1000 + y2 * 100 + y3 * 10 + y4, m + 1, d1 * 10 + d2};
                const int days = monthDays[m] + (m == 1 && isLeapYear(date.year) ? 1 : 0);
                if (date.year >= 1 && date.day >= 1 && date.day <= days) return date;
                return std::nullopt;
            }
        }
    }
    const std::optional<QDate> date = parseRecordDate(text);
    if (!date || !date->isValid()) return std::nullopt;
    return ListDate{date->year(), date->month(), date->day()};
}

// "2008-05-01 - " for a date, ahead of `rest`, in one string.
QString withDatePrefix(const ListDate& date, const QString& rest = QString())
{
    const int y = date.year, m = date.month, d = date.day;
    if (y < 1 || y > 9999)
        return QDate(y, m, d).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" - ") + rest;
    const char16_t prefix[] = {char16_t('0' + y / 1000), char16_t('0' + y / 100 % 10), char16_t('0' + y / 10 % 10),
                               char16_t('0' + y % 10),   u'-',                        char16_t('0' + m / 10),
                               char16_t('0' + m % 10),   u'-',                        char16_t('0' + d / 10),
                               char16_t('0' + d % 10),   u' ',                        u'-',
                               u' '};
    constexpr qsizetype n = sizeof prefix / sizeof prefix[0];
    QString text(n + rest.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    std::memcpy(out, prefix, sizeof prefix);
    std::memcpy(out + n, rest.constData(), size_t(rest.size()) * sizeof(char16_t));
    return text;
}

// "Year 2008"; the last year asked is kept, as a library's recipes come in
// runs of one year.
QString yearGroup(int year)
{
    thread_local int lastYear = 0;
    thread_local QString lastGroup;
    if (year != lastYear || lastGroup.isEmpty()) {
        lastGroup = QStringLiteral("Year ") + QString::number(year);
        lastYear = year;
    }
    return lastGroup;
}
} // namespace

QString creationDatePrefix(const QString& dateCreated)
{
    const QString text = trimBlanks(dateCreated);
    if (text.isEmpty()) return QString();
    const std::optional<ListDate> date = readCreationDate(text);
    return date ? withDatePrefix(*date) : QString();
}

RecipeNodePlace recipeNodePlace(int mode, const RecipeRecord& recipe, const QString& name, const QString& suffix)
{
    RecipeNodePlace place;
    place.text = suffix.isEmpty() ? name : name + suffix; // shares the name when there is no suffix
    switch (mode) {
    case sortByStyle: {
        const QString style = trimBlanks(recipe.styleName);
        place.group = style.isEmpty() || style == QLatin1String("0") ? QStringLiteral("<Not Specified>") : style;
        break;
    }
    case sortByType: place.group = recipeTypes.value(checkedIndex(recipeTypes, recipe.recipeType, 0)); break;
    case sortByDate: {
        // A date that cannot be read is listed like a blank one rather than
        // leaving the recipe out of the tree.
        const std::optional<ListDate> date = readCreationDate(trimBlanks(recipe.dateCreated));
        if (date) {
            place.group = yearGroup(date->year);
            place.text = withDatePrefix(*date, place.text);
        } else {
            place.group = QStringLiteral("Unknown Creation Date");
        }
        break;
    }
    case sortByMashType: place.group = mashTypes.value(checkedIndex(mashTypes, recipe.mashType, 0)); break;
    default: break;
    }
    return place;
}

std::optional<QString> nextNumberedName(const QString& name)
{
    QString reversed;
    reversed.reserve(name.size());
    for (qsizetype i = name.size() - 1; i >= 0; --i) reversed.append(name.at(i));
    const double read = roundHalfEven(val(reversed));
    if (!std::isfinite(read) || !fitsInt16(read)) return std::nullopt;
    const int n = static_cast<int>(read);
    if (n >= 11) return name.left(name.size() - 2) + QString::number(n + 1);
    if (n >= 1) return name.left(name.size() - 1) + QString::number(n + 1);
    return name + QStringLiteral(" 1");
}

namespace {

// One character's place in the tree order: its class above its case-folded
// code unit, so keys compare as treeTextLess compares the characters.
uint32_t charSortKey(char16_t u)
{
    if (u < 0x80) {
        if (u >= '0' && u <= '9') return (1u << 16) | u;
        if (u >= 'a' && u <= 'z') return (2u << 16) | u;
        if (u >= 'A' && u <= 'Z') return (2u << 16) | (u + ('a' - 'A'));
        return u;
    }
    const QChar c(u);
    return (uint32_t(charClass(c)) << 16) | c.toCaseFolded().unicode();
}

// The largest character key charSortKey gives, plus one.
constexpr uint32_t kCharKeys = 3u << 16;

// Each node moved once to its place, in the list's own memory: the node for
// place p is order[p].at; a cycle of places is followed from its first place
// with that node held aside.
template <class Order>
void placeInOrder(QList<RecipeTreeNode>& list, const Order& order)
{
    const qsizetype n = list.size();
    std::vector<bool> placed(size_t(n), false);
    RecipeTreeNode* nodes = list.data();
    for (qsizetype first = 0; first < n; ++first) {
        if (placed[size_t(first)] || order[size_t(first)].at == first) continue;
        RecipeTreeNode held = std::move(nodes[first]);
        qsizetype p = first;
        for (;;) {
            placed[size_t(p)] = true;
            const qsizetype from = order[size_t(p)].at;
            if (from == first) {
                nodes[p] = std::move(held);
                break;
            }
            nodes[p] = std::move(nodes[from]);
            p = from;
        }
    }
}

const std::array<uint32_t, 128>& asciiSortKeys()
{
    static const std::array<uint32_t, 128> keys = [] {
        std::array<uint32_t, 128> k{};
        for (char16_t c = 0; c < 128; ++c) k[c] = charSortKey(c);
        return k;
    }();
    return keys;
}

// The sort of a level whose texts are ASCII where they are told apart, with
// no pass over every character: the first 32 characters after what every
// text begins with are turned into bytes by a fixed table (each ASCII
// character's rank among the keys of all of them, from 1; 0 pads a short
// text) and compared as four numbers (names of one pattern often share their
// first sixteen); texts alike in those are compared on from there character
// by character. False, and nothing done, when a character beyond ASCII stands
// within those 32.
bool sortAsciiLevel(QList<RecipeTreeNode>& list)
{
    const std::array<uint32_t, 128>& asciiKey = asciiSortKeys();
    static const std::array<uint8_t, 128> asciiRank = [&asciiKey] {
        std::array<uint8_t, 128> rank{};
        for (size_t c = 0; c < 128; ++c) {
            int below = 0;
            for (size_t d = 0; d < 128; ++d) below += asciiKey[d] < asciiKey[c] ? 1 : 0;
            rank[c] = uint8_t(below + 1);
        }
        return rank;
    }();
    const auto keyOf = [&asciiKey](char16_t u) { return u < 128 ? asciiKey[u] : charSortKey(u); };
    const qsizetype n = list.size();
    // What every text begins with (alike in the order's terms) decides nothing.
    const QString& text0 = list.at(0).text;
    qsizetype common = text0.size();
    for (qsizetype i = 1; i < n && common > 0; ++i) {
        const QString& t = list.at(i).text;
        const qsizetype length = std::min(common, t.size());
        qsizetype same = 0;
        while (same < length && keyOf(text0.at(same).unicode()) == keyOf(t.at(same).unicode())) ++same;
        common = same;
    }
    constexpr qsizetype kHead = 32;
    struct Entry {
        uint64_t head[kHead / 8];
        qsizetype at;
    };
    std::vector<Entry> order(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QString& t = list.at(i).text;
        const char16_t* c = reinterpret_cast<const char16_t*>(t.constData()) + common;
        const qsizetype length = std::min(t.size() - common, kHead);
        uint8_t bytes[kHead] = {};
        for (qsizetype j = 0; j < length; ++j) {
            if (c[j] >= 128) return false;
            bytes[j] = asciiRank[c[j]];
        }
        Entry& e = order[size_t(i)];
        std::memcpy(e.head, bytes, sizeof bytes);
        for (uint64_t& h : e.head) h = qFromBigEndian(h);
        e.at = i;
    }
    std::sort(order.begin(), order.end(), [&](const Entry& x, const Entry& y) {
        for (size_t w = 0; w < std::size(x.head); ++w)
            if (x.head[w] != y.head[w]) return x.head[w] < y.head[w];
        const QString &tx = list.at(x.at).text, &ty = list.at(y.at).text;
        const qsizetype shorter = std::min(tx.size(), ty.size());
        for (qsizetype i = common + kHead; i < shorter; ++i) {
            const uint32_t kx = keyOf(tx.at(i).unicode()), ky = keyOf(ty.at(i).unicode());
            if (kx != ky) return kx < ky;
        }
        if (tx.size() != ty.size()) return tx.size() < ty.size();
        // Equal but for case: a fixed order all the same; then reading order.
        if (tx != ty) return tx < ty;
        return x.at < y.at;
    });
    placeInOrder(list, order);
    return true;
}

// Sorts a level of the tree as treeTextLess orders it. Each character's key
// is made once and replaced by its rank among the keys the level uses, in one
// to three bytes, so a text becomes bytes that compare as the texts do; the
// first sixteen bytes after what every text shares decide most comparisons
// in two steps. Equal texts keep their order.
void sortLevel(QList<RecipeTreeNode>& list)
{
    const qsizetype n = list.size();
    if (n < 2 || sortAsciiLevel(list)) return;
    // Which keys occur, then each one's rank among them (from 1: 0 pads a
    // short text). The keys of ASCII characters are looked up in a table.
    const std::array<uint32_t, 128>& asciiKey = asciiSortKeys();
    std::vector<uint64_t> used(kCharKeys / 64);
    std::vector<qsizetype> start(size_t(n) + 1);
    qsizetype total = 0;
    for (qsizetype i = 0; i < n; ++i) {
        start[size_t(i)] = total;
        const QString& text = list.at(i).text;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const uint32_t k = u < 128 ? asciiKey[u] : charSortKey(u);
            used[k >> 6] |= uint64_t(1) << (k & 63);
        }
        total += text.size();
    }
    start[size_t(n)] = total;
    std::vector<uint32_t> before(used.size());
    uint32_t distinct = 0;
    for (size_t w = 0; w < used.size(); ++w) {
        before[w] = distinct;
        distinct += uint32_t(std::popcount(used[w]));
    }
    const auto rankOf = [&](uint32_t k) {
        return before[k >> 6] + uint32_t(std::popcount(used[k >> 6] & ((uint64_t(1) << (k & 63)) - 1))) + 1;
    };
    std::array<uint32_t, 128> asciiRank{};
    for (size_t c = 0; c < 128; ++c) asciiRank[c] = rankOf(asciiKey[c]);
    // Most significant byte first, so that the bytes compare as the ranks do.
    const int width = distinct < 0x100 ? 1 : distinct < 0x10000 ? 2 : 3;
    std::vector<uint8_t> bytes(size_t(total) * size_t(width));
    uint8_t* out = bytes.data();
    for (const RecipeTreeNode& node : list) {
        for (const QChar c : node.text) {
            const char16_t u = c.unicode();
            const uint32_t rank = u < 128 ? asciiRank[u] : rankOf(charSortKey(u));
            if (width == 1) {
                *out++ = uint8_t(rank);
            } else {
                for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) *out++ = uint8_t(rank >> shift);
            }
        }
    }
    const uint8_t* b = bytes.data();
    const auto from = [&](qsizetype i) { return start[size_t(i)] * width; };
    // What every text of the level begins with decides nothing: the
    // comparisons start after it (texts of one date, or one word, share much).
    qsizetype common = from(1) - from(0);
    for (qsizetype i = 1; i < n && common > 0; ++i) {
        const qsizetype length = std::min(common, from(i + 1) - from(i));
        qsizetype same = 0;
        while (same < length && b[from(0) + same] == b[from(i) + same]) ++same;
        common = same;
    }
    struct Entry {
        uint64_t head[2]; // the first sixteen bytes after the shared ones, as numbers
        qsizetype at;
    };
    std::vector<Entry> order(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        Entry& e = order[size_t(i)];
        e.at = i;
        for (int w = 0; w < 2; ++w) {
            const qsizetype begin = from(i) + common + 8 * w, end = from(i + 1);
            uint64_t head = 0;
            if (end - begin >= 8) {
                std::memcpy(&head, b + begin, 8);
                head = qFromBigEndian(head);
            } else {
                for (qsizetype j = 0; j < 8; ++j) head = (head << 8) | (begin + j < end ? b[begin + j] : 0u);
            }
            e.head[w] = head;
        }
    }
    std::sort(order.begin(), order.end(), [&](const Entry& x, const Entry& y) {
        if (x.head[0] != y.head[0]) return x.head[0] < y.head[0];
        if (x.head[1] != y.head[1]) return x.head[1] < y.head[1];
        const qsizetype xa = from(x.at) + common + 16, xe = from(x.at + 1);
        const qsizetype ya = from(y.at) + common + 16, ye = from(y.at + 1);
        const qsizetype xn = std::max<qsizetype>(xe - xa, 0), yn = std::max<qsizetype>(ye - ya, 0);
        if (xn > 0 && yn > 0)
            if (const int c = std::memcmp(b + xa, b + ya, size_t(std::min(xn, yn)))) return c < 0;
        if (xn != yn) return xn < yn;
        // Equal but for case: a fixed order all the same; then reading order.
        const QString &tx = list.at(x.at).text, &ty = list.at(y.at).text;
        if (tx != ty) return tx < ty;
        return x.at < y.at;
    });
    placeInOrder(list, order);
}

} // namespace

bool treeTextLess(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ca = a.at(i), cb = b.at(i);
        const int ka = charClass(ca), kb = charClass(cb);
        if (ka != kb) return ka < kb;
        const QChar la = ca.toCaseFolded(), lb = cb.toCaseFolded();
        if (la != lb) return la.unicode() < lb.unicode();
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Equal but for case: a fixed order all the same.
    return a < b;
}

// ---- RecipeTree ------------------------------------------------------------------

void RecipeTree::clear()
{
    top_.clear();
    bySlot_.clear();
    byName_.clear();
    tagCount_.clear();
    tagsCounted_ = true;
    Q_EMIT cleared();
}

namespace {
// The number of a recipe key as recipeNodeKey writes it ("R12"), 0 for any
// other key (a group's name, "R012", "R0").
int recipeKeyNumber(const QString& key)
{
    const qsizetype n = key.size();
    if (n < 2 || n > 6 || key.at(0) != QLatin1Char('R') || key.at(1) == QLatin1Char('0')) return 0;
    int slot = 0;
    for (qsizetype i = 1; i < n; ++i) {
        const char16_t c = key.at(i).unicode();
        if (c < '0' || c > '9') return 0;
        slot = slot * 10 + (c - '0');
    }
    return slot <= kMaxRecipeSlot ? slot : 0;
}
} // namespace

RecipeTree::Where* RecipeTree::whereOf(const QString& key)
{
    if (const int slot = recipeKeyNumber(key)) {
        if (size_t(slot) >= bySlot_.size() || !bySlot_[size_t(slot)].used) return nullptr;
        return &bySlot_[size_t(slot)];
    }
    const auto it = byName_.find(key);
    return it == byName_.end() ? nullptr : &it.value();
}

void RecipeTree::index(const RecipeTreeNode& n, const QString& group, qsizetype at)
{
    if (const int slot = recipeKeyNumber(n.key)) {
        if (size_t(slot) >= bySlot_.size()) bySlot_.resize(std::max(size_t(slot) + 1, bySlot_.size() * 2));
        bySlot_[size_t(slot)] = Where{group, at, true, n.group};
    } else {
        byName_.insert(n.key, Where{group, at, true, n.group});
    }
    if (tagsCounted_) ++tagCount_[n.tag];
}

void RecipeTree::unindex(const RecipeTreeNode& n)
{
    if (const int slot = recipeKeyNumber(n.key)) {
        if (size_t(slot) < bySlot_.size()) bySlot_[size_t(slot)] = Where{};
    } else {
        byName_.remove(n.key);
    }
    if (!tagsCounted_) return;
    auto it = tagCount_.find(n.tag);
    if (it != tagCount_.end() && --it.value() <= 0) tagCount_.erase(it);
}

namespace {
// The node of that key in a level: where it was last found, or next to it
// (a node added or removed before it moves it by one), else looked for
// through the level (and where it is remembered).
RecipeTreeNode* findNear(QList<RecipeTreeNode>& list, const QString& key, qsizetype& at)
{
    for (const qsizetype near : {at, at + 1, at - 1})
        if (near >= 0 && near < list.size() && list.at(near).key == key) {
            at = near;
            return &list[near];
        }
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).key == key) {
            at = i;
            return &list[i];
        }
    at = -1;
    return nullptr;
}
} // namespace

RecipeTreeNode* RecipeTree::find(const QString& key, RecipeTreeNode** parent)
{
    const Where* w = whereOf(key);
    if (!w) return nullptr;
    RecipeTreeNode* group = nullptr;
    if (!w->group.isEmpty()) {
        const Where* g = whereOf(w->group);
        if (!g) return nullptr;
        group = findNear(top_, w->group, g->at);
        if (!group) return nullptr;
    }
    if (parent) *parent = group;
    return findNear(group ? group->children : top_, key, w->at);
}

void RecipeTree::build(QList<RecipeTreeNode> nodes, const QStringList& groupKeys)
{
    top_.clear();
    bySlot_.clear();
    byName_.clear();
    tagCount_.clear();
    // The tag counts serve later edits only: counted when first asked for.
    tagsCounted_ = false;
    // All recipes at the top level (no groups): the nodes stay where they are.
    const bool flat = std::none_of(nodes.cbegin(), nodes.cend(), [](const RecipeTreeNode& n) {
        return n.group || n.key.isEmpty();
    }) && std::all_of(groupKeys.cbegin(), groupKeys.cend(), [](const QString& g) { return g.isEmpty(); });
    if (flat) {
        top_ = std::move(nodes);
        nodes.clear();
    }
    QHash<QString, qsizetype> groupAt;
    for (RecipeTreeNode& n : nodes) {
        if (n.group) {
            groupAt.insert(n.key, top_.size());
            top_.append(std::move(n));
        }
    }
    // The group of a node, -1 at the top level and -2 for no such group.
    // Recipes of one group come in runs: the last answer is kept.
    QString lastKey;
    qsizetype lastAt = -1;
    const auto groupOf = [&](const QString& g) -> qsizetype {
        if (g.isEmpty()) return -1;
        if (lastAt >= 0 && g == lastKey) return lastAt;
        const auto at = groupAt.constFind(g);
        if (at == groupAt.constEnd()) return -2;
        lastKey = g;
        lastAt = *at;
        return lastAt;
    };
    // Each level's room at once: no list regrows (and moves its nodes) on the way.
    {
        std::vector<qsizetype> sizes(size_t(top_.size()) + 1);
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            const RecipeTreeNode& n = nodes.at(i);
            if (n.group || n.key.isEmpty()) continue;
            const qsizetype at = groupOf(groupKeys.value(i));
            if (at == -1)
                ++sizes.back();
            else if (at >= 0)
                ++sizes[size_t(at)];
        }
        for (qsizetype t = 0; t < top_.size(); ++t) top_[t].children.reserve(sizes[size_t(t)]);
        top_.reserve(top_.size() + sizes.back());
    }
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        RecipeTreeNode& n = nodes[i];
        if (n.group || n.key.isEmpty()) continue; // groups were moved out above
        const qsizetype at = groupOf(groupKeys.value(i));
        if (at == -1)
            top_.append(std::move(n));
        else if (at >= 0)
            top_[at].children.append(std::move(n));
    }
    // Stable: equal texts stay in reading order.
    for (RecipeTreeNode& t : top_)
        if (t.group) sortLevel(t.children);
    sortLevel(top_);
    // The slots' room at once.
    int lastSlot = 0;
    for (const RecipeTreeNode& t : std::as_const(top_)) {
        lastSlot = std::max(lastSlot, recipeKeyNumber(t.key));
        for (const RecipeTreeNode& c : t.children) lastSlot = std::max(lastSlot, recipeKeyNumber(c.key));
    }
    bySlot_.resize(size_t(lastSlot) + 1);
    for (qsizetype i = 0; i < top_.size(); ++i) {
        const RecipeTreeNode& t = top_.at(i);
        index(t, QString(), i);
        for (qsizetype j = 0; j < t.children.size(); ++j) index(t.children.at(j), t.key, j);
    }
    Q_EMIT treeReset();
}

const RecipeTreeNode* RecipeTree::node(const QString& key) const
{
    return const_cast<RecipeTree*>(this)->find(key);
}

bool RecipeTree::contains(const QString& key) const { return node(key) != nullptr; }

QString RecipeTree::parentOf(const QString& key) const
{
    RecipeTreeNode* parent = nullptr;
    if (!const_cast<RecipeTree*>(this)->find(key, &parent) || !parent) return QString();
    return parent->key;
}

int RecipeTree::indexOf(const QString& key) const
{
    RecipeTreeNode* parent = nullptr;
    const RecipeTreeNode* n = const_cast<RecipeTree*>(this)->find(key, &parent);
    if (!n) return -1;
    const QList<RecipeTreeNode>& list = parent ? parent->children : top_;
    return int(n - list.constData());
}

QString RecipeTree::nodeText(const QString& key, int col) const
{
    const RecipeTreeNode* n = node(key);
    return n && col == 0 ? n->text : QString();
}

QString RecipeTree::nodeImage(const QString& key) const
{
    const RecipeTreeNode* n = node(key);
    return n ? n->image : QString();
}

QString RecipeTree::nodeTag(const QString& key) const
{
    const RecipeTreeNode* n = node(key);
    return n ? n->tag : QString();
}

int RecipeTree::childCount(const QString& groupKey) const
{
    // A recipe has no children: known without looking for its node.
    if (!groupKey.isEmpty()) {
        const Where* w = whereOf(groupKey);
        if (!w || !w->isGroup) return 0;
    }
    const QList<RecipeTreeNode>* list = const_cast<RecipeTree*>(this)->siblingsOf(groupKey);
    return list ? int(list->size()) : 0;
}

QStringList RecipeTree::childKeys(const QString& groupKey) const
{
    QStringList keys;
    const QList<RecipeTreeNode>* list = const_cast<RecipeTree*>(this)->siblingsOf(groupKey);
    if (list) {
        keys.reserve(list->size());
        for (const RecipeTreeNode& n : *list) keys.append(n.key);
    }
    return keys;
}

int RecipeTree::recipeNodeCount() const
{
    int count = 0;
    for (const RecipeTreeNode& n : top_) count += n.group ? int(n.children.size()) : 1;
    return count;
}

QList<RecipeTreeNode>* RecipeTree::siblingsOf(const QString& groupKey)
{
    if (groupKey.isEmpty()) return &top_;
    RecipeTreeNode* parent = find(groupKey);
    return parent && parent->group ? &parent->children : nullptr;
}

int RecipeTree::insertSorted(QList<RecipeTreeNode>& list, RecipeTreeNode node)
{
    const auto at = std::upper_bound(list.begin(), list.end(), node.text, [](const QString& text, const RecipeTreeNode& n) {
        return treeTextLess(text, n.text);
    });
    const int index = int(at - list.begin());
    list.insert(index, std::move(node));
    return index;
}

bool RecipeTree::addGroup(const QString& name)
{
    if (contains(name)) return false;
    RecipeTreeNode n;
    n.key = name;
    n.text = name;
    n.image = QString::fromLatin1(kImageClosedBook);
    n.tag = QString::fromLatin1(kGroupTag);
    n.group = true;
    index(n, QString());
    insertSorted(top_, n);
    Q_EMIT nodeAdded(name);
    return true;
}

bool RecipeTree::addRecipe(const QString& key, const QString& groupKey, const QString& text, const QString& tag)
{
    if (key.isEmpty() || contains(key)) return false;
    QList<RecipeTreeNode>* list = siblingsOf(groupKey);
    if (!list) return false;
    RecipeTreeNode n;
    n.key = key;
    n.text = text;
    n.image = QString::fromLatin1(kImageLeaf);
    n.tag = tag;
    index(n, groupKey);
    insertSorted(*list, n);
    Q_EMIT nodeAdded(key);
    return true;
}

bool RecipeTree::removeRecipe(const QString& key)
{
    RecipeTreeNode* parent = nullptr;
    RecipeTreeNode* n = find(key, &parent);
    if (!n || n->group) return false;
    QList<RecipeTreeNode>& list = parent ? parent->children : top_;
    const qsizetype at = n - list.constData();
    unindex(*n);
    list.removeAt(at);
    Q_EMIT nodeRemoved(key);
    return true;
}

bool RecipeTree::setText(const QString& key, const QString& text)
{
    RecipeTreeNode* parent = nullptr;
    RecipeTreeNode* n = find(key, &parent);
    if (!n) return false;
    QList<RecipeTreeNode>& list = parent ? parent->children : top_;
    RecipeTreeNode moved = list.takeAt(n - list.constData());
    moved.text = text;
    insertSorted(list, std::move(moved));
    Q_EMIT nodeChanged(key);
    return true;
}

bool RecipeTree::moveRecipe(const QString& key, const QString& groupKey)
{
    RecipeTreeNode* n = find(key);
    if (!n || n->group || !siblingsOf(groupKey)) return false;
    if (parentOf(key) == groupKey) return true;
    RecipeTreeNode* parent = nullptr;
    find(key, &parent);
    QList<RecipeTreeNode>& from = parent ? parent->children : top_;
    RecipeTreeNode moved = from.takeAt(indexOf(key));
    whereOf(key)->group = groupKey;
    insertSorted(*siblingsOf(groupKey), std::move(moved));
    Q_EMIT nodeChanged(key);
    return true;
}

bool RecipeTree::setImage(const QString& key, const QString& image)
{
    RecipeTreeNode* n = find(key);
    if (!n) return false;
    if (n->image == image) return true;
    n->image = image;
    Q_EMIT nodeChanged(key);
    return true;
}

void RecipeTree::countTags() const
{
    if (tagsCounted_) return;
    tagCount_.reserve(recipeNodeCount() + top_.size());
    for (const RecipeTreeNode& t : top_) {
        ++tagCount_[t.tag];
        for (const RecipeTreeNode& c : t.children) ++tagCount_[c.tag];
    }
    tagsCounted_ = true;
}

bool RecipeTree::tagExists(const QString& tag) const
{
    countTags();
    return tagCount_.contains(tag);
}

QString RecipeTree::uniqueName(const QString& name) const
{
    countTags();
    if (!tagCount_.contains(name)) return name;
    if (name != QLatin1String(kGroupTag)) return name + QStringLiteral(" (Duplicate)");
    // Group nodes are passed over: only a recipe's own name counts here.
    for (const RecipeTreeNode& n : top_) {
        if (!n.group && n.tag == name) return name + QStringLiteral(" (Duplicate)");
        for (const RecipeTreeNode& c : n.children)
            if (c.tag == name) return name + QStringLiteral(" (Duplicate)");
    }
    return name;
}

// ---- reading the stored recipes -------------------------------------------------

int readStoredRecipes(const std::function<void(RecipeRecord&)>& add, unsigned texts,
                      const std::function<void(int)>& checkOrphans)
{
    const QString fileName = QString::fromLatin1(kRecipeFileName);
    // A change cut off by the end of the process is undone before anything is read.
    if (runWithRetry([] { return recoverRecipeFiles(); }, QString::fromLatin1(kRecipeJournalFileName), kProcRebuild) != 0)
        return 1;
    RandomAccessFile file(paths::dataFile(fileName), kRecipeRecordLength);
    const bool missing = !QFileInfo::exists(file.path());
    if (runWithRetry([&] { return file.open(missing); }, fileName, kProcRebuild) != 0) return 1;
    const int count = file.recordCount();
    if (!checkOrphans) guardOrphanedRecords(count);

    // The whole file at once: mapped where it can be (the mapping is kept for
    // the next build while the file stays as it is), else in one read.
    static KeptFileMapping kept;
    QByteArray all;
    const char* data = kept.map(file.path(), qint64(count) * kRecipeRecordLength);
    // The caller's check, once, ahead of any error or damage this reading reports.
    bool checked = !checkOrphans;
    const auto check = [&] {
        if (!checked) checkOrphans(count);
        checked = true;
    };
    if (!data) {
        check(); // a failed read is reported at once
        if (runWithRetry([&] { return file.readRecords(1, count, all); }, fileName, kProcRebuild) != 0) return 1;
        file.close();
        data = all.constData();
    }

    int nextFree = 0;
    QList<int> damaged;
    for (int r = 1; r <= count; ++r) {
        // The lines of a record ahead that the list reads, on their way while this one is decoded.
        if (r + 4 <= count) {
            const char* ahead = data + qsizetype(r + 3) * kRecipeRecordLength;
            for (int at : {0, 64, 128, 190, 1326, kRecipeRecordLength - 2}) __builtin_prefetch(ahead + at);
        }
        const QByteArray bytes =
            QByteArray::fromRawData(data + qsizetype(r - 1) * kRecipeRecordLength, kRecipeRecordLength);
        RecipeRecord scratch;
        // A damaged record is passed over; the recipes after it are listed.
        if (!decodeTrimmedRecipeListFields(bytes, scratch, texts)) {
            damaged.append(r);
            continue;
        }
        if (scratch.recipeId > 0) {
            scratch.recipeId = static_cast<int16_t>(std::min(r, kMaxRecipeSlot));
            checkLoadedRecipe(scratch);
            add(scratch);
        } else if (nextFree == 0) {
            nextFree = r;
        }
    }
    file.close();
    check();
    logDamagedRecords(errBadRecipeRecord, fileName, kProcRebuild, damaged);
    return nextFree != 0 ? nextFree : count + 1;
}

namespace {
// The names given out while the list is read: each kept with a hash of its
// characters, so a new name is compared only with names of the same hash.
class NameTable {
public:
    explicit NameTable(qsizetype expected) { rehash(std::max<qsizetype>(expected, 16)); }

    // Takes the name; false when it was taken already.
    bool insert(const QString& name)
    {
        if ((names_.size() + 1) * 3 > qsizetype(slots_.size()) * 2) rehash(names_.size() * 2);
        const uint32_t h = hashOf(name);
        for (size_t i = h & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.index < 0) {
                slot = Slot{h, int32_t(names_.size())};
                names_.append(name);
                return true;
            }
            if (slot.hash == h && names_.at(slot.index) == name) return false;
        }
    }

private:
    struct Slot {
        uint32_t hash = 0;
        int32_t index = -1;
    };

    static uint32_t hashOf(const QString& text)
    {
        uint64_t h = 14695981039346656037ull;
        for (QChar c : text) h = (h ^ c.unicode()) * 1099511628211ull;
        h ^= h >> 29;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 32;
        return uint32_t(h);
    }

    void rehash(qsizetype names)
    {
        size_t size = 32;
        while (size * 2 < size_t(names) * 3) size *= 2; // at most two thirds full
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        for (qsizetype n = 0; n < names_.size(); ++n) {
            const uint32_t h = hashOf(names_.at(n));
            size_t i = h & mask_;
            while (slots_[i].index >= 0) i = (i + 1) & mask_;
            slots_[i] = Slot{h, int32_t(n)};
        }
        names_.reserve(names);
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    QList<QString> names_;
};
} // namespace

RecipeListNodes readRecipeListNodes(int mode, const std::function<QString(int16_t)>& suffixOf, RecipeStore* store)
{
    RecipeListNodes out;
    // Keys taken: recipe keys by their slot, group keys by name (a group whose
    // name reads like a recipe key takes that key too).
    std::vector<bool> slotTaken(size_t(kMaxRecipeSlot) + 1);
    QSet<QString> groups;
    bool groupLikeRecipeKey = false;
    QString lastGroup;
    const qsizetype expected =
        qsizetype(QFileInfo(paths::dataFile(QString::fromLatin1(kRecipeFileName))).size() / kRecipeRecordLength) + 16;
    NameTable tags(expected);
    out.nodes.reserve(expected);
    const auto keyTaken = [&](const QString& key) {
        if (groups.contains(key)) return true;
        const int slot = slotOfNodeKey(key);
        return slot > 0 && slot <= kMaxRecipeSlot && slotTaken[size_t(slot)] && recipeNodeKey(slot) == key;
    };
    static const QString leaf = QString::fromLatin1(kImageLeaf);
    static const QString closedBook = QString::fromLatin1(kImageClosedBook);
    static const QString groupTag = QString::fromLatin1(kGroupTag);
    out.nextFree = readStoredRecipes([&](RecipeRecord& recipe) {
        const int slot = recipe.recipeId;
        QString key = recipeNodeKey(slot);
        if (slotTaken[size_t(slot)] || (groupLikeRecipeKey && groups.contains(key))) return; // one slot, one node
        QString name = trimBlanks(recipe.recipeName);
        // One hash per name: the insert tells whether the name was free.
        for (;;) {
            if (tags.insert(name)) break;
            const std::optional<QString> next = nextNumberedName(name);
            if (!next) {
                out.numberingOverflowed = true;
                return;
            }
            name = *next;
        }
        RecipeNodePlace place = recipeNodePlace(mode, recipe, name, suffixOf ? suffixOf(recipe.recipeId) : QString());
        // Recipes of one group share the group's one name string.
        if (!place.group.isEmpty() && place.group == lastGroup) {
            place.group = lastGroup;
        } else if (!place.group.isEmpty()) {
            if (const auto known = groups.constFind(place.group); known != groups.constEnd()) place.group = *known;
            if (!keyTaken(place.group)) {
                RecipeTreeNode g;
                g.key = g.text = place.group;
                g.image = closedBook;
                g.tag = groupTag;
                g.group = true;
                // The group keys of the nodes so far, now that one has a group.
                if (out.groupKeys.isEmpty()) {
                    out.groupKeys.reserve(expected + 16);
                    out.groupKeys.resize(out.nodes.size());
                }
                out.nodes.append(std::move(g));
                out.groupKeys.append(QString());
                groups.insert(place.group);
                if (place.group.startsWith(QLatin1Char('R'))) groupLikeRecipeKey = true;
                tags.insert(groupTag);
            }
            lastGroup = place.group;
        }
        RecipeTreeNode n;
        n.key = std::move(key);
        n.text = std::move(place.text);
        n.image = leaf;
        n.tag = std::move(name);
        out.nodes.append(std::move(n));
        if (!out.groupKeys.isEmpty() || !place.group.isEmpty()) {
            out.groupKeys.resize(out.nodes.size() - 1);
            out.groupKeys.append(std::move(place.group));
        }
        slotTaken[size_t(slot)] = true;
        ++out.recipes;
    }, listTextName | (mode == sortByStyle ? listTextStyle : 0u) | (mode == sortByDate ? listTextDate : 0u),
       store ? std::function<void(int)>([store](int count) { store->guardOrphanedRecords(count); }) : nullptr);
    return out;
}

} // namespace qv
