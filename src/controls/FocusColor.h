#pragma once

#include <QColor>
#include <QObject>
#include <QWidget>

namespace tirvex {

// A box turns `focus` while it holds the keyboard focus and back to `rest` when it leaves.
class FocusColor : public QObject {
public:
    static void install(QWidget* box, QColor focus, QColor rest);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusColor(QWidget* box, QColor focus, QColor rest);
    void paint(QWidget* box, QColor colour);
    QColor focus_, rest_;
};

}  // namespace tirvex
