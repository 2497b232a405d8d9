#include "app/tlogin.h"

#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/housekeeping.h"
#include "app/logincontext.h"
#include "app/password.h"
#include "app/shellrules.h"
#include "app/statuspanels.h"
#include "app/unsavedorders.h"
#include "app/tfrmaniversario.h"
#include "app/tfrmmodelo.h"
#include "app/tfrmpincipal.h"
#include "core/sales/newheaders.h"
#include "core/session/leftdocuments.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/settings.h"
#include "platform/textfile.h"
#include "platform/windowplace.h"

#include <QAction>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Windows the program shows, for tracing a run (QT_LOGGING_RULES="tarvelo.janelas.info=true").
Q_LOGGING_CATEGORY(lcJanelas, "tarvelo.janelas", QtWarningMsg)

namespace {

// The user rows the typed name or code may stand for, with or without a
// profile: one without is told so once his password is right.
constexpr auto kCandidates = R"(
select cadusuario.codusur, cadusuario.senha, cadperfil.codperfil
from cadusuario
left join cadperfil on cadperfil.codperfil = cadusuario.perfil
where cadusuario.login = :login or cadusuario.codusur = :codigo
order by cadusuario.codusur)";

// The two old password forms, compared by the server as they were: the AES
// form with the key of the settings, and clear text without regard to case
// (the column's collation). Only rows not yet rewritten as a hash are asked,
// so the typed password leaves the program only for them.
constexpr auto kOldFormAes = R"(
select codusur
from cadusuario
where codusur = :codusur
  and senha = aes_encrypt(:senha, :chave))";

constexpr auto kOldFormText = R"(
select codusur
from cadusuario
where codusur = :codusur
  and senha = :senha)";

constexpr auto kLoginRow = R"(
select *
from cadusuario, cadperfil
where cadusuario.perfil = cadperfil.codperfil
  and cadusuario.codusur = :codusur)";

constexpr auto kRewritePassword = R"(
update cadusuario
set senha = :senha
where codusur = :codusur)";

constexpr auto kCompanies = "select codempresa from cadempresa";

constexpr auto kUserBranches = R"(
select cadusurfilial.*, cadempresa.codempresa,
       ifnull(cadempresa.apelido, cadempresa.fantasia) as nome, cadempresa.cnpj
from cadusurfilial
left join cadempresa on cadempresa.codempresa = cadusurfilial.codfilial
where cadusurfilial.codusur = :codusur)";

constexpr auto kBranchParameters = "select * from cadparametos where codempresa = :codempresa";
constexpr auto kBranchCompany = "select * from cadempresa where codempresa = :codempresa";
constexpr auto kEmployee = "select * from cadfunc where codfunc = :codfunc";
constexpr auto kCashBox = "select * from cadbanco where codbanco = :codbanco";
constexpr auto kCompanyWithoutCnpj =
    "update cadempresa set cnpj = '00.000.000/0000-00' where cnpj is null";

const QColor kNavy(0, 0, 128);

} // namespace

TLogin::TLogin(TfrmPincipal *principal) : QDialog(principal), m_principal(principal)
{
    createControls();
    layoutControls();
    connectControls();
}

