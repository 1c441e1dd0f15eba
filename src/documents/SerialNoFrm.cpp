#include "documents/SerialNoFrm.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include "controls/FormBehaviour.h"
#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "controls/OwnerButtonPicture.h"
#include "database/Database.h"
#include "core/Platform.h"
#include "core/Session.h"
#include "core/Twips.h"
#include "documents/SerialNoFrm2.h"
#include "documents/TypedSerial.h"
#include "documents/WorkingSerials.h"

Q_LOGGING_CATEGORY(lcSerialWindow, "tirvex.documents.serialwindow")

namespace tirvex {

namespace {

// Our words for what can still go wrong in the window; the technical cause goes to the log.
const QString kUnitGoneText = QStringLiteral("هذا الصنف لم يعد في المستند، أغلق النافذة وافتحها من جديد");
const QString kStepFailedText = QStringLiteral("تعذر إتمام العملية، أغلق النافذة وافتحها من جديد");
const QString kNotCheckedText = QStringLiteral("تعذر فحص الأرقام التسلسلية الآن، وستُفحص عند حفظ المستند");

// Runs one step of the window; a failure is logged and shown in our words. False when it failed.
template <class F>
bool windowStep(const char* what, const QString& shown, F&& step) {
    try {
        step();
        return true;
    } catch (const DbError& e) {
        qCWarning(lcSerialWindow) << what << e.message() << e.sql();
    } catch (const std::exception& e) {
        qCWarning(lcSerialWindow) << what << e.what();
    }
    if (!shown.isEmpty()) showError(shown);
    return false;
}

const QString kPlaceholder = QStringLiteral("-- اختر --");
const QColor kWindowGrey(224, 224, 224);
const QColor kFrameBlue(128, 128, 255);
const QColor kCellWhite(255, 255, 255);
const QColor kCellRed(255, 0, 0);
constexpr int kSerialCol = 1;

void paintBackground(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    item->setBackground(kCellWhite);
    return item;
}

// One serial window per working list: a second opening brings the first to the front.
QHash<const WorkingSerials*, QPointer<SerialEntryWindow>>& openWindows() {
    static QHash<const WorkingSerials*, QPointer<SerialEntryWindow>> windows;
    return windows;
}

// A flag the opening protocol sets around the modal window; put back even when the window throws.
class PickOffScope {
public:
    PickOffScope() { session().SerialPickOff = true; }
    ~PickOffScope() { session().SerialPickOff = false; }
};

}  // namespace

void SerialGridOrder(QTableWidget* grid, const QStringList& headers) {
    grid->clear();
    grid->setColumnCount(int(headers.size()));
    grid->setRowCount(1);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < headers.size(); ++c) grid->setColumnWidth(c, twips(2900));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setTabKeyNavigation(false);
    grid->setCurrentItem(nullptr);
    grid->setEnabled(false);
}

// ---- the pick list -----------------------------------------------------------------------------

RightButFrm::RightButFrm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("RightButFrm"));
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(twips(3255), twips(1095));
    paintBackground(this, kFrameBlue);

    Label12 = makeNamed<QLabel>(this, "Label12");
    Label12->setText(QStringLiteral("Serial no"));
    Label12->setGeometry(twips(240), twips(150), twips(1200), twips(285));
    QPalette lp = Label12->palette();
    lp.setColor(QPalette::Window, Qt::white);
    lp.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label12->setPalette(lp);
    Label12->setAutoFillBackground(true);

    ProductIDtxt = makeNamed<QComboBox>(this, "ProductIDtxt");
    ProductIDtxt->setEditable(true);
    ProductIDtxt->setInsertPolicy(QComboBox::NoInsert);
    ProductIDtxt->setGeometry(twips(240), twips(510), twips(2775), twips(315));
    QPalette cp = ProductIDtxt->palette();
    cp.setColor(QPalette::Base, kBoxRestColour);
    ProductIDtxt->setPalette(cp);

    connect(ProductIDtxt, &QComboBox::activated, this, [this](int entry) { emit chosen(entry, ProductIDtxt->itemText(entry)); });
    connect(ProductIDtxt->lineEdit(), &QLineEdit::textEdited, this, &RightButFrm::typed);
}

