#pragma once

#include <QWidget>

namespace tirvex {

// The owner-drawn push button of the forms. Forms set Caption, Enabled and Visible
// and answer Click (and KeyDown on the document forms).
class OwnerButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    explicit OwnerButton(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    // Clicks as a user would (also used by the keyboard routes of forms).
    void click();

signals:
    void Click();
    void KeyDown(int& keyCode, int& shift);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;

private:
    QString caption_;
    bool pressed_ = false;
    bool spaceDown_ = false;
};

}  // namespace tirvex
