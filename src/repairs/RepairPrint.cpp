/*
 * Prints a saved repair card as a short ticket or as a full A4 or A5 sheet. The two Print
 * functions pass a Prepare function to show, which opens the preview or reports the failure. A
 * Prepare function reads the card from the database, loads a layout, fills its captions and
 * pictures by control name, and returns it with one data row. Because the card is read again from
 * its id, changes still unsaved in a form do not appear. The control names used here must match
 * those in the layout files.
 */
#include "repairs/RepairPrint.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPainter>

#include "core/Guarded.h"
#include "core/Amount.h"
#include "core/ArabicWords.h"
#include "core/Barcode.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "reports/LayoutFile.h"
#include "reports/ReportEngine.h"
#include "repairs/RepairCard.h"
#include "repairs/RepairStore.h"

Q_LOGGING_CATEGORY(lcRepairPrint, "tirvex.repairs.print")

namespace tirvex {

using namespace reports;

namespace {

const QString kCustomerGone = QStringLiteral("عميل هذه البطاقة لم يعد مسجلاً، من فضلك اختر للبطاقة عميلاً واحفظها");
const QString kDeviceGone = QStringLiteral("نوع جهاز هذه البطاقة لم يعد مسجلاً، من فضلك اختر للبطاقة نوعاً واحفظها");

QString text(const Query& q, int c) { return q.isNull(c) ? QString() : q.toText(c); }
// Takes only the first ten characters, so a time after the day is dropped: yyyy-MM-dd becomes
// yyyy/MM/dd. Text that is no valid date is printed just as it is stored.
QString printedDate(const QString& iso) {
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : iso;
}

// The typed card together with the values that must reach the paper as stored: the raw accessory
// flags and both date texts.
struct StoredCard {
    RepairCard card;
    CardExtras extras;
    QString receive, deliver;
};

// Reads the card twice: once through RepairStore for the typed values and once directly for the
// raw flags. No result means that either read found no row with this id, which ends in
// PrintOutcome::NoRows.
std::optional<StoredCard> readCard(qint64 id) {
    std::optional<RepairCard> card = RepairStore(db()).read(id);
    if (!card) return std::nullopt;
    StoredCard s{*card, {}, {}, {}};
    QStringList columns;
    // The order of this list is the order of the reads below, which use only a running index. A
    // column added or moved here needs the same change there.
    for (const ComponentColumns& c : componentColumns()) columns << QLatin1String(c.flag) << QLatin1String(c.text);
    columns << QStringLiteral("CHAchk") << QStringLiteral("Batchk") << QStringLiteral("CABLEchk")
            << QStringLiteral("MASAchk") << QStringLiteral("InstallWinchk") << QStringLiteral("InstallProgchk")
            << QStringLiteral("InstallWintxt") << QStringLiteral("InstallProgtxt") << QStringLiteral("ReceiveDate")
            << QStringLiteral("DelevaryDate");
    // The flags as stored, not as the form's ticks read them.
    Query q = db().query(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                         QStringLiteral(" FROM Maint WHERE id = ?"));
    q.bind(1, id);
    if (!q.next()) return std::nullopt;
    int i = 0;
    // Each component takes two columns, its flag and then its text: component p sits at 2p and 2p
    // + 1, so Ram, at position 1, is read from columns 2 and 3. The charger flag follows at column
    // 20 and the delivery date ends the row at column 29.
    for (size_t p = 0; p < 10; ++p) {
        s.extras.partFlags[p] = int(q.toInt(i++));
        s.extras.partTexts[p] = text(q, i++);
    }
    s.extras.charger = int(q.toInt(i++));
    s.extras.battery = int(q.toInt(i++));
    s.extras.cable = int(q.toInt(i++));
    s.extras.screws = int(q.toInt(i++));
    s.extras.installWin = int(q.toInt(i++));
    s.extras.installProg = int(q.toInt(i++));
    s.extras.installWinText = text(q, i++);
    s.extras.installProgText = text(q, i++);
    s.receive = text(q, i++);
    s.deliver = text(q, i++);
    return s;
}

// Both printouts carry the card in captions, so the data behind them is a single row with the
// number and the amount.
ReportRows oneRow(const StoredCard& s) {
    ReportRows rows;
    rows.columns = {QStringLiteral("InvNo"), QStringLiteral("Amount")};
    rows.rows.push_back({s.card.InvNo, s.card.Amount.toDouble()});
    return rows;
}

// The warranty text is shared by every card and lives in the row with id 1; a null value prints as
// an empty caption.
QString warranty() {
    const QVariant text = db().scalar(QStringLiteral("SELECT MaintGurantee FROM Gurantee WHERE id = 1"));
    return text.isNull() ? QString() : text.toString();
}

struct CustomerLines {
    QString name, address, city, mobile;
};
CustomerLines customerOf(qint64 id) {
    Query q = db().query(QStringLiteral("SELECT Name, Address, City, Mobile FROM Customers WHERE id = ?"));
    q.bind(1, id);
    // A card whose customer is gone is not printed with blank lines: the exception ends the
    // preparation, with a message asking the user to choose a customer and save.
    if (!q.next()) throw ReportError(kCustomerGone);
    return {text(q, 0), text(q, 1), text(q, 2), text(q, 3)};
}

// Runs the preparation and the preview under the same error handling. An empty result gives NoRows
// without a message here, leaving that to the caller, while an exception is logged, shown to the
// user and returned as Failed.
template <class Prepare>
PrintOutcome show(Prepare&& prepare) {
    try {
        const auto prepared = prepare();
        if (!prepared) return PrintOutcome::NoRows;
        preview(prepared->first, prepared->second);
        return PrintOutcome::Shown;
    } catch (const DbError& e) {
        qCWarning(lcRepairPrint) << e.message() << e.sql();
        showError(e.message());
    } catch (const std::exception& e) {
        qCWarning(lcRepairPrint).noquote() << failureForLog(e);
        showError(failureDescription(e));
    }
    return PrintOutcome::Failed;
}

}  // namespace

// Joins the ticked components and extras into one line, each entry ending in a comma. With Ram
// flagged 1 and the text 8GB, and Other flagged 2 and the text bag, the result is " Ram : 8GB,
// Other : bag,". An empty result makes PrepareRepairCard hide the line and its heading.
QString AccessoriesLine(const CardExtras& e) {
    QString line;
    const auto& columns = componentColumns();
    for (size_t i = 0; i < 10; ++i) {
        // The last component counts at any non-zero value, the others only at 1.
        const bool set = i == 9 ? e.partFlags[i] != 0 : e.partFlags[i] == 1;
        if (!set) continue;
        line += (i == 0 ? QString() : QStringLiteral(" ")) + QLatin1String(columns[i].caption) + QStringLiteral(" : ") +
                e.partTexts[i] + QStringLiteral(",");
    }
    // These four extras have no detail text, and any value other than zero counts as ticked.
    if (e.charger) line += QStringLiteral(" شاحن ,");
    if (e.battery) line += QStringLiteral(" بطارية ,");
    if (e.cable) line += QStringLiteral(" كابل ,");
    if (e.screws) line += QStringLiteral(" ناقص مسامير ,");
    return line;
}

// Unlike the four extras above, a service is listed only when its flag is exactly 1. An empty
// result hides the services line and its heading on the card.
QString ServicesLine(const CardExtras& e) {
    QString line;
    if (e.installWin == 1) line += QStringLiteral("تركيب : ") + e.installWinText + QStringLiteral(",");
    if (e.installProg == 1) line += QStringLiteral(" تحميل : ") + e.installProgText + QStringLiteral(",");
    return line;
}

QImage CardBarcodePicture(const QString& number) {
    QImage picture(481, 121, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QString drawn = number;
    // A number that can't be drawn gives a null image instead of a blank white one.
    if (!DrawBarcode(QStringLiteral("39"), drawn, picture, 2, 60, 20, 20)) return {};
    return picture;
}

// Fills the ticket layout. Id 0 and an id with no stored card both return nothing, before any
// layout is loaded. The customer must still exist, but the device type is not looked up, so a card
// whose type was removed can still get its ticket.
std::optional<std::pair<Layout, ReportRows>> PrepareRepairTicket(qint64 cardId) {
    if (cardId == 0) return std::nullopt;
    const std::optional<StoredCard> s = readCard(cardId);
    if (!s) return std::nullopt;
    Layout l = loadLayout(QStringLiteral("MiniM"));
    const CompanyHeader header = readCompanyHeader(db());
    l.setCaption(QStringLiteral("Label23"), header.tel);
    l.setCaption(QStringLiteral("CustNamelbl"), customerOf(s->card.CustomerId).name);
    l.setCaption(QStringLiteral("InvNo"), s->card.InvNo);
    l.setCaption(QStringLiteral("EnterDatelbl"), printedDate(s->receive));
    l.setCaption(QStringLiteral("RecieveDatelbl"), printedDate(s->deliver));
    l.setCaption(QStringLiteral("Detaillbl"), s->card.Des);
    l.setCaption(QStringLiteral("problemlbl"), s->card.Problem);
    l.setCaption(QStringLiteral("Maintenancelbl"), s->card.Maint);
    l.setCaption(QStringLiteral("Amountlbl"), s->card.Amount.toString());
    l.setCaption(QStringLiteral("Paylbl"), s->card.Pay.toString());
    l.setCaption(QStringLiteral("Remlbl"), s->card.Rem.toString());
    l.setCaption(QStringLiteral("Guranteelbl"), warranty());
    // Without a logo file on disk, the layout's own picture setting is left alone.
    if (QFile::exists(logoPath())) l.setPictureFile(QStringLiteral("LogoImg"), logoPath());
    return std::make_pair(std::move(l), oneRow(*s));
}

// Fills the full sheet, with A4 and A5 sharing most control names, so a caption set outside the a4
// tests belongs in both layouts. Stops without a result for id 0 or an unknown card, and throws
// when the customer or the device type is gone.
std::optional<std::pair<Layout, ReportRows>> PrepareRepairCard(qint64 cardId, const CardPrintOptions& o) {
    if (cardId == 0) return std::nullopt;
    const std::optional<StoredCard> s = readCard(cardId);
    if (!s) return std::nullopt;
    const RepairCard& c = s->card;
    Layout l = loadLayout(o.a4 ? QStringLiteral("MaintRPT") : QStringLiteral("Maint5RPT"));
    const CompanyHeader header = readCompanyHeader(db());
    l.setCaption(QStringLiteral("Label1"), header.company);
    l.setCaption(QStringLiteral("Label9"), header.address);
    l.setCaption(QStringLiteral("Label19"), header.tel);
    l.setCaption(QStringLiteral("TaxNolbl"), header.taxNo);
    const CustomerLines customer = customerOf(c.CustomerId);
    l.setCaption(QStringLiteral("CustNamelbl"), QStringLiteral("العميل : ") + customer.name);
    l.setCaption(QStringLiteral("CustAddresslbl"), QStringLiteral("العنوان : ") + customer.address);
    l.setCaption(QStringLiteral("CustCitylbl"), QStringLiteral("المدينة : ") + customer.city);
    l.setCaption(QStringLiteral("Tellbl"), QStringLiteral("الموبايل  : ") + customer.mobile);
    const QVariant device = db().scalar(QStringLiteral("SELECT Name FROM Devices WHERE id = ?"), {c.Device});
    // The device type is required, while a missing model further down only leaves its caption as
    // the layout has it.
    if (device.isNull()) throw ReportError(kDeviceGone);
    l.setCaption(QStringLiteral("Devlbl"), device.toString());
    l.setCaption(QStringLiteral("SerialNolbl"), c.SerialNo);
    const QVariant model = db().scalar(QStringLiteral("SELECT Name FROM Models WHERE id = ?"), {c.DevModel});
    if (!model.isNull()) l.setCaption(QStringLiteral("Modellbl"), model.toString());
    const int devStatus = int(c.devStatus);
    // The list is indexed only with codes 1 to 3. Code 0 would print the placeholder and 4 would
    // lie past the end of the four entries, so for these the caption stays as the layout has it.
    if (devStatus >= 1 && devStatus <= 3) l.setCaption(QStringLiteral("Statuslbl"), devStatusTexts().at(devStatus));
    // A stored value other than 1 or 2 matches neither test and leaves the layout's caption
    // unchanged.
    if (c.WorkORNo == int(WorkState::Works)) l.setCaption(QStringLiteral("WorkOrNolbl"), QStringLiteral("يعمل"));
    if (c.WorkORNo == int(WorkState::DoesNotWork)) l.setCaption(QStringLiteral("WorkOrNolbl"), QStringLiteral("لا يعمل"));
    l.setCaption(QStringLiteral("CardStatuslbl"), cardStatusPrintText(int(c.cardStatus)));
    l.setCaption(QStringLiteral("BillNolbl"), c.InvNo);
    l.setCaption(QStringLiteral("EnterDatelbl"), printedDate(s->receive));
    l.setCaption(QStringLiteral("RecieveDatelbl"), printedDate(s->deliver));
    l.setCaption(QStringLiteral("Detaillbl"), c.Des);
    l.setCaption(QStringLiteral("problemlbl"), c.Problem);
    l.setCaption(QStringLiteral("Amountlbl"), c.Amount.toString());
    l.setCaption(QStringLiteral("Horoflbl"), AmountInWords(c.Amount.toDouble()));
    l.setCaption(QStringLiteral("Paylbl"), c.Pay.toString());
    l.setCaption(QStringLiteral("Remlbl"), c.Rem.toString());
    l.setCaption(QStringLiteral("Maintenancelbl"), c.Maint);
    l.setCaption(QStringLiteral("Commentlbl"), c.Comment);
    const QString accessories = AccessoriesLine(s->extras);
    // The heading is hidden along with its text, so a card without accessories shows no empty
    // section. The services below follow the same rule.
    l.setVisible(QStringLiteral("Label26"), !accessories.isEmpty());
    l.setVisible(QStringLiteral("DevComlbl"), !accessories.isEmpty());
    l.setCaption(QStringLiteral("DevComlbl"), accessories);
    const QString services = ServicesLine(s->extras);
    l.setVisible(QStringLiteral("Label13"), !services.isEmpty());
    l.setVisible(QStringLiteral("Label22"), !services.isEmpty());
    l.setCaption(QStringLiteral("Label22"), services);
    l.setCaption(QStringLiteral("Guranteelbl"), warranty());
    // The user caption is set for A4 only, and only when a user name is found for the stored
    // employee id.
    if (o.a4) {
        // The user who saved the card last; user names are stored as typed.
        if (const auto user = staffUserName(db(), c.EmployeeId)) l.setCaption(QStringLiteral("Userlbl"), *user);
    }
    if (QFile::exists(logoPath())) l.setPictureFile(QStringLiteral("LogoImg"), logoPath());
    // The tax number caption is always filled above; the option only decides whether it shows.
    l.setVisible(QStringLiteral("TaxNolbl"), o.taxNumber);
    if (o.a4) {
        // The frame and the three notes appear or vanish together, so with the option on, a note
        // left empty still prints its number.
        for (const char* name : {"Shape1", "Note1lbl", "Note2lbl", "Note3lbl"}) l.setVisible(QLatin1String(name), o.notes);
        const char* notes[] = {"Note1lbl", "Note2lbl", "Note3lbl"};
        // The number is put in before the typed text is joined on, so a %1 inside a note stays as
        // typed. Index 0 gives " 1 - " and then the first note; with the option off the captions
        // are emptied as well as hidden.
        for (int i = 0; i < 3; ++i)
            l.setCaption(QLatin1String(notes[i]),
                         o.notes ? QStringLiteral(" %1 - ").arg(i + 1) + o.noteTexts[size_t(i)] : QString());
    }
    // Drawn from the printed card now: a missing or older picture file never stands in for it.
    l.setPicture(QStringLiteral("Image3"), CardBarcodePicture(c.InvNo));
    return std::make_pair(std::move(l), oneRow(*s));
}

// The lambda may capture by reference because show calls it before returning.
PrintOutcome PrintRepairTicket(qint64 cardId) { return show([&] { return PrepareRepairTicket(cardId); }); }

PrintOutcome PrintRepairCard(qint64 cardId, const CardPrintOptions& options) {
    return show([&] { return PrepareRepairCard(cardId, options); });
}

}  // namespace tirvex
