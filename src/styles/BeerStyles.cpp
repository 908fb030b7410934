/*
 * Keeps the beer styles and their categories in memory, and reads and writes the pair of
 * fixed-record files that hold them. Loading takes the categories first, since each style's list
 * row shows its category's name, and numbers both kinds by their place among the records kept.
 * Styles point to categories by index number, and a style's comment lives in its list row, found
 * by a key made of "B" and the style's index number. Saving therefore renumbers the categories and
 * relinks the styles before either file is built, and both files go out through one journal. A
 * save that was interrupted has to be settled through that journal before the files are read.
 */
#include "styles/BeerStyles.h"

#include "services/Global.h"
#include "services/Printing.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/Transaction.h"
#include "common/RecordCodec.h"
#include "common/TextRules.h"
#include "styles/StyleReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace qv {

// ---------------------------------------------------------------------------
// StyleDatabase

int StyleDatabase::findCategory(int indexNumber) const
{
    // Matches the index number, not the position. The two can differ once categories have been
    // edited, and the first match wins if a number occurs twice.
    for (int i = 0; i < categoryCount; ++i)
        if (categories[static_cast<size_t>(i)].categoryIndex == indexNumber) return i;
    return -1;
}

int StyleDatabase::findStyle(int indexNumber) const
{
    for (int i = 0; i < styleCount; ++i)
        if (styles[static_cast<size_t>(i)].styleIndex == indexNumber) return i;
    return -1;
}

// With byIndexNumber the argument is looked up as an index number, otherwise it is a position. An
// unknown number becomes -1 and ends as "<None>", the same as a position out of range. Blank parts
// are left out: ID "1", category "Lager" and subcategory "Pale" give "1 Lager - Pale", and without
// an ID "Lager - Pale".
QString StyleDatabase::getCategoryName(int index, bool byIndexNumber) const
{
    if (byIndexNumber) index = findCategory(index);
    if (index < 0 || index >= categoryCount) return QStringLiteral("<None>");
    const BeerCategoryRec& c = categories[static_cast<size_t>(index)];
    const QString id = trimBlanks(c.categoryId);
    const QString sub = trimBlanks(c.subCategory);
    QString name = trimBlanks(c.category);
    if (!id.isEmpty()) name = id + QLatin1Char(' ') + name;
    if (!sub.isEmpty()) name += QStringLiteral(" - ") + sub;
    return name;
}

int StyleDatabase::listRow(const QString& key) const
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].key == key) return i;
    return -1;
}

// Goes from a list row to a position in the style table by way of the key, because sorting
// separates the two orders. "B12" yields 12, which findStyle then looks up. A bad row, an
// unreadable key or an unknown number gives -1.
int StyleDatabase::styleOfRow(int row) const
{
    if (row < 0 || row >= list.size()) return -1;
    bool ok = false;
    const int n = list[row].key.mid(1).toInt(&ok);
    return ok ? findStyle(n) : -1;
}

// One more than the highest number in use, so gaps are not refilled: 0, 1 and 5 give 6. An empty
// table starts at 0.
int16_t StyleDatabase::nextStyleIndex() const
{
    int top = -1;
    for (int i = 0; i < styleCount; ++i) top = std::max(top, int(styles[static_cast<size_t>(i)].styleIndex));
    if (top < 32767) return static_cast<int16_t>(top + 1);
    // Never reached in practice; still hand out a number nobody carries.
    for (int16_t n = 0; n < 32767; ++n)
        if (findStyle(n) < 0) return n;
    return 0;
}

namespace {

QString columnText(const StyleListItem& item, int column)
{
    switch (column) {
    case 0: return item.text;
    case 1: return item.sourceName;
    default: return item.styleName;
    }
}

// Equal texts give false in both directions, as the sort requires. Descending order turns the
// comparison round instead of negating the result, which would break that rule for equal rows.
bool rowBefore(const StyleListItem& a, const StyleListItem& b, const StyleListSort& s)
{
    const int c = QString::compare(columnText(a, s.column), columnText(b, s.column), Qt::CaseInsensitive);
    return s.descending ? c > 0 : c < 0;
}

} // namespace

