// Makes a program folder holding a large shop's database, for benchmarks and for trying the program.
//   generate_shop <folder> [products] [sales invoices]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include "ShopGenerator.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: generate_shop <folder> [products] [sales invoices]\n";
        return 2;
    }
    tirvex::bench::ShopSize size;
    if (args.size() > 2) size.products = args[2].toInt();
    if (args.size() > 3) size.salesInvoices = args[3].toInt();
    QElapsedTimer timer;
    timer.start();
    try {
        const QString path = tirvex::bench::makeShopFolder(args[1], size);
        QTextStream(stdout) << path << ": " << QFileInfo(path).size() / (1024 * 1024) << " MB in " << timer.elapsed()
                            << " ms\n";
    } catch (const std::exception& e) {
        QTextStream(stderr) << e.what() << "\n";
        return 1;
    }
    return 0;
}
