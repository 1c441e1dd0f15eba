#pragma once

#include <QWidget>

#include "core/Forms.h"
#include "mainwindow/Shortcuts.h"

class QFrame;
class QListWidget;

namespace tirvex {

// The panel of large pictures inside the main window that opens the business forms after login.
class ShortcutsFrm : public QWidget, public FormBase {
    Q_OBJECT
public:
    ShortcutsFrm();
    void Form_Load() override;

    void lvMenu_DblClick() { openSelected(lvMenu); }
    void LV1_DblClick() { openSelected(LV1); }
    void LV2_DblClick() { openSelected(LV2); }
    void LV3_DblClick() { openSelected(LV3); }
    void LV4_DblClick() { openSelected(LV4); }

    QListWidget* list(ShortcutList which) const;

    QFrame* Shape1;
    QFrame* Shape2;
    QFrame* Shape3;
    QFrame* Shape4;
    QFrame* Shape5;
    QListWidget* lvMenu;
    QListWidget* LV1;
    QListWidget* LV2;
    QListWidget* LV3;
    QListWidget* LV4;

private:
    void openSelected(QListWidget* view);
    void refreshItem(const QString& key);
};

}  // namespace tirvex
