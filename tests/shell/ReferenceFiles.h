/*
 * Builds the bytes of the three files in memory; the caller writes them to disk. Texts are stored
 * behind their length in zero-padded decimal digits, so a reader can step from field to field. The
 * topics are laid out first and the byte offset of each is recorded, because the index and the
 * books point to topics by offset.
 */
#pragma once
// Writes small encyclopedia reference files field by field, for tests.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace qv::test {

struct RefTopic {
    QString title;
    QString body;
    QList<QPair<QString, QString>> photos; // file, caption
    QStringList related;
};

struct RefBook {
    QString title;
    QString intro;
    QStringList chapters;
};

// Pads on the left with zeros: refNumber(7, 3) gives "007". A number wider than the field is not
// cut, so values must fit their width or the fields after them shift.
inline QByteArray refNumber(qint64 v, int width)
{
    QByteArray d = QByteArray::number(v);
    return QByteArray(qMax<qsizetype>(0, width - d.size()), '0') + d;
}

// The length counts the Latin-1 bytes written: refText("HOPS", 2) gives "04HOPS".
inline QByteArray refText(const QString& s, int lengthWidth)
{
    const QByteArray b = s.toLatin1();
    return refNumber(b.size(), lengthWidth) + b;
}

struct ReferenceSet {
    QByteArray topics;   // Quin.enc
    QByteArray index;    // QuinTOC.enc
    QByteArray books;    // QuinMB.enc
    // Zero-based byte offset of each topic by exact title; of two topics with one title, the later
    // offset stays.
    QMap<QString, qint64> offsets;

    ReferenceSet(const QList<RefTopic>& list, const QList<RefBook>& bookList)
    {
        // These 13 bytes put the first topic at offset 13.
        topics = "Test topics\r\n";
        for (const RefTopic& t : list) {
            offsets.insert(t.title, topics.size());
            // The body's length and the photo count both precede the body: "Mashing" in the tiny
            // set begins 07Mashing, 00034, 02.
            topics += refText(t.title, 2) + refNumber(t.body.toLatin1().size(), 5) + refNumber(t.photos.size(), 2) +
                      t.body.toLatin1();
            for (const auto& p : t.photos) topics += refText(p.first, 2) + refText(p.second, 2);
            topics += refNumber(t.related.size(), 2);
            for (const QString& r : t.related) topics += refText(r, 2);
            topics += "\r\n";
        }
        index = "016" "0001" "0003" "TOC\r\n";
        // With offset 13, the entry for "Mashing" is 0000001307Mashing.
        for (const RefTopic& t : list) index += refNumber(offsets.value(t.title), 8) + refText(t.title, 2);
        books = "007" "MB\r\n" + refNumber(bookList.size(), 3);
        for (const RefBook& b : bookList) {
            books += refNumber(b.chapters.size(), 2) + refText(b.title, 2) + refText(b.intro, 3);
            // A chapter must match a topic's title to the letter, or its offset becomes 0; related
            // titles are stored as given, without a lookup.
            for (const QString& c : b.chapters) books += refNumber(offsets.value(c), 8) + refText(c, 2);
        }
    }
};

// The small set most tests use: a topic with two photos whose related titles
// are written in other letter cases, a topic without photos, one with a photo
// and no related topics, and a book of chapters.
inline ReferenceSet tinyReferenceSet()
{
    return ReferenceSet(
        {
            {QStringLiteral("Mashing"), QStringLiteral("<P>Hot water and crushed malt.</P>"),
             {{QStringLiteral("tun.png"), QStringLiteral("A mash tun")}, {QStringLiteral("grain.png"), QStringLiteral("Crushed grain")}},
             {QStringLiteral("sparging"), QStringLiteral("HOPS"), QStringLiteral("No Such Topic")}},
            {QStringLiteral("Hops"), QStringLiteral("<P>Cones of the hop plant.</P>"), {}, {QStringLiteral("Mashing")}},
            {QStringLiteral("Sparging"), QStringLiteral("<P>Rinsing the grain bed.</P>"),
             {{QStringLiteral("sparge.png"), QStringLiteral("Fly sparging")}}, {}},
        },
        {
            {QStringLiteral("Basics"), QStringLiteral("<P>The first steps.</P>"), {QStringLiteral("Hops"), QStringLiteral("Mashing")}},
            {QStringLiteral("Lautering"), QStringLiteral("<P>Getting the wort out.</P>"), {QStringLiteral("Sparging")}},
        });
}

} // namespace qv::test
