// Builds the encyclopedia's reference files from their readable source:
//   qv_encyclopedia <source folder> <Reference folder>
// The source folder holds topics/*.txt (one topic each) and books.txt.
//
// A topic file:            books.txt:
//   Title: <title>           Book: <title>
//   Photo: <file> | <caption>  Intro: <HTML introduction>
//   Related: <t1>; <t2>      Chapter: <topic title>
//   ---                      ...
//   <HTML body>
//
// Output: Quin.enc (topic records), QuinTOC.enc (index), QuinMB.enc (books)
// and the photos, each drawn by Photos.cpp.
#include "Photos.h"
#include "common/TextRules.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

// Turns topic texts and a book list into three files of length-prefixed single-byte text, plus the
// photos they name. main reads and sorts the topics, checks titles and related links, then lays
// out the topic file in memory. The byte offset noted for each record as that file grows goes into
// both the index and the book file, so the topic file has to be built first. Nothing is written
// until all three are complete; photos come last. The readers and field encoders report bad input
// through fail, which ends the program.
struct Photo {
    QString file;
    QString caption;
};

struct Topic {
    // File name without its folder, kept so that error messages can say which topic is at fault.
    QString source;
    QString title;
    QList<Photo> photos;
    // Titles as typed in the source; their case may differ from the topic's own title, and they
    // are written out as typed.
    QStringList related;
    QString body;
};

struct Book {
    QString title;
    QString intro;
    QStringList chapters;
};

// Never returns, so callers carry on after a failed check as if it had passed, with no error value
// to hand back. std::exit does not unwind the stack: the callers' local objects are not destroyed.
[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "qv_encyclopedia: %s\n", qPrintable(what));
    std::exit(1);
}

