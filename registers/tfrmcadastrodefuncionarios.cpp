#include "registers/tfrmcadastrodefuncionarios.h"

#include "app/logincontext.h"
#include "platform/br/documents.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "platform/print/graphicreport.h"
#include "app/windownames.h"
#include "app/maskedtext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr auto kTable = "select * from cadfunc";
constexpr auto kActive = R"(
select *
from cadfunc
where nome like :texto
  and ativo = 'S'
order by nome)";
constexpr auto kInactive = R"(
select *
from cadfunc
where nome like :texto
  and ativo = 'N'
order by nome)";
constexpr auto kAll = R"(
select *
from cadfunc
where nome like :texto
order by nome)";
// The CPF compared by its digits, so a number stored with or without its
// punctuation is found either way.
constexpr auto kSameCpf = R"(
select codfunc
from cadfunc
where replace(replace(replace(cpf, '.', ''), '-', ''), ' ', '') = :cpf)";
constexpr auto kSameCpfOther = R"(
select codfunc
from cadfunc
where replace(replace(replace(cpf, '.', ''), '-', ''), ' ', '') = :cpf
  and codfunc <> :codfunc)";

enum Tipo { Ativo = 0, Inativo = 1, Todos = 2 };

RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadastroDeFuncionarios");
    s.caption = QStringLiteral("Cadastro de Funcionários");
    s.clientSize = QSize(780, 540);
    s.tableName = QStringLiteral("tblCadFunc");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadfunc");
    s.keyField = QStringLiteral("codfunc");
    s.listName = QStringLiteral("qryFunc");
    s.listSql = QString::fromLatin1(kActive);
    s.like = RegisterWindow::Like::Contains;
    s.searchEditName = QStringLiteral("edtBuscaFuncionario");
    s.searchPrompt = QStringLiteral("DIGITE O NOME DO FUNCIONÁRIO:");
    auto column = [](const char *field, const char *caption, int width) {
        return gridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    };
    s.listColumns = {column("codfunc", "Código", 60),
                     column("nome", "Nome", 240),
                     column("endereco", "Endereço", 200),
                     column("bairro", "Bairro", 120),
                     column("cidade", "Cidade", 120),
                     column("cep", "Cep", 80),
                     column("cpf", "Cpf", 100),
                     column("identidade", "Identidade", 100),
                     column("ctps", "CTPS", 80),
                     column("pis", "PIS", 100),
                     column("titulo", "Tíitulo de Eleitor", 110),
                     column("reservista", "Reservista", 90),
                     column("sro", "SRO", 70),
                     column("dtnascimento", "Dt. Nascimento", 90),
                     column("dtadmissao", "Dt. Admissão", 90),
                     column("dtdemissao", "Dt. Demissão", 90),
                     column("sexo", "Sexo", 40),
                     column("funcao", "Função", 140),
                     column("dtcadastro", "Dt. Cadastro", 90)};
    s.alterar = {QStringLiteral("btnAltera"), QStringLiteral("Editar")};
    // "Detalhes" stays empty until an employee is picked or Novo is clicked.
    s.openTableAtCreation = false;
    return s;
}

QList<QPair<QString, QString>> yesNo()
{
    return {{QStringLiteral("Sim"), QStringLiteral("S")},
            {QStringLiteral("Não"), QStringLiteral("N")}};
}

} // namespace

