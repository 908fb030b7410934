/*
 * Tests the topic browser of the main window: the five trees behind the tabs, the history with Go
 * Back, the related topics, the book pages and the search, and then the phrase finder by itself. A
 * window test calls start(), with a reference set of its own where it needs special data, then
 * clicks nodes and reads the trees, labels and buttons. Clicking a topic puts it on top of the
 * History and moves currentHistoryNode there, while Go Back, a click in the History and the
 * related-list label show a topic without adding one. The finder tests need no window and compare
 * its answers with fixed cases or with Qt's own lower-casing.
 */
#include "MainWindowFixture.h"
#include "shell/AppIdentity.h"
#include "common/TextRules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTabWidget>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>

using namespace qv;
using namespace qv::test;

namespace {

// The values index both the tabs and the tvwTopics trees, so they must keep the tab order. The
// window's currentTab is a text that counts from one: Search is 4 here and "5" there.
enum Tree { AllTopics = 0, MiniBooks = 1, History = 2, AlsoSee = 3, Search = 4 };

// Adds nothing to the main window fixture; it gives these tests a suite name of their own.
class BrowserTest : public MainWindowTest {};

// ---- tabs --------------------------------------------------------------------

TEST_F(BrowserTest, TabsCarryTheirCaptionsKeysAndTips)
{
    start();
    // The ampersand in a caption marks the access key, so the stored key is kept apart as plain
    // text. The star before Also See means that the topic on show has related topics; two blanks
    // take its place when there are none.
    const struct {
        const char* caption;
        const char* key;
        const char* tip;
    } tabs[] = {
        {"&All Topics", "All Topics", "Shows all the brewing topics in the encyclopedia"},
        {"&Mini-Books", "Mini-Books", "Shows collections of topics organized into books"},
        {"&History", "History", "Shows brewing topics you have looked at this session"},
        {"* A&lso See", "Also See", "Identifies other related brewing topics"},
        {"&Search", "Search", "Allows you to search the encyclopedia"},
    };
    // Stops on another count, because the loop indexes both the tabs and the five entries above.
    ASSERT_EQ(m->tabTopics->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m->tabTopics->tabText(i), QString::fromLatin1(tabs[i].caption));
        EXPECT_EQ(m->tabTopics->tabBar()->tabData(i).toString(), QString::fromLatin1(tabs[i].key));
        EXPECT_EQ(m->tabTopics->tabToolTip(i), QString::fromLatin1(tabs[i].tip));
    }
    EXPECT_EQ(m->Label2->text(), QStringLiteral("Original Topic:"));
    EXPECT_EQ(m->cmdAlsoSee->text(), QStringLiteral("Refresh Also See..."));
    EXPECT_EQ(m->Label1->text(), QStringLiteral("Enter search phrase:"));
    EXPECT_EQ(m->cmdSearch->text(), QStringLiteral("Search..."));
    EXPECT_EQ(m->cmdClear->text(), QStringLiteral("Clear"));
    EXPECT_EQ(m->lblSearch->text(), QStringLiteral("Searching..."));
    EXPECT_EQ(m->cmdGoBack->text(), QStringLiteral("&Go Back"));
    // The first topic was shown without a History entry: nothing to go back to.
    EXPECT_FALSE(m->cmdGoBack->isEnabled());
}

TEST_F(BrowserTest, EachTabShowsItsOwnTreeAndPanel)
{
    start();
    m->tabTopics->setCurrentIndex(Search);
    EXPECT_EQ(m->currentTab, QStringLiteral("5"));
    EXPECT_TRUE(m->picSearch->isVisible());
    EXPECT_TRUE(m->tvwTopics[Search]->isVisible());
    // The trees of Search and Also See each have a panel of their own; a tab shows its own and
    // hides the other.
    EXPECT_FALSE(m->picAlsoSee->isVisible());

    // Leaving the Search tab for the History hides the panel and the tree together.
    m->tabTopics->setCurrentIndex(History);
    EXPECT_EQ(m->currentTab, QStringLiteral("3"));
    EXPECT_FALSE(m->picSearch->isVisible());
    EXPECT_FALSE(m->tvwTopics[Search]->isVisible());
    EXPECT_TRUE(m->tvwTopics[History]->isVisible());

    m->tabTopics->setCurrentIndex(AlsoSee);
    EXPECT_TRUE(m->picAlsoSee->isVisible());
    EXPECT_TRUE(m->tvwTopics[AlsoSee]->isVisible());
    EXPECT_FALSE(m->tvwTopics[History]->isVisible());
}

