/*
 * Turns the bytes of an import into lines, the lines into records of separated fields, and the
 * outcome into the text shown at its end. The line reader pulls blocks from a device, settles the
 * encoding first unless it is given one, and hands out decoded lines that remember how they ended.
 * The record reader sits on top: its constructor looks at the first lines for a separator and
 * rewinds, then each record takes as many lines as its open quotes need. Both can be rewound, so
 * the device must be able to seek. Overlong input is shortened and marked as cut, never refused.
 */
#include "common/ImportReader.h"
#include "common/FileIO.h"
#include "common/TextRules.h"

#include <algorithm>

namespace qv {

namespace {

constexpr qint64 kChunk = 64 * 1024;

// How the last line ended. endNone stands for a last line without a break, which is also how the
// record reader knows that nothing can follow.
enum LineEnd { endNone, endLf, endCr, endCrLf };

} // namespace

// Without a given encoding the content is read twice: once to the end to judge the encoding from
// all of it, then again for the lines. Positions count from where the device stands now, not from
// its beginning, so rewind() comes back to the same place.
ImportLineReader::ImportLineReader(QIODevice& device, qsizetype maxLine, std::optional<ImportEncoding> encoding)
    : device_(device), maxLine_(maxLine)
{
    const qint64 start = device.pos();
    start_ = start;
    size_ = device.size() - start;
    if (encoding) {
        encoding_ = *encoding;
        fill();
        return;
    }
    ImportEncodingCheck check;
    QByteArray piece(kChunk, Qt::Uninitialized);
    bool first = true;
    while (true) {
        const qint64 n = device.read(piece.data(), kChunk);
        if (n < 0) {
            // With end_ set, fill() refuses and next() gives no line, so a failed check never
            // yields text in a guessed encoding.
            error_ = errDeviceIO;
            end_ = true;
            return;
        }
        if (n == 0) break;
        QByteArrayView view(piece.constData(), n);
        // The mark can only stand in the first piece; it is three bytes and is kept out of the
        // check.
        if (first && view.startsWith(kByteOrderMark)) view = view.sliced(3);
        first = false;
        check.feed(view);
    }
    encoding_ = check.result();
    skipMark_ = true;
    if (!device.seek(start)) {
        error_ = errDeviceIO;
        end_ = true;
        return;
    }
    // The seek brought the mark back into the first block, so reading starts after its three
    // bytes.
    if (fill() && QByteArrayView(buf_).startsWith(kByteOrderMark)) at_ = 3;
}

// Starts again with the encoding already settled. An earlier read error stays and makes this
// return false. end_ must be cleared before fill(), which otherwise reads nothing.
bool ImportLineReader::rewind()
{
    if (error_ != 0) return false;
    if (!device_.seek(start_)) {
        error_ = errDeviceIO;
        end_ = true;
        return false;
    }
    buf_.clear();
    at_ = 0;
    before_ = 0;
    end_ = false;
    cut_ = false;
    lineEnd_ = endNone;
    replaced_ = 0;
    if (fill() && skipMark_ && QByteArrayView(buf_).startsWith(kByteOrderMark)) at_ = 3;
    return error_ == 0;
}

// Replaces the used-up block with the next one; pointers into buf_ are invalid afterwards. A short
// read is a normal block, while zero bytes or an error ends the reading until a rewind.
bool ImportLineReader::fill()
{
    if (end_) return false;
    // Adds the block being dropped, so before_ + at_ stays the count of bytes consumed since the
    // start.
    before_ += buf_.size();
    buf_.resize(kChunk);
    const qint64 n = device_.read(buf_.data(), kChunk);
    at_ = 0;
    if (n <= 0) {
        if (n < 0) error_ = errDeviceIO;
        buf_.clear();
        end_ = true;
        return false;
    }
    buf_.resize(n);
    return true;
}

// Gathers a line across as many blocks as it spans and accepts LF, CR and CR LF, even mixed. A
// last line without a break is still returned, and a break at the very end adds no empty line
// after it.
bool ImportLineReader::next(QString& line)
{
    cut_ = false;
    lineEnd_ = endNone;
    // A UTF-8 character takes up to four bytes: that many bytes hold maxLine characters.
    const qsizetype cap = encoding_ == ImportEncoding::Utf8 ? maxLine_ * 4 : maxLine_;
    QByteArray bytes;
    bool any = false;
    while (at_ < buf_.size() || fill()) {
        any = true;
        const char* from = buf_.constData() + at_;
        const char* end = buf_.constData() + buf_.size();
        const char* p = from;
        while (p < end && *p != '\n' && *p != '\r') ++p;
        const qsizetype take = p - from;
        const qsizetype room = cap - bytes.size();
        if (take > room) cut_ = true;
        bytes.append(from, std::min(take, room));
        // Moves past the whole run, also the part that did not fit: the rest of an overlong line
        // is dropped and does not come back as the next line.
        at_ += take;
        if (p == end) continue;
        ++at_;
        if (*p == '\n') {
            lineEnd_ = endLf;
        } else {
            lineEnd_ = endCr;
            // The CR may be the last byte of a block, so the next block is fetched to look for its
            // LF. Without this a CR LF split there would give an extra empty line.
            if ((at_ < buf_.size() || fill()) && buf_[at_] == '\n') {
                ++at_;
                lineEnd_ = endCrLf;
            }
        }
        break;
    }
    if (!any) return false;
    if (keepAll_)
        line = encoding_ == ImportEncoding::Utf8 ? QString::fromUtf8(bytes) : fromCp1252(bytes);
    else
        line = decodeImportBytes(bytes, encoding_, &replaced_);
    // The byte cap is loose for UTF-8: with maxLine_ 10 it lets 40 bytes through, so 30 plain
    // letters arrive here whole and are shortened to 10.
    if (line.size() > maxLine_) {
        line.truncate(maxLine_);
        cut_ = true;
    }
    return true;
}

namespace {

// "Lines 4, 9, 12, 15, 20 and 3 More": the first few, the count of the rest.
QString lineList(const ImportTally::Lines& lines)
{
    QStringList shown;
    for (int line : lines.first) shown << QString::number(line);
    QString text = (lines.count == 1 ? QStringLiteral("Line ") : QStringLiteral("Lines ")) + shown.join(QStringLiteral(", "));
    if (lines.count > lines.first.size())
        text += QStringLiteral(" and ") + QString::number(lines.count - lines.first.size()) + QStringLiteral(" More");
    return text;
}

// Leaves its bracket open; the caller adds the line list and closes it.
QString recordCount(int n, const char* what)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" Record ") : QStringLiteral(" Records ")) +
           QLatin1String(what) + QStringLiteral(" (");
}

} // namespace

