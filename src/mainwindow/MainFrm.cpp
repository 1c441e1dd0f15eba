#include "mainwindow/MainFrm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/Platform.h"
#include "core/Session.h"

namespace tirvex {

namespace {
constexpr int twips(int t) { return t / 15; }

QWidget* colouredStrip(QWidget* parent, const QString& name, QColor colour, int heightTwips) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setFixedHeight(twips(heightTwips));
    return w;
}
}  // namespace

MainFrm::MainFrm() {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("Morvello - PLKZ+ ver. X24"));
    setLayoutDirection(Qt::RightToLeft);
    resize(twips(11880), twips(8310));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Picture1 = colouredStrip(central, QStringLiteral("Picture1"), QColor(95, 140, 208), 720);
    Picture2 = colouredStrip(central, QStringLiteral("Picture2"), QColor(95, 140, 208), 600);
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("MDIClient"));
    mdiArea_->setBackground(Qt::white);
    picAdvisory = colouredStrip(central, QStringLiteral("picAdvisory"), QColor(70, 70, 70), 450);
    layout->addWidget(Picture1);
    layout->addWidget(Picture2);
    layout->addWidget(mdiArea_, 1);
    layout->addWidget(picAdvisory);
    setCentralWidget(central);
    Picture1->hide();
    Picture2->hide();

    auto addMenu = [this](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        return menu;
    };
    M1 = addMenu("M1", QStringLiteral("&المبيعـــــــــات"));
    MB1 = addMenu("MB1", QStringLiteral("&المشتـريــــات"));
    MS1 = addMenu("MS1", QStringLiteral("&المخزن"));
    MT1 = addMenu("MT1", QStringLiteral("&الصيانة"));
    MA1 = addMenu("MA1", QStringLiteral("&الحسابات"));
    M2 = addMenu("M2", QStringLiteral("&إعدادات"));
    M3 = addMenu("M3", QStringLiteral("&تعليمات"));
    M29 = new QAction(QStringLiteral("&شريط الأعمال"), this);
    M29->setObjectName(QStringLiteral("M29"));
    M29->setCheckable(true);
    M29->setChecked(true);

    Timer1.setInterval(50000);
    Timer2.setInterval(1000);
    Timer3.setInterval(65000);
    Timer5.setInterval(65000);

    buildStatusBar();
    forms().setMdiArea(mdiArea_);
}

void MainFrm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    StatusBar1 = bar;
    struct Panel {
        int width;
        const char* text;
        bool stretch;
    };
    const Panel design[12] = {
        {250, "", false},    {900, "User Name:", false}, {3925, "", true},  {1440, "", false},
        {300, "", false},    {600, "Today:", false},     {1000, "", false}, {1000, "", false},
        {500, "INS", false}, {500, "NUM", false},        {500, "CAPS", false}, {500, "SCRL", false},
    };
    for (int i = 0; i < 12; ++i) {
        auto* label = new QLabel(QString::fromUtf8(design[i].text), bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(twips(design[i].stretch ? 2500 : design[i].width));
        if (!design[i].stretch) label->setFixedWidth(twips(design[i].width));
        bar->addPermanentWidget(label, design[i].stretch ? 1 : 0);
        panels_ << label;
    }
    connect(&clock_, &QTimer::timeout, this, &MainFrm::refreshClock);
    clock_.start(1000);
    refreshClock();
}

void MainFrm::refreshClock() {
    const QDateTime now = Platform::instance().now();
    panels_[6]->setText(now.date().toString(QStringLiteral("yyyy/MM/dd")));
    panels_[7]->setText(now.time().toString(QStringLiteral("hh:mm AP")));
}

void MainFrm::setStatusText(int number, const QString& text) {
    if (QLabel* label = statusPanel(number)) label->setText(text);
}

void MainFrm::Form_Load() {
    Picture1->hide();
    Picture2->hide();
    session().SetupForBackup = false;
    setStatusText(3, QStringLiteral("none"));
    setStatusText(4, QString());
}

bool MainFrm::confirmExit() {
    if (!Platform::instance().ask(QStringLiteral("هل تريد الخروج من النظام ؟"))) return false;
    Timer2.stop();
    Timer3.stop();
    session().DbConnection.reset();
    exiting_ = true;
    Platform::instance().exitProgram(0);
    return true;
}

void MainFrm::closeEvent(QCloseEvent* event) {
    if (exiting_ || confirmExit()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace tirvex