void RightButFrm::fill(const QStringList& serials) {
    const QSignalBlocker quiet(ProductIDtxt);
    ProductIDtxt->clear();
    ProductIDtxt->addItem(kPlaceholder);
    ProductIDtxt->addItems(serials);
    ProductIDtxt->setCurrentIndex(0);
}

void RightButFrm::paintEvent(QPaintEvent*) {
    // Shape1: the rounded rectangle around the label and the list.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect().adjusted(4, 4, -5, -5), 8, 8);
}

// ---- the serial entry window --------------------------------------------------------------------

// Opens the typing box of a serial cell and shows a refused serial red also while it is chosen.
class SerialEntryWindow::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(SerialEntryWindow* window) : QStyledItemDelegate(window), window_(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("SerialEditor"));
        box->setFrame(false);
        // Pastes come through Ctrl+V alone, so each passes the serial rule.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setAcceptDrops(false);
        connect(box, &QLineEdit::textEdited, window_, &SerialEntryWindow::editorEdited);
        return box;
    }
    // The window writes the cell at every key: the box is told only what it does not show yet.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = qobject_cast<QLineEdit*>(editor);
        const QString text = index.data().toString();
        if (box && box->text() != text) box->setText(text);
    }
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem shown(option);
        if (index.data(Qt::BackgroundRole).value<QBrush>().color() == kCellRed) {
            shown.palette.setColor(QPalette::Highlight, kCellRed);
            shown.palette.setColor(QPalette::HighlightedText, Qt::white);
        }
        QStyledItemDelegate::paint(painter, shown, index);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && event->type() == QEvent::KeyPress && window_->editorKey(box, static_cast<QKeyEvent*>(event)))
            return true;
        // The middle button would paste the selection past the serial rule.
        if (box && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            return true;
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    SerialEntryWindow* window_;
};

SerialEntryWindow::SerialEntryWindow(WorkingSerials& list, SerialWindowContext context, bool typing, QWidget* parent)
    : PlainDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      list_(&list),
      context_(std::move(context)),
      typing_(typing),
      pickOff_(SerialPickOffFor(context_.document)) {
    setWindowTitle(QStringLiteral("Enter components serial number"));
    // Serials and the window's captions are Latin text, left aligned as the design has them.
    setLayoutDirection(Qt::LeftToRight);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    paintBackground(this, kWindowGrey);

    Frame2 = makeNamed<QFrame>(this, "Frame2");
    Frame2->setFrameShape(QFrame::NoFrame);
    Frame2->setGeometry(twips(120), twips(120), twips(6150), twips(5670));
    paintBackground(Frame2, kFrameBlue);

    FG = makeNamed<QTableWidget>(this, "FG");
    FG->setGeometry(twips(240), twips(240), twips(5955), twips(5430));
    FG->installEventFilter(this);
    FG->viewport()->installEventFilter(this);

    CloseBut = makeNamed<OwnerButton>(this, "CloseBut");

    if (typing_) FG->setItemDelegateForColumn(kSerialCol, new CellDelegate(this));
    connect(FG, &QTableWidget::cellClicked, this, [this](int row, int) { FG_Click(row + 1); });
    // Leaving the cell ends its typing, as a list cell does.
    connect(FG, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (editRow_ && (row + 1 != editRow_ || column != kSerialCol)) endEditing();
    });
    connect(CloseBut, &OwnerButton::Click, this, &SerialEntryWindow::CloseBut_Click);
    // Rows the document replaced or removed must never stay on the grid: a key would have no unit to
    // write and the close test would test a serial the document no longer holds.
    connect(&list, &WorkingSerials::rowsChanged, this, &SerialEntryWindow::linesChanged);
    // The document form went (closed, logged off): its window goes with it, untested.
    connect(&list, &QObject::destroyed, this, [this] {
        closePickList();
        hide();
        deleteLater();
    });
}

SerialEntryWindow::~SerialEntryWindow() {
    if (pickList_) delete pickList_.data();
}

void SerialEntryWindow::Form_Load() {
    FGOrder();
    windowStep("filling the serial grid", kStepFailedText, [&] { FillFG(); });
    if (!list_) return;
    for (const WorkingSerialRow& unit : list_->rowsInOrder()) opened_.emplace(unit.id, std::pair(unit.serial, unit.stored));
}

void SerialEntryWindow::linesChanged() {
    if (stale_) return;
    stale_ = true;
    QTimer::singleShot(0, this, &SerialEntryWindow::freshen);
}