void TLogin::createControls()
{
    setObjectName(QStringLiteral("Login"));
    setWindowTitle(QStringLiteral("Corvane - Sistema de Tarvelo"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowOpacity(220.0 / 255.0);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setAutoFillBackground(true);
    QPalette navy = palette();
    navy.setColor(QPalette::Window, kNavy);
    navy.setColor(QPalette::WindowText, Qt::white);
    setPalette(navy);

    lfuncao = new QLabel(QStringLiteral("Login do Sistema\nRE Vazar"), this);
    lfuncao->setObjectName(QStringLiteral("lfuncao"));
    QFont title = lfuncao->font();
    title.setPointSize(14);
    title.setBold(true);
    lfuncao->setFont(title);
    lfuncao->setAlignment(Qt::AlignCenter);

    Label2 = new QLabel(QStringLiteral("Usuário:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ValorNome = new QLineEdit(this);
    ValorNome->setObjectName(QStringLiteral("ValorNome"));
    ValorNome->setMaxLength(15);
    setCharCase(ValorNome, CharCase::Upper);

    Label3 = new QLabel(QStringLiteral("Senha:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    ValorSenha = new QLineEdit(this);
    ValorSenha->setObjectName(QStringLiteral("ValorSenha"));
    ValorSenha->setMaxLength(7);
    ValorSenha->setEchoMode(QLineEdit::Password);
    setCharCase(ValorSenha, CharCase::Lower);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton *b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    qryEu = namedDataset(this, "qryEu", m_principal->UniConnection1);
    qryFilial = namedDataset(this, "qryFilial", m_principal->UniConnection1);
    qryAniversario = namedDataset(this, "qryAniversario", m_principal->UniConnection1);
    qryUpdate = namedDataset(this, "qryUpdate", m_principal->UniConnection1);
}

void TLogin::layoutControls()
{
    auto *fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(ValorNome, 0, 1);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(ValorSenha, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 18, 24, 18);
    column->setSpacing(12);
    column->addWidget(lfuncao);
    column->addLayout(fields);
    column->addLayout(buttons);
    setFixedSize(360, 220);
    setTabOrder(ValorNome, ValorSenha);
    setTabOrder(ValorSenha, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

void TLogin::connectControls()
{
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    ValorNome->installEventFilter(this);
    ValorSenha->installEventFilter(this);
}

void TLogin::showEvent(QShowEvent *event)
{
    // Placed by the program before it shows: the window manager keeps that
    // place, and a box raised by a password typed at once goes over it.
    if (!event->spontaneous())
        platform::centreOnScreen(this);
    QDialog::showEvent(event);
    qCInfo(lcJanelas, "TLogin");
    ValorNome->setFocus();
}

bool TLogin::previewKey(QWidget *, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

bool TLogin::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::FocusIn)
        paintField(edit, Qt::yellow);
    if (edit && event->type() == QEvent::FocusOut) {
        paintField(edit, Qt::white);
        // Leaving the password with Tab or Enter submits the login; losing
        // the focus to another window (a message box) does not.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (edit == ValorSenha
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            BitBtn1Click();
    }
    return QDialog::eventFilter(watched, event);
}

void TLogin::BitBtn2Click()
{
    reject();
}

void TLogin::BitBtn1Click()
{
    if (m_running || result() == QDialog::Accepted)
        return;
    m_running = true;
    bool done = false;
    try {
        done = login();
    } catch (const platform::DatabaseError &) {
        // The error hook has shown the server's message; nothing the login
        // writes has stayed, and the user may try again or cancel.
    } catch (const std::exception &e) {
        platform::Application::showUncaughtError(QString::fromUtf8(e.what()));
    }
    m_running = false;
    if (done)
        accept();
}

bool TLogin::oldFormMatches(const char *sql, const QString &userCode,
                            const QVariantMap &values)
{
    platform::Query check(nullptr, m_principal->UniConnection1);
    check.setSql(QString::fromLatin1(sql));
    check.bind(QStringLiteral("codusur"), userCode);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        check.bind(it.key(), it.value());
    check.Open();
    return !check.IsEmpty();
}

std::optional<TLogin::Match> TLogin::findUser(const QString &name, const QString &typedPassword)
{
    const QString key = platform::setting(QStringLiteral("login/chave_aes"));
    platform::Query candidates(nullptr, m_principal->UniConnection1);
    candidates.setSql(QString::fromLatin1(kCandidates));
    candidates.bind(QStringLiteral("login"), name)
        .bind(QStringLiteral("codigo"), TfrmModelo::DigitsOnly(name));
    candidates.Open();

    // First the hash and the AES form, then clear text, each taking the
    // first row that matches.
    for (candidates.First(); !candidates.Eof(); candidates.Next()) {
        const QString code = columnText(&candidates, "codusur");
        const QString stored = columnText(&candidates, "senha");
        const bool profile = !candidates.FieldByName(QStringLiteral("codperfil")).IsNull();
        if (password::isHash(stored)) {
            if (password::verify(stored, typedPassword))
                return Match{code, false, profile};
        } else if (!key.isEmpty()
                   && oldFormMatches(kOldFormAes, code,
                                     {{QStringLiteral("senha"), typedPassword},
                                      {QStringLiteral("chave"), key}})) {
            return Match{code, true, profile};
        }
    }
    // A clear text kept in the column's single-byte character set cannot
    // equal a password with a character outside it, and the server would not
    // compare the two.
    const QString clear = typedPassword.trimmed();
    if (platform::fromWindows1252(platform::toWindows1252(clear)) != clear)
        return std::nullopt;
    for (candidates.First(); !candidates.Eof(); candidates.Next()) {
        const QString code = columnText(&candidates, "codusur");
        if (!password::isHash(columnText(&candidates, "senha"))
            && oldFormMatches(kOldFormText, code, {{QStringLiteral("senha"), clear}}))
            return Match{code, true,
                         !candidates.FieldByName(QStringLiteral("codperfil")).IsNull()};
    }
    return std::nullopt;
}

bool TLogin::login()
{
    TfrmPincipal *p = m_principal;
    if (p->qryParametros->Active())
        p->qryParametros->Refresh();
    else
        p->qryParametros->Open();
    const QString lastBackupText = columnText(p->qryParametros, "UltBackup");
    // With no copy yet the date is simply left empty.
    p->Label4->setText(QStringLiteral("Última Cópia de Segurança feita foi em ") + lastBackupText);
    p->Label4->adjustSize();
    p->Label4->setVisible(true);

    const QString typedPassword = ValorSenha->text();
    const std::optional<Match> match = findUser(ValorNome->text(), typedPassword);
    if (!match) {
        platform::Warn(this, QStringLiteral("Senha ou login errado."), platform::titles::Informacao);
        ValorSenha->clear();
        ValorNome->setFocus();
        return false;
    }
    // The rights come from the profile: without one there is nothing the user may do.
    if (!match->hasProfile) {
        platform::Warn(this, QStringLiteral("Seu usuário não tem um perfil de acesso. Peça ao "
                                            "administrador do sistema que escolha o seu perfil "
                                            "no cadastro de usuários."), platform::Title(QStringLiteral("Login não autorizado")));
        ValorSenha->clear();
        ValorNome->setFocus();
        return false;
    }
    p->QueryLogin->Close();
    p->QueryLogin->setSql(QString::fromLatin1(kLoginRow));
    p->QueryLogin->bind(QStringLiteral("codusur"), match->userCode);
    p->QueryLogin->Open();

    fillContext();
    p->btnLogoff->setText(QStringLiteral("LogOff de ") + CurrentLogin);
    p->pstatus->setPanelText(3, CurrentLogin);
    p->pstatus->setPanelText(2, platform::FormatFloat(QStringLiteral("00000"),
                                                      CurrentUserCode.toDouble()));

    const bool branchRefused = !chooseBranch();
    birthday();
    p->FormShow();
    p->qryCaixa->Close();
    p->qryCaixa->setSql(QString::fromLatin1(kCashBox));
    p->qryCaixa->bind(QStringLiteral("codbanco"), CurrentCashAccount);
    p->qryCaixa->Open();
    greet();

    // A refused user or branch ends the program before anything is written.
    bool refused = branchRefused;
    if (columnText(p->QueryLogin, "status") == u"N") {
        platform::ShowError(this, QStringLiteral("Você está cadastrado no sistema, mas, não \n"
                                            "possui autorização para usá-lo neste momento. \n"
                                            "\n"
                                            "Consulte o administrador do sistema."), platform::Title(QStringLiteral("Login não autorizado")));
        refused = true;
    }
    if (refused) {
        m_endRequested = true;
        return true;
    }

    // The login's writes stand or fall together: a failure in any of them
    // refuses the login with the password and the rows as they were. When
    // the server undoes them for another workstation's (two logging in at
    // the start of the day take the same snapshot), they run again whole,
    // and the notice of a snapshot without products waits for the commit so
    // that no lock is held while it is read.
    const QString newHash = match->oldForm ? password::hash(typedPassword) : QString();
    const bool snapshotHadProducts = platform::retryOnConflict(p->UniConnection1, [&] {
        platform::Transaction transaction(p->UniConnection1);
        if (match->oldForm) {
            platform::Query rewrite(nullptr, p->UniConnection1);
            rewrite.setSql(QString::fromLatin1(kRewritePassword));
            rewrite.bind(QStringLiteral("senha"), newHash)
                .bind(QStringLiteral("codusur"), CurrentUserCode);
            rewrite.ExecSQL();
        }
        const bool hadProducts = p->takeDaySnapshot();
        shell::deleteTitlesWithoutValue(*p->UniConnection1);
        shell::deleteNamelessCustomers(*p->UniConnection1);
        // The user's new orders, quotes and service orders left empty by a
        // workstation that stopped before it could remove them.
        orders::removeEmptyHeadersOfUser(p->UniConnection1);
        // The user's other documents a stopped workstation left half-typed
        // where no list offers them.
        leftdocuments::removeUnsavedOfUser(p->UniConnection1);
        qryUpdate->setSql(QString::fromLatin1(kCompanyWithoutCnpj));
        qryUpdate->ExecSQL();
        transaction.commit();
        return hadProducts;
    });
    if (!snapshotHadProducts)
        p->tellNoSnapshotProducts();
    // The sales orders a stopped workstation left before their Save: none
    // is a sale until it is finished.
    offerUnsavedOrders(p);

    const QString logoff = QStringLiteral("Logoff de: ") + CurrentLogin;
    p->Logoff1->setText(logoff);
    p->Logoff1->setToolTip(logoff);
    p->btnLogoff->setText(logoff);

    const QDate lastBackup =
        p->qryParametros->FieldByName(QStringLiteral("UltBackup")).AsDate();
    // Shown, by the workstation's clock: no stamp.
    p->Label4->setVisible(shell::backupNoteVisible(platform::Clock::today(), lastBackup));
    placeGreeting();
    p->Action1->updateAll();
    return true;
}

void TLogin::fillContext()
{
    platform::Query *row = m_principal->QueryLogin;
    CurrentLogin = columnText(row, "login");
    CurrentUserCode = columnText(row, "codusur");
    CurrentCashAccount = columnText(row, "codcaixa");
    CurrentEmployeeCode = columnText(row, "codfunc");
    CurrentMensagensFinanc = columnText(row, "mensagensfinanc");
    CurrentAlteraJuros = columnText(row, "AlteraJuros");
    CurrentAlteraCompra = columnText(row, "AlteraCompra");
    CurrentExcluiPedido = columnText(row, "EXCLUIPEDIDO");
    CurrentProfileCode = columnText(row, "codperfil");
    CurrentAlterarLimCred = columnText(row, "AlterarLimCred");
}

// False when the user's only branch row refuses him (branch "0").
bool TLogin::chooseBranch()
{
    qryEu->setSql(QString::fromLatin1(kCompanies));
    qryEu->Open();
    CurrentCompanyCode = columnText(qryEu, "codempresa");
    if (qryEu->RecordCount() <= 1)
        return true;

    qryFilial->setSql(QString::fromLatin1(kUserBranches));
    qryFilial->bind(QStringLiteral("codusur"), CurrentUserCode);
    qryFilial->Open();
    // With no branch row, or several, the user works in the first company.
    if (qryFilial->RecordCount() != 1)
        return true;

    bool allowed = true;
    CurrentCompanyCode = columnText(qryFilial, "codfilial");
    if (CurrentCompanyCode == u"0") {
        platform::Inform(this, QStringLiteral("Seu usuário não tem acesso a nenhuma filial da "
                                            "empresa, solicite a liberação ao administrador!"), platform::titles::AtencaoExclamacao);
        allowed = false;
    }
    TfrmPincipal *p = m_principal;
    p->qryParametros->Close();
    p->qryParametros->setSql(QString::fromLatin1(kBranchParameters));
    p->qryParametros->bind(QStringLiteral("codempresa"), CurrentCompanyCode);
    p->qryParametros->Open();
    p->qryEmpresa->Close();
    p->qryEmpresa->setSql(QString::fromLatin1(kBranchCompany));
    p->qryEmpresa->bind(QStringLiteral("codempresa"), CurrentCompanyCode);
    p->qryEmpresa->Open();
    p->showCompany();
    return allowed;
}

void TLogin::birthday()
{
    if (CurrentEmployeeCode.trimmed().isEmpty())
        return;
    qryAniversario->setSql(QString::fromLatin1(kEmployee));
    qryAniversario->bind(QStringLiteral("codfunc"), CurrentEmployeeCode);
    qryAniversario->Open();
    if (qryAniversario->IsEmpty())
        return;
    const platform::Field &born = qryAniversario->FieldByName(QStringLiteral("dtnascimento"));
    if (born.AsString().trimmed().size() <= 5
        // Shown, by the workstation's clock: no stamp.
        || !shell::isBirthday(born.AsDate(), platform::Clock::today()))
        return;
    QString name = columnText(qryAniversario, "apelido");
    if (name.trimmed().isEmpty())
        name = columnText(qryAniversario, "nome");
    TfrmAniversario window(this);
    window.setEmployeeName(name);
    platform::ShowModal(&window);
}

void TLogin::greet()
{
    QLabel *label = m_principal->Label3;
    // Shown, by the workstation's clock: no stamp.
    label->setText(shell::greeting(CurrentLogin, platform::Clock::currentTime()));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kNavy);
    label->setPalette(p);
    QFont f = label->font();
    f.setPointSize(10);
    label->setFont(f);
    label->adjustSize();
    // Label3 lives on the picture: its top 5 pixels below the picture's top.
    label->move(label->x(), 5);
    label->setVisible(true);
}

void TLogin::placeGreeting()
{
    QLabel *label = m_principal->Label3;
    QLabel *anchor = m_principal->Label2;
    QFont f = label->font();
    f.setPointSize(anchor->font().pointSize());
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kNavy);
    label->setPalette(p);
    label->adjustSize();
    label->move(anchor->x(), anchor->y() + 13);
}
