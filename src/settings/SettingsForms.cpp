#include "settings/SettingsForms.h"

#include "mainwindow/MenuEntries.h"
#include "mainwindow/Shortcuts.h"
#include "settings/SettingMsgFrm.h"
#include "settings/SetupFrm.h"

namespace tirvex {

namespace {

enum class Page { Company, Backup, Info };

// Touching the window loads it first (its load reads SetupForBackup, which the command has set);
// then the page is chosen and the window shown beside the others.
void openOn(Page page) {
    SetupFrm& f = forms().form<SetupFrm>();
    f.showOnly(page == Page::Company ? static_cast<QWidget*>(f.LogoFrame)
               : page == Page::Backup ? static_cast<QWidget*>(f.BackupFrame)
                                      : static_cast<QWidget*>(f.InfoFrame));
    forms().show(&f, ShowMode::Child);
}

}  // namespace

void registerSettingsForms() {
    registerFormOpener<SettingMsgFrm>(QStringLiteral("SettingMsgFrm"));
    registerOpener(QStringLiteral("M26"), [] { openOn(Page::Backup); });
    registerOpener(QStringLiteral("M28"), [] { openOn(Page::Company); });
    registerOpener(QStringLiteral("M32"), [] { openOn(Page::Info); });
    // The bar's services button opens the information page.
    registerOpener(QStringLiteral("ownerButton11"), [] { openOn(Page::Info); });
    registerShortcutOpener(QStringLiteral("BackupFrm"), [] { openOn(Page::Backup); });
    registerShortcutOpener(QStringLiteral("LogoFrm"), [] { openOn(Page::Company); });
    registerShortcutOpener(QStringLiteral("InfoFrm"), [] { openOn(Page::Info); });
}

}  // namespace tirvex
