/*
 * Builds the credit, customer and title searches on top of SearchDialog. Each constructor hands
 * the base a Setup with the SQL, the grid columns and the pick field, then adds its own controls
 * and calls FormCreate() once they exist. From there bindSearch() turns the typed text and the
 * chosen filters into the parameters of the SQL. The title search also needs a customer, so it
 * first reads its list in prepare(), and its pick goes to the opener's callback.
 */
#include "finance/credit/creditlookups.h"

#include "app/windownames.h"
#include "finance/credit/creditboxes.h"
#include "finance/credit/customercredit.h"
#include "finance/financing/customersearches.h"
#include "platform/radiogroup.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kCredits = R"(
select cadcliente.codcli, cadcliente.cliente, credcli.CodCred, credcli.dtlancamento
from cadcliente
join credcli on credcli.codcli = cadcliente.codcli
where :todos = 1
   or (credcli.Avulso = 'S' and credcli.DtBaixaCredito is null and cadcliente.cliente like :texto)
order by cadcliente.cliente, credcli.CodCred)";

// 0 the name, 1 the trade name, 2 the CPF, 3 the CNPJ.
constexpr auto kCustomers = R"(
select codcli, cliente, fantasia, endereco, cidade, uf, cnpj, cpf
from cadcliente
where (case :coluna when 1 then fantasia when 2 then cpf when 3 then cnpj else cliente end) like :texto
order by (case :coluna when 1 then fantasia when 2 then cpf when 3 then cnpj else cliente end), codcli)";

// The filter's column: 0 name, 1 title, 2 cheque number, 3 CPF, 4 CNPJ,
// 5 state registration, 6 order. The title and the order match the typed
// number exactly, the others its beginning; an empty text lists them all.
constexpr auto kTitles = R"(
select contasreceber.codrec, contasreceber.numped, contasreceber.parcela, contasreceber.codcli,
       contasreceber.vlliq, cadcliente.cliente, cadcliente.cpf, cadcliente.cnpj, cadcliente.endereco,
       cadcliente.cidade, cadcliente.bairro, cadcliente.uf, contasreceber.numcheque, cadmoeda.moeda,
       contasreceber.StatusCH, cadmoeda.tipo
from contasreceber
join cadcliente on cadcliente.codcli = contasreceber.codcli
left join cadmoeda on cadmoeda.codmoeda = contasreceber.moedaorig
where contasreceber.codcli = :codcli
  and (:vazio = 1
       or (:coluna = 0 and cadcliente.cliente like :texto)
       or (:coluna = 1 and contasreceber.codrec = :numero)
       or (:coluna = 2 and contasreceber.numcheque like :texto)
       or (:coluna = 3 and cadcliente.cpf like :texto)
       or (:coluna = 4 and cadcliente.cnpj like :texto)
       or (:coluna = 5 and cadcliente.ie like :texto)
       or (:coluna = 6 and contasreceber.numped = :numero))
  and (:tipo not in (0, 1) or (:tipo = 0 and contasreceber.dtquitacao is null)
       or (:tipo = 1 and contasreceber.dtquitacao is not null))
  and (:cheques = 0 or cadmoeda.tipo = 'CH')
order by (case :coluna when 1 then contasreceber.codrec when 6 then contasreceber.numped end),
         (case :coluna when 0 then cadcliente.cliente when 2 then contasreceber.numcheque
                       when 3 then cadcliente.cpf when 4 then cadcliente.cnpj when 5 then cadcliente.ie end),
         contasreceber.codrec)";

// Shared by the credit and customer setups, and the prompt for filter 0 in RadioGroup1Click().
const QString kCustomerPrompt = u"Digite o nome do cliente desejado:"_s;

