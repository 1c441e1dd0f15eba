// The chart widget: its properties and their stored values, themes, legend, events and saving; its
// drawing and growth animation are in BarChartDrawing.cpp.
#include "controls/BarChart.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "controls/BarChartParts.h"
#include "database/FailureTexts.h"
#include "core/Platform.h"

Q_LOGGING_CATEGORY(lcChart, "tirvex.controls.chart")

namespace tirvex {

namespace {

// Reads a stored flag as a boolean, as the words true or false in any case, or as a number where
// nonzero is true: "-1" gives true, "0" false. Anything else, such as "yes", sets ok to false, and
// the caller then leaves its field alone.
bool readBool(const QVariant& v, bool* ok) {
    *ok = true;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        const double d = s.toDouble(ok);
        return *ok && d != 0;
    }
    const double d = v.toDouble(ok);
    return *ok && d != 0;
}

}  // namespace

using namespace chart_parts;

void ChartSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.drawImage(0, 0, image);
}

AnimatedChart::AnimatedChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ActiveChart1"));
    setMouseTracking(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9);
    setFont(f);

    tmrStart.setInterval(100);
    connect(&tmrStart, &QTimer::timeout, this, &AnimatedChart::tmrStart_Timer);
    tmrAnimate.setInterval(10);
    connect(&tmrAnimate, &QTimer::timeout, this, &AnimatedChart::tmrAnimate_Timer);

    picLegend = new ChartSurface(this);
    picLegend->setObjectName(QStringLiteral("picLegend"));
    picLegend->resize(kLegendWidth, 100);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9);
    picLegend->setFont(arial);
    lblSlider = new QLabel(QString(QChar(171)), picLegend);
    lblSlider->setObjectName(QStringLiteral("lblSlider"));
    lblSlider->setToolTip(QStringLiteral("Display Legend"));
    lblSlider->setAlignment(Qt::AlignCenter);
    lblSlider->setAutoFillBackground(true);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    lblSlider->setFont(bold);
    lblSlider->setGeometry(kSliderLeft, 0, kSliderWidth, 100);
    picContainer = new ChartSurface(picLegend);
    picContainer->setObjectName(QStringLiteral("picContainer"));
    picContainer->setGeometry(kContainerLeft, 0, kContainerWidth, 36);
    vsbContainer = new QScrollBar(Qt::Vertical, picLegend);
    vsbContainer->setObjectName(QStringLiteral("vsbContainer"));
    vsbContainer->setGeometry(kScrollLeft, 0, kScrollWidth, 100);
    vsbContainer->setRange(0, 0);
    vsbContainer->hide();
    connect(vsbContainer, &QScrollBar::valueChanged, this, [this](int value) { picContainer->move(kContainerLeft, -value); });

    // Entry 0 is built here, hidden. AddLegendEntry places each later box under the one before it
    // and copies the font and palette of label 0, so both lists need this first entry.
    auto* box = new ChartSurface(picContainer);
    box->setObjectName(QStringLiteral("Box0"));
    box->setGeometry(kBoxLeft, kBoxTop, kBoxSize, kBoxSize);
    box->hide();
    boxes_.append(box);
    auto* desc = new QLabel(picContainer);
    desc->setObjectName(QStringLiteral("lblDescription0"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    desc->setFont(tahoma);
    desc->setGeometry(kDescLeft, kBoxTop, kDescWidth, kDescHeight);
    desc->hide();
    desc->installEventFilter(this);
    descriptions_.append(desc);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAutoFillBackground(true);
    QPalette tip = lblInfo->palette();
    tip.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
    lblInfo->setPalette(tip);
    lblInfo->setFrameShape(QFrame::Box);
    lblInfo->setGeometry(0, 0, kInfoWidth, kInfoHeight);
    lblInfo->hide();

    // Clicks on these children are handled in eventFilter; the entry labels get the same filter as
    // they are built.
    for (QWidget* w : {static_cast<QWidget*>(picLegend), static_cast<QWidget*>(picContainer),
                       static_cast<QWidget*>(lblSlider), static_cast<QWidget*>(lblInfo)})
        w->installEventFilter(this);

    mnuMain = new QMenu(this);
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    auto action = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuSaveAs = action(mnuMain, "mnuSaveAs", QStringLiteral("Save &As"));
    mnuEditCopy = action(mnuMain, "mnuEditCopy", QStringLiteral("&Copy"));
    mnuSeperator = mnuMain->addSeparator();
    mnuSeperator->setObjectName(QStringLiteral("mnuSeperator"));
    mnuSelectionInfo = action(mnuMain, "mnuSelectionInfo", QStringLiteral("Selection &Information"));
    mnuSelectionInfo->setCheckable(true);
    mnuSelectionInfo->setChecked(true);
    mnuAutoMoveInfo = action(mnuMain, "mnuAutoMoveInfo", QStringLiteral("Auto &Move Information"));
    mnuAutoMoveInfo->setCheckable(true);
    mnuAutoMoveInfo->setChecked(true);
    mnuViewLegend = action(mnuMain, "mnuViewLegend", QStringLiteral("&Display Legend"));
    mnuViewLegend->setCheckable(true);
    mnuLegend = new QMenu(this);
    mnuLegend->setObjectName(QStringLiteral("mnuLegend"));
    mnuLegendHide = action(mnuLegend, "mnuLegendHide", QStringLiteral("&Hide"));

    connect(mnuSaveAs, &QAction::triggered, this, &AnimatedChart::saveAs);
    connect(mnuEditCopy, &QAction::triggered, this, &AnimatedChart::EditCopy);
    // triggered comes from the user's choice and not from setChecked, so code that changes a check
    // must update the matching field itself, as eventFilter does for infoTag_.
    connect(mnuSelectionInfo, &QAction::triggered, this, [this](bool checked) {
        selectionInformation_ = checked;
        DrawChart();
    });
    connect(mnuAutoMoveInfo, &QAction::triggered, this,
            [this](bool checked) { infoTag_ = checked ? QString() : QStringLiteral("Fix"); });
    // A checkable action has inverted its own check by the time it is triggered.
    connect(mnuViewLegend, &QAction::triggered, this, &AnimatedChart::toggleLegend);
    connect(mnuLegendHide, &QAction::triggered, this, &AnimatedChart::hideLegend);

    initProperties();
}

AnimatedChart::~AnimatedChart() = default;

// The zero state, on which both initProperties and applyProperties build. Items, colours and the
// legend are not touched. The column fields end at 0, which is a real column, so both callers put
// drawnColumn_ back to -1.
void AnimatedChart::resetToCreation() {
    marginTop_ = marginBottom_ = marginLeft_ = marginRight_ = 0;
    contentBorder_ = selectable_ = hotTracking_ = false;
    selectedColumn_ = 0;
    chartTitle_.clear();
    chartSubTitle_.clear();
    intersectMajor_ = intersectMinor_ = 0;
    displayYAxis_ = displayXAxis_ = false;
    maxY_ = 0;
    selectionInformation_ = false;
    axisLabelX_.clear();
    axisLabelY_.clear();
    colorBars_ = false;
    activeTheme_ = 0;
    drawnColumn_ = 0;
}

void AnimatedChart::initProperties() {
    resetToCreation();
    marginTop_ = 50 * kTwips;
    marginBottom_ = marginLeft_ = marginRight_ = 55 * kTwips;
    selectedColumn_ = -1;
    drawnColumn_ = -1;
    contentBorder_ = true;
    chartTitle_ = QStringLiteral("AnimatedChart");
    chartSubTitle_ = QStringLiteral("Animated Chart");
    intersectMajor_ = 10;
    intersectMinor_ = 2;
    maxY_ = 100;
    displayYAxis_ = displayXAxis_ = true;
}

// ---- public interface --------------------------------------------------------------------------

int AnimatedChart::AddItem(const ChartItemRef& cItem) {
    // A null item is ignored. The axis maximum can only grow here: with maxY_ at 100 an item of
    // 250 raises it to 250, and a later 80 leaves it there. Nothing is redrawn, so the caller
    // needs Refresh or a setter to show the new items.
    if (!cItem) return 0;
    items_.append(cItem);
    if (cItem->Value > maxY_) maxY_ = cItem->Value;
    return 0;
}

void AnimatedChart::EditCopy() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(image_);
}

