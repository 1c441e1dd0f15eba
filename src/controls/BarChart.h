#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>
#include <memory>

#include "controls/BarChartPaint.h"
#include "controls/OwnerButtonColors.h"

class QAction;
class QLabel;
class QMenu;
class QScrollBar;

namespace tirvex {

// One bar: the host fills it and hands it over; the chart keeps the same object, so a field
// changed afterwards shows at the next drawing.
struct clsChartItem {
    QString ItemID;               // "1" for the first bar; its number picks the colour pair
    QString SelectedDescription;  // legend entry and last line of the information label
    QString XAxisDescription;     // label under the bar
    double Value = 0;
};
using ChartItemRef = std::shared_ptr<clsChartItem>;

// A widget that shows the picture it was given (the legend panel, its container and the boxes).
class ChartSurface : public QWidget {
    Q_OBJECT
public:
    explicit ChartSurface(QWidget* parent = nullptr) : QWidget(parent) {}
    QImage image;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The animated bar chart of the sales reports: one bar per item grown from the base line when the
// chart is first shown, title and subtitle, value axis with grid lines and shaded bands, rotated
// labels, a sliding legend, an information label for the selected bar, selection by mouse and a
// context menu that copies or saves the picture. It measures in twips (15 to a pixel); all
// drawing goes into its own picture, which EditCopy and "Save As" take.
class AnimatedChart : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedChart(QWidget* parent = nullptr);
    ~AnimatedChart() override;

    int AddItem(const ChartItemRef& cItem);
    void EditCopy();
    void Refresh();
    void Clear();
    void ShowLegend(bool bHidden);
    void DrawChart();
    void DrawBackTheme();
    OleColor GetThemeLineColor() const;

    // Properties (margins in pixels).
    double MarginTop() const { return marginTop_ / kTwips; }
    void setMarginTop(double pixels);
    double MarginBottom() const { return marginBottom_ / kTwips; }
    void setMarginBottom(double pixels);
    double MarginLeft() const { return marginLeft_ / kTwips; }
    void setMarginLeft(double pixels);
    double MarginRight() const { return marginRight_ / kTwips; }
    void setMarginRight(double pixels);
    bool ContentBorder() const { return contentBorder_; }
    void setContentBorder(bool on);
    bool Selectable() const { return selectable_; }
    void setSelectable(bool on);
    bool HotTracking() const { return hotTracking_; }
    void setHotTracking(bool on);
    int SelectedColumn() const { return int(RoundEven(selectedColumn_)); }
    void setSelectedColumn(int ColNumber);
    QString ChartTitle() const { return chartTitle_; }
    void setChartTitle(const QString& text);
    QString ChartSubTitle() const { return chartSubTitle_; }
    void setChartSubTitle(const QString& text);
    double IntersectMajor() const { return intersectMajor_; }
    void setIntersectMajor(double v);
    double IntersectMinor() const { return intersectMinor_; }
    void setIntersectMinor(double v);
    bool DisplayYAxis() const { return displayYAxis_; }
    void setDisplayYAxis(bool on);
    bool DisplayXAxis() const { return displayXAxis_; }
    void setDisplayXAxis(bool on);
    double MaxY() const { return maxY_; }
    void setMaxY(double v);
    bool SelectionInformation() const { return selectionInformation_; }
    void setSelectionInformation(bool on);
    QString AxisLabelY() const { return axisLabelY_; }
    void setAxisLabelY(const QString& text);
    QString AxisLabelX() const { return axisLabelX_; }
    void setAxisLabelX(const QString& text);
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor colour);
    OleColor ForeColor() const { return foreColor_; }
    void setForeColor(OleColor colour);
    bool ColorBars() const { return colorBars_; }
    void setColorBars(bool on);
    int ActiveTheme() const { return activeTheme_; }
    void setActiveTheme(int theme);

    // The design's stored values: reading loads a control from its design (missing keys take the
    // reading defaults; a value of the wrong kind leaves its property as it was); writing gives
    // every key, in storedKeys() order.
    void applyProperties(const QVariantMap& stored);
    QVariantMap storedProperties() const;
    static QStringList storedKeys();

    // The start timer's tick, and one 10 ms tick of the growth animation.
    void tmrStart_Timer();
    void tmrAnimate_Timer();
    bool isAnimating() const { return animating_; }

    // The column under a point in twips, or -1; overBar tells whether the point is on its bar.
    int ColumnAt(double X, double Y, bool* overBar = nullptr) const;