QString importTallyText(const ImportTally& tally, const QStringList& notes)
{
    if (tally.empty() && notes.isEmpty()) return {};
    QStringList lines;
    if (tally.leftOut.count > 0)
        lines << recordCount(tally.leftOut.count, "Left Out") + lineList(tally.leftOut) + QLatin1Char(')');
    if (tally.changed.count > 0)
        lines << recordCount(tally.changed.count, "Changed") + lineList(tally.changed) + QLatin1Char(')');
    lines << notes << QString() << QStringLiteral("See QVStatus.log for Details");
    return lines.join(QLatin1Char('\n'));
}

// A plural `what` such as "Beer Styles" is passed on with its singular made by dropping the "s";
// one without a final "s" is used as it stands. Changed records or notes alone give the warnings
// title, and a single record left out makes the import incomplete.
ImportClosing importClosing(int imported, const ImportTally& tally, const QString& what, const QStringList& notes)
{
    // One record is told in the singular: "1 Record", "1 Beer Style".
    const QString count = what.endsWith(QLatin1Char('s')) ? countOf(imported, QStringView(what).chopped(1), what)
                                                          : QString::number(imported) + QLatin1Char(' ') + what;
    if (tally.empty() && notes.isEmpty())
        return {QStringLiteral("Successfully Imported ") + count, QStringLiteral("Import Success"), false};
    return {QStringLiteral("Imported ") + count + QStringLiteral("\n\n") + importTallyText(tally, notes),
            tally.leftOut.count == 0 ? QStringLiteral("Import Success w/Warnings") : QStringLiteral("Import Incomplete"),
            true};
}

