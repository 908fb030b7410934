#pragma once
// A pair of small arrow buttons beside a number box that steps it up or down.
// The box itself decides what a step does; this only reports the clicks, and
// a mouse release over it (the recipe window pops up a menu on the right button).
#include <QWidget>

class QToolButton;

namespace qv {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

Q_SIGNALS:
    void upClicked();
    void downClicked();
    void mouseReleased(Qt::MouseButton button, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace qv