SearchDialog::Setup creditSetup()
{
    SearchDialog::Setup s =
        searchSetup("frmProcCredito", u"Procura Crédito de Cliente"_s, kCustomerPrompt, kCredits);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.columns = {
        gridColumn(u"codcli"_s, u"Código"_s, 70), gridColumn(u"cliente"_s, u"Cliente"_s, 300),
        gridColumn(u"CodCred"_s, u"Crédito"_s, 80), gridColumn(u"dtlancamento"_s, u"Data"_s, 90)};
    // The pick is the credit, not the codcli of shownKey: a customer can have several credits, and
    // codcli would not tell them apart.
    s.pickField = u"CodCred"_s;
    return s;
}

// Both customer windows use this setup and differ just in object name and caption, so a change to
// the columns or the size reaches both.
SearchDialog::Setup customerSetup(const char *objectName, const QString &caption)
{
    SearchDialog::Setup s = searchSetup(objectName, caption, kCustomerPrompt, kCustomers);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.clientSize = QSize(820, 440);
    s.columns = {gridColumn(u"codcli"_s, u"Código"_s, 60),
                 gridColumn(u"cliente"_s, u"Cliente"_s, 220),
                 gridColumn(u"fantasia"_s, u"Fantasia"_s, 150),
                 gridColumn(u"endereco"_s, u"Endereço"_s, 180),
                 gridColumn(u"cidade"_s, u"Cidade"_s, 120),
                 gridColumn(u"uf"_s, u"UF"_s, 30),
                 gridColumn(u"cnpj"_s, u"CNPJ"_s, 130),
                 gridColumn(u"cpf"_s, u"CPF"_s, 110)};
    s.pickField = u"codcli"_s;
    return s;
}

// Until prepare() runs, the customer code is the default 0, which is why this setup turns off the
// search at creation.
SearchDialog::Setup chequeSetup()
{
    SearchDialog::Setup s = searchSetup("frmPesquisaCheque", u"Pesquisa Cheque"_s,
                                        u"Digite o texto desejado:"_s, kTitles);
    s.shownTable = QStringLiteral("contasreceber");
    s.shownKey = QStringLiteral("codrec");
    s.clientSize = QSize(900, 480);
    const QString money = u"##,##0.00"_s;
    s.columns = {gridColumn(u"codrec"_s, u"Lançamento"_s, 80),
                 gridColumn(u"numped"_s, u"Pedido"_s, 70),
                 gridColumn(u"parcela"_s, u"Parc."_s, 40),
                 gridColumn(u"codcli"_s, u"Cód.Cliente"_s, 75),
                 gridColumn(u"vlliq"_s, u"Valor"_s, 90, money),
                 gridColumn(u"cliente"_s, u"Cliente"_s, 200),
                 gridColumn(u"cpf"_s, u"CPF"_s, 110),
                 gridColumn(u"cnpj"_s, u"CNPJ"_s, 130),
                 gridColumn(u"endereco"_s, u"Endereço"_s, 180),
                 gridColumn(u"cidade"_s, u"Cidade"_s, 120),
                 gridColumn(u"bairro"_s, u"Bairro"_s, 110),
                 gridColumn(u"uf"_s, u"UF"_s, 30),
                 gridColumn(u"numcheque"_s, u"Nº Cheque"_s, 90),
                 gridColumn(u"moeda"_s, u"Moeda"_s, 120)};
    s.pickField = u"codrec"_s;
    s.searchAtCreation = false; // the customer comes with prepare()
    return s;
}

// Above the list: the header keeps the prompt, the text and the way out.
void putAboveList(QWidget *panel, QLayout *row)
{
    // Index 0 puts the row before what the panel's layout already holds. A panel whose layout is
    // not a QVBoxLayout is left as it is.
    if (auto *body = qobject_cast<QVBoxLayout *>(panel->layout()))
        body->insertLayout(0, row);
}
} // namespace

// ---- Credits

TfrmProcCredito::TfrmProcCredito(QWidget *owner) : SearchDialog(owner, creditSetup())
{
    Edit1 = searchEdit;
    FormCreate();
    m_everyCredit = false;
}

