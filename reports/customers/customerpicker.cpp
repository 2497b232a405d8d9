/*
 * Builds a searchable customer grid inside a panel the derived window supplies, and calls that
 * window back when a row is chosen. The constructor only prepares the dataset; createList must run
 * afterwards to set the statement, create the edit and grid, and start the first search. From then
 * on each change of the text closes the query, binds the new prefix and opens it again.
 */
#include "reports/customers/customerpicker.h"

#include "app/charcase.h"
#include "platform/data/query.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Through the index of the names, in its order, a page at a time. %1: further
// columns.
constexpr auto kCustomers = R"sql(
select codcli, cliente%1
from cadcliente
where cliente like :nome
  and (:pagina = 0 or cliente > :apos_cliente or (cliente = :apos_cliente and codcli > :apos_codcli))
order by cliente, codcli
limit :linhas
)sql";

constexpr int kPageRows = 200;

// The customer's columns the lists show, titled in words.
GridColumn titled(const QString &column)
{
    struct Title
    {
        const char16_t *column;
        const char16_t *caption;
        int width;
    };
    static constexpr Title kTitles[] = {
        {u"codcli", u"Código", 70},  {u"cliente", u"Cliente", 300}, {u"endereco", u"Endereço", 260},
        {u"bairro", u"Bairro", 140}, {u"cidade", u"Cidade", 140},   {u"uf", u"UF", 40},
        {u"cpf", u"CPF", 110},       {u"cnpj", u"CNPJ", 130},
    };
    for (const Title &t : kTitles) {
        if (column == QStringView(t.column))
            return gridColumn(column, QString::fromUtf16(t.caption), t.width);
    }
    // A column missing from the table is still shown, under its own name and without a set width.
    return gridColumn(column, column);
}

} // namespace

CustomerPicker::CustomerPicker(QWidget *owner) : ReportWindow(owner)
{
    qryCliente = dataset(u"qryCliente"_s);
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
}

void CustomerPicker::createList(QWidget *parent, const QString &caption, const QStringList &columns)
{
    // The same loop feeds the select list and the grid, so each extra column shown is also
    // fetched; the names go into the statement as they are and must be columns of cadcliente.
    QString more;
    QList<GridColumn> shown{titled(u"codcli"_s), titled(u"cliente"_s)};
    for (const QString &column : columns) {
        more += u", "_s + column;
        shown << titled(column);
    }
    qryCliente->setSql(QString::fromUtf8(kCustomers).arg(more));
    // These keys must match the statement's order by. The code settles equal names: if a page ends
    // on one of two customers called ANA, the next page resumes at the higher code instead of
    // skipping or repeating one.
    qryCliente->setPaging(kPageRows, {u"cliente"_s, u"codcli"_s});
    auto *box = new QVBoxLayout(parent);
    box->setContentsMargins(4, 4, 4, 4);
    box->addWidget(new QLabel(caption, parent));
    edtNome = new QLineEdit(parent);
    edtNome->setObjectName(u"edtNome"_s);
    edtNome->setMinimumWidth(360);
    setCharCase(edtNome, CharCase::Upper);
    box->addWidget(edtNome);
    DBGrid1 = new DBGrid(parent);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryCliente, shown);
    box->addWidget(DBGrid1, 1);
    connect(edtNome, &QLineEdit::textChanged, this, [this] { guarded([this] { edtNomeChange(); }); });
    onRowChosen(DBGrid1, [this] { customerChosen(); });
    // Typing has not happened yet, so the first list is opened by hand.
    edtNomeChange();
}

void CustomerPicker::edtNomeChange()
{
    qryCliente->Close();
    qryCliente->bind(u"nome"_s, likePrefix(edtNome->text()));
    qryCliente->Open();
}