void AnimatedChart::Refresh() { DrawChart(); }

void AnimatedChart::Clear() {
    items_.clear();
    if (legendFilled_) ClearLegend();
    DrawChart();
}

// ---- properties --------------------------------------------------------------------------------

void AnimatedChart::setMarginTop(double pixels) { marginTop_ = pixels * kTwips; DrawChart(); }
// Margins come in pixels and are stored in twips. Each of these setters redraws at once, so
// setting several properties draws several times.
void AnimatedChart::setMarginBottom(double pixels) { marginBottom_ = pixels * kTwips; DrawChart(); }
void AnimatedChart::setMarginLeft(double pixels) { marginLeft_ = pixels * kTwips; DrawChart(); }
void AnimatedChart::setMarginRight(double pixels) { marginRight_ = pixels * kTwips; DrawChart(); }
void AnimatedChart::setContentBorder(bool on) { contentBorder_ = on; DrawChart(); }
void AnimatedChart::setSelectable(bool on) { selectable_ = on; DrawChart(); }
void AnimatedChart::setHotTracking(bool on) { hotTracking_ = on; DrawChart(); }
void AnimatedChart::setChartTitle(const QString& text) { chartTitle_ = text; DrawChart(); }
void AnimatedChart::setChartSubTitle(const QString& text) { chartSubTitle_ = text; DrawChart(); }
void AnimatedChart::setIntersectMajor(double v) { intersectMajor_ = v; DrawChart(); }
void AnimatedChart::setIntersectMinor(double v) { intersectMinor_ = v; DrawChart(); }
void AnimatedChart::setDisplayYAxis(bool on) { displayYAxis_ = on; DrawChart(); }
void AnimatedChart::setDisplayXAxis(bool on) { displayXAxis_ = on; DrawChart(); }
void AnimatedChart::setMaxY(double v) { maxY_ = v; DrawChart(); }
void AnimatedChart::setSelectionInformation(bool on) { selectionInformation_ = on; DrawChart(); }
void AnimatedChart::setAxisLabelY(const QString& text) { axisLabelY_ = text; DrawChart(); }
void AnimatedChart::setAxisLabelX(const QString& text) { axisLabelX_ = text; DrawChart(); }
void AnimatedChart::setBackColor(OleColor colour) { backColor_ = colour; DrawChart(); }
void AnimatedChart::setForeColor(OleColor colour) { foreColor_ = colour; DrawChart(); }
void AnimatedChart::setColorBars(bool on) { colorBars_ = on; DrawChart(); }

