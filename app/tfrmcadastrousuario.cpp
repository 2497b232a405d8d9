#include "app/tfrmcadastrousuario.h"

#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/logincontext.h"
#include "app/password.h"
#include "app/tfrmpincipal.h"
#include "platform/data/binders.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "app/windownames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr auto kUsers = "select * from cadusuario";
constexpr auto kList = R"(
select *
from cadusuario
where login like :texto
order by login)";
constexpr auto kProfiles = "select * from cadperfil order by perfil";
constexpr auto kEmployees = "select * from cadfunc where length(trim(nome))>2 order by nome";
constexpr auto kStages = "select * from cadreparticao order by reparticao";
constexpr auto kCashBox = "select * from cadbanco where codbanco = :codbanco";

const QColor kAqua(0, 255, 255);

void paint(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

QString text(platform::Query *query, const char *field)
{
    return query->FieldByName(QString::fromLatin1(field)).AsString();
}

} // namespace

TfrmCadastroUsuario::TfrmCadastroUsuario(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCadastroUsuario"));
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));
    createControls();
    layoutControls();
    connectControls();
    FormCreate();
}

void TfrmCadastroUsuario::createControls()
{
    qryUsuario = dataset("qryUsuario", QString::fromLatin1(kUsers));
    qryUsuario->setUpdateTable(QStringLiteral("cadusuario"), QStringLiteral("codusur"));
    // Only "Novo" and "Editar" put a user in editing.
    qryUsuario->setAutoEdit(false);
    qryLista = dataset("qryLista", QString::fromLatin1(kList));
    qryPerfil = dataset("qryPerfil", QString::fromLatin1(kProfiles));
    qryFunc = dataset("qryFunc", QString::fromLatin1(kEmployees));
    qryReparticao = dataset("qryReparticao", QString::fromLatin1(kStages));
    qryCaixa = dataset("qryCaixa", QString::fromLatin1(kCashBox));

    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnAlterar = HeaderButton("btnAlterar", QStringLiteral("Editar"), 1);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsDetalhes = new QWidget;
    tsDetalhes->setObjectName(QStringLiteral("tsDetalhes"));
    tsListagem = new QWidget;
    tsListagem->setObjectName(QStringLiteral("tsListagem"));
    PageControl1->addTab(tsDetalhes, QStringLiteral("Detalhes"));
    PageControl1->addTab(tsListagem, QStringLiteral("Listagem"));
    createDetails();
    createList();
}