void SerialEntryWindow::freshen() {
    if (stale_) refill();
}

void SerialEntryWindow::refill() {
    stale_ = false;
    if (!list_) return;
    auto unitAt = [&](int gridRow) { return gridRow >= 1 && gridRow <= dataRows() ? SerialTempIds[size_t(gridRow)] : 0; };
    const qint64 current = unitAt(FG->currentRow() + 1);
    const int column = FG->currentColumn();
    const qint64 chosen = unitAt(SerialRow);
    // Typing goes on where it stood, on the same unit.
    const qint64 typed = unitAt(editRow_);
    const int cursor = editor_ ? editor_->cursorPosition() : 0;
    endEditing();
    // The list's rows moved: an open pick list would write to the grid row it was opened for.
    closePickList();
    FGOrder();
    windowStep("refilling the serial grid", kStepFailedText, [&] { FillFG(); });
    SerialRow = 0;
    for (int r = 1; r <= dataRows(); ++r) {
        if (current && SerialTempIds[size_t(r)] == current) FG->setCurrentCell(r - 1, std::max(column, 0));
        if (chosen && SerialTempIds[size_t(r)] == chosen) SerialRow = r;
        if (typed && SerialTempIds[size_t(r)] == typed) {
            FG->setCurrentCell(r - 1, kSerialCol);
            startEditing(r);
            if (editor_) editor_->setCursorPosition(cursor);
        }
    }
}

void SerialEntryWindow::FGOrder() {
    SerialGridOrder(FG, {QStringLiteral("Component"), QStringLiteral("Serial number")});
    SerialTempIds.assign(1, 0);
    SerialProductIds.assign(1, 0);
}

void SerialEntryWindow::FillFG() {
    if (!list_) return;
    const QList<WorkingSerialRow> rows = list_->rowsInOrder();
    if (rows.isEmpty()) {
        FGOrder();
        return;
    }
    FG->setRowCount(int(rows.size()));
    SerialTempIds.assign(size_t(rows.size()) + 1, 0);
    SerialProductIds.assign(size_t(rows.size()) + 1, 0);
    for (int r = 0; r < rows.size(); ++r) {
        const WorkingSerialRow& unit = rows[r];
        FG->setItem(r, 0, cell(unit.component));
        FG->setItem(r, kSerialCol, cell(unit.serialText()));
        SerialTempIds[size_t(r) + 1] = unit.id;
        SerialProductIds[size_t(r) + 1] = unit.product_id;
    }
    FG->setEnabled(true);
    FG->setCurrentItem(nullptr);
}

int SerialEntryWindow::dataRows() const { return int(SerialTempIds.size()) - 1; }

QString SerialEntryWindow::cellText(int gridRow) const {
    const QTableWidgetItem* item = FG->item(gridRow - 1, kSerialCol);
    return item ? item->text() : QString();
}

void SerialEntryWindow::setCellText(int gridRow, const QString& text) {
    QTableWidgetItem* item = FG->item(gridRow - 1, kSerialCol);
    if (!item) FG->setItem(gridRow - 1, kSerialCol, item = cell(QString()));
    item->setText(text);
}

bool SerialEntryWindow::writeSerial(int gridRow, const std::optional<QString>& serial, bool stored) {
    setCellText(gridRow, serial.value_or(QString()));
    if (!list_ || gridRow < 1 || gridRow > dataRows()) return false;
    const qint64 unit = SerialTempIds[size_t(gridRow)];
    if (list_->putBackSerial(unit, serial, stored)) return true;
    // The grid follows the list's rows, so this is a unit the window was never told went.
    qCWarning(lcSerialWindow) << "no working row" << unit << "for grid row" << gridRow;
    showError(kUnitGoneText);
    return false;
}

void SerialEntryWindow::GetKeysEdit(int keyCode, const QString& text) {
    freshen();
    if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter || keyCode == Qt::Key_Tab) return;
    const int gridRow = FG->currentRow() + 1;
    // Before a unit is chosen the keys have no row to go to: they change nothing.
    if (!typing_ || gridRow < 1 || gridRow > dataRows()) return;
    FG->setCurrentCell(gridRow - 1, kSerialCol);
    startEditing(gridRow);
    if (!editor_) return;
    QKeyEvent key(QEvent::KeyPress, keyCode, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor_, &key);
}