TfrmCadastroDeFuncionarios::TfrmCadastroDeFuncionarios(QWidget *owner)
    : RegisterWindow(owner, setup())
{
    edtBuscaFuncionario = searchEdit();
    qryVerifica = dataset(QStringLiteral("qryVerifica"), QString::fromLatin1(kSameCpf));
    ACBrValidador1 = new platform::DocumentValidator(platform::DocumentValidator::Kind::Cpf, this);
    ACBrValidador1->setObjectName(QStringLiteral("ACBrValidador1"));
    table()->setDisplayFormat(QStringLiteral("NumDependente"), QStringLiteral("00"));
    table()->setDisplayFormat(QStringLiteral("QtSalario"), QStringLiteral("00"));
    table()->setDisplayFormat(QStringLiteral("Premio"), QStringLiteral("##,##0.00"));

    auto edit = [this](const char *name, const char *field, int maxLength,
                       Case charCase = Case::Upper) {
        return dataEdit(QString::fromLatin1(name), QString::fromLatin1(field), charCase, maxLength);
    };
    lblCodFunc = dataLabel(QStringLiteral("lblCodFunc"), QStringLiteral("codfunc"));
    edtNome = edit("edtNome", "nome", 50);
    edtApelido = edit("edtApelido", "Apelido", 50);
    edtEndereco = edit("edtEndereco", "endereco", 50);
    edtBairro = edit("edtBairro", "bairro", 30);
    edtCidade = edit("edtCidade", "cidade", 30);
    edtUf = edit("edtUf", "Uf", 2);
    edtCep = dataEdit(QStringLiteral("edtCep"), QStringLiteral("cep"), Case::Normal, 0, masks::Cep);
    edtCpfFuncionario = dataEdit(QStringLiteral("edtCpfFuncionario"), QStringLiteral("cpf"),
                                 Case::Normal, 0, masks::Cpf);
    edtIdentidade = edit("edtIdentidade", "identidade", 20);
    edtCtps = edit("edtCtps", "ctps", 15);
    edtPis = edit("edtPis", "pis", 20);
    edtTitulo = edit("edtTitulo", "titulo", 20);
    edtReservista = edit("edtReservista", "reservista", 20);
    edtSro = edit("edtSro", "sro", 10);
    edtDtNascimento = edit("edtDtNascimento", "dtnascimento", 10, Case::Normal);
    edtDtAdmissao = edit("edtDtAdmissao", "dtadmissao", 10, Case::Normal);
    edtDtDemissao = edit("edtDtDemissao", "dtdemissao", 10, Case::Normal);
    lblDtCadastro = dataLabel(QStringLiteral("lblDtCadastro"), QStringLiteral("dtcadastro"));
    rgSexo =
        dataRadioGroup(QStringLiteral("rgSexo"), QStringLiteral("Sexo:"), QStringLiteral("sexo"),
                       {{QStringLiteral("Masculino"), QStringLiteral("M")},
                        {QStringLiteral("Feminino"), QStringLiteral("F")}},
                       2);
    edtFuncao = edit("edtFuncao", "funcao", 50);
    rgComissionado =
        dataRadioGroup(QStringLiteral("rgComissionado"), QStringLiteral("Comissionado:"),
                       QStringLiteral("recebecomissao"), yesNo(), 2);
    rgTipoVendedor =
        dataRadioGroup(QStringLiteral("rgTipoVendedor"), QStringLiteral("Tipo de Vendedor:"),
                       QStringLiteral("tipovendedor"),
                       {{QStringLiteral("Interno "), QStringLiteral("I")},
                        {QStringLiteral("Externo"), QStringLiteral("E")}},
                       2);
    chEspecial = dataCheck(QStringLiteral("chEspecial"), QStringLiteral("Especial"),
                           QStringLiteral("especial"));
    lblComissao = new QLabel(QStringLiteral("Comissão"), tsDetalhes);
    lblComissao->setObjectName(QStringLiteral("lblComissao"));
    edtComissao = edit("edtComissao", "comissaoespecial", 0, Case::Normal);
    rgMotorista = dataRadioGroup(QStringLiteral("rgMotorista"), QStringLiteral("Motorista:"),
                                 QStringLiteral("Motorista"), yesNo(), 2);
    rgAtivo = dataRadioGroup(QStringLiteral("rgAtivo"), QStringLiteral("Ativo:"),
                             QStringLiteral("ativo"), yesNo(), 2);
    edtCBO = edit("edtCBO", "CBO", 0, Case::Normal);
    edtNumDependente = edit("edtNumDependente", "NumDependente", 0, Case::Normal);
    edtPremio = edit("edtPremio", "Premio", 0, Case::Normal);
    edtQtSalario = edit("edtQtSalario", "QtSalario", 0, Case::Normal);
    edtCodMatricula = edit("edtCodMatricula", "codmatricula", 0, Case::Normal);
    onExit(edtCpfFuncionario, [this] { edtCpfFuncionarioExit(); });

    place(QStringLiteral("Código:"), lblCodFunc, 0, 0);
    place(QStringLiteral("Data Cadastro:"), lblDtCadastro, 0, 1);
    place(QStringLiteral("Nome:"), edtNome, 1, 0, 2);
    place(QStringLiteral("Apelido:"), edtApelido, 1, 2);
    place(QStringLiteral("Endereço:"), edtEndereco, 2, 0, 2);
    place(QStringLiteral("Bairro:"), edtBairro, 2, 2);
    place(QStringLiteral("Cidade:"), edtCidade, 3, 0);
    place(QStringLiteral("UF:"), edtUf, 3, 1);
    place(QStringLiteral("Cep:"), edtCep, 3, 2);
    place(QStringLiteral("CPF:"), edtCpfFuncionario, 4, 0);
    place(QStringLiteral("Identidade:"), edtIdentidade, 4, 1);
    place(QStringLiteral("CTPS:"), edtCtps, 4, 2);
    place(QStringLiteral("PIS:"), edtPis, 5, 0);
    place(QStringLiteral("Título Eleitor:"), edtTitulo, 5, 1);
    place(QStringLiteral("Reservista:"), edtReservista, 5, 2);
    place(QStringLiteral("SRO:"), edtSro, 6, 0);
    place(QStringLiteral("Função:"), edtFuncao, 6, 1, 2);
    place(QStringLiteral("Data Nascimento:"), edtDtNascimento, 7, 0);
    place(QStringLiteral("Data Admissão:"), edtDtAdmissao, 7, 1);
    place(QStringLiteral("Data Demissão:"), edtDtDemissao, 7, 2);
    place({}, rgSexo, 8, 0);
    place({}, rgComissionado, 8, 1);
    place({}, rgTipoVendedor, 8, 2);
    place({}, chEspecial, 9, 0);
    detailsGrid()->addWidget(lblComissao, 9, 2);
    detailsGrid()->addWidget(edtComissao, 9, 3);
    place({}, rgMotorista, 10, 0);
    place({}, rgAtivo, 10, 1);
    place(QStringLiteral("CBO:"), edtCBO, 11, 0);
    place(QStringLiteral("Nº Dependente:"), edtNumDependente, 11, 1);
    place(QStringLiteral("Prêmio:"), edtPremio, 11, 2);
    place(QStringLiteral("Qt. Salário:"), edtQtSalario, 12, 0);
    place(QStringLiteral("Cód. Matrícula:"), edtCodMatricula, 12, 1);

    rgTipo = new QGroupBox(QStringLiteral("Tipo:"), tsListagem);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    tipos = new QButtonGroup(rgTipo);
    auto *row = new QHBoxLayout(rgTipo);
    const QStringList captions{QStringLiteral("Ativo"), QStringLiteral("Inativo"),
                               QStringLiteral("Todos")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions.at(i), rgTipo);
        radio->setObjectName(QStringLiteral("rgTipo%1").arg(i));
        tipos->addButton(radio, i);
        row->addWidget(radio);
    }
    tipos->button(Ativo)->setChecked(true);
    btnImprimir = new QPushButton(tsListagem);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setIcon(Imagens(5));
    auto *options = new QHBoxLayout;
    options->addWidget(rgTipo);
    options->addStretch(1);
    options->addWidget(btnImprimir);
    listLayout()->insertLayout(2, options);

    connect(tipos, &QButtonGroup::idClicked, this,
            [this] { platform::guarded([this] { rgTipoClick(); }); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { btnImprimirClick(); }); });
    connect(chEspecial, &QCheckBox::toggled, this, [this] { chEspecialClick(); });
    connect(ACBrValidador1, &platform::DocumentValidator::error, this,
            &TfrmCadastroDeFuncionarios::ACBrValidador1MsgErro);

    FormCreate();
    rgTipoClick();
    chEspecialClick();
    showDetails();
}