QLatin1StringView ImportLineReader::lineEnd() const
{
    switch (lineEnd_) {
    case endLf: return QLatin1StringView("\n");
    case endCr: return QLatin1StringView("\r");
    case endCrLf: return QLatin1StringView("\r\n");
    default: return {};
    }
}


// ---------------------------------------------------------------------------
// Comma-separated records

bool CsvRecord::allEmpty() const
{
    for (const QString& f : fields)
        if (!f.isEmpty()) return false;
    return true;
}

CsvRecordReader::CsvRecordReader(QIODevice& device, std::optional<ImportEncoding> encoding)
    : lines_(device, kMaxImportLine, encoding)
{
    findSeparator();
}

namespace {

// How many of each separator a line holds outside quotes (a quote opens at a
// field's start and a doubled one stays inside); whether a quote is open after it.
struct SeparatorCount {
    int comma = 0, semicolon = 0, tab = 0;
    bool any() const { return comma + semicolon + tab > 0; }
};

// `open` carries a quote over from the line before, so separators in a field that runs over
// several lines are not counted. `"a,b";c` gives no comma and one semicolon.
bool countSeparators(QStringView line, bool open, SeparatorCount& n)
{
    bool fieldStart = !open;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (open) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) ++i;
                else open = false;
            }
            continue;
        }
        if (c == QLatin1Char(',')) ++n.comma;
        else if (c == QLatin1Char(';')) ++n.semicolon;
        else if (c == QLatin1Char('\t')) ++n.tab;
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\t')) {
            fieldStart = true;
        } else if (c == QLatin1Char('"') && fieldStart) {
            open = true;
        } else if (c != QLatin1Char(' ')) {
            fieldStart = false;
        }
    }
    return open;
}

// Blanks and tabs a field may have around its quotes.
bool isPadding(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

bool onlyPadding(QStringView t)
{
    for (QChar c : t)
        if (!isPadding(c)) return false;
    return true;
}

} // namespace

// The first line with a separator outside quotes decides: "a;b;c,d" has two semicolons to one
// comma and gives a semicolon, and a tie gives a comma. Tabs that outnumber both are only noted in
// found_ for the message; separator_ never becomes a tab.
void CsvRecordReader::findSeparator()
{
    // Header rows come first in every format: a few lines settle it; a first
    // line of one field ("Beer Styles 2") leaves it to the next.
    constexpr int kLinesLooked = 16;
    QString line;
    bool open = false;
    for (int i = 0; i < kLinesLooked && lines_.next(line); ++i) {
        SeparatorCount n;
        open = countSeparators(line, open, n);
        if (!n.any()) continue;
        separator_ = n.semicolon > n.comma ? QLatin1Char(';') : QLatin1Char(',');
        if (n.tab > n.comma && n.tab > n.semicolon) found_ = QLatin1Char('\t');
        else found_ = separator_;
        break;
    }
    // The lines looked at must be read again as records, the header among them.
    lines_.rewind();
}

bool CsvRecordReader::rewind()
{
    lineNumber_ = 0;
    return lines_.rewind();
}

QString CsvRecordReader::separatorText(QChar separator)
{
    switch (separator.unicode()) {
    case u',': return QStringLiteral("Fields Separated by Commas");
    case u';': return QStringLiteral("Fields Separated by Semicolons");
    case u'\t': return QStringLiteral("Fields Separated by Tabs");
    case 0: return QStringLiteral("One Field a Line");
    default: return QStringLiteral("Fields Separated by '") + separator + QLatin1Char('\'');
    }
}

namespace {

QString separatorLine(QChar found)
{
    return QStringLiteral("Expected Fields Separated by Commas or Semicolons, Found ") +
           CsvRecordReader::separatorText(found);
}

} // namespace

QString CsvRecordReader::separatorFinding() const { return separatorLine(found_); }

