/*
 * Spells out by hand the HTML of the scrolling key-figures page, so that what the program writes
 * can be compared with text built apart from it. expectedKeyFiguresPage strings ten tickerItem
 * pieces between a fixed head and tail, and cp1256 turns such text into Arabic code page bytes
 * through iconv.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "Tools.h"

namespace tirvex::test {

// Text in the desktop's Arabic code page, converted by a tool we did not write.
inline QByteArray cp1256(const QString& text) {
    // Only the output is passed on, so when iconv fails the result is whatever it had written by
    // then, possibly nothing.
    return runTool(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                             QStringLiteral("CP1256")},
                   text.toUtf8())
        .out;
}

inline const QString kNbsp10 = QStringLiteral("&nbsp;").repeated(10);

// One coloured item of the ticker page, written out by hand.
inline QString tickerItem(const QString& colour, const QString& label, const QString& value, bool gap, bool arrow) {
    // The colour comes without its "#", and label and value go in unescaped. With both flags set
    // the order is label, three spaces, value, ten spaces, arrow picture, five spaces.
    return QStringLiteral("<font face='tahoma' size=2 color=#") + colour + u'>' + label +
           (gap ? QStringLiteral("&nbsp;").repeated(3) : QString()) + value + kNbsp10 +
           (arrow ? QStringLiteral("<img src='ar.bmp'></img>") + QStringLiteral("&nbsp;").repeated(5) +
                        QStringLiteral("</font>")
                  : QStringLiteral("</font>"));
}

// The key-figures page as the main window's ticker writes it, for the ten shown values.
inline QString expectedKeyFiguresPage(const QStringList& v) {
    // Needs at least ten values, already formatted. Only the first three items have the gap, and
    // the arrow follows every second item (v[1], v[3] up to v[9]). The closing line break counts
    // in an exact comparison.
    return QStringLiteral("<html><body topmargin=9 leftmargin=0 bgcolor=Black><b>"
                          "<marquee direction=Right scrolldelay=95>") +
           tickerItem("80BF1C", QStringLiteral("اجمالي عدد العملاء = "), v[0], true, false) +
           tickerItem("FF7E5E", QStringLiteral("اجمالي رصيد العملاء = "), v[1], true, true) +
           tickerItem("FF931F", QStringLiteral("اجمالي عدد الأصناف = "), v[2], true, false) +
           tickerItem("EEEEEE", QStringLiteral("قيمة المخزون حاليا = "), v[3], false, true) +
           tickerItem("FF931F", QStringLiteral("اجمالي المبيعات في الشهر الحالي = "), v[4], false, false) +
           tickerItem("80BF1C", QStringLiteral("اجمالي المبيعات في السنة الحالية = "), v[5], false, true) +
           tickerItem("FF931F", QStringLiteral("عدد الشيكات المستحقة للشركة = "), v[6], false, false) +
           tickerItem("EEEEEE", QStringLiteral("اجمالي الشيكات المستحقة للشركة = "), v[7], false, true) +
           tickerItem("FF931F", QStringLiteral("عدد الشيكات المستحقة على الشركة = "), v[8], false, false) +
           tickerItem("EEEEEE", QStringLiteral("اجمالي الشيكات المستحقة على الشركة = "), v[9], false, true) +
           QStringLiteral("</marquee></b></body></html>\r\n");
}

}  // namespace tirvex::test
