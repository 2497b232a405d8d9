#pragma once

#include "app/handoffs.h"
#include "platform/application.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class QToolButton;
class TActionList;
class TStatusPanels;

namespace platform {
class Connection;
class Query;
} // namespace platform

class TfrmPincipal;

// The main window, while it exists.
extern TfrmPincipal *frmPincipal;

// Values of the main unit that live for the whole run.
extern QString ArquivoConfiguracao; // the path of sys.txt found
extern QString LiberaPrecoVenda;    // "S" once the orders list or the sales screen opened
extern QString CodLoteAtual;        // the load chosen, "0" until one is
extern QString NomeLoteAtual;
extern QString CodFuncLoteAtual;    // the load's salesperson, "0" until a load is chosen
extern QString BaixaEstoqueVenda;   // "S" while a sales screen that lowers stock is open

// A screen found the current load cancelled, closed or put into production at
// another workstation as it started a new order for it (orders::LoadNotOpen):
// the clerk is told, and no load is current from then on, so that the next
// order is typed outside any load rather than refused again.
void currentLoadNotOpen(QWidget *screen, qint64 codlote);

// The main window: first created, last closed. It owns the one database
// connection, repairs a few data defects at every start, shows the toolbar,
// the menu and the status bars, keeps the datasets the login and the other
// windows read (the user's rights row, parameters, company, cash box) and
// takes the daily stock snapshot.
class TfrmPincipal : public QMainWindow, public platform::KeyPreviewWindow
{
    Q_OBJECT

public:
    // The connection's name is the program's own; the tests give another so
    // as not to take the name of theirs.
    explicit TfrmPincipal(const QString &connectionName = QStringLiteral("UniConnection1"),
                          QWidget *parent = nullptr);
    ~TfrmPincipal() override;

    // False when the start failed (no sys.txt, no connection): the program ends.
    bool started() const { return m_started; }
    // Shows the login modally. False when the program is to end: the login
    // was cancelled, or it refused the user or his branch.
    bool ShowLogin();
    // Whether something asked the program to end (a refused or cancelled
    // login at Logoff).
    bool endRequested() const { return m_endRequested; }
    // Ends the program without closing the window: nothing the closing does runs.
    void requestEnd();

    void GeraEstoqueDoDia();
    // The snapshot without its notice: false when there is no resale product
    // to take, which the caller tells once its own transaction is over.
    bool takeDaySnapshot();
    void tellNoSnapshotProducts();
    static QString VersaoDoSistema();
    static QString UnidadeDoWindows();
    static void MostraBarraDeTarefas(bool show);

    platform::Connection *UniConnection1 = nullptr;
    platform::Query *QueryLogin = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryEmpresa = nullptr;
    platform::Query *qryCaixa = nullptr;

    TActionList *Action1 = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QAction *Logoff1 = nullptr;
    QAction *Sair1 = nullptr;

    QFrame *Panel6 = nullptr;
    QToolButton *AdvGlowButton1 = nullptr;
    QToolButton *AdvGlowButton2 = nullptr;
    QToolButton *AdvGlowButton3 = nullptr;
    QToolButton *AdvGlowButton4 = nullptr;
    QToolButton *AdvGlowButton5 = nullptr;
    QToolButton *AdvGlowButton6 = nullptr;
    QToolButton *AdvGlowButton7 = nullptr;
    QToolButton *btnLogoff = nullptr;
    QToolButton *btnSair = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    TStatusPanels *pstatus = nullptr;
    TStatusPanels *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;

    // Handlers.
    void FormShow();
    void FormActivate();
    void Timer1Timer();
    void btnSairClick();
    void btnLogoffClick();
    void Logoff1Click();
    void Sair1Click();
    void AdvGlowButton6Click();
    // The account-holders register, for the cheque data dialog, whatever the
    // right CadCorrentista.
    void CadCorrentistaExecute(const NewHolder &holder = {});
    // The company panel of the status bar, from qryEmpresa.
    void showCompany();

protected:
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void layoutControls();
    void connectControls();
    void createMenu();
    void bindToolbar();

    bool FormCreate();
    bool upgradeDatabase();
    void FormKeyDown(QKeyEvent *event);
    void FormClose();
    void UniConnection1BeforeConnect(platform::Connection &connection);
    void UniConnection1Error(const QString &message);

    std::unique_ptr<platform::Connection> m_connection;
    bool m_started = false;
    bool m_endRequested = false;
    QElapsedTimer m_shownAt; // since the window came on screen
};
