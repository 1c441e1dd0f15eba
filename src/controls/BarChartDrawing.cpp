// The chart's drawing: its bars, axes, scale and selection, and the growth animation. The widget's
// properties, legend, events and saving are in BarChart.cpp.
#include "controls/BarChart.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "controls/BarChartParts.h"

namespace tirvex {

using namespace chart_parts;

// ---- drawing -----------------------------------------------------------------------------------

QPoint AnimatedChart::toPixels(double x, double y) const { return QPoint(px(x), px(y)); }

// Takes the top left corner of the text in twips. QPainter places text by its baseline, so the
// ascent of the painter's current font is added; the caller must set the font before calling.
void AnimatedChart::print(QPainter& p, double x, double y, const QString& text) const {
    const QPoint at = toPixels(x, y);
    p.drawText(QPoint(at.x(), at.y() + p.fontMetrics().ascent()), text);
}

// Maps the item's number to a colour pair from 0 to 9: "1" gives 0, "10" gives 9, "11" gives 0
// again and "0" wraps to 9. An ID that is not a number takes the pair of the bar before it, which
// the caller passes in.
int AnimatedChart::pairOf(int column, int previous) const {
    bool ok = false;
    const double id = items_[column]->ItemID.trimmed().toDouble(&ok);
    if (!ok) return previous;
    // A number below 1 has no pair of its own; it wraps into the ten pairs.
    const long long k = RoundEven(id - 1) % 10;
    return int(k < 0 ? k + 10 : k);
}

// One full pass over the picture: scale, axis, bars, labels, then the legend. Until animationDone_
// is set, the bars are only recorded in barFrames_ here, and AnimateBars draws them from those
// records. A call that arrives during a pass is dropped, not queued.
void AnimatedChart::DrawChart() {
    if (drawing_) return;
    // A redraw while the bars grow ends the growth: this pass draws them in full.
    if (animating_) stopAnimation(true);
    // Stays set until the end of the pass. An early return added below must clear it, or every
    // later call would stop at the guard above.
    drawing_ = true;

    const int top = GetYTopLegend(int(RoundEven(maxY_)));
    intersectMajor_ = top / 10.0;

    lblInfo->hide();
    QPalette descPal = descriptions_[0]->palette();
    descPal.setColor(QPalette::WindowText, toQColor(TranslateColor(foreColor_)));
    descriptions_[0]->setPalette(descPal);
    mnuSelectionInfo->setChecked(selectionInformation_);
    if (selectedColumn_ > -1 && selectionInformation_ && animationDone_) lblInfo->show();

    if (legendVisible_) {
        // Hidden while the entries are rebuilt; the end of the pass shows them again.
        vsbContainer->hide();
        picContainer->hide();
    }
    // With keepLegend_ set, this clearing and the AddLegendEntry calls in the bar loop are both
    // skipped, so the entries stay as they are. The two must go together, or entries would be
    // doubled or lost.
    if (!keepLegend_) ClearLegend();

    const double W = innerWidth(), H = innerHeight();
    // The base line of the bars in twips. Since y grows downwards, a value v lies at B - v *
    // yScale_.
    const double B = H - marginBottom_;
    double m = top;
    for (const auto& item : items_)
        if (item->Value > m) m = item->Value;
    // Keeps the division below defined when the axis top and the values are all zero.
    if (m == 0) m = 0.001;
    if (maxY_ < m) maxY_ = m;
    // Twips per unit of value. With a height of 4500, margins of 450 each and m = 120, the scale
    // is 3600 / 120 = 30, so a value of 60 stands 1800 twips above the base line.
    yScale_ = (H - (marginTop_ + marginBottom_)) / m;
    const int count = int(items_.size());
    // With no items, the slot width and the bar tops keep what an earlier pass left in them.
    if (count > 0) barSlotWidth_ = (W - (marginLeft_ + marginRight_)) / count;

    DrawBackTheme();
    if (count > 0) {
        barTops_ = QList<double>(count, 0.0);
        barTopsExist_ = true;
    }

    QPainter p(&image_);
    p.setPen(toQColor(TranslateColor(foreColor_)));
    const QFont baseFont = font();
    // Fonts are sized in points relative to the widget's own font; the two measuring helpers below
    // return twips, to match the layout values.
    auto sized = [&baseFont](double delta, bool bold = false) {
        QFont f = baseFont;
        f.setPointSizeF(baseFont.pointSizeF() + delta);
        f.setBold(bold);
        return f;
    };
    auto textWidth = [](const QFont& f, const QString& t) { return QFontMetrics(f).horizontalAdvance(t) * kTwips; };
    auto textHeight = [](const QFont& f) { return QFontMetrics(f).height() * kTwips; };

    // Title and subtitle.
    {
        const QFont regular = sized(0), bold = sized(0, true), small = sized(-2);
        p.setFont(bold);
        print(p, W / 2 - textWidth(regular, chartTitle_) / 2, 0, chartTitle_);
        const double below = textHeight(bold);
        p.setFont(small);
        print(p, W / 2 - textWidth(small, chartSubTitle_) / 2, below, chartSubTitle_);
        p.setFont(baseFont);
    }

    // Value axis: grid lines, shaded bands and labels.
    if (displayYAxis_) {
        int counted = 0;
        double lastLine = 0;
        const QFont small = sized(-2);
        for (const double v : GridLineValues(top)) {
            const double x1 = marginLeft_ + 2 * kTwips, x2 = W - marginRight_;
            const double y = B - v * yScale_;
            ++counted;
            if (counted % 2 == 1) {
                lastLine = y;
            } else {
                DrawIntersect(image_, activeTheme_, int(RoundEven(x1)), int(RoundEven(y)), int(RoundEven(x2)),
                              int(RoundEven(lastLine)));
            }
            // Drawn after the band so that the line stays visible on its edge; 15 twips make it
            // one pixel thick.
            FillTwipsBox(image_, x1, y, x2 + 1, y + 15, GetThemeLineColor());
            p.setFont(small);
            const QString digits = numberText(v);
            print(p, marginLeft_ - textWidth(small, digits) - 5 * kTwips, y - textHeight(small) / 2,
                  QLatin1Char(' ') + digits + QLatin1Char(' '));
        }
        p.setFont(baseFont);
    }

    // One empty record per bar, so the loop can fill them by index. A record left empty does not
    // split into six fields, and drawAnimationStep refuses it.
    barFrames_ = QStringList();
    for (int i = 0; i < count; ++i) barFrames_.append(QString());
    if (contentBorder_) {
        FillTwipsBox(image_, marginLeft_ - 15, marginTop_, marginLeft_, B, GetThemeLineColor());
    }

    // The labels under the bars are one point smaller; measured once for the whole pass.
    const QFont labelFont = sized(-1);
    const QFontMetrics labelMetrics(labelFont);
    const double labelHeight = labelMetrics.height() * kTwips;
    const QColor lineColour = toQColor(GetThemeLineColor());
    int previousPair = 0;
    for (int i = 0; i < count; ++i) {
        const clsChartItem& item = *items_[i];
        // Each slot leaves a gap of two pixels before its bar, and the bar runs to the slot's end.
        // With a slot of 600 and a left margin of 450, bar 1 reaches from 1080 to 1650.
        const double left = i * barSlotWidth_ + marginLeft_ + 2 * kTwips;
        const double right = left + barSlotWidth_ - 2 * kTwips;
        const double t = B - item.Value * yScale_;
        barTops_[i] = t;
        const double fx = (left + 1) / 15, fy = t / 15, fw = (right - left - 1) / 15, fh = (B - t) / 15;
        const int bx = int(RoundEven(fx)), by = int(RoundEven(fy)), bw = int(RoundEven(fw)), bh = int(RoundEven(fh));
        const int pair = pairOf(i, previousPair);
        previousPair = pair;
        // The selected colours wait until the growth is done; before that the selected bar takes
        // the other branch, so it gets a record and grows like the rest.
        if (i == SelectedColumn() && selectable_ && animationDone_) {
            DrawBar(image_, activeTheme_, kSelectedLight, kSelectedDark, bx, by, bw, bh);
            if (!keepLegend_) AddLegendEntry(item.SelectedDescription, 9);
            if (selectionInformation_) {
                lblInfo->hide();
                lblInfo->setText(QStringLiteral("Item: ") + item.XAxisDescription + QLatin1Char('\n') +
                                 QStringLiteral("Value: ") + groupedWhole(item.Value) + QLatin1Char('\n') +
                                 item.SelectedDescription);
                // The label is as large as its three lines need, and never smaller than designed.
                lblInfo->adjustSize();
                lblInfo->resize(std::max(lblInfo->width(), kInfoWidth), std::max(lblInfo->height(), kInfoHeight));
                // The tag "Fix" leaves the label where it is. Otherwise it is centred on the bar,
                // just under the base line, which needs the final size set above.
                if (infoTag_ != QLatin1String("Fix")) {
                    const double labelWidth = lblInfo->width() * kTwips;
                    lblInfo->move(toPixels(left + (right - left - labelWidth) / 2, B + 20));
                }
                if (animationDone_) lblInfo->show();
            }
        } else {
            const int k = colorBars_ ? pair : 2;
            const OleColor light = barColors_[k][0], dark = barColors_[k][1];
            if (animationDone_) {
                DrawBar(image_, activeTheme_, light, dark, bx, by, bw, bh);
            } else {
                barFrames_[i] = QStringList{numberText(fx), numberText(fy), numberText(fw), numberText(fh),
                                            QString::number(light), QString::number(dark)}
                                    .join(QLatin1Char('|'));
            }
            if (!keepLegend_) AddLegendEntry(item.SelectedDescription, colorBars_ ? pair : 1);
        }
        if (displayXAxis_) {
            p.setFont(labelFont);
            const double tw = labelMetrics.horizontalAdvance(item.XAxisDescription) * kTwips;
            DrawRotatedText(p, item.XAxisDescription, int(RoundEven((left + (right - left) / 2) / kTwips)),
                            int(RoundEven((B + tw / 1.25) / kTwips)), 270);
            const int tickX = px(left - kTwips);
            const int y0 = px(B), y1 = px(B + labelHeight / 2);
            p.fillRect(QRect(tickX, y0, 1, std::max(y1 - y0, 0)), lineColour);
        }
    }

    if (!axisLabelX_.isEmpty()) {
        const QFont smaller = sized(-1);
        p.setFont(smaller);
        print(p, W / 2 - textWidth(smaller, axisLabelX_) / 2, H - 1.5 * textHeight(smaller), axisLabelX_);
        p.setFont(baseFont);
    }
    if (!axisLabelY_.isEmpty()) {
        const QFont smaller = sized(-1);
        p.setFont(smaller);
        DrawRotatedText(p, axisLabelY_, int(RoundEven(textHeight(smaller) / kTwips)), int(RoundEven(H / 2 / kTwips)),
                        90);
        p.setFont(baseFont);
    }
    p.end();

    // Comes after the loop because it reads the finished records. With no bars it marks the growth
    // as done at once.
    if (!animationDone_) AnimateBars();

    if (legendVisible_) {
        if (selectedColumn_ > -1 && selectable_) {
            const double entry = kEntryGap * kTwips + kBoxSize * kTwips;
            // Index of the last entry that fits in the panel. If four entries fit, r is 3: columns
            // 0 to 2 scroll to the top and column 3 onwards scrolls down. When entry r is not
            // loaded, the scroll position is left alone.
            const int r = int(RoundEven(std::fabs(picLegend->height() * kTwips / entry - 1)));
            const int sel = SelectedColumn();
            int value = 0;
            bool ok = true;
            if (sel + 1 > r) {
                if (r < loadedEntries_)
                    value = int(RoundEven((sel + 1) * (kBoxSize + kEntryGap) - boxes_[r]->y()));
                else
                    ok = false;
            }
            if (ok) vsbContainer->setValue(std::min(value, vsbContainer->maximum()));
            DrawContainerBack();
            // The column number also serves as the entry's index, so it is checked against the
            // loaded entries before the frame is drawn around box and description.
            if (sel < loadedEntries_) {
                QPainter c(&picContainer->image);
                c.setPen(Qt::white);
                const QRect box = boxes_[sel]->geometry();
                const QRect desc = descriptions_[sel]->geometry();
                const int x1 = box.x() - 3, y1 = box.y() - 3;
                const int x2 = desc.x() + desc.width() + 2, y2 = box.y() + box.height() + 2;
                c.drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
            }
        }
        picContainer->show();
        // The scroll bar stays usable also after a redraw that kept the entries.
        if (picContainer->height() > picLegend->height()) vsbContainer->show();
    }
    hideUnloadedEntries();
    drawing_ = false;
    update();
}

// ---- growth animation --------------------------------------------------------------------------

bool AnimatedChart::drawAnimationStep(int step) {
    if (barFrames_.isEmpty()) return false;
    for (const QString& record : barFrames_) {
        const QStringList f = record.split(QLatin1Char('|'));
        if (f.size() != 6) return false;
        long long v[6];
        for (int j = 0; j < 6; ++j) {
            bool ok = false;
            v[j] = RoundEven(f[j].toDouble(&ok));
            if (!ok) return false;
        }
        const double h = double(v[3]);
        const double r = step * h / 10;
        if (r <= h)
            DrawBar(image_, activeTheme_, OleColor(v[4]), OleColor(v[5]), int(v[0]), int(RoundEven(v[1] + h - r)),
                    int(v[2]), int(RoundEven(r)));
    }
    return true;
}

// Draws the first step at once, so the bars show before the first timer tick. If nothing can be
// drawn, the timer stays off and the growth counts as done.
void AnimatedChart::AnimateBars() {
    animTicks_ = 0;
    if (!drawAnimationStep(1)) {
        animationDone_ = true;
        return;
    }
    animating_ = true;
    tmrAnimate.start();
    update();
}

void AnimatedChart::tmrAnimate_Timer() {
    if (!animating_) return;
    ++animTicks_;
    // Ten steps of 70 ms: step k shows at tick 7 (k - 1); the growth ends at tick 70.
    if (animTicks_ % 7 != 0) return;
    const int step = animTicks_ / 7 + 1;
    // Step 10 has already drawn the bars at full height, so ending needs no new pass. An
    // unreadable record ends the growth as well.
    if (step > 10 || !drawAnimationStep(step)) {
        stopAnimation(true);
        update();
        return;
    }
    update();
}

// With done false, animationDone_ keeps its value; with true, the next DrawChart paints the bars
// in full and may highlight the selected one.
void AnimatedChart::stopAnimation(bool done) {
    tmrAnimate.stop();
    animating_ = false;
    if (done) animationDone_ = true;
}

void AnimatedChart::tmrStart_Timer() {
    // Must come before DrawChart: a growth still running there would be ended as done, and the
    // bars would appear at full height instead of growing again.
    stopAnimation(false);
    animationDone_ = false;
    tmrStart.stop();
    // Loaded before the drawing, which copies these colours into the growth records.
    barColors_ = LoadBarColors();
    DrawChart();
}

}  // namespace tirvex