void SerialEntryWindow::startEditing(int gridRow) {
    if (editRow_ == gridRow && editor_) return;
    endEditing();
    QTableWidgetItem* item = FG->item(gridRow - 1, kSerialCol);
    if (!item) FG->setItem(gridRow - 1, kSerialCol, item = cell(QString()));
    editRow_ = gridRow;
    FG->openPersistentEditor(item);
    editor_ = qobject_cast<QLineEdit*>(FG->indexWidget(FG->model()->index(gridRow - 1, kSerialCol)));
    if (!editor_) {
        editRow_ = 0;
        return;
    }
    editor_->setText(item->text());
    // Chosen whole: the first key replaces it.
    editor_->selectAll();
    editor_->setFocus();
}

void SerialEntryWindow::endEditing() {
    if (!editRow_) return;
    const int row = editRow_;
    editRow_ = 0;
    const bool hadFocus = editor_ && editor_->hasFocus();
    editor_ = nullptr;
    if (QTableWidgetItem* item = FG->item(row - 1, kSerialCol)) FG->closePersistentEditor(item);
    if (hadFocus) FG->setFocus();
}

void SerialEntryWindow::editorEdited(const QString& text) {
    if (!editRow_ || (sender() && sender() != editor_)) return;
    writeSerial(editRow_, text);
    // A key clears the red mark of the close test.
    if (QTableWidgetItem* item = FG->item(editRow_ - 1, kSerialCol)) item->setBackground(kCellWhite);
}

bool SerialEntryWindow::editorKey(QLineEdit* editor, QKeyEvent* key) {
    if (stale_) {
        // The lines changed under the box: the key goes to the box of the unit's new row.
        freshen();
        if (editor_ && editor_ != editor) QCoreApplication::sendEvent(editor_, key);
        return true;
    }
    if (key->matches(QKeySequence::Paste)) {
        PasteSerial();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        moveToNextUnit();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    case Qt::Key_Escape:
        endEditing();
        return true;
    default:
        return false;
    }
}

void SerialEntryWindow::moveToNextUnit() {
    // Enter moves on to the next unit, as a scanner's Enter after each serial expects.
    endEditing();
    const int next = FG->currentRow() + 1;
    if (next >= 1 && next < dataRows()) FG->setCurrentCell(next, kSerialCol);
}

void SerialEntryWindow::PasteSerial() {
    freshen();
    const int gridRow = FG->currentRow() + 1;
    if (!typing_ || gridRow < 1 || gridRow > dataRows() || FG->currentColumn() != kSerialCol) return;
    const QString pasted = TrimmedSerial(QGuiApplication::clipboard()->text());
    if (pasted.isEmpty()) return;
    QString serial = pasted;
    if (editor_ && editRow_ == gridRow) {
        serial = editor_->text();
        const int from = editor_->hasSelectedText() ? editor_->selectionStart() : editor_->cursorPosition();
        serial.replace(from, editor_->hasSelectedText() ? editor_->selectedText().size() : 0, pasted);
    }
    if (const std::optional<QString> fault = SerialFault(TrimmedSerial(serial))) {
        Platform::instance().message(*fault, kDefaultTitle, MsgIcon::Critical);
        activateWindow();
        if (editor_) editor_->setFocus();
        else FG->setFocus();
        return;
    }
    if (editor_ && editRow_ == gridRow) {
        editor_->insert(pasted);
        editorEdited(editor_->text());
        return;
    }
    writeSerial(gridRow, serial);
    if (QTableWidgetItem* item = FG->item(gridRow - 1, kSerialCol)) item->setBackground(kCellWhite);
}

void SerialEntryWindow::GetKeysEdit2(const QString& serial) {
    freshen();
    if (SerialRow < 1 || SerialRow > dataRows()) return;
    // A pick leaves the cell's colour as it was.
    writeSerial(SerialRow, serial);
}

void SerialEntryWindow::FG_Click(int gridRow) {
    if (!FG->isEnabled()) return;
    SerialRow = gridRow;
}

void SerialEntryWindow::FG_MouseUp(Qt::MouseButton button, const QPoint& globalPos) {
    freshen();
    const int gridRow = FG->currentRow() + 1;
    if (gridRow < 1 || gridRow > dataRows() || pickOff_) return;
    if (button == Qt::RightButton) {
        SerialRow = gridRow;
        windowStep("opening the pick list", kStepFailedText, [&] { openPickList(globalPos); });
    } else if (button == Qt::LeftButton) {
        closePickList();
    }
}

