/*
 * Records the box of each child control of a form once, then watches the form's resize events and
 * places the children anew from those boxes and the difference between the form's present and
 * design size. Working from the recorded boxes keeps shifts from adding up over many resizes. The
 * watcher is a child of the form and dies with it.
 */
#include "controls/GridStretch.h"

#include <QEvent>
#include <algorithm>
#include <utility>
#include <vector>
#include <QPointer>
#include <QWidget>

namespace tirvex {

namespace {

class GridStretcher : public QObject {
public:
    GridStretcher(QWidget* form, QWidget* grid, QSize design) : QObject(form), form_(form), grid_(grid), design_(design) {
        for (QObject* o : form->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) placed_.emplace_back(w, w->geometry());
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_ && event->type() == QEvent::Resize) follow();
        return false;
    }

private:
    void follow() {
        const int dx = form_->width() - design_.width();
        const int dy = form_->height() - design_.height();
        QRect g;
        for (const auto& [w, r] : placed_)
            if (w == grid_) g = r;
        for (const auto& [w, designed] : placed_) {
            // A control deleted since the boxes were recorded leaves a null pointer here.
            if (!w) continue;
            QRect r = designed;
            if (w == grid_) {
                r.adjust(0, 0, dx, dy);
            } else {
                // Right to left the controls keep their distance from the right edge.
                r.translate(form_->isRightToLeft() ? dx : 0, r.top() >= g.bottom() ? dy : 0);
            }
            w->setGeometry(r);
        }
    }

    QWidget* form_;
    QPointer<QWidget> grid_;
    QSize design_;
    std::vector<std::pair<QPointer<QWidget>, QRect>> placed_;
};

}  // namespace

void StretchGridWithWindow(QWidget* form, QWidget* grid, QSize design) {
    // The grid keeps at least a few rows; the width never goes under the design's.
    constexpr int kLeastGridHeight = 160;
    // A grid 400 high in a design 600 high may give up 240, so the form's least height is 360; a
    // grid already under 160 gives up nothing.
    const int shrink = std::max(0, grid->height() - kLeastGridHeight);
    form->setMinimumSize(design.width(), design.height() - shrink);
    form->resize(design);
    new GridStretcher(form, grid, design);
}

}  // namespace tirvex