void TfrmCadastroUsuario::createDetails()
{
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(tsDetalhes);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto combo = [this](const char *name) {
        auto *c = new QComboBox(tsDetalhes);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    lblCodigo = new QLabel(tsDetalhes);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    edtLogin = edit("edtLogin");
    edtLogin->setToolTip(QStringLiteral(
        "Aqui deve-se colocar o login do usuário, é interessante colocar somente um nome."));
    edtLogin->setMaxLength(15);
    setCharCase(edtLogin, CharCase::Upper);
    edtSenha = edit("edtSenha");
    edtSenha->setMaxLength(7);
    edtSenha->setEchoMode(QLineEdit::Password);
    setCharCase(edtSenha, CharCase::Upper);
    edtPerfil = edit("edtPerfil");
    edtPerfil->setToolTip(QStringLiteral("Aqui seleciona-se um perfil de usuário para o caso do "
                                         "sistema ter limite de acesso por usuário."));
    dbPerfil = combo("dbPerfil");
    edtDepto = edit("edtDepto");
    edtDepto->setMaxLength(30);
    lbFunc = combo("lbFunc");
    lbReparticao = combo("lbReparticao");

    gbCaixa = new QGroupBox(QStringLiteral("Caixa Movimentação"), tsDetalhes);
    gbCaixa->setObjectName(QStringLiteral("gbCaixa"));
    edtCodCaixa = new QLineEdit(gbCaixa);
    edtCodCaixa->setObjectName(QStringLiteral("edtCodCaixa"));
    lblNomeCaixa = new QLabel(gbCaixa);
    lblNomeCaixa->setObjectName(QStringLiteral("lblNomeCaixa"));

    gbOperacoes = new QGroupBox(QStringLiteral("OPERAÇÕES"), tsDetalhes);
    gbOperacoes->setObjectName(QStringLiteral("gbOperacoes"));
    gbCustos = new QGroupBox(QStringLiteral("CUSTOS DO PRODUTO"), tsDetalhes);
    gbCustos->setObjectName(QStringLiteral("gbCustos"));
    auto flag = [this](QGroupBox *group, const char *name, const QString &caption,
                       const char *column) {
        auto *box = new QCheckBox(caption, group);
        box->setObjectName(QString::fromLatin1(name));
        new platform::CheckBoxBinder(box, qryUsuario, QString::fromLatin1(column));
        m_flags.append(box);
        return box;
    };
    chkStatus = flag(gbOperacoes, "chkStatus", QStringLiteral("Ativo"), "status");
    chkLiberaPreco = flag(gbOperacoes, "chkLiberaPreco", QStringLiteral("Libera Preço"),
                          "LiberaPreco");
    chkLiberaAtraso = flag(gbOperacoes, "chkLiberaAtraso", QStringLiteral("Libera Atraso"),
                           "LiberaAtraso");
    chkAlteraJuros = flag(gbOperacoes, "chkAlteraJuros",
                          QStringLiteral("Alterar Venda e Orçamento"), "AlteraJuros");
    chkAlteraCompra = flag(gbOperacoes, "chkAlteraCompra", QStringLiteral("Alterar Serviço"),
                           "AlteraCompra");
    chkExcluiPedido = flag(gbOperacoes, "chkExcluiPedido", QStringLiteral("Excluir Pedido"),
                           "ExcluiPedido");
    chkAlterarLimCred = flag(gbOperacoes, "chkAlterarLimCred",
                             QStringLiteral("Alterar Limite de Crédito"), "AlterarLimCred");
    chkAlteraBanho = flag(gbCustos, "chkAlteraBanho", QStringLiteral("Alterar Banho"),
                          "AlteraBanho");
    chkAlteraSevico = flag(gbCustos, "chkAlteraSevico", QStringLiteral("Alterar Serviço"),
                           "AlteraSevico");
    chkAlteraAcessorio = flag(gbCustos, "chkAlteraAcessorio", QStringLiteral("Alterar Acessório"),
                              "AlteraAcessorio");
    chkAlteraBruto = flag(gbCustos, "chkAlteraBruto", QStringLiteral("Alterar Bruto"),
                          "AlteraBruto");
    chkAlteraFolheado = flag(gbCustos, "chkAlteraFolheado", QStringLiteral("Alterar Folheado"),
                             "AlteraFolheado");
    chkAlteraKIT = flag(gbCustos, "chkAlteraKIT", QStringLiteral("Alterar KIT"), "AlteraKIT");
    chkDetalhesProduto = flag(gbCustos, "chkDetalhesProduto",
                              QStringLiteral("Detalhes do Produto"), "DetalhesProduto");

    btnCadastrosAuxiliares = new QToolButton(tsDetalhes);
    btnCadastrosAuxiliares->setObjectName(QStringLiteral("btnCadastrosAuxiliares"));
    btnCadastrosAuxiliares->setText(QStringLiteral("CADASTROS AUXILIARES"));
    btnCadastrosAuxiliares->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(btnCadastrosAuxiliares);
    menu->setObjectName(QStringLiteral("pmCadastrosAuxiliares"));
    if (frmPincipal) {
        for (const char *command : {"CadFuncionario", "CadReparticao", "CadPerfil"})
            menu->addAction(frmPincipal->Action1->action(QString::fromLatin1(command)));
    }
    btnCadastrosAuxiliares->setMenu(menu);

    new platform::LabelBinder(lblCodigo, qryUsuario, QStringLiteral("codusur"));
    new platform::EditBinder(edtLogin, qryUsuario, QStringLiteral("login"));
    new platform::EditBinder(edtPerfil, qryUsuario, QStringLiteral("perfil"));
    new platform::LookupComboBinder(dbPerfil, qryUsuario, QStringLiteral("perfil"), qryPerfil,
                                    QStringLiteral("codperfil"), QStringLiteral("perfil"));
    new platform::EditBinder(edtDepto, qryUsuario, QStringLiteral("depto"));
    new platform::LookupComboBinder(lbFunc, qryUsuario, QStringLiteral("CodFunc"), qryFunc,
                                    QStringLiteral("codfunc"), QStringLiteral("nome"));
    new platform::LookupComboBinder(lbReparticao, qryUsuario, QStringLiteral("codreparticao"),
                                    qryReparticao, QStringLiteral("codreparticao"),
                                    QStringLiteral("reparticao"));
    new platform::EditBinder(edtCodCaixa, qryUsuario, QStringLiteral("codcaixa"));
}

void TfrmCadastroUsuario::createList()
{
    Edit1 = new QLineEdit(tsListagem);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setCharCase(Edit1, CharCase::Upper);
    DBGrid1 = new platform::DBGrid(tsListagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryLista, {{QStringLiteral("codusur"), QStringLiteral("CÓDIGO"), 70},
                                   {QStringLiteral("login"), QStringLiteral("LOGIN"), 160},
                                   {QStringLiteral("perfil"), QStringLiteral("PERFIL"), 70},
                                   {QStringLiteral("status"), QStringLiteral("ATIVO"), 60},
                                   {QStringLiteral("depto"), QStringLiteral("DEPARTAMENTO"), 200}});
}

void TfrmCadastroUsuario::layoutControls()
{
    setClientSize(720, 540);
    LayOutHeaderButtons({btnNovo, btnAlterar, btnSalvar, btnCancelar, btnSair});

    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    body->addWidget(PageControl1);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Código:"), lblCodigo);
    form->addRow(QStringLiteral("Login:"), edtLogin);
    form->addRow(QStringLiteral("Senha:"), edtSenha);
    auto *profile = new QHBoxLayout;
    profile->addWidget(edtPerfil);
    profile->addWidget(dbPerfil, 1);
    form->addRow(QStringLiteral("Perfil:"), profile);
    form->addRow(QStringLiteral("Departamento:"), edtDepto);
    form->addRow(QStringLiteral("Funcionário:"), lbFunc);
    form->addRow(QStringLiteral("Repartição:"), lbReparticao);
    edtPerfil->setFixedWidth(60);

    auto *cash = new QHBoxLayout(gbCaixa);
    edtCodCaixa->setFixedWidth(60);
    cash->addWidget(edtCodCaixa);
    cash->addWidget(lblNomeCaixa, 1);

    auto *operations = new QVBoxLayout(gbOperacoes);
    for (QCheckBox *b : {chkStatus, chkLiberaPreco, chkLiberaAtraso, chkAlteraJuros,
                         chkAlteraCompra, chkExcluiPedido, chkAlterarLimCred})
        operations->addWidget(b);
    auto *costs = new QVBoxLayout(gbCustos);
    for (QCheckBox *b : {chkAlteraBanho, chkAlteraSevico, chkAlteraAcessorio, chkAlteraBruto,
                         chkAlteraFolheado, chkAlteraKIT, chkDetalhesProduto})
        costs->addWidget(b);

    auto *flags = new QHBoxLayout;
    flags->addWidget(gbOperacoes);
    flags->addWidget(gbCustos);
    auto *details = new QVBoxLayout(tsDetalhes);
    details->addLayout(form);
    details->addWidget(gbCaixa);
    details->addLayout(flags);
    details->addWidget(btnCadastrosAuxiliares, 0, Qt::AlignLeft);
    details->addStretch(1);

    auto *list = new QVBoxLayout(tsListagem);
    list->addWidget(new QLabel(QStringLiteral("Digite o nome do Usuário desejado:"), tsListagem));
    list->addWidget(Edit1);
    list->addWidget(DBGrid1, 1);
}

void TfrmCadastroUsuario::connectControls()
{
    setKeyButtons({{Qt::Key_Escape, btnSair},
                   {Qt::Key_F1, btnNovo},
                   {Qt::Key_F2, btnAlterar},
                   {Qt::Key_F5, btnSalvar},
                   {Qt::Key_F6, btnCancelar}});
    onClick(btnNovo, &TfrmCadastroUsuario::btnNovoClick);
    onClick(btnAlterar, &TfrmCadastroUsuario::btnAlterarClick);
    onClick(btnSalvar, &TfrmCadastroUsuario::btnSalvarClick);
    onClick(btnCancelar, &TfrmCadastroUsuario::btnCancelarClick);
    onClick(btnSair, &TfrmCadastroUsuario::btnSairClick);
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { Edit1Change(); }); });
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    // A shown user never shows a password: a typed one replaces the stored one.
    connect(qryUsuario, &platform::Query::scrolled, this, [this] {
        edtSenha->clear();
        platform::guarded([this] { showCashBoxName(); });
    });
    for (QWidget *w : {static_cast<QWidget *>(edtLogin), static_cast<QWidget *>(edtSenha),
                       static_cast<QWidget *>(edtPerfil), static_cast<QWidget *>(edtDepto),
                       static_cast<QWidget *>(edtCodCaixa), static_cast<QWidget *>(dbPerfil),
                       static_cast<QWidget *>(lbFunc), static_cast<QWidget *>(lbReparticao)})
        w->installEventFilter(this);
}