void TfrmCadastroDeFuncionarios::listSearch()
{
    const int tipo = tipos ? tipos->checkedId() : int(Ativo);
    const char *sql = tipo == Inativo ? kInactive : tipo == Todos ? kAll : kActive;
    m_reportTitle = tipo == Inativo ? QStringLiteral("Somente Inativos")
                    : tipo == Todos ? QStringLiteral("Todos os Funcionários")
                                    : QStringLiteral("Somente Ativos");
    list()->Close();
    list()->setSql(QString::fromLatin1(sql));
    // Active employees are found by any part of the name, the others by its beginning.
    const QString text = edtBuscaFuncionario ? edtBuscaFuncionario->text() : QString();
    list()->bind(QStringLiteral("texto"),
                 tipo == Ativo ? platform::likeContains(text) : platform::likePrefix(text));
    list()->Open();
}

void TfrmCadastroDeFuncionarios::rgTipoClick()
{
    listSearch();
    const int tipo = tipos->checkedId();
    btnImprimir->setText(tipo == Inativo ? QStringLiteral("Imprimir Inativos")
                         : tipo == Todos ? QStringLiteral("Imprimir Todos")
                                         : QStringLiteral("Imprimir Ativos"));
}

void TfrmCadastroDeFuncionarios::chEspecialClick()
{
    const bool on = chEspecial->isChecked();
    lblComissao->setVisible(on);
    edtComissao->setVisible(on);
    edtComissao->setEnabled(on && isEditing());
}