void AnimatedChart::setActiveTheme(int theme) {
    activeTheme_ = theme;
    // A known theme replaces foreColor_, so a text colour of one's own must be set after the
    // theme. The colours are applied before the signal, so a listener already finds them in place.
    ApplyThemeColors();
    emit PropertyChanged(QStringLiteral("ActiveTheme"));
    DrawChart();
}

void AnimatedChart::setSelectedColumn(int ColNumber) {
    selectedColumn_ = ColNumber;
    // The number is checked only after the drawing, against the bars that then exist. With three
    // bars and three items, 0 to 2 raise ItemClick; 3, or -1 to deselect, ends at -1 with no
    // signal.
    DrawChart();
    const bool drawn = barTopsExist_ && ColNumber >= 0 && ColNumber < barTops_.size();
    if (!drawn || ColNumber >= items_.size()) {
        selectedColumn_ = -1;
        return;
    }
    emit ItemClick(items_[ColNumber].get());
}

// ---- persistence -------------------------------------------------------------------------------

QStringList AnimatedChart::storedKeys() {
    // Must stay in step with storedProperties and applyProperties: a new property needs a line in
    // all three. The small l in uYAxislabel is part of the key as written; applyProperties finds
    // it because it compares keys without regard to case.
    return {QStringLiteral("uTopMargin"),      QStringLiteral("uBottomMargin"),   QStringLiteral("uLeftMargin"),
            QStringLiteral("uRightMargin"),    QStringLiteral("uContentBorder"),  QStringLiteral("uSelectable"),
            QStringLiteral("uHotTracking"),    QStringLiteral("uSelectedColumn"), QStringLiteral("uChartTitle"),
            QStringLiteral("uChartSubTitle"),  QStringLiteral("uDisplayXAxis"),   QStringLiteral("uDisplayYAxis"),
            QStringLiteral("uColorBars"),      QStringLiteral("uIntersectMajor"), QStringLiteral("uIntersectMinor"),
            QStringLiteral("uMaxYValue"),      QStringLiteral("uDisplayDescript"), QStringLiteral("uXAxisLabel"),
            QStringLiteral("uYAxislabel"),     QStringLiteral("BackColor"),       QStringLiteral("ForeColor"),
            QStringLiteral("ActiveTheme")};
}

QVariantMap AnimatedChart::storedProperties() const {
    QVariantMap m;
    // Margins are written in twips as held, not in the pixels the setters take, and
    // applyProperties reads them back unscaled.
    m.insert(QStringLiteral("uTopMargin"), marginTop_);
    m.insert(QStringLiteral("uBottomMargin"), marginBottom_);
    m.insert(QStringLiteral("uLeftMargin"), marginLeft_);
    m.insert(QStringLiteral("uRightMargin"), marginRight_);
    m.insert(QStringLiteral("uContentBorder"), contentBorder_);
    m.insert(QStringLiteral("uSelectable"), selectable_);
    m.insert(QStringLiteral("uHotTracking"), hotTracking_);
    m.insert(QStringLiteral("uSelectedColumn"), selectedColumn_);
    m.insert(QStringLiteral("uChartTitle"), chartTitle_);
    m.insert(QStringLiteral("uChartSubTitle"), chartSubTitle_);
    m.insert(QStringLiteral("uDisplayXAxis"), displayXAxis_);
    m.insert(QStringLiteral("uDisplayYAxis"), displayYAxis_);
    m.insert(QStringLiteral("uColorBars"), colorBars_);
    m.insert(QStringLiteral("uIntersectMajor"), intersectMajor_);
    m.insert(QStringLiteral("uIntersectMinor"), intersectMinor_);
    m.insert(QStringLiteral("uMaxYValue"), maxY_);
    m.insert(QStringLiteral("uDisplayDescript"), selectionInformation_);
    m.insert(QStringLiteral("uXAxisLabel"), axisLabelX_);
    m.insert(QStringLiteral("uYAxislabel"), axisLabelY_);
    // Colours go out as signed 32-bit numbers: 0x80000005 is written as -2147483643, and the cast
    // to quint32 in readColour restores it.
    m.insert(QStringLiteral("BackColor"), qint32(backColor_));
    m.insert(QStringLiteral("ForeColor"), qint32(foreColor_));
    m.insert(QStringLiteral("ActiveTheme"), qint32(activeTheme_));
    return m;
}

