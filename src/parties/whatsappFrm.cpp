/*
 * Collects WhatsApp recipients in a tick list, takes a message and sends it to the ticked rows one
 * by one through the desktop program. The fill buttons turn customers into rows by way of addRow;
 * ticking a row leads to recount, which keeps chosenCount_, and cmdSend_Click refuses to start
 * while that is 0. Form_Load has to run before the form is used, since it sets up the list columns
 * and the customer box. Code that changes the list itself blocks the list's signals and leaves the
 * count right on its own. Sending drives another program's window by keystrokes, so its order and
 * waits matter.
 */
#include "parties/whatsappFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <QTreeWidget>
#include <stdexcept>

#include "controls/FormBehaviour.h"
#include "controls/ListPick.h"
#include "controls/LongestText.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "database/Database.h"
#include "core/Guarded.h"
#include "core/Platform.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "parties/CustomerLists.h"
#include "parties/MessengerDriver.h"
#include "parties/WhatsAppRecipients.h"

namespace tirvex {

namespace {

constexpr int kWidth = 7440;
// The most rows the list takes; addRow enforces it, and the two count labels are measured with it.
constexpr int kRowLimit = 32767;
const QString kPlaceholder = QStringLiteral("-- اختر --");
const QString kChooseAll = QStringLiteral("اختيار الكل");
const QString kChooseNone = QStringLiteral("تجاهل الكل");
const QString kSent = QStringLiteral("أرسلت");
const QString kWindowTitle = QStringLiteral("WhatsApp");

template <class T>
T* make(QWidget* parent, const char* name, int parentWidth, int right, int top, int width, int height) {
    // Positions are given from the parent's right edge, to suit the right-to-left form: a label
    // with right 120 and width 900 in a form of 7440 gets x = 7440 - 120 - 900 = 6420. Pass the
    // width of the direct parent, which inside a frame is the frame's.
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(twips(parentWidth - right - width), twips(top), twips(width), twips(height));
    return w;
}

OwnerButton* button(QWidget* parent, const char* name, const QString& caption, int parentWidth, int right, int top,
                    int width, int height = 450) {
    auto* b = make<OwnerButton>(parent, name, parentWidth, right, top, width, height);
    b->setCaption(caption);
    return b;
}

QLabel* text(QWidget* parent, const char* name, const QString& caption, int parentWidth, int right, int top, int width) {
    auto* l = make<QLabel>(parent, name, parentWidth, right, top, width, 270);
    l->setText(caption);
    // AlignAbsolute is needed because Qt mirrors AlignRight in a right-to-left layout, which would
    // put the text on the left.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return l;
}

// The label of the download link answers a click.
class ClickFilter : public QObject {
public:
    // The watched widget owns the filter, so the bare new in the constructor needs no delete.
    ClickFilter(QWidget* w, std::function<void()> onClick) : QObject(w), onClick_(std::move(onClick)) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) onClick_();
        // The event is watched, not consumed, so the label still handles it as usual.
        return false;
    }

private:
    std::function<void()> onClick_;
};

}  // namespace