// The selection is a row number, so the selected row's key is noted before the sort and looked up
// again afterwards. Equal rows keep their earlier order. An unsorted list is left as it is.
void StyleDatabase::applySort()
{
    if (!sort.sorted) return;
    const QString selectedKey = selected >= 0 && selected < list.size() ? list[selected].key : QString();
    std::stable_sort(list.begin(), list.end(),
                     [this](const StyleListItem& a, const StyleListItem& b) { return rowBefore(a, b, sort); });
    selected = selectedKey.isEmpty() ? -1 : listRow(selectedKey);
}

int StyleDatabase::addListItem(const StyleListItem& item)
{
    int row = static_cast<int>(list.size());
    // Skips every row the new item does not sort before, so it lands behind rows with equal text.
    // The list must already be in sort order for this place to be right.
    if (sort.sorted) {
        row = 0;
        while (row < list.size() && !rowBefore(item, list[row], sort)) ++row;
    }
    list.insert(row, item);
    // Rows from the insertion point on move down by one, and the selection moves with its item.
    // With nothing selected (-1) it stays so.
    if (selected >= row) ++selected;
    return row;
}

namespace BeerStyles {

namespace {
const QString kProc = QStringLiteral("LoadBeerStyles");
} // namespace

// Row 0 holds the ten column names of one layout, padded with empty names to fifteen, and row 1
// the fifteen of the other. The order of StyleSourceNames matters too: a record's source number
// indexes it directly.
void initStyleFieldNames()
{
    const char* old[15] = {"Style Name", "Category", "OG Low", "OG High", "Alcohol Low", "Alcohol High", "IBU Low",
                           "IBU High", "SRM Low", "SRM High", "", "", "", "", ""};
    const char* two[15] = {"Style Name", "Style ID", "Style Source", "Category Index", "OG Low", "OG High", "FG Low",
                           "FG High", "IBU Low", "IBU High", "SRM Low", "SRM High", "Alcohol Low", "Alcohol High",
                           "Comments"};
    for (size_t i = 0; i < 15; ++i) {
        StyleFieldNames[0][i] = QString::fromLatin1(old[i]);
        StyleFieldNames[1][i] = QString::fromLatin1(two[i]);
    }
    CategoryFieldNames = {QStringLiteral("Category Index"), QStringLiteral("Category Source"), QStringLiteral("ID"),
                          QStringLiteral("Category"), QStringLiteral("SubCategory")};
    StyleSourceNames = {QStringLiteral("Custom"), QStringLiteral("AOB"), QStringLiteral("BJCP")};
}

QString sourceName(int source)
{
    // An empty first name means the tables have not been filled yet, so this works before
    // LoadBeerStyles has run.
    if (StyleSourceNames[0].isEmpty()) initStyleFieldNames();
    if (source < 0 || source > 2) return QString();
    return StyleSourceNames[static_cast<size_t>(source)];
}

QString styleLimitText()
{
    // The number with the leading blank of the program's other counts.
    return QStringLiteral("Maximum Number of Beer Styles Reached (") + strInt(kStyleLimit) + QLatin1Char(')');
}

int findCategory(int indexNumber) { return db.findCategory(indexNumber); }
int findStyle(int indexNumber) { return db.findStyle(indexNumber); }
QString getCategoryName(int index, bool byIndexNumber) { return db.getCategoryName(index, byIndexNumber); }

// The limits themselves are allowed, and so is low equal to high. For original gravity (1.0 to
// 1.2), 1.04 to 1.05 passes, while 1.05 to 1.04 fails on the last test and 0.99 to 1.05 on the
// first.
bool isRangeInvalid(double low, double high, double min, double max)
{
    if (low < min) return true;
    if (high > max) return true;
    return low > high;
}

// Each entry ties a low/high pair of the record, by member pointer, to its limits and warning
// text, so one loop can check all five.
const std::array<StyleRangeCheck, 5>& styleRangeChecks()
{
    static const std::array<StyleRangeCheck, 5> checks = {{
        {&BeerStyleRec::og, 1.0, 1.2, "WARNING: Original Gravity out of Range for: "},
        {&BeerStyleRec::fg, 0.97, 1.2, "WARNING: Final Gravity out of Range for: "},
        {&BeerStyleRec::abv, 0, 15, "WARNING: Alcohol % out of Range for: "},
        {&BeerStyleRec::ibu, 0, 125, "WARNING: Bitterness out of Range for: "},
        {&BeerStyleRec::srm, 0, 500, "WARNING: Color out of Range for: "},
    }};
    return checks;
}

// ---------------------------------------------------------------------------
// Records

QByteArray encodeCategory(const BeerCategoryRec& r)
{
    RecordWriter w(kCategoryRecordSize);
    // The program's own marker is written here and at the end, not the codes held in r, so a
    // record built in memory need not set them.
    w.i16(controlCode);
    w.i16(r.categorySource);
    w.text(r.categoryId, 20);
    w.text(r.category, 50);
    w.text(r.subCategory, 50);
    w.i16(r.categoryIndex);
    // The 18 spare bytes of a loaded record are carried through a save. Shorter text is filled
    // with zero bytes and longer text cut, which keeps the record's length fixed.
    w.bytes(r.spareText.leftJustified(18, '\0', true));
    w.i16(endControlCode);
    return w.data();
}

BeerCategoryRec decodeCategory(const QByteArray& bytes)
{
    RecordReader rd(bytes);
    BeerCategoryRec r;
    r.controlCode = rd.i16();
    r.categorySource = rd.i16();
    r.categoryId = rd.text(20);
    r.category = rd.text(50);
    r.subCategory = rd.text(50);
    r.categoryIndex = rd.i16();
    // Taken from the raw bytes, since the spare area is not text to be decoded. The reader does
    // not advance by this, hence the skip that follows.
    r.spareText = bytes.mid(rd.pos(), 18);
    rd.skip(18);
    r.endControlCode = rd.i16();
    return r;
}

QByteArray encodeStyle(const BeerStyleRec& r)
{
    RecordWriter w(kStyleRecordSize);
    w.i16(controlCode);
    w.i16(r.styleSource);
    w.text(r.styleId, 20);
    w.text(r.styleName, 60);
    w.i16(r.categoryIndex);
    // Five low/high pairs in file order: alcohol comes last here, though styleRangeChecks lists it
    // third. decodeStyle uses the same sequence.
    for (const auto* pair : {&r.og, &r.fg, &r.ibu, &r.srm, &r.abv}) {
        w.f64((*pair)[0]);
        w.f64((*pair)[1]);
    }
    w.i16(r.styleIndex);
    w.bytes(r.spareText.leftJustified(18, '\0', true));
    w.i16(endControlCode);
    return w.data();
}

BeerStyleRec decodeStyle(const QByteArray& bytes)
{
    RecordReader rd(bytes);
    BeerStyleRec r;
    r.controlCode = rd.i16();
    r.styleSource = rd.i16();
    r.styleId = rd.text(20);
    r.styleName = rd.text(60);
    r.categoryIndex = rd.i16();
    for (auto* pair : {&r.og, &r.fg, &r.ibu, &r.srm, &r.abv}) {
        (*pair)[0] = rd.f64();
        (*pair)[1] = rd.f64();
    }
    r.styleIndex = rd.i16();
    r.spareText = bytes.mid(rd.pos(), 18);
    rd.skip(18);
    r.endControlCode = rd.i16();
    return r;
}

// The category name is looked up by index number, so the categories must be in d before this is
// called. The key and the comment in tag are what styleFileBytes later uses to find the comment
// again.
StyleListItem listItemFor(const StyleDatabase& d, int position, const QString& comment)
{
    const BeerStyleRec& s = d.styles[static_cast<size_t>(position)];
    StyleListItem item;
    item.key = QStringLiteral("B%1").arg(s.styleIndex);
    item.text = d.getCategoryName(s.categoryIndex, true);
    item.sourceName = sourceName(s.styleSource);
    item.styleName = trimBlanks(s.styleName);
    item.tag = trimBlanks(comment);
    return item;
}

LoadReport parseCategoryFile(const QByteArray& bytes, StyleDatabase& d)
{
    LoadReport report;
    d.categoryCount = 0;
    // Takes whole records only; a remainder is judged after the loop. Three records and 10 more
    // bytes give three categories and cutRecord.
    for (qsizetype at = 0; at + kCategoryRecordSize <= bytes.size(); at += kCategoryRecordSize) {
        BeerCategoryRec r = decodeCategory(bytes.mid(at, kCategoryRecordSize));
        if (!recordCodesOk(r.controlCode, r.endControlCode)) {
            report.badRecord = true;
            continue;
        }
        // The number stored in the file is replaced by the position among the records kept, so
        // index number and position agree after a load.
        r.categoryIndex = d.categoryCount;
        d.categories[static_cast<size_t>(d.categoryCount)] = r;
        if (++d.categoryCount >= kMaxCategories) {
            report.full = true;
            report.recordsLeft = at + kCategoryRecordSize < bytes.size();
            break;
        }
    }
    // When the table filled up, recordsLeft already tells of the rest, so a cut tail is not looked
    // for.
    if (!report.full && bytes.size() % kCategoryRecordSize != 0) report.cutRecord = true;
    return report;
}

// A style is a fixed record, a 16-bit comment length and that many bytes of comment, so records
// have no fixed spacing and have to be walked in turn. The categories must be parsed into d first.
// The list is rebuilt alongside the table, with nothing selected.
LoadReport parseStyleFile(const QByteArray& bytes, StyleDatabase& d)
{
    LoadReport report;
    d.styleCount = 0;
    d.list.clear();
    d.selected = -1;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (at + kStyleRecordSize > bytes.size()) {
            report.cutRecord = true;
            break;
        }
        BeerStyleRec r = decodeStyle(bytes.mid(at, kStyleRecordSize));
        at += kStyleRecordSize;
        int n = 0;
        if (at + 2 <= bytes.size()) {
            const QByteArray lenBytes = bytes.mid(at, 2);
            RecordReader len(lenBytes);
            n = len.i16();
            at += 2;
        } else {
            // Not even the comment's length is there.
            if (at < bytes.size()) report.cutComment = true;
            // Moves to the end so that the loop stops after this style, which is still kept
            // without a comment.
            at = bytes.size();
        }
        QString comment;
        // A length of zero or less means no comment. With a length of 10 and 6 bytes left, the
        // comment is those 6 bytes and the position stops at the end of the file.
        if (n > 0) {
            // A length past the file's end gives what is there.
            if (at + n > bytes.size()) report.cutComment = true;
            comment = fromCp1252(bytes.mid(at, std::min<qsizetype>(n, bytes.size() - at)));
            at = std::min<qsizetype>(at + n, bytes.size());
        }
        // Checked after the comment has been stepped over, so that the next record is read from
        // its proper start even when this one is dropped.
        if (!recordCodesOk(r.controlCode, r.endControlCode)) {
            report.badRecord = true;
            continue;
        }
        r.styleIndex = d.styleCount;
        // The style goes into the table before its row is made, because listItemFor reads it from
        // there.
        d.styles[static_cast<size_t>(d.styleCount)] = r;
        d.list.append(listItemFor(d, d.styleCount, comment));
        // A file over the limit is reported; the style past it is kept (the
        // table has room for it), so a file written with it loses nothing.
        if (++d.styleCount > kStyleLimit) {
            report.full = true;
            report.recordsLeft = at < bytes.size();
            break;
        }
    }
    return report;
}

