#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "controls/PlainDialog.h"
#include "documents/WorkingSerialsRegister.h"

class QComboBox;
class QFrame;
class QLabel;
class QTableWidget;

namespace tirvex {

class OwnerButton;
class WorkingSerials;

// What a document form tells its serial window.
struct SerialWindowContext {
    SerialDocument document = SerialDocument::Sale;
    qint64 documentId = 0;  // the document opened for editing; 0 for a new one
    // Transfers: the store id of the source store box, read each time the pick list is built.
    std::function<qint64()> sourceStore;
};

// The small in-stock pick list that opens at the mouse pointer: a placeholder, then the serials.
class RightButFrm : public QWidget {
    Q_OBJECT
public:
    explicit RightButFrm(QWidget* parent);

    // Form_Load: the placeholder, then `serials`.
    void fill(const QStringList& serials);
    qint64 productId() const { return productId_; }
    int gridRow() const { return gridRow_; }
    void setFor(int gridRow, qint64 productId) { gridRow_ = gridRow, productId_ = productId; }

    QLabel* Label12;
    QComboBox* ProductIDtxt;

signals:
    // A choice from the list: entry 0 is the placeholder.
    void chosen(int entry, const QString& text);
    // Text typed into the list's text part.
    void typed(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int gridRow_ = 0;
    qint64 productId_ = 0;
};

// The serial entry window of the document forms: one grid row per unit of the working list, the serial
// typed key by key or picked from the units in stock, each change written to the list at once, and a
// close test fitted to the document. SerialNoFrm (typing and picking) and SerialNoFrm2 (transfers: picking
// from the source store only) are this window with their own look.
//
// The serial column behaves as a list cell: a key typed into the chosen cell replaces its text and goes
// on in a box that shows it as typed, Ctrl+V pastes (through the serial rule), and a refused serial is
// left chosen, so one key replaces it.
//
// The close button keeps the window open while the test refuses a serial. The close box always closes:
// each refused unit goes back to the serial it had when the window opened (or to none, when that one is
// refused too), so a refused serial never stays in the working list. While the window is open it follows
// the lines of its document: a line added, replaced or removed there is shown at once.
class SerialEntryWindow : public PlainDialog {
    Q_OBJECT
public:
    ~SerialEntryWindow() override;

    void Form_Load();  // FGOrder, then FillFG
    void FGOrder();
    void FillFG();
    // One key typed into the current cell of the serial column: the first into a chosen cell replaces
    // its text, the next go on from where the typing stands.
    void GetKeysEdit(int keyCode, const QString& text);
    // Ctrl+V into the current cell: the clipboard's text as meant, refused when the serial rule refuses it.
    void PasteSerial();
    // A picked or typed serial for row SerialRow.
    void GetKeysEdit2(const QString& serial);
    void FG_Click(int gridRow);
    void FG_MouseUp(Qt::MouseButton button, const QPoint& globalPos);
    void CloseBut_Click();
    // The close test: true when the window may close; a refusal marks the row and says why.
    bool SerialsAccepted();
    // What the close box does before closing: every refused unit back to its serial of the opening.
    void PutBackRefusedSerials();

    bool typingAllowed() const { return typing_; }
    bool pickOff() const { return pickOff_; }
    WorkingSerials* list() const { return list_; }
    const SerialWindowContext& context() const { return context_; }
    // The pick list, while it is loaded.
    RightButFrm* pickList() const { return pickList_; }
    // The box the current cell is typed in, while it is.
    QLineEdit* cellEditor() const { return editor_; }

    QFrame* Frame2;
    QTableWidget* FG;
    OwnerButton* CloseBut;

    int SerialRow = 0;  // the grid row (1 = first unit) the pick list works on
    // Per grid row (entry 0 the header): the working row and the product of each unit.
    std::vector<qint64> SerialTempIds;
    std::vector<qint64> SerialProductIds;

protected:
    SerialEntryWindow(WorkingSerials& list, SerialWindowContext context, bool typing, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class CellDelegate;
    // The typing box over a serial cell: opened with its text chosen, closed when the cell is left.
    void startEditing(int gridRow);
    void endEditing();
    void editorEdited(const QString& text);
    // A key at the typing box; true when the window took it.
    bool editorKey(QLineEdit* editor, QKeyEvent* key);
    void moveToNextUnit();
    // The document's lines changed: the grid shows them again, on the same unit where it still stands.
    // Many changes in a row (a document's load) refill once; anything the user does first refills at once.
    void linesChanged();
    void freshen();
    void refill();
    // The close test on the serials the grid shows; `failed` tells a register that could not be read.
    std::optional<SerialRefusal> refusalOnScreen(bool& failed);
    void openPickList(const QPoint& globalPos);
    void closePickList();
    void pickChosen(int entry, const QString& text);
    void pickTyped(const QString& text);
    // Writes row `gridRow`'s serial to the screen and the working list; false (after the error box) when
    // the unit's row is gone.
    bool writeSerial(int gridRow, const std::optional<QString>& serial, bool stored = false);
    QString cellText(int gridRow) const;
    void setCellText(int gridRow, const QString& text);
    int dataRows() const;

    QPointer<WorkingSerials> list_;
    SerialWindowContext context_;
    bool typing_;
    bool pickOff_;
    QPointer<RightButFrm> pickList_;
    QPointer<QLineEdit> editor_;
    int editRow_ = 0;  // the grid row the typing box stands on, 0 while none
    // Each unit's serial when the window opened, by working row, and whether a transfer file gave it; a
    // unit added later had none.
    std::unordered_map<qint64, std::pair<std::optional<QString>, bool>> opened_;
    bool stale_ = false;     // the list's rows changed since the grid was filled
    bool accepted_ = false;  // the close button's test passed: the close that follows keeps every serial
};

class SerialNoFrm : public SerialEntryWindow {
    Q_OBJECT
public:
    SerialNoFrm(WorkingSerials& list, SerialWindowContext context, QWidget* parent = nullptr);
};

// Shows the serial window of a document form's working list. A sale, a quotation and a transfer get it
// without blocking (again while it is open: it only comes to the front) and it closes with
// the form; a purchase and both returns get it modally, without the pick list, and the call returns
// when it has closed (then nullptr).
SerialEntryWindow* OpenSerialWindow(WorkingSerials& list, const SerialWindowContext& context, QWidget* documentForm);

// The open serial window of a working list, if any.
SerialEntryWindow* OpenSerialWindowOf(const WorkingSerials& list);

// The grid layout shared by the serial windows: fixed header row, columns of 2900 twips, left aligned,
// one empty row, disabled.
void SerialGridOrder(QTableWidget* grid, const QStringList& headers);

}  // namespace tirvex