whatsappFrm::whatsappFrm() {
    setObjectName(QStringLiteral("whatsappFrm"));
    setWindowTitle(QStringLiteral("WhatsApp Messages"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setFixedSize(twips(kWidth), twips(8400));

    auto* heading = text(this, "Label1", QStringLiteral("send whatsapp messages"), kWidth, 120, 120, kWidth - 240);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    Label7 = text(this, "Label7", QStringLiteral("العميل"), kWidth, 120, 540, 900);
    CustNametxt = make<QComboBox>(this, "CustNametxt", kWidth, 1080, 510, 3300, 330);
    CustNametxt->setEditable(true);
    // Without this, Enter on a typed name would add it as a new entry that carries no customer id.
    CustNametxt->setInsertPolicy(QComboBox::NoInsert);
    // The default completer would extend the text while it is typed, and chosen_ is worked out
    // from that text.
    CustNametxt->setCompleter(nullptr);
    ownerButton5 = button(this, "ownerButton5", QString(), kWidth, 4500, 450, 600);
    ShowButtonPicture(ownerButton5, ButtonPicture::Next, QStringLiteral("اضافة العميل"));
    ownerButton4 = button(this, "ownerButton4", QStringLiteral("اضافة الكل"), kWidth, 5220, 450, 1000);
    ownerButton6 = button(this, "ownerButton6", QStringLiteral("تخصيص"), kWidth, 6300, 450, 1020);

    // The recipient list and, in the same place, the message.
    constexpr int frameTop = 1020, frameHeight = 5700, frameWidth = kWidth - 240;
    // Frame5 with the list and Frame2 with the message have the same place and size. Frame2 is
    // never hidden; it shows when Frame5 is, so Frame5 has to be raised once both exist.
    Frame5 = make<QGroupBox>(this, "Frame5", kWidth, 120, frameTop, frameWidth, frameHeight);
    LVAB = make<QTreeWidget>(Frame5, "LVAB", frameWidth, 120, 240, frameWidth - 240, 4740);
    LVAB->setRootIsDecorated(false);
    LVAB->setSelectionMode(QAbstractItemView::SingleSelection);
    ownerButton3 = button(Frame5, "ownerButton3", QStringLiteral("جديد"), frameWidth, 120, 5100, 1400);
    ChooseAll = button(Frame5, "ChooseAll", kChooseAll, frameWidth, 1620, 5100, 1400);
    ownerButton1 = button(Frame5, "ownerButton1", QStringLiteral("نص الرسالة"), frameWidth, 3120, 5100, 1400);

    Frame2 = make<QGroupBox>(this, "Frame2", kWidth, 120, frameTop, frameWidth, frameHeight);
    text(Frame2, "Label2", QStringLiteral("الرسالة"), frameWidth, 120, 240, 1200);
    txtMessage = make<QPlainTextEdit>(Frame2, "txtMessage", frameWidth, 120, 540, frameWidth - 240, 3600);
    txtMessage->setLayoutDirection(Qt::RightToLeft);
    // Tab moves on to the next control instead of putting a tab character into the message.
    txtMessage->setTabChangesFocus(true);
    Label3 = text(Frame2, "Label3", QString(), frameWidth, 120, 4260, 2400);
    Label4 = text(Frame2, "Label4", QString(), frameWidth, 2640, 4260, 2400);
    // A message longer than any a shop writes.
    const QString longMessage(99999, u'x');
    holdLongestText(Label3, CharacterCounterText(longMessage));
    holdLongestText(Label4, MessageCounterText(longMessage));
    RecBut = button(Frame2, "RecBut", QStringLiteral("المرسل إليه"), frameWidth, 120, 5100, 1400);
    Frame5->raise();

    // The two filter panels lie over the upper part of the list.
    Frame3 = make<QGroupBox>(this, "Frame3", kWidth, 120, frameTop, frameWidth, 1100);
    Option1 = make<QRadioButton>(Frame3, "Option1", frameWidth, 120, 240, 2600, 300);
    Option1->setText(QStringLiteral("عملاء جركتهم عالية من"));
    Option2 = make<QRadioButton>(Frame3, "Option2", frameWidth, 120, 600, 2600, 300);
    Option2->setText(QStringLiteral("عملاء حركتهم راكدة من"));
    Yeartxt = make<QComboBox>(Frame3, "Yeartxt", frameWidth, 2820, 400, 1400, 330);
    Yeartxt->addItems({QStringLiteral("شهر"), QStringLiteral("3 شهر"), QStringLiteral("6 شهر"), QStringLiteral("عام")});
    ownerButton7 = button(Frame3, "ownerButton7", QStringLiteral("تحميل"), frameWidth, 4380, 360, 1200);
    // Starts 1140 below the first panel, which is 1100 high, so a gap of 40 twips stays between
    // them.
    Frame4 = make<QGroupBox>(this, "Frame4", kWidth, 120, frameTop + 1140, frameWidth, 1100);
    text(Frame4, "Label5", QStringLiteral("عملاء المبيعات"), frameWidth, 120, 120, 2000);
    text(Frame4, "Label18", QStringLiteral("من تاريخ"), frameWidth, 120, 480, 800);
    DTFrom = make<QDateEdit>(Frame4, "DTFrom", frameWidth, 960, 450, 1500, 330);
    text(Frame4, "Label6", QStringLiteral("إلى تاريخ"), frameWidth, 2580, 480, 800);
    DTTo = make<QDateEdit>(Frame4, "DTTo", frameWidth, 3420, 450, 1500, 330);
    for (QDateEdit* d : {DTFrom, DTTo}) {
        d->setCalendarPopup(true);
        // Keeps year, month and day in reading order inside the right-to-left form.
        d->setLayoutDirection(Qt::LeftToRight);
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    ownerButton8 = button(Frame4, "ownerButton8", QStringLiteral("تحميل"), frameWidth, 5040, 390, 1200);

    CustCountlbl = text(this, "CustCountlbl", QString(), kWidth, 120, 6840, 3000);
    SentCountlbl = text(this, "SentCountlbl", QString(), kWidth, 3240, 6840, 4000);
    const QString most = QString::number(kRowLimit);
    holdLongestText(CustCountlbl, QStringLiteral("Customers no. : ") + most);
    holdLongestText(SentCountlbl, QStringLiteral("sent message : ") + most + QStringLiteral(" from ") + most);
    Label8 = text(this, "Label8", QStringLiteral("لتحميل برنامج الواتس آب للكمبيوتر اضغط هنا"), kWidth, 120, 7200, 4200);
    Label8->setCursor(Qt::PointingHandCursor);
    cmdSend = button(this, "cmdSend", QStringLiteral("إرسال"), kWidth, 120, 7620, 1400);
    cmdCancel = button(this, "cmdCancel", QString(), kWidth, kWidth - 120 - 600, 7620, 600);
    ShowButtonPicture(cmdCancel, ButtonPicture::Exit, QStringLiteral("خروج"));

    connect(ownerButton4, &OwnerButton::Click, this, &whatsappFrm::ownerButton4_Click);
    connect(ownerButton5, &OwnerButton::Click, this, &whatsappFrm::ownerButton5_Click);
    connect(CustNametxt, &QComboBox::editTextChanged, this, &whatsappFrm::CustNametxt_Change);
    // A pick changes the edit text first and reports activated afterwards, so the index set here
    // replaces the one CustNametxt_Change found by text. That keeps the right customer when two
    // share a name.
    connect(CustNametxt, &QComboBox::activated, this, [this](int index) { chosen_ = index; });
    connect(ownerButton7, &OwnerButton::Click, this, &whatsappFrm::ownerButton7_Click);
    connect(ownerButton8, &OwnerButton::Click, this, &whatsappFrm::ownerButton8_Click);
    connect(ChooseAll, &OwnerButton::Click, this, &whatsappFrm::ChooseAll_Click);
    // Reacts to the tick itself, so it works for the mouse and the keyboard alike. It fires for
    // changes made by code too, which is why those block the signals.
    connect(LVAB, &QTreeWidget::itemChanged, this, [this] { LVAB_Click(); });
    connect(ownerButton3, &OwnerButton::Click, this, &whatsappFrm::ownerButton3_Click);
    connect(ownerButton6, &OwnerButton::Click, this, &whatsappFrm::ownerButton6_Click);
    connect(ownerButton1, &OwnerButton::Click, this, &whatsappFrm::ownerButton1_Click);
    connect(RecBut, &OwnerButton::Click, this, &whatsappFrm::RecBut_Click);
    connect(cmdSend, &OwnerButton::Click, this, &whatsappFrm::cmdSend_Click);
    connect(cmdCancel, &OwnerButton::Click, this, &whatsappFrm::cmdCancel_Click);
    // Reports where text came in and how much, which keepWithinLimit needs to cut the new
    // characters and not the end of the message.
    connect(txtMessage->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { keepWithinLimit(position, added); });
    connect(txtMessage, &QPlainTextEdit::textChanged, this, &whatsappFrm::txtMessage_Change);
    new ClickFilter(Label8, [this] { Label8_Click(); });
    applyFormRules(this, {.closeUnloads = true});
}

void whatsappFrm::Form_Load() {
    Frame3->hide();
    Frame4->hide();
    const QDate today = Platform::instance().today();
    DTFrom->setDate(today);
    DTTo->setDate(today);
    txtMessage->clear();
    // Called directly so that the counters are filled even if clearing the box changed nothing.
    txtMessage_Change();
    Load_Mobile();
    guarded([&] {
        // Filling the box would otherwise run CustNametxt_Change for the passing texts; chosen_ is
        // set by hand below instead.
        const QSignalBlocker quiet(CustNametxt);
        CustNametxt->clear();
        // The placeholder takes index 0, so customers begin at 1 and ownerButton5_Click can treat
        // 0 and below as no choice.
        CustNametxt->addItem(kPlaceholder, 0);
        for (const auto& [id, name] : ActiveCustomerChoices(db())) CustNametxt->addItem(name, id);
        CustNametxt->setCurrentIndex(0);
        chosen_ = 0;
    });
    Option1->setChecked(true);
    Yeartxt->setCurrentIndex(0);
    chosenCount_ = 0;
    CustCountlbl->setText(QStringLiteral("Customers no. : 0"));
    SentCountlbl->clear();
}

// Empties the list and sets up its columns again. With the signals blocked no recount follows, so
// the count and its label are set to 0 here.
void whatsappFrm::Load_Mobile() {
    const QSignalBlocker quiet(LVAB);
    LVAB->clear();
    LVAB->setColumnCount(3);
    LVAB->setHeaderLabels({QStringLiteral("العميل"), QStringLiteral("الموبايل"), QStringLiteral("الحالة")});
    LVAB->setColumnWidth(0, twips(2400));
    LVAB->setColumnWidth(1, twips(1875));
    LVAB->setColumnWidth(2, twips(2175));
    LVAB->setEnabled(true);
    chosenCount_ = 0;
    CustCountlbl->setText(QStringLiteral("Customers no. : 0"));
}

void whatsappFrm::addRow(const QString& name, const QString& mobile) {
    // Past the limit the row is dropped without a message, and the fill goes on with nothing more
    // added.
    if (LVAB->topLevelItemCount() >= kRowLimit) return;
    // Each tick state set here would otherwise start a recount over the whole list, once per added
    // row. The count stays right because a new row is not ticked.
    const QSignalBlocker quiet(LVAB);
    auto* item = new QTreeWidgetItem(LVAB, {name, mobile, QString()});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Needed for the box to appear at all: Qt draws it once an item has a check state, not from
    // the flag alone.
    item->setCheckState(0, Qt::Unchecked);
}

// Counts from the start each time instead of adding or subtracting, so one call puts the count
// right after any number of changes.
void whatsappFrm::recount() {
    int ticked = 0;
    for (int i = 0; i < LVAB->topLevelItemCount(); ++i)
        if (LVAB->topLevelItem(i)->checkState(0) == Qt::Checked) ++ticked;
    chosenCount_ = ticked;
    CustCountlbl->setText(QStringLiteral("Customers no. : ") + QString::number(ticked));
}

// The trimmed cell text is both key and value, so equal cells merge and the map is sorted by text,
// not by column: name "A", mobile "5" and an empty status give "", "5", "A". A current row that is
// not selected counts as no selection.
std::optional<QMap<QString, QString>> whatsappFrm::GetSelectedContactInfo() const {
    const QTreeWidgetItem* item = LVAB->currentItem();
    if (!item || !item->isSelected()) return std::nullopt;
    QMap<QString, QString> info;
    for (int c = 0; c < 3; ++c) {
        const QString value = item->text(c).trimmed();
        if (!info.contains(value)) info.insert(value, value);
    }
    return info;
}

void whatsappFrm::ownerButton4_Click() {
    // A new set of recipients also starts a new message.
    txtMessage->clear();
    Load_Mobile();
    guarded([&] {
        for (const Recipient& r : ActiveRecipients(db())) addRow(r.name, r.mobile);
    });
}

void whatsappFrm::CustNametxt_Change(const QString&) {
    // A pick from the list keeps its own entry, namesakes or not; a typed name the last of equal names.
    chosen_ = ListEntryForText(CustNametxt);
}

void whatsappFrm::ownerButton5_Click() {
    if (chosen_ <= 0) {
        showError(QStringLiteral("من فضلك قم باختيار العميل"));
        return;
    }
    guarded([&] {
        Query q = db().query(QStringLiteral("SELECT Name, Mobile FROM Customers WHERE id = ?"));
        // The item data holds the customer's id, so the row is found by id even if the name in the
        // box is shared.
        q.bind(1, CustNametxt->itemData(chosen_));
        if (q.next()) {
            const QString name = q.value(0).toString();
            const QString mobile = q.value(1).toString();
            for (int i = 0; i < LVAB->topLevelItemCount(); ++i) {
                // A customer counts as already listed when the trimmed mobile matches, whatever
                // the name. The return leaves just the lambda, before the box is reset, so the
                // refused choice stays visible.
                if (LVAB->topLevelItem(i)->text(1).trimmed() == mobile.trimmed()) {
                    showError(QStringLiteral("عفواً تم اضافة العميل"));
                    return;
                }
            }
            addRow(name, mobile);
        }
        // Back to the placeholder after an addition, or when the customer no longer exists. Since
        // the signals are blocked, chosen_ is reset by hand.
        const QSignalBlocker quiet(CustNametxt);
        CustNametxt->setCurrentIndex(0);
        chosen_ = 0;
    });
}

void whatsappFrm::ownerButton7_Click() {
    txtMessage->clear();
    // The list is emptied before the query runs, so if the query throws, the list stays empty and
    // the filter panels stay open for another try.
    Load_Mobile();
    guarded([&] {
        const ActivityPeriod period = ActivityPeriodFor(Platform::instance().today(), Yeartxt->currentIndex());
        for (const Recipient& r : ActivityRecipients(db(), period, Option2->isChecked())) addRow(r.name, r.mobile);
        Frame3->hide();
        Frame4->hide();
    });
}

void whatsappFrm::ownerButton8_Click() {
    guarded([&] {
        // Queried before the list is emptied, unlike the activity fill: if this throws, the old
        // rows remain. The typed message is kept as well.
        const std::vector<Recipient> found = SalesDateRecipients(db(), DTFrom->date(), DTTo->date());
        Load_Mobile();
        for (const Recipient& r : found) addRow(r.name, r.mobile);
        Frame3->hide();
        Frame4->hide();
    });
}

void whatsappFrm::ChooseAll_Click() {
    // The button's caption is the state: it names what the next click does, and no separate flag
    // exists. Changing the caption elsewhere changes the meaning of the click.
    const bool all = ChooseAll->caption() == kChooseAll;
    {
        const QSignalBlocker quiet(LVAB);
        for (int i = 0; i < LVAB->topLevelItemCount(); ++i)
            LVAB->topLevelItem(i)->setCheckState(0, all ? Qt::Checked : Qt::Unchecked);
    }
    ChooseAll->setCaption(all ? kChooseNone : kChooseAll);
    // One count after the loop takes the place of one per row, as the signals were blocked.
    recount();
}

void whatsappFrm::LVAB_Click() { recount(); }

void whatsappFrm::ownerButton3_Click() {
    txtMessage->clear();
    Load_Mobile();
}

void whatsappFrm::ownerButton6_Click() {
    // Frame3 decides for both panels, so they always open and close together here.
    const bool show = Frame3->isHidden();
    Frame3->setVisible(show);
    Frame4->setVisible(show);
    if (show) {
        // The panels lie over the list, and ownerButton1_Click may have raised Frame5 above them
        // since they were last shown.
        Frame3->raise();
        Frame4->raise();
    }
}

// Switches between list and message by hiding or showing the list's frame. RecBut, which sits on
// the message side, runs the same switch to come back.
void whatsappFrm::ownerButton1_Click() {
    Frame5->setVisible(Frame5->isHidden());
    if (Frame5->isVisible()) Frame5->raise();
}

void whatsappFrm::RecBut_Click() { ownerButton1_Click(); }

void whatsappFrm::txtMessage_Change() {
    const QString message = txtMessage->toPlainText();
    Label3->setText(CharacterCounterText(message));
    Label4->setText(MessageCounterText(message));
}

// The box takes no character past the limit, typed or pasted: what was just added is cut back.
void whatsappFrm::keepWithinLimit(int position, int added) {
    // The removals below change the document and so report back here; trimming_ keeps those nested
    // calls from cutting again. A change that adds nothing cannot exceed the limit anew.
    if (trimming_ || added <= 0) return;
    // Example: with 158 characters in the box, pasting 5 gives 163, an excess of 3, and the last 3
    // pasted characters go. Text pasted in the middle loses its own tail, while what follows it
    // stays.
    int excess = MessageLength(txtMessage->toPlainText()) - kMessageLimit;
    if (excess <= 0) return;
    trimming_ = true;
    QTextCursor cursor(txtMessage->document());
    // The reported length can include the document's closing paragraph mark, which lies beyond the
    // last valid cursor position, hence the cap.
    cursor.setPosition(std::min(position + added, txtMessage->document()->characterCount() - 1));
    // Stops where the insertion began, so older text before it is never cut.
    while (excess > 0 && cursor.position() > position) {
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        // A line break appears as a paragraph separator in the selection and takes off 2, as
        // MessageLength counted it; with 1 the loop would cut too much.
        excess -= cursor.selectedText() == QChar(QChar::ParagraphSeparator) ? 2 : 1;
        cursor.removeSelectedText();
    }
    trimming_ = false;
}

void whatsappFrm::cmdSend_Click() {
    if (chosenCount_ == 0) {
        showError(QStringLiteral("من فضلك اختر العملاء الذي سوف يتم الارسال لهم"));
        return;
    }
    MessengerDriver& driver = MessengerDriver::instance();
    QString why;
    if (!driver.ready(&why)) {
        showError(why);
        return;
    }
    const QString notShown = QStringLiteral("تعذر إظهار نافذة واتس آب، تم إيقاف الإرسال");
    // Held in an optional so that it can be ended before an error is shown; a plain object would
    // keep the busy cursor until the method returns.
    std::optional<BusyCursor> busy(std::in_place);
    // Opens the program without a recipient first, so a missing window is noticed before a message
    // address is opened or the sent label changes.
    driver.open(QByteArrayLiteral("whatsapp://"));
    driver.wait(200);
    if (!driver.activate(kWindowTitle)) {
        busy.reset();
        showError(notShown);
        return;
    }
    // Prefix and message are read once before the loop, so one run sends the same text to each
    // recipient.
    const QString prefix = WhatsAppCountryPrefix();
    const QString message = txtMessage->toPlainText();
    const int rows = LVAB->topLevelItemCount();
    int sent = 0;
    for (int i = 0; i < rows; ++i) {
        QTreeWidgetItem* item = LVAB->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked) continue;
        // Counted before the address is opened, so the label already includes the recipient being
        // worked on.
        ++sent;
        SentCountlbl->setText(QStringLiteral("sent message : ") + QString::number(sent) + QStringLiteral(" from ") +
                              QString::number(rows));
        driver.open(WhatsAppSendAddress(item->text(1), message, prefix));
        driver.wait(1000);
        // Keys sent to whatever window has the focus could do harm there: stop instead.
        if (!driver.activate(kWindowTitle)) {
            busy.reset();
            showError(notShown);
            return;
        }
        driver.wait(1000);
        // The keys follow a fixed order with waits between most of them, since nothing reports
        // back whether the other window has handled a key. The window is checked once per
        // recipient, before the first key, and not between keys.
        driver.sendKeys(QStringLiteral("{Esc}"));
        driver.processEvents();
        driver.sendKeys(QStringLiteral("~"));
        driver.wait(1000);
        driver.sendKeys(QStringLiteral("~"));
        driver.wait(1000);
        driver.sendKeys(QStringLiteral("{Esc}"));
        driver.wait(1000);
        driver.sendKeys(QStringLiteral("(^{3})"));
        driver.wait(1000);
        driver.processEvents();
        driver.sendKeys(QStringLiteral("~"));
        driver.wait(1000);
        driver.sendKeys(QStringLiteral("~"));
        // Writing the status would otherwise set off itemChanged and a needless recount. The mark
        // comes after the last key, so a run that stops early leaves the finished rows marked and
        // the current one not.
        const QSignalBlocker quiet(LVAB);
        item->setText(2, kSent);
    }
}

void whatsappFrm::Label8_Click() {
    const QString base = installationSetting(QStringLiteral("WhatsApp/DownloadAddress"));
    // Without the setting there is no address to open, and the click does nothing.
    if (base.isEmpty()) return;
    // The path begins with a slash, so the setting is expected without one at its end.
    Platform::instance().openUrl(QUrl(base + QStringLiteral("/programs/WhatsAppSetup.rar")));
}

void whatsappFrm::cmdCancel_Click() { forms().unload(this); }

}  // namespace tirvex
