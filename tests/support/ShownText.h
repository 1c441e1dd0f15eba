#pragma once

// The text a widget draws as a person reads it off the screen: every run of text its painting
// hands the paint engine, placed where it lands and laid out in the direction it is drawn, read
// from left to right. A time drawn right to left in pieces ("17:01:11" for 11:01:17) reads so here.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace tirvex::test {

class DrawnTextRecorder : public QPaintDevice {
public:
    explicit DrawnTextRecorder(QSize size) : size_(size), engine_(this) {}

    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine_); }

    // The glyphs drawn, left to right, with a run drawn right to left turned round.
    QString leftToRight() const {
        std::vector<Run> runs = runs_;
        std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.x < b.x; });
        QString out;
        for (const Run& r : runs) out += r.text;
        // Marks of direction draw nothing.
        out.removeIf([](QChar c) { return c == QChar(0x200E) || c == QChar(0x200F) || (c >= QChar(0x2066) && c <= QChar(0x2069)); });
        return out;
    }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    struct Run {
        qreal x;
        QString text;
    };

    class Engine : public QPaintEngine {
    public:
        explicit Engine(DrawnTextRecorder* owner) : QPaintEngine(AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyTransform) transform_ = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            QString text = item.text();
            if (item.renderFlags() & QTextItem::RightToLeft) std::reverse(text.begin(), text.end());
            // A box draws its text again over a selection: a run drawn twice is read once.
            const qreal x = transform_.map(p).x();
            for (const Run& r : owner_->runs_)
                if (qAbs(r.x - x) < 0.5 && r.text == text) return;
            owner_->runs_.push_back(Run{x, text});
        }
        Type type() const override { return User; }

    private:
        DrawnTextRecorder* owner_;
        QTransform transform_;
    };

    QSize size_;
    Engine engine_;
    std::vector<Run> runs_;
};

// What `widget` shows of its text, read left to right off its painting.
inline QString shownLeftToRight(QWidget* widget) {
    DrawnTextRecorder recorder(widget->size());
    widget->render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    return recorder.leftToRight();
}

}  // namespace tirvex::test
