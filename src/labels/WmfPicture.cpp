/*
 * Writes a picture as a placeable metafile in two stages. The caller first paints on a device
 * whose engine turns fills, outlines and text into coloured polygons in device pixels, with
 * transform and clip already applied. WriteWmfPicture then scales those polygons to the file's
 * units and writes a group of records for each shape. Shapes keep the order they were drawn in, so
 * a later one covers an earlier one.
 */
#include "labels/WmfPicture.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" {
#include <uwmf.h>
}

Q_LOGGING_CATEGORY(lcWmf, "tirvex.labels.wmf")

namespace tirvex {

namespace {

// Logical units an inch: the format's usual twips, fine enough for the text's curves.
constexpr int kUnitsPerInch = 1440;

// The polygons of one shape are filled together under one rule, which is what keeps a hole, such
// as the inside of a letter, open.
struct FilledShape {
    QColor colour;
    Qt::FillRule rule = Qt::WindingFill;
    QList<QPolygonF> polygons;  // device pixels
};

// Collects what the painter draws as filled shapes in device pixels.
class ShapeEngine : public QPaintEngine {
public:
    // Claiming every feature makes QPainter hand over paths and state as they are instead of
    // emulating what is lacking, so add() has to apply the transform and clip itself.
    ShapeEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    std::vector<FilledShape> shapes;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the parts flagged as changed are copied; the rest stay valid from earlier calls. The
    // clip is converted to device pixels here, so a later change of transform does not move it.
    void updateState(const QPaintEngineState& state) override {
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & DirtyTransform) transform_ = state.transform();
        if (flags & DirtyPen) pen_ = state.pen();
        if (flags & DirtyBrush) brush_ = state.brush();
        if (flags & DirtyBrushOrigin) origin_ = state.brushOrigin();
        if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
            clipOn_ = state.isClipEnabled() && state.clipOperation() != Qt::NoClip;
            if (clipOn_) clip_ = painter()->clipPath() * painter()->deviceTransform();
        }
    }

    // One path can yield two shapes. The fill is added before the outline so that the outline lies
    // on top.
    void drawPath(const QPainterPath& path) override {
        if (brush_.style() != Qt::NoBrush) add(path, brush_.color());
        if (pen_.style() != Qt::NoPen) {
            QPainterPathStroker stroker(pen_);
            // A cosmetic pen keeps its width in device pixels, but the stroke is made before the
            // transform is applied, so the width is divided by the scale. Width 0 at scale 4 gives
            // 1 / 4 = 0.25, which maps back to one pixel.
            if (pen_.isCosmetic()) stroker.setWidth(std::max(1.0, pen_.widthF()) / scaleOf(transform_));
            add(stroker.createStroke(path), pen_.color());
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPainterPath path;
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode != PolylineMode) path.closeSubpath();
        // An open line must not be filled, and drawPath reads brush_, so the brush is taken away
        // for this call and put back afterwards.
        const QBrush kept = brush_;
        if (mode == PolylineMode) brush_ = Qt::NoBrush;
        drawPath(path);
        brush_ = kept;
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            drawPath(path);
        }
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        QPainterPath path;
        // A new path fills by the odd-even rule, under which overlapping parts of glyphs would
        // turn into holes.
        path.setFillRule(Qt::WindingFill);
        path.addText(at, item.font(), item.text());
        add(path, pen_.color());
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override {
        qCInfo(lcWmf) << "a pixmap at" << r << "is left out of the metafile";
    }

private:
    // The square root of the area factor serves as a mean scale: stretching by 4 and by 9 gives 6.
    // A transform that flattens everything counts as 1, so callers can divide by the result.
    static double scaleOf(const QTransform& t) {
        const double s = std::sqrt(std::abs(t.determinant()));
        return s > 0 ? s : 1;
    }
    void add(const QPainterPath& path, const QColor& colour) {
        QPainterPath onDevice = transform_.map(path);
        // The clip is in device pixels, so it can only be applied after the path has been mapped.
        // A shape clipped away entirely leaves no polygons and is not stored.
        if (clipOn_) onDevice = onDevice.intersected(clip_);
        FilledShape shape;
        shape.colour = colour;
        shape.rule = path.fillRule();
        shape.polygons = onDevice.toSubpathPolygons();
        if (!shape.polygons.isEmpty()) shapes.push_back(std::move(shape));
    }

    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    QPointF origin_;
    bool clipOn_ = false;
    QPainterPath clip_;
};

// A paint device without pixels: it answers QPainter's questions about size and resolution, from
// which point-sized fonts get their pixel size, and passes the drawing to its engine.
class ShapeDevice : public QPaintDevice {
public:
    ShapeDevice(const QSize& pixels, int dpi) : pixels_(pixels), dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    ShapeEngine& engine() const { return engine_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return pixels_.width();
        case PdmHeight: return pixels_.height();
        case PdmWidthMM: return int(std::lround(pixels_.width() * 25.4 / dpi_));
        case PdmHeightMM: return int(std::lround(pixels_.height() * 25.4 / dpi_));
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 24;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi_;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize pixels_;
    int dpi_;
    // Mutable because paintEngine() is const in QPaintDevice but has to return an engine that can
    // be changed.
    mutable ShapeEngine engine_;
};

// The track and the handle table of one file, freed however the writing ends.
struct MetafileTrack {
    WMFTRACK* track = nullptr;
    WMFHANDLES* handles = nullptr;
    // Both pointers start as null, so an early return frees just what had been created by then.
    ~MetafileTrack() {
        if (track) wmf_free(&track);
        if (handles) wmf_htable_free(&handles);
    }
    // A record that could not be built arrives as null and counts as a failure. The final 1 makes
    // wmf_append free the record, so callers must not free it themselves.
    bool add(char* record) { return record && wmf_append(reinterpret_cast<U_METARECORD*>(record), track, 1) == 0; }
};

}  // namespace