void TfrmCadastroUsuario::FormCreate()
{
    Edit1Change();
    PageControl1->setCurrentWidget(tsDetalhes);
    qryUsuario->Open();
    qryPerfil->Open();
    qryFunc->Open();
    qryReparticao->Open();
    setButtons(false);
    btnAlterar->setEnabled(false);
    setFieldsEnabled(false);
}

QList<QWidget *> TfrmCadastroUsuario::dataFields() const
{
    QList<QWidget *> fields{edtLogin, edtSenha, edtPerfil, dbPerfil, edtDepto,
                            lbFunc,   lbReparticao, edtCodCaixa};
    for (QCheckBox *b : m_flags)
        fields.append(b);
    return fields;
}

// The fields the required check paints when it refuses the row.
QList<QWidget *> TfrmCadastroUsuario::checkedFields() const
{
    return {edtLogin, edtSenha, edtPerfil, edtDepto, lbFunc, edtCodCaixa};
}

void TfrmCadastroUsuario::setButtons(bool editing)
{
    btnNovo->setEnabled(!editing);
    btnAlterar->setEnabled(false);
    btnSalvar->setEnabled(editing);
    btnCancelar->setEnabled(editing);
    btnSair->setEnabled(!editing);
}

// Outside inserting and editing no field takes input: a change there would
// bypass "Editar", and with it the rule that only the administrator alters
// the administrator.
void TfrmCadastroUsuario::setFieldsEnabled(bool enabled)
{
    for (QWidget *w : dataFields())
        w->setEnabled(enabled);
}