TEST_F(BrowserTest, SearchTabClearsTheStatusButKeepsTheHits)
{
    start();
    m->tabTopics->setCurrentIndex(Search);
    m->searchForPhrase(QStringLiteral("the"));
    // The leading blank is part of the number as strInt writes it; the search cases below build
    // the expected text with that function.
    EXPECT_EQ(m->lblSearch->text(), QStringLiteral(" 2 Found"));

    // Clicking the tab that is already selected changes nothing.
    m->tabTopics->setCurrentIndex(Search);
    EXPECT_EQ(m->lblSearch->text(), QStringLiteral(" 2 Found"));

    // The status is cleared by leaving the tab and coming back. The hits in the tree stay,
    // although the label no longer counts them.
    m->tabTopics->setCurrentIndex(AllTopics);
    m->tabTopics->setCurrentIndex(Search);
    EXPECT_TRUE(m->lblSearch->text().isEmpty());
    EXPECT_EQ(texts(Search), (QStringList{QStringLiteral("Hops"), QStringLiteral("Sparging")}));
}

// ---- History and Go Back -------------------------------------------------------

TEST_F(BrowserTest, HistoryTakesEachNewTopicOnTopOnce)
{
    start();
    click(AllTopics, QStringLiteral("Hops"));
    click(AllTopics, QStringLiteral("Hops"));
    // The second click on the topic already on show adds no second entry.
    EXPECT_EQ(texts(History), QStringList{QStringLiteral("Hops")});
    const QTreeWidgetItem* entry = m->tvwTopics[History]->topLevelItem(0);
    // An entry carries the topic's position as its tag and the image of the topic, so a click on
    // it can show the topic just as the other trees do.
    EXPECT_EQ(frmMain::nodeTag(entry), position(QStringLiteral("Hops")));
    EXPECT_EQ(frmMain::nodeImage(entry), QStringLiteral("Leaf"));
    EXPECT_EQ(entry->childCount(), 0);

    // A chapter of a book and a search hit are topics like any other.
    m->tvwTopics_NodeClick(MiniBooks, node(MiniBooks, QStringLiteral("Lautering"))->child(0));
    m->searchForPhrase(QStringLiteral("malt"));
    click(Search, QStringLiteral("Mashing"));
    // The newest entry is on top, whichever tree the topic was clicked in.
    EXPECT_EQ(texts(History), (QStringList{QStringLiteral("Mashing"), QStringLiteral("Sparging"), QStringLiteral("Hops")}));
    EXPECT_EQ(frmMain::nodeImage(m->tvwTopics[History]->topLevelItem(0)), QStringLiteral("Photo"));
    EXPECT_EQ(m->currentHistoryNode, m->tvwTopics[History]->topLevelItem(0));
    EXPECT_TRUE(m->cmdGoBack->isEnabled());
}

TEST_F(BrowserTest, TopicsABAGiveAHistoryWithNothingToGoBackTo)
{
    start();
    for (const char* t : {"Hops", "Sparging", "Hops"}) click(AllTopics, QString::fromLatin1(t));
    // The newest and the oldest entry are both Hops. Go Back is off in this case, although
    // Sparging lies between them.
    EXPECT_EQ(texts(History), (QStringList{QStringLiteral("Hops"), QStringLiteral("Sparging"), QStringLiteral("Hops")}));
    EXPECT_EQ(m->currentHistoryNode, m->tvwTopics[History]->topLevelItem(0));
    EXPECT_FALSE(m->cmdGoBack->isEnabled());
    // The button is only disabled; the handler itself refuses as well.
    m->cmdGoBack_Click();
    EXPECT_EQ(m->currentHistoryNode, m->tvwTopics[History]->topLevelItem(0));
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Hops"));
}

