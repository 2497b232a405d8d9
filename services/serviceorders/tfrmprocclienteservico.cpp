/*
 * Looks customers up by one column at a time, chosen in a filter box. The box's position is an
 * index into the column list, search() writes that column into the statement, and the base search
 * takes it from there. setup() is evaluated before the box exists, so the constructor runs the
 * first search itself once the box is filled.
 */
#include "services/serviceorders/tfrmprocclienteservico.h"

#include "app/windownames.h"
#include "platform/application.h"
#include "platform/data/query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// %1 is the column of the filter chosen from the list below, never typed text.
constexpr auto kCustomers = R"(
select *
from cadcliente
where %1 like :texto
order by %1
limit 100)";

// Same order as the entries added to cbxFiltro: position is the only link between the two lists.
// An entry added to or moved in just one of them would search another column than the one shown.
const char *const kColumns[] = {"cliente", "fantasia", "cpf", "cnpj"};

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcClienteServico");
    s.caption = QStringLiteral("Procura Cliente");
    s.clientSize = QSize(1000, 460);
    s.prompt = QStringLiteral("DIGITE O NOME DO CLIENTE");
    s.queryName = QStringLiteral("qryLista");
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.sql = QString::fromLatin1(kCustomers).arg(QLatin1String(kColumns[0]));
    s.match = SearchDialog::Match::Contains;
    s.searchOnEnter = true;
    s.enterStaysInEdit = true; // a row is chosen in the grid
    s.searchAtCreation = false; // the filter's list comes first
    s.columns = {gridColumn(QStringLiteral("codcli"), QStringLiteral("CÓDIGO"), 60),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("CLIENTE"), 220),
                 gridColumn(QStringLiteral("fantasia"), QStringLiteral("FANTASIA"), 140),
                 gridColumn(QStringLiteral("endereco"), QStringLiteral("ENDEREÇO"), 160),
                 gridColumn(QStringLiteral("cidade"), QStringLiteral("CIDADE"), 100),
                 gridColumn(QStringLiteral("uf"), QStringLiteral("UF"), 30),
                 gridColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), 130),
                 gridColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 110)};
    s.pickField = QStringLiteral("codcli");
    return s;
}

} // namespace

TfrmProcClienteServico::TfrmProcClienteServico(QWidget *owner) : QuoteSearch(owner, setup())
{
    cbxFiltro = new QComboBox(Panel2);
    cbxFiltro->setObjectName(QStringLiteral("cbxFiltro"));
    cbxFiltro->addItems({QStringLiteral("CLIENTE"), QStringLiteral("FANTASIA"), QStringLiteral("CPF"),
                         QStringLiteral("CNPJ")});
    fieldRow()->addWidget(new QLabel(QStringLiteral("[ENTER]"), Panel2));
    fieldRow()->addWidget(new QLabel(QStringLiteral("FILTRO"), Panel2));
    fieldRow()->addWidget(cbxFiltro);
    // activated is emitted when the user chooses an entry, even the one already shown, so choosing
    // it again repeats the search.
    connect(cbxFiltro, &QComboBox::activated, this,
            [this] { platform::guarded([this] { search(); }); });
    FormCreate();
    search();
}

void TfrmProcClienteServico::search()
{
    // currentIndex() is -1 when no entry is current, which would read before the array, so it
    // falls back to 0, the customer's name. With CPF chosen, index 2 gives cpf, and arg() fills
    // both places of %1: the list is filtered and sorted by cpf.
    const int filter = std::max(0, cbxFiltro->currentIndex());
    query()->setSql(QString::fromLatin1(kCustomers).arg(QLatin1String(kColumns[filter])));
    QuoteSearch::search();
}

TARVELO_REGISTER_WINDOW(TfrmProcClienteServico)
