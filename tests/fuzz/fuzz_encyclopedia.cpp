// The encyclopedia's reference files: the topic index, the mini-book tree,
// each topic's record, page and related titles, and phrase search. Input: the
// topic file, the index file and the mini-book file, split at "\n--8<--\n" lines.
#include "shell/Encyclopedia.h"
#include "common/AppPaths.h"
#include "support/FuzzSupport.h"

#include <QDir>
#include <QFile>

using namespace qv;

namespace {

// Removing the old file first means that, if the open fails, no file is left from the previous
// input.
void writeReference(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// Walks depth first, a parent before its children. The limit of 16 counts what the list already
// holds, so successive calls on one list share it: 10 positions from the topics leave room for 6
// from the books.
void collect(const QList<enc::TopicNode>& nodes, QList<qint64>& positions)
{
    for (const enc::TopicNode& n : nodes) {
        if (positions.size() >= 16) return;
        const qint64 p = enc::tagValue(n.tag);
        // A node whose tag gives zero or less adds no position, but its children are still
        // visited.
        if (p > 0) positions.append(p);
        collect(n.children, positions);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static initializer runs once per process, and the folder has to exist before the
    // reference files are written.
    static const bool ready = (fuzz::setUp(), QDir(fuzz::folder()).mkpath(QStringLiteral("Reference")));
    (void)ready;
    const QList<QByteArray> parts = fuzz::splitInput(data, size, 3);
    writeReference(enc::topicFilePath(), parts[0]);
    writeReference(enc::indexFilePath(), parts[1]);
    writeReference(enc::miniBookFilePath(), parts[2]);

    try {
        enc::FieldReader reader;
        if (reader.open(enc::topicFilePath()) != 0) return 0;
        const QList<enc::TopicNode> topics = enc::loadTopicIndex(reader, enc::indexFilePath());
        const QList<enc::TopicNode> books = enc::loadMiniBookTree(topics, enc::miniBookFilePath());
        QList<qint64> positions;
        collect(topics, positions);
        collect(books, positions);
        QString phrase;
        for (qint64 p : positions) {
            const enc::TopicRecord rec = enc::readTopicRecord(reader, p);
            (void)enc::buildTopicPage(rec, fuzz::folder());
            // The titles are read without a position of their own, so this must follow
            // readTopicRecord on the same reader. A negative count reads none.
            for (qint64 i = 0; i < std::min<qint64>(rec.relatedCount, 8); ++i) {
                bool ok = false;
                (void)enc::readRelatedTitle(reader, &ok);
                if (!ok) break;
            }
            // The first non-empty title supplies the phrase, at most 12 characters.
            if (phrase.isEmpty()) phrase = rec.title.left(12);
        }
        for (const enc::TopicNode& b : books) {
            QStringList chapters;
            for (const enc::TopicNode& c : b.children) chapters << c.text;
            (void)enc::buildBookPage(b.text, b.tag, chapters);
        }
        // A phrase found in a title is found by the search.
        const QList<enc::SearchHit> hits = enc::searchTopics(reader, positions, phrase);
        // A hit's index is a place in positions, not a file offset.
        for (const enc::SearchHit& h : hits) QV_FUZZ_CHECK(h.index >= 0 && h.index < positions.size());
        (void)enc::searchTopics(reader, positions, QStringLiteral("the"));
    } catch (const fuzz::Terminated&) {
    }
    // A Terminated thrown above also ends here, as a normal finish.
    return 0;
}
