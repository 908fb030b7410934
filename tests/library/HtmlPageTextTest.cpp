// The web page read as a browser reads it: one declared encoding for the
// whole page, the files taken in read in their own, and no element the
// brewer did not write, whatever markup the brewer's texts hold.
#include "LibraryFixture.h"
#include "library/HtmlPage.h"
#include "library/frmGenHTML.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QCheckBox>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>

namespace qv::test {
namespace {

// Python's own HTML parser, as lenient as a browser: the start tags in their
// order, the declarations of an encoding, the text of the title and the
// heading, the link targets and the page's text.
const char* const kParser = R"(
import sys, json
from html.parser import HTMLParser
class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags, self.charsets, self.hrefs, self.names, self.text = [], [], [], [], []
        self.inside, self.title, self.h = None, '', ''
    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        a = dict(attrs)
        if tag == 'meta':
            if 'charset' in a: self.charsets.append(a['charset'])
            if (a.get('http-equiv') or '').lower() == 'content-type': self.charsets.append(a.get('content'))
        if tag == 'a' and 'href' in a: self.hrefs.append(a['href'])
        if tag == 'a' and 'name' in a: self.names.append(a['name'])
        if tag in ('title', 'h1', 'h2', 'h3'): self.inside = tag
    def handle_endtag(self, tag):
        if tag == self.inside: self.inside = None
    def handle_data(self, data):
        self.text.append(data)
        if self.inside == 'title': self.title += data
        elif self.inside: self.h += data
pages = []
for path in sys.argv[1:]:
    p = Page()
    p.feed(open(path, 'rb').read().decode('utf-8'))
    p.close()
    pages.append({'tags': p.tags, 'charsets': p.charsets, 'hrefs': p.hrefs, 'names': p.names,
                  'title': p.title, 'heading': p.h, 'text': ''.join(p.text)})
print(json.dumps(pages))
)";

// The pages as the parser reads them; none where python3 is missing.
QJsonArray parsed(const QStringList& pages, const QString& scriptPath)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) return {};
    QFile script(scriptPath);
    script.open(QIODevice::WriteOnly);
    script.write(kParser);
    script.close();
    QProcess p;
    p.start(python, QStringList{scriptPath} + pages);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& s : v.toArray()) out << s.toString();
    return out;
}

class HtmlPageTextTest : public LibraryTest {
protected:
    // A recipe whose every text of the brewer's holds markup, written with
    // every option that puts a text of the brewer's into the page.
    QByteArray page(const QString& name, const QString& words, const QString& pageFile)
    {
        RecipeData recipe;
        RecipeStore::initNewRecipe(recipe);
        recipe.recipe.recipeName = fixedField(name, 60);
        recipe.recipe.idCode = fixedField(words.left(10), 10);
        recipe.recipe.primingComments = fixedField(words, 80);
        recipe.recipe.carbonation = 0;
        recipe.recipe.itemCount = 1;
        recipe.items[1].itemType = 0;
        recipe.items[1].itemName = fixedField(words, 50);
        recipe.comments = words + QStringLiteral("\r\n") + words;
        HtmlPageOptions o;
        o.pageFile = pageFile;
        o.anchorName = words;
        o.before = true;
        o.beforeFile = before;
        o.addTitle = true;
        o.addTitleText = words;
        o.download = true;
        o.ftpDir = QStringLiteral("https://brew.example/get?list=1&") + words;
        o.costs = true;
        o.after = true;
        o.afterFile = after;
        const HtmlPageResult result = generateHtmlPage(recipe, o, {});
        EXPECT_TRUE(result.complete);
        return result.bytes;
    }

    QString before = path(QStringLiteral("before.htm"));
    QString after = path(QStringLiteral("after.htm"));
};

