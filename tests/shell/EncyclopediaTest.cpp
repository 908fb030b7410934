/*
 * Writes small reference sets to disk and reads them back through the encyclopedia code, from
 * single fields up to trees, pages and search hits. A FieldReader walks the topic file by
 * position, loadTopicIndex turns the index into nodes, and loadMiniBookTree looks its chapters up
 * among those nodes, so the index has to be loaded first. Offsets in a ReferenceSet count from 0
 * while reader positions and node tags count from 1, hence the "+ 1" throughout. The fixture's
 * prompt and terminator record what the user would be told and whether the program would have been
 * ended.
 */
#include "ReferenceFiles.h"
#include "shell/AppIdentity.h"
#include "shell/Encyclopedia.h"
#include "services/Global.h"
#include "common/AppPaths.h"
#include "support/QvTest.h"

#include <QFile>
#include <functional>

using namespace qv;
using namespace qv::test;

namespace {

// Shared by both suites below. writeSet has to run before loadIndex, since the loaders take file
// paths and not the set itself.
class EncyclopediaTest : public QvTest {
protected:
    void writeSet(const ReferenceSet& set)
    {
        writeFile(enc::topicFilePath(), set.topics);
        writeFile(enc::indexFilePath(), set.index);
        writeFile(enc::miniBookFilePath(), set.books);
    }
    QList<enc::TopicNode> loadIndex()
    {
        enc::FieldReader topics;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a list cannot do.
        EXPECT_EQ(topics.open(enc::topicFilePath()), 0);
        return enc::loadTopicIndex(topics, enc::indexFilePath());
    }
};

TEST_F(EncyclopediaTest, NumberFieldsAllowPaddingAndRejectFieldsWithoutDigits)
{
    // The field is three bytes wide, and line breaks count as padding: "\r\n7" fills it and gives
    // 7. Blanks alone hold no digit and give 13, as do a letter between digits and a minus sign.
    // 62 is kept for a file that has nothing left to read.
    struct Case {
        QByteArray field;
        int err;
        qint64 value;
    } cases[] = {
        {"007", 0, 7}, {"  7", 0, 7}, {"7  ", 0, 7}, {"\r\n7", 0, 7}, {"123", 0, 123},
        {"   ", 13, 0}, {"1a2", 13, 0}, {"-12", 13, 0}, {"", 62, 0} /* nothing left to read */,
    };
    for (const Case& c : cases) {
        const QString file = path(QStringLiteral("field.txt"));
        writeFile(file, c.field);
        enc::FieldReader r;
        ASSERT_EQ(r.open(file), 0);
        // A start value that no case expects, so a reader that reports success without storing a
        // number is caught.
        qint64 v = -1;
        EXPECT_EQ(r.readNumber(3, v), c.err) << c.field.constData();
        if (c.err == 0) {
            EXPECT_EQ(v, c.value) << c.field.constData();
        }
    }
}

TEST_F(EncyclopediaTest, TextFieldsCountLineBreaksAndSeekIsOneBased)
{
    const QString file = path(QStringLiteral("field.txt"));
    // Positions run from 1: "05" fills 1 and 2, the five counted characters a, b, CR, LF, c fill 3
    // to 7, and X, Y, Z stand at 8 to 10. The reader therefore rests at 8 after the text, and
    // seek(9) skips X.
    writeFile(file, "05ab\r\ncXYZ");
    enc::FieldReader r;
    ASSERT_EQ(r.open(file), 0);
    qint64 n = 0;
    QString t;
    ASSERT_EQ(r.readNumber(2, n), 0);
    ASSERT_EQ(r.readText(n, t), 0);
    EXPECT_EQ(t, QStringLiteral("ab\r\nc"));
    EXPECT_EQ(r.position(), 8);
    r.seek(9);
    ASSERT_EQ(r.readText(2, t), 0);
    EXPECT_EQ(t, QStringLiteral("YZ"));
    // The two characters before this were the last ones, so even one more is past the end.
    EXPECT_EQ(r.readText(1, t), 62);
}

TEST_F(EncyclopediaTest, AllTopicsTreeHasIndexTitlesImagesAndTopicPositions)
{
    const ReferenceSet set = tinyReferenceSet();
    writeSet(set);
    const QList<enc::TopicNode> nodes = loadIndex();
    ASSERT_EQ(nodes.size(), 3);
    // Titles stand in the order of the index entries, not sorted.
    const struct {
        const char* title;
        const char* image;
    } expected[] = {{"Mashing", "Photo"}, {"Hops", "Leaf"}, {"Sparging", "Photo"}};
    for (int i = 0; i < 3; ++i) {
        const QString title = QString::fromLatin1(expected[i].title);
        EXPECT_EQ(nodes[i].text, title);
        EXPECT_EQ(nodes[i].key, title);
        EXPECT_EQ(nodes[i].image, QString::fromLatin1(expected[i].image));
        // The index file stores the offset from 0; the tag holds the position that readTopicRecord
        // and seek expect.
        EXPECT_EQ(nodes[i].tag, QString::number(set.offsets.value(title) + 1));
        EXPECT_TRUE(nodes[i].children.isEmpty());
    }
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(EncyclopediaTest, MiniBooksHoldChaptersWithTheirTopicImages)
{
    const ReferenceSet set = tinyReferenceSet();
    writeSet(set);
    const QList<enc::TopicNode> books = enc::loadMiniBookTree(loadIndex(), enc::miniBookFilePath());
    ASSERT_EQ(books.size(), 2);
    EXPECT_EQ(books[0].text, QStringLiteral("Basics"));
    EXPECT_EQ(books[0].key, QStringLiteral("Basics"));
    EXPECT_EQ(books[0].image, QStringLiteral("ClosedBook"));
    // A book's tag is 0, a blank and the book's text. Topic positions start at 1, so a tagValue of
    // 0 tells a book from a topic.
    EXPECT_EQ(books[0].tag, QStringLiteral("0 <P>The first steps.</P>"));
    EXPECT_EQ(enc::tagValue(books[0].tag), 0);
    ASSERT_EQ(books[0].children.size(), 2);
    EXPECT_EQ(books[0].children[0].text, QStringLiteral("Hops"));
    EXPECT_EQ(books[0].children[0].image, QStringLiteral("Leaf"));
    // A chapter is told by its text and tag alone; the title serves as key just in the index
    // nodes.
    EXPECT_TRUE(books[0].children[0].key.isEmpty());
    EXPECT_EQ(books[0].children[0].tag, QString::number(set.offsets.value(QStringLiteral("Hops")) + 1));
    EXPECT_EQ(books[0].children[1].image, QStringLiteral("Photo"));
    ASSERT_EQ(books[1].children.size(), 1);
    EXPECT_EQ(books[1].children[0].text, QStringLiteral("Sparging"));
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(EncyclopediaTest, BlankTailAfterTheLastIndexEntryEndsTheIndex)
{
    // An index entry begins with an eight-digit position. These tails are one to six bytes long,
    // too short for that field, and have to pass as the end of the index instead of raising error
    // 62. "\x1a" is the end-of-file character of old DOS text files.
    for (const QByteArray& tail : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("  \r\n\r\n"), QByteArray("\x1a")}) {
        ReferenceSet set = tinyReferenceSet();
        set.index += tail;
        writeSet(set);
        EXPECT_EQ(loadIndex().size(), 3);
        EXPECT_TRUE(prompt.shown.isEmpty());
    }
}

// A broken reference file is reported, naming it, and the program goes on
// with what could be read: the encyclopedia never locks the user out of the
// recipes.
TEST_F(EncyclopediaTest, DamagedIndexIsReportedAndTheProgramGoesOn)
{
    // Index entries are an eight-digit position, a two-digit length and the title. Cutting three
    // bytes shortens the last title, so two entries stay; damage appended behind the good entries
    // leaves all three. In the run of nines the position takes eight and the length the next two,
    // which promises 99 characters where 13 remain: error 62.
    struct Case {
        const char* what;
        std::function<void(ReferenceSet&)> damage;
        int err;
        int entriesKept;
        bool topicFile = false; // the damage is in Quin.enc, not in the index
    } cases[] = {
        {"index cut inside its last entry", [](ReferenceSet& s) { s.index.chop(3); }, 62, 2},
        {"index entry without digits", [](ReferenceSet& s) { s.index += "abcdefgh02xx"; }, 13, 3},
        {"title given twice", [](ReferenceSet& s) { s.index += refNumber(s.offsets.value(QStringLiteral("Hops")), 8) + refText(QStringLiteral("Hops"), 2); }, enc::errKeyNotUnique, 3},
        {"topic file cut inside a record head", [](ReferenceSet& s) { s.topics.truncate(s.offsets.value(QStringLiteral("Sparging")) + 5); }, 62, -1, true},
        {"number of 19 digits", [](ReferenceSet& s) { s.index += "999999999999999999902xx"; }, 62, 3},
    };
    for (const Case& c : cases) {
        ReferenceSet set = tinyReferenceSet();
        c.damage(set);
        writeSet(set);
        // The cases share one fixture, so messages and calls of the case before would otherwise be
        // counted again.
        prompt.shown.clear();
        terminator.calls = 0;
        const QList<enc::TopicNode> nodes = loadIndex();
        EXPECT_EQ(terminator.calls, 0) << c.what;
        // -1 leaves the number of nodes open: with the topic file cut, the test settles only what
        // is reported.
        if (c.entriesKept >= 0) {
            EXPECT_EQ(nodes.size(), c.entriesKept) << c.what;
        }
        ASSERT_EQ(prompt.shown.size(), 1) << c.what;
        EXPECT_EQ(prompt.last().title, QStringLiteral("Error")) << c.what;
        // loadTopicIndex reads both files, so the message has to name the one that failed and not
        // simply the index it was asked to load.
        const QString named = c.topicFile ? enc::topicFilePath() : enc::indexFilePath();
        EXPECT_TRUE(prompt.last().text.startsWith(QStringLiteral("The encyclopedia file ") + named +
                                                  QStringLiteral(" is missing or damaged (Error #") + QString::number(c.err)))
            << c.what << " " << prompt.last().text.toStdString();
        const QByteArray log = readFile(paths::errorLogPath());
        EXPECT_TRUE(log.contains("Affecting File: " + named.toLatin1())) << c.what;
        EXPECT_TRUE(log.endsWith("Program Continued Execution\r\n\r\n")) << c.what;
        // The log is searched with contains, so a line left by an earlier case could satisfy the
        // next one.
        resetErrorLog();
    }
}

TEST_F(EncyclopediaTest, ADamagedTopicFileIsToldOnceNamingIt)
{
    ReferenceSet set = tinyReferenceSet();
    // Five bytes into the record leave its two length digits and three of the eight letters of
    // "Sparging". That topic is also the only chapter of the second mini-book, which is what could
    // bring a second message.
    set.topics.truncate(set.offsets.value(QStringLiteral("Sparging")) + 5);
    writeSet(set);
    enc::FieldReader topics;
    ASSERT_EQ(topics.open(enc::topicFilePath()), 0);
    bool damaged = false;
    const QList<enc::TopicNode> nodes = enc::loadTopicIndex(topics, enc::indexFilePath(), &damaged);
    EXPECT_TRUE(damaged);
    // The mini-books name topics the cut file no longer reaches: not their fault.
    enc::loadMiniBookTree(nodes, enc::miniBookFilePath(), !damaged);
    // One message for both loads: the index loader's own.
    ASSERT_EQ(prompt.shown.size(), 1) << prompt.texts().join('\n').toStdString();
    EXPECT_TRUE(prompt.last().text.startsWith(QStringLiteral("The encyclopedia file ") + enc::topicFilePath()));
}

TEST_F(EncyclopediaTest, MissingIndexFileLeavesTheTreeEmpty)
{
    writeSet(tinyReferenceSet());
    QFile::remove(enc::indexFilePath());
    EXPECT_TRUE(loadIndex().isEmpty());
    EXPECT_EQ(terminator.calls, 0);
    EXPECT_TRUE(prompt.last().text.startsWith(QStringLiteral("The encyclopedia file ") + enc::indexFilePath()));
}

TEST_F(EncyclopediaTest, ChapterWithoutAnIndexEntryIsReported)
{
    ReferenceSet set = tinyReferenceSet();
    // One book, "Odd", with the text "x" and a single chapter whose title matches no index entry.
    // The book itself stays in the tree, and the message names the mini-book file, not the index.
    set.books = "007" "MB\r\n" "001" "01" + refText(QStringLiteral("Odd"), 2) + refText(QStringLiteral("x"), 3) +
                refNumber(0, 8) + refText(QStringLiteral("Nowhere"), 2);
    writeSet(set);
    const QList<enc::TopicNode> topics = loadIndex();
    const QList<enc::TopicNode> books = enc::loadMiniBookTree(topics, enc::miniBookFilePath());
    EXPECT_EQ(terminator.calls, 0);
    EXPECT_EQ(books.size(), 1);
    EXPECT_TRUE(prompt.last().text.contains(QStringLiteral("(Error #35601")));
    EXPECT_TRUE(prompt.last().text.contains(enc::miniBookFilePath()));
}

TEST_F(EncyclopediaTest, VeryLongNumbersInTagsAreReadWithoutOverflow)
{
    // Text after a book's leading 0 may itself start with digits; the tag must still give 0, or
    // the book would pass for a topic. A number too long to hold also gives 0 and not a wrapped
    // position.
    EXPECT_EQ(enc::tagValue(QStringLiteral("0 9999999999999999999 chapters")), 0);
    EXPECT_EQ(enc::tagValue(QStringLiteral("99999999999999999999999")), 0);
    EXPECT_EQ(enc::tagValue(QStringLiteral("1234")), 1234);
}

TEST_F(EncyclopediaTest, TopicRecordIsReadUpToItsRelatedTitles)
{
    const ReferenceSet set = tinyReferenceSet();
    writeSet(set);
    enc::FieldReader r;
    ASSERT_EQ(r.open(enc::topicFilePath()), 0);
    // Reading stops right behind the count of related titles. The titles are then fetched from the
    // same reader, one per call and in file order, so nothing may move the reader in between, and
    // relatedCount is the limit the caller has to keep.
    const enc::TopicRecord t = enc::readTopicRecord(r, set.offsets.value(QStringLiteral("Mashing")) + 1);
    EXPECT_EQ(t.title, QStringLiteral("Mashing"));
    EXPECT_EQ(t.body, QStringLiteral("<P>Hot water and crushed malt.</P>"));
    EXPECT_EQ(t.photoCount, 2);
    ASSERT_EQ(t.photos.size(), 2);
    EXPECT_EQ(t.photos[1].file, QStringLiteral("grain.png"));
    EXPECT_EQ(t.photos[1].caption, QStringLiteral("Crushed grain"));
    EXPECT_EQ(t.relatedCount, 3);
    // Titles come back in the letter case the record has, which may differ from the index's
    // "Sparging" and "Hops".
    EXPECT_EQ(enc::readRelatedTitle(r), QStringLiteral("sparging"));
    EXPECT_EQ(enc::readRelatedTitle(r), QStringLiteral("HOPS"));
}

TEST_F(EncyclopediaTest, ThirdPhotoIsReadPastButNotKept)
{
    const ReferenceSet set({{QStringLiteral("Kegs"), QStringLiteral("b"),
                             {{QStringLiteral("a.png"), QStringLiteral("A")}, {QStringLiteral("b.png"), QStringLiteral("B")},
                              {QStringLiteral("c.png"), QStringLiteral("C")}},
                             {QStringLiteral("Kegs")}}},
                           {});
    writeSet(set);
    enc::FieldReader r;
    ASSERT_EQ(r.open(enc::topicFilePath()), 0);
    const enc::TopicRecord t = enc::readTopicRecord(r, set.offsets.value(QStringLiteral("Kegs")) + 1);
    // photoCount is what the record states, photos what is kept, so the count must not be used as
    // a bound for indexing the list.
    EXPECT_EQ(t.photoCount, 3);
    EXPECT_EQ(t.photos.size(), 2);
    EXPECT_EQ(t.relatedCount, 1);
    // Shows that the third photo's fields were consumed: the related titles lie behind them, and a
    // reader stopped at two photos would take photo data for a title.
    EXPECT_EQ(enc::readRelatedTitle(r), QStringLiteral("Kegs"));
}

TEST_F(EncyclopediaTest, DamagedRecordGivesAPageOfWhatWasRead)
{
    const QString file = path(QStringLiteral("bad.enc"));
    // The title is complete, but the number after it promises far more than the two bytes left.
    // What was read before the failure stays and the later fields keep their empty state.
    writeFile(file, "05Title99999xx");
    enc::FieldReader r;
    ASSERT_EQ(r.open(file), 0);
    const enc::TopicRecord t = enc::readTopicRecord(r, 1);
    EXPECT_EQ(t.title, QStringLiteral("Title"));
    EXPECT_EQ(t.photoCount, 0);
    EXPECT_TRUE(t.body.isEmpty());
    // The empty body leaves its line break behind, hence two in a row before the first <br>.
    EXPECT_TRUE(enc::buildTopicPage(t, QStringLiteral("/p")).startsWith(QStringLiteral("<H1>Title</H1>\r\n\r\n<br>")));
}

TEST_F(EncyclopediaTest, TopicPageWithTwoPhotosMatchesTheGoldenPage)
{
    enc::TopicRecord t;
    t.title = QStringLiteral("Mashing");
    t.photoCount = 2;
    t.body = QStringLiteral("<P>Hot water and crushed malt.</P>\r\n<P>Second paragraph.</P>");
    t.photos = {{QStringLiteral("tun.png"), QStringLiteral("A mash tun")}, {QStringLiteral("grain.png"), QStringLiteral("Crushed grain")}};
    const QByteArray golden = readFile(testDataPath(QStringLiteral("shell/topic_page.html")));
    ASSERT_FALSE(golden.isEmpty());
    // Compared byte for byte, so the golden file's line endings count: a tool that rewrites them
    // breaks the test.
    EXPECT_EQ(enc::buildTopicPage(t, QStringLiteral("/opt/quintavelo")).toLatin1(), golden);
}

TEST_F(EncyclopediaTest, TopicPageWithoutPhotosHasNoTable)
{
    // photoCount is left untouched, so a fresh record has to mean "no photos". The whole page is
    // compared, which leaves no room for a table.
    enc::TopicRecord t;
    t.title = QStringLiteral("Hops");
    t.body = QStringLiteral("<P>Cones.</P>");
    EXPECT_EQ(enc::buildTopicPage(t, QStringLiteral("/opt/quintavelo")),
              QStringLiteral("<H1>Hops</H1>\r\n<P>Cones.</P>\r\n<br><br><br><br>\r\n<H6>") + copyrightNotice() +
                  QStringLiteral("</H6>\r\n"));
}

TEST_F(EncyclopediaTest, BookPageListsChaptersUpToTheFirstEqualToTheLast)
{
    const QByteArray golden = readFile(testDataPath(QStringLiteral("shell/book_page.html")));
    ASSERT_FALSE(golden.isEmpty());
    // The second argument is a book's tag without its leading 0, blank included.
    EXPECT_EQ(enc::buildBookPage(QStringLiteral("Basics"), QStringLiteral(" <P>The first steps.</P>"),
                                 {QStringLiteral("Hops"), QStringLiteral("Mashing")})
                  ->toLatin1(),
              golden);
    // The list ends at the first chapter whose title equals the last one's. With A, C, A that is
    // already the first A, so C is not listed and the closing line follows at once.
    const auto repeated = enc::buildBookPage(QStringLiteral("B"), QString(), {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("A")});
    EXPECT_TRUE(repeated->contains(QStringLiteral("&nbsp;&nbsp;&nbsp;A<br>\r\n<br>Double-click")));
    EXPECT_FALSE(repeated->contains(QStringLiteral(";C<br>")));
    // Without chapters there is no last title to stop at, and no page is returned.
    EXPECT_FALSE(enc::buildBookPage(QStringLiteral("Empty"), QString(), {}).has_value());
}

} // namespace

namespace {

class TopicSearchTest : public EncyclopediaTest {};

TEST_F(TopicSearchTest, FileChangedOnDiskBetweenSearchesIsReadAgain)
{
    ReferenceSet set = tinyReferenceSet();
    writeSet(set);
    enc::FieldReader reader;
    ASSERT_EQ(reader.open(enc::topicFilePath()), 0);
    // The search visits these positions in the order given, and hits come back in that order.
    const QList<qint64> positions{set.offsets.value(QStringLiteral("Mashing")) + 1,
                                  set.offsets.value(QStringLiteral("Hops")) + 1,
                                  set.offsets.value(QStringLiteral("Sparging")) + 1};
    auto titles = [&](const QString& phrase) {
        QStringList out;
        for (const enc::SearchHit& h : enc::searchTopics(reader, positions, phrase)) out << h.title;
        return out;
    };
    EXPECT_EQ(titles(QStringLiteral("crushed MALT")), QStringList{QStringLiteral("Mashing")});
    // Mashing has a photo captioned "Crushed grain" and is still no hit: captions are not
    // searched.
    EXPECT_EQ(titles(QStringLiteral("grain")), QStringList{QStringLiteral("Sparging")});
    EXPECT_TRUE(titles(QStringLiteral("no such phrase")).isEmpty());

    // The same length, other words: only a new reading finds them.
    QByteArray changed = set.topics;
    // Both sentences have 23 characters, so the record offsets, and with them the positions above,
    // stay valid.
    changed.replace("Cones of the hop plant.", "Crushed malt on a vine.");
    ASSERT_EQ(changed.size(), set.topics.size());
    writeFile(enc::topicFilePath(), changed);
    QFile f(enc::topicFilePath());
    // setFileTime needs an open file, and ReadWrite opens it without emptying it, as WriteOnly
    // alone would.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // With the size unchanged, the time is what gives the change away. Five seconds ahead keeps it
    // distinct even where file times are coarse or the test runs within one tick.
    f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    f.close();
    EXPECT_EQ(titles(QStringLiteral("crushed MALT")), (QStringList{QStringLiteral("Mashing"), QStringLiteral("Hops")}));

    // A file gone is refused, not served from the old copy.
    QFile::remove(enc::topicFilePath());
    EXPECT_TRUE(titles(QStringLiteral("grain")).isEmpty());
}

} // namespace