// Loads a stored design. A missing key gives the default passed to its reader, a readable value is
// taken, and an unreadable one leaves the field as resetToCreation set it. So a missing uMaxYValue
// gives 100, while the text "abc" leaves 0. Nothing is redrawn here.
void AnimatedChart::applyProperties(const QVariantMap& stored) {
    QHash<QString, QVariant> byKey;
    for (auto it = stored.begin(); it != stored.end(); ++it) byKey.insert(it.key().toLower(), it.value());
    auto find = [&byKey](const char* key, QVariant* out) {
        auto it = byKey.constFind(QString::fromLatin1(key).toLower());
        if (it == byKey.constEnd()) return false;
        *out = it.value();
        return true;
    };
    auto readDouble = [&](const char* key, double def, double& field) {
        QVariant v;
        if (!find(key, &v)) { field = def; return; }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok) field = d;
    };
    auto readBoolKey = [&](const char* key, bool def, bool& field) {
        QVariant v;
        if (!find(key, &v)) { field = def; return; }
        bool ok = false;
        const bool b = readBool(v, &ok);
        if (ok) field = b;
    };
    auto readText = [&](const char* key, const QString& def, QString& field) {
        QVariant v;
        if (!find(key, &v)) { field = def; return; }
        if (v.canConvert<QString>()) field = v.toString();
    };
    auto readColour = [&](const char* key, OleColor& field) {
        QVariant v;
        if (!find(key, &v)) return;  // every stored design has both colours; else the design colours stay
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (ok) field = OleColor(quint32(n));
    };

    // A control loaded from a design starts from its zero state, not from the new-instance defaults.
    resetToCreation();
    readDouble("uTopMargin", 0, marginTop_);
    readDouble("uBottomMargin", 0, marginBottom_);
    readDouble("uLeftMargin", 0, marginLeft_);
    readDouble("uRightMargin", 0, marginRight_);
    readBoolKey("uContentBorder", false, contentBorder_);
    readBoolKey("uSelectable", false, selectable_);
    readBoolKey("uHotTracking", false, hotTracking_);
    readDouble("uSelectedColumn", -1, selectedColumn_);
    readText("uChartTitle", QStringLiteral("AnimatedChart"), chartTitle_);
    readText("uChartSubTitle", chartSubTitle_, chartSubTitle_);
    readBoolKey("uDisplayXAxis", displayXAxis_, displayXAxis_);
    readBoolKey("uDisplayYAxis", displayYAxis_, displayYAxis_);
    readBoolKey("uColorBars", false, colorBars_);
    readDouble("uIntersectMajor", 10, intersectMajor_);
    readDouble("uIntersectMinor", 2, intersectMinor_);
    readDouble("uMaxYValue", 100, maxY_);
    readBoolKey("uDisplayDescript", false, selectionInformation_);
    readText("uXAxisLabel", QString(), axisLabelX_);
    readText("uYAxisLabel", QString(), axisLabelY_);
    readColour("BackColor", backColor_);
    readColour("ForeColor", foreColor_);
    // resetToCreation left 0 here, which would make selectByMouse take column 0 as already drawn
    // and ignore the first click on it.
    drawnColumn_ = -1;
    QVariant theme;
    if (!find("ActiveTheme", &theme)) {
        activeTheme_ = 0;
    } else {
        bool ok = false;
        const int t = theme.toInt(&ok);
        if (ok) activeTheme_ = t;
    }
}

// ---- themes ------------------------------------------------------------------------------------

OleColor AnimatedChart::GetThemeLineColor() const { return ChartThemeColors(activeTheme_).line; }

