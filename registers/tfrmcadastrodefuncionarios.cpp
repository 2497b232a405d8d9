/*
 * Builds the employees window on top of RegisterWindow: setup() supplies the queries and grid
 * columns, and the constructor adds the fields, the list options and the handlers. The
 * active/inactive/all choice drives listSearch, which sets the list's rows and m_reportTitle
 * together, so the printout carries the title of the search it shows. A CPF is looked up twice: on
 * leaving the field, where m_modo picks the query, and again in the table's BeforePost, which
 * reports back to btnSalvarClick through m_cpfTaken. Both lookups compare digits alone.
 */
#include "registers/tfrmcadastrodefuncionarios.h"

#include "app/fieldkit.h"
#include "app/logincontext.h"
#include "platform/br/documents.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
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
// The placeholder receives a complete LIKE pattern, wildcards included, from listSearch. The three
// list queries must keep the same parameter name, because listSearch swaps one for another and
// then binds it without knowing which is in place.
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
// Used while an employee is edited: without the codfunc condition the row being edited would be
// found as its own duplicate and could not keep its CPF.
constexpr auto kSameCpfOther = R"(
select codfunc
from cadfunc
where replace(replace(replace(cpf, '.', ''), '-', ''), ' ', '') = :cpf
  and codfunc <> :codfunc)";
// The same at the save, inside its transaction. The locking read sees what is
// committed, not a snapshot, and scans every employee under a lock, so a
// second workstation saving the same CPF waits for the first and then finds it.
constexpr auto kCpfStoredElsewhere = R"(
select codfunc
from cadfunc
where replace(replace(replace(cpf, '.', ''), '-', ''), ' ', '') = :cpf
  and codfunc <> ifnull(:codfunc, 0)
for update)";

// The values double as the button ids in tipos, which createListOptions numbers by the position of
// each caption. Reordering either side alone would make a radio button run another one's query.
enum Tipo { Ativo = 0, Inativo = 1, Todos = 2 };

// Describes the window to RegisterWindow. The list starts with kActive because createListOptions
// checks "Ativo" first; afterwards listSearch replaces the SQL on each search.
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
    // Captions go through fromUtf8 because they carry accents, as in "Código"; fromLatin1 would
    // turn each accented letter into two wrong characters. Field names are plain ASCII, so
    // fromLatin1 is enough for them.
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

// Each pair is the caption shown and the letter stored. The "S" and "N" must stay as they are,
// since kActive and kInactive compare ativo with them and newRowDefaults writes them.
QList<QPair<QString, QString>> yesNo()
{
    return {{QStringLiteral("Sim"), QStringLiteral("S")},
            {QStringLiteral("Não"), QStringLiteral("N")}};
}

} // namespace

// The order of the calls at the end matters: declareMainFields and createListOptions create the
// controls that connectHandlers connects, and rgTipoClick and chEspecialClick read them. Those two
// are called by hand to bring the list, the print caption and the commission field in line with
// the initial choices before showDetails.
TfrmCadastroDeFuncionarios::TfrmCadastroDeFuncionarios(QWidget *owner)
    : RegisterWindow(owner, setup())
{
    edtBuscaFuncionario = searchEdit();
    qryVerifica = dataset(QStringLiteral("qryVerifica"), QString::fromLatin1(kSameCpf));
    qryVerifica->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    ACBrValidador1 = new platform::DocumentValidator(platform::DocumentValidator::Kind::Cpf, this);
    ACBrValidador1->setObjectName(QStringLiteral("ACBrValidador1"));
    // The check on leaving the CPF is not enough: a save without leaving the
    // field, or another workstation saving the same CPF meanwhile, would store
    // it twice. The save looks again, under a lock, at a CPF it is to store
    // anew: an employee kept with a CPF another shares is saved as it was.
    table()->BeforePost = [this](platform::Query &q) {
        const QString cpf = digitsOf(q.FieldByName(QStringLiteral("cpf")).AsString());
        // A CPF counts as new on an inserted row or when its digits differ from the stored ones.
        // Changing "123.456.789-09" to "12345678909" alters the punctuation alone, so the digits
        // match and no lookup is made.
        const bool anew = q.State() == platform::DatasetState::Insert
                          || digitsOf(q.StoredText(QStringLiteral("cpf"))) != cpf;
        // The && chain stops early, so the locking query runs for a new, non-empty CPF and not for
        // other saves. It uses the connection of the query being posted, because the lock has to
        // belong to the transaction that stores the row.
        m_cpfTaken = anew && !cpf.isEmpty()
                     && platform::sql::any(kCpfStoredElsewhere,
                                           {{"cpf", cpf},
                                            {"codfunc", q.FieldByName(QStringLiteral("codfunc")).value()}},
                                           q.connection());
        // Returning false refuses the post; m_cpfTaken stays behind so that btnSalvarClick can
        // tell this refusal from any other failure.
        return !m_cpfTaken;
    };
    table()->setDisplayFormat(QStringLiteral("NumDependente"), QStringLiteral("00"));
    table()->setDisplayFormat(QStringLiteral("QtSalario"), QStringLiteral("00"));
    table()->setDisplayFormat(QStringLiteral("Premio"), QStringLiteral("##,##0.00"));
    declareMainFields();
    createListOptions();
    connectHandlers();
    FormCreate();
    rgTipoClick();
    chEspecialClick();
    showDetails();
}

