#pragma once
// "New Recipe": starts a new recipe for a beer style chosen in the style
// browser. The user picks the kind of mash; OK starts the recipe with the
// style, a title and the mash type, lays a starting grain bill (names and
// target shares) into the malt formulator and opens the formulator on it.
#include "kit/UiForm.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace qv {

class dlgNewRecipe : public QDialog {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    // The single dialog, created on first use.
    static dlgNewRecipe* instance();
    static dlgNewRecipe* loaded();
    ~dlgNewRecipe() override;

    // What the style browser sets before showing it: the style's name, the
    // middle of its colour range and the style's place in the style table
    // (which of two styles of one name; -1 when not known).
    void setStyle(const QString& styleName, double color, int stylePosition = -1);
    // Shows it modeless (an open one comes forward with the new style).
    void showModeless();
    // The window the dialog was asked from, which stepped aside for it: a
    // Cancel (Escape, the title bar's close) brings it back as it was.
    void setCameFrom(QWidget* window);

    // The middle of the style's colour range; it alone picks the grain bill.
    double targetColor = 0;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    QLabel* Label1 = nullptr;
    QLabel* lblBeerStyle = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QRadioButton*, 3> optMashType{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    dlgNewRecipe();

    FormLife life_;
    int stylePosition_ = -1;
    QPointer<QWidget> cameFrom_;
};

} // namespace qv
