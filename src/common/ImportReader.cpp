#include "common/ImportReader.h"
#include "common/FileIO.h"
#include "common/TextRules.h"

#include <algorithm>

namespace qv {

namespace {

constexpr qint64 kChunk = 64 * 1024;

enum LineEnd { endNone, endLf, endCr, endCrLf };

} // namespace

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
            error_ = errDeviceIO;
            end_ = true;
            return;
        }
        if (n == 0) break;
        QByteArrayView view(piece.constData(), n);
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
    if (fill() && QByteArrayView(buf_).startsWith(kByteOrderMark)) at_ = 3;
}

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

bool ImportLineReader::fill()
{
    if (end_) return false;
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
        at_ += take;
        if (p == end) continue;
        ++at_;
        if (*p == '\n') {
            lineEnd_ = endLf;
        } else {
            lineEnd_ = endCr;
            if ((at_ < buf_.size() || fill()) && buf_[at_] == '\n') {
                ++at_;
                lineEnd_ = endCrLf;
            }
        }
        break;
    }
    if (!any) return false;
    line = decodeImportBytes(bytes, encoding_, &replaced_);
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

} // namespace qv