// Ties each control to its column through one table. declareFields fills the member pointers given
// in the first position, so the lines after it, and the rest of the constructor, may use them, but
// nothing before it may.
void TfrmCadastroDeFuncionarios::declareMainFields()
{
    constexpr auto N = Case::Normal;
    constexpr auto U = Case::Upper;
    // As in yesNo(), the first text is shown and the second is stored.
    const QList<QPair<QString, QString>> sexes{{QStringLiteral("Masculino"), QStringLiteral("M")},
                                               {QStringLiteral("Feminino"), QStringLiteral("F")}};
    const QList<QPair<QString, QString>> sellers{{QStringLiteral("Interno "), QStringLiteral("I")},
                                                 {QStringLiteral("Externo"), QStringLiteral("E")}};
    declareFields({
        {&lblCodFunc, "lblCodFunc", "Código:", "codfunc"},
        {&lblDtCadastro, "lblDtCadastro", "Data Cadastro:", "dtcadastro", 0, U, true},
        {&edtNome, "edtNome", "Nome:", "nome", 50},
        {&edtApelido, "edtApelido", "Apelido:", "Apelido", 50, U, true},
        {&edtEndereco, "edtEndereco", "Endereço:", "endereco", 50},
        {&edtBairro, "edtBairro", "Bairro:", "bairro", 30, U, true},
        {&edtCidade, "edtCidade", "Cidade:", "cidade", 30},
        {&edtUf, "edtUf", "UF:", "Uf", 2, U, true},
        {&edtCep, "edtCep", "Cep:", "cep", 0, N, true, 0, {}, masks::Cep},
        {&edtCpfFuncionario, "edtCpfFuncionario", "CPF:", "cpf", 0, N, false, 0, {}, masks::Cpf},
        {&edtIdentidade, "edtIdentidade", "Identidade:", "identidade", 20, U, true},
        {&edtCtps, "edtCtps", "CTPS:", "ctps", 15, U, true},
        {&edtPis, "edtPis", "PIS:", "pis", 20},
        {&edtTitulo, "edtTitulo", "Título Eleitor:", "titulo", 20, U, true},
        {&edtReservista, "edtReservista", "Reservista:", "reservista", 20, U, true},
        {&edtSro, "edtSro", "SRO:", "sro", 10},
        {&edtFuncao, "edtFuncao", "Função:", "funcao", 50, U, true},
        {&edtDtNascimento, "edtDtNascimento", "Data Nascimento:", "dtnascimento", 10, N, false, 0, {}, masks::Date},
        {&edtDtAdmissao, "edtDtAdmissao", "Data Admissão:", "dtadmissao", 10, N, true, 0, {}, masks::Date},
        {&edtDtDemissao, "edtDtDemissao", "Data Demissão:", "dtdemissao", 10, N, true, 0, {}, masks::Date},
        {&rgSexo, "rgSexo", "Sexo:", "sexo", 2, U, false, 0, sexes},
        {&rgComissionado, "rgComissionado", "Comissionado:", "recebecomissao", 2, U, true, 0, yesNo()},
        {&rgTipoVendedor, "rgTipoVendedor", "Tipo de Vendedor:", "tipovendedor", 2, U, true, 0, sellers},
        {&chEspecial, "chEspecial", "Especial", "especial"},
        {&edtComissao, "edtComissao", "Comissão", "comissaoespecial", 0, N, true},
        {&rgMotorista, "rgMotorista", "Motorista:", "Motorista", 2, U, false, 0, yesNo()},
        {&rgAtivo, "rgAtivo", "Ativo:", "ativo", 2, U, true, 0, yesNo()},
        {&edtCBO, "edtCBO", "CBO:", "CBO", 0, N},
        {&edtNumDependente, "edtNumDependente", "Nº Dependente:", "NumDependente", 0, N, true},
        {&edtPremio, "edtPremio", "Prêmio:", "Premio", 0, N, true},
        {&edtQtSalario, "edtQtSalario", "Qt. Salário:", "QtSalario", 0, N},
        {&edtCodMatricula, "edtCodMatricula", "Cód. Matrícula:", "codmatricula", 0, N, true},
    });
    decimalField(edtQtSalario, platform::TypedNumber::count());
    decimalField(edtComissao, platform::TypedNumber::amount());
    // The caption is kept in a member because chEspecialClick has to hide and show it together
    // with its field.
    lblComissao = captionOf(edtComissao);
    lblComissao->setObjectName(QStringLiteral("lblComissao"));
}

