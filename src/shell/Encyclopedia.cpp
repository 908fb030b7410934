/*
 * Reads an encyclopedia kept in fixed-layout files of ASCII digit fields and Windows-1252 text,
 * and turns it into tree nodes, HTML pages and search hits. FieldReader holds a whole file in
 * memory and steps through it field by field; the loaders and readTopicRecord depend on that
 * running position, so their fields have to be read in file order. The loaders store each topic's
 * one-based position as text in its node, tagValue turns such text back into a number, and
 * readTopicRecord and searchTopics seek to positions of that kind. PhraseFinder prepares a phrase
 * once and then scans the raw bytes of titles and bodies, so text is decoded only for the hits.
 */
#include "shell/Encyclopedia.h"
#include <limits>
#include "shell/AppIdentity.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <bit>
#include <functional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv::enc {

// The index holds byte offsets into the topic file, which loadTopicIndex follows for each entry,
// so these two files have to be replaced together.
QString topicFilePath() { return paths::referenceFile(QStringLiteral("Quin.enc")); }
QString indexFilePath() { return paths::referenceFile(QStringLiteral("QuinTOC.enc")); }
QString miniBookFilePath() { return paths::referenceFile(QStringLiteral("QuinMB.enc")); }

// ---- FieldReader -------------------------------------------------------------

FieldReader::~FieldReader() { close(); }

// The whole file is read once and kept: reading a field or searching every
// topic then costs no system call. A file changed on disk is read again
// (refresh), so a reader never serves stale bytes.
int FieldReader::open(const QString& path)
{
    // Closing first also puts the position back to the start, which load() alone would keep.
    close();
    path_ = path;
    return load();
}

// Fills the reader from path_, for open() and refresh() alike. The old bytes are replaced only
// after the whole file was read without error; on failure they stay, and the caller decides what
// becomes of them.
int FieldReader::load()
{
    const QFileInfo info(path_);
    QFile f(path_);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) return openErrorNumber(path_, false);
    QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError) return errDeviceIO;
    data_ = std::move(all);
    stamp_ = info.lastModified();
    stampSize_ = info.size();
    open_ = true;
    // After a refresh the reader goes on where it stood, unless the file is now shorter: position
    // 500 in a file cut to 300 bytes becomes the end, 300.
    pos_ = std::min<qint64>(pos_, data_.size());
    return errNone;
}

// Size and modification time together decide whether the file changed. A file that has vanished
// counts as changed too, so the new load fails and the reader ends up closed. A reload replaces
// the bytes, so views handed out by viewRaw before it must not be used afterwards.
int FieldReader::refresh()
{
    if (!open_) return errBadFileNameOrNumber;
    const QFileInfo info(path_);
    if (info.exists() && info.size() == stampSize_ && info.lastModified() == stamp_) return errNone;
    const int err = load();
    if (err != errNone) close(); // never the old bytes for a file that changed
    return err;
}

void FieldReader::close()
{
    data_.clear();
    open_ = false;
    pos_ = 0;
}

bool FieldReader::isOpen() const { return open_; }

qint64 FieldReader::size() const { return open_ ? data_.size() : 0; }

// Positions are one-based for callers and zero-based inside: the first byte is position 1, and a
// reader that has used up a file of 100 bytes stands at 101.
qint64 FieldReader::position() const { return pos_ + 1; }

void FieldReader::seek(qint64 position)
{
    if (!open_) return;
    // A position before the start reads from the start; one past the end reads nothing.
    pos_ = qBound<qint64>(0, position - 1, data_.size());
}

// A read that runs past the end still delivers the bytes that were left and moves to the end, but
// returns errInputPastEnd. Callers have to go by the return value, not by whether out is empty.
int FieldReader::readBytes(qint64 count, QByteArray& out)
{
    out.clear();
    if (!isOpen()) return errBadFileNameOrNumber;
    if (count < 0) return 5; // invalid procedure call or argument
    if (count == 0) return errNone;
    const qint64 n = std::min<qint64>(count, data_.size() - pos_);
    out = data_.mid(pos_, n);
    pos_ += n;
    if (n < count) return errInputPastEnd;
    return errNone;
}