TEST_F(BrowserTest, GoBackShowsOlderEntriesWithoutAddingAndRebuildsAlsoSee)
{
    start();
    // After these clicks the History reads Mashing, Sparging, Hops from the top, so the indexes
    // below count back in time.
    for (const char* t : {"Hops", "Sparging", "Mashing"}) click(AllTopics, QString::fromLatin1(t));
    ASSERT_TRUE(m->cmdGoBack->isEnabled());

    m->cmdGoBack_Click();
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Sparging"));
    EXPECT_EQ(m->currentHistoryNode, m->tvwTopics[History]->topLevelItem(1));
    // Going back moves the current entry down the list and leaves the list itself as it was.
    EXPECT_EQ(m->tvwTopics[History]->topLevelItemCount(), 3);
    EXPECT_TRUE(m->cmdGoBack->isEnabled());
    // Sparging has no related topics, so the star gives way to a blank. The star returns with
    // Hops, which names Mashing.
    EXPECT_EQ(m->tabTopics->tabText(AlsoSee), QStringLiteral("  A&lso See"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("Rinsing the grain bed.")));

    m->cmdGoBack_Click();
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Hops"));
    EXPECT_FALSE(m->cmdGoBack->isEnabled());
    EXPECT_EQ(m->tabTopics->tabText(AlsoSee), QStringLiteral("* A&lso See"));
    EXPECT_EQ(texts(AlsoSee), QStringList{QStringLiteral("Mashing")});

    // After going back, a topic from the tree goes on top and is the current entry.
    click(AllTopics, QStringLiteral("Sparging"));
    // A new topic does not cut off the entries that were gone back over: Mashing stays, and
    // Sparging goes on top although it is also listed further down.
    EXPECT_EQ(texts(History), (QStringList{QStringLiteral("Sparging"), QStringLiteral("Mashing"), QStringLiteral("Sparging"),
                                           QStringLiteral("Hops")}));
    EXPECT_EQ(m->currentHistoryNode, m->tvwTopics[History]->topLevelItem(0));
    EXPECT_TRUE(m->cmdGoBack->isEnabled());
    m->cmdGoBack_Click();
    // Go Back follows the list and not the order in which topics were seen. The entry below the
    // new top is Mashing, although Hops was on show before the click.
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Mashing"));
}

TEST_F(BrowserTest, HistoryClickShowsTheEntryAndGoBackGoesOnFromThere)
{
    start();
    for (const char* t : {"Hops", "Sparging", "Mashing"}) click(AllTopics, QString::fromLatin1(t));
    m->tvwTopics_NodeClick(History, m->tvwTopics[History]->topLevelItem(1));
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Sparging"));
    EXPECT_EQ(m->tvwTopics[History]->topLevelItemCount(), 3);
    // The clicked entry becomes the current one, so the next Go Back leads to Hops, the entry
    // below it, and not to Sparging from the top.
    EXPECT_EQ(m->currentHistoryNode, m->tvwTopics[History]->topLevelItem(1));
    m->cmdGoBack_Click();
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Hops"));
    EXPECT_FALSE(m->cmdGoBack->isEnabled());
}

TEST_F(BrowserTest, HistoryDropsItsOldestEntryBeyondAHundred)
{
    start();
    // The two topics take turns because a repeated topic would add no entry. Even numbers click
    // Sparging and odd ones Hops, so the last click, 100, is Sparging; once the first entry is
    // dropped, the oldest is Hops from click 1.
    for (int i = 0; i < 101; ++i) click(AllTopics, i % 2 ? QStringLiteral("Hops") : QStringLiteral("Sparging"));
    QTreeWidget* history = m->tvwTopics[History];
    ASSERT_EQ(history->topLevelItemCount(), 100);
    // 101 entries were made, Sparging first: the first one left.
    EXPECT_EQ(history->topLevelItem(0)->text(0), QStringLiteral("Sparging"));
    EXPECT_EQ(history->topLevelItem(99)->text(0), QStringLiteral("Hops"));
    EXPECT_EQ(m->currentHistoryNode, history->topLevelItem(0));
}

// ---- Also See ------------------------------------------------------------------