// ---------------------------------------------------------------------------
// Loading

namespace {

// Reads a whole file, creating it empty when missing (its folder too: one
// that cannot be made is told by its cause, not as a path not found).
int readOrCreate(const QString& path, QByteArray& out)
{
    // A file just created leaves out empty, so the caller parses it as a file without records.
    out.clear();
    if (!QFile::exists(path)) {
        int err = errNone;
        if (!makeFolders(QFileInfo(path).absolutePath(), &err)) return err;
        return saveWholeFile(path, QByteArray());
    }
    return readWholeFile(path, out);
}

// The damage a load met that has no report of its own: a file cut inside a
// record or comment, or one file of the pair emptied while the other holds data.
void reportCutStyleFiles(const QString& catPath, const QByteArray& catBytes, const LoadReport& cat,
                         const QString& stylePath, const QByteArray& styleBytes, const LoadReport& sty)
{
    // At most one report per file, the cut record first. The empty-file cases need records
    // actually read from the other file, so two empty files, as on a first start, raise nothing.
    // Both files must have been loaded before this call.
    if (cat.cutRecord)
        reportDamage({errBadCategoryRecord, catPath, kProc,
                      QStringLiteral("it ends in the middle of a category, so its last category could not be read")});
    else if (catBytes.isEmpty() && !styleBytes.isEmpty() && db.styleCount > 0)
        reportDamage({errBadCategoryRecord, catPath, kProc,
                      QStringLiteral("it is empty while %1 holds %2, so the categories of those styles are lost")
                          .arg(QFileInfo(stylePath).fileName(), countOf(db.styleCount, u"style", u"styles"))});
    if (sty.cutRecord)
        reportDamage({errBadStyleRecord, stylePath, kProc,
                      QStringLiteral("it ends in the middle of a style, so its last style could not be read")});
    else if (sty.cutComment)
        reportDamage({errBadStyleRecord, stylePath, kProc,
                      QStringLiteral("it ends in the middle of the comment of its last style, so the end of that "
                                     "comment is lost")});
    else if (styleBytes.isEmpty() && !catBytes.isEmpty() && db.categoryCount > 0)
        reportDamage({errBadStyleRecord, stylePath, kProc,
                      QStringLiteral("it is empty while %1 holds %2, so the styles may be lost")
                          .arg(QFileInfo(catPath).fileName(), countOf(db.categoryCount, u"category", u"categories"))});
}

// A full table: records after it are left out of the next save, so a file
// that holds more is kept first.
void fullFileReport(int errNumber, const QString& path, const LoadReport& r)
{
    // A table that is exactly full with nothing behind it loses nothing, so that case is just
    // logged.
    if (r.recordsLeft)
        reportDamage({errNumber, path, kProc});
    else
        logError(errNumber, 0, path, kProc);
}

} // namespace

