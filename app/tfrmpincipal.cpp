/*
 * Builds the main window and carries the program from start to end. The constructor creates the
 * controls, then the menu, then the signal connections, and last runs FormCreate, which opens the
 * database, upgrades it and records in m_started whether the program may go on. ShowLogin then
 * runs TLogin, which fills QueryLogin and the Current... values that the daily stock snapshot here
 * relies on. Logging off empties QueryLogin and asks for a new login. The program ends either
 * through closeEvent, which takes the snapshot once somebody has logged in, or through requestEnd,
 * which skips it.
 */
#include "app/tfrmpincipal.h"
#include "app/parameters.h"
#include "app/windownames.h"

#include "app/actionlist.h"
#include "app/fieldkit.h"
#include "app/housekeeping.h"
#include "db/schema.h"
#include "app/logincontext.h"
#include "app/shell/commands.h"
#include "app/shellrules.h"
#include "app/statuspanels.h"
#include "app/tfrmmodelo.h"
#include "app/tlogin.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/hooknote.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/settings.h"
#include "platform/textfile.h"
#include "platform/windowregistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPincipal *frmPincipal = nullptr;

QString ArquivoConfiguracao;
QString LiberaPrecoVenda;
QString CodLoteAtual = QStringLiteral("0");
QString NomeLoteAtual;
QString CodFuncLoteAtual = QStringLiteral("0");

// Forgets the current load only when it is the one refused: with CodLoteAtual "57" and codlote 57
// the three values are reset, while a current load "60" is kept. The text is compared as a number,
// so surrounding blanks do not matter.
void currentLoadNotOpen(QWidget *screen, qint64 codlote)
{
    if (CodLoteAtual.trimmed().toLongLong() == codlote) {
        // Reset before the message, so that the refused load is no longer current while the box is
        // open.
        CodLoteAtual = QStringLiteral("0");
        NomeLoteAtual.clear();
        CodFuncLoteAtual = QStringLiteral("0");
    }
    platform::Warn(screen,
                   QStringLiteral("O carregamento %1 não está mais aberto: foi cancelado, encerrado ou posto em "
                                  "produção em outra estação. Nada foi gravado, e nenhum carregamento fica "
                                  "escolhido: escolha outro na Montagem de Lote ou faça o pedido sem carregamento.")
                       .arg(codlote),
                   platform::titles::Atencao);
}
QString BaixaEstoqueVenda;

namespace {

const QString kDesignCaption = QStringLiteral("Tarvelo");
const QString kSlogan = QStringLiteral("As melhores soluções em software para as melhores "
                                       "empresas - Corvane Sistemas, nossos clientes recomendam.");
// A mask for platform::FormatDateTime, not for Qt: mmmm is the month here and double quotes
// enclose literal text, whereas Qt's toString reads mm as minutes. kLongTime below is the Qt kind.
const QString kTodayFormat = QStringLiteral(" dddd\" , \"dd\" de \"mmmm\" de \"yyyy");
const QString kLongTime = QStringLiteral("hh:mm:ss");

QString timeOfDay()
{
    return platform::Clock::currentTime().toString(kLongTime);
}

constexpr int kGlowPicture = 48;

// A closed carton, for the products: the style has no picture of goods.
QIcon cartonIcon()
{
    QPixmap pixmap(kGlowPicture, kGlowPicture);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x5c, 0x3b, 0x1e), 1.5));
    // The three faces share the corner (22, 20). The coordinates are plain numbers on a 48-dot
    // square, so a change of kGlowPicture alone would not scale the drawing.
    const QPolygonF top{{6, 14}, {26, 6}, {42, 12}, {22, 20}};
    const QPolygonF front{{6, 14}, {22, 20}, {22, 42}, {6, 35}};
    const QPolygonF side{{22, 20}, {42, 12}, {42, 34}, {22, 42}};
    p.setBrush(QColor(0xe3, 0xb5, 0x78));
    p.drawPolygon(top);
    p.setBrush(QColor(0xc8, 0x8f, 0x4f));
    p.drawPolygon(front);
    p.setBrush(QColor(0xa8, 0x72, 0x3a));
    p.drawPolygon(side);
    // The tape across the lid.
    p.setPen(QPen(QColor(0xf4, 0xe4, 0xc4), 3));
    p.drawLine(QPointF(16, 10), QPointF(32, 16));
    return QIcon(pixmap);
}