TEST_F(BrowserTest, AlsoSeeListsKnownTitlesInAnyCaseAndSkipsUnknownOnes)
{
    start();
    // Mashing names "sparging", "HOPS" and "No Such Topic".
    click(AllTopics, QStringLiteral("Mashing"));
    // The list keeps the order of the names in the record and shows each topic under its own
    // title, whatever letter case the record used.
    EXPECT_EQ(texts(AlsoSee), (QStringList{QStringLiteral("Sparging"), QStringLiteral("Hops")}));
    const QTreeWidgetItem* first = m->tvwTopics[AlsoSee]->topLevelItem(0);
    EXPECT_EQ(frmMain::nodeTag(first), position(QStringLiteral("Sparging")));
    EXPECT_EQ(frmMain::nodeImage(first), QStringLiteral("Photo"));
    EXPECT_EQ(m->lblAlsoSeeTopic->text(), QStringLiteral("Mashing"));
    // The label's tag keeps the position of the listed topic, by which a click on the label can
    // show it again.
    EXPECT_EQ(m->lblAlsoSeeTopicTag, position(QStringLiteral("Mashing")));
    EXPECT_EQ(m->alsoSeeCount, 0);
    // The list already belongs to the topic on show, so there is nothing to refresh.
    EXPECT_FALSE(m->cmdAlsoSee->isEnabled());
    // The unknown title is left out without telling the user.
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(BrowserTest, RelatedTopicOfARelatedTopicIsListedOnRequest)
{
    start();
    click(AllTopics, QStringLiteral("Hops"));
    ASSERT_EQ(texts(AlsoSee), QStringList{QStringLiteral("Mashing")});

    // Reached from the list: added to the History, the list and its label stay.
    click(AlsoSee, QStringLiteral("Mashing"));
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Mashing"));
    EXPECT_EQ(texts(History).first(), QStringLiteral("Mashing"));
    EXPECT_EQ(texts(AlsoSee), QStringList{QStringLiteral("Mashing")});
    // The label names the topic the list belongs to, Hops, and no longer the one on show, Mashing.
    EXPECT_EQ(m->lblAlsoSeeTopic->text(), QStringLiteral("Hops"));
    EXPECT_EQ(m->tabTopics->tabText(AlsoSee), QStringLiteral("* A&lso See"));
    // Now the topic on show has related topics that are not the ones listed, which is what Refresh
    // is for.
    EXPECT_TRUE(m->cmdAlsoSee->isEnabled());

    // A search in between does not disturb the listing.
    m->searchForPhrase(QStringLiteral("cones"));
    m->cmdAlsoSee_Click();
    // Refresh lists the related topics of the topic on show. The search for cones, which Hops
    // contains, had no part in it.
    EXPECT_EQ(texts(AlsoSee), (QStringList{QStringLiteral("Sparging"), QStringLiteral("Hops")}));
    EXPECT_EQ(m->lblAlsoSeeTopic->text(), QStringLiteral("Mashing"));
    EXPECT_FALSE(m->cmdAlsoSee->isEnabled());
    EXPECT_EQ(m->tabTopics->tabText(AlsoSee), QStringLiteral("* A&lso See"));

    // A related topic without related topics of its own leaves the button off.
    click(AlsoSee, QStringLiteral("Sparging"));
    EXPECT_FALSE(m->cmdAlsoSee->isEnabled());
    // Sparging has nothing to list, so the list and its label stay with Mashing.
    EXPECT_EQ(m->lblAlsoSeeTopic->text(), QStringLiteral("Mashing"));
}

TEST_F(BrowserTest, ListTopicLabelShowsThatTopicAgain)
{
    start();
    click(AllTopics, QStringLiteral("Hops"));
    click(AlsoSee, QStringLiteral("Mashing"));
    // The count is taken before the click on the label, which shows the topic without making an
    // entry.
    const int entries = m->tvwTopics[History]->topLevelItemCount();
    m->lblAlsoSeeTopic_Click();
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Hops"));
    EXPECT_EQ(m->tvwTopics[History]->topLevelItemCount(), entries);
    EXPECT_EQ(texts(AlsoSee), QStringList{QStringLiteral("Mashing")});

    // With no listed topic (tag "0") a click does nothing.
    click(AllTopics, QStringLiteral("Sparging"));
    // Sparging has no related topics, and clicking it in the topic tree empties the listing. The
    // tag is checked first, so that the click below really tries the case without a topic.
    ASSERT_EQ(m->lblAlsoSeeTopicTag, QStringLiteral("0"));
    m->lblAlsoSeeTopic_Click();
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Sparging"));
}

TEST_F(BrowserTest, DamagedRelatedTitlesListWhatCouldBeRead)
{
    // Mashing, the last record, announces three related titles; the file ends inside the second.
    ReferenceSet set({{QStringLiteral("Hops"), QStringLiteral("<P>Cones.</P>"), {}, {}},
                      {QStringLiteral("Sparging"), QStringLiteral("<P>Rinsing.</P>"), {}, {}},
                      {QStringLiteral("Mashing"), QStringLiteral("<P>Malt.</P>"), {},
                       {QStringLiteral("sparging"), QStringLiteral("HOPS"), QStringLiteral("Mashing")}}},
                     {});
    // A related title is stored behind its length in two digits, so 04HOPS is the second one. The
    // search starts at the Mashing record, as the same bytes might occur earlier.
    const qint64 cut = set.topics.indexOf("04HOPS", set.offsets.value(QStringLiteral("Mashing")));
    // Without a match the position would be -1, and the cut below would leave just three bytes,
    // which is a different kind of damage.
    ASSERT_GT(cut, 0);
    // Keeps the bytes 04HO: the title announces four letters and the file ends after two.
    set.topics.truncate(cut + 4);
    start(set);
    click(AllTopics, QStringLiteral("Mashing"));
    // The title read before the damage is listed; the broken second one and the third are not.
    EXPECT_EQ(texts(AlsoSee), QStringList{QStringLiteral("Sparging")});
    EXPECT_EQ(m->lblAlsoSeeTopic->text(), QStringLiteral("Mashing"));
    EXPECT_FALSE(m->cmdAlsoSee->isEnabled());
}

// ---- books ---------------------------------------------------------------------

TEST_F(BrowserTest, BookPageListsItsChaptersAndChangesNothingElse)
{
    start();
    click(AllTopics, QStringLiteral("Hops"));
    // The state is noted before the book is clicked, to be compared afterwards: a book page must
    // leave the history, both buttons and the related list alone.
    const QStringList history = texts(History);
    const bool goBack = m->cmdGoBack->isEnabled();
    const bool refresh = m->cmdAlsoSee->isEnabled();

    click(MiniBooks, QStringLiteral("Basics"));
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Basics"));
    // The tag "0" means that no topic is on show, since a book has no position in the topic list.
    EXPECT_EQ(m->lblTitleTag, QStringLiteral("0"));
    EXPECT_EQ(m->topicPage, QStringLiteral("<H1>Basics</H1>\r\n <P>The first steps.</P><br><br>\r\n"
                                           "&nbsp;&nbsp;&nbsp;Hops<br>\r\n&nbsp;&nbsp;&nbsp;Mashing<br>\r\n"
                                           "<br>Double-click on one of the Closed Books on the left to open it and "
                                           "expose the chapters in that book.<br>\r\n<br><br><br><br>\r\n<H6>") +
                                copyrightNotice() + QStringLiteral("</H6>\r\n"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("The first steps.")));
    EXPECT_EQ(texts(History), history);
    EXPECT_EQ(m->cmdGoBack->isEnabled(), goBack);
    EXPECT_EQ(m->cmdAlsoSee->isEnabled(), refresh);
    EXPECT_EQ(texts(AlsoSee), QStringList{QStringLiteral("Mashing")});
    EXPECT_EQ(m->lblAlsoSeeTopic->text(), QStringLiteral("Hops"));
}

TEST_F(BrowserTest, BookWithoutChaptersChangesOnlyTheTitle)
{
    ReferenceSet set = tinyReferenceSet();
    // The book data is put together by hand to hold one book without chapters, in place of the
    // books that came with the set.
    set.books = "007" "MB\r\n" "001" "00" + refText(QStringLiteral("Empty Shelf"), 2) + refText(QStringLiteral("<P>x</P>"), 3);
    start(set);
    // Noted before the click, because the page of the first topic has to stay while the title
    // above it changes.
    const QString page = m->topicPage;
    click(MiniBooks, QStringLiteral("Empty Shelf"));
    EXPECT_EQ(m->lblTitle->text(), QStringLiteral("Empty Shelf"));
    EXPECT_EQ(m->topicPage, page);
    EXPECT_TRUE(shownText().contains(QStringLiteral("Hot water and crushed malt.")));
}

TEST_F(BrowserTest, BooksOpenAndCloseWithTheirImages)
{
    start();
    QTreeWidgetItem* book = node(MiniBooks, QStringLiteral("Basics"));
    // The image follows the opening itself and not a click, so opening a book from code changes it
    // too.
    book->setExpanded(true);
    EXPECT_EQ(frmMain::nodeImage(book), QStringLiteral("OpenBook"));
    book->setExpanded(false);
    EXPECT_EQ(frmMain::nodeImage(book), QStringLiteral("ClosedBook"));
    EXPECT_EQ(frmMain::nodeImage(book->child(0)), QStringLiteral("Leaf"));
    // Chapters keep the image of their topic, whether the book is open or closed: Photo for
    // Mashing and Leaf for Hops.
    EXPECT_EQ(frmMain::nodeImage(book->child(1)), QStringLiteral("Photo"));
}

// ---- search --------------------------------------------------------------------

ReferenceSet searchSet()
{
    // Each sentence has 20 characters, so 8000 of them come before the phrase at the end. A search
    // that stopped early in a long body would miss it.
    QString longBody = QStringLiteral("<P>");
    for (int i = 0; i < 400; ++i) longBody += QStringLiteral("Boil the wort hard. ");
    longBody += QStringLiteral("Finally add Irish moss.</P>");
    // Irish moss also occurs as a photo caption of the third topic and as a related title of the
    // fourth; neither may count as a hit, so just Boiling is expected for it.
    return ReferenceSet(
        {
            {QStringLiteral("Boiling"), longBody, {}, {}},
            {QStringLiteral("Lager Yeast"), QStringLiteral("<P>Bottom fermenting, cold.</P>"), {}, {}},
            {QStringLiteral("M\u00C4RZEN"), QStringLiteral("<P>Amber, malty, from Bavaria.</P>"), {{QStringLiteral("m.png"), QStringLiteral("Irish moss")}}, {}},
            {QStringLiteral("Water"), QStringLiteral("<TABLE><TR><TD>Calcium</TD></TR></TABLE>"), {}, {QStringLiteral("Irish moss")}},
        },
        {});
}

TEST_F(BrowserTest, SearchLooksInTitlesAndBodiesIgnoringLetterCase)
{
    start(searchSet());
    // Each search replaces the hits of the one before, so the cases do not depend on their order.
    const struct {
        const char* phrase;
        QStringList hits;
    } cases[] = {
        {"irish moss", {QStringLiteral("Boiling")}},         // near the end of a long body only
        {"IRISH MOSS", {QStringLiteral("Boiling")}},         // capitals find the same
        {"lager", {QStringLiteral("Lager Yeast")}},          // in the title
        {"m\u00E4rzen", {QStringLiteral("M\u00C4RZEN")}},    // letters beyond ASCII fold as well
        {"<td>", {QStringLiteral("Water")}},                 // markup is text
        {"the", {QStringLiteral("Boiling")}},
        {"bavaria.</p>", {QStringLiteral("M\u00C4RZEN")}},
        {"m.png", {}},                                       // photo names and captions are not searched
        {"stout", {}},
        {"caf\u0151", {}},                                   // a letter no topic can hold
    };
    for (const auto& c : cases) {
        m->searchForPhrase(QString::fromUtf8(c.phrase));
        EXPECT_EQ(texts(Search), c.hits) << c.phrase;
        EXPECT_EQ(m->lblSearch->text(), c.hits.isEmpty() ? QStringLiteral("None Found")
                                                         : strInt(static_cast<int>(c.hits.size())) + QStringLiteral(" Found"))
            << c.phrase;
    }
    m->searchForPhrase(QStringLiteral("A"));
    EXPECT_EQ(m->lblSearch->text(), QStringLiteral(" 4 Found"));
    // The phrase occurs in all four topics, and the hits come in the order of the topic list.
    EXPECT_EQ(texts(Search), texts(AllTopics));
    const QTreeWidgetItem* hit = m->tvwTopics[Search]->topLevelItem(2);
    EXPECT_EQ(frmMain::nodeTag(hit), position(QStringLiteral("M\u00C4RZEN")));
    EXPECT_EQ(frmMain::nodeImage(hit), QStringLiteral("Photo"));
}

TEST_F(BrowserTest, SearchPassesOverARecordThatCannotBeRead)
{
    ReferenceSet set = searchSet();
    // The Lager Yeast record claims a body far longer than the file: it is passed over.
    const qint64 at = set.offsets.value(QStringLiteral("Lager Yeast"));
    // Five digits replace five digits, so the file keeps its size and the offsets of the records
    // after this one stay right.
    set.topics.replace(at + 13, 5, "99999");
    start(set);
    m->searchForPhrase(QStringLiteral("a"));
    // Lager Yeast is still found here because its title contains the letter; it is the body that
    // cannot be read.
    EXPECT_EQ(texts(Search), (QStringList{QStringLiteral("Boiling"), QStringLiteral("Lager Yeast"), QStringLiteral("M\u00C4RZEN"),
                                          QStringLiteral("Water")}));
    m->searchForPhrase(QStringLiteral("cold"));
    // The word cold stands in the unreadable body alone, so the search ends without a hit.
    EXPECT_EQ(m->lblSearch->text(), QStringLiteral("None Found"));
}

TEST_F(BrowserTest, SearchButtonKeysAndClear)
{
    start();
    m->show();
    m->activateWindow();
    m->tabTopics->setCurrentIndex(Search);

    m->txtSearch->setText(QStringLiteral("Rinsing"));
    m->cmdSearch->click();
    EXPECT_EQ(texts(Search), QStringList{QStringLiteral("Sparging")});
    // The phrase is left selected after a search, so typing the next one replaces it.
    EXPECT_EQ(m->txtSearch->selectedText(), QStringLiteral("Rinsing"));

    // Enter and Tab in the phrase box search; the key itself goes nowhere.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Tab)}) {
        // Clearing in each round makes sure that the hits below come from this key and not from
        // the round before.
        m->cmdClear_Click();
        EXPECT_TRUE(m->txtSearch->text().isEmpty());
        EXPECT_TRUE(m->lblSearch->text().isEmpty());
        EXPECT_EQ(m->tvwTopics[Search]->topLevelItemCount(), 0);
        m->txtSearch->setText(QStringLiteral("cones"));
        m->txtSearch->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(m->txtSearch, &press);
        EXPECT_EQ(texts(Search), QStringList{QStringLiteral("Hops")}) << key;
        // The text is unchanged, so the key was used up by the search and left no mark in the box.
        EXPECT_EQ(m->txtSearch->text(), QStringLiteral("cones")) << key;
        EXPECT_EQ(m->txtSearch->selectedText(), QStringLiteral("cones")) << key;
        // Where the window could not become active there may be no focus widget, and the check is
        // left out. Where there is one, Tab is the telling case: left to Qt, it would have moved
        // the focus on.
        if (QApplication::focusWidget()) {
            EXPECT_EQ(QApplication::focusWidget(), m->txtSearch) << key;
        }
    }

    // Other keys type as usual.
    int keyAscii = 'x';
    m->txtSearch_KeyPress(keyAscii);
    EXPECT_EQ(keyAscii, 'x');

    // Nothing to look for: the user is told, and the last hits stay.
    m->txtSearch->clear();
    m->cmdSearch_Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Nothing Entered for Searching"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Topic Search"));
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OK);
    EXPECT_EQ(prompt.last().icon, MsgIcon::None);
    // The empty phrase is refused before the tree is touched, so the hits of the last search are
    // still there.
    EXPECT_EQ(texts(Search), QStringList{QStringLiteral("Hops")});
}