// Takes a position in the table, not an index number; a position outside it gives no value.
std::optional<StyleRanges> styleRangesAt(int position)
{
    if (position < 0 || position >= StyleCount) return std::nullopt;
    const BeerStyleRec& s = Styles[static_cast<size_t>(position)];
    return StyleRanges{{s.og[0], s.og[1]}, {s.fg[0], s.fg[1]}, {s.ibu[0], s.ibu[1]}, {s.srm[0], s.srm[1]},
                       {s.abv[0], s.abv[1]}};
}

QList<std::pair<int, QString>> styleSourcesAndNames()
{
    QList<std::pair<int, QString>> out;
    for (int i = 0; i < StyleCount; ++i)
        out.append({Styles[static_cast<size_t>(i)].styleSource, Styles[static_cast<size_t>(i)].styleName});
    return out;
}

void registerReport()
{
    // The qualification is needed: inside this namespace the plain name would find this function
    // itself.
    qv::registerReport(reportBeerStyles, [](DrawTarget& target, double& scale) { printBeerStyles(target, scale); });
}

// The steps depend on their order: an interrupted save is settled before reading, and categories
// come before styles. A file that cannot be read leaves its part of the table empty, and loading
// goes on with the other.
void LoadBeerStyles()
{
    initStyleFieldNames();

    // Starts from a fresh database, which also clears the sorting and selection of an earlier
    // load.
    db = StyleDatabase();
    // A save cut short by the end of the program is finished or undone first.
    runWithRetry([] { return recoverStyleFiles(paths::dataFolder()); },
                 paths::dataFile(QString::fromLatin1(kStyleJournalFileName)), kProc);
    const QString catPath = paths::dataFile(QString::fromLatin1(kCategoryFileName));
    QByteArray catBytes;
    LoadReport cat;
    if (const int err = runWithRetry([&] { return readOrCreate(catPath, catBytes); }, catPath, kProc);
        err == errNone) {
        cat = parseCategoryFile(catBytes, db);
        // The next save writes only what was read: the file is kept first.
        if (cat.badRecord) reportDamage({errBadCategoryRecord, catPath, kProc});
        if (cat.full) fullFileReport(errMaxCategories, catPath, cat);
    }

    const QString stylePath = paths::dataFile(QString::fromLatin1(kStyleFileName));
    QByteArray styleBytes;
    LoadReport sty;
    if (const int err =
            runWithRetry([&] { return readOrCreate(stylePath, styleBytes); }, stylePath, kProc);
        err == errNone) {
        sty = parseStyleFile(styleBytes, db);
        if (sty.badRecord) reportDamage({errBadStyleRecord, stylePath, kProc});
        if (sty.full) fullFileReport(errMaxStyles, stylePath, sty);
    }
    reportCutStyleFiles(catPath, catBytes, cat, stylePath, styleBytes, sty);
    if (!db.list.isEmpty()) db.selected = 0;
}

