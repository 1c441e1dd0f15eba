#include "labels/LabelForms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariantList>
#include <QVariantMap>

#include "catalogue/ProductsFrm.h"
#include "core/Session.h"
#include "labels/Form1.h"
#include "labels/frmPrint.h"
#include "mainwindow/Commands.h"
#include "purchases/ReceivedLabels.h"

namespace tirvex {

void PrintLabelJobs(const QVariant& jobs) {
    session().AutoLabelPrint = true;
    for (const QVariant& entry : jobs.toList()) {
        const QVariantMap job = entry.toMap();
        // Every step's failure is passed over and the next label still prints, but for a printer
        // that cannot print: its message came once, and every later label would repeat it.
        bool printerFailed = false;
        try {
            Form1& designer = forms().form<Form1>();
            designer.hide();
            forms().show(&designer, ShowMode::Window);
            designer.Text1->setText(job.value(QStringLiteral("Text1")).toString());
            designer.Text9->setText(job.value(QStringLiteral("Text9")).toString());
            const QString font = job.value(QStringLiteral("FontName")).toString();
            const int listed = designer.Combo2->findText(font);
            if (listed >= 0) designer.Combo2->setCurrentIndex(listed);
            designer.Combo3->setCurrentText(job.value(QStringLiteral("FontSize")).toString());
            designer.Combo2_Click();
            // A font the system lacks gives way to an installed one that carries Arabic.
            if (listed < 0 && !font.isEmpty()) designer.BarcodeX1.fontName = font;
            designer.mnuPrint_Click();
            if (auto* sheet = forms().loaded<frmPrint>()) printerFailed = !sheet->OKButton_Click() && sheet->printerFailed();
            forms().unload<frmPrint>();
            forms().unload<Form1>();
        } catch (...) {
        }
        if (printerFailed) break;
    }
}

void registerLabelForms() {
    ProductsFrm::links().labelDesigner = [](const QString& barcode, const QString& name, const QString& price) {
        Form1& designer = forms().form<Form1>();
        designer.openFor(barcode, name, price);
        forms().show(&designer, ShowMode::Modal);
    };
    registerNamedCommand(kLabelPrintCommand, [](const QVariant& jobs) { PrintLabelJobs(jobs); });
}

}  // namespace tirvex
