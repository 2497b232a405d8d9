/*
 * Two customer searches share one class and differ in name, prompt and caption case. The filter
 * box chooses a column of kFilters, and search() rebuilds the statement for that column before the
 * base class runs it. A change of filter searches again at once with the text already typed.
 */
#include "sales/searches/tfrmprocclientevenda.h"

#include "app/windownames.h"
#include "platform/data/query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// %1 is a column of kFilters, never typed text. The text is looked for in
// the column's own index, which is read in order; only the rows found are
// read whole (read in the index's order, a rare text read every row).
constexpr auto kCustomers = R"(
select cadcliente.*
from (select codcli
      from cadcliente
      where %1 like :texto
      order by %1
      limit 100) found
join cadcliente on cadcliente.codcli = found.codcli
order by cadcliente.%1)";

// The "FILTRO" choices and the column each searches.
const std::pair<const char16_t *, const char *> kFilters[] = {
    {u"CLIENTE", "cliente"},
    {u"FANTASIA", "fantasia"},
    {u"CPF", "cpf"},
    {u"CNPJ", "cnpj"},
};

// The filter is an index into kFilters and is not checked here, so it must be from 0 to 3. arg()
// replaces each %1 at once: filter 2 searches cpf, sorts the inner select by cpf, and sorts the
// joined rows by cadcliente.cpf, as a join does not keep the inner order.
QString customersBy(int filter)
{
    return QString::fromLatin1(kCustomers).arg(QLatin1String(kFilters[filter].second));
}

// The customer list's captions: the sales order screen's in capitals, the
// product sales form's as titles.
SearchDialog::Setup setup(const char *objectName, const char *prompt, bool capitals)
{
    // With capitals set, "Código" becomes "CÓDIGO"; UF, CNPJ and CPF are capitals either way and
    // skip this step.
    const auto caption = [capitals](const char16_t *title) {
        const QString text = QString::fromUtf16(title);
        return capitals ? text.toUpper() : text;
    };
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(objectName);
    s.caption = QStringLiteral("Procura de Clientes");
    s.clientSize = QSize(1000, 460);
    s.prompt = QString::fromLatin1(prompt);
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.queryName = QStringLiteral("qryLista");
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    // Column 0 is also the box's first entry, so the first statement agrees with what the box
    // shows.
    s.sql = customersBy(0);
    s.match = SearchDialog::Match::Contains;
    s.columns = {gridColumn(QStringLiteral("codcli"), caption(u"Código"), 60),
                 gridColumn(QStringLiteral("cliente"), caption(u"Cliente"), 220),
                 gridColumn(QStringLiteral("fantasia"), caption(u"Fantasia"), 140),
                 gridColumn(QStringLiteral("endereco"), caption(u"Endereço"), 160),
                 gridColumn(QStringLiteral("cidade"), caption(u"Cidade"), 100),
                 gridColumn(QStringLiteral("uf"), QStringLiteral("UF"), 30),
                 gridColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ"), 130),
                 gridColumn(QStringLiteral("cpf"), QStringLiteral("CPF"), 110)};
    s.pickField = QStringLiteral("codcli");
    return s;
}

} // namespace

TfrmProcClienteVenda::TfrmProcClienteVenda(QWidget *owner)
    : TfrmProcClienteVenda(owner, setup("frmProcClienteVenda", "DIGITE O NOME DO CLIENTE", true))
{
}

TfrmProcClienteVenda::TfrmProcClienteVenda(QWidget *owner, Setup setup) : SalesSearch(owner, std::move(setup))
{
    // The box must exist before FormCreate, because search() reads its index.
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The entries follow the order of kFilters, which lets the box's index serve as the filter.
    // They are added before the signal is connected, as the first one moves the index from -1 to 0
    // and would start a search.
    for (const auto &[caption, column] : kFilters)
        ComboBox1->addItem(QString::fromUtf16(caption));
    fieldRow()->addSpacing(12);
    fieldRow()->addWidget(new QLabel(QStringLiteral("FILTRO"), Panel2));
    fieldRow()->addWidget(ComboBox1);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { platform::guarded([this] { search(); }); });
    FormCreate();
}

void TfrmProcClienteVenda::search()
{
    // The statement is replaced before the base search uses it; an index of -1, meaning no choice,
    // falls back to the customer name.
    query()->setSql(customersBy(std::max(0, ComboBox1->currentIndex())));
    SalesSearch::search();
}

TARVELO_REGISTER_WINDOW(TfrmProcClienteVenda)

TfrmProcCliente::TfrmProcCliente(QWidget *owner)
    : TfrmProcClienteVenda(owner, setup("frmProcCliente", "DIGITE O CLIENTE DESEJADO", false))
{
}

// This window inherits the filter box and search() unchanged; only the setup passed by its
// constructor is its own.
TARVELO_REGISTER_WINDOW(TfrmProcCliente)