// Creates the Tipo radio buttons and the print button on the list page. The captions stand in the
// order of the Tipo enum, since the loop index becomes the button id.
void TfrmCadastroDeFuncionarios::createListOptions()
{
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
    // Checked before connectHandlers runs, and idClicked reacts to clicks rather than to
    // setChecked, so this starts no search; the constructor calls rgTipoClick for the first one.
    tipos->button(Ativo)->setChecked(true);
    btnImprimir = new QPushButton(tsListagem);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setIcon(Imagens(5));
    auto *options = new QHBoxLayout;
    options->addWidget(rgTipo);
    options->addStretch(1);
    options->addWidget(btnImprimir);
    listLayout()->insertLayout(2, options);
}

// Must run after the controls exist and tipos is filled. The CPF check hangs on leaving the field
// rather than on each keystroke, since a half-typed number would fail it.
void TfrmCadastroDeFuncionarios::connectHandlers()
{
    onExit(edtCpfFuncionario, [this] { edtCpfFuncionarioExit(); });
    connect(tipos, &QButtonGroup::idClicked, this,
            [this] { platform::guarded([this] { rgTipoClick(); }); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    // toggled also fires when code changes the box, for instance when another employee's row is
    // shown, so the commission field follows the data as well as the mouse. It does not fire when
    // the state stays the same, which is why btnAlterarClick calls the handler itself.
    connect(chEspecial, &QCheckBox::toggled, this, [this] { chEspecialClick(); });
    connect(ACBrValidador1, &platform::DocumentValidator::error, this,
            &TfrmCadastroDeFuncionarios::ACBrValidador1MsgErro);
}

// Replaces the list's query according to the chosen Tipo and the typed text. Query, title and
// pattern are all derived from the one tipo value, so they cannot disagree. An unknown id, such as
// -1 when no button is checked, falls through to the active employees.
void TfrmCadastroDeFuncionarios::listSearch()
{
    // tipos is null until createListOptions has run; a search before that takes the active
    // employees, and the search box gets the same null check below.
    const int tipo = tipos ? tipos->checkedId() : int(Ativo);
    const char *sql = tipo == Inativo ? kInactive : tipo == Todos ? kAll : kActive;
    m_reportTitle = tipo == Inativo ? QStringLiteral("Somente Inativos")
                    : tipo == Todos ? QStringLiteral("Todos os Funcionários")
                                    : QStringLiteral("Somente Ativos");
    // The query is closed before its SQL changes, and the parameter is bound after setSql because
    // it belongs to the new text.
    list()->Close();
    list()->setSql(QString::fromLatin1(sql));
    // Active employees are found by any part of the name, the others by its beginning.
    const QString text = edtBuscaFuncionario ? edtBuscaFuncionario->text() : QString();
    list()->bind(QStringLiteral("texto"),
                 tipo == Ativo ? platform::likeContains(text) : platform::likePrefix(text));
    list()->Open();
}

// Runs the search again at once with the text already typed, then words the print button to match
// what it would print.
void TfrmCadastroDeFuncionarios::rgTipoClick()
{
    listSearch();
    const int tipo = tipos->checkedId();
    btnImprimir->setText(tipo == Inativo ? QStringLiteral("Imprimir Inativos")
                         : tipo == Todos ? QStringLiteral("Imprimir Todos")
                                         : QStringLiteral("Imprimir Ativos"));
}

// Shows the commission field and its caption while "Especial" is checked, and lets it be typed in
// when the window is also editing. With the box checked while browsing, the value is visible but
// disabled.
void TfrmCadastroDeFuncionarios::chEspecialClick()
{
    const bool on = chEspecial->isChecked();
    lblComissao->setVisible(on);
    edtComissao->setVisible(on);
    edtComissao->setEnabled(on && isEditing());
}

void TfrmCadastroDeFuncionarios::btnNovoClick()
{
    // edtCpfFuncionarioExit reads this to choose its query: a new employee has no row of their own
    // to leave out, so any match is a duplicate.
    m_modo = 1;
    if (!table()->Active())
        table()->Open();
    // The table must be open by now, because setup() leaves it closed at creation and a row cannot
    // be added to a closed query.
    RegisterWindow::btnNovoClick();
    edtNome->setFocus();
}

// Fills the row of a new employee. With ativo at "S" the employee appears in the default list once
// saved, and the two "N" values give the radio groups a definite answer.
void TfrmCadastroDeFuncionarios::newRowDefaults()
{
    table()->FieldByName(QStringLiteral("comissaoespecial")).setValue(0);
    table()->FieldByName(QStringLiteral("recebecomissao")).setValue(QStringLiteral("N"));
    table()->FieldByName(QStringLiteral("dtcadastro")).setValue(platform::ServerClock::today()); // shown, never typed
    table()->FieldByName(QStringLiteral("Motorista")).setValue(QStringLiteral("N"));
    table()->FieldByName(QStringLiteral("ativo")).setValue(QStringLiteral("S"));
}

void TfrmCadastroDeFuncionarios::btnAlterarClick()
{
    // Makes the CPF check leave out the employee being edited.
    m_modo = 2;
    RegisterWindow::btnAlterarClick();
    // Has to follow the base call, which puts the window into editing: chEspecialClick asks
    // isEditing(), and entering that mode does not toggle the box, so no signal would enable the
    // commission field.
    chEspecialClick();
}

// An employee without a name is refused with a message, keeping what was typed.
bool TfrmCadastroDeFuncionarios::validateBeforeSave()
{
    if (!edtNome->text().trimmed().isEmpty())
        return true;
    inform(QStringLiteral("Por favor, digite o nome do funcionário."), platform::titles::Atencao,
           platform::Icon::Information);
    edtNome->setFocus();
    return false;
}

// Saves in a fixed order: typed text into the row, the name check, the commission default, then
// the post. Each refusal returns early and leaves the window as it is, so the user can correct the
// entry and try again.
void TfrmCadastroDeFuncionarios::btnSalvarClick()
{
    commitEdits();
    if (!validateBeforeSave())
        return;
    // An employee whose commission choice was left blank is stored as "N", so the column is not
    // saved empty.
    if (table()->FieldByName(QStringLiteral("recebecomissao")).AsString().isEmpty())
        table()->FieldByName(QStringLiteral("recebecomissao")).setValue(QStringLiteral("N"));
    // Cleared first because Post may fail before BeforePost gets as far as the CPF; a value left
    // from an earlier attempt would then blame the CPF wrongly.
    m_cpfTaken = false;
    if (!table()->Post()) {
        if (m_cpfTaken) {
            inform(QStringLiteral("Este CPF já está cadastrado em outro funcionário."),
                   platform::titles::Atencao, platform::Icon::Warning);
            // Salvar stays off until edtCpfFuncionarioExit runs again and finds the field empty or
            // the number free, or the validator reports it as incorrect.
            btnSalvar->setEnabled(false);
            edtCpfFuncionario->setFocus();
        }
        return;
    }
    // The employee just saved stays shown, as saved: a form gone blank at
    // "Salvar" reads as if the typing were lost.
    setMode(Mode::Browsing);
    refreshList();
}

// Checks the CPF in three steps: an empty field passes, the validator judges the number, then the
// database is searched for it. The search result switches Salvar on or off.
void TfrmCadastroDeFuncionarios::edtCpfFuncionarioExit()
{
    const QString cpf = edtCpfFuncionario->text().trimmed();
    QString typed = cpf;
    typed.remove(u'.').remove(u'-').remove(u' ');
    // Nothing but the mask's punctuation: no CPF was typed, which may be
    // saved, also after a CPF refused before was emptied.
    if (typed.isEmpty()) {
        btnSalvar->setEnabled(true);
        return;
    }
    // A refused number reaches the user through the validator's error signal, handled in
    // ACBrValidador1MsgErro, so nothing more is said here.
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
    // Bound as bare digits because both queries strip the punctuation from the stored column:
    // "123.456.789-09" is searched as "12345678909".
    qryVerifica->bind(QStringLiteral("cpf"), digitsOf(cpf));
    qryVerifica->Open();
    if (!qryVerifica->IsEmpty()) {
        inform(QStringLiteral("Este CPF já está cadastrado em outro funcionário."),
               platform::titles::Atencao, platform::Icon::Warning);
        btnSalvar->setEnabled(false);
    } else {
        btnSalvar->setEnabled(true);
    }
}

// Warns without blocking: Salvar is switched on, which also lifts a block left by an earlier
// duplicate. The lookup in BeforePost still applies at the save.
void TfrmCadastroDeFuncionarios::ACBrValidador1MsgErro(const QString &)
{
    inform(QStringLiteral("O CPF informado está incorreto."), platform::titles::Informacao,
           platform::Icon::Warning);
    btnSalvar->setEnabled(true);
}

// Prints the whole of the chosen Tipo: the search text is cleared and the list searched again, so
// the rows are no longer narrowed by name. The search must come before the report is described,
// since it sets m_reportTitle.
void TfrmCadastroDeFuncionarios::btnImprimirClick()
{
    edtBuscaFuncionario->clear();
    listSearch();
    platform::GraphicReport report;
    describeEmployeeList(report, m_reportTitle, CurrentLogin);
    // The report keeps a plain pointer to these rows, so they must stay alive until preview
    // returns.
    const platform::QueryRows rows(*list());
    report.rows = &rows;
    report.preview(this);
}

// Sets the layout and leaves the rows to the caller. The parameters Tipo and Usuario must keep the
// names that the header expressions refer to as Param.Tipo and Param.Usuario.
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
    // Has no field of its own, as its text is computed from three columns. Blank numbers are
    // skipped, so "3222-1000", an empty tel2 and "3222-3000" print as "3222-1000 / 3222-3000"
    // without a stray separator.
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
    // Each inner list is one printed line, so an employee takes three lines: name and address,
    // then district, city and birth date, then the documents and phones.
    report.moreLines = {{column(QStringLiteral("Nome:"), QStringLiteral("nome"), 50),
                         column(QStringLiteral("Endereço:"), QStringLiteral("endereco"), 50)},
                        {column(QStringLiteral("Bairro:"), QStringLiteral("bairro"), 30),
                         column(QStringLiteral("Cidade:"), QStringLiteral("cidade"), 30), birth},
                        {column(QStringLiteral("CPF:"), QStringLiteral("cpf"), 20),
                         column(QStringLiteral("RG:"), QStringLiteral("identidade"), 20), phones}};
    report.rowRule = true;
}

TARVELO_REGISTER_WINDOW(TfrmCadastroDeFuncionarios)
