#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>

#include "core/Currency.h"

namespace tirvex {

// The device's general condition at reception; 0 is the list's placeholder and never stored.
enum class DevStatus { None = 0, Good = 1, Scratched = 2, Broken = 3 };

// The state of the work on a card; None is a card whose state was never chosen.
enum class CardStatus { None = 0, Received = 1, AtBench = 2, InRepair = 3, Done = 4, Failed = 5, External = 6 };

// How a card was paid: the entry positions of the pay method list.
enum class RepairPayKind { Cash = 0, Cheque = 1, Visa = 2, MasterCard = 3 };

// Whether the device works at reception.
enum class WorkState { Works = 1, DoesNotWork = 2 };

// The list entries, by stored code (position 0 is the placeholder where the list has one).
const QStringList& devStatusTexts();
const QStringList& cardStatusTexts();
const QStringList& repairPayKindTexts();
// The state as the printouts write it; empty for a state never chosen or unknown.
QString cardStatusPrintText(int code);

inline const QString kChoosePlaceholder = QStringLiteral("-- اختر --");
inline const QString kRepairChequeDescription = QStringLiteral("بطاقة صيانة");

// A component handed in with the device: ticked, and its details.
struct CardPart {
    bool checked = false;
    QString text;
};

// The ten components with a detail, in the order of the card's columns.
enum class Component { Processor, Ram, CdDvd, Lan, Case, Board, Disk, Vga, Monitor, Other, Count };

// One row of Maint as typed values.
struct RepairCard {
    QString InvNo;
    QString refno;
    qint64 CustomerId = 0;
    QString customerName;  // as the form shows it, for a refusal; not a column
    qint64 Device = 0;
    qint64 DevModel = 0;
    DevStatus devStatus = DevStatus::None;
    CardStatus cardStatus = CardStatus::None;
    QDate ReceiveDate;
    QDate DelevaryDate;
    QTime MTime;
    bool Payed = false;
    RepairPayKind payKind = RepairPayKind::Cash;
    QString CheckNo;
    QString Bank;
    QDate CheckDue;
    QString Des;
    QString SerialNo;
    QString Problem;
    Currency Amount;
    Currency Pay;
    Currency Rem;
    QString Maint;
    QString Comment;
    bool DelChk = false;
    std::array<CardPart, size_t(Component::Count)> parts{};
    bool CHAchk = false;
    bool Batchk = false;
    bool CABLEchk = false;
    bool MASAchk = false;
    CardPart installWin;
    CardPart installProg;
    int WorkORNo = int(WorkState::Works);  // a stored card may hold another value
    qint64 EmployeeId = 0;
};

// The flag and text columns of the ten components, in their order.
struct ComponentColumns {
    const char* flag;
    const char* text;
    const char* caption;
};
const std::array<ComponentColumns, size_t(Component::Count)>& componentColumns();

// The next card number after `cardsBefore` cards: count + 1, seven digits, only the last seven kept.
QString CardNumberAfter(qint64 cardsBefore);

}  // namespace tirvex