// ---------------------------------------------------------------------------
// Saving

void renumberCategories(StyleDatabase& d)
{
    std::array<BeerCategoryRec, kMaxCategories> kept{};
    QList<std::pair<int16_t, int16_t>> remap; // old index number -> new
    int16_t n = 0;
    for (int i = 0; i < d.categoryCount; ++i) {
        BeerCategoryRec c = d.categories[static_cast<size_t>(i)];
        if (trimBlanks(c.category).isEmpty()) continue;
        // The first category with an index number keeps the styles linked to it.
        bool seen = false;
        for (const auto& m : remap) seen = seen || m.first == c.categoryIndex;
        // A later category with the same old number still gets a new number of its own, but no
        // styles follow it.
        if (!seen) remap.append({c.categoryIndex, n});
        c.categoryIndex = n;
        kept[static_cast<size_t>(n)] = c;
        ++n;
    }
    for (int i = 0; i < d.styleCount; ++i) {
        BeerStyleRec& s = d.styles[static_cast<size_t>(i)];
        // Stays -1 when the linked category was dropped or did not exist.
        int16_t to = -1;
        for (const auto& m : remap)
            if (m.first == s.categoryIndex) {
                to = m.second;
                break;
            }
        s.categoryIndex = to;
    }
    // The new table replaces the old one after the styles are relinked. Entries past the new count
    // are blank, so no leftovers remain behind it.
    d.categories = kept;
    d.categoryCount = n;
}