void TfrmProcCredito::bindSearch(const QString &text)
{
    // The base call must stay: kCredits also needs :texto, which this class does not bind itself.
    SearchDialog::bindSearch(text);
    query()->bind(u"todos"_s, m_everyCredit ? 1 : 0);
}

// ---- Customers

CustomerByFilterSearch::CustomerByFilterSearch(QWidget *owner, const char *objectName,
                                               const QString &caption)
    : SearchDialog(owner, customerSetup(objectName, caption))
{
    Edit1 = searchEdit;
    RadioGroup1 = new platform::RadioGroup("RadioGroup1", u"Filtro:"_s,
                                 {u"Cliente"_s, u"Fantasia"_s, u"CPF"_s, u"CNPJ"_s}, 4, Panel2);
    // Chosen before the handler is connected, so setting it cannot start a search while the window
    // is half built.
    RadioGroup1->setItemIndex(0);
    connect(RadioGroup1, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { RadioGroup1Click(); }); });
    auto *row = new QHBoxLayout;
    row->addWidget(RadioGroup1);
    row->addStretch(1);
    putAboveList(Panel2, row);
    // Comes last because a search started here reads RadioGroup1 through bindSearch(). Inside the
    // SearchDialog constructor the group would still be null and this class's override would not
    // be reached.
    FormCreate();
}

// Changes the prompt and reads the list again exactly once. A QLineEdit that is already empty
// sends no change signal when cleared, so that case calls search() directly.
void CustomerByFilterSearch::RadioGroup1Click()
{
    // The order must match the radio items and the :coluna codes of kCustomers. Index 2, for
    // example, shows the CPF prompt and compares the cpf column.
    static const QStringList prompts{kCustomerPrompt, u"Digite o nome fantasia desejado:"_s,
                                     u"Digite o CPF desejado:"_s, u"Digite o CNPJ desejado:"_s};
    // An index of -1, no item chosen, counts as 0, the name; bindSearch() does the same, so prompt
    // and filter agree.
    promptLabel->setText(prompts.value(qMax(0, RadioGroup1->itemIndex())));
    // Clearing the text reads the list again under the new filter.
    if (Edit1->text().isEmpty())
        search();
    else
        Edit1->clear();
    Edit1->setFocus();
}

void CustomerByFilterSearch::bindSearch(const QString &text)
{
    SearchDialog::bindSearch(text);
    query()->bind(u"coluna"_s, qMax(0, RadioGroup1->itemIndex()));
}

// Same rows, filters and behaviour as TfrmProcCli4; only the object name and the caption differ.
TfrmProcCli3::TfrmProcCli3(QWidget *owner)
    : CustomerByFilterSearch(owner, "frmProcCli3", u"Procura Clientes"_s)
{
}

TfrmProcCli4::TfrmProcCli4(QWidget *owner)
    : CustomerByFilterSearch(owner, "frmProcCli4", u"Procura Cliente"_s)
{
}

// ---- Titles of the customer