void SerialEntryWindow::openPickList(const QPoint& globalPos) {
    const qint64 product = SerialProductIds[size_t(SerialRow)];
    // A list still loaded for this row only moves to the pointer; for another row it is built afresh,
    // so a pick never lands on a unit of another product.
    const bool build = !pickList_ || pickList_->gridRow() != SerialRow;
    if (!pickList_) {
        pickList_ = new RightButFrm(this);
        connect(pickList_, &RightButFrm::chosen, this, &SerialEntryWindow::pickChosen);
        connect(pickList_, &RightButFrm::typed, this, &SerialEntryWindow::pickTyped);
    }
    if (build) {
        std::optional<qint64> store;
        if (context_.document == SerialDocument::Transfer) store = context_.sourceStore ? context_.sourceStore() : 0;
        const QStringList inStock = SerialRegister(db()).inStock(product, store);
        // Serials already given to other units of this window are not offered again.
        QStringList offered;
        for (const QString& serial : inStock) {
            bool taken = false;
            for (int r = 1; r <= dataRows() && !taken; ++r)
                taken = r != SerialRow && cellText(r).compare(serial, Qt::CaseInsensitive) == 0;
            if (!taken && !offered.contains(serial)) offered << serial;
        }
        pickList_->setFor(SerialRow, product);
        pickList_->fill(offered);
        pickChosen(0, kPlaceholder);
    }
    pickList_->move(globalPos);
    pickList_->show();
    pickList_->raise();
}

void SerialEntryWindow::closePickList() {
    if (!pickList_) return;
    pickList_->hide();
    pickList_->deleteLater();
    pickList_ = nullptr;
}

void SerialEntryWindow::pickChosen(int entry, const QString& text) {
    if (!pickList_) return;
    const int gridRow = pickList_->gridRow();
    if (gridRow < 1 || gridRow > dataRows()) return;
    SerialRow = gridRow;
    if (entry <= 0) {
        // The placeholder empties the unit on the screen and in the list alike, so both always agree.
        setCellText(gridRow, QString());
        const WorkingSerialRow* unit = list_ ? list_->row(SerialTempIds[size_t(gridRow)]) : nullptr;
        if (unit && unit->serial) writeSerial(gridRow, QString());
        return;
    }
    setCellText(gridRow, QString());
    GetKeysEdit2(text);
}

void SerialEntryWindow::pickTyped(const QString& text) {
    if (!pickList_ || text == kPlaceholder) return;
    SerialRow = pickList_->gridRow();
    GetKeysEdit2(text);
}

std::optional<SerialRefusal> SerialEntryWindow::refusalOnScreen(bool& failed) {
    freshen();
    failed = false;
    if (!list_ || !FG->isEnabled()) return std::nullopt;
    QList<SerialUnit> units;
    for (int r = 1; r <= dataRows(); ++r) {
        const WorkingSerialRow* row = list_->row(SerialTempIds[size_t(r)]);
        units << SerialUnit{SerialProductIds[size_t(r)], cellText(r), row && row->stored && row->serialText() == cellText(r)};
    }
    std::optional<SerialRefusal> refusal;
    failed = !windowStep("the serial close test", QString(), [&] {
        refusal = SerialRegister(db()).closeTest(context_.document, context_.documentId, units);
    });
    if (refusal && (refusal->unit < 0 || refusal->unit >= dataRows())) {
        qCWarning(lcSerialWindow) << "close test refused unit" << refusal->unit << "of" << dataRows();
        return std::nullopt;
    }
    return refusal;
}

bool SerialEntryWindow::SerialsAccepted() {
    bool failed = false;
    const std::optional<SerialRefusal> refusal = refusalOnScreen(failed);
    // A register that cannot be read must not lock the person in the window; the save checks again.
    if (failed) showError(kNotCheckedText);
    if (!refusal) return true;
    Platform::instance().message(refusal->message, kDefaultTitle, MsgIcon::Critical);
    // Chosen, so one key replaces the refused serial; the red mark shows through the choice.
    endEditing();
    FG->setCurrentCell(refusal->unit, kSerialCol);
    // Keys go back to the marked cell, not to whatever window the message box handed the focus to.
    activateWindow();
    FG->setFocus();
    if (QTableWidgetItem* item = FG->item(refusal->unit, kSerialCol)) item->setBackground(kCellRed);
    return false;
}