void AnimatedChart::ApplyThemeColors() {
    const ChartTheme theme = ChartThemeColors(activeTheme_);
    if (!theme.known) return;
    QPalette pal = lblSlider->palette();
    pal.setColor(QPalette::Window, toQColor(theme.sliderBack));
    pal.setColor(QPalette::WindowText, toQColor(theme.sliderText));
    lblSlider->setPalette(pal);
    foreColor_ = theme.text;
}

void AnimatedChart::clearPicture() {
    // A new picture is made only when the size differs. It has at least 1 by 1 pixel, as a QImage
    // of zero width or height is null and cannot be painted on.
    if (image_.size() != size()) image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(toQColor(TranslateColor(backColor_)));
}

// Leaves image_ with a bare background: the plain back colour, then a known theme's gradient over
// the inner area. Whatever the picture held is gone, so bars and axes must be drawn after it.
void AnimatedChart::DrawBackTheme() {
    clearPicture();
    const ChartTheme theme = ChartThemeColors(activeTheme_);
    if (theme.known)
        GradientRect(image_, theme.backTop, theme.backBottom, 1, 0, 0, px(innerWidth()), px(innerHeight()));
    update();
}

// DrawContainerBack samples this picture, so the panel has to be painted before the container for
// the colours to meet.
void AnimatedChart::DrawLegendBack() {
    QImage& img = picLegend->image;
    img = QImage(picLegend->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(toQColor(TranslateColor(backColor_)));
    const ChartTheme theme = ChartThemeColors(activeTheme_);
    if (theme.known) GradientRect(img, theme.legendTop, theme.legendBottom, 1, 0, 0, picLegend->width(), picLegend->height());
    picLegend->update();
}

void AnimatedChart::DrawContainerBack() {
    QImage& img = picContainer->image;
    img = QImage(picContainer->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(toQColor(TranslateColor(backColor_)));
    picContainer->update();
    // The panel's own gradient where the container ends, so that the container blends into it;
    // a point below the panel reads as no colour, which fills as white.
    const QImage& panel = picLegend->image;
    // With the container at the panel's top, its height is the number of the first panel row below
    // it: a container 120 high in a panel 300 high samples row 120, and one 300 high falls outside
    // and gets white.
    const int y = picContainer->height();
    const OleColor bottom = panel.valid(1, y) ? fromQRgb(panel.pixel(1, y)) : 0x00FFFFFF;
    OleColor top = 0;
    switch (activeTheme_) {
    case 0: top = oleRgb(0, 100, 202); break;
    case 1: top = oleRgb(185, 210, 239); break;
    case 2: top = oleRgb(75, 75, 75); break;
    default: return;
    }
    GradientRect(img, top, bottom, 1, 0, 0, img.width(), img.height());
}

// ---- legend ------------------------------------------------------------------------------------

void AnimatedChart::ShowLegend(bool bHidden) {
    // Shows or folds the legend; true folds it. Each call adds the panel's width to the right
    // margin or takes it off, so the calls must alternate: showing twice in a row would widen the
    // margin twice.
    lblSlider->resize(kSliderWidth, picLegend->height());
    legendVisible_ = !bHidden;
    if (!bHidden) {
        marginRight_ += picLegend->width() * kTwips;
        picLegend->setGeometry(width() - picLegend->width() + 1, 0, picLegend->width(), height());
        DrawContainerBack();
        lblSlider->setText(QString(QChar(187)));
    } else {
        marginRight_ -= picLegend->width() * kTwips;
        // Folded, the panel is pushed right until a strip as wide as the slider is left in view.
        picLegend->move(width() - kSliderWidth, picLegend->y());
        lblSlider->setText(QString(QChar(171)));
    }
}

void AnimatedChart::toggleLegend() {
    // The check was inverted already; the legend follows it.
    legendVisible_ = mnuViewLegend->isChecked();
    ShowLegend(!mnuViewLegend->isChecked());
    DrawChart();
}

void AnimatedChart::hideLegend() {
    // Expects a shown legend, whose check is on, so the flip turns it off. setChecked does not
    // send triggered, so toggleLegend does not run as well and the margin is taken back once.
    mnuViewLegend->setChecked(!mnuViewLegend->isChecked());
    legendVisible_ = mnuViewLegend->isChecked();
    ShowLegend(true);
    DrawChart();
}

void AnimatedChart::AddLegendEntry(const QString& Caption, int ColorIndex) {
    // Adds one row to the legend, reusing widgets where they exist. The first row takes entry 0 at
    // the place the constructor gave it; each later row goes below the one before. The label shows
    // the text from LegendCaption, the tooltip the caption as given.
    const QString text = LegendCaption(Caption);
    // Keeps the index within the 16 colour pairs: 20 takes pair 15 and -3 takes pair 0.
    ColorIndex = std::clamp(ColorIndex, 0, 15);
    const OleColor light = barColors_[ColorIndex][0], dark = barColors_[ColorIndex][1];
    int n = 0;
    if (legendFilled_) {
        n = loadedEntries_;
        // Entries cleared by an earlier pass are kept hidden and taken again, so a redraw of a
        // long legend does not build its widgets anew.
        if (n >= boxes_.size()) {
            auto* box = new ChartSurface(picContainer);
            box->setObjectName(QStringLiteral("Box%1").arg(n));
            boxes_.append(box);
            auto* desc = new QLabel(picContainer);
            desc->setObjectName(QStringLiteral("lblDescription%1").arg(n));
            desc->setFont(descriptions_[0]->font());
            desc->installEventFilter(this);
            descriptions_.append(desc);
        }
        const QRect prev = boxes_[n - 1]->geometry();
        boxes_[n]->setGeometry(kBoxLeft, prev.y() + prev.height() + kEntryGap, kBoxSize, kBoxSize);
        if (descriptions_[n]->palette() != descriptions_[0]->palette())
            descriptions_[n]->setPalette(descriptions_[0]->palette());
        descriptions_[n]->setGeometry(kDescLeft, boxes_[n]->y(), kDescWidth, kDescHeight);
        ++loadedEntries_;
    } else {
        legendFilled_ = true;
        loadedEntries_ = 1;
    }
    ChartSurface* box = boxes_[n];
    QLabel* desc = descriptions_[n];
    if (desc->text() != text) desc->setText(text);
    if (desc->toolTip() != Caption) desc->setToolTip(Caption);
    // A box already painted in this pair's colours is left as it is.
    const QRgb lightRgb = toQRgb(light);
    // A new box has no pair property, which reads as 0, yet it is still painted for pair 0 because
    // its empty image fails the size test. The palette remembers the light colour last used, so a
    // changed colour repaints the box even when the index is the same.
    if (box->image.size() != box->size() || box->property("pair").toInt() != ColorIndex ||
        box->palette().color(QPalette::Window).rgb() != lightRgb) {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, QColor(lightRgb));
        box->setPalette(pal);
        box->setProperty("pair", ColorIndex);
        box->image = QImage(box->size(), QImage::Format_RGB32);
        box->image.fill(lightRgb);
        // The second gradient runs the other way and covers all but a one-pixel rim of the first,
        // which gives the box a contrasting edge.
        GradientRect(box->image, dark, light, 1, 0, 0, box->width(), box->height());
        GradientRect(box->image, light, dark, 1, 1, 1, box->width() - 2, box->height() - 2);
        box->update();
    }
    box->show();
    desc->show();
    // Each row is a box and a gap, with one more gap at the end, less one twip: three entries take
    // three boxes and four gaps. loadedEntries_ already counts this one.
    const double heightTwips = (kBoxSize + kEntryGap) * kTwips * loadedEntries_ - 1 + kEntryGap * kTwips;
    picContainer->resize(kContainerWidth, px(heightTwips));
    if (picContainer->height() > picLegend->height()) {
        // The range is the part that does not fit: a container 400 high in a panel 300 high
        // scrolls from 0 to 100, and at 100 its bottom meets the panel's.
        vsbContainer->setMaximum(picContainer->height() - picLegend->height());
        vsbContainer->show();
    } else {
        vsbContainer->hide();
    }
}

void AnimatedChart::ClearLegend() {
    // Empties the legend without deleting widgets: the rows stay in both lists for AddLegendEntry
    // to take again. Setting the scroll bar to 0 also brings the container back to the top,
    // through the valueChanged connection.
    if (!legendFilled_) return;
    legendFilled_ = false;
    loadedEntries_ = 1;
    vsbContainer->setValue(0);
    // Inside a drawing the entries are hidden when it ends, so those it adds again stay shown.
    if (!drawing_) hideUnloadedEntries();
}

void AnimatedChart::hideUnloadedEntries() {
    // loadedEntries_ stays at 1 in a cleared legend, so legendFilled_ decides whether row 0 is
    // hidden too.
    for (int i = legendFilled_ ? loadedEntries_ : 0; i < boxes_.size(); ++i) {
        boxes_[i]->hide();
        descriptions_[i]->hide();
    }
}

void AnimatedChart::entryClicked(int i) {
    // A click on row i selects column i, which relies on the rows standing in the items' order.
    // drawnColumn_ is set too, so a following press on the same bar neither redraws nor raises
    // ItemClick; this path raises none itself.
    if (!selectable_) return;
    selectedColumn_ = i;
    drawnColumn_ = i;
    // ClearLegend scrolls to the top, so the position is kept across a redraw that refills the
    // legend, and the clicked row stays in view.
    const int remembered = vsbContainer->value();
    DrawChart();
    vsbContainer->setValue(remembered);
}

void AnimatedChart::layoutLegend() {
    const int w = legendVisible_ ? picLegend->width() : kSliderWidth;
    picLegend->setGeometry(width() - w, picLegend->y(), picLegend->width(), height());
    vsbContainer->resize(kScrollWidth, picLegend->height());
    lblSlider->resize(kSliderWidth, picLegend->height());
    // Comes after the resizing, as the picture is made in the panel's new size.
    DrawLegendBack();
}

// ---- widget events -----------------------------------------------------------------------------

void AnimatedChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void AnimatedChart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored;
    // tmrStart is not started again for it.
    if (event->spontaneous()) return;
    ApplyThemeColors();
    clearPicture();
    DrawBackTheme();
    tmrStart.start();
}

void AnimatedChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (image_.size() != size()) {
        // The old picture is carried over to the new size, so something stays on show until the
        // next full drawing. The fill is needed because a new QImage holds undefined pixels. The
        // painter is a temporary and ends with its statement, before grown is assigned.
        QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        grown.fill(toQColor(TranslateColor(backColor_)));
        QPainter(&grown).drawImage(0, 0, image_);
        image_ = grown;
    }
    layoutLegend();
    // Until animationDone_ is set no redraw is made here. keepLegend_ is raised for just this one
    // drawing.
    if (animationDone_) {
        keepLegend_ = true;
        DrawChart();
        keepLegend_ = false;
    }
}

int AnimatedChart::ColumnAt(double X, double Y, bool* overBar) const {
    // Finds the column under a point in twips, or -1 for none. With a left margin of 825 and slots
    // of 600, X 2100 gives 1275 / 600, so column 2. overBar, which may be null, also tells whether
    // Y lies between the bar's top and the base line, Y growing downwards; a point above a short
    // bar is in its column but not over it.
    if (overBar) *overBar = false;
    if (!barTopsExist_) return -1;
    const long long slot = RoundEven(barSlotWidth_);
    if (slot == 0) return -1;
    const long long column = RoundEven(X - marginLeft_) / slot;
    // Both lists are checked, as AddItem lengthens items_ without drawing a bar.
    if (column < 0 || column >= items_.size() || column >= barTops_.size()) return -1;
    if (overBar) *overBar = Y <= innerHeight() - marginBottom_ && Y >= barTops_[column];
    return int(column);
}