// Returns an empty string when nothing speaks against the separator. For a value starting with
// "Inventory", the sign after the word must occur at least twice: "Inventory|Malt|Quantity" is
// reported with '|', "Inventory: Malt" is not.
QString CsvRecordReader::separatorFault(QStringView firstValue, const QStringList& expected) const
{
    if (found_ == QLatin1Char('\t')) return separatorLine(found_);
    // "Inventory|Malt|Quantity": the word is there, and a sign no import
    // reads follows it and recurs, as between the fields of a header.
    for (const QString& word : expected) {
        if (word.isEmpty() || firstValue.size() <= word.size() || !firstValue.startsWith(word)) continue;
        const QChar next = firstValue[word.size()];
        if (!next.isLetterOrNumber() && !next.isSpace() && next != separator_ && firstValue.count(next) >= 2)
            return separatorLine(next);
    }
    return {};
}

// Reads one record, which spans further lines while a quote is open. `open` is true only between
// the quotes, while `quoted` lasts to the end of the field and sends what follows the closing
// quote to `tail`. A blank line gives a record with one empty field.
bool CsvRecordReader::next(CsvRecord& record)
{
    QString line;
    if (!lines_.next(line)) return false;
    record = CsvRecord{};
    record.line = ++lineNumber_;
    record.cut = lines_.cut();
    const QChar sep = separator_;
    QString field;
    QString tail; // after a closing quote
    bool quoted = false, open = false;
    qsizetype total = 0; // characters of the record's fields
    // A field keeps at most kMaxImportLine characters; a record longer than
    // that in all is told as cut.
    auto keep = [&](QString& into, QStringView what) {
        // Counts dropped characters as well, over all fields. The cut mark can therefore be set by
        // many short fields that are each kept whole.
        total += what.size();
        if (total > kMaxImportLine) record.cut = true;
        const qsizetype room = kMaxImportLine - into.size();
        if (what.size() > room) {
            record.cut = true;
            what = what.first(std::max<qsizetype>(room, 0));
        }
        into += what;
    };
    // `"ab" ,` gives ab, while `"ab" cd` gives ab cd with the blank kept. It also runs once after
    // the last line, so the final field needs no separator behind it.
    auto endField = [&] {
        // Blanks after the closing quote pad the field; other text is part of it.
        if (!onlyPadding(tail)) field += tail;
        if (quotesAsExported_) field.replace(QLatin1Char('"'), QLatin1Char('\''));
        record.fields << field;
        record.quoted << quoted;
        field.clear();
        tail.clear();
        quoted = false;
    };
    while (true) {
        record.text += line.first(std::min(line.size(), std::max<qsizetype>(0, kMaxImportLine - record.text.size())));
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (open) {
                if (c == QLatin1Char('"')) {
                    if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                        keep(field, u"\"");
                        ++i;
                    } else {
                        open = false;
                    }
                    continue;
                }
                keep(field, QStringView(&line.constData()[i], 1));
                continue;
            }
            // Tested before `quoted`, so a separator after the closing quote ends the field
            // instead of joining the tail.
            if (c == sep) {
                endField();
                continue;
            }
            if (quoted) {
                keep(tail, QStringView(&line.constData()[i], 1));
                continue;
            }
            // A quote opens a field only at its start; in `a"b` it is an ordinary character and is
            // kept.
            if (c == QLatin1Char('"') && onlyPadding(field)) {
                // A quoted field, the blanks before its quote dropped.
                field.clear();
                quoted = open = true;
                continue;
            }
            keep(field, QStringView(&line.constData()[i], 1));
        }
        if (!open) break;
        // A line break inside quotes belongs to the field, as the file writes it.
        const QLatin1StringView end = lines_.lineEnd();
        if (end.isEmpty() || !lines_.next(line)) break; // a quote never closed ends with the file
        ++lineNumber_;
        if (lines_.cut()) record.cut = true;
        keep(field, QString(end));
        if (record.text.size() < kMaxImportLine) record.text += end;
    }
    endField();
    return true;
}

} // namespace qv