    // What the chart drew and its state, for its hosts and tests.
    const QImage& picture() const { return image_; }
    const QList<ChartItemRef>& Items() const { return items_; }
    const QList<double>& BarTops() const { return barTops_; }
    bool barTopsExist() const { return barTopsExist_; }
    double BarSlotWidth() const { return barSlotWidth_; }
    double YScale() const { return yScale_; }
    int DrawnColumn() const { return int(drawnColumn_); }
    bool AnimationDone() const { return animationDone_; }
    bool LegendVisible() const { return legendVisible_; }
    bool LegendFilled() const { return legendFilled_; }
    const QStringList& BarFrames() const { return barFrames_; }
    const BarColorTable& BarColors() const { return barColors_; }
    // Loaded legend entries (entry 0 is always loaded, shown only while the legend is filled).
    int legendCount() const { return loadedEntries_; }
    ChartSurface* Box(int i) const { return i >= 0 && i < loadedEntries_ ? boxes_[i] : nullptr; }
    QLabel* lblDescription(int i) const { return i >= 0 && i < loadedEntries_ ? descriptions_[i] : nullptr; }
    QString infoTag() const { return infoTag_; }

    QTimer tmrStart;
    QTimer tmrAnimate;
    ChartSurface* picLegend = nullptr;
    QLabel* lblSlider = nullptr;
    ChartSurface* picContainer = nullptr;
    QScrollBar* vsbContainer = nullptr;
    QLabel* lblInfo = nullptr;
    QMenu* mnuMain = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuSeperator = nullptr;
    QAction* mnuSelectionInfo = nullptr;
    QAction* mnuAutoMoveInfo = nullptr;
    QAction* mnuViewLegend = nullptr;
    QMenu* mnuLegend = nullptr;
    QAction* mnuLegendHide = nullptr;

    static constexpr double kTwips = 15;  // twips per pixel of the screen

signals:
    // The container's notice that a stored property changed; only ActiveTheme gives it.
    void PropertyChanged(const QString& key);
    void ItemClick(clsChartItem* cItem);
    void MouseDown(int& Button, int& Shift, float& X, float& Y);
    void MouseUp(int& Button, int& Shift, float& X, float& Y);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initProperties();
    void resetToCreation();
    void ApplyThemeColors();
    void DrawLegendBack();
    void DrawContainerBack();
    void AddLegendEntry(const QString& Caption, int ColorIndex);
    void ClearLegend();
    void hideUnloadedEntries();
    void AnimateBars();
    bool drawAnimationStep(int step);
    void stopAnimation(bool done);
    void selectByMouse(int column, bool raiseClick);
    void toggleLegend();
    void hideLegend();
    void entryClicked(int i);
    void saveAs();
    void layoutLegend();
    void placeLegendEntries();
    void clearPicture();
    bool busy() const { return drawing_ || animating_; }
    double innerWidth() const { return width() * kTwips; }
    double innerHeight() const { return height() * kTwips; }
    QPoint toPixels(double x, double y) const;
    void print(QPainter& p, double x, double y, const QString& text) const;
    int pairOf(int column, int previous) const;

    // Stored properties (margins in twips).
    double marginTop_ = 0, marginBottom_ = 0, marginLeft_ = 0, marginRight_ = 0;
    bool contentBorder_ = false, selectable_ = false, hotTracking_ = false;
    double selectedColumn_ = 0;
    QString chartTitle_, chartSubTitle_;
    double intersectMajor_ = 0, intersectMinor_ = 0;
    bool displayYAxis_ = false, displayXAxis_ = false;
    double maxY_ = 0;
    bool selectionInformation_ = false;
    QString axisLabelY_, axisLabelX_;
    OleColor backColor_ = systemColor(5);
    OleColor foreColor_ = 0x00FFFFFF;
    bool colorBars_ = false;
    int activeTheme_ = 0;

    // Run-time state.
    QList<ChartItemRef> items_;
    double barSlotWidth_ = 0;
    QList<double> barTops_;
    bool barTopsExist_ = false;
    double yScale_ = 0;
    double drawnColumn_ = 0;
    double dragOffsetX_ = 0, dragOffsetY_ = 0;
    bool legendFilled_ = false;
    bool legendVisible_ = false;
    bool keepLegend_ = false;
    bool mouseBusy_ = false;
    bool animationDone_ = false;
    bool drawing_ = false;
    BarColorTable barColors_{};
    QStringList barFrames_;
    QString infoTag_;
    bool infoDragging_ = false;
    bool animating_ = false;
    int animTicks_ = 0;
    QImage image_;
    QList<ChartSurface*> boxes_;
    QList<QLabel*> descriptions_;
    int loadedEntries_ = 1;
    QString lastSliderPressed_;
};

}  // namespace tirvex