TEST_F(BrowserTest, SelectingTheSearchTabGivesThePhraseBoxTheFocus)
{
    start();
    m->show();
    m->activateWindow();
    QApplication::setActiveWindow(m);
    m->tabTopics->setCurrentIndex(Search);
    // The focus can be checked just when the window is active, which not every platform grants, so
    // the test is skipped there instead of failing.
    if (!m->isActiveWindow()) GTEST_SKIP() << "no active window on this platform";
    EXPECT_EQ(QApplication::focusWidget(), m->txtSearch);
}

// ---- the phrase finder ---------------------------------------------------------

TEST(PhraseFinderTest, FindsWhatALowerCasedTextContains)
{
    // The texts are Windows-1252 bytes and the phrases UTF-8, so a letter takes one byte in the
    // text but two or three in the phrase: \xC4 matches \xC3\xA4 when case is ignored. Some
    // literals are split, as in "stra\xDF" "e", because the escape would otherwise take the e as
    // another hex digit. An empty phrase is found in any text, even an empty one.
    const struct {
        QByteArray text; // Windows-1252
        const char* phrase;
        bool found;
    } cases[] = {
        {"Hello World", "o w", true},
        {"Hello World", "O W", true},
        {"aaab", "aab", true},
        {"abcabd", "abd", true},
        {"abcab", "abd", false},
        {"ab", "abc", false},
        {"", "a", false},
        {"", "", true},
        {"x", "", true},
        {"\xC4pfel \x8A", "\xC3\xA4PFEL \xC5\xA1", true}, // Äpfel Š / äPFEL š
        {"\x9F", "\xC3\xBF", true},                        // Ÿ / ÿ
        {"\xDF", "SS", false},                             // ß is one letter
        {"stra\xDF" "e", "STRA\xC3\x9F" "E", true},
        {"caf\xE9", "caf\xC5\x91", false},                 // ő is not a Windows-1252 letter
        {"\x80 5", "\xE2\x82\xAC 5", true},                // the euro sign
        {"<B>bold</B>", "</b>", true},
    };
    for (const auto& c : cases) {
        // The finder is built from the decoded phrase, while the text is handed over as raw bytes.
        const enc::PhraseFinder finder(QString::fromUtf8(c.phrase));
        EXPECT_EQ(finder.foundIn(c.text), c.found) << c.text.constData() << " / " << c.phrase;
    }
}