void TfrmCadastroUsuario::Edit1Change()
{
    qryLista->Close();
    qryLista->bind(QStringLiteral("texto"), platform::likeContains(Edit1->text()));
    qryLista->Open();
}

void TfrmCadastroUsuario::DBGrid1DblClick()
{
    if (qryLista->IsEmpty())
        return;
    PageControl1->setCurrentWidget(tsDetalhes);
    btnAlterar->setEnabled(true);
    qryUsuario->Locate(QStringLiteral("codusur"),
                       qryLista->FieldByName(QStringLiteral("codusur")).value());
    qryFunc->Refresh();
}

void TfrmCadastroUsuario::btnNovoClick()
{
    qryPerfil->Refresh();
    qryFunc->Refresh();
    qryReparticao->Refresh();
    setButtons(true);
    setFieldsEnabled(true);
    qryUsuario->Append();
    qryUsuario->FieldByName(QStringLiteral("status")).setValue(QStringLiteral("S"));
    qryUsuario->FieldByName(QStringLiteral("LiberaPreco")).setValue(QStringLiteral("N"));
    qryUsuario->FieldByName(QStringLiteral("AlterarLimCred")).setValue(QStringLiteral("N"));
    qryUsuario->FieldByName(QStringLiteral("codcaixa")).setValue(1);
    edtSenha->clear();
    PageControl1->setCurrentWidget(tsDetalhes);
    edtLogin->setFocus();
}

void TfrmCadastroUsuario::btnAlterarClick()
{
    if (qryUsuario->IsEmpty())
        return;
    if (text(qryUsuario, "codusur") == u"1" && CurrentUserCode != u"1") {
        platform::MessageBox(QStringLiteral("Não é possível alterar o usuário ADMIN."),
                             QStringLiteral("Atenção!"), platform::Icon::Information,
                             platform::Button::Ok, platform::Button::None, this);
        btnAlterar->setEnabled(false);
        return;
    }
    qryUsuario->Edit();
    setButtons(true);
    setFieldsEnabled(true);
    edtLogin->setFocus();
}