TfrmPesquisaCheque::TfrmPesquisaCheque(QWidget *owner) : SearchDialog(owner, chequeSetup())
{
    Edit1 = searchEdit;
    // The position of each item is the :coluna code of kTitles, from 0 for the name to 6 for the
    // order, so items cannot be reordered without changing the SQL.
    RadioGroup1 = new platform::RadioGroup(
        "RadioGroup1", u"Filtros:"_s,
        {u"Cliente"_s, u"Lançamento"_s, u"Nº. Cheque"_s, u"CPF"_s, u"CNPJ"_s, u"IE"_s, u"Pedido"_s},
        2, Panel2);
    RadioGroup1->setItemIndex(0);
    RadioGroup2 =
        new platform::RadioGroup("RadioGroup2", u"Tipo:"_s,
                       {u"Somente Abertos"_s, u"Somente Quitados"_s, u"Todos"_s}, 1, Panel2);
    chkSomenteCheques = new QCheckBox(u"Somente Cheques"_s, Panel2);
    chkSomenteCheques->setObjectName(u"chkSomenteCheques"_s);
    // Checked before toggled is connected below. Otherwise this line would start a search before
    // lblQuantidade exists, and search() writes to that label.
    chkSomenteCheques->setChecked(true);
    lblQuantidade = new QLabel(u"Quantidade: 00"_s, Panel2);
    lblQuantidade->setObjectName(u"lblQuantidade"_s);
    auto *row = new QHBoxLayout;
    row->addWidget(RadioGroup1);
    row->addWidget(RadioGroup2);
    auto *side = new QVBoxLayout;
    side->addWidget(chkSomenteCheques);
    side->addStretch(1);
    side->addWidget(lblQuantidade);
    row->addLayout(side);
    row->addStretch(1);
    putAboveList(Panel2, row);
    // One handler serves both groups and the check box: the filters are read afresh in
    // bindSearch(), so nothing has to be passed along.
    const auto again = [this] { platform::guarded([this] { search(); }); };
    connect(RadioGroup1, &platform::RadioGroup::itemClicked, this, again);
    connect(RadioGroup2, &platform::RadioGroup::itemClicked, this, again);
    connect(chkSomenteCheques, &QCheckBox::toggled, this, again);
    FormCreate();
}

void TfrmPesquisaCheque::prepare(const ChequesOfCustomer &customer)
{
    // Stored before the search, because bindSearch() takes the customer code from m_customer.
    m_customer = customer;
    search();
}

// Binds the full parameter list of kTitles itself, without the base call, so a parameter added to
// that SQL must be added here too.
void TfrmPesquisaCheque::bindSearch(const QString &text)
{
    const int column = qMax(0, RadioGroup1->itemIndex());
    bool number = false;
    // The title and order filters need a whole number: "0012" gives 12, while "12a" fails and
    // binds null. Comparing with null is never true in SQL, so such text finds no rows under those
    // two filters.
    const qlonglong typed = text.trimmed().toLongLong(&number);
    query()
        ->bind(u"codcli"_s, m_customer.codcli)
        .bind(u"vazio"_s, text.trimmed().isEmpty() ? 1 : 0)
        .bind(u"coluna"_s, column)
        .bind(u"texto"_s, platform::likePrefix(text))
        .bind(u"numero"_s, number ? QVariant(typed) : QVariant())
        .bind(u"tipo"_s, RadioGroup2->itemIndex())
        .bind(u"cheques"_s, chkSomenteCheques->isChecked() ? 1 : 0);
}

void TfrmPesquisaCheque::search()
{
    // The base search goes first, since the count below comes from the query it fills.
    SearchDialog::search();
    // Padded to two digits: 5 rows show as "05", 120 rows as "120".
    lblQuantidade->setText(u"Quantidade: "_s + QStringLiteral("%1").arg(query()->RecordCount(), 2,
                                                                        10, QLatin1Char('0')));
}

void TfrmPesquisaCheque::pick()
{
    // Without an open query and a current row there is nothing to hand over, so the pick is
    // ignored.
    if (!query()->Active() || query()->IsEmpty())
        return;
    // Judges the row as the list read it, which may be out of date; returnChequeToCustomer()
    // applies the same rule again to the locked title.
    const auto refusal = finance::credit::chequeReturnRefusal(
        query()->FieldByName(u"StatusCH"_s).AsString(), query()->FieldByName(u"tipo"_s).AsString());
    if (refusal) {
        finance::credit::warn(*refusal, this);
        return;
    }
    // An empty std::function throws when called, so it is tested first. The window closes only
    // when the opener took the title; otherwise it stays open for another pick.
    if (m_customer.take && m_customer.take(query()->FieldByName(u"codrec"_s).AsInteger()))
        close();
}

TARVELO_REGISTER_WINDOW(TfrmProcCredito)
TARVELO_REGISTER_WINDOW(TfrmProcCli3)
TARVELO_REGISTER_WINDOW(TfrmProcCli4)
TARVELO_REGISTER_WINDOW(TfrmPesquisaCheque)