// Texts from the recipe (a name an older version stored with the substitute
// byte of a letter it lost), from the dialog and from two files the brewer
// wrote, one in UTF-8 with a byte-order mark and one in Windows-1252.
TEST_F(HtmlPageTextTest, OneEncodingAndNoElementTheBrewerDidNotWrite)
{
    const QString fileText = QString::fromUtf8("<P CLASS=\"x\">Grüße aus der Bräu € – Pivo č 🍺</P>");
    writeFile(before, QByteArray(kByteOrderMark) + fileText.toUtf8() + "\r\n<HR>");
    QStringEncoder to1252("windows-1252");
    writeFile(after, to1252.encode(QString::fromUtf8("<P>Bräu € ½</P>\r\n")));

    const QString name = QString::fromUtf8("Bräu € <b>Pivo</b> &amp; \x1A");
    const QString words = QStringLiteral("<i>\"a\" & <script>x</script>");
    const QString pageFile = path(QString::fromUtf8("Bräu #1 <b>.htm"));
    const QByteArray bytes = page(name, words, pageFile);
    // One encoding throughout: the whole page reads as UTF-8.
    ASSERT_TRUE(QByteArrayView(bytes).isValidUtf8());
    const QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains(fileText)) << "the UTF-8 file read in its encoding";
    EXPECT_TRUE(text.contains(QString::fromUtf8("<P>Bräu € ½</P>\r\n"))) << "the Windows-1252 file read in its";
    EXPECT_FALSE(text.contains(QChar(0x1A)));
    EXPECT_TRUE(bytes.startsWith("<HTML>\r\n<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">"
                                 "<TITLE>Ale -- "));

    // The same page with plain texts in the same places: the markup of the
    // brewer's texts adds no element.
    const QByteArray plain = page(QStringLiteral("Plain"), QStringLiteral("words"), path(QStringLiteral("plain.htm")));
    writeFile(pageFile, bytes);
    writeFile(path(QStringLiteral("plain.htm")), plain);
    const QJsonArray both = parsed({pageFile, path(QStringLiteral("plain.htm"))}, path(QStringLiteral("parse.py")));
    if (both.isEmpty()) GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(both.size(), 2);
    const QJsonObject read = both[0].toObject();
    const QJsonObject readPlain = both[1].toObject();
    EXPECT_EQ(strings(read[QStringLiteral("tags")]), strings(readPlain[QStringLiteral("tags")]));
    EXPECT_EQ(strings(read[QStringLiteral("charsets")]), QStringList{QStringLiteral("text/html; charset=utf-8")});
    // Every text shows as the brewer wrote it.
    const QString shownName = QString::fromUtf8("Bräu € <b>Pivo</b> &amp; \uFFFD");
    EXPECT_EQ(read[QStringLiteral("title")].toString(), QStringLiteral("Ale -- ") + shownName);
    EXPECT_EQ(read[QStringLiteral("heading")].toString(), words + shownName);
    EXPECT_EQ(strings(read[QStringLiteral("names")]), QStringList{words});
    const QStringList hrefs = strings(read[QStringLiteral("hrefs")]);
    ASSERT_EQ(hrefs.size(), 2);
    EXPECT_EQ(hrefs[0], QStringLiteral("https://brew.example/get?list=1&") + words + QString::fromUtf8("bräu %231 <b>.qvr"));
    EXPECT_EQ(hrefs[1], QStringLiteral("#") + words);
    const QString pageText = read[QStringLiteral("text")].toString();
    EXPECT_TRUE(pageText.contains(QString::fromUtf8("Grüße aus der Bräu € – Pivo č 🍺")));
    EXPECT_TRUE(pageText.contains(QString::fromUtf8("Bräu € ½")));
    EXPECT_TRUE(pageText.contains(QString::fromUtf8("(suggested filename: bräu #1 <b>.qvr)")));
    EXPECT_TRUE(pageText.contains(QStringLiteral("<Not Specified>")));
    EXPECT_TRUE(pageText.contains(QStringLiteral("ID Code: ") + words.left(10)));
}

// Read by the program's own rich-text reader too: the heading is one plain
// text, no part of it bold or italic.
TEST_F(HtmlPageTextTest, TheHeadingIsTheBrewersTextAlone)
{
    writeFile(before, "");
    writeFile(after, "");
    const QByteArray bytes = page(QStringLiteral("<b>Bold</b> &amp;"), QStringLiteral("<i>"), path(QStringLiteral("a.htm")));
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(bytes));
    const QString shown = doc.toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("<i><b>Bold</b> &amp;"))) << shown.toStdString();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(QStringLiteral("Bold"))) {
                EXPECT_FALSE(it.fragment().charFormat().font().italic());
            }
}

// The file name the dialog suggests: never a control character (the
// substitute byte of a letter an older version lost), and a Unix-compatible
// one holds letters, digits, ".", "-" and "_" only.
TEST_F(HtmlPageTextTest, TheSuggestedFileNameIsSafe)
{
    RecipeData recipe;
    recipe.recipe.recipeName = fixedField(QString::fromUtf8("Pivo \x1A <b>&amp; Bräu's #1?*"), 60);
    frmGenHTML d(recipe);
    d.chkUnixName->setChecked(true);
    EXPECT_EQ(d.proposedFileName(), QString::fromUtf8("Pivo___b__amp__Bräu-s__1__.htm"));
    d.chkUnixName->setChecked(false);
    EXPECT_EQ(d.proposedFileName(), QString::fromUtf8("Pivo  <b>&amp; Bräu-s #1?*.htm"));
    d.chkShortName->setChecked(true);
    EXPECT_FALSE(d.proposedFileName().contains(QChar(0x1A)));
    recipe.recipe.recipeName = fixedField(QStringLiteral("..-hidden"), 60);
    frmGenHTML hidden(recipe);
    EXPECT_EQ(hidden.proposedFileName(), QStringLiteral("___hidden.htm"));
}

} // namespace
} // namespace qv::test
