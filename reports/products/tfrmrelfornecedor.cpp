/*
 * Lists the suppliers in a grid, filtered by state, and prints the rows of that list. The
 * constructor builds the window, wires the buttons and the filter, then loads the list once; after
 * that a click on the filter runs kSuppliers again with another condition. Screen and paper share
 * one query, qryFornecedor: report() sets up only the title and layout, and btnImprimirClick()
 * joins them to the rows loaded at that moment, so the printout follows the chosen filter.
 */
#include "reports/products/tfrmrelfornecedor.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// %1: the state's condition, or nothing. A supplier without a state is
// neither active nor inactive.
constexpr auto kSuppliers = R"sql(
select codfornec, fornecedor, fantasia, endereco, bairro, uf, cidade, cep, cgc, ie, cpf, tel1, tel2, tel3,
       contato, telcontato, prazoentrega, dtulcompra, dtultrecebimento, ativo
from cadfornec
%1
order by fornecedor, codfornec
)sql";

} // namespace

TfrmRelFornecedor::TfrmRelFornecedor(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Fornecedores"_s);
    qryFornecedor = dataset(u"qryFornecedor"_s);
    qryFornecedor->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    rgFiltros = new RadioGroup("rgFiltros", u"Filtros:"_s, {u"Ativos"_s, u"Inativos"_s, u"Todos"_s}, 3, Panel1);
    headerLayout()->addWidget(rgFiltros);
    headerLayout()->addStretch(1);
    // The field names are those selected by kSuppliers, and report() uses the same ones, so
    // renaming a field touches all three places.
    DBGrid1 = addGrid(
        u"DBGrid1"_s, qryFornecedor,
        {gridColumn(u"codfornec"_s, u"Código"_s, 60), gridColumn(u"fornecedor"_s, u"Fornecedor"_s, 220),
         gridColumn(u"fantasia"_s, u"Fantasia"_s, 160), gridColumn(u"endereco"_s, u"Endereço"_s, 200),
         gridColumn(u"bairro"_s, u"Bairro"_s, 120), gridColumn(u"uf"_s, u"UF"_s, 30),
         gridColumn(u"cidade"_s, u"Cidade"_s, 140), gridColumn(u"cep"_s, u"Cep"_s, 80),
         gridColumn(u"cgc"_s, u"CNPJ"_s, 130), gridColumn(u"ie"_s, u"IE"_s, 100), gridColumn(u"cpf"_s, u"CPF"_s, 110),
         gridColumn(u"tel1"_s, u"Tel1"_s, 100), gridColumn(u"tel2"_s, u"Tel2"_s, 100),
         gridColumn(u"tel3"_s, u"Tel3"_s, 100), gridColumn(u"contato"_s, u"Contato"_s, 120),
         gridColumn(u"telcontato"_s, u"Tel. Contato"_s, 100), gridColumn(u"prazoentrega"_s, u"Prazo Entrega"_s, 90),
         gridColumn(u"dtulcompra"_s, u"Ult. Compra"_s, 90),
         gridColumn(u"dtultrecebimento"_s, u"Ult. Recebimento"_s, 110), gridColumn(u"ativo"_s, u"Ativo"_s, 50)});
    setClientSize(900, 540);

    onClick(btnSair, [this] { close(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    connect(rgFiltros, &RadioGroup::itemClicked, this, [this] { guarded([this] { rgFiltrosClick(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    rgFiltros->setItemIndex(2);
    rgFiltrosClick();
}

void TfrmRelFornecedor::rgFiltrosClick()
{
    switch (rgFiltros->itemIndex()) {
    case 0:
        reopen(qryFornecedor, QString::fromUtf8(kSuppliers).arg(u"where ativo = 'S'"_s));
        break;
    case 1:
        reopen(qryFornecedor, QString::fromUtf8(kSuppliers).arg(u"where ativo = 'N'"_s));
        break;
    default:
        reopen(qryFornecedor, QString::fromUtf8(kSuppliers).arg(QString()));
        break;
    }
}

GraphicReport TfrmRelFornecedor::report() const
{
    GraphicReport rv;
    rv.title = u"Relação de Fornecedores"_s;
    rv.headerRight = {u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s};
    // The codes, documents, postal code and phones are numbers: never
    // shortened, each as wide as its longest.
    const auto line = [](QList<std::tuple<QString, QString, double>> cells) {
        // A field named here prints as a Number whatever its type in the database; the others,
        // such as fornecedor, are treated by their value.
        static const QStringList numbers{u"codfornec"_s, u"cep"_s, u"cgc"_s, u"ie"_s, u"cpf"_s,
                                         u"telcontato"_s, u"tel1"_s, u"tel2"_s, u"tel3"_s};
        QList<ReportColumn> columns;
        for (const auto &[caption, field, width] : cells)
            columns.append({caption, field, {}, Qt::AlignLeft, width, {}, false,
                            numbers.contains(field) ? ReportValue::Number : ReportValue::ByValue});
        return columns;
    };
    // One supplier fills a block of five lines instead of one table row. The widths in each line
    // add up to 100, for example 14 + 50 + 36 in the first, so widening a cell means narrowing a
    // neighbour. The state has no caption because it follows the city.
    rv.moreLines = {
        line({{u"Código:"_s, u"codfornec"_s, 14}, {u"Razão Social:"_s, u"fornecedor"_s, 50},
              {u"Fantasia:"_s, u"fantasia"_s, 36}}),
        line({{u"Endereço:"_s, u"endereco"_s, 50}, {u"Bairro:"_s, u"bairro"_s, 25}, {u"Cep:"_s, u"cep"_s, 25}}),
        line({{u"Cidade:"_s, u"cidade"_s, 40}, {u""_s, u"uf"_s, 10}, {u"CNPJ:"_s, u"cgc"_s, 25}, {u"CGF:"_s, u"ie"_s, 25}}),
        line({{u"CPF:"_s, u"cpf"_s, 25}, {u"Contato:"_s, u"contato"_s, 40}, {u"Tel. Contato:"_s, u"telcontato"_s, 35}}),
        line({{u"Telefone 1:"_s, u"tel1"_s, 30}, {u"Telefone 2:"_s, u"tel2"_s, 30}, {u"Telefone 3:"_s, u"tel3"_s, 30},
              {u"Ativo:"_s, u"ativo"_s, 10}}),
    };
    rv.rowRule = true;
    return rv;
}

void TfrmRelFornecedor::btnImprimirClick()
{
    GraphicReport rv = report();
    // The report keeps only a pointer to these rows, so they must be declared outside the report
    // and live until the preview call is done.
    const QueryRows rows(*qryFornecedor);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelFornecedor)