QByteArray categoryFileBytes(const StyleDatabase& d)
{
    QByteArray out;
    for (int i = 0; i < d.categoryCount; ++i) {
        const BeerCategoryRec& c = d.categories[static_cast<size_t>(i)];
        if (trimBlanks(c.category).isEmpty()) continue;
        out += encodeCategory(c);
    }
    return out;
}

// Styles without a name are left out, together with their comments. The comment comes from the
// list row with the style's key, so sorting the list does not matter; a style without a row is
// written with an empty comment. The length is written even when it is 0, as the parser expects it
// after every record.
QByteArray styleFileBytes(const StyleDatabase& d)
{
    QByteArray out;
    for (int i = 0; i < d.styleCount; ++i) {
        const BeerStyleRec& s = d.styles[static_cast<size_t>(i)];
        if (trimBlanks(s.styleName).isEmpty()) continue;
        out += encodeStyle(s);
        const int row = d.listRow(QStringLiteral("B%1").arg(s.styleIndex));
        QByteArray comment = row >= 0 ? toCp1252(trimBlanks(d.list[row].tag)) : QByteArray();
        // The length is a 16-bit count.
        if (comment.size() > kMaxCommentLength) comment.truncate(kMaxCommentLength);
        RecordWriter len(2);
        len.i16(static_cast<int16_t>(comment.size()));
        out += len.data();
        out += comment;
    }
    return out;
}

int writeStyleFiles(StyleDatabase& d, const QString& folder, QString* failedFile, bool* committed, bool* mayBeOnDisk)
{
    // Has to come before both byte arrays are made. Loading numbers categories by their place in
    // the file, and only after this do the links in the style file match those places. It changes
    // d itself, whether or not the write succeeds.
    renumberCategories(d);
    // The links moved with the renumbering: the list's category texts stay
    // as they were made (as the browser shows them until an item changes).
    // The pair changes as one: new categories never stand beside old links.
    const QDir dir(folder);
    return saveFileSet(dir.filePath(QString::fromLatin1(kStyleJournalFileName)),
                       {{dir.filePath(QString::fromLatin1(kCategoryFileName)), categoryFileBytes(d)},
                        {dir.filePath(QString::fromLatin1(kStyleFileName)), styleFileBytes(d)}},
                       failedFile, committed, mayBeOnDisk);
}

QString styleChangeNotice(const TransactionOutcome& outcome)
{
    return transactionNotice(QStringLiteral("The Last Save of the Beer Styles"), outcome);
}