void TfrmCadastroDeFuncionarios::btnNovoClick()
{
    m_modo = 1;
    if (!table()->Active())
        table()->Open();
    RegisterWindow::btnNovoClick();
    edtNome->setFocus();
}

void TfrmCadastroDeFuncionarios::newRowDefaults()
{
    table()->FieldByName(QStringLiteral("comissaoespecial")).setValue(0);
    table()->FieldByName(QStringLiteral("recebecomissao")).setValue(QStringLiteral("N"));
    table()->FieldByName(QStringLiteral("dtcadastro")).setValue(platform::Clock::today());
    table()->FieldByName(QStringLiteral("Motorista")).setValue(QStringLiteral("N"));
    table()->FieldByName(QStringLiteral("ativo")).setValue(QStringLiteral("S"));
}

void TfrmCadastroDeFuncionarios::btnAlterarClick()
{
    m_modo = 2;
    RegisterWindow::btnAlterarClick();
    chEspecialClick();
}

// An employee without a name is refused with a message, keeping what was typed.
bool TfrmCadastroDeFuncionarios::validateBeforeSave()
{
    if (!edtNome->text().trimmed().isEmpty())
        return true;
    inform(QStringLiteral("Por favor, digite o nome do funcionário."), QStringLiteral("Atenção"),
           platform::Icon::Information);
    edtNome->setFocus();
    return false;
}

void TfrmCadastroDeFuncionarios::btnSalvarClick()
{
    commitEdits();
    if (!validateBeforeSave())
        return;
    if (table()->FieldByName(QStringLiteral("recebecomissao")).AsString().isEmpty())
        table()->FieldByName(QStringLiteral("recebecomissao")).setValue(QStringLiteral("N"));
    if (!table()->Post())
        return;
    table()->Close();
    setMode(Mode::Browsing);
    refreshList();
}

