// Linked by scripts/install-deps against every library the project links, so that a library a
// pkg-config file names but no installed package holds fails before the real build does.
#include <QApplication>
#include <QChart>
#include <QNetworkAccessManager>
#include <QPrinter>
#include <QSvgRenderer>
#include <QTextCodec>
#include <QTest>
#include <benchmark/benchmark.h>
#include <libxml/c14n.h>
#include <openssl/evp.h>
#include <libpq-fe.h>
#include <qrencode.h>
#include <sodium.h>
#include <sqlcipher/sqlite3.h>
#include <uemf.h>
#include <xlsxwriter.h>
#ifdef TIRVEX_TRIAL_ZXING
#include <ZXing/ReadBarcode.h>
#endif
// Last: X11's macros (None, Bool) clash with the headers above.
#include <X11/extensions/XTest.h>

int main(int argc, char **argv)
{
    // Each call names a symbol of one library, so the linker must resolve every one.
    QCoreApplication app(argc, argv);
    QNetworkAccessManager network;
    QSvgRenderer svg;
    QChart chart;
    QPrinter printer;
    QTest::qWait(0);
    benchmark::Initialize(&argc, argv);
    int used = sodium_init() + int(sqlite3_libversion_number() != 0) + int(QRcode_APIVersionString() != nullptr)
               + int(lxw_version() != nullptr) + int(QTextCodec::codecForName("windows-1256") != nullptr)
               + int(U_Utf16leEdit(nullptr, 0, 0) == 0) + int(&XTestFakeKeyEvent != nullptr)
               + int(xmlC14NDocDumpMemory != nullptr) + int(EVP_sha256() != nullptr) + int(PQlibVersion() != 0);
#ifdef TIRVEX_TRIAL_ZXING
    used += int(ZXing::ReadBarcodes(ZXing::ImageView(nullptr, 0, 0, ZXing::ImageFormat::Lum)).empty());
#endif
    return used == 0 ? 1 : 0;
}
