/*
 * Builds and runs the customer window on top of RegisterWindow: a row of cadcliente edited across
 * tabs, a filtered listing, and the credit figures of the customer on screen. The constructor
 * creates the queries, then the fields bound to them, then the other tabs, and connects the
 * handlers once these exist. Novo and Alterar set RegisterMode and the flags that setFieldsEnabled
 * applies. Field exits check and complete the row, and BeforePost looks at CPF and CNPJ again.
 * m_creditCustomer tells whose credit figures are loaded, so that they can be dropped when another
 * customer arrives.
 */
#include "registers/customers/tfrmcadastroclientes.h"

#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "app/tfrmpincipal.h"
#include "platform/data/binders.h"
#include "platform/data/columntext.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "app/handoffs.h"
#include "app/searchpick.h"
#include "app/windownames.h"
#include "registers/customers/browser.h"
#include "registers/customers/creditanalysisprint.h"
#include "registers/customers/creditrules.h"
#include "app/maskedtext.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {


constexpr auto kTable = "select * from cadcliente";
// %1 takes a column name from documentTaken, while the document itself is bound. With :novo 1 any
// row holding the document counts; otherwise the customer's own row is left out, so that he is not
// reported as a duplicate of himself. One row is enough for the answer, hence the limit.
constexpr auto kVerifyDocument = R"(
select codcli
from cadcliente
where %1 = :texto and (:novo = 1 or codcli <> :codcli)
limit 1)";
// The same at the save, inside its transaction: the locking read sees what
// is committed and waits for a customer another workstation is saving with
// that document. The column is one of the program's fixed names.
constexpr auto kDocumentStoredElsewhere = R"(
select codcli
from cadcliente
where %1 = :texto and codcli <> ifnull(:codcli, 0)
limit 1
for update)";
constexpr auto kLastCustomer = "select codcli from cadcliente order by codcli desc limit 1";
constexpr auto kMunicipality = R"(
select id, iduf, ucase(nome) nome, codpais, uf, pais
from u_nfe_municipios
where id = :id)";
constexpr auto kMunicipalityPicked = R"(
select id, nome, codpais, uf, pais
from u_nfe_municipios
where id = :id)";
constexpr auto kStreetTypes = "select * from TipoLogradouro order by Logradouro";
constexpr auto kBranches = "select * from cadramosativ order by ramo";
// A salesperson appears under the nickname, or under the name when the nickname is null, and only
// with recebecomissao 'S'. The length test drops entries of one letter or none, which would look
// like blank lines in the combo.
constexpr auto kSalespeople = R"(
select codfunc, ifnull(apelido, nome) nome2
from cadfunc
where length(ifnull(apelido, nome)) > 1 and recebecomissao = 'S'
order by nome2)";

// The credit queries. :cheque 1 keeps only titles that are not post-dated cheques.
constexpr auto kOpenTitles = R"(
select r.avulso, r.codrec, r.numped, r.comanda, r.dtfaturamento, r.dtvencimento, r.vlliq,
       m.moeda, datediff(current_date, r.dtvencimento) dias
from contasreceber r
join cadcliente c on c.codcli = r.codcli
join cadmoeda m on m.codmoeda = r.moeda
where r.codcli = :codcli and r.dtquitacao is null and r.vlliq > 0
  and (:cheque = 0 or r.StatusCH is null or r.StatusCH in ('CD1', 'CD2'))
order by dias desc)";
// dtquitacao is returned a second time as dtfaturamento because printCreditAnalysis prints open
// and settled titles through the same columns; on the settled list that column then shows the
// settlement day. dias runs from due date to settlement: due on the 10th and settled on the 13th
// gives 3, settled early gives a negative number. There is no :cheque here, so the cheque option
// does not change this list.
constexpr auto kSettledTitles = R"(
select r.avulso, r.codrec, r.numped, r.comanda, r.dtquitacao dtfaturamento, r.dtvencimento,
       r.dtquitacao, r.vlliq, m.moeda, datediff(r.dtquitacao, r.dtvencimento) dias
from contasreceber r
join cadcliente c on c.codcli = r.codcli
join cadmoeda m on m.codmoeda = r.moedaorig
where r.codcli = :codcli and r.dtquitacao is not null and r.vlliq > 0
order by dias desc)";
// datediff gives null while dtquitacao is null and max skips nulls, so open titles take no part in
// the greatest delay. The outer ifnull turns the null of a customer without settled titles into 0.
constexpr auto kMaxDelay = R"(
select ifnull(max(datediff(r.dtquitacao, r.dtvencimento)), 0) dias
from contasreceber r
join cadcliente c on c.codcli = r.codcli
join cadmoeda m on m.codmoeda = r.moeda
where r.codcli = :codcli
  and (:cheque = 0 or r.StatusCH is null or r.StatusCH in ('CD1', 'CD2')))";
// Number and sum of the overdue titles in a single row. The comparison is strict, so a title due
// today is not yet late. With nothing overdue the count is 0, and ifnull makes the sum 0 as well.
constexpr auto kLate = R"(
select count(*) qt, ifnull(sum(r.vlliq), 0) total
from contasreceber r
join cadcliente c on c.codcli = r.codcli
join cadmoeda m on m.codmoeda = r.moeda
where r.codcli = :codcli and r.dtquitacao is null and r.dtvencimento < current_date
  and (:cheque = 0 or r.StatusCH is null or r.StatusCH in ('CD1', 'CD2')))";
constexpr auto kSettledTotal = R"(
select ifnull(sum(r.vlliq), 0) total
from contasreceber r
join cadcliente c on c.codcli = r.codcli
join cadmoeda m on m.codmoeda = r.moeda
where r.codcli = :codcli and r.dtquitacao is not null)";
// Adds up open and settled titles alike. As in the queries around it, the inner join on cadmoeda
// leaves out a title whose moeda has no row there.
constexpr auto kPurchases = R"(
select ifnull(sum(r.vlliq), 0) total
from contasreceber r
join cadcliente c on c.codcli = r.codcli
join cadmoeda m on m.codmoeda = r.moeda
where r.codcli = :codcli)";
// This sum serves three figures on the tab: the open total, the limit used and, taken from
// limcred, the balance. loadCreditAnalysis reads it with :cheque 0, so the balance on screen
// counts post-dated cheques too.
constexpr auto kOpenTotal = R"(
select ifnull(sum(r.vlliq), 0) total
from contasreceber r
join cadcliente c on c.codcli = r.codcli
join cadmoeda m on m.codmoeda = r.moeda
where r.codcli = :codcli and r.dtquitacao is null
  and (:cheque = 0 or r.StatusCH is null or r.StatusCH in ('CD1', 'CD2')))";

// The listing's filters: caption, prompt, condition and order. The conditions
// are fixed texts; only the typed text is bound.
struct Filter
{
    const char *caption;
    const char *prompt;
    const char *condition;
    const char *order;
};
// The position in this array is the radio button's id and the value of m_filter, so a caption, its
// prompt and its query belong together by sharing a line. The first line is also the filter the
// window opens with. The telephone condition uses :texto twice, once per number, and the code is
// cast to text because like compares texts.
const Filter kFilters[] = {
    {"Cliente", "Digite o nome do Cliente:", "cliente like :texto", "cliente"},
    {"CPF", "Digite o CPF do Cliente:", "cpf like :texto", "cliente"},
    {"RG", "Digite o RG do Cliente:", "rg like :texto", "cliente"},
    {"CNPJ", "Digite o CNPJ do Cliente:", "cnpj like :texto", "cliente"},
    {"IE", "Digite o Inscrição Estadual do Cliente:", "ie like :texto", "cliente"},
    {"Fantasia", "Digite a Razão Social do Cliente:", "fantasia like :texto", "fantasia"},
    {"Telefone", "Digite telefone do Cliente:", "(tel1 like :texto or tel2 like :texto)", "tel1"},
    {"Código", "Digite o Código do Cliente:", "cast(codcli as char) like :texto", "codcli"},
};

QString listSql(const Filter &f)
{
    return QStringLiteral("select * from cadcliente where %1 order by %2")
        .arg(QString::fromUtf8(f.condition), QString::fromLatin1(f.order));
}

const QString kSintegra = QStringLiteral("http://www.sintegra.gov.br/");
const QString kCnpjQuery = QStringLiteral(
    "https://solucoes.receita.fazenda.gov.br/Servicos/cnpjreva/Cnpj_Solicitacao.asp");
const QString kPostalSearch = QStringLiteral("https://buscacepinter.correios.com.br/");
const QString kCpfQuery = QStringLiteral(
    "https://servicos.receita.fazenda.gov.br/Servicos/CPF/ConsultaSituacao/ConsultaPublica.asp");