namespace {
bool isPad(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

// Reads a field of exactly width bytes, with blanks allowed around the digits: " 42" gives 42,
// while "4 2", "-42" and a field of blanks give errTypeMismatch. On failure value is left
// untouched, so callers set it beforehand to what they want to go on with. The field's bytes are
// used up even when they are no number.
int FieldReader::readNumber(int width, qint64& value)
{
    QByteArray raw;
    if (const int err = readBytes(width, raw)) return err;
    int a = 0;
    int b = static_cast<int>(raw.size());
    while (a < b && isPad(raw[a])) ++a;
    while (b > a && isPad(raw[b - 1])) --b;
    if (a == b) return errTypeMismatch;
    qint64 v = 0;
    for (int i = a; i < b; ++i) {
        if (raw[i] < '0' || raw[i] > '9') return errTypeMismatch;
        // Tested before the multiplication, because signed overflow is undefined in C++; below
        // this limit v * 10 + 9 still fits.
        if (v > (std::numeric_limits<qint64>::max() - 9) / 10) return errOverflow;
        v = v * 10 + (raw[i] - '0');
    }
    value = v;
    return errNone;
}

// Length counts bytes, not characters of the result. A text cut off by the end of the file comes
// back empty, not in part.
int FieldReader::readText(qint64 length, QString& text)
{
    QByteArray raw;
    const int err = readBytes(length, raw);
    text = err ? QString() : fromCp1252(raw);
    return err;
}

// Like readBytes, but without copying: the view points into data_ and holds only until the reader
// is closed, reopened or reloaded. On a short read it covers the bytes that were left and err is
// set; err must not be null.
QByteArrayView FieldReader::viewRaw(qint64 length, int* err)
{
    *err = errNone;
    if (!isOpen()) {
        *err = errBadFileNameOrNumber;
        return {};
    }
    if (length < 0) {
        *err = 5;
        return {};
    }
    const qint64 n = std::min<qint64>(length, data_.size() - pos_);
    const QByteArrayView v(data_.constData() + pos_, n);
    pos_ += n;
    if (n < length) *err = errInputPastEnd;
    return v;
}

// Looks ahead without moving the position, so the next entry can still be read from its first
// byte. The byte 0x1A is accepted as well, the end-of-file mark of old DOS text files. A closed
// reader counts as ended, which stops a loop that waits for the end.
bool FieldReader::atBlankEnd()
{
    if (!isOpen()) return true;
    for (qint64 i = pos_; i < data_.size(); ++i)
        if (!isPad(data_[i]) && data_[i] != '\x1a') return false;
    return true;
}

// ---- trees -------------------------------------------------------------------

qint64 tagValue(const QString& tag)
{
    // No file is that long: a number beyond what a position can be names no topic.
    const double v = val(tag);
    // Written as a negated range so that a NaN, which fails every comparison, also gives 0. Below
    // 9.0e15 a double still holds each whole number exactly, so the conversion loses nothing but a
    // fraction.
    if (!(v >= 0 && v < 9.0e15)) return 0;
    return static_cast<qint64>(v);
}

namespace {

// One step of a loader that reports and then tries again: the reader goes back
// to where the step began before each new try.
bool retryStep(FieldReader& r, const std::function<int()>& step, const QString& file, const QString& proc)
{
    // Taken once, before the first try: a failed step may have used up some of its fields, and a
    // second try from there would read the wrong bytes.
    const qint64 at = r.position();
    bool again = false;
    const int err = runReferenceRetry(
        [&] {
            if (again) r.seek(at);
            again = true;
            return step();
        },
        file, proc);
    return err == errNone;
}

} // namespace

// Reads the index entry by entry and looks into the topic file for each one to choose its picture.
// Any step that finally fails ends the loading, and the nodes gathered so far are returned. The
// damaged flag is set only when the head of a topic record could not be read, not for trouble in
// the index itself; the pointer may be null.
QList<TopicNode> loadTopicIndex(FieldReader& topicReader, const QString& indexPath, bool* topicFileDamaged)
{
    if (topicFileDamaged) *topicFileDamaged = false;
    const QString proc = QStringLiteral("frmMain!loadEncyclopediaTopics");
    QList<TopicNode> nodes;
    FieldReader toc;
    if (runReferenceRetry([&] { return toc.open(indexPath); }, indexPath, proc) != errNone) return nodes;

    qint64 headerLength = 0, unused = 0;
    // Only the first number is used. The two others are read so that a header with bad digits
    // there is refused.
    if (!retryStep(toc, [&] {
            if (int e = toc.readNumber(3, headerLength)) return e;
            if (int e = toc.readNumber(4, unused)) return e;
            return toc.readNumber(4, unused);
        }, indexPath, proc))
        return nodes;
    // The header length counts from the start of the file: with 011, just the 3 + 4 + 4 digits
    // above, the first entry begins at position 12.
    toc.seek(headerLength + 1);

    QSet<QString> keys;
    // A line break or blanks after the last entry end the index, not a new entry.
    while (!toc.atBlankEnd()) {
        qint64 offset = 0, titleLength = 0;
        QString title;
        if (!retryStep(toc, [&] {
                if (int e = toc.readNumber(8, offset)) return e;
                if (int e = toc.readNumber(2, titleLength)) return e;
                return toc.readText(titleLength, title);
            }, indexPath, proc))
            break;

        qint64 photoCount = 0;
        const bool headRead = retryStep(topicReader, [&] {
            // Index offsets are zero-based and seek takes one-based positions, hence the + 1; the
            // same sum goes into the node below.
            topicReader.seek(offset + 1);
            qint64 length = 0;
            QString recordTitle;
            if (int e = topicReader.readNumber(2, length)) return e;
            if (int e = topicReader.readText(length, recordTitle)) return e;
            // The body length is of no use here, but it stands between the title and the photo
            // count and has to be passed.
            if (int e = topicReader.readNumber(5, length)) return e;
            return topicReader.readNumber(2, photoCount);
        }, topicReader.path().isEmpty() ? topicFilePath() : topicReader.path(), proc);
        if (!headRead) {
            if (topicFileDamaged) *topicFileDamaged = true;
            break;
        }

        // A repeated title ends the loading at that entry. The key is inserted only after the step
        // succeeded, so a new try does not trip over its own title.
        if (!retryStep(toc, [&] { return keys.contains(title) ? errKeyNotUnique : errNone; }, indexPath, proc)) break;
        keys.insert(title);
        nodes.append(TopicNode{title, title, photoCount > 0 ? imgPhoto : imgLeaf, QString::number(offset + 1), {}});
    }
    return nodes;
}

// Builds a node for each book with its chapters as children, taking each chapter's picture from
// the topic of the same title in allTopics. Unlike loadTopicIndex it does not stop at an error:
// once the file is open, a field that fails keeps its preset value and reading goes on. The counts
// are three and two digits wide, so even a damaged file gives no more than 999 books of 99
// chapters.
QList<TopicNode> loadMiniBookTree(const QList<TopicNode>& allTopics, const QString& miniBookPath,
                                  bool allTopicsComplete)
{
    const QString proc = QStringLiteral("frmMain!loadMiniBooks");
    QList<TopicNode> books;
    // Report (once: a damaged file fails at every later step too), then go on
    // with the next step.
    bool reported = false;
    // Apart from the opening of the file, callers ignore the result; the lambda is there for the
    // report, of which only the first error gets one.
    auto step = [&](int err) {
        if (err && !reported) {
            reported = true;
            if (isFatalError(err))
                reportReferenceFault(err, miniBookPath, proc);
            else
                logError(err, 0, miniBookPath, proc);
        }
        return err == errNone;
    };
    FieldReader mb;
    if (!step(mb.open(miniBookPath))) return books;

    qint64 headerLength = 0, bookCount = 0;
    step(mb.readNumber(3, headerLength));
    mb.seek(headerLength + 1);
    step(mb.readNumber(3, bookCount));

    for (qint64 b = 0; b < bookCount; ++b) {
        qint64 chapterCount = 0, length = 0;
        QString title, introduction;
        step(mb.readNumber(2, chapterCount));
        step(mb.readNumber(2, length));
        step(mb.readText(length, title));
        // Reset because a failed readNumber leaves length as it was, and the introduction would
        // then be read with the title's length.
        length = 0;
        step(mb.readNumber(3, length));
        step(mb.readText(length, introduction));

        // Chapters go under the book of that key: a repeated title adds to the first one.
        int bookIndex = -1;
        for (int i = 0; i < books.size(); ++i)
            if (books[i].key == title) bookIndex = i;
        if (bookIndex >= 0) {
            // The introduction of the repeated book is dropped; only its chapters are kept.
            step(errKeyNotUnique);
        } else {
            // The leading "0 " puts a zero where a chapter's node has its position, which is 1 or
            // more.
            books.append(TopicNode{title, title, imgClosedBook, QStringLiteral("0 ") + introduction, {}});
            bookIndex = static_cast<int>(books.size()) - 1;
        }

        for (qint64 c = 0; c < chapterCount; ++c) {
            qint64 offset = 0;
            QString chapter;
            length = 0;
            step(mb.readNumber(8, offset));
            step(mb.readNumber(2, length));
            step(mb.readText(length, chapter));
            QString image;
            for (const TopicNode& t : allTopics) {
                if (t.key == chapter) {
                    image = t.image;
                    break;
                }
            }
            if (image.isEmpty()) {
                // With an incomplete topic list a missing title is to be expected, so it is
                // reported only when the list is whole. The chapter is added either way, with the
                // leaf picture.
                if (allTopicsComplete) step(errElementNotFound);
                image = imgLeaf;
            }
            books[bookIndex].children.append(TopicNode{chapter, QString(), image, QString::number(offset + 1), {}});
        }
    }
    return books;
}

// ---- topic and book pages ----------------------------------------------------------

TopicRecord readTopicRecord(FieldReader& r, qint64 position)
{
    TopicRecord t;
    r.seek(position);
    qint64 length = 0;
    // A field that cannot be read is skipped; the page is built from what was read.
    if (r.readNumber(2, length) == errNone) r.readText(length, t.title);
    qint64 bodyLength = 0;
    r.readNumber(5, bodyLength);
    r.readNumber(2, t.photoCount);
    r.readText(bodyLength, t.body);
    for (qint64 i = 0; i < t.photoCount; ++i) {
        TopicPhoto photo;
        length = 0;
        if (r.readNumber(2, length) == errNone) r.readText(length, photo.file);
        length = 0;
        if (r.readNumber(2, length) == errNone) r.readText(length, photo.caption);
        // The page has room for two photos; further ones are read past and not shown.
        if (t.photos.size() < 2) t.photos.append(photo);
        // True once the last byte is used up: in a file of 100 bytes the position is then 101. It
        // keeps a photo count larger than the file can hold from running on through empty reads.
        if (r.position() > r.size()) break;
    }
    r.readNumber(2, t.relatedCount);
    return t;
}

// Reads one title from where the reader stands and moves on to the next, so the calls must follow
// readTopicRecord with no other seek between them. A failed read gives an empty title; ok may be
// null.
QString readRelatedTitle(FieldReader& reader, bool* ok)
{
    qint64 length = 0;
    QString title;
    int err = reader.readNumber(2, length);
    if (!err) err = reader.readText(length, title);
    if (ok) *ok = err == errNone;
    return title;
}

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString pageFooter()
{
    return QStringLiteral("<br><br><br><br>") + kCrLf + QStringLiteral("<H6>") + copyrightNotice() +
           QStringLiteral("</H6>") + kCrLf;
}
} // namespace

QString buildTopicPage(const TopicRecord& topic, const QString& programFolder)
{
    const QString photoFolder = QDir::toNativeSeparators(QDir(programFolder).filePath(QStringLiteral("Reference")));
    QString page = QStringLiteral("<H1>") + topic.title + QStringLiteral("</H1>") + kCrLf;
    // The photo tables come before the body because ALIGN=left makes the text that follows flow
    // around them.
    for (const TopicPhoto& p : topic.photos) {
        page += QStringLiteral("<TABLE ALIGN=left BORDER=5>") + kCrLf;
        page += QStringLiteral("<TR><TD ALIGN=CENTER><IMG SRC=\"") + photoFolder + QDir::separator() + p.file +
                QStringLiteral("\">") + kCrLf;
        page += QStringLiteral("<TR><TD ALIGN=CENTER><B>") + p.caption + QStringLiteral("</B>") + kCrLf;
        page += QStringLiteral("</TABLE>") + kCrLf;
    }
    page += topic.body + kCrLf;
    page += pageFooter();
    return page;
}

// A book without chapters has no page, which the caller has to tell from an empty one by the
// missing value.
std::optional<QString> buildBookPage(const QString& title, const QString& introduction, const QStringList& chapters)
{
    if (chapters.isEmpty()) return std::nullopt;
    QString page = QStringLiteral("<H1>") + title + QStringLiteral("</H1>") + kCrLf;
    page += introduction + QStringLiteral("<br><br>") + kCrLf;
    for (const QString& chapter : chapters) {
        page += QStringLiteral("&nbsp;&nbsp;&nbsp;") + chapter + QStringLiteral("<br>") + kCrLf;
        if (chapter == chapters.last()) break;
    }
    page += QStringLiteral("<br>Double-click on one of the Closed Books on the left to open it and expose the "
                           "chapters in that book.<br>") +
            kCrLf;
    page += pageFooter();
    return page;
}

// ---- phrase search ----------------------------------------------------------------

namespace {

// Each Windows-1252 character folded to one byte per letter-case class (A and a
// to the same byte), and the byte of each lower-case character.
struct CaseFolding {
    std::array<unsigned char, 256> canon{};
    QHash<char16_t, unsigned char> byLowerChar;
};

// Built on the first call and shared by every finder after that. Phrase and text must be folded by
// the same table, or equal letters would not compare equal.
const CaseFolding& caseFolding()
{
    static const CaseFolding folding = [] {
        CaseFolding f;
        QString lower[256];
        for (int b = 0; b < 256; ++b) lower[b] = fromCp1252(QByteArray(1, static_cast<char>(b))).toLower();
        for (int b = 0; b < 256; ++b) {
            f.canon[b] = static_cast<unsigned char>(b);
            for (int e = 0; e < b; ++e) {
                if (lower[e] == lower[b]) {
                    // Each byte takes the class of the lowest byte with the same lower-case form:
                    // "a" (97) meets "A" (65) first, so both fold to 65.
                    f.canon[b] = f.canon[e];
                    break;
                }
            }
            if (lower[b].size() == 1 && !f.byLowerChar.contains(lower[b][0].unicode()))
                f.byLowerChar.insert(lower[b][0].unicode(), f.canon[b]);
        }
        return f;
    }();
    return folding;
}

} // namespace

// Folds the phrase to class bytes and prepares both scans. A character with no Windows-1252 byte
// cannot occur in the text, so it settles the search as impossible.
PhraseFinder::PhraseFinder(const QString& phrase)
{
    const CaseFolding& f = caseFolding();
    const QString lower = phrase.toLower();
    folded_.reserve(lower.size());
    for (QChar c : lower) {
        const auto it = f.byLowerChar.constFind(c.unicode());
        if (it == f.byLowerChar.constEnd()) {
            possible_ = false;
            break;
        }
        folded_.append(static_cast<char>(*it));
    }
    // Bad-character shifts for a Horspool scan over the folded text.
    const qint64 m = folded_.size();
    shift_.fill(m);
    // The last character is left out, since its shift would be 0 and the scan would stand still.
    // For "malt" the shifts are m 3, a 2, l 1, and 4 for all others including t; for a repeated
    // letter the later, smaller shift wins.
    for (qint64 i = 0; i + 1 < m; ++i) shift_[static_cast<unsigned char>(folded_[i])] = m - 1 - i;
    if (m == 0) return;
    // The bytes each end character of the phrase is read from.
    auto formsOf = [&f](unsigned char folded, std::array<unsigned char, 2>& forms) {
        int count = 0;
        for (int b = 0; b < 256; ++b) {
            if (f.canon[b] != folded) continue;
            if (count == 2) return false;
            forms[count++] = static_cast<unsigned char>(b);
        }
        // A character without a second case, such as a digit, fills both places, so the wide scan
        // can compare with two forms in every case.
        if (count == 1) forms[1] = forms[0];
        return count > 0;
    };
    // The wide scan compares unfolded bytes and has room for two forms per character. A class of
    // more bytes switches it off and leaves the whole text to the Horspool loop.
    wideScan_ = formsOf(static_cast<unsigned char>(folded_.front()), firstForms_) &&
                formsOf(static_cast<unsigned char>(folded_.back()), lastForms_);
}

// Whether the phrase stands at t, its first and last characters already matched.
bool PhraseFinder::foundAt(const unsigned char* t) const
{
    const auto& canon = caseFolding().canon;
    const auto* p = reinterpret_cast<const unsigned char*>(folded_.constData());
    for (qint64 j = 1; j + 1 < folded_.size(); ++j)
        if (canon[t[j]] != p[j]) return false;
    return true;
}

bool PhraseFinder::foundIn(QByteArrayView text) const
{
    // Must come before the test for an empty phrase: if the very first character is impossible,
    // folded_ is empty too and would otherwise match everything.
    if (!possible_) return false;
    const qint64 m = folded_.size();
    const qint64 n = text.size();
    if (m == 0) return true;
    if (n < m) return false;
    const auto& canon = caseFolding().canon;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = reinterpret_cast<const unsigned char*>(folded_.constData());
    const unsigned char last = p[m - 1];
    qint64 i = 0;
#if defined(__SSE2__)
    if (wideScan_) {
        // 16 places at once: where the first character and the character
        // m - 1 further on both match, the rest of the phrase is checked.
        const __m128i first0 = _mm_set1_epi8(static_cast<char>(firstForms_[0]));
        const __m128i first1 = _mm_set1_epi8(static_cast<char>(firstForms_[1]));
        const __m128i last0 = _mm_set1_epi8(static_cast<char>(lastForms_[0]));
        const __m128i last1 = _mm_set1_epi8(static_cast<char>(lastForms_[1]));
        // The second load ends at byte i + m + 14, which this bound keeps inside the text. With m
        // = 4 and n = 40 the blocks at 0 and 16 are scanned, and the loop further down takes the
        // places 32 to 36.
        for (; i + m - 1 + 16 <= n; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + m - 1));
            const __m128i hitA = _mm_or_si128(_mm_cmpeq_epi8(a, first0), _mm_cmpeq_epi8(a, first1));
            const __m128i hitB = _mm_or_si128(_mm_cmpeq_epi8(b, last0), _mm_cmpeq_epi8(b, last1));
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(hitA, hitB)));
            // Bit k stands for the place i + k. The lowest bit is tried first and then cleared by
            // mask & (mask - 1).
            while (mask != 0) {
                if (foundAt(t + i + std::countr_zero(mask))) return true;
                mask &= mask - 1;
            }
        }
    }