// The picture at the toolbar's size: a style picture drawn smaller (the
// style has some only at 16 or 32 dots) is enlarged, so every caption sits on
// the same line.
QIcon glowPicture(const QIcon &icon)
{
    const QPixmap drawn = icon.pixmap(kGlowPicture, kGlowPicture);
    // QIcon::pixmap may return less than the size asked for but does not enlarge. A 32 x 32
    // picture fails this test and is scaled to 48 x 48; one already 48 x 48 keeps its original
    // icon.
    if (drawn.width() >= kGlowPicture && drawn.height() >= kGlowPicture)
        return icon;
    return QIcon(drawn.scaled(kGlowPicture, kGlowPicture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Makes one toolbar button, owned by its parent. What it does on a click is left to bindToolbar or
// connectControls.
QToolButton *glowButton(QWidget *parent, const QString &name, const QString &caption, const QIcon &picture)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(glowPicture(picture));
    button->setIconSize(QSize(kGlowPicture, kGlowPicture));
    // The design's 102 x 94, wider when the caption needs it.
    button->setMinimumSize(102, 94);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setAutoRaise(true);
    // Clicked or keyed, never holding the keyboard: a blank or Enter meant
    // for the window opened would press it again.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton *glowButton(QWidget *parent, const QString &name, const QString &caption,
                        QStyle::StandardPixmap picture)
{
    return glowButton(parent, name, caption, parent->style()->standardIcon(picture));
}

} // namespace

// FormCreate runs inside the constructor, message boxes included, so the creator must check
// started() before using the window.
TfrmPincipal::TfrmPincipal(const QString &connectionName, QWidget *parent)
    : QMainWindow(parent), m_connection(std::make_unique<platform::Connection>(connectionName))
{
    frmPincipal = this;
    UniConnection1 = m_connection.get();
    platform::Connection::setDefaultConnection(UniConnection1);
    // Both hooks are set before FormCreate opens the connection: the first supplies server,
    // database and credentials at connect time, the second shows the server's errors.
    UniConnection1->beforeConnect = [this](platform::Connection &c) {
        UniConnection1BeforeConnect(c);
    };
    UniConnection1->onError = [this](const QString &message) { UniConnection1Error(message); };

    // The order matters: createMenu hands the datasets of createControls to the commands,
    // bindToolbar looks up commands createMenu has defined, and connectControls needs Logoff1 and
    // Sair1 from the menu.
    createControls();
    layoutControls();
    createMenu();
    bindToolbar();
    connectControls();
    m_started = FormCreate();
}

// Qt deletes child objects in the base class destructor, which runs after m_connection has already
// been destroyed. Left to that, the queries would outlive their connection, so they are deleted by
// hand here.
TfrmPincipal::~TfrmPincipal()
{
    // The datasets go before the connection they run on.
    for (platform::Query *query : findChildren<platform::Query *>())
        delete query;
    // Cleared only if it still points here, since a window created later would have put itself in
    // its place.
    if (frmPincipal == this)
        frmPincipal = nullptr;
}

void TfrmPincipal::createControls()
{
    setObjectName(QStringLiteral("frmPincipal"));
    setWindowTitle(kDesignCaption);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    // Gives a dataset its name and SQL without opening it. The texts of QueryLogin and qryCaixa
    // are only initial: TLogin::login replaces them with the row of the user and of his cash
    // account before opening them.
    auto query = [this](const char *name, const QString &sql) {
        platform::Query *q = namedDataset(this, name, UniConnection1);
        q->setSql(sql);
        return q;
    };
    QueryLogin = query("QueryLogin", QStringLiteral("select * from cadusuario"));
    qryParametros = ParametersRow(this, QStringLiteral("qryParametros"), UniConnection1);
    qryEmpresa = query("qryEmpresa", QStringLiteral("select * from cadempresa"));
    qryCaixa = query("qryCaixa", QStringLiteral("select * from cadbanco"));

    Action1 = new TActionList(this);

    Panel6 = new QFrame(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    // 94 for the buttons' minimum height plus the margins of 1 above and below set in
    // layoutControls.
    Panel6->setFixedHeight(96);
    AdvGlowButton1 = glowButton(Panel6, QStringLiteral("AdvGlowButton1"), QStringLiteral("Clientes"),
                                QStyle::SP_DirHomeIcon);
    AdvGlowButton2 = glowButton(Panel6, QStringLiteral("AdvGlowButton2"), QStringLiteral("Produtos"),
                                cartonIcon());
    AdvGlowButton4 = glowButton(Panel6, QStringLiteral("AdvGlowButton4"),
                                QStringLiteral("Orçamentos"), QStyle::SP_FileDialogDetailedView);
    AdvGlowButton3 = glowButton(Panel6, QStringLiteral("AdvGlowButton3"), QStringLiteral("Vendas"),
                                QStyle::SP_DialogApplyButton);
    AdvGlowButton5 = glowButton(Panel6, QStringLiteral("AdvGlowButton5"), QStringLiteral("Serviços"),
                                QStyle::SP_FileDialogListView);
    AdvGlowButton7 = glowButton(Panel6, QStringLiteral("AdvGlowButton7"),
                                QStringLiteral("Relatório de Impresão"),
                                QStyle::SP_FileDialogContentsView);
    AdvGlowButton6 = glowButton(Panel6, QStringLiteral("AdvGlowButton6"), QStringLiteral("Consulta"),
                                QStyle::SP_FileDialogInfoView);
    btnLogoff = glowButton(Panel6, QStringLiteral("btnLogoff"), QStringLiteral("Logoff"),
                           QStyle::SP_BrowserReload);
    btnSair = glowButton(Panel6, QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"),
                         QStyle::SP_DialogCloseButton);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setAutoFillBackground(true);
    Image1->setStyleSheet(QStringLiteral(
        "#Image1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
        "stop:0 #f4f6fb, stop:1 #c9d3e6); }"));
    // The labels lie directly on the picture, outside any layout, so they are placed with move()
    // and need adjustSize() after each change of text. Label3 and Label4 stay hidden until TLogin
    // fills them with the greeting and the last backup date.
    Label2 = new QLabel(Image1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(10, 10);
    Label3 = new QLabel(Image1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->hide();
    Label4 = new QLabel(Image1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->move(10, 60);
    Label4->hide();

    // Panels are addressed by position, counted from 0: TLogin writes the user code into 2 and the
    // login into 3, and the 22-wide panels 1, 4, 6 and 8 receive a picture below. A panel inserted
    // in between would shift them all.
    pstatus = new TStatusPanels(Panel1);
    pstatus->setObjectName(QStringLiteral("pstatus"));
    pstatus->addPanel(70, QStringLiteral("Corvane"));
    pstatus->addPanel(22);
    pstatus->addPanel(50, QStringLiteral("000000"));
    pstatus->addPanel(120, QStringLiteral("USUÁRIO"));
    pstatus->addPanel(22);
    pstatus->addPanel(130, QStringLiteral("nome_computador"));
    pstatus->addPanel(22);
    pstatus->addPanel(110, QStringLiteral("000.000.000.000"));
    pstatus->addPanel(22)->setToolTip(
        QStringLiteral("<b>ECF</b><br>ECF - Informações do Equipamento <br>- Número do Caixa<br>"
                       "- Modelo<br>- Número de Série"));
    pstatus->addPanel(40, QStringLiteral("---"));
    pstatus->addPanel(80, QStringLiteral("Ult.Backup:"));
    pstatus->addPanel(80);
    pstatus->addPanel(110, QStringLiteral("Data do Sistema :"));
    pstatus->addPanel(0, QStringLiteral("Servidor :"));
    for (int picture : {1, 4, 6, 8})
        pstatus->panel(picture)->setPixmap(
            style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(16, 16));

    // Also addressed by position: 0 holds the clock, 1 the date, 4 the server and 5 the company.
    // Panel 4 starts 1 wide and is widened by FormCreate once the server is known.
    StatusBar1 = new TStatusPanels(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(80, {}, Qt::AlignCenter);
    StatusBar1->addPanel(250);
    StatusBar1->addPanel(400);
    StatusBar1->addPanel(50);
    StatusBar1->addPanel(1);
    StatusBar1->addPanel(0);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
}

void TfrmPincipal::layoutControls()
{
    auto *toolbar = new QHBoxLayout(Panel6);
    toolbar->setContentsMargins(2, 1, 2, 1);
    toolbar->setSpacing(0);
    // The order on screen, which is not that of the button numbers. The stretch after them pushes
    // Logoff and Sair to the right edge.
    for (QToolButton *b : {AdvGlowButton1, AdvGlowButton2, AdvGlowButton4, AdvGlowButton3,
                           AdvGlowButton5, AdvGlowButton7, AdvGlowButton6})
        toolbar->addWidget(b);
    toolbar->addStretch(1);
    toolbar->addWidget(btnLogoff);
    toolbar->addWidget(btnSair);

    auto *body = new QVBoxLayout(Panel1);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(Image1, 1);
    body->addWidget(pstatus);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel6);
    column->addWidget(Panel1, 1);
    setCentralWidget(central);
    setStatusBar(StatusBar1);
    // The size the window returns to when the user restores it from the maximised state.
    resize(1024, 740);
    // The main window takes the whole screen whoever shows it.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmPincipal::createMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The commands come first, so the action list keeps their order.
    const shell::CommandHost host{this, qryParametros, QueryLogin};
    shell::defineCommands(*Action1, host);
    const auto items = shell::buildMainMenu(MainMenu1, *Action1, host);
    // Kept because connectControls attaches the handlers to these two, and TLogin later writes the
    // user's name into Logoff1.
    Logoff1 = items.value(QStringLiteral("Logoff1"));
    Sair1 = items.value(QStringLiteral("Sair1"));
}

void TfrmPincipal::bindToolbar()
{
    Action1->bind(AdvGlowButton1, QStringLiteral("CadCliente"));
    Action1->bind(AdvGlowButton2, QStringLiteral("CadProduto"));
    Action1->bind(AdvGlowButton4, QStringLiteral("OpOrcamentos"));
    Action1->bind(AdvGlowButton3, QStringLiteral("OpVendaProdutos"));
    Action1->bind(AdvGlowButton5, QStringLiteral("OpServicos"));
    Action1->bind(AdvGlowButton7, QStringLiteral("RelImpressao"));
    // This button is bound to no command of the action list; connectControls gives it its own
    // handler. The registry is asked once, at construction, so the window must be registered
    // before the main window is created for the button to be enabled.
    AdvGlowButton6->setEnabled(
        platform::WindowRegistry::instance().contains(windows::TfrmProcuraPedido));
}

void TfrmPincipal::CadCorrentistaExecute(const NewHolder &holder)
{
    shell::CadCorrentistaExecute({this, qryParametros, QueryLogin}, holder);
}

void TfrmPincipal::connectControls()
{
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(btnSair, &QToolButton::clicked, this, [this] { platform::guarded([this] { btnSairClick(); }); });
    connect(btnLogoff, &QToolButton::clicked, this,
            [this] { platform::guarded([this] { btnLogoffClick(); }); });
    connect(AdvGlowButton6, &QToolButton::clicked, this,
            [this] { platform::guarded([this] { AdvGlowButton6Click(); }); });
    connect(Logoff1, &QAction::triggered, this,
            [this] { platform::guarded([this] { Logoff1Click(); }); });
    connect(Sair1, &QAction::triggered, this, [this] { platform::guarded([this] { Sair1Click(); }); });
    Timer1->start();
}

// Returns false, which ends the program, when the configuration file is missing, the connection
// fails or the database cannot be upgraded. A failure in reading the company or in the startup
// corrections does not stop the start.
bool TfrmPincipal::FormCreate()
{
    // A first value only; it is replaced below by the path of the configuration file.
    ArquivoConfiguracao = UnidadeDoWindows();
    // The load codes are globals that outlive a window, so each new main window starts again with
    // no load chosen.
    CodLoteAtual = QStringLiteral("0");
    CodFuncLoteAtual = QStringLiteral("0");
    // Dates and numbers are converted with explicit formats everywhere, so
    // there is no process-wide date format or decimal separator to set. The
    // screen-saver filter has no counterpart: no screen-saver command reaches
    // the program's queue here.
    setWindowTitle(kDesignCaption + QStringLiteral(" - Versão: ") + VersaoDoSistema()
                   + QString(19, u' ') + kSlogan + QString(22, u' '));
    StatusBar1->setPanelText(0, timeOfDay());

    // Looked up before connecting, so that a missing file gets its own message rather than a
    // connection error. UniConnection1BeforeConnect looks it up again at each connect.
    ArquivoConfiguracao = shell::configurationFile();
    if (ArquivoConfiguracao.isEmpty()) {
        platform::ShowError(this, QStringLiteral("Está faltando o arquivo de configuração do sistema "
                                            "procure o responsável pelo sistema."), platform::titles::AtencaoExclamacao);
        return false;
    }
    try {
        UniConnection1->open();
    } catch (const platform::DatabaseError &e) {
        // A cluster node out of step has said so in the program's own words,
        // and what to do: nothing to add to it.
        if (e.code() != 0)
            platform::Warn(this, QStringLiteral("Não posso conectar ao servidor"), platform::titles::Atencao);
        return false;
    }
    const QString server = shell::serverPanelText(UniConnection1->server());
    StatusBar1->setPanelText(4, server);
    StatusBar1->setPanelWidth(4, shell::panelWidth(server));
    // Comes before the company is read and the corrections run, since those already work on the
    // upgraded tables.
    if (!upgradeDatabase())
        return false;
    // After the connection, a failed step has shown the server's message
    // through the error hook and the program goes on.
    try {
        qryEmpresa->Open();
        showCompany();
    } catch (const platform::DatabaseError &) {
    }
    try {
        shell::runStartupCorrections(*UniConnection1);
    } catch (const platform::DatabaseError &) {
    }
    return true;
}

bool TfrmPincipal::upgradeDatabase()
{
    // The screens expect every table and column of this program: a database
    // made by an earlier one is brought up to it before anyone logs in, and one
    // made by a newer program is not worked in.
    QString failure;
    // The first two errors bring a complete message of their own; a plain database error gets an
    // introductory sentence in front of the server's text. Each of them leads to the one box below
    // and to false.
    try {
        db::upgradeDatabase(*UniConnection1);
        return true;
    } catch (const db::NewerDatabaseError &e) {
        failure = e.message();
    } catch (const db::ChangeFailedError &e) {
        failure = e.message();
    } catch (const platform::DatabaseError &e) {
        failure = QStringLiteral("Não foi possível atualizar o banco de dados.\n") + e.message();
    }
    platform::ShowError(this, failure, platform::titles::Atencao);
    return false;
}

// Called after qryEmpresa is opened at the start, and again by TLogin::chooseBranch once it has
// reopened it for the user's branch. A closed dataset leaves the panel empty.
void TfrmPincipal::showCompany()
{
    StatusBar1->setPanelText(5, qryEmpresa->Active()
                                    ? qryEmpresa->FieldByName(QStringLiteral("fantasia")).AsString()
                                    : QString());
}

void TfrmPincipal::UniConnection1BeforeConnect(platform::Connection &connection)
{
    bool portOk = false;
    const int port = platform::setting(QStringLiteral("banco/porta")).toInt(&portOk);
    // A missing, non-numeric or non-positive setting falls back to 3306, MySQL's usual port:
    // "3307" gives 3307, while "abc" or "0" gives 3306.
    connection.setPort(portOk && port > 0 ? port : 3306);
    connection.setUserName(QStringLiteral("root"));
    connection.setPassword(platform::setting(QStringLiteral("banco/senha")));
    const QString file = shell::configurationFile();
    // Without the file, the server and database names stay as the connection already has them.
    if (file.isEmpty())
        return;
    ArquivoConfiguracao = file;
    // The server is the first line of the configuration file; the database name is obtained
    // separately.
    connection.setServer(platform::firstLine(file));
    connection.setDatabase(shell::configuredDatabase());
}

// The empty catch blocks in FormCreate and the one in TLogin::BitBtn1Click count on this box.
// Without it those failures would pass unseen.
void TfrmPincipal::UniConnection1Error(const QString &message)
{
    platform::noteShownByHook(message);
    platform::Warn(this, message, platform::titles::Atencao);
}

QString TfrmPincipal::VersaoDoSistema()
{
    return shell::versionText(TARVELO_VERSION_MAJOR, TARVELO_VERSION_MINOR, TARVELO_VERSION_PATCH,
                              TARVELO_VERSION_TWEAK);
}

QString TfrmPincipal::UnidadeDoWindows()
{
    return TfrmModelo::WindowsDriveText();
}

void TfrmPincipal::MostraBarraDeTarefas(bool show)
{
    // The desktop's own panel is not the program's to hide or show here.
    Q_UNUSED(show)
}

// An accepted dialog is not enough: TLogin also closes as accepted when it refuses the user or his
// branch, and reports that through endRequested(). m_endRequested is never set back to false, so
// once it is set no later login returns true.
bool TfrmPincipal::ShowLogin()
{
    TLogin login(this);
    const int result = platform::ShowModal(&login);
    if (login.endRequested())
        m_endRequested = true;
    return result == QDialog::Accepted && !m_endRequested;
}

void TfrmPincipal::requestEnd()
{
    // exit() has an effect only while the event loop runs. The flag keeps the request readable
    // through endRequested() in any case.
    m_endRequested = true;
    QCoreApplication::exit(0);
}

// Takes the snapshot and gives the notice at once. TLogin::login calls the two halves separately,
// because its snapshot runs inside a transaction.
void TfrmPincipal::GeraEstoqueDoDia()
{
    if (!takeDaySnapshot())
        tellNoSnapshotProducts();
}

// True means there is nothing to report, not that a snapshot was taken: it is also the result when
// GeraEstoque is anything but a capital "S". The user code and login passed on are those
// TLogin::fillContext stored.
bool TfrmPincipal::takeDaySnapshot()
{
    // Refreshed when already open, so that a change to the parameters made since they were read is
    // taken into account.
    if (qryParametros->Active())
        qryParametros->Refresh();
    else
        qryParametros->Open();
    if (qryParametros->FieldByName(QStringLiteral("GeraEstoque")).AsString() != u"S")
        return true;
    return shell::takeStockSnapshot(*UniConnection1, CurrentUserCode, CurrentLogin)
           != shell::SnapshotOutcome::NoProducts;
}

void TfrmPincipal::tellNoSnapshotProducts()
{
    platform::Warn(this, QStringLiteral("Não há produtos cadastrados para gerar estoque."), platform::titles::Atencao);
}

// Shows the modification time of the program file as the date of the last update. TLogin::login
// calls it too, so it must stay harmless to repeat.
void TfrmPincipal::FormShow()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QDateTime stamp = program.lastModified();
    Label2->setText(QStringLiteral("Atualizado em ") + stamp.toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(" - ") + stamp.toString(kLongTime));
    Label2->adjustSize();
}

// Runs each time the window becomes active, so a program left open past midnight shows the new
// date when the user comes back to it.
void TfrmPincipal::FormActivate()
{
    StatusBar1->setPanelText(1, QStringLiteral(" Hoje é")
                                    + platform::FormatDateTime(kTodayFormat, platform::Clock::today()));
}

// Runs every 500 ms. The caption scrolls by feeding the current window title back into
// scrollCaption, so the title itself holds the position; the blanks FormCreate puts around the
// slogan are part of the moving text.
void TfrmPincipal::Timer1Timer()
{
    StatusBar1->setPanelText(0, timeOfDay());
    setWindowTitle(shell::scrollCaption(windowTitle()));
}

// Shared by the toolbar button and the Escape key, and asks first. The menu's Sair1Click closes
// without a question.
void TfrmPincipal::btnSairClick()
{
    if (!platform::Ask(this, QStringLiteral("Deseja fechar o sistema?"), platform::titles::Pergunta))
        return;
    GeraEstoqueDoDia();
    close();
}

void TfrmPincipal::Sair1Click()
{
    close();
}

void TfrmPincipal::btnLogoffClick()
{
    Logoff1Click();
}

void TfrmPincipal::Logoff1Click()
{
    // The greeting names the user leaving; the next login greets its own.
    Label3->hide();
    // The user's row is closed and its SQL emptied before updateAll, so that the commands are
    // evaluated with no user logged in while the login window is up. TLogin::login sets the SQL
    // again and repeats updateAll for the new user.
    QueryLogin->Close();
    QueryLogin->setSql(QString());
    Action1->updateAll();
    // A cancelled or refused login ends the program through requestEnd, so closeEvent and its
    // stock snapshot do not run.
    if (!ShowLogin())
        requestEnd();
}

void TfrmPincipal::AdvGlowButton6Click()
{
    platform::OpenWindowModal(windows::TfrmProcuraPedido, this);
}

// The event's accepted flag carries the answer. Qt creates key events already accepted, so it is
// cleared first; FormKeyDown sets it for the keys it handles, and the others go on to the focused
// control.
bool TfrmPincipal::previewKey(QWidget *, QKeyEvent *event)
{
    event->ignore();
    platform::guarded([&] { FormKeyDown(event); });
    return event->isAccepted();
}

void TfrmPincipal::FormKeyDown(QKeyEvent *event)
{
    QStringView window;
    switch (event->key()) {
    case Qt::Key_Escape:
        // Accepted before the question, so the key counts as handled even if the user chooses to
        // stay.
        event->accept();
        btnSairClick();
        return;
    case Qt::Key_F7: window = windows::TfrmConsultaProdutos; break;
    case Qt::Key_F5: window = windows::TfrmGeradorNFServico; break;
    case Qt::Key_F2: window = windows::TfrmNomenclatura; break;
    case Qt::Key_F9: window = windows::TfrmCalculaTroco; break;
    case Qt::Key_F3:
        event->accept();
        startCalculator(this);
        return;
    // Returns with the event still ignored, so window is never empty when it reaches
    // OpenWindowModal below.
    default: return;
    }
    event->accept();
    platform::OpenWindowModal(window, this);
}

// Accepts the close without a question, whatever started it; any question has to come before
// close(), as in btnSairClick. The explicit exit ends the event loop even if another window is
// still open.
void TfrmPincipal::closeEvent(QCloseEvent *event)
{
    platform::guarded([this] { FormClose(); });
    event->accept();
    QCoreApplication::exit(0);
}

void TfrmPincipal::FormClose()
{
    MostraBarraDeTarefas(true);
    // An empty login means nobody has logged in during this run, so there is no user to record a
    // snapshot under.
    if (!CurrentLogin.isEmpty())
        GeraEstoqueDoDia();
}

void TfrmPincipal::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Some window managers drop the maximised state the window was mapped
    // with, as it comes on screen: it is asked for again (a user who
    // restores the window later keeps it so).
    if (event->type() == QEvent::WindowStateChange && !isMaximized() && m_shownAt.isValid() &&
        m_shownAt.elapsed() < 3000) {
        // Invalidated so that the correction is made once per showing: a state change 1200 ms
        // after the show is answered by maximising, the next one is left alone, as is a first one
        // after 5000 ms. The zero timer defers the call until this event has been dealt with.
        m_shownAt.invalidate();
        QTimer::singleShot(0, this, [this] { showMaximized(); });
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Starts the three seconds changeEvent checks. Until the first show m_shownAt is invalid, so state
// changes during construction trigger nothing.
void TfrmPincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
    m_shownAt.start();
}