TEST(PhraseFinderTest, AgreesWithLowerCasedTextOnRandomTexts)
{
    // Small alphabets make many near misses and repeats.
    const QByteArray alphabet("aAbB \xC4\xE4\x8A\x9A<>");
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator rng(20261214);
    auto randomText = [&](int maxLength) {
        QByteArray t;
        // bounded() leaves out its upper end, hence the + 1: lengths run from 0 to maxLength, and
        // empty texts and phrases are tried as well.
        const int n = static_cast<int>(rng.bounded(maxLength + 1));
        for (int i = 0; i < n; ++i) t.append(alphabet[static_cast<int>(rng.bounded(alphabet.size()))]);
        return t;
    };
    int found = 0;
    for (int i = 0; i < 4000; ++i) {
        const QByteArray text = randomText(40);
        const QString phrase = fromCp1252(randomText(4));
        // The expected answer comes the slow way: decode the bytes, lower the case of both and let
        // Qt search. The finder has to agree with it on each text.
        const bool expected = fromCp1252(text).toLower().contains(phrase.toLower());
        found += expected;
        ASSERT_EQ(enc::PhraseFinder(phrase).foundIn(text), expected) << text.constData() << " / " << phrase.toStdString();
    }
    // At least about a tenth of the 4000 trials must end each way. Otherwise the alphabet or the
    // lengths would have drifted to where nearly all answers are the same and the comparison
    // proves little.
    EXPECT_GT(found, 400);
    EXPECT_LT(found, 3600);
}

