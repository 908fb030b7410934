// Letters the data files hold, and the encoding of a text file brought in.
#include "common/TextRules.h"
#include "support/QvTest.h"

#include <QStringEncoder>
#include <random>

namespace qv::test {
namespace {

class FileTextTest : public QvTest {};

// What each character the files cannot hold becomes: the letter under its
// accents, with those the code page has; a sign of its own for a few; "?"
// for the rest. What the code page holds stays itself.
TEST_F(FileTextTest, EachLetterTheFilesLackHasItsNearest)
{
    const struct {
        const char* letter;
        const char* held;
    } cases[] = {
        {"č", "c"}, {"Č", "C"}, {"ř", "r"}, {"ő", "o"}, {"Ő", "O"}, {"ű", "u"}, {"ą", "a"}, {"ę", "e"},
        {"ł", "l"}, {"Ł", "L"}, {"đ", "d"}, {"ı", "i"}, {"ǻ", "å"}, {"ﬁ", "fi"}, {"Ａ", "A"}, {"−", "-"},
        {"‐", "-"}, {"\u202F", "\u00A0"}, {"\u2009", " "}, {"🍺", "?"}, {"Д", "?"}, {"中", "?"},
        // Held as they are: Windows-1252 has them.
        {"ü", "ü"}, {"ß", "ß"}, {"€", "€"}, {"Ž", "Ž"}, {"š", "š"}, {"Œ", "Œ"}, {"–", "–"}, {"°", "°"},
    };
    for (const auto& c : cases) {
        const QString letter = QString::fromUtf8(c.letter);
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(nearestCp1252(letter.toUcs4().first()), QString::fromUtf8(c.held));
        EXPECT_EQ(cp1252Holds(letter.toUcs4().first()), letter == QString::fromUtf8(c.held));
        // Whatever stands for a letter is written whole, never as the substitute byte.
        EXPECT_FALSE(toCp1252(nearestCp1252(letter.toUcs4().first())).contains('\x1A'));
    }
}

TEST_F(FileTextTest, ATextListsEachLetterItChangedOnce)
{
    QList<LetterChange> changes;
    EXPECT_EQ(cp1252Text(QString::fromUtf8("Grüße €"), &changes), QString::fromUtf8("Grüße €"));
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(cp1252HoldsAll(QString::fromUtf8("Grüße € Œuvre")));
    EXPECT_FALSE(cp1252HoldsAll(QString::fromUtf8("Pivo č")));

    EXPECT_EQ(cp1252Text(QString::fromUtf8("Žatec č, Černý ł 🍺🍺"), &changes), QString::fromUtf8("Žatec c, Cerný l ??"));
    const QList<LetterChange> expected{{QString::fromUtf8("č"), "c"},
                                       {QString::fromUtf8("Č"), "C"},
                                       {QString::fromUtf8("ł"), "l"},
                                       {QString::fromUtf8("🍺"), "?"}};
    EXPECT_EQ(changes, expected);
    // A lone half of a pair is no character: it is replaced too.
    EXPECT_EQ(cp1252Text(QString(QChar(0xD83C)) + QLatin1Char('x')), QStringLiteral("?x"));
}

TEST_F(FileTextTest, TheMessageNamesTheLettersAndWhatTheyBecame)
{
    EXPECT_EQ(lettersChangedMessage({{QString::fromUtf8("č"), "c"}}),
              QString::fromUtf8("The data files cannot hold \"č\": it was entered as \"c\"."));
    EXPECT_EQ(lettersChangedTitle({{QString::fromUtf8("č"), "c"}}), QStringLiteral("Letter Replaced"));
    const QList<LetterChange> two{{QString::fromUtf8("č"), "c"}, {QString::fromUtf8("🍺"), "?"}};
    EXPECT_EQ(lettersChangedMessage(two),
              QString::fromUtf8("The data files cannot hold \"č\" and \"🍺\": they were entered as \"c\" and \"?\"."));
    EXPECT_EQ(lettersChangedTitle(two), QStringLiteral("Letters Replaced"));
    EXPECT_EQ(lettersChangedMessage(two, true),
              QString::fromUtf8("The text file cannot hold \"č\" and \"🍺\": they are written as \"c\" and \"?\"."));
    // A paste of another alphabet names a few and counts the rest.
    QList<LetterChange> many;
    const QString cyrillic = QString::fromUtf8("АБВГДЕЖЗИЙКЛ");
    cp1252Text(cyrillic, &many);
    ASSERT_EQ(many.size(), 12);
    const QString text = lettersChangedMessage(many);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("The data files cannot hold \"А\", \"Б\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("(and 4 more)")));
    EXPECT_FALSE(text.contains(QString::fromUtf8("Й")));
    EXPECT_TRUE(lettersChangedMessage({}).isEmpty());
}

// A text file is read in the encoding it is written in: valid UTF-8, with
// or without a byte-order mark, as UTF-8; anything else as Windows-1252.
TEST_F(FileTextTest, ATextFileIsReadInItsOwnEncoding)
{
    const QString text = QString::fromUtf8("Grüße Bräu € Pivo č 🍺\r\nzweite Zeile");
    const QByteArray utf8 = text.toUtf8();
    EXPECT_EQ(textFileEncoding(utf8), ImportEncoding::Utf8);
    EXPECT_EQ(decodeTextFile(utf8), text);
    EXPECT_EQ(decodeTextFile(QByteArray(kByteOrderMark) + utf8), text);
    EXPECT_EQ(textFileEncoding(QByteArray(kByteOrderMark) + utf8), ImportEncoding::Utf8);

    const QString western = QString::fromUtf8("Grüße Bräu € ½");
    QStringEncoder to1252("windows-1252");
    const QByteArray cp1252 = to1252.encode(western);
    ASSERT_EQ(cp1252, QByteArray("Gr\xFC\xDF" "e Br\xE4u \x80 \xBD"));
    EXPECT_EQ(textFileEncoding(cp1252), ImportEncoding::Cp1252);
    EXPECT_EQ(decodeTextFile(cp1252), western);
    // Plain ASCII reads alike either way; a byte-order mark alone is no text.
    EXPECT_EQ(decodeTextFile("plain\r\n"), QStringLiteral("plain\r\n"));
    EXPECT_EQ(decodeTextFile(kByteOrderMark), QString());
    // UTF-8 broken in one place is no UTF-8: every byte is a letter of Windows-1252.
    EXPECT_EQ(decodeTextFile("Gr\xC3\xBC\xC3"), QString::fromUtf8("GrÃ¼Ã"));
    // The import of a comma-separated file follows the same rule, and holds
    // what it read to the data files' letters.
    int replaced = 0;
    EXPECT_EQ(decodeImportText(QByteArray(kByteOrderMark) + utf8, &replaced),
              QString::fromUtf8("Grüße Bräu € Pivo c ?\r\nzweite Zeile"));
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(decodeImportText(cp1252, &replaced), western);
    EXPECT_EQ(replaced, 0);
}

// Any bytes as a text file brought in: the text read back as itself once
// written as UTF-8, and held to the data files' letters, written to them and
// read back unchanged, never a substitute byte.
TEST_F(FileTextTest, AnyTextFileHeldToTheFilesLettersReadsBackAsHeld)
{
    std::mt19937 random(121);
    const QList<QByteArray> pieces{"a", " ", "\r\n", "\xC3\xBC", "\xC4\x8D", "\xF0\x9F\x8D\xBA", "\xE2\x82\xAC",
                                   "\x80", "\xFC", "\xC3", "\x1A", "\xEF\xBB\xBF", "\xE2\x80\xAF", "\xD0\x94"};
    for (int n = 0; n < 3000; ++n) {
        QByteArray bytes;
        const int length = int(random() % 12);
        for (int i = 0; i < length; ++i) bytes += pieces[qsizetype(random() % pieces.size())];
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString brought = decodeTextFile(bytes);
        if (!brought.startsWith(QChar(0xFEFF))) {
            EXPECT_EQ(decodeTextFile(brought.toUtf8()), brought);
        }
        QList<LetterChange> changes;
        const QString held = cp1252Text(brought, &changes);
        EXPECT_TRUE(cp1252HoldsAll(held));
        EXPECT_EQ(fromCp1252(toCp1252(held)), held);
        EXPECT_EQ(changes.isEmpty(), held == brought);
    }
}

} // namespace
} // namespace qv::test