void TfrmCadastroDeFuncionarios::edtCpfFuncionarioExit()
{
    const QString cpf = edtCpfFuncionario->text().trimmed();
    QString typed = cpf;
    typed.remove(u'.').remove(u'-').remove(u' ');
    // Nothing but the mask's punctuation: no CPF was typed.
    if (typed.isEmpty())
        return;
    ACBrValidador1->setDocument(cpf);
    if (!ACBrValidador1->validate())
        return;
    qryVerifica->Close();
    if (m_modo == 2) {
        qryVerifica->setSql(QString::fromLatin1(kSameCpfOther));
        qryVerifica->bind(QStringLiteral("codfunc"),
                          table()->FieldByName(QStringLiteral("codfunc")).value());
    } else {
        qryVerifica->setSql(QString::fromLatin1(kSameCpf));
    }
    qryVerifica->bind(QStringLiteral("cpf"), digitsOf(cpf));
    qryVerifica->Open();
    if (!qryVerifica->IsEmpty()) {
        inform(QStringLiteral("Este CPF já está cadastrado em outro funcionário."),
               QStringLiteral("Atenção"), platform::Icon::Warning);
        btnSalvar->setEnabled(false);
    } else {
        btnSalvar->setEnabled(true);
    }
}

void TfrmCadastroDeFuncionarios::ACBrValidador1MsgErro(const QString &)
{
    inform(QStringLiteral("O CPF informado está incorreto."), QStringLiteral("Informação"),
           platform::Icon::Warning);
    btnSalvar->setEnabled(true);
}

void TfrmCadastroDeFuncionarios::btnImprimirClick()
{
    edtBuscaFuncionario->clear();
    listSearch();
    platform::GraphicReport report;
    describeEmployeeList(report, m_reportTitle, CurrentLogin);
    const platform::QueryRows rows(*list());
    report.rows = &rows;
    report.preview(this);
}

void describeEmployeeList(platform::GraphicReport &report, const QString &tipo,
                          const QString &usuario)
{
    using platform::ReportColumn;
    report.title = QStringLiteral("Relação de Funcionários");
    report.landscape = true;
    report.headerRight = {platform::ReportText(
        QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages"))};
    report.headerCentre = {platform::ReportText(QStringLiteral("Param.Tipo"), true)};
    report.headerLeft = {platform::ReportText(QStringLiteral("'Usuário: '+Param.Usuario"))};
    report.setParam(QStringLiteral("Tipo"), tipo);
    report.setParam(QStringLiteral("Usuario"), usuario);

    auto column = [](const QString &caption, const QString &field, double width) {
        ReportColumn c;
        c.caption = caption;
        c.field = field;
        c.width = width;
        return c;
    };
    ReportColumn birth =
        column(QStringLiteral("Dt. Nascimento:"), QStringLiteral("dtnascimento"), 22);
    birth.format = QStringLiteral("dd/MM/yyyy");
    ReportColumn phones = column(QStringLiteral("Fones:"), {}, 40);
    phones.value = [](const platform::ReportRows &rows, int row) -> QVariant {
        QStringList numbers;
        for (const char *field : {"tel1", "tel2", "tel3"}) {
            const QString number = rows.value(row, QString::fromLatin1(field)).toString().trimmed();
            if (!number.isEmpty())
                numbers << number;
        }
        return numbers.join(QStringLiteral(" / "));
    };
    report.moreLines = {{column(QStringLiteral("Nome:"), QStringLiteral("nome"), 50),
                         column(QStringLiteral("Endereço:"), QStringLiteral("endereco"), 50)},
                        {column(QStringLiteral("Bairro:"), QStringLiteral("bairro"), 30),
                         column(QStringLiteral("Cidade:"), QStringLiteral("cidade"), 30), birth},
                        {column(QStringLiteral("CPF:"), QStringLiteral("cpf"), 20),
                         column(QStringLiteral("RG:"), QStringLiteral("identidade"), 20), phones}};
    report.rowRule = true;
}

TARVELO_REGISTER_WINDOW(TfrmCadastroDeFuncionarios)