void AnimatedChart::selectByMouse(int column, bool raiseClick) {
    // The flag stays up while ItemClick is handled, so mouse events that arrive because a handler
    // runs an event loop start no second selection.
    mouseBusy_ = true;
    selectedColumn_ = column;
    // Moves within one column come here again and again; only a change of column redraws and may
    // raise ItemClick. Pressing the selected bar a second time therefore raises nothing, and -1
    // clears the selection without a signal.
    if (column != drawnColumn_) {
        clearPicture();
        DrawChart();
        drawnColumn_ = column;
        if (raiseClick && column >= 0 && column < items_.size()) emit ItemClick(items_[column].get());
    }
    mouseBusy_ = false;
}

namespace {

int vbButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int vbShift(Qt::KeyboardModifiers m) {
    // The bits add up: Shift with Alt gives 1 + 4 = 5.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

void AnimatedChart::mousePressEvent(QMouseEvent* event) {
    if (busy()) return;
    const double X = event->position().x() * kTwips, Y = event->position().y() * kTwips;
    if (event->button() == Qt::LeftButton) {
        bool over = false;
        const int column = ColumnAt(X, Y, &over);
        // A left press outside the columns ends here, before MouseDown is raised. Inside one, any
        // ItemClick comes before MouseDown.
        if (column < 0) return;
        if (over && selectable_ && !mouseBusy_) selectByMouse(column, true);
    } else if (event->button() == Qt::RightButton) {
        mnuSelectionInfo->setVisible(false);
        if (selectable_) {
            mnuSelectionInfo->setVisible(true);
            mnuSeperator->setVisible(true);
        }
        // popup returns at once, so MouseDown below is raised while the menu is open.
        mnuMain->popup(event->globalPosition().toPoint());
    }
    int button = vbButton(event->button()), shift = vbShift(event->modifiers());
    float x = float(X), y = float(Y);
    emit MouseDown(button, shift, x, y);
}

void AnimatedChart::mouseMoveEvent(QMouseEvent* event) {
    if (busy()) return;
    const double X = event->position().x() * kTwips, Y = event->position().y() * kTwips;
    bool over = false;
    // Hot tracking follows the mouse without a button and raises no ItemClick. Over a bar of a
    // selectable chart its column is selected, above the bar in the same slot the selection is
    // cleared, and outside the columns it stays as it was.
    if (hotTracking_) {
        const int column = ColumnAt(X, Y, &over);
        if (column < 0) return;
        if (over && selectable_) {
            if (!mouseBusy_) selectByMouse(column, false);
        } else if (!mouseBusy_) {
            selectByMouse(-1, false);
        }
        mouseBusy_ = false;
        return;
    }
    // Without hot tracking, dragging with the left button selects each new bar it reaches and
    // raises ItemClick, as a press would.
    if (!(event->buttons() & Qt::LeftButton)) return;
    const int column = ColumnAt(X, Y, &over);
    if (column < 0) return;
    if (over && selectable_ && !mouseBusy_) selectByMouse(column, true);
}

void AnimatedChart::mouseReleaseEvent(QMouseEvent* event) {
    // Not held back by busy(), and raised wherever the release falls, so a MouseUp may come
    // without a MouseDown before it.
    int button = vbButton(event->button()), shift = vbShift(event->modifiers());
    float x = float(event->position().x() * kTwips), y = float(event->position().y() * kTwips);
    emit MouseUp(button, shift, x, y);
}

bool AnimatedChart::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    // The slider acts like a button: it toggles on release, and only inside the label, so dragging
    // off before letting go cancels. toggleLegend expects the check inverted already, which the
    // menu does by itself and this path does by hand.
    if (watched == lblSlider) {
        if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton &&
            lblSlider->rect().contains(me->position().toPoint())) {
            mnuViewLegend->setChecked(!mnuViewLegend->isChecked());
            toggleLegend();
        }
        return true;
    }
    if (watched == lblInfo) {
        if (type == QEvent::MouseButtonDblClick) {
            infoDragging_ = false;
            lblInfo->hide();
            infoTag_.clear();
        } else if (type == QEvent::MouseButtonPress) {
            if (me->button() == Qt::LeftButton) {
                // Remembers where inside the label it was gripped. The label does not move along
                // with the mouse; it jumps on release.
                dragOffsetX_ = me->position().x() * kTwips;
                dragOffsetY_ = me->position().y() * kTwips;
                infoDragging_ = true;
                // Set by hand, since setChecked below does not run the menu action's handler.
                infoTag_ = QStringLiteral("Fix");
                mnuAutoMoveInfo->setChecked(false);
            } else {
                mnuMain->popup(me->globalPosition().toPoint());
            }
        } else if (infoDragging_ && me->button() == Qt::LeftButton) {
            infoDragging_ = false;
            // Dropped on the chart's own surface (or on the label's old place): it lands there.
            const QPoint at = mapFromGlobal(me->globalPosition().toPoint());
            // Over another child, such as the legend, the drop is refused and the label stays.
            // Otherwise the grip offset is taken off: gripped 10 pixels in and dropped at 200, its
            // left edge goes to 190.
            QWidget* under = childAt(at);
            if (rect().contains(at) && (under == nullptr || under == lblInfo))
                lblInfo->move(toPixels(at.x() * kTwips - dragOffsetX_, at.y() * kTwips - dragOffsetY_));
        }
        return true;
    }
    if (watched == picLegend || watched == picContainer) {
        if (type == QEvent::MouseButtonPress && me->button() == Qt::RightButton)
            mnuLegend->popup(me->globalPosition().toPoint());
        // Presses of every button are swallowed, so they do not pass to the chart behind, which
        // would take them for a press on a column or open its main menu.
        return type == QEvent::MouseButtonPress;
    }
    // Matched as the label it may be: a label being destroyed is one no more.
    const int entry = int(descriptions_.indexOf(qobject_cast<QLabel*>(watched)));
    // indexOf gives -1 for other objects, and rows kept hidden beyond loadedEntries_ take no
    // clicks.
    if (entry >= 0 && entry < loadedEntries_) {
        if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) entryClicked(entry);
        else if (type == QEvent::MouseButtonPress && me->button() == Qt::RightButton)
            mnuLegend->popup(me->globalPosition().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- save as -----------------------------------------------------------------------------------

void AnimatedChart::saveAs() {
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    request.proposedName = QStringLiteral("ActiveChart.bmp");
    request.filter = QStringLiteral("Windows Bitmap (*.bmp)");
    QString path = Platform::instance().saveFileName(request);
    if (path.isEmpty()) return;
    // A name without a suffix gets one: chart becomes chart.bmp. The format is BMP whatever suffix
    // was typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".bmp");
    // Written beside the target and put in its place only when whole, so a failure keeps the old file.
    QSaveFile file(path);
    // The steps run in order and stop at the first failure; without commit, QSaveFile throws its
    // temporary file away when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || !image_.save(&file, "BMP") || !file.commit()) {
        qCWarning(lcChart) << "could not write the chart picture to" << path << file.errorString();
        showError(QStringLiteral("تعذر حفظ الصورة في الملف") + QLatin1Char('\n') + isolated(path));
    }
}

}  // namespace tirvex
