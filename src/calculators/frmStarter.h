#pragma once
// "Starter/Kraeusening": the yeast starter volume for the recipe's
// fermentation volume and the kraeusening wort for a carbonation level; each
// result can be added to the recipe (comment text and yeast rows, or the
// carbonation and conditioning instructions). Modal over the recipe window.
#include "kit/UiBoxNumber.h"
#include "kit/UiForm.h"
#include "calculators/YeastStarter.h"

#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;

namespace qv {

class NumericBox;

class frmStarter : public QDialog {
    Q_OBJECT
public:
    explicit frmStarter(QWidget* owner = nullptr);
    ~frmStarter() override;
    static int showModal(QWidget* owner);

    // The starter line into the recipe's comment text.
    void insertStarterVolume();

    void txtGravity_Change();
    void txtVolume_Change();
    void optLevel_Click(int index);
    void cmdAddYeast_Click();
    void cmdAddKraeusen_Click();
    void cmdHelp_Click();
    void cmdClose_Click();

    // Typing into the boxes, and leaving them.
    void setGravityText(const QString& text);
    void setVolumeText(const QString& text);
    void leaveBoxes();

    QString gravityText() const;
    QString volumeText() const;
    QString volumeUnitsText() const;
    QString starterLine() const;
    QString kraeuseningLine() const;
    bool addYeastEnabled() const;
    bool addKraeusenEnabled() const;

private:
    void buildControls();
    void Form_Load();
    void computeKraeuseningVolume();
    // The volume the box passed (the recipe's, whole, until the brewer types another).
    double volume() const;

    std::unique_ptr<FormLife> life_;
    float starterVolume_ = 0;
    QString starterText;
    int16_t starterUnitLength = 0;
    float kraeuseningVolume_ = 0;
    QString kraeuseningText;
    int16_t carbonationLevel = 1;
    // The numbers the boxes passed.
    double gravity_ = 0;
    double volume_ = 0;

    NumericBox* txtGravity = nullptr;
    NumericBox* txtVolume = nullptr;
    QLabel* lblVolume = nullptr;
    QLabel* lblYbox = nullptr;
    QLabel* lblKbox = nullptr;
    QPushButton* cmdAddYeast = nullptr;
    QPushButton* cmdAddKraeusen = nullptr;
    std::array<QRadioButton*, 3> optLevel{};
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;
};

} // namespace qv
