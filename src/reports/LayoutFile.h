#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "reports/Layout.h"

namespace tirvex::reports {

// A printout's design is a data file: one JSON file a layout, named after it
// ("Inventory_RPT.json"), in the layouts/ folder of the module that prints it. The module's
// CMakeLists calls tirvex_add_layouts(), which compiles the folder in as the resource folder
// ":/layouts"; the engine reads the files from there. Twips throughout.
//
// The file at a glance (every key but "name" may be left out):
//   "name", "title", "paper" ("A4", "A5", "roll80", or "custom" with "customPaperMm": [w, h]),
//   "landscape", "width", "margins": [left, top, right, bottom];
//   "letterhead": the first controls of the report header (Section4): pictures, company lines,
//       title, print date and time, each at its own place under its own name;
//   "columns": one row of headings in the page header (Section2) over the cells of the detail
//       (Section1); a heading and its cell share the column's "at": [left, width];
//   "listFooter": the page footer (Section3) of the printed lists: user, brand and page numbers;
//   "sections": by designer name, a section's "height", "back" colour and further "controls".
//
// A control is one object whose kind key carries its name:
//   {"label": "Label17", "caption": "التوقيع", "at": [1800, 100, 1200, 300], "style": "10 bold"}
// Kinds: label, field ("column", "format"), image ("fit": zoom, stretch, clip), line ("from",
// "to": [x, y], "width"), box ("fill", "radius"), printDate and printTime ("format"), pageNumber,
// pageCount; and the parts the print pattern fills: company, address, tel, taxNo and user
// (labels) and logo (an image). Any control may be "hidden" as designed.
// A style is a few words: a point size, bold, italic, underline, left / centre / right,
// top / bottom, grow (wraps at words and lets its band grow), whole (any text too wide is drawn
// smaller, down to 6 points, as a figure always is; a name then takes two lines and "…"). Unsaid:
// 9 points, right, middle.

// Builds the layout a file describes. Throws ReportError naming `source` and the fault for
// anything it does not know: a key, a kind, a style word, a name used twice, a value of the
// wrong shape.
Layout parseLayout(const QByteArray& json, const QString& source);

// The layout file compiled in under `name`, read once and copied for every print (so nothing one
// print sets carries over to the next). Throws ReportError when there is none or it is faulty.
Layout loadLayout(const QString& name);

// The names of every layout file compiled in, in name order.
QStringList layoutNames();

}  // namespace tirvex::reports