// Texts long enough to be scanned many places at a time, phrases of every
// length, matches at the start, across block edges and in the last bytes.
TEST(PhraseFinderTest, AgreesWithLowerCasedTextOnLongTexts)
{
    const QByteArray alphabet("abAB Ääÿ");
    QRandomGenerator rng(14122026);
    for (int i = 0; i < 3000; ++i) {
        QByteArray text;
        // Texts are 20 to 119 bytes long, as the upper end is left out.
        const int n = static_cast<int>(rng.bounded(20, 120));
        for (int k = 0; k < n; ++k) text.append(alphabet[static_cast<int>(rng.bounded(alphabet.size()))]);
        // The start lies inside the text and the length is at least 1, so the phrase is never
        // empty. A phrase that would run past the end is cut short there, which brings in matches
        // at the very last bytes.
        const int at = static_cast<int>(rng.bounded(n));
        const int length = static_cast<int>(rng.bounded(1, 24));
        // Half the phrases are cut from the text itself, in the other case.
        QString phrase = fromCp1252(text.mid(at, length));
        phrase = i % 2 ? phrase.toUpper() : phrase.toLower();
        // Changes the last letter of every fourth phrase, which gives near misses that agree up to
        // their end. The phrase is not empty, so the index is valid.
        if (i % 4 == 3) phrase[phrase.size() - 1] = QLatin1Char('b');
        // Worked out after the change above, because a changed phrase may still occur in the text,
        // for instance if it already ended in that letter.
        const bool expected = fromCp1252(text).toLower().contains(phrase.toLower());
        ASSERT_EQ(enc::PhraseFinder(phrase).foundIn(text), expected) << text.constData() << " / " << phrase.toStdString();
    }
}

} // namespace

// Alt+H opens the Help menu although the History tab carries the same key;
// a key no menu carries still reaches its tab.
TEST_F(BrowserTest, MenuAccessKeysComeBeforeTheTabs)
{
    start();
    m->show();
    QApplication::setActiveWindow(m);
    // The focus is put inside the window, since the keys below are sent to whichever widget has
    // it.
    m->tvwTopics[AllTopics]->setFocus();
    QCoreApplication::processEvents();
    // Starts from a tab that neither key names, so a wrong jump to History and the right one to
    // All Topics both show.
    m->tabTopics->setCurrentIndex(MiniBooks);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(m->menuBar()->activeAction(), m->mnuHelp->menuAction());
    EXPECT_NE(m->tabTopics->currentIndex(), History);
    // The open menu is closed and the menu bar released before the next key, which they could
    // otherwise take for themselves.
    m->mnuHelp->hide();
    m->menuBar()->setActiveAction(nullptr);
    QCoreApplication::processEvents();

    // No menu answers to Alt+A, so the key goes on to the tab whose caption marks that letter.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(m->tabTopics->currentIndex(), AllTopics);
}