// A free function because it runs as the argument of the base constructor, when no member of the
// window can be used yet.
RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = QStringLiteral("frmCadastroClientes");
    s.caption = QStringLiteral("Cadastro de Clientes");
    s.clientSize = QSize(900, 620);
    s.tableName = QStringLiteral("tblClientes");
    s.tableSql = QString::fromLatin1(kTable);
    s.updateTable = QStringLiteral("cadcliente");
    s.keyField = QStringLiteral("codcli");
    s.listName = QStringLiteral("qryCliente");
    // Must be the same filter that createListFilters ticks and stores in m_filter, or the prompt
    // would not match the rows found.
    s.listSql = listSql(kFilters[0]);
    s.like = RegisterWindow::Like::Prefix;
    const auto c = [](const char *field, const char *caption, int width) {
        return gridColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    };
    s.listColumns = {c("codcli", "Código", 60),          c("cliente", "Cliente", 220),
                     c("fantasia", "Fantasia", 150),     c("endereco", "Endereço", 180),
                     c("bairro", "Bairro", 120),         c("cidade", "Cidade", 120),
                     c("cep", "Cep", 80),                c("cpf", "CPF", 100),
                     c("tel1", "Telefone1", 100),        c("tel2", "Telefone2", 100),
                     c("tel3", "Telefone3", 100),        c("dtnascimento", "Dt.Nascimento", 90),
                     c("uf", "UF", 30),                  c("pai", "Pai", 150),
                     c("mae", "Mãe", 150)};
    s.searchEditName = QStringLiteral("edtLocaliza");
    // The record is read at the first Novo, Enter or double-click.
    s.openTableAtCreation = false;
    s.excluir = {QStringLiteral("btnExcluir"), QStringLiteral("Excluir")};
    return s;
}

QList<QPair<QString, QString>> yesNo()
{
    return {{QStringLiteral("Sim"), QStringLiteral("S")}, {QStringLiteral("Não"), QStringLiteral("N")}};
}

QPushButton *withHint(QPushButton *button, const QString &hint)
{
    button->setToolTip(hint);
    return button;
}