bool TfrmCadastroUsuario::passesRequiredCheck() const
{
    const bool hasPassword =
        !edtSenha->text().isEmpty() || !text(qryUsuario, "senha").isEmpty();
    const QString employee = text(qryUsuario, "CodFunc");
    return !edtLogin->text().isEmpty() && hasPassword && !edtPerfil->text().isEmpty()
           && !edtDepto->text().isEmpty() && !employee.isEmpty() && employee != u"0"
           && !edtCodCaixa->text().isEmpty();
}

void TfrmCadastroUsuario::btnSalvarClick()
{
    if (text(qryUsuario, "codusur") == u"1" && !passesRequiredCheck()) {
        platform::MessageBox(QStringLiteral("Existem campos que faltam ser preenchidos, por "
                                            "favor, verique"),
                             QStringLiteral("Atenção"), platform::Icon::Information,
                             platform::Button::Ok, platform::Button::None, this);
        edtLogin->setFocus();
        for (QWidget *w : checkedFields())
            paint(w, kAqua);
        return;
    }
    if (text(qryUsuario, "codcaixa").isEmpty())
        qryUsuario->FieldByName(QStringLiteral("codcaixa")).setValue(1);
    if (!edtSenha->text().isEmpty())
        qryUsuario->FieldByName(QStringLiteral("senha"))
            .setValue(password::hash(edtSenha->text()));
    // A server error leaves the row in editing with the buttons to save or
    // cancel it.
    qryUsuario->Post();
    edtSenha->clear();
    for (QWidget *w : checkedFields())
        paint(w, Qt::white);
    setButtons(false);
    setFieldsEnabled(false);
    Edit1Change();
}

void TfrmCadastroUsuario::btnCancelarClick()
{
    qryUsuario->Cancel();
    edtSenha->clear();
    setButtons(false);
    setFieldsEnabled(false);
}

void TfrmCadastroUsuario::btnSairClick()
{
    qryUsuario->Close();
    qryPerfil->Close();
    close();
}

void TfrmCadastroUsuario::edtCodCaixaExit()
{
    if (edtCodCaixa->text().trimmed().isEmpty()) {
        if (qryUsuario->State() == platform::DatasetState::Edit
            || qryUsuario->State() == platform::DatasetState::Insert)
            qryUsuario->FieldByName(QStringLiteral("codcaixa")).setValue(0);
        edtCodCaixa->setText(QStringLiteral("0"));
    }
    qryCaixa->Close();
    qryCaixa->bind(QStringLiteral("codbanco"), edtCodCaixa->text().trimmed());
    qryCaixa->Open();
    lblNomeCaixa->setText(text(qryCaixa, "banco"));
    if (qryCaixa->IsEmpty())
        platform::MessageBox(QStringLiteral("O código do caixa digitado ná está correto, por "
                                            "favor, verifique no cadastro de bancos/caixas qual "
                                            "o correto"),
                             QStringLiteral("Atenção"), platform::Icon::Information,
                             platform::Button::Ok, platform::Button::None, this);
}

void TfrmCadastroUsuario::showCashBoxName()
{
    qryCaixa->Close();
    qryCaixa->bind(QStringLiteral("codbanco"), text(qryUsuario, "codcaixa"));
    qryCaixa->Open();
    lblNomeCaixa->setText(text(qryCaixa, "banco"));
}

bool TfrmCadastroUsuario::eventFilter(QObject *watched, QEvent *event)
{
    const bool colours = watched == edtLogin || watched == edtSenha || watched == edtPerfil
                         || watched == edtDepto;
    if (event->type() == QEvent::FocusIn && colours)
        paint(static_cast<QWidget *>(watched), Qt::yellow);
    if (event->type() == QEvent::FocusOut) {
        if (colours)
            paint(static_cast<QWidget *>(watched), Qt::white);
        if (watched == edtCodCaixa && edtCodCaixa->isEnabled())
            platform::guarded([this] { edtCodCaixaExit(); });
    }
    // The lists are read again before they drop down.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == dbPerfil)
            platform::guarded([this] { qryPerfil->Refresh(); });
        else if (watched == lbFunc)
            platform::guarded([this] { qryFunc->Refresh(); });
        else if (watched == lbReparticao)
            platform::guarded([this] { qryReparticao->Refresh(); });
    }
    return TfrmModelo::eventFilter(watched, event);
}

TARVELO_REGISTER_WINDOW(TfrmCadastroUsuario)
