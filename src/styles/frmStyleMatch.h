#pragma once
// "Matching Beer Styles": the styles the current recipe fits, or misses by
// no more than about 10 %, with Low/OK/High per characteristic. Computed
// once when the window opens. It stands over the recipe window it came from;
// the kit unloads and deletes it at its close.
#include "kit/UiForm.h"
#include "styles/StyleListModels.h"
#include "styles/StyleMatch.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace qv {

class frmStyleMatch : public QDialog {
    Q_OBJECT
public:
    // The recipe's five result values (OG, FG, IBU, colour, alcohol) and its style text.
    frmStyleMatch(const std::array<double, 5>& recipe, const QString& recipeStyle, QWidget* owner);
    ~frmStyleMatch() override;

    void lvStyle_ColumnClick(int column);
    void lvStyle_DblClick();
    void cmdSetRecipe_Click();
    void cmdHelp_Click();

    int rowCount() const;
    QString rowText(int row, int column) const;
    int selectedRow() const;
    void selectRow(int row);
    bool setRecipeEnabled() const;

private:
    void Form_Load(const std::array<double, 5>& recipe, const QString& recipeStyle);
    FormLife life_;
    StyleMatchModel* model_ = nullptr;
    QTableView* lvStyle = nullptr;
    QPushButton* cmdSetRecipe = nullptr;
    QPushButton* cmdHelp = nullptr;
};

} // namespace qv