QLabel *figure(QWidget *parent, const char *name)
{
    auto *l = new QLabel(QStringLiteral("0,00"), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

QStringList TfrmCadastroClientes::filterCaptions()
{
    QStringList captions;
    for (const Filter &f : kFilters)
        captions << QString::fromUtf8(f.caption);
    return captions;
}

// The order of the calls matters. declareMainFields hands the lookup queries of createDatasets to
// its combos, createCreditTab sets up edtPeriodicidade, which declareMainFields made, and
// connectHandlers reaches widgets of the credit tab and of the main form.
TfrmCadastroClientes::TfrmCadastroClientes(QWidget *owner) : RegisterWindow(owner, setup())
{
    table()->sortBy(QStringLiteral("cliente"));
    table()->setDisplayFormat(QStringLiteral("PercICMS"), QStringLiteral("00 %"));
    for (const char *field : {"limcred", "descontomiudeza", "descontocorrente"})
        table()->setDisplayFormat(QString::fromLatin1(field), QStringLiteral("##,##0.00"));
    edtLocaliza = searchEdit();
    TabSheet2 = tsListagem;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    qryCliente = list();
    createDatasets();
    declareMainFields();
    createLinkButtons();
    createPersonalTab();
    createCreditTab();
    createListFilters();
    connectHandlers();
    FormCreate();
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    applyFinanceRights();
}


void TfrmCadastroClientes::createDatasets()
{
    // Created without a statement: documentTaken and writeMunicipality set their own SQL before
    // opening it. Its rows are therefore good only until the next of those calls and must not be
    // kept.
    qryVerifica = dataset(QStringLiteral("qryVerifica"), {});
    qryVerifica->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryMunicipio = dataset(QStringLiteral("qryMunicipio"), QString::fromLatin1(kMunicipality));
    qryMunicipio->setShownRows(QStringLiteral("u_nfe_municipios"), QStringLiteral("id"));
    qryUltimoCliente = dataset(QStringLiteral("qryUltimoCliente"), QString::fromLatin1(kLastCustomer));
    qryUltimoCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryLogradouro = dataset(QStringLiteral("qryLogradouro"), QString::fromLatin1(kStreetTypes));
    qryLogradouro->setShownRows(QStringLiteral("TipoLogradouro"), QStringLiteral("CodLogradouro"));
    qryRamos = dataset(QStringLiteral("qryRamos"), QString::fromLatin1(kBranches));
    qryRamos->setShownRows(QStringLiteral("cadramosativ"), QStringLiteral("CodRamo"));
    qryVendedor = dataset(QStringLiteral("qryVendedor"), QString::fromLatin1(kSalespeople));
    qryVendedor->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryLogradouro->Open();
    qryRamos->Open();
    qryVendedor->Open();
    // Runs before the row is written; a false from documentsFreeAtSave stops the save and leaves
    // its reason in m_documentTaken for btnSalvarClick to show.
    table()->BeforePost = [this](platform::Query &q) { return documentsFreeAtSave(q); };
}

// The checks on leaving CPF and CNPJ let Salvar come back with the next
// change, and a save may come without leaving the field or while another
// workstation saves the same document: the save looks again, under a lock,
// at a CPF or CNPJ it stores anew. A customer kept with a document another
// shares is saved as it was; a blank or all-zero document is no one's.
bool TfrmCadastroClientes::documentsFreeAtSave(platform::Query &q)
{
    static const struct
    {
        const char *column;
        const char *refusal;
    } documents[] = {
        {"cpf", "Este CPF já está cadastrado em outro cliente, não posso permitir a gravação."},
        {"cnpj", "Este CNPJ já está cadastrado em outro cliente, não posso permitir a gravação."},
    };
    // Cleared first, so that a refusal left by an earlier attempt cannot be shown after one that
    // failed for another reason.
    m_documentTaken.clear();
    for (const auto &document : documents) {
        const QString column = QString::fromLatin1(document.column);
        const QString text = q.FieldByName(column).AsString();
        const QString digits = digitsOf(text);
        // Only the digits are judged, so punctuation left by the mask does not count:
        // 000.000.000-00 has eleven digits, eleven of them 0, and is skipped like an empty field.
        if (digits.isEmpty() || digits.count(u'0') == digits.size())
            continue;
        // On an existing row the text is compared with the stored one, punctuation included, and
        // an unchanged document needs no query. A new row has nothing stored, so a document with
        // digits is looked up.
        if (q.State() != platform::DatasetState::Insert && q.StoredText(column) == text)
            continue;
        // Runs on q's own connection, because the locking read has to belong to the transaction
        // that does the save. A new customer has a null code; ifnull in the statement makes it 0,
        // since a comparison with null would match no row and let the duplicate through.
        if (platform::sql::any(QString::fromLatin1(kDocumentStoredElsewhere).arg(column).toUtf8().constData(),
                               {{"texto", text},
                                {"codcli", q.FieldByName(QStringLiteral("codcli")).value()}},
                               q.connection())) {
            m_documentTaken = QString::fromUtf8(document.refusal);
            return false;
        }
    }
    return true;
}

// declareFields stores each widget in the member whose address opens its line, so code that uses
// these members has to come after this call. The values on a line are positional: a later one,
// such as a mask or a lookup, is reached only by filling the places before it with 0 or {}.
void TfrmCadastroClientes::declareMainFields()
{
    constexpr auto U = Case::Upper;
    constexpr auto N = Case::Normal;
    constexpr bool S = true; // beside the field before
    const Lookup streetTypes{qryLogradouro, "CodLogradouro", "Logradouro"};
    const Lookup salespeople{qryVendedor, "codfunc", "nome2"};
    const Lookup branches{qryRamos, "CodRamo", "Ramo"};
    declareFields({
        // The code is the database's: none shows until the customer is saved.
        {&lblCodigo, "lblCodigo", "Código:", "codcli"},
        {&lblDtCadastro, "lblDtCadastro", "Data Cadastro:", "dtcadastro", 0, U, S},
        {&lblUsuario, "lblUsuario", "Usuário:", "usuario", 0, U, S},
        {&lblCodUsuario, "lblCodUsuario", "Cód. Usuário:", "codusuario", 0, U, S},
        {&edtCliente, "edtCliente", "Nome / Razão Social:", "cliente", 80, U, false, 0, {}, {}, 2},
        {&edtFantasia, "edtFantasia", "Nome Fantasia:", "fantasia", 50, U, S, 0, {}, {}, 2},
        {&edtCpf, "edtCpf", "CPF:", "cpf", 15, U, false, 0, {}, masks::Cpf},
        {&edtRg, "edtRg", "RG", "rg", 20, U, S},
        {&edtCNPJ, "edtCNPJ", "CNPJ:", "cnpj", 20, U, S, 0, {}, masks::Cnpj},
        {&edtIe, "edtIe", "Inscrição Estadual:", "ie", 25, U, S},
        {&cbTipoLogradouro, "cbTipoLogradouro", "Tp. Logradouro:", "TipoLogradouro", 0, U, false, 0, {}, {}, 1, streetTypes},
        {&edtEndereco, "edtEndereco", "Endereço:", "endereco", 50, U, S, 0, {}, {}, 2},
        {&edtNumero, "edtNumero", "Número", "numero", 8, U, S},
        {&edtComplemento, "edtComplemento", "Complemento:", "complemento", 70, U, false, 0, {}, {}, 2},
        {&edtBairro, "edtBairro", "Bairro:", "bairro", 30, U, S},
        {&edtPontoReferencia, "edtPontoReferencia", "Ponto de Referência", "PontoReferencia", 40, U, S},
        {&edtCep, "edtCep", "CEP:", "cep", 15, U, false, 0, {}, masks::Cep},
        {&edtCodMunicipio, "edtCodMunicipio", "Cód. Município", "codmunicipio", 7, U, S},
        {&edtCidade, "edtCidade", "Cidade:", "cidade", 30, U, S},
        {&edtUf, "edtUf", "UF", "uf", 2, U, S},
        {&edtPais, "edtPais", "País:", "pais", 20},
        {&edtCodPais, "edtCodPais", "Cód. País:", "codpais", 5, U, S},
        {&edtEmail, "edtEmail", "E-Mail:", "email", 80, Case::Lower, S, 0, {}, {}, 2},
        {&edtTel1, "edtTel1", "Telefone 1:", "tel1", 15, U, false, 0, {}, masks::Phone},
        {&edtTel2, "edtTel2", "Telefone 2:", "tel2", 15, U, S, 0, {}, masks::Phone},
        {&edtTel3, "edtTel3", "Telefone 3:", "tel3", 15, U, S, 0, {}, masks::Phone},
        {&edtDtNascimento, "edtDtNascimento", "Dt. Nascimento:", "dtnascimento", 10, N, S, 0, {}, masks::Date},
        {&edtContato, "edtContato", "Contato:", "contato", 30},
        {&edtTelContato, "edtTelContato", "Tel. Contato:", "telcontato", 20, U, S, 0, {}, masks::Phone},
        {&rgVendedor, "rgVendedor", "Vendedor:", "CodFunc", 0, U, S, 0, {}, {}, 1, salespeople},
        {&DBLookupComboBox1, "DBLookupComboBox1", "Ramos de Atividade:", "CodRamo", 0, U, S, 0, {}, {}, 1, branches},
        {&edtPercIcms, "edtPercIcms", "% ICMS:", "PercICMS", 0},
        {&edtReducao, "edtReducao", "% Redução ICMS:", "reducaoicms", 10, N, S},
        {&rgCredIcms, "rgCredIcms", "Gera Crédito:", "CredICMS", 2, U, S, 0, yesNo()},
        {&rgHabilitadoNF, "rgHabilitadoNF", "Habilitado a Emitir NF:", "HabilitadoNF", 2, U, S, 0, yesNo()},
        {&edtMotivo, "edtMotivo", "Motivo para não emissão de NF:", "MotivoNHabilitado", 30},
        {&rgCorrente, "rgCorrente", "Conta Corrente:", "ContaCorrente", 2, U, S, 0, yesNo()},
        {&edtPrazoCorrente, "edtPrazoCorrente", "Dias de Prazo Conta  Corrente:", "PrazoContaCorrente", 5, U, S},
        {&edtPrazo, "edtPrazo", "Prazo:", "prazo", 5},
        {&edtDescMiudeza, "edtDescMiudeza", "Desc. Miudeza", "descontomiudeza", 10, N, S},
        {&edtDescCorrente, "edtDescCorrente", "Desc. Corrente", "descontocorrente", 10, N, S},
        {&edtPeriodicidade, "edtPeriodicidade", "Periodicidade:", "periodicidade", 5, U, S},
        {&edtMarkUp, "edtMarkUp", "% MARK UP", "MackUP", 10, N},
        {&edtCodFortes, "edtCodFortes", "Cód. Fortes:", "CodPartFortes", 18, U, S},
        {&lblDtPrimeiraCompra, "lblDtPrimeiraCompra", "Data Primeira Compra:", "dtprimeiroservico", 0, U, S},
        {&lblDtUltimaCompra, "lblDtUltimaCompra", "Data Última Compra:", "dtultvisita", 0, U, S},
        {&chkRevenda, "chkRevenda", "Distribuidor", "revenda"},
        {&chkFornecedor, "chkFornecedor", "Fornecedor", "fornecedor", 0, U, S},
        {&chkAtivo, "chkAtivo", "Ativo", "Ativo", 0, U, S},
        {&chkBloqueado, "chkBloqueado", "Bloqueio para Vendas", "Bloqueado", 0, U, S},
    });
    for (QLineEdit *e : {edtPrazoCorrente, edtPrazo, edtPeriodicidade})
        decimalField(e, platform::TypedNumber::count());
    // City and state are not typed: writeMunicipality fills them from the municipality, so that
    // name, state and code agree.
    lockForever(edtCidade);
    lockForever(edtUf);
    // A whole rate up to 99; the display adds " %".
    decimalField(edtPercIcms, {.decimals = 0, .negative = false, .largest = 99});
    // Figure fields: a figure longer than the column's digits is refused
    // whole by the rule, never cut to its first ten characters.
    decimalField(edtReducao, platform::TypedNumber::amount());
    decimalField(edtMarkUp, platform::TypedNumber::amount());
    // The customer's discount percentages, as a line's discount: up to 100.
    for (QLineEdit *e : {edtDescMiudeza, edtDescCorrente})
        decimalField(e, {.decimals = 2, .negative = false, .largest = 100});
    // The caption is fetched as well as the edit because the two are hidden and shown together:
    // the days matter only for a current-account customer, and rgCorrenteChange brings both back
    // when Sim is chosen.
    lblPrazoCorrente = captionOf(edtPrazoCorrente);
    lblPrazoCorrente->setObjectName(QStringLiteral("lblPrazoCorrente"));
    lblPrazoCorrente->hide();
    edtPrazoCorrente->hide();
}

void TfrmCadastroClientes::createLinkButtons()
{
    btnTracarMapa = withHint(button("btnTracarMapa", QStringLiteral("Traçar Mapa")),
                             QStringLiteral("Veja o mapa para chegar até o cliente"));
    btnFichaCliente = button("btnFichaCliente", QStringLiteral("Ficha de Cliente"));
    btnSiteSintegra = withHint(button("btnSiteSintegra", QStringLiteral("Sintegra")),
                               QStringLiteral("Abrir site do Sintegra ou Receita Federal"));
    SpeedButton1 = withHint(button("SpeedButton1", QStringLiteral("Correios")),
                            QStringLiteral("Abrir site dos Correios"));
    SpeedButton2 = withHint(button("SpeedButton2", QStringLiteral("CPF")),
                            QStringLiteral("Abrir site da Receita Federal para consulta de CPF."));
    auto *links = new QHBoxLayout;
    for (QPushButton *b : {btnTracarMapa, btnFichaCliente, btnSiteSintegra, SpeedButton1, SpeedButton2})
        links->addWidget(b);
    // rowCount() gives the first row below the fields declared so far, so this must run after
    // declareMainFields. The buttons share one layout that spans eight grid columns, which keeps
    // their widths independent of the fields above.
    detailsGrid()->addLayout(links, detailsGrid()->rowCount(), 0, 1, 8);
}

// Needs edtLimCred, memo, sbFiaCliente and the two title grids, so it runs after createCreditTab.
// The validators are made here too and report a bad document through their error signal, which
// leads to vlCPFMsgErro or vlCNPJMsgErro.
void TfrmCadastroClientes::connectHandlers()
{
    vlCPF = new platform::DocumentValidator(platform::DocumentValidator::Kind::Cpf, this);
    vlCPF->setObjectName(QStringLiteral("vlCPF"));
    vlCNPJ = new platform::DocumentValidator(platform::DocumentValidator::Kind::Cnpj, this);
    vlCNPJ->setObjectName(QStringLiteral("vlCNPJ"));
    connect(vlCPF, &platform::DocumentValidator::error, this, &TfrmCadastroClientes::vlCPFMsgErro);
    connect(vlCNPJ, &platform::DocumentValidator::error, this,
            &TfrmCadastroClientes::vlCNPJMsgErro);

    // Every change of the new row redraws the code label from the field,
    // which stays empty until the database gives the code.
    connect(table(), &platform::Query::dataChanged, this,
            [this](const platform::Field *field) {
                if (!field || field->fieldName().compare(u"codcli", Qt::CaseInsensitive) == 0)
                    showExpectedCode();
            });
    onExit(edtCpf, [this] { edtCpfExit(); });
    onExit(edtCNPJ, [this] { edtCNPJExit(); });
    onExit(edtIe, [this] { edtIeExit(); });
    onExit(edtCodMunicipio, [this] { edtCodMunicipioExit(); });
    onExit(edtPais, [this] { edtPaisExit(); });
    onExit(edtPrazo, [this] { edtPrazoExit(); });
    onExit(edtCodPais, [this] { edtCodPaisExit(); });
    onExit(edtReducao, [this] { edtReducaoExit(); });
    onExit(edtDescMiudeza, [this] { edtDescMiudezaExit(); });
    onExit(edtDescCorrente, [this] { edtDescCorrenteExit(); });
    // Zero counts as empty here: a current account left without days, or with 0, gets 30.
    onExit(edtPrazoCorrente, [this] { defaultWhenEmpty("PrazoContaCorrente", 30, true); });
    onExit(edtLimCred, [this] { edtLimCredExit(); });
    paintWhileFocused(edtLimCred);
    paintWhileFocused(memo);
    // Follows the record as well as the user's choice: a current-account
    // customer read from the table shows his days.
    connect(buttonGroupOf(rgCorrente), &QButtonGroup::idToggled, this,
            [this] { rgCorrenteChange(); });
    for (QComboBox *combo : {DBLookupComboBox1, rgVendedor, cbTipoLogradouro})
        combo->installEventFilter(this);
    createDetailsPopup();

    setKeyButtons({{Qt::Key_F1, btnNovo},
                   {Qt::Key_F2, btnAlterar},
                   {Qt::Key_F5, btnSalvar},
                   {Qt::Key_F6, btnCancelar},
                   {Qt::Key_F8, btnExcluir}});
    onClick(btnTracarMapa, [this] { btnTracarMapaClick(); });
    onClick(btnFichaCliente, [this] { sbFiaClienteClick(); });
    onClick(sbFiaCliente, [this] { sbFiaClienteClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSiteSintegra, [this] { btnSiteSintegraClick(); });
    onClick(SpeedButton1, [this] { openInBrowser(QUrl(kPostalSearch), this); });
    onClick(SpeedButton2, [this] { openInBrowser(QUrl(kCpfQuery), this); });
    // Enter loads the record without the credit analysis, unlike the double-click.
    disconnect(DBGrid1, &platform::DBGrid::enterPressed, this, nullptr);
    connect(DBGrid1, &platform::DBGrid::enterPressed, this,
            [this] { platform::guarded([this] { DBGrid1KeyPress(); }); });
    // Connected after the grid's own sorting, so the listing is already sorted.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { platform::guarded([this] { DBGrid1TitleClick(); }); });
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed}) {
        connect(DBGrid3, signal, this, [this] { platform::guarded([this] { openOrderOfTitle(false); }); });
        connect(DBGrid2, signal, this, [this] { platform::guarded([this] { openOrderOfTitle(true); }); });
    }
    connectUserEdits();
}

// Listens to signals Qt emits for the user's own actions, such as textEdited, activated and
// idClicked, and not to textChanged or toggled, which also fire when a record is loaded into the
// fields. Otherwise showing a customer would count as a change and give back a refused Salvar. The
// casts pick the signal by widget type; a radio group arrives as the QGroupBox around its buttons.
void TfrmCadastroClientes::connectUserEdits()
{
    const auto changed = [this] { platform::guarded([this] { DataSource1DataChange(); }); };
    for (QWidget *w : dataFields()) {
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            connect(edit, &QLineEdit::textEdited, this, changed);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            connect(combo, &QComboBox::activated, this, changed);
        else if (auto *box = qobject_cast<QAbstractButton *>(w))
            connect(box, &QAbstractButton::clicked, this, changed);
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            connect(buttonGroupOf(group), &QButtonGroup::idClicked, this, changed);
    }
    // The memo has no signal of its own for the user's typing; the binder's
    // loading of a record happens while the memo is not being typed into.
    connect(memo, &QPlainTextEdit::textChanged, this, [this, changed] {
        if (memo->hasFocus())
            changed();
    });
}

void TfrmCadastroClientes::DataSource1DataChange()
{
    // A document check may have refused Salvar; the user's next change to the
    // record gives it back, and brings back the fields Novo left locked.
    if (!isEditing())
        return;
    refreshButtons();
    setFieldsEnabled(true);
}

void TfrmCadastroClientes::createPersonalTab()
{
    TabSheet6 = new QWidget;
    TabSheet6->setObjectName(QStringLiteral("TabSheet6"));
    PageControl1->insertTab(1, TabSheet6, QStringLiteral("Dados Pessoais"));
    auto *grid = new QGridLayout(TabSheet6);
    struct Personal
    {
        const char *field;
        int length;
        const char *caption;
    };
    static const Personal fields[] = {
        {"mae", 80, "Mãe:"}, {"pai", 80, "Pai:"}, {"naturalidade", 20, "Naturalidade:"},
        {"tipoResidencia", 40, "Tipo Residência:"}, {"tempoResidencia", 40, "Tempo Residência:"},
        {"empresa", 50, "Empresa:"}, {"endEmpresa", 80, "Endereço:"}, {"foneEmpresa", 15, "Fone:"},
        {"cargo", 50, "Cargo:"}, {"renda", 12, "Renda:"}, {"conjuge", 80, "Cônjuge:"},
        {"empresaconjuge", 50, "Empresa Cônjuge:"}, {"teltrabconjuge", 20, "Fone:"},
        {"cargoConjuge", 50, "Cargo Cônjuge:"}, {"RedaConjuge", 12, "Renda Cônjuge:"},
        {"referencia1", 80, "Referência 1:"}, {"endRef1", 80, "Endereço Ref. 1:"},
        {"telref1", 20, "Fone Ref. 1:"}, {"referencia2", 80, "Referência 2:"},
        {"endRef2", 80, "Endereço Ref. 2:"}, {"telref2", 20, "Fone Ref. 2:"},
        {"banco1", 50, "Banco 1:"}, {"agencia1", 10, "Agência 1:"}, {"conta1", 10, "Conta 1:"},
        {"tipoconta1", 20, "Tipo Conta 1:"}, {"empresa1", 50, "Empresa 1:"},
        {"foneEmpresa1", 20, "Fone Empresa 1:"}, {"empresa2", 50, "Empresa 2:"},
        {"foneEmpresa2", 20, "Fone Empresa 2:"}, {"situacaospc", 40, "Situação no SPC:"},
        {"Aprovacao", 10, "Aprovação:"}, {"pessoaAprovacao", 25, "Pessoa que Aprovou:"}};
    int i = 0;
    for (const Personal &p : fields) {
        const QString field = QString::fromLatin1(p.field);
        QLineEdit *e = dataEdit(QStringLiteral("edt") + field, field, Case::Upper, p.length);
        e->setParent(TabSheet6);
        if (field == u"renda" || field == u"RedaConjuge")
            decimalField(e, platform::TypedNumber::amount());
        // Two fields to a row, each with a label and an edit: the sixth field, with i = 5, goes to
        // row 2, its label in column 2 and its edit in column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(p.caption), TabSheet6), i / 2, (i % 2) * 2);
        grid->addWidget(e, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // findText below looks for the row's text among these items, so a type missing from the list,
    // or a row without the TipoBairro field, leaves the combo blank.
    auto *bairro = new QComboBox(TabSheet6);
    bairro->setObjectName(QStringLiteral("cbTipoBairro"));
    bairro->addItems({QStringLiteral("BAIRRO"), QStringLiteral("BOSQUE"), QStringLiteral("CHÁCARA"),
                      QStringLiteral("CONJUNTO"), QStringLiteral("DESMEMBRAMENTO"),
                      QStringLiteral("DISTIRITO"), QStringLiteral("FAVELA"),
                      QStringLiteral("FAZENDA"), QStringLiteral("GLEBA"), QStringLiteral("HORTO"),
                      QStringLiteral("JARDIM"), QStringLiteral("LOTEAMENTO"),
                      QStringLiteral("NÚCLEO"), QStringLiteral("PARQUE"),
                      QStringLiteral("RESIDENCIAL"), QStringLiteral("SÍTIO"),
                      QStringLiteral("TROPICAL"), QStringLiteral("VILA"), QStringLiteral("ZONA")});
    bairro->setEnabled(false);
    // Never enabled: it only shows the district type the row carries.
    connect(table(), &platform::Query::dataChanged, bairro, [this, bairro] {
        const platform::Field *type = table()->FindField(QStringLiteral("TipoBairro"));
        bairro->setCurrentIndex(type ? bairro->findText(type->AsString().trimmed()) : -1);
    });
    // i is now the number of fields, 32, so this pair lands in row 17 and leaves row 16 empty as a
    // gap.
    grid->addWidget(new QLabel(QStringLiteral("Tp. de Bairro:"), TabSheet6), i / 2 + 1, 0);
    grid->addWidget(bairro, i / 2 + 1, 1);
}

// Builds the third tab: the limit, the figure labels, the notes and the two title grids with their
// queries. The queries are only declared here; openCreditQueries opens them for a customer, and
// until figures are loaded the labels keep the 0,00 they are created with.
void TfrmCadastroClientes::createCreditTab()
{
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->insertTab(2, TabSheet3, QStringLiteral("Análise de Crédito"));
    edtLimCred = dataEdit(QStringLiteral("edtLimCred"), QStringLiteral("limcred"), Case::Normal, 14);
    edtLimCred->setParent(TabSheet3);
    decimalField(edtLimCred, platform::TypedNumber::amount());
    // Whoever may see the credit limit may change it straight away, without "Editar".
    edtLimCred->findChild<platform::EditBinder *>()->setStartsEdit(true);
    edtPeriodicidade->findChild<platform::EditBinder *>()->setStartsEdit(true);
    lblSaldo = figure(TabSheet3, "lblSaldo");
    lblMaxAtraso = figure(TabSheet3, "lblMaxAtraso");
    lblTotAtraso = figure(TabSheet3, "lblTotAtraso");
    lblQtAtrasados = figure(TabSheet3, "lblQtAtrasados");
    lblTotQuitado = figure(TabSheet3, "lblTotQuitado");
    lblTotCompras = figure(TabSheet3, "lblTotCompras");
    lblTotAberto = figure(TabSheet3, "lblTotAberto");
    lblLimUtilizado = figure(TabSheet3, "lblLimUtilizado");
    btnImprimir = button("btnImprimir", QStringLiteral("Imprimir Análise de Crédito"));
    sbFiaCliente = button("sbFiaCliente", QStringLiteral("Ficha de Cliente"));
    CheckBox1 = new QCheckBox(QStringLiteral("Não Colocar o Cheque Pré-datado"), TabSheet3);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The notes sit beside the credit figures.
    memo = new QPlainTextEdit(TabSheet3);
    memo->setObjectName(QStringLiteral("memo"));
    new platform::MemoBinder(memo, table(), QStringLiteral("obs"));

    qryAberto = dataset(QStringLiteral("qryAberto"), QString::fromLatin1(kOpenTitles));
    qryAberto->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                            QStringLiteral("r"));
    qryQuitado = dataset(QStringLiteral("qryQuitado"), QString::fromLatin1(kSettledTitles));
    qryQuitado->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                             QStringLiteral("r"));
    qryMaxAtraso = dataset(QStringLiteral("qryMaxAtraso"), QString::fromLatin1(kMaxDelay));
    qryMaxAtraso->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryLiquidado = dataset(QStringLiteral("qryLiquidado"), QString::fromLatin1(kSettledTotal));
    qryLiquidado->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryAtraso = dataset(QStringLiteral("qryAtraso"), QString::fromLatin1(kLate));
    qryAtraso->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryCompras = dataset(QStringLiteral("qryCompras"), QString::fromLatin1(kPurchases));
    qryCompras->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryTotAberto = dataset(QStringLiteral("qryTotAberto"), QString::fromLatin1(kOpenTotal));
    qryTotAberto->setShowsNoRows(QStringLiteral("um total somado das linhas"));

    PageControl2 = new QTabWidget(TabSheet3);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    const QString hint = QStringLiteral("Dê um duplo clique sobre a parcela e verifique o pedido de venda");
    const QString money = QStringLiteral("##,##0.00");
    DBGrid3 = new platform::DBGrid;
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setToolTip(hint);
    DBGrid3->setDataset(qryAberto, {gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 60),
                                    gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 120),
                                    gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"), 80),
                                    gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                                    gridColumn(QStringLiteral("dias"), QStringLiteral("Atraso"), 50),
                                    gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 80, money)});
    DBGrid2 = new platform::DBGrid;
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setToolTip(hint);
    DBGrid2->setDataset(qryQuitado, {gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 60),
                                     gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 120),
                                     gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                                     gridColumn(QStringLiteral("dtquitacao"), QStringLiteral("Quitação"), 80),
                                     gridColumn(QStringLiteral("dias"), QStringLiteral("Atraso"), 50),
                                     gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 80, money)});
    // Makes the row painter of both grids, each with its own colour. Only dias above 0 is
    // coloured, so a title due today, or settled on its due date, keeps the normal text. The
    // statement behind the grid must return dias.
    const auto late = [](QColor colour) {
        return [colour](const platform::Query &q, int) {
            platform::RowStyle style;
            if (q.FieldByName(QStringLiteral("dias")).AsInteger() > 0)
                style.foreground = QBrush(colour);
            return style;
        };
    };
    DBGrid3->datasetModel()->rowStyle = late(Qt::red);
    DBGrid2->datasetModel()->rowStyle = late(Qt::blue);
    PageControl2->addTab(DBGrid3, QStringLiteral("Contas Receber em Aberto"));
    PageControl2->addTab(DBGrid2, QStringLiteral("Contas Receber Quitadas"));

    auto *grid = new QGridLayout(TabSheet3);
    const auto row = [&](int r, int c, const char *caption, QWidget *w) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), TabSheet3), r, c);
        grid->addWidget(w, r, c + 1);
    };
    row(0, 0, "Limite de Crédito Concedido:", edtLimCred);
    row(0, 2, "Limite de Crédito Utilizado:", lblLimUtilizado);
    row(0, 4, "Saldo Limite de Crédito:", lblSaldo);
    row(1, 0, "Total em Compras:", lblTotCompras);
    row(1, 2, "Total em Aberto...:", lblTotAberto);
    row(1, 4, "Total em Atraso:", lblTotAtraso);
    row(2, 0, "Total Quitado.....:", lblTotQuitado);
    row(2, 2, "Máximo Atraso..........:", lblMaxAtraso);
    row(2, 4, "Qt. Títulos Atrasados:", lblQtAtrasados);
    grid->addWidget(new QLabel(QStringLiteral("Observações:"), TabSheet3), 3, 0);
    grid->addWidget(memo, 3, 1, 1, 5);
    grid->addWidget(btnImprimir, 4, 0, 1, 2);
    grid->addWidget(sbFiaCliente, 4, 2, 1, 2);
    grid->addWidget(CheckBox1, 4, 4, 1, 2);
    grid->addWidget(PageControl2, 5, 0, 1, 6);
}