// Finishes or undoes an interrupted save of the pair and returns the error, if one remains.
// failedFile is filled in on success too, with the journal's path. notice is touched only when
// there is something to tell.
int recoverStyleFiles(const QString& dataFolder, QString* failedFile, QString* notice)
{
    const QDir dir(dataFolder);
    const QString journal = dir.filePath(QString::fromLatin1(kStyleJournalFileName));
    const TransactionOutcome out = finishTransaction(journal, {dir.filePath(QString::fromLatin1(kCategoryFileName)),
                                                               dir.filePath(QString::fromLatin1(kStyleFileName))});
    if (failedFile) *failedFile = out.error != errNone ? out.failedFile : journal;
    // One kept under Backups is told from the mark it left there (untoldChanges).
    if (notice && needsNotice(out) && out.keptAt.isEmpty()) *notice = styleChangeNotice(out);
    return out.error;
}

// Works on the live database, so its categories are renumbered in place.
int saveStyleDatabase(QString* failedFile) { return writeStyleFiles(db, paths::dataFolder(), failedFile); }

int saveStyleDatabaseReported(const QString& procName)
{
    // The file that failed can differ from try to try, so each try reports its own.
    return runWithRetryOnFiles([](QString& failedFile) { return saveStyleDatabase(&failedFile); }, procName);
}

StyleSaveTry trySaveStyleChange(const StyleDatabase& changed, bool& committed)
{
    // The save renumbers what it writes; each try starts from the change as made.
    StyleSaveTry t;
    // A copy, so a failed try leaves both db and the caller's change untouched.
    StyleDatabase written = changed;
    const bool earlier = committed;
    t.error = writeStyleFiles(written, paths::dataFolder(), &t.failedFile, &committed, &t.mayBeOnDisk);
    // A save whose journal stands counts, though a step after it failed: the
    // files hold the change, or the next start puts it there.
    if (t.error == errNone || (committed && !earlier)) db = std::move(written);
    return t;
}

// Copies the supplied pair into the data folder when that holds no styles yet, and returns true
// only if both files were written. False with errNone means there was nothing to do: styles exist
// already, or one of the supplied files is missing.
bool installInitialStyles(const QString& initialDataFolder, const QString& dataFolder, int* error, QString* failedFile)
{
    if (error) *error = errNone;
    const QDir from(initialDataFolder);
    const QDir to(dataFolder);
    const QString cat = QString::fromLatin1(kCategoryFileName);
    const QString sty = QString::fromLatin1(kStyleFileName);
    // A data folder that cannot be made (a read-only disk, one whose syncs
    // fail) is told by its cause, naming it: never later as a file not found.
    int made = errNone;
    if (!to.exists() && !makeFolders(dataFolder, &made)) {
        if (error) *error = made;
        if (failedFile) *failedFile = dataFolder;
        return false;
    }
    // An interrupted save may still have to be settled, so this comes before judging which files
    // exist and how large they are.
    recoverStyleFiles(dataFolder);
    // Both files there and both empty: what a first start that could not
    // write them leaves; they hold nothing of the user's.
    const bool bothEmpty = to.exists(cat) && to.exists(sty) && QFileInfo(to.filePath(cat)).size() == 0 &&
                           QFileInfo(to.filePath(sty)).size() == 0;
    // One existing file is enough to stop the copy, even if it is empty while the other is
    // missing. Only two empty files are replaced.
    if ((to.exists(cat) || to.exists(sty)) && !bothEmpty) return false;
    if (!from.exists(cat) || !from.exists(sty)) return false;
    QByteArray catBytes, styBytes;
    // Follows the file being read, so that a failure names the right one.
    QString reading = cat;
    int err = readWholeFile(from.filePath(cat), catBytes);
    if (err == errNone) {
        reading = sty;
        err = readWholeFile(from.filePath(sty), styBytes);
    }
    if (err != errNone && failedFile) *failedFile = from.filePath(reading);
    if (err == errNone)
        err = saveFileSet(to.filePath(QString::fromLatin1(kStyleJournalFileName)),
                          {{to.filePath(cat), catBytes}, {to.filePath(sty), styBytes}}, failedFile);
    if (error) *error = err;
    return err == errNone;
}

} // namespace BeerStyles
} // namespace qv
