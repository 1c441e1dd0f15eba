#pragma once

// Reads a Windows metafile with libuemf's own record reader and paints what it finds: the filled
// polygon sets in the colour of the brush selected for them. Enough to look at a label's picture
// as a metafile viewer would and to scan its barcode.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstring>
#include <map>

extern "C" {
#include <uwmf.h>
}

namespace tirvex::test {

struct WmfRead {
    bool ok = false;
    QString fault;           // why the file was refused
    int unitsPerInch = 0;    // the placeable header's Inch
    QSize extent;            // the window extent, logical units
    int polygonSets = 0;     // POLYPOLYGON records
    QImage picture;          // painted at the asked resolution, white ground
};

inline WmfRead readWmf(const QString& path, int dpi) {
    WmfRead r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.fault = QStringLiteral("cannot open");
        return r;
    }
    const QByteArray bytes = file.readAll();
    const char* start = bytes.constData();
    const char* limit = start + bytes.size();
    U_WMRPLACEABLE placeable{};
    U_WMRHEADER header{};
    const int headerSize = wmfheader_get(start, limit, &placeable, &header);
    if (headerSize <= 0 || placeable.Key != 0x9AC6CDD7 || placeable.Inch == 0) {
        r.fault = QStringLiteral("no placeable metafile header");
        return r;
    }
    r.unitsPerInch = placeable.Inch;
    const int width = placeable.Dst.right - placeable.Dst.left, height = placeable.Dst.bottom - placeable.Dst.top;
    const double scale = double(dpi) / placeable.Inch;
    r.picture = QImage(int(std::lround(width * scale)), int(std::lround(height * scale)), QImage::Format_RGB32);
    r.picture.fill(Qt::white);
    QPainter painter(&r.picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.scale(scale, scale);

    std::map<int, QColor> brushes;  // object slot: brush colour
    std::map<int, bool> used;
    QColor selected;
    Qt::FillRule rule = Qt::OddEvenFill;
    bool ended = false;
    for (const char* at = start + headerSize; at < limit && !ended;) {
        const size_t size = U_WMRRECSAFE_get(at, limit);
        if (size == 0) {
            r.fault = QStringLiteral("record at %1 runs past the end").arg(at - start);
            return r;
        }
        switch (U_WMRTYPE(at)) {
        case U_WMR_EOF: ended = true; break;
        case U_WMR_SETWINDOWEXT: {
            U_POINT16 extent{};
            U_WMRSETWINDOWEXT_get(at, &extent);
            r.extent = QSize(extent.x, extent.y);
            break;
        }
        case U_WMR_CREATEBRUSHINDIRECT:
        case U_WMR_CREATEPENINDIRECT: {
            // A new object takes the lowest free slot.
            int slot = 0;
            while (used[slot]) ++slot;
            used[slot] = true;
            if (U_WMRTYPE(at) == U_WMR_CREATEBRUSHINDIRECT) {
                const char* raw = nullptr;
                U_WMRCREATEBRUSHINDIRECT_get(at, &raw);
                U_WLOGBRUSH brush{};
                std::memcpy(&brush, raw, sizeof brush);
                brushes[slot] = QColor(brush.Color.Red, brush.Color.Green, brush.Color.Blue);
            }
            break;
        }
        case U_WMR_SELECTOBJECT: {
            uint16_t slot = 0;
            U_WMRSELECTOBJECT_get(at, &slot);
            if (brushes.count(slot)) selected = brushes[slot];
            break;
        }
        case U_WMR_DELETEOBJECT: {
            uint16_t slot = 0;
            U_WMRDELETEOBJECT_get(at, &slot);
            used[slot] = false;
            brushes.erase(slot);
            break;
        }
        case U_WMR_SETPOLYFILLMODE: {
            uint16_t mode = 0;
            U_WMRSETPOLYFILLMODE_get(at, &mode);
            rule = mode == U_WINDING ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        }
        case U_WMR_POLYPOLYGON: {
            uint16_t count = 0;
            const uint16_t* counts = nullptr;
            const char* points = nullptr;
            U_WMRPOLYPOLYGON_get(at, &count, &counts, &points);
            QPainterPath path;
            path.setFillRule(rule);
            for (int k = 0; k < count; ++k) {
                uint16_t n = 0;
                std::memcpy(&n, reinterpret_cast<const char*>(counts) + 2 * k, 2);
                QPolygonF polygon;
                for (int i = 0; i < n; ++i) {
                    U_POINT16 p{};
                    std::memcpy(&p, points, sizeof p);
                    points += sizeof p;
                    polygon << QPointF(p.x, p.y);
                }
                path.addPolygon(polygon);
                path.closeSubpath();
            }
            painter.fillPath(path, selected.isValid() ? selected : QColor(Qt::black));
            ++r.polygonSets;
            break;
        }
        default: break;
        }
        at += size;
    }
    if (!ended) {
        r.fault = QStringLiteral("no end record");
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace tirvex::test