// Puts one radio button per entry of kFilters above the listing, numbered with the entry's index,
// three to a row: the fifth, i = 4, stands in row 1, column 1. A click stores the id in m_filter
// before RadioGroup1Click runs, which reads it from there.
void TfrmCadastroClientes::createListFilters()
{
    RadioGroup1 = new QGroupBox(QStringLiteral("Filtros"), tsListagem);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *filters = new QGridLayout(RadioGroup1);
    auto *group = new QButtonGroup(RadioGroup1);
    const QStringList captions = filterCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions[i], RadioGroup1);
        group->addButton(r, i);
        filters->addWidget(r, i / 3, i % 3);
    }
    group->button(0)->setChecked(true);
    Label16 = new QLabel(QStringLiteral("Escolha um dos filtros:"), tsListagem);
    Label16->setObjectName(QStringLiteral("Label16"));
    Label40 = new QLabel(tsListagem);
    Label40->setObjectName(QStringLiteral("Label40"));
    listLayout()->insertWidget(0, RadioGroup1);
    listLayout()->insertWidget(1, Label16);
    listLayout()->addWidget(Label40);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        m_filter = id;
        platform::guarded([this] { RadioGroup1Click(); });
    });
    // setChecked does not emit idClicked, so the first filter's number and prompt are set by hand
    // to match the ticked button.
    m_filter = 0;
    Label16->setText(QString::fromUtf8(kFilters[0].prompt));
}