bool WriteWmfPicture(const QString& path, const QSize& pixels, int dpi, const std::function<void(QPainter&)>& paint) {
    if (pixels.isEmpty() || dpi <= 0) return false;
    const double unit = double(kUnitsPerInch) / dpi;
    const double widthUnits = pixels.width() * unit, heightUnits = pixels.height() * unit;
    // Coordinates are signed 16-bit numbers, so a side may be about 22.7 inches at most. At 300
    // dots per inch a pixel is 4.8 units: 6000 pixels give 28800 and pass, 7000 give 33600 and are
    // refused.
    if (widthUnits > 32767 || heightUnits > 32767) return false;

    ShapeDevice device(pixels, dpi);
    {
        // The inner block ends the painter before the collected shapes are read.
        QPainter painter(&device);
        paint(painter);
    }

    MetafileTrack file;
    const QByteArray name = QFile::encodeName(path);
    if (wmf_start(name.constData(), 64 * 1024, 64 * 1024, &file.track) != 0 ||
        wmf_htable_create(64, 64, &file.handles) != 0)
        return false;
    U_PAIRF* inches = U_PAIRF_set(float(pixels.width()) / dpi, float(pixels.height()) / dpi);
    char* header = U_WMRHEADER_set(inches, kUnitsPerInch);
    free(inches);
    if (!header || wmf_header_append(reinterpret_cast<U_METARECORD*>(header), file.track, 1) != 0) return false;
    const auto point = [unit](const QPointF& p) {
        return point16_set(int16_t(std::lround(p.x() * unit)), int16_t(std::lround(p.y() * unit)));
    };
    // With the window extent set to the whole picture and anisotropic mapping, a viewer can
    // stretch the picture to any rectangle. These records must precede the polygons they apply to.
    if (!file.add(U_WMRSETWINDOWEXT_set(point(QPointF(pixels.width(), pixels.height())))) ||
        !file.add(U_WMRSETWINDOWORG_set(point16_set(0, 0))) || !file.add(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC)) ||
        !file.add(U_WMRSETBKMODE_set(U_TRANSPARENT)))
        return false;

    // Outlines are the shapes' own edges: no pen draws around them.
    U_PEN none{};
    none.Style = U_PS_NULL;
    uint32_t pen = 0;
    // The empty pen stays selected for all the shapes and is deleted only after the last one.
    if (!file.add(wcreatepenindirect_set(&pen, file.handles, none)) || !file.add(wselectobject_set(pen, file.handles)))
        return false;

    for (const FilledShape& shape : device.engine().shapes) {
        // Counts and points must stay in step, as the record tells the polygons apart by the
        // counts alone. A point takes two words and a count one, so four polygons of five points
        // need 20 * 2 + 4 = 44 words.
        std::vector<uint16_t> counts;
        std::vector<U_POINT16> points;
        for (const QPolygonF& polygon : shape.polygons) {
            // Fewer than three points enclose no area; both the count and the points are skipped.
            if (polygon.size() < 3) continue;
            counts.push_back(uint16_t(polygon.size()));
            for (const QPointF& p : polygon) points.push_back(point(p));
        }
        if (counts.empty()) continue;
        // One record holds at most 32767 words; a larger shape would need splitting.
        if (points.size() * 2 + counts.size() > 32000) return false;
        U_WLOGBRUSH fill{};
        fill.Style = U_BS_SOLID;
        fill.Color = colorref3_set(uint8_t(shape.colour.red()), uint8_t(shape.colour.green()),
                                   uint8_t(shape.colour.blue()));
        uint32_t brush = 0;
        // The order matters: creating the brush sets the handle that the next call selects, and
        // the polygons use the brush and fill mode in force. Deleting the brush frees its place in
        // the handle table for the next shape.
        if (!file.add(wcreatebrushindirect_set(&brush, file.handles, fill)) ||
            !file.add(wselectobject_set(brush, file.handles)) ||
            !file.add(U_WMRSETPOLYFILLMODE_set(shape.rule == Qt::OddEvenFill ? U_ALTERNATE : U_WINDING)) ||
            !file.add(U_WMRPOLYPOLYGON_set(uint16_t(counts.size()), counts.data(), points.data())) ||
            !file.add(wdeleteobject_set(&brush, file.handles)))
            return false;
    }
    if (!file.add(wdeleteobject_set(&pen, file.handles)) || !file.add(U_WMREOF_set())) return false;
    // The records are gathered in memory and written out here, so a full disk shows up at this
    // call.
    if (wmf_finish(file.track) != 0) {
        qCWarning(lcWmf) << "cannot write" << path;
        return false;
    }
    return true;
}

}  // namespace tirvex