QString readUtf8(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read %1").arg(path));
    // Line ends are reduced to a bare LF here because readTopic searches for "\n---\n" and both
    // readers split on LF.
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QByteArray encode(const QString& text, const QString& where)
{
    const QByteArray bytes = qv::toCp1252(text);
    // Converting back and comparing catches a character that the single-byte form cannot hold, so
    // altered text stops the build instead of reaching a file.
    if (qv::fromCp1252(bytes) != text) fail(QStringLiteral("%1: a character has no single-byte form").arg(where));
    return bytes;
}

// A number field: zero-padded to its width.
QByteArray number(qint64 value, int width, const QString& where)
{
    const QByteArray digits = QByteArray::number(value);
    // Too many digits would push every later field out of place, so they are refused: 7 in width 4
    // gives "0007", while 123 in width 2 fails. The check also keeps the padding count below from
    // going negative.
    if (value < 0 || digits.size() > width) fail(QStringLiteral("%1: %2 does not fit in %3 digits").arg(where).arg(value).arg(width));
    return QByteArray(width - digits.size(), '0') + digits;
}

// A text field with its length in front.
QByteArray text(const QString& value, int lengthWidth, const QString& where)
{
    const QByteArray bytes = encode(value, where);
    // The length counts encoded bytes, not QString characters. "Ale" with width 2 becomes "03Ale";
    // two digits allow at most 99 bytes.
    return number(bytes.size(), lengthWidth, where) + bytes;
}

Topic readTopic(const QString& path)
{
    Topic t;
    t.source = QFileInfo(path).fileName();
    const QString all = readUtf8(path);
    // The first line made of exactly three dashes ends the header; later ones stay in the body.
    // Since a line break must come before it, a file that opens with the dashes is refused.
    const qsizetype split = all.indexOf(QStringLiteral("\n---\n"));
    if (split < 0) fail(t.source + QStringLiteral(": no '---' line before the body"));
    for (const QString& line : all.left(split).split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        // Only the first colon separates, so "Title: Hops: Bittering" gives the title "Hops:
        // Bittering".
        const qsizetype colon = l.indexOf(QLatin1Char(':'));
        if (colon < 0) fail(t.source + QStringLiteral(": unknown line: ") + l);
        const QString key = l.left(colon).trimmed();
        const QString value = l.mid(colon + 1).trimmed();
        if (key == QLatin1String("Title")) {
            // A repeated Title replaces the earlier one, whereas Photo and Related lines add up.
            t.title = value;
        } else if (key == QLatin1String("Photo")) {
            // Exactly one bar is accepted, so a caption cannot contain one. An empty caption
            // passes, because split keeps empty parts.
            const QStringList parts = value.split(QLatin1Char('|'));
            if (parts.size() != 2) fail(t.source + QStringLiteral(": a photo is 'file | caption'"));
            t.photos.append({parts[0].trimmed(), parts[1].trimmed()});
        } else if (key == QLatin1String("Related")) {
            for (const QString& r : value.split(QLatin1Char(';')))
                if (!r.trimmed().isEmpty()) t.related.append(r.trimmed());
        } else {
            fail(t.source + QStringLiteral(": unknown key ") + key);
        }
    }
    // The body keeps its line breaks, as CR LF.
    t.body = all.mid(split + 5).trimmed().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (t.title.isEmpty()) fail(t.source + QStringLiteral(": no title"));
    if (t.photos.size() > 2) fail(t.source + QStringLiteral(": at most two photos"));
    return t;
}

QList<Book> readBooks(const QString& path)
{
    QList<Book> books;
    for (const QString& line : readUtf8(path).split(QLatin1Char('\n'))) {
        const QString l = line.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        const qsizetype colon = l.indexOf(QLatin1Char(':'));
        const QString key = l.left(colon).trimmed();
        const QString value = l.mid(colon + 1).trimmed();
        if (key == QLatin1String("Book")) {
            // Opens the book that the following Intro and Chapter lines fill through last(), so
            // their place in the file decides which book they belong to.
            books.append({value, {}, {}});
        } else if (books.isEmpty()) {
            fail(QStringLiteral("books.txt: '%1' before the first book").arg(key));
        } else if (key == QLatin1String("Intro")) {
            books.last().intro = value;
        } else if (key == QLatin1String("Chapter")) {
            books.last().chapters.append(value);
        } else {
            fail(QStringLiteral("books.txt: unknown key ") + key);
        }
    }
    return books;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure too, not just a file that will not open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QGuiApplication, which picks its platform plugin when constructed.
    // Offscreen lets the tool run without a display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after the application object is made, since Qt removes the options it recognises
    // from argc and argv.
    if (argc != 3) fail(QStringLiteral("usage: qv_encyclopedia <source folder> <Reference folder>"));
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(out.path())) fail(QStringLiteral("cannot make %1").arg(out.path()));

    QList<Topic> topics;
    const QStringList files = QDir(source.filePath(QStringLiteral("topics"))).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString& f : files) topics.append(readTopic(source.filePath(QStringLiteral("topics/") + f)));
    // This order is the order of both the topic records and the index entries. Equal titles would
    // have no fixed order, but the duplicate check below refuses them.
    std::sort(topics.begin(), topics.end(), [](const Topic& a, const Topic& b) {
        return QString::compare(a.title, b.title, Qt::CaseInsensitive) < 0;
    });
    const QList<Book> books = readBooks(source.filePath(QStringLiteral("books.txt")));

    // Titles are node keys, and related titles are matched without regard to case.
    QHash<QString, QString> byLower;
    for (const Topic& t : topics) {
        if (byLower.contains(t.title.toLower())) fail(QStringLiteral("two topics are titled '%1'").arg(t.title));
        byLower.insert(t.title.toLower(), t.title);
    }
    // A second pass, because a topic may name one that sorts after it.
    for (const Topic& t : topics)
        for (const QString& r : t.related)
            if (!byLower.contains(r.toLower())) fail(QStringLiteral("%1: related topic '%2' does not exist").arg(t.source, r));

    // Quin.enc: a heading line, then the records, each on lines of its own.
    QByteArray topicFile = "Quintavelo Encyclopedia Topics\r\n";
    QHash<QString, qint64> offsets;
    for (const Topic& t : topics) {
        // Taken before the record is appended, so it points at the record's first byte. The
        // heading line is 32 bytes long, which makes the first offset 32.
        offsets.insert(t.title, topicFile.size());
        const QString where = t.source;
        QByteArray rec = text(t.title, 2, where);
        const QByteArray body = encode(t.body, where);
        // The photo count stands between the body's length and the body. Title "Ale" with body
        // "Hi" and no photos or related topics gives "03Ale", "00002", "00", "Hi", "00".
        rec += number(body.size(), 5, where) + number(t.photos.size(), 2, where) + body;
        for (const Photo& p : t.photos) rec += text(p.file, 2, where) + text(p.caption, 2, where);
        rec += number(t.related.size(), 2, where);
        for (const QString& r : t.related) rec += text(r, 2, where);
        topicFile += rec + "\r\n";
    }
    // Offsets are written in eight digits, so 99999999 is the largest that fits.
    if (topicFile.size() >= 100000000) fail(QStringLiteral("the topic file is too large for its offsets"));

    // QuinTOC.enc: header (length, two fields, a name), then the entries back to back.
    QByteArray headerRest = "0001" + number(topics.size(), 4, QStringLiteral("index")) + "QuinTOC\r\n";
    // The length includes its own three digits: 3 + 4 + 4 + 9 bytes gives "020".
    QByteArray toc = number(3 + headerRest.size(), 3, QStringLiteral("index")) + headerRest;
    for (const Topic& t : topics) toc += number(offsets.value(t.title), 8, t.source) + text(t.title, 2, t.source);

    // QuinMB.enc: header, book count, then each book and its chapters.
    QByteArray mbHeader = "QuinMB\r\n";
    QByteArray mb = number(3 + mbHeader.size(), 3, QStringLiteral("books")) + mbHeader;
    mb += number(books.size(), 3, QStringLiteral("books"));
    for (const Book& b : books) {
        const QString where = QStringLiteral("book '%1'").arg(b.title);
        if (b.chapters.isEmpty()) fail(where + QStringLiteral(" has no chapters"));
        // The added CR LF counts towards the three-digit length, leaving 997 bytes for the
        // introduction itself.
        mb += number(b.chapters.size(), 2, where) + text(b.title, 2, where) + text(b.intro + QStringLiteral("\r\n"), 3, where);
        for (const QString& c : b.chapters) {
            // Offsets are keyed by the exact title, so unlike a related topic a chapter must match
            // in case as well.
            if (!offsets.contains(c)) fail(QStringLiteral("%1: chapter '%2' is not a topic title").arg(where, c));
            mb += number(offsets.value(c), 8, where) + text(c, 2, where);
        }
    }

    writeFile(out.filePath(QStringLiteral("Quin.enc")), topicFile);
    writeFile(out.filePath(QStringLiteral("QuinTOC.enc")), toc);
    writeFile(out.filePath(QStringLiteral("QuinMB.enc")), mb);

    QStringList drawn;
    for (const Topic& t : topics) {
        for (const Photo& p : t.photos) {
            // Topics may share a photo; it is drawn once, and the final count is of distinct
            // files.
            if (drawn.contains(p.file)) continue;
            const QImage image = drawPhoto(p.file);
            if (image.isNull()) fail(QStringLiteral("%1: no drawing for photo %2").arg(t.source, p.file));
            // The format is fixed, so the file holds PNG data whatever its name ends in.
            if (!image.save(out.filePath(p.file), "PNG")) fail(QStringLiteral("cannot write %1").arg(p.file));
            drawn.append(p.file);
        }
    }
    std::printf("qv_encyclopedia: %d topics, %d books, %d photos\n", int(topics.size()), int(books.size()), int(drawn.size()));
    return 0;
}
