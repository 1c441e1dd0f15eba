#pragma once

#include <QDialog>

#include "core/Forms.h"

class QTreeWidget;

namespace tirvex {

// The catalogue as a tree: the groups and, under each, its products. It only shows.
class TreeFrm : public QDialog, public FormBase {
    Q_OBJECT
public:
    TreeFrm();
    void Form_Load() override;

    // Where a node keeps its key.
    static constexpr int kKeyRole = Qt::UserRole;

    QTreeWidget* Tree;
};

}  // namespace tirvex