void TfrmCadastroClientes::RadioGroup1Click()
{
    Label16->setText(QString::fromUtf8(kFilters[m_filter].prompt));
    list()->Close();
    list()->setSql(listSql(kFilters[m_filter]));
    listSearch();
}

void TfrmCadastroClientes::listSearch()
{
    RegisterWindow::listSearch();
    dscClienteDataChange();
}

void TfrmCadastroClientes::dscClienteDataChange()
{
    if (Label40)
        Label40->setText(QString::number(list()->RecordCount()));
}

void TfrmCadastroClientes::DBGrid1TitleClick()
{
    if (list()->Active())
        list()->First();
}

// The limit and the two buttons of the credit tab are open only with CurrentMensagensFinanc at S.
// setFieldsEnabled calls this last, because the general enabling before it knows nothing of this
// right.
void TfrmCadastroClientes::applyFinanceRights()
{
    const bool finance = CurrentMensagensFinanc == u"S";
    edtLimCred->setEnabled(finance);
    btnImprimir->setEnabled(finance);
    sbFiaCliente->setEnabled(finance);
}

RegisterWindow::ButtonStates TfrmCadastroClientes::buttonStates(Mode mode) const
{
    ButtonStates s = RegisterWindow::buttonStates(mode);
    // Editar and Excluir act on the record on screen, which stays after a
    // save, a cancel or a deletion while the table has rows.
    const bool onRecord = table()->Active() && !table()->IsEmpty();
    s.alterar = s.novo && onRecord;
    s.excluir = s.alterar;
    return s;
}

// The base class runs first and this method then narrows the result. The four flags hold what the
// document rules decided, so that a later setFieldsEnabled(true), such as the one after a user's
// change, does not reopen the CNPJ of a person or the CPF of a company. Code that changes those
// rules must set the flag as well as the widget.
void TfrmCadastroClientes::setFieldsEnabled(bool enabled)
{
    RegisterWindow::setFieldsEnabled(enabled);
    TabSheet6->setEnabled(enabled);
    memo->setEnabled(enabled);
    edtCpf->setEnabled(enabled && m_cpfEnabled);
    edtCNPJ->setEnabled(enabled && m_cnpjEnabled);
    edtIe->setEnabled(enabled && m_ieEnabled);
    rgCorrente->setEnabled(enabled && m_correnteEnabled);
    // Never locked: the distributor box, the branch and the visit interval
    // (typing it puts the customer into editing). The purchase dates are
    // typed only while a customer is edited: typed while browsing they went
    // nowhere.
    chkRevenda->setEnabled(true);
    DBLookupComboBox1->setEnabled(true);
    edtPeriodicidade->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{lblDtPrimeiraCompra, lblDtUltimaCompra})
        w->setEnabled(enabled);
    applyFinanceRights();
}