void SerialEntryWindow::PutBackRefusedSerials() {
    // One unit per pass: back to its serial of the opening, or emptied when that one is refused as
    // well; an empty serial is never refused, so every unit takes at most two passes.
    for (int pass = 0; pass <= 2 * dataRows(); ++pass) {
        bool failed = false;
        const std::optional<SerialRefusal> refusal = refusalOnScreen(failed);
        if (!refusal) return;
        const int gridRow = refusal->unit + 1;
        const auto was = opened_.find(SerialTempIds[size_t(gridRow)]);
        std::optional<QString> back = was == opened_.end() ? std::nullopt : was->second.first;
        bool stored = was != opened_.end() && was->second.second;
        if (back && *back == cellText(gridRow)) back = QString(), stored = false;
        writeSerial(gridRow, back, stored);
        if (QTableWidgetItem* item = FG->item(gridRow - 1, kSerialCol)) item->setBackground(kCellWhite);
    }
}

void SerialEntryWindow::CloseBut_Click() {
    if (!SerialsAccepted()) return;
    accepted_ = true;
    close();
}

void SerialEntryWindow::closeEvent(QCloseEvent* event) {
    endEditing();
    // The close box (and any close but the tested one) never keeps a refused serial.
    if (!accepted_) PutBackRefusedSerials();
    accepted_ = false;
    closePickList();
    PlainDialog::closeEvent(event);
}

bool SerialEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    // The user acts on the lines as the document has them now.
    if ((watched == FG || watched == FG->viewport()) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        freshen();
    if (watched == FG && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            PasteSerial();
            return true;
        }
        const bool printable = !key->text().isEmpty() && key->text().at(0).isPrint();
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!printable && !enter && key->key() != Qt::Key_Backspace) return false;  // moving about the grid
        if (typing_ && FG->currentColumn() == kSerialCol) {
            if (enter) moveToNextUnit();
            else GetKeysEdit(key->key(), key->text());
        }
        return true;
    }
    if (watched == FG->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        FG_MouseUp(mouse->button(), mouse->globalPosition().toPoint());
    }
    return PlainDialog::eventFilter(watched, event);
}

// ---- SerialNoFrm ---------------------------------------------------------------------------------

SerialNoFrm::SerialNoFrm(WorkingSerials& list, SerialWindowContext context, QWidget* parent)
    : SerialEntryWindow(list, std::move(context), true, parent) {
    setObjectName(QStringLiteral("SerialNoFrm"));
    setFixedSize(twips(6315), twips(6810));
    CloseBut->setGeometry(twips(5280), twips(5880), twips(975), twips(855));
    showThemeButtonPicture(CloseBut, QStringLiteral("dialog-ok-apply"), QStyle::SP_DialogApplyButton,
                           QStringLiteral("Close"), std::min(CloseBut->width(), CloseBut->height()) - 12);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    Form_Load();
}

// ---- opening ----------------------------------------------------------------------------------------

SerialEntryWindow* OpenSerialWindowOf(const WorkingSerials& list) {
    auto& windows = openWindows();
    auto it = windows.find(&list);
    if (it == windows.end()) return nullptr;
    if (!it.value()) {
        windows.erase(it);
        return nullptr;
    }
    return it.value().data();
}

SerialEntryWindow* OpenSerialWindow(WorkingSerials& list, const SerialWindowContext& context, QWidget* documentForm) {
    if (SerialPickOffFor(context.document)) {
        PickOffScope pickOff;
        QPointer<SerialEntryWindow> window = new SerialNoFrm(list, context, documentForm);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setModal(true);
        window->exec();
        return nullptr;
    }
    if (SerialEntryWindow* open = OpenSerialWindowOf(list)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    SerialEntryWindow* window = context.document == SerialDocument::Transfer
                                    ? static_cast<SerialEntryWindow*>(new SerialNoFrm2(list, context, documentForm))
                                    : new SerialNoFrm(list, context, documentForm);
    window->setAttribute(Qt::WA_DeleteOnClose);
    openWindows().insert(&list, window);
    window->show();
    return window;
}

}  // namespace tirvex
