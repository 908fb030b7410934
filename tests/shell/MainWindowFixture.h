#pragma once
// A started program over a small encyclopedia: the main window as the user
// first sees it, with the help file in place so nothing is shown at start.
#include "ReferenceFiles.h"
#include "shell/Encyclopedia.h"
#include "shell/Main.h"
#include "shell/UiWindowSystemCloses.h"
#include "shell/frmMain.h"
#include "common/AppPaths.h"
#include "support/QvTest.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWindow>

namespace qv::test {

// A close the window system asks for, as the desktop delivers it: Qt passes
// it to a window that no modal window blocks; for the main window it holds
// back, the program's watch on the window system makes it the main window's
// close; Qt drops the others.
inline void closeAsTheWindowSystemDoes(QWidget* w)
{
    if (!closeHeldBack(w)) {
        QCloseEvent e;
        QCoreApplication::sendEvent(w->windowHandle(), &e);
    } else if (w == mainForm) {
        closeHeldBackMainWindow(w);
    }
}

class MainWindowTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        clock.step = 1.0; // the splash wait ends at once
        writeFile(paths::helpFilePath(), "help");
    }

    // Writes the reference files and runs the start procedure.
    void start(const ReferenceSet& set = tinyReferenceSet())
    {
        set_ = set;
        writeFile(enc::topicFilePath(), set.topics);
        writeFile(enc::indexFilePath(), set.index);
        writeFile(enc::miniBookFilePath(), set.books);
        Main({});
        ASSERT_TRUE(mainForm);
        // As a user waits for the window: on screen, painted, and what follows its first paint done.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainForm.data()));
        QCoreApplication::processEvents();
        m = mainForm;
    }

    QTreeWidgetItem* node(int tree, const QString& text) const
    {
        QTreeWidget* t = m->tvwTopics[tree];
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            if (t->topLevelItem(i)->text(0) == text) return t->topLevelItem(i);
        return nullptr;
    }
    // A click on the root entry of a tree with that text.
    void click(int tree, const QString& text)
    {
        QTreeWidgetItem* n = node(tree, text);
        ASSERT_NE(n, nullptr) << text.toStdString();
        m->tvwTopics_NodeClick(tree, n);
    }
    QStringList texts(int tree) const
    {
        QStringList out;
        for (int i = 0; i < m->tvwTopics[tree]->topLevelItemCount(); ++i) out << m->tvwTopics[tree]->topLevelItem(i)->text(0);
        return out;
    }
    QString position(const QString& title) const { return QString::number(set_.offsets.value(title) + 1); }
    // The page in the browser once the queued page has gone in.
    QString shownText() const
    {
        QCoreApplication::processEvents();
        return m->webTopic->toPlainText();
    }

    frmMain* m = nullptr;
    ReferenceSet set_ = tinyReferenceSet();
};

} // namespace qv::test
