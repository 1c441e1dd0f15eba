// Qt's own dialogs speak Arabic once the program has loaded Qt's Arabic translations.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/QtTranslations.h"

using namespace tirvex;

namespace {
// One character in the range U+0600 to U+06FF is enough, so text that mixes Arabic with Latin
// letters passes. Empty text gives false.
bool hasArabic(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
    return false;
}
}  // namespace

// Qt Test runs the slots in the order they are declared, within one application. What
// loadsFromQtsFolder installs therefore stays in force for the slots below it, which load nothing
// themselves.
class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    // Must run first: nothing is installed yet.
    void aFolderWithoutTranslationsLoadsNothing() {
        QTemporaryDir empty;
        QVERIFY(!loadQtArabicTranslations(empty.path()));
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    }

    void loadsFromQtsFolder() {
        QVERIFY2(loadQtArabicTranslations(),
                 qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + " holds no qt_ar.qm"));
        // A second call keeps the one translator.
        QVERIFY(loadQtArabicTranslations());
    }

    // Texts of Qt's dialogs, each from a different part of Qt.
    void dialogTextsAreArabic_data() {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::newRow("message box button") << "QPlatformTheme" << "Cancel";
        QTest::newRow("yes button") << "QPlatformTheme" << "&Yes";
        QTest::newRow("print preview title") << "QPrintPreviewDialog" << "Print Preview";
        QTest::newRow("print dialog") << "QPrintDialog" << "Print";
        QTest::newRow("file dialog") << "QFileDialog" << "File &name:";
    }
    void dialogTextsAreArabic() {
        QFETCH(QString, context);
        QFETCH(QString, source);
        // translate() hands back the source text when no translator knows the context and source
        // pair. A missing translation thus comes out in English and fails the check for Arabic.
        const QString text = QCoreApplication::translate(context.toLatin1().constData(), source.toLatin1().constData());
        QVERIFY2(hasArabic(text), qPrintable(context + "/" + source + ": " + text));
    }

    // The preview window carries Qt's Arabic title and the name of the document it shows.
    void previewTitleNamesTheDocument() {
        QPrinter printer;
        printer.setDocName(QStringLiteral("عرض سعر رقم: 0000007"));
        QPrintPreviewDialog dialog(&printer);
        const QString title = dialog.windowTitle();
        QVERIFY2(title.contains(QStringLiteral("عرض سعر رقم: 0000007")), qPrintable(title));
        // The document's name is itself Arabic, so only the part of the title before it is
        // checked; otherwise an untranslated title would pass. The check above has made sure that
        // the name is there to be found.
        QVERIFY2(hasArabic(title.left(title.indexOf(QStringLiteral("عرض")))), qPrintable(title));
    }

    void standardButtonsShowArabic() {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        for (const auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Save}) {
            // button() gives null for a button the box was not built with, so the loop may name
            // only the three flags passed to the constructor.
            const QString text = box.button(which)->text();
            QVERIFY2(hasArabic(text), qPrintable(text));
        }
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qttranslations.moc"