#endif
    // Covers the places the wide scan left over, or all of them without it. The folded byte under
    // the phrase's end decides the step: for "malt" an "a" there moves the phrase by 2, which
    // brings its own "a" under that byte.
    for (; i <= n - m;) {
        const unsigned char c = canon[t[i + m - 1]];
        if (c == last) {
            qint64 j = m - 2;
            while (j >= 0 && canon[t[i + j]] == p[j]) --j;
            if (j < 0) return true;
        }
        i += shift_[c];
    }
    return false;
}

// Searches each topic's title and, only if that fails, its body; captions and related titles are
// not looked at, and a phrase running from title into body is not found. Hits carry the index into
// positions, in that order. A record that cannot be read is skipped, and an empty phrase matches
// each one with a readable title.
QList<SearchHit> searchTopics(FieldReader& reader, const QList<qint64>& positions, const QString& phrase)
{
    const PhraseFinder finder(phrase);
    // A topic file changed on disk since it was read is read again first.
    if (reader.refresh() != errNone) return {};
    // Taken after the refresh, which may have moved the position back in a shorter file, and
    // restored at the end so the search does not disturb a caller in the middle of a record.
    const qint64 remembered = reader.position();
    QList<SearchHit> hits;
    for (int i = 0; i < positions.size(); ++i) {
        reader.seek(positions[i]);
        qint64 length = 0, photos = 0;
        int err = 0;
        if (reader.readNumber(2, length)) continue;
        // The view stays valid down to the append below because nothing in the loop reloads or
        // closes the reader.
        const QByteArrayView title = reader.viewRaw(length, &err);
        if (err) continue;
        bool hit = finder.foundIn(title);
        if (!hit) {
            if (reader.readNumber(5, length) || reader.readNumber(2, photos)) continue;
            const QByteArrayView body = reader.viewRaw(length, &err);
            if (err) continue;
            hit = finder.foundIn(body);
        }
        if (hit) hits.append(SearchHit{i, fromCp1252(title)});
    }
    reader.seek(remembered);
    return hits;
}

} // namespace qv::enc
