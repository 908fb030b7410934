#pragma once
// "Lines Not Read": shown once Extract has made a recipe of the lines the
// reader read, it lists every line the reader did not read (or read only in
// part) with why, so that the brewer can correct the text and extract again.
// It stands modal over the reader that made it; the kit unloads and deletes
// it at its close.
#include "kit/UiForm.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace qv {

class dlgLinesNotRead : public QDialog {
    Q_OBJECT
public:
    // One entry for each thing the reading told, in the text's order.
    dlgLinesNotRead(const QStringList& told, QWidget* owner);
    ~dlgLinesNotRead() override;

    void cmdClose_Click();
    void cmdHelp_Click();

    QLabel* lblNotRead = nullptr;
    QListWidget* lstNotRead = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    FormLife life_;
};

} // namespace qv
