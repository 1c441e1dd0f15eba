/*
 * Checks the label source functions by running them over table rows and comparing the texts and
 * titles they give with literal lists. A case is a LabelSourceBoxes value; run() asks it for a
 * first text, a title and the following texts in the order of a print run, and runs() writes the
 * bytes of a text file case to a new file first. The functions remember the open file and the
 * sequence number between calls, so the order of calls matters. Further tests call them directly
 * for size limits, the first field, shared state and number reading.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include "labels/LabelSource.h"

using namespace tirvex;

// QFETCH and addColumn carry the boxes in a QVariant, which needs this declaration. It must stand
// outside every namespace, hence the full name.
Q_DECLARE_METATYPE(tirvex::LabelSourceBoxes)

namespace {

using Labels = QList<QPair<QString, QString>>;  // barcode text, title

// A run as the sheet printer makes it: the first text (with its title), then the next ones until
// the source gives an empty text. Stops after 50 in case the source never ends.
Labels run(const LabelSourceBoxes& boxes, bool hasTitle) {
    Labels labels;
    // The text has to be asked for before the title. With the file open the title call reads the
    // line after it, so "111, Pen" gives the pair 111 and Pen; called first, it would open the
    // file and return 111 as the title.
    QString text = FirstLabelText(boxes);
    QString title = hasTitle ? ResetLabelSource(boxes) : QString();
    // The first pair is kept even when its text is empty, so a source with nothing to give still
    // yields one empty label, as the cases expecting texts({""}) show.
    labels.append({text, title});
    while (labels.size() < 50) {
        text = NextLabelText(boxes);
        // Tested before the title is read: an empty text ends the run, while an empty title is
        // stored and the run goes on.
        if (text.isEmpty()) break;
        labels.append({text, hasTitle ? NextLabelLine(boxes) : QString()});
    }
    return labels;
}

Labels texts(const QStringList& list) {
    Labels labels;
    for (const QString& t : list) labels.append({t, QString()});
    return labels;
}

// The two default texts are placeholders that count as an empty box, so cases which leave them
// expect bare numbers. The match is exact: "(Prefix)" and "(sufix) " are printed as typed.
LabelSourceBoxes sequence(const QString& start, const QString& end, const QString& prefix = QStringLiteral("(prefix)"),
                          const QString& suffix = QStringLiteral("(sufix)")) {
    LabelSourceBoxes b;
    b.kind = LabelSourceKind::Sequence;
    b.Text2 = start;
    b.Text3 = end;
    b.Text7 = prefix;
    b.Text8 = suffix;
    return b;
}

}  // namespace

class LabelSourcesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // The counter gives a new name on each call, so a file that the label functions may still hold
    // open is not overwritten. The bytes are flushed when f closes on return, before a caller
    // reads them.
    QString file(const QByteArray& bytes) {
        static int n = 0;
        const QString path = dir.filePath(QStringLiteral("labels%1.txt").arg(++n));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    LabelSourceBoxes fileSource(const QString& path) {
        LabelSourceBoxes b;
        b.kind = LabelSourceKind::TextFile;
        b.Text4 = path;
        return b;
    }

private slots:
    // QTest calls this before each data row too, so a file or number left over from one row does
    // not reach the next.
    void init() { ResetLabelTexts(); }

    void runs_data() {
        QTest::addColumn<LabelSourceBoxes>("boxes");
        QTest::addColumn<QByteArray>("fileBytes");  // written to the label file when not empty
        QTest::addColumn<bool>("hasTitle");
        QTest::addColumn<Labels>("expected");

        const auto add = [](const char* name, LabelSourceBoxes b, QByteArray bytes, bool title, Labels expected) {
            QTest::newRow(name) << b << bytes << title << expected;
        };
        QStringList ten;
        for (int i = 1; i <= 10; ++i) ten << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        add("001 to 010: ten labels, zeros kept", sequence("001", "010"), {}, false, texts(ten));
        QStringList twelve;
        for (int i = 1; i <= 12; ++i) twelve << QString::number(i);
        add("1 to 12: no zeros added", sequence("1", "12"), {}, false, texts(twelve));
        add("0 to 3", sequence("0", "3"), {}, false, texts({"0", "1", "2", "3"}));
        add("0099 to 0101: the width of the start", sequence("0099", "0101"), {}, false, texts({"0099", "0100", "0101"}));
        add("5 to 3: the start alone", sequence("5", "3"), {}, false, texts({"5"}));
        // The first label is the start box as typed; the following ones count on from its numeric
        // value. "12abc" counts as 12, so 13 and 14 follow without the letters.
        add("12abc to 14: the start as typed", sequence("12abc", "14"), {}, false, texts({"12abc", "13", "14"}));
        add("a blank before the start stays on the first label", sequence(" 7", "9"), {}, false, texts({" 7", "8", "9"}));
        add("prefix and suffix", sequence("07", "09", "A-", "/X"), {}, false, texts({"A-07/X", "A-08/X", "A-09/X"}));
        add("the placeholder in other capitals is a prefix", sequence("1", "2", "(Prefix)"), {}, false,
            texts({"(Prefix)1", "(Prefix)2"}));
        add("the placeholder with a blank is a suffix", sequence("1", "1", "(prefix)", "(sufix) "), {}, false,
            texts({"1(sufix) "}));
        // Counting adds 1 and keeps the fraction: .5, then 1.5, and 2.5 would pass the end at 2.
        add("a decimal start", sequence(".5", "2"), {}, false, texts({".5", "1.5"}));

        LabelSourceBoxes fixed;
        fixed.kind = LabelSourceKind::FixedText;
        fixed.Text1 = QStringLiteral("ABC-1");
        add("the fixed text once", fixed, {}, false, texts({"ABC-1"}));
        add("the fixed text with has title: no title", fixed, {}, true, {{"ABC-1", ""}});
        add("no source selected", LabelSourceBoxes{}, {}, false, texts({""}));

        // The path is left empty in the file cases, because runs() fills it in once it has written
        // the bytes.
        add("an empty line ends the file", fileSource({}), "A\r\nB\r\n\r\nC\r\n", false, texts({"A", "B"}));
        add("line feeds and lone carriage returns end lines", fileSource({}), "A\nB\rC", false, texts({"A", "B", "C"}));
        add("lines as they stand, blanks kept", fileSource({}), " A \r\nB", false, texts({" A ", "B"}));
        add("has title: pairs of lines", fileSource({}), "111\r\nPen\r\n222\r\nInk\r\n", true,
            {{"111", "Pen"}, {"222", "Ink"}});
        add("has title: an empty title does not end the run", fileSource({}), "111\r\n\r\n222\r\nInk", true,
            {{"111", ""}, {"222", "Ink"}});
        add("an empty file", fileSource({}), QByteArray(), false, texts({""}));
        add("UTF-8", fileSource({}), QStringLiteral("قلم\nحبر").toUtf8(), false, texts({"قلم", "حبر"}));
        add("windows-1256", fileSource({}), QTextCodec::codecForName("windows-1256")->fromUnicode(QStringLiteral("قلم\r\nحبر")),
            false, texts({"قلم", "حبر"}));
    }
    void runs() {
        QFETCH(LabelSourceBoxes, boxes);
        QFETCH(QByteArray, fileBytes);
        QFETCH(bool, hasTitle);
        QFETCH(Labels, expected);
        // The kind decides here, not the bytes: the empty file case also needs a real file, of
        // length zero, or it would test a missing path instead.
        if (boxes.kind == LabelSourceKind::TextFile) boxes.Text4 = file(fileBytes);
        QCOMPARE(run(boxes, hasTitle), expected);
        // A second run starts again from the start.
        QCOMPARE(run(boxes, hasTitle), expected);
    }

    void missingOrOversizedFilesGiveEmptyText_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("no path") << QString();
        QTest::newRow("a wrong path") << QStringLiteral("/no/such/folder/labels.txt");
        QTest::newRow("a folder") << QStringLiteral("/tmp");
        QTest::newRow("beyond the size limit") << QStringLiteral("big");
    }
    void missingOrOversizedFilesGiveEmptyText() {
        QFETCH(QString, path);
        // "big" is a marker, not a path. The file is made here, one byte over the limit, so the
        // smallest refused size is what gets tested.
        if (path == u"big") path = file(QByteArray(kLabelFileMaxBytes + 1, 'A'));
        const LabelSourceBoxes b = fileSource(path);
        QCOMPARE(FirstLabelText(b), QString());
        QCOMPARE(ResetLabelSource(b), QString());
        QCOMPARE(NextLabelText(b), QString());
        QCOMPARE(NextLabelLine(b), QString());
    }

    void longLinesAreCut() {
        const LabelSourceBoxes b = fileSource(file(QByteArray(5000, '7') + "\r\nB"));
        // The rest of the long line is dropped: the next text is "B", not the remaining sevens.
        QCOMPARE(FirstLabelText(b), QString(kLabelLineMaxChars, u'7'));
        QCOMPARE(NextLabelText(b), QStringLiteral("B"));
    }

    // The designer's look at a file's first field shares nothing with the open label file.
    void firstFieldReadLeavesTheRunAlone() {
        const QString path = file("\"A1\",x\r\nB2, y\r\nC3\r\n");
        const LabelSourceBoxes b = fileSource(path);
        QCOMPARE(FirstLabelText(b), QStringLiteral("\"A1\",x"));
        QString field;
        QVERIFY(ReadFirstLabelField(path, field));
        QCOMPARE(field, QStringLiteral("A1"));
        // The run goes on at the second line although the same file was read from its start in
        // between, and the quotes removed for the field were kept in the label text.
        QCOMPARE(NextLabelText(b), QStringLiteral("B2, y"));
        QVERIFY(ReadFirstLabelField(file(" 12 , 3"), field));
        QCOMPARE(field, QStringLiteral("12"));
        QVERIFY(!ReadFirstLabelField(QStringLiteral("/no/such/file"), field));
    }

    // Choosing another source keeps the file open; the sequence number is one for the program.
    void stateIsShared() {
        const LabelSourceBoxes f = fileSource(file("A\nB\nC\n"));
        QCOMPARE(FirstLabelText(f), QStringLiteral("A"));
        const LabelSourceBoxes s = sequence("1", "5");
        QCOMPARE(FirstLabelText(s), QStringLiteral("1"));
        QCOMPARE(NextLabelText(s), QStringLiteral("2"));
        QCOMPARE(NextLabelText(f), QStringLiteral("B"));
        QCOMPARE(NextLabelText(s), QStringLiteral("3"));
        QCOMPARE(NextLabelText(f), QStringLiteral("C"));
        // The call that finds no more lines also lets go of the file, which is why the title read
        // below starts again at "A".
        QCOMPARE(NextLabelText(f), QString());
        // Without a file open, the title read opens the file at its first line.
        QCOMPARE(ResetLabelSource(f), QStringLiteral("A"));
    }

    void labelNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("12abc") << "12abc" << 12.0;
        QTest::newRow("a comma stops") << "1,000" << 1.0;
        QTest::newRow("empty") << "" << 0.0;
        // Blanks and tabs are skipped wherever they stand, so the digits close up to 123, whereas
        // other characters that do not fit a number end the reading.
        QTest::newRow("blanks anywhere") << " 1 2\t3" << 123.0;
        QTest::newRow("sign and point") << "-.5x" << -0.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("an exponent without digits") << "2e" << 2.0;
        // The prefix sets the base: 1F is 16 + 15 = 31, and octal 17 below is 8 + 7 = 15.
        QTest::newRow("hexadecimal") << "&H1F" << 31.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("letters first") << "abc" << 0.0;
    }
    void labelNumbers() {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(LabelNumber(text), number);
    }
};

QTEST_GUILESS_MAIN(LabelSourcesTest)
#include "test_label_sources.moc"
