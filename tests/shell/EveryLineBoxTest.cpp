// Every line box a brewer can type into, found from the windows themselves
// (the boxes of every window and page, the editors of every grid's cells, a
// list's box of choices that takes typing): each is a number box, judged by
// its field's rule, or a box the kit was told holds text. A plain line box
// whose text some code reads as a number is neither, and fails here the day
// it is added.
#include "EveryWindow.h"
#include "kit/UiNumericBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <map>
#include <set>

namespace qv::test {
namespace {

// What a line box is for the test: how it is named where it stands.
std::string nameOf(const QWidget* w, const QLineEdit* box)
{
    const auto name = [](const QWidget* o) {
        return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
    };
    QString path = name(box);
    for (const QWidget* p = box->parentWidget(); p && p != w; p = p->parentWidget())
        if (!p->objectName().startsWith(QLatin1String("qt_"))) path = name(p) + QLatin1Char('/') + path;
    return QString(QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + path).toStdString();
}

// A box the brewer can type into: not read-only, not one of Qt's own parts
// of a widget that takes no typing (a spin box of the program has none).
bool typedInto(const QLineEdit* box)
{
    if (box->isReadOnly()) return false;
    // A calendar's own year box turns the calendar to a month the brewer
    // sees; only a day clicked gives a date.
    for (const QWidget* p = box->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(p)) return false;
    if (const auto* combo = qobject_cast<const QComboBox*>(box->parentWidget())) return combo->isEditable();
    return true;
}

class EveryLineBoxTest : public EveryWindowTest {
protected:
    // The line boxes of the window, shown or not (a grid's own editor waits
    // hidden), that are neither number boxes nor text boxes.
    static void check(QWidget* w, std::set<std::string>& undeclared, int& seen)
    {
        for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
            if (box->window() != w || !typedInto(box)) continue;
            ++seen;
            if (!boxHoldsNumber(box) && !boxHoldsText(box)) undeclared.insert(nameOf(w, box));
        }
    }
    // The editors of the cells of every grid and list that edits in place.
    static void checkCellEditors(QWidget* w, std::set<std::string>& undeclared, int& seen)
    {
        for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
            QAbstractItemModel* model = view->model();
            if (!model || view->editTriggers() == QAbstractItemView::NoEditTriggers) continue;
            const QModelIndex root = view->rootIndex();
            if (model->rowCount(root) == 0) continue;
            for (int col = 0; col < model->columnCount(root); ++col) {
                const QModelIndex cell = model->index(0, col, root);
                if (!(model->flags(cell) & Qt::ItemIsEditable)) continue;
                const QList<QLineEdit*> before = view->findChildren<QLineEdit*>();
                view->setCurrentIndex(cell);
                view->edit(cell);
                QApplication::processEvents();
                for (QLineEdit* editor : view->findChildren<QLineEdit*>()) {
                    if (before.contains(editor)) continue;
                    ++seen;
                    if (!boxHoldsNumber(editor) && !boxHoldsText(editor))
                        undeclared.insert(nameOf(w, editor) + " (cell editor, column " + std::to_string(col) + ")");
                }
                // Left as it was: the editor goes without its text.
                if (QWidget* editor = view->indexWidget(cell)) editor->hide();
                view->setFocus();
                QApplication::processEvents();
            }
        }
    }
};

TEST_F(EveryLineBoxTest, EveryLineBoxIsANumberBoxOrATextBox)
{
    // Windows that show more boxes for an item chosen.
    giveRecipeMashSteps();
    std::set<std::string> undeclared;
    int seen = 0;
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        const QPointer<QWidget> w = c.open();
        ASSERT_TRUE(w);
        showWithItem(c, w);
        check(w, undeclared, seen);
        checkCellEditors(w, undeclared, seen);
        if (w) {
            prompt.answers = {MsgAnswer::No, MsgAnswer::No};
            w->hide();
            prompt.answers.clear();
        }
    }
    std::string list;
    for (const std::string& name : undeclared) list += "\n  " + name;
    EXPECT_TRUE(undeclared.empty()) << "line boxes neither number nor text boxes:" << list;
    EXPECT_GT(seen, 100);
}

} // namespace
} // namespace qv::test
