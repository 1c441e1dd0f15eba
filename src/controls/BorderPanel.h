#pragma once

#include <QRect>
#include <QVariantMap>
#include <QWidget>
#include <array>

#include "controls/OwnerButtonColors.h"

namespace tirvex {

// A flat panel in its back colour framed by four outlines one pixel apart, from the outside in:
// two shadow lines (br2, br1), the border line (ibr) and an inner line (bri2).
class BorderPanel : public QWidget {
    Q_OBJECT
public:
    explicit BorderPanel(QWidget* parent = nullptr);

    OleColor BorderColor() const { return borderColor_; }
    void setBorderColor(OleColor colour);
    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor colour);
    OleColor InsideBorderColor() const { return insideBorderColor_; }
    void setInsideBorderColor(OleColor colour);
    OleColor ShadowColor1() const { return shadowColor1_; }
    void setShadowColor1(OleColor colour);
    OleColor ShadowColor2() const { return shadowColor2_; }
    void setShadowColor2(OleColor colour);

    // Stored under each property's own name; a value equal to its default is not written.
    void applyProperties(const QVariantMap& stored);
    QVariantMap storedProperties() const;

    // The outlines as placed: br2, br1, ibr, bri2.
    QRect br2() const { return shapes_[0]; }
    QRect br1() const { return shapes_[1]; }
    QRect ibr() const { return shapes_[2]; }
    QRect bri2() const { return shapes_[3]; }

signals:
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void placeShapes();

    OleColor borderColor_ = 0x00808080;
    int scaleMode_ = 3;
    OleColor backColor_ = 0x00D8E9EC;
    OleColor insideBorderColor_ = 0x00FFFFFF;
    OleColor shadowColor1_ = 0x00BFCED0;
    OleColor shadowColor2_ = 0x00D0E0E3;
    std::array<QRect, 4> shapes_{};
};

}  // namespace tirvex