// The values are written to the table's fields, from which the bound widgets show them. The date
// comes from the server's clock, so a workstation set to the wrong day does not alter dtcadastro.
// The user's code may be null.
void TfrmCadastroClientes::newRowDefaults()
{
    const auto set = [this](const char *field, const QVariant &value) {
        table()->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("dtcadastro", platform::ServerClock::today()); // shown, never typed
    set("usuario", CurrentLogin);
    set("codusuario", CurrentUserCodeOrNull());
    set("cep", QStringLiteral("00.000-000"));
    for (const char *phone : {"tel1", "tel2", "tel3", "telcontato"})
        set(phone, QStringLiteral("(00)0000-0000"));
    set("periodicidade", 30);
    set("revenda", QStringLiteral("N"));
    // A customer comes in active ("Ativo" ticked); the clerk may untick it.
    set("Ativo", QStringLiteral("S"));
    set("MackUP", 0);
    set("descontomiudeza", 0);
    set("descontocorrente", 0);
}

// Starts a new customer: the base class opens the row, the credit figures of the previous customer
// are dropped, the probable code is shown, and the question about the kind of customer decides
// which documents can be typed. A person gets CPF and RG, a company CNPJ and state registration.
void TfrmCadastroClientes::btnNovoClick()
{
    RegisterMode = 1;
    m_correnteEnabled = true;
    // Cleared before the base call so that the documents stay locked until the question below is
    // answered.
    m_cpfEnabled = m_cnpjEnabled = m_ieEnabled = false;
    RegisterWindow::btnNovoClick();
    dropStaleCreditAnalysis();
    // The code the customer will probably get; the database gives the real one.
    qryUltimoCliente->Close();
    qryUltimoCliente->Open();
    // With 41 as the last code the label shows 42. The number is kept in m_expectedCode for the
    // label only; codcli itself stays null, so a code taken meanwhile by another workstation does
    // no harm.
    m_expectedCode = QString::number(
        qryUltimoCliente->IsEmpty()
            ? 0
            : qryUltimoCliente->FieldByName(QStringLiteral("codcli")).AsInteger() + 1);
    showExpectedCode();
    const bool person = ask(QStringLiteral("Esse cliente é PESSOA FÍSICA?")) == platform::Button::Yes;
    m_cpfEnabled = person;
    m_cnpjEnabled = m_ieEnabled = !person;
    setFieldsEnabled(true);
    edtRg->setEnabled(person);
    (person ? edtCpf : edtCNPJ)->setFocus();
}

// Acts only while the row is new and its code null. Once the database has given the code this does
// nothing, so the forecast cannot cover the real number.
void TfrmCadastroClientes::showExpectedCode()
{
    if (table()->State() == platform::DatasetState::Insert &&
        table()->FieldByName(QStringLiteral("codcli")).IsNull())
        lblCodigo->setText(m_expectedCode);
}

// The documents and the current-account choice start locked when an existing customer is edited.
// The flags are cleared before the base call, so that setFieldsEnabled finds them already set when
// the mode changes.
void TfrmCadastroClientes::btnAlterarClick()
{
    RegisterMode = 2;
    m_cpfEnabled = m_cnpjEnabled = m_ieEnabled = m_correnteEnabled = false;
    RegisterWindow::btnAlterarClick();
    edtCliente->setFocus();
}

bool TfrmCadastroClientes::validateBeforeSave()
{
    // A code of fewer than five characters counts as not filled in. The exit handler then looks it
    // up or offers the search window, and the save is refused either way, so the user presses
    // Salvar again with a code in place.
    if (table()->FieldByName(QStringLiteral("codmunicipio")).AsString().trimmed().size() < 5) {
        edtCodMunicipioExit();
        return false;
    }
    // The login deletes nameless customers: a customer without a name is not saved.
    if (table()->FieldByName(QStringLiteral("cliente")).AsString().trimmed().isEmpty()) {
        inform(QStringLiteral("Por favor, digite o nome do cliente."), platform::titles::Atencao,
               platform::Icon::Warning);
        edtCliente->setFocus();
        return false;
    }
    return true;
}

// Whether the save succeeded is read from isEditing afterwards: a row still being edited was not
// saved. BeforePost only notes its reason in m_documentTaken; the box is shown here, once the base
// class has finished the attempt. After any other refusal that text is empty and no box is added.
void TfrmCadastroClientes::btnSalvarClick()
{
    m_documentTaken.clear();
    RegisterWindow::btnSalvarClick();
    if (isEditing()) {
        if (!m_documentTaken.isEmpty()) {
            inform(m_documentTaken, platform::titles::Atencao, platform::Icon::Warning);
            // Stays off until the user changes the record, when DataSource1DataChange has the
            // buttons set again, or until a document check passes.
            btnSalvar->setEnabled(false);
        }
        return;
    }
    // The record saved is read from the start of each field, as a record
    // opened is: a name longer than its field shows its first words, not
    // the end the typing left the cursor at.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setCursorPosition(0);
    PageControl1->setCurrentWidget(tsDetalhes);
}

void TfrmCadastroClientes::btnCancelarClick()
{
    RegisterWindow::btnCancelarClick();
    PageControl1->setCurrentWidget(tsDetalhes);
}

// Asks, has the references checked, deletes, and only then clears the screen. When
// deleteCurrentRow answers false the method returns before setMode, so the customer and his
// figures stay on screen.
void TfrmCadastroClientes::btnExcluirClick()
{
    if (table()->IsEmpty())
        return;
    if (ask(QStringLiteral("Tem certeza que deseja excluir esse cliente?")) != platform::Button::Yes) {
        // Declining also gives up any editing in progress; the mode then follows what is left,
        // Picked when a row is still there and Browsing when the table is empty.
        table()->Cancel();
        setMode(table()->IsEmpty() ? Mode::Browsing : Mode::Picked);
        inform(QStringLiteral("Operação abortada com sucesso."), platform::titles::Atencao,
               platform::Icon::Information);
        return;
    }
    // Orders, money and invoices keep the customer's code.
    const QString held = QStringLiteral("Não posso excluir esse cliente pelo fato de existirem %1 no "
                                        "código dele.");
    QList<Reference> references{
        {QStringLiteral("pedido"), QStringLiteral("codcli"), held.arg(QStringLiteral("pedidos de vendas"))}};
    // held goes in with its %1 unfilled, unlike the two entries built here, which replace it with
    // the name of their records.
    references += moneyReferences(QStringLiteral("cadcliente"), held);
    references.append({QStringLiteral("nfsaidas"), QStringLiteral("codcli"), held.arg(QStringLiteral("notas fiscais"))});
    if (!deleteCurrentRow(references, platform::titles::Atencao, platform::Icon::Error))
        return;
    setMode(Mode::Browsing);
    PageControl1->setCurrentWidget(tsDetalhes);
    dropStaleCreditAnalysis();
    refreshList();
    inform(QStringLiteral("Operação concluída com sucesso."), platform::titles::Atencao, platform::Icon::Information);
}

// Loads the chosen row through the base class and then its credit analysis. Mode::Picked is the
// sign that a record was loaded; without it, the code in the table might still be that of the
// customer before.
void TfrmCadastroClientes::DBGrid1DblClick()
{
    RegisterWindow::DBGrid1DblClick();
    if (mode() != Mode::Picked)
        return;
    loadCreditAnalysis();
    sbFiaCliente->setEnabled(true);
}

// Loading by Enter runs none of the seven credit queries. Figures already on the tab stay if they
// belong to this same customer and are cleared if they belong to another.
void TfrmCadastroClientes::DBGrid1KeyPress()
{
    RegisterWindow::DBGrid1DblClick();
    if (mode() == Mode::Picked)
        dropStaleCreditAnalysis();
}

// ---------------------------------------------------------------- document checks

bool TfrmCadastroClientes::documentTaken(const QString &column, const QString &text)
{
    // qryVerifica is shared with writeMunicipality, so it is closed and given its statement anew
    // each time. column becomes part of the SQL text, which is why the callers pass the fixed
    // names cpf, cnpj and ie, while text is bound.
    qryVerifica->Close();
    qryVerifica->setSql(QString::fromLatin1(kVerifyDocument).arg(column));
    qryVerifica->bind(QStringLiteral("texto"), text);
    qryVerifica->bind(QStringLiteral("novo"), RegisterMode == 1 ? 1 : 0);
    qryVerifica->bind(QStringLiteral("codcli"),
                      table()->FieldByName(QStringLiteral("codcli")).AsInteger());
    qryVerifica->Open();
    return !qryVerifica->IsEmpty();
}

// Yes takes the user back to the field with the text still there to correct; any other answer
// empties the CPF, so that a wrong number is not kept.
void TfrmCadastroClientes::vlCPFMsgErro(const QString &)
{
    if (ask(QStringLiteral("O CPF informado está incorreto. Deseja corrigi-lo agora?"))
        == platform::Button::Yes) {
        edtCpf->setFocus();
    } else {
        table()->FieldByName(QStringLiteral("cpf")).setValue(QString());
    }
}

void TfrmCadastroClientes::vlCNPJMsgErro(const QString &)
{
    if (ask(QStringLiteral("O CNPJ informado está incorreto. Deseja corrigi-lo agora?"))
        == platform::Button::Yes) {
        edtCNPJ->setFocus();
    } else {
        table()->FieldByName(QStringLiteral("cnpj")).setValue(QString());
    }
}

// Validates the digits, decides whether the CNPJ stays open, accepts a customer without CPF if the
// user agrees, and otherwise looks for another customer with the same one. The validation comes
// first because it may empty the field on which the later steps rely.
void TfrmCadastroClientes::edtCpfExit()
{
    const QString typed = table()->FieldByName(QStringLiteral("cpf")).AsString();
    if (!digitsOf(typed).isEmpty()) {
        vlCPF->setDocument(typed);
        vlCPF->validate();
    }
    // Read a second time, as vlCPFMsgErro may have emptied the field since typed was taken.
    const QString cpf = table()->FieldByName(QStringLiteral("cpf")).AsString();
    // A full CPF with its punctuation has 14 characters and closes the CNPJ; anything shorter than
    // eight counts as no CPF and leaves it open.
    m_cnpjEnabled = cpf.trimmed().size() < 8;
    edtCNPJ->setEnabled(m_cnpjEnabled);
    // A text that begins with the mask's point has no leading digits and is treated as empty. A
    // yes returns before the search, so a blank CPF shared with other customers is not taken for a
    // duplicate.
    if ((cpf.trimmed().isEmpty() || cpf.trimmed().startsWith(u'.'))
        && ask(QStringLiteral("Não foi digitado valores no campo de CPF deseja cadastrar o cliente "
                              "mesmo assim?"))
               == platform::Button::Yes) {
        btnSalvar->setEnabled(true);
        return;
    }
    if (documentTaken(QStringLiteral("cpf"), cpf)) {
        inform(QStringLiteral("Este CPF já está cadastrado em outro cliente, não posso permitir a "
                              "gravação."),
               platform::titles::Atencao, platform::Icon::Warning);
        btnSalvar->setEnabled(false);
        return;
    }
    btnSalvar->setEnabled(true);
    QPalette palette = edtCpf->palette();
    palette.setColor(QPalette::Base, Qt::white);
    edtCpf->setPalette(palette);
    // The postal code keeps what was typed; only an empty one gets the blank mask.
    if (table()->FieldByName(QStringLiteral("cep")).AsString().trimmed().isEmpty())
        table()->FieldByName(QStringLiteral("cep")).setValue(QStringLiteral("00.000-000"));
}

// Mirrors edtCpfExit for companies, but asks nothing about an empty field. A CNPJ found in no
// other customer switches Salvar on again if an earlier refusal had switched it off.
void TfrmCadastroClientes::edtCNPJExit()
{
    const QString typed = table()->FieldByName(QStringLiteral("cnpj")).AsString();
    if (!digitsOf(typed).isEmpty()) {
        vlCNPJ->setDocument(typed);
        vlCNPJ->validate();
    }
    const QString cnpj = table()->FieldByName(QStringLiteral("cnpj")).AsString();
    // A CNPJ of eight characters or more, punctuation included, closes the CPF; clearing the field
    // opens it again.
    m_cpfEnabled = !(cnpj.trimmed().size() >= 8 && cnpj.trimmed() != u".");
    edtCpf->setEnabled(m_cpfEnabled);
    if (documentTaken(QStringLiteral("cnpj"), cnpj)) {
        inform(QStringLiteral("Este CNPJ já está cadastrado em outro cliente, não posso permitir a "
                              "gravação."),
               platform::titles::Atencao, platform::Icon::Warning);
        btnSalvar->setEnabled(false);
        return;
    }
    btnSalvar->setEnabled(true);
}

// The registration goes through no validator; it is only compared with those of the other
// customers. An empty one leaves Salvar untouched, so passing through this field does not undo a
// refusal made by the CPF or CNPJ check.
void TfrmCadastroClientes::edtIeExit()
{
    const QString ie = table()->FieldByName(QStringLiteral("ie")).AsString();
    if (ie.isEmpty())
        return;
    if (documentTaken(QStringLiteral("ie"), ie)) {
        inform(QStringLiteral("Esta Inscrição Estadual já está cadastrada em outro cliente, não "
                              "posso permitir a gravação."),
               platform::titles::Atencao, platform::Icon::Warning);
        btnSalvar->setEnabled(false);
        return;
    }
    btnSalvar->setEnabled(true);
}

// ---------------------------------------------------------------- municipality

void TfrmCadastroClientes::edtCodMunicipioExit()
{
    // An empty code becomes 0 so that the lookup below has a number to bind. If no municipality
    // has the code, the user is offered the search window.
    platform::Field &code = table()->FieldByName(QStringLiteral("codmunicipio"));
    if (code.AsString().trimmed().isEmpty())
        code.setValue(0);
    qryMunicipio->Close();
    qryMunicipio->bind(QStringLiteral("id"), code.AsInteger());
    qryMunicipio->Open();
    if (!qryMunicipio->IsEmpty()) {
        writeMunicipality(code.AsInteger(), false);
        return;
    }
    if (platform::MessageBox(this, {QStringLiteral("Não foi encontrado esse município. Deseja "
                                                   "procura-lo agora?"),
                                    platform::titles::Atencao, platform::Icon::Warning,
                                    platform::Button::Yes | platform::Button::No})
        == platform::Button::Yes)
        platform::OpenWindowWith(windows::TfrmProcMunicipios, this,
                                 SearchTarget{{}, {}, [this](const QVariant &id) {
                                                  // The search window may deliver its pick after the
                                                  // editing has ended; the row is then left alone and
                                                  // the pick answered with false.
                                                  if (!isEditing())
                                                      return false;
                                                  writeMunicipality(id, true);
                                                  return true;
                                              }});
}

// Copies city, state and country of a municipality into the customer's row, from one of two
// sources. For a typed code, edtCodMunicipioExit has already opened qryMunicipio, whose name comes
// in capitals from the statement. For a picked one, foldAccents is true: the town is read again by
// its id, its name is folded here, and the code is written as well, since nobody typed it.
void TfrmCadastroClientes::writeMunicipality(const QVariant &id, bool foldAccents)
{
    auto *q = qryMunicipio;
    if (foldAccents) {
        q = qryVerifica;
        q->Close();
        q->setSql(QString::fromLatin1(kMunicipalityPicked));
        q->bind(QStringLiteral("id"), id);
        q->Open();
        if (q->IsEmpty())
            return;
    }
    const QString name = q->FieldByName(QStringLiteral("nome")).AsString();
    const auto set = [this](const char *field, const QVariant &value) {
        table()->FieldByName(QString::fromLatin1(field)).setValue(value);
    };
    // A town's name runs to 55 characters, the customer's city to 30.
    set("cidade", platform::cutToChars(foldAccents ? TfrmModelo::StripAccents(name).toUpper() : name, 30));
    set("codpais", q->FieldByName(QStringLiteral("codpais")).value());
    set("uf", q->FieldByName(QStringLiteral("uf")).value());
    set("pais", q->FieldByName(QStringLiteral("pais")).value());
    if (foldAccents)
        set("codmunicipio", id);
}


// Writes value when the field holds nothing but blanks, and with zeroToo also when its text is
// exactly 0. The exit handlers use it so that the user sees, on leaving the field, the value that
// will be saved.
void TfrmCadastroClientes::defaultWhenEmpty(const char *field, const QVariant &value,
                                            bool zeroToo)
{
    platform::Field &f = table()->FieldByName(QString::fromLatin1(field));
    const QString text = f.AsString().trimmed();
    if (text.isEmpty() || (zeroToo && text == u"0"))
        f.setValue(value);
}

void TfrmCadastroClientes::edtPaisExit()
{
    defaultWhenEmpty("pais", QStringLiteral("BRASIL"));
}

void TfrmCadastroClientes::edtPrazoExit()
{
    defaultWhenEmpty("pais", QStringLiteral("BRASIL"));
}

void TfrmCadastroClientes::edtCodPaisExit()
{
    defaultWhenEmpty("codpais", 1058);
}

void TfrmCadastroClientes::edtReducaoExit()
{
    defaultWhenEmpty("reducaoicms", 0);
}

void TfrmCadastroClientes::edtDescMiudezaExit()
{
    defaultWhenEmpty("descontomiudeza", 0);
}

void TfrmCadastroClientes::edtDescCorrenteExit()
{
    defaultWhenEmpty("descontocorrente", 0);
}

void TfrmCadastroClientes::edtLimCredExit()
{
    defaultWhenEmpty("limcred", 0);
}

// The choice is read from the button's caption, so the comparison with Sim has to follow the
// captions in yesNo(). With neither button chosen, checkedButton() is null and the days stay
// hidden.
void TfrmCadastroClientes::rgCorrenteChange()
{
    const QAbstractButton *chosen = buttonGroupOf(rgCorrente)->checkedButton();
    const bool yes = chosen && chosen->text() == u"Sim";
    lblPrazoCorrente->setVisible(yes);
    edtPrazoCorrente->setVisible(yes);
}

// ---------------------------------------------------------------- lists and popup

void TfrmCadastroClientes::DBLookupComboBox1MouseActivate()
{
    qryRamos->Close();
    qryRamos->Open();
}

void TfrmCadastroClientes::rgVendedorMouseActivate()
{
    if (!qryVendedor->Active())
        qryVendedor->Open();
}

void TfrmCadastroClientes::cbTipoLogradouroMouseActivate()
{
    qryLogradouro->Close();
    qryLogradouro->Open();
}

// A filter sees the press before the combo does, so the list is up to date by the time it drops
// down. The result is left to the base class, because swallowing the press here would keep the
// combo from opening. Disabled combos are passed over, which spares a query for a list that will
// not open.
bool TfrmCadastroClientes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QComboBox *>(watched)
        && static_cast<QWidget *>(watched)->isEnabled()) {
        if (watched == DBLookupComboBox1)
            platform::guarded([this] { DBLookupComboBox1MouseActivate(); });
        else if (watched == rgVendedor)
            platform::guarded([this] { rgVendedorMouseActivate(); });
        else if (watched == cbTipoLogradouro)
            platform::guarded([this] { cbTipoLogradouroMouseActivate(); });
    }
    return RegisterWindow::eventFilter(watched, event);
}

