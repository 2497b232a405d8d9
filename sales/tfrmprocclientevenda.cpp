/*
 * A customer search whose searched column is chosen in a combo box. setup() describes the dialog
 * with a statement on the first column, and the constructor fills the combo from kFilters, so an
 * index in the combo is also an index into that table. A change of the choice calls search(),
 * which rewrites the statement for the current index before the base class searches.
 */
#include "sales/tfrmprocclientevenda.h"

#include "app/windownames.h"
#include "platform/data/query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// %1 is a column of kFilters, never typed text.
constexpr auto kCustomers = R"(
select *
from cadcliente
where %1 like :texto
order by %1
limit 100)";

// The "FILTRO" choices and the column each searches.
const std::pair<const char16_t *, const char *> kFilters[] = {
    {u"CLIENTE", "cliente"},
    {u"FANTASIA", "fantasia"},
    {u"CPF", "cpf"},
    {u"CNPJ", "cnpj"},
};

// The column is written into the text because a bound parameter can stand for a value, not for a
// column. One arg() call fills both %1, in the where and in the order by. filter must be a valid
// index of kFilters.
QString customersBy(int filter)
{
    return QString::fromLatin1(kCustomers).arg(QLatin1String(kFilters[filter].second));
}

SearchDialog::Setup setup()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcClienteVenda");
    s.caption = QStringLiteral("Procura de Clientes");
    s.clientSize = QSize(1000, 460);
    s.prompt = QStringLiteral("DIGITE O NOME DO CLIENTE");
    s.editName = QStringLiteral("Edit1");
    s.exitName = QStringLiteral("btnSair");
    s.queryName = QStringLiteral("qryLista");
    s.sql = customersBy(0);
    s.match = SearchDialog::Match::Contains;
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

TfrmProcClienteVenda::TfrmProcClienteVenda(QWidget *owner) : SalesSearch(owner, setup())
{
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const auto &[caption, column] : kFilters)
        ComboBox1->addItem(QString::fromUtf16(caption));
    fieldRow()->addSpacing(12);
    fieldRow()->addWidget(new QLabel(QStringLiteral("FILTRO"), Panel2));
    fieldRow()->addWidget(ComboBox1);
    // Connected after the items are added: the first addItem moves the index from -1 to 0, which
    // would otherwise start a search during construction.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { platform::guarded([this] { search(); }); });
    FormCreate();
}

void TfrmProcClienteVenda::search()
{
    // With nothing chosen currentIndex() is -1; max makes it 0, the cliente column.
    query()->setSql(customersBy(std::max(0, ComboBox1->currentIndex())));
    SalesSearch::search();
}

TARVELO_REGISTER_WINDOW(TfrmProcClienteVenda)
