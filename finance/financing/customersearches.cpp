/*
 * Sets up three search dialogs over the customer and management account tables. Each constructor
 * hands SearchDialog a Setup holding the statement, the grid columns and the field a pick returns,
 * then points Edit1 at the base's edit and calls FormCreate. The statements take the typed text as
 * :texto; TfrmProcCli2 adds :coluna, read from its radio buttons whenever the search is bound, so
 * those buttons have to exist before its first search.
 */
#include "finance/financing/customersearches.h"

#include "app/windownames.h"
#include "finance/financing/screenparts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCustomerPrompt = u"Digite o nome do cliente desejado:"_s;

// With the pattern '%' the first test lets every row through, even one whose name is null, which
// LIKE alone would drop.
constexpr auto kCustomers = R"(
select codcli, cliente
from cadcliente
where (:texto = '%' or cliente like :texto)
order by cliente)";

constexpr auto kAccounts = R"(
select *
from cadcontagerencial
where (:texto = '%' or descricao like :texto)
order by descricao)";

// 0 the name, 1 the trade name, 2 the city.
constexpr auto kCustomersBy = R"(
select codcli, cliente, fantasia, cidade, bairro, uf
from cadcliente
where (:texto = '%'
       or (case :coluna when 1 then fantasia when 2 then cidade else cliente end) like :texto)
order by (case :coluna when 1 then fantasia when 2 then cidade else cliente end), codcli)";

SearchDialog::Setup customerSetup()
{
    SearchDialog::Setup s = searchSetup("frmProcClienteAvulso", u"Procura Cliente"_s, kCustomerPrompt,
                                   kCustomers);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.columns = {gridColumn(u"codcli"_s, u"Código"_s, 70), gridColumn(u"cliente"_s, u"Cliente"_s, 380)};
    s.pickField = u"codcli"_s;
    return s;
}

SearchDialog::Setup accountSetup()
{
    SearchDialog::Setup s = searchSetup("frmProcContaGerencial", u"Consulta Conta Gerencial"_s,
                                   u"Digite a Descrição da Conta Gerencial:"_s, kAccounts);
    s.shownTable = QStringLiteral("cadcontagerencial");
    s.shownKey = QStringLiteral("codconta");
    s.columns = {gridColumn(u"codconta"_s, u"Código"_s, 60),
                 gridColumn(u"descricao"_s, u"Descrição"_s, 260),
                 gridColumn(u"despesa"_s, u"Despesa"_s, 60),
                 gridColumn(u"CodContaN4"_s, u"Conta Contábil"_s, 120)};
    s.pickField = u"codconta"_s;
    return s;
}

// The list's statement names :coluna besides :texto, so this setup works only with a dialog that
// binds both, as TfrmProcCli2 does.
SearchDialog::Setup customerBySetup()
{
    SearchDialog::Setup s = searchSetup("frmProcCli2", u"Procura Cliente"_s, kCustomerPrompt,
                                   kCustomersBy);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.clientSize = QSize(760, 420);
    s.columns = {gridColumn(u"codcli"_s, u"Código"_s, 60),
                 gridColumn(u"cliente"_s, u"Cliente"_s, 220),
                 gridColumn(u"fantasia"_s, u"Fantasia"_s, 160),
                 gridColumn(u"cidade"_s, u"Cidade"_s, 120),
                 gridColumn(u"bairro"_s, u"Bairro"_s, 110),
                 gridColumn(u"uf"_s, u"UF"_s, 30)};
    s.pickField = u"codcli"_s;
    // The constructor calls search() itself once the filter's buttons are there, because
    // bindSearch reads them.
    s.searchAtCreation = false;
    return s;
}

} // namespace

// Fills what the searches have in common; the caller still sets the shown table and key, the
// columns and the pick field. The statement is read as Latin-1, so it should stay plain ASCII: an
// accented letter from a UTF-8 source would turn into two characters.
SearchDialog::Setup searchSetup(const char *objectName, const QString &caption, const QString &prompt,
                                const char *sql)
{
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = caption;
    s.prompt = prompt;
    s.editName = u"Edit1"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair"_s;
    s.queryName = u"Query1"_s;
    s.sql = QString::fromLatin1(sql);
    return s;
}

TfrmProcClienteAvulso::TfrmProcClienteAvulso(QWidget *owner) : SearchDialog(owner, customerSetup())
{
    Edit1 = searchEdit;
    FormCreate();
}

TfrmProcContaGerencial::TfrmProcContaGerencial(QWidget *owner) : SearchDialog(owner, accountSetup())
{
    Edit1 = searchEdit;
    FormCreate();
}

// The order matters: the radio group is built first, since search() leads to bindSearch, which
// dereferences rbFantasia and rbCidade.
TfrmProcCli2::TfrmProcCli2(QWidget *owner) : SearchDialog(owner, customerBySetup())
{
    Edit1 = searchEdit;
    QGroupBox *group = choiceGroup(Panel2, "RadioGroup1", u"Filtro:"_s,
                                   {{&rbRazao, "rbRazao", u"Razão Social"_s},
                                    {&rbFantasia, "rbFantasia", u"Fantasia"_s},
                                    {&rbCidade, "rbCidade", u"Cidade"_s}},
                                   0, [this] { RadioGroup1Click(); });
    // Above the list: the header keeps the prompt, the text and the way out.
    if (auto *body = qobject_cast<QVBoxLayout *>(Panel2->layout()))
        body->insertWidget(0, group, 0, Qt::AlignLeft);
    FormCreate();
    search();
}

// An empty edit emits no change when cleared, so that case has to search directly. Otherwise the
// text typed for the former filter is dropped, and its change signal does the search.
void TfrmProcCli2::RadioGroup1Click()
{
    // Clearing the text reads the list again under the new filter.
    if (Edit1->text().isEmpty())
        search();
    else
        Edit1->clear();
}

void TfrmProcCli2::bindSearch(const QString &text)
{
    SearchDialog::bindSearch(text);
    // The number has to match the CASE in kCustomersBy: with Cidade checked, 2 makes both the
    // filter and the order use cidade, while 0 falls to the ELSE and uses cliente.
    query()->bind(u"coluna"_s, rbFantasia->isChecked() ? 1 : rbCidade->isChecked() ? 2 : 0);
}

TARVELO_REGISTER_WINDOW(TfrmProcClienteAvulso)
TARVELO_REGISTER_WINDOW(TfrmProcContaGerencial)
TARVELO_REGISTER_WINDOW(TfrmProcCli2)