void TfrmCadastroClientes::createDetailsPopup()
{
    // The activity branches are kept by the main window's command, with its rights.
    tsDetalhes->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (frmPincipal)
        tsDetalhes->addAction(frmPincipal->Action1->action(QStringLiteral("CadRamosAtiv")));
}

// ---------------------------------------------------------------- credit analysis

void TfrmCadastroClientes::openCreditQueries(bool withoutPostDatedCheques)
{
    // The code is taken from the row on screen, so the customer must be loaded before this runs.
    // The seven queries are reopened together to keep grids and totals on the same customer and,
    // where they take it, on the same cheque setting.
    const QVariant customer = table()->FieldByName(QStringLiteral("codcli")).value();
    for (platform::Query *q : {qryAberto, qryQuitado, qryMaxAtraso, qryLiquidado, qryAtraso,
                               qryCompras, qryTotAberto}) {
        q->Close();
        q->bind(QStringLiteral("codcli"), customer);
        // The settled list, the settled total and the purchases have no :cheque, so it is bound
        // only where the statement has it.
        if (q->paramNames().contains(QStringLiteral("cheque")))
            q->bind(QStringLiteral("cheque"), withoutPostDatedCheques ? 1 : 0);
        q->Open();
    }
    // Noted after the last query has opened, so that an error on the way does not mark a
    // half-loaded analysis as this customer's.
    m_creditCustomer = customer;
}

