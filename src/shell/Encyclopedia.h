#pragma once
// The encyclopedia's reference files and pages. The three files in Reference are
// one stream of single-byte characters each, read by character count from a
// position: a number field is a fixed count of characters holding a decimal
// integer, a text field's length is given by the number just before it, and a
// line break is just another character of the field it falls in.
#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace qv::enc {

// Errors of keyed tree nodes: a key that names no node, a key given twice.
inline constexpr int errElementNotFound = 35601;
inline constexpr int errKeyNotUnique = 35602;

QString topicFilePath();    // Reference/Quin.enc
QString indexFilePath();    // Reference/QuinTOC.enc
QString miniBookFilePath(); // Reference/QuinMB.enc

// A reference file open for reading. Every read returns 0 or the platform's
// error number: 62 when the field runs past the end of the file (the position
// is then at the end), 13 when a number field holds no digits.
class FieldReader {
public:
    FieldReader() = default;
    ~FieldReader();
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    int open(const QString& path);
    void close();
    bool isOpen() const;
    const QString& path() const { return path_; }
    qint64 size() const;

    // 1-based: seek(p) makes the next read start with character p.
    qint64 position() const;
    void seek(qint64 position);

    int readNumber(int width, qint64& value);
    int readText(qint64 length, QString& text);
    // The field's characters where they lie in the reader's copy of the
    // file: valid until the next open, refresh or close.
    QByteArrayView viewRaw(qint64 length, int* err);
    // Nothing but blanks, tabs, line breaks or an end-of-file mark is left.
    bool atBlankEnd();
    // Reads the file again when it changed on disk since it was read; an
    // error closes the reader (the old bytes are never served).
    int refresh();

private:
    int readBytes(qint64 count, QByteArray& out);
    int load();
    QString path_;
    QByteArray data_;
    qint64 pos_ = 0;
    bool open_ = false;
    QDateTime stamp_;
    qint64 stampSize_ = -1;
};

// Image keys of the topic trees.
inline const QString imgClosedBook = QStringLiteral("ClosedBook");
inline const QString imgOpenBook = QStringLiteral("OpenBook");
inline const QString imgLeaf = QStringLiteral("Leaf");
inline const QString imgPhoto = QStringLiteral("Photo");

// One node of a topic tree. The tag is a topic position (the record's offset in
// Quin.enc plus 1) as decimal text, or "0 " and the introduction for a book.
struct TopicNode {
    QString text;
    QString key;
    QString image;
    QString tag;
    QList<TopicNode> children;
};

// The numeric value of a node tag: a topic position, or 0 for a book.
qint64 tagValue(const QString& tag);

// The All Topics entries from QuinTOC.enc at indexPath, in file order. The head
// of each topic's record is read through topicReader for its photo count.
// Failures are reported as "frmMain!loadEncyclopediaTopics" with the path of
// the file that failed (the index, or the topic file for a topic's head) and
// the failing step is tried again (a bounded number of times; after that the
// load stops with what it has). *topicFileDamaged tells that the topic file
// failed, so the entries after the failure are missing.
QList<TopicNode> loadTopicIndex(FieldReader& topicReader, const QString& indexPath, bool* topicFileDamaged = nullptr);

// The Mini-Books tree from QuinMB.enc at miniBookPath: books with their
// chapters, each chapter taking the image of the All Topics entry of its title.
// Failures are reported as "frmMain!loadMiniBooks" with the mini-book path,
// and the load goes on with the next step. With allTopicsComplete false (the
// topic file's damage was told already) a chapter missing from allTopics is
// no fault of the mini-book file and is not reported.
QList<TopicNode> loadMiniBookTree(const QList<TopicNode>& allTopics, const QString& miniBookPath,
                                  bool allTopicsComplete = true);

struct TopicPhoto {
    QString file;
    QString caption;
};

// One topic record as far as it could be read: a field that fails stays empty
// (or 0) and reading goes on with the next one.
struct TopicRecord {
    QString title;
    qint64 photoCount = 0;
    QString body;
    QList<TopicPhoto> photos; // the first two of the record's photos
    qint64 relatedCount = 0;
};

// Reads the record at a topic position up to its related count, and leaves the
// reader at the first related title.
TopicRecord readTopicRecord(FieldReader& reader, qint64 position);

// Reads the next related title at the reader's place; empty when it failed.
QString readRelatedTitle(FieldReader& reader, bool* ok = nullptr);

// The topic page: heading, one table per photo, the body unchanged, four line
// breaks and the copyright footer, each piece ended by CR LF. Photos are taken
// from the Reference folder of programFolder.
QString buildTopicPage(const TopicRecord& topic, const QString& programFolder);

// The page of a book: heading, introduction, the chapter list up to the first
// entry equal to the last chapter, the hint and the footer. Nothing for a book
// without chapters.
std::optional<QString> buildBookPage(const QString& title, const QString& introduction, const QStringList& chapters);

// A phrase looked for the way a reader sees the text: the letter case of the
// Windows-1252 characters does not count, and markup is text like any other.
class PhraseFinder {
public:
    explicit PhraseFinder(const QString& phrase);
    // Whether the raw Windows-1252 text holds the phrase. An empty phrase is
    // in every text.
    bool foundIn(QByteArrayView text) const;

private:
    QByteArray folded_;         // the phrase, each character as its case-folded byte
    bool possible_ = true;      // false when the phrase has a character no topic can hold
    std::array<qint64, 256> shift_{};
    // The two bytes (or one, twice) that fold to the first and to the last
    // character of the phrase, for a scan of 16 positions at a time; false
    // when a character folds from more bytes than two.
    std::array<unsigned char, 2> firstForms_{}, lastForms_{};
    bool wideScan_ = false;
    bool foundAt(const unsigned char* t) const;
};

struct SearchHit {
    int index;     // into the positions searched
    QString title; // as read from the topic record
};

// Phrase search over topic records: for each topic position in turn, the
// title, and the body when the title does not hold the phrase. A record that
// cannot be read is passed over. The reader is put back where it was, so a
// listing of related titles waiting at its place survives the search.
QList<SearchHit> searchTopics(FieldReader& reader, const QList<qint64>& positions, const QString& phrase);

} // namespace qv::enc
