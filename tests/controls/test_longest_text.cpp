// A label that the program fills while it runs keeps its designed box where its longest text fits,
// and grows only as much as that text needs, from the side its text stands on, so the text stays
// where the design drew it.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

#include "controls/LongestText.h"

using namespace tirvex;

class TestLongestText : public QObject {
    Q_OBJECT

private slots:
    void growsFromItsTextsSide_data() {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("designWidth");
        QTest::addColumn<QString>("longest");
        QTest::addColumn<QString>("kept");  // "box", "left", "right" or "centre"
        const QString amount = kLargestAmountText;
        const QString error = QStringLiteral("invalid username or password");
        QTest::newRow("fits: the design's box") << int(Qt::AlignCenter) << int(Qt::LeftToRight) << 300 << error << "box";
        QTest::newRow("centred: grows about its centre") << int(Qt::AlignCenter) << int(Qt::LeftToRight) << 40 << error
                                                         << "centre";
        QTest::newRow("right, absolute: keeps its right edge")
            << int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter) << int(Qt::LeftToRight) << 20 << amount << "right";
        QTest::newRow("leading on a right-to-left form: keeps its right edge")
            << int(Qt::AlignLeading | Qt::AlignVCenter) << int(Qt::RightToLeft) << 20 << amount << "right";
        QTest::newRow("left: keeps its left edge") << int(Qt::AlignLeft | Qt::AlignAbsolute) << int(Qt::RightToLeft) << 20
                                                   << amount << "left";
    }
    void growsFromItsTextsSide() {
        QFETCH(int, alignment);
        QFETCH(int, direction);
        QFETCH(int, designWidth);
        QFETCH(QString, longest);
        QFETCH(QString, kept);
        QWidget form;
        form.resize(800, 200);
        form.setLayoutDirection(Qt::LayoutDirection(direction));
        auto* label = new QLabel(QStringLiteral("0"), &form);
        label->setAlignment(Qt::Alignment(alignment));
        const QRect design(300, 50, designWidth, 20);
        label->setGeometry(design);
        holdLongestText(label, longest);
        QCOMPARE(declaredLongestText(label), longest);
        const QRect now = label->geometry();
        QCOMPARE(now.top(), design.top());
        QCOMPARE(now.height(), design.height());
        const int needed = label->fontMetrics().horizontalAdvance(longest);
        QVERIFY2(now.width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(now.width()).arg(needed)));
        if (kept == QLatin1String("box")) QCOMPARE(now, design);
        if (kept == QLatin1String("left")) QCOMPARE(now.left(), design.left());
        if (kept == QLatin1String("right")) QCOMPARE(now.right(), design.right());
        if (kept == QLatin1String("centre")) QVERIFY(std::abs(now.center().x() - design.center().x()) <= 1);
        // Just enough: no more than the text and a pixel of rounding.
        if (kept != QLatin1String("box")) QVERIFY2(now.width() <= needed + 1, qPrintable(QString::number(now.width())));
        // The window test fills the label with it: the text reads whole.
        label->setText(longest);
        QVERIFY(label->contentsRect().width() >= needed);
    }

    // The amount and its text are the same figure, as the forms write it.
    void largestAmountReadsAsItsText() { QCOMPARE(kLargestAmount.toString(), kLargestAmountText); }

    // A layout that places the label later never gives it less than its longest text.
    void layoutGivesNoLess() {
        QWidget form;
        auto* row = new QHBoxLayout(&form);
        auto* label = new QLabel(QStringLiteral("0.00"), &form);
        holdLongestText(label, kLargestAmountText);
        row->addWidget(label);
        row->addWidget(new QLabel(QString(200, u'x'), &form), 1);
        form.resize(10, 40);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(kLargestAmountText));
    }
};

QTEST_MAIN(TestLongestText)
#include "test_longest_text.moc"