// Opens the queries with post-dated cheques included and writes the totals into the labels. The
// grids need nothing more, as they show qryAberto and qryQuitado directly. The labels are filled
// here and reset in dropStaleCreditAnalysis, so a new figure has to be added in both places.
void TfrmCadastroClientes::loadCreditAnalysis()
{
    openCreditQueries(false);
    const QString money = QStringLiteral("##,##0.00");
    const auto total = [](platform::Query *q) {
        return q->FieldByName(QStringLiteral("total")).AsMoney();
    };
    lblMaxAtraso->setText(platform::FormatFloat(
        QStringLiteral("##,## dias"),
        double(qryMaxAtraso->FieldByName(QStringLiteral("dias")).AsInteger())));
    lblTotAtraso->setText(platform::FormatFloat(money, total(qryAtraso)));
    lblQtAtrasados->setText(qryAtraso->FieldByName(QStringLiteral("qt")).AsString());
    lblTotQuitado->setText(platform::FormatFloat(money, total(qryLiquidado)));
    lblTotCompras->setText(platform::FormatFloat(money, total(qryCompras)));
    lblTotAberto->setText(platform::FormatFloat(money, total(qryTotAberto)));
    lblLimUtilizado->setText(lblTotAberto->text());
    // A limit of 1.000,00 with 300,00 open leaves 700,00; without a limit creditBalance gives 0,
    // however much is open. limcred comes from the current row, so a limit changed there but not
    // yet saved counts too.
    lblSaldo->setText(platform::FormatFloat(
        money, creditBalance(table()->FieldByName(QStringLiteral("limcred")).AsMoney(),
                             total(qryTotAberto))));
}

// Clears the analysis unless the row on screen is the customer it was loaded for. It is called
// when a new customer is begun, after a record is loaded by Enter and after a deletion, when the
// form changes customer without loading figures; otherwise one customer's debts would stand beside
// another's name.
void TfrmCadastroClientes::dropStaleCreditAnalysis()
{
    if (m_creditCustomer.isNull())
        return;
    // The tests run from left to right, so codcli is read only from an open table with a row. A
    // row being inserted belongs to no customer yet.
    const bool same = table()->Active() && !table()->IsEmpty()
                      && table()->State() != platform::DatasetState::Insert
                      && table()->FieldByName(QStringLiteral("codcli")).value()
                             == m_creditCustomer;
    if (same)
        return;
    for (platform::Query *q : {qryAberto, qryQuitado, qryMaxAtraso, qryLiquidado, qryAtraso,
                               qryCompras, qryTotAberto})
        q->Close();
    for (QLabel *l : {lblSaldo, lblTotAtraso, lblTotQuitado, lblTotCompras, lblTotAberto,
                      lblLimUtilizado})
        l->setText(QStringLiteral("0,00"));
    lblMaxAtraso->setText(QString());
    lblQtAtrasados->setText(QStringLiteral("0"));
    m_creditCustomer.clear();
}

// Opens the order behind the title on the grid's current row. It stops with a message when the
// grid has no row, or when avulso is S and there is no order to show.
void TfrmCadastroClientes::openOrderOfTitle(bool settled)
{
    platform::Query *q = settled ? qryQuitado : qryAberto;
    if (!q->Active() || q->IsEmpty()) {
        inform(QStringLiteral("Não há item selecionado"), platform::titles::Atencao, platform::Icon::Warning);
        return;
    }
    if (q->FieldByName(QStringLiteral("avulso")).AsString() == u"S") {
        inform(QStringLiteral("Este lançamento é avulso, não está vinculado a um pedido."), platform::titles::Atencao,
               platform::Icon::Warning);
        return;
    }
    const QVariant order = q->FieldByName(QStringLiteral("numped")).value();
    platform::OpenWindowWith(settled ? windows::TfrmPedidoConsulta : windows::TfrmPedidoConsulta2,
                             this, OrderOfTitle{order});
}

// Prints from the same queries that feed the tab. When the cheques are to be left out, the queries
// are reopened with the filter, printed and reopened without it, while the labels keep the
// unfiltered figures; this is why the balance can be read from the screen.
void TfrmCadastroClientes::btnImprimirClick()
{
    if (!table()->Active() || table()->IsEmpty())
        return;
    // The printout is of the customer on screen, even when the tab still
    // showed nobody's analysis.
    if (m_creditCustomer.isNull()
        || table()->FieldByName(QStringLiteral("codcli")).value() != m_creditCustomer)
        loadCreditAnalysis();
    const bool noCheques = CheckBox1->isChecked();
    if (noCheques)
        openCreditQueries(true);
    SeparatorLine = QString(96, u'-');
    platform::PrintProfile profile;
    profile.title = QStringLiteral("Análise de Crédito");
    platform::PrintJob job(profile);
    const platform::QueryRows customer(*table());
    const platform::QueryRows open(*qryAberto);
    const platform::QueryRows settled(*qryQuitado);
    const bool onlyOpen =
        ask(QStringLiteral("Imprimir somente os títulos em aberto?")) != platform::Button::No;
    const auto total = [](platform::Query *q) {
        return QVariant::fromValue(q->FieldByName(QStringLiteral("total")).AsMoney());
    };
    // The balance on screen, reckoned on every open title even when the
    // cheques are left out of the lists.
    QString balance = lblSaldo->text();
    // Drops the thousands points before parsing: 1.234,50 on the label becomes 1234,50.
    balance.remove(u'.');
    // One row whose values stand in the order of the names above them. printCreditAnalysis finds
    // them by name, so a value moved without its name would be printed under the wrong label.
    const platform::TableRows figures(
        {QStringLiteral("compras"), QStringLiteral("aberto"), QStringLiteral("atraso"),
         QStringLiteral("quitado"), QStringLiteral("maxatraso"), QStringLiteral("qtatrasados"),
         QStringLiteral("limcred"), QStringLiteral("disponivel")},
        {{total(qryCompras), total(qryTotAberto), total(qryAtraso), total(qryLiquidado),
          qryMaxAtraso->FieldByName(QStringLiteral("dias")).AsInteger(),
          qryAtraso->FieldByName(QStringLiteral("qt")).AsInteger(),
          QVariant::fromValue(table()->FieldByName(QStringLiteral("limcred")).AsMoney()),
          QVariant::fromValue(platform::Money::parse(balance))}});
    printCreditAnalysis(job, {.customer = platform::PrintContext(customer, customer.current()),
                              .open = &open,
                              .settled = onlyOpen ? nullptr : &settled,
                              .withoutPostDated = noCheques,
                              .figures = &figures});
    job.close(this);
    // Puts the cheques back into the grids once the job is closed, so that the tab agrees again
    // with its labels.
    if (noCheques)
        openCreditQueries(false);
}

// ---------------------------------------------------------------- other windows

void TfrmCadastroClientes::sbFiaClienteClick()
{
    // A customer not yet saved has no code, and the code is all the card window is given, so
    // nothing opens for him.
    if (!table()->Active() || table()->IsEmpty() || table()->FieldByName(QStringLiteral("codcli")).IsNull())
        return;
    platform::OpenWindowWith(windows::TfrmFichaDeCliente, this,
                             CustomerCard{table()->FieldByName(QStringLiteral("codcli")).value()});
}

// Builds the destination from what stands in the form, saved or not, in the pattern street ,
// number , city , state. An empty field leaves its place blank between the commas.
void TfrmCadastroClientes::btnTracarMapaClick()
{
    const QString destination = edtEndereco->text() + QStringLiteral(" , ") + edtNumero->text()
                                + QStringLiteral(" , ") + edtCidade->text() + QStringLiteral(" , ")
                                + edtUf->text();
    platform::OpenWindowWith(windows::TfrmMapaCliente, this, RouteDestination{destination});
}

// One button serves two sites: yes goes to Sintegra, any other answer to the CNPJ page.
void TfrmCadastroClientes::btnSiteSintegraClick()
{
    openInBrowser(QUrl(ask(QStringLiteral("Deseja pesquisar pelo site do SINTEGRA?"))
                               == platform::Button::Yes
                           ? kSintegra
                           : kCnpjQuery),
                  this);
}

TARVELO_REGISTER_WINDOW(TfrmCadastroClientes)
