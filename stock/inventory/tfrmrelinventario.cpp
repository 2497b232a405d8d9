/*
 * Prepares counting sheets: the products of one department, section by section, with an empty
 * column for the counted quantity. The department box and the two radio groups are the whole
 * input; any choice in them runs search, which rebuilds the product query for the grid and reads
 * the section totals for the same department. Printing runs search once more, takes the layout
 * from report and joins the two for the preview.
 */
#include "stock/inventory/tfrmrelinventario.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/print/graphicreport.h"
#include "platform/print/printdata.h"
#include "platform/radiogroup.h"

#include <QComboBox>
#include <QPushButton>

namespace {

constexpr auto kDepartments = "select coddepto, departamento from caddepartamento order by departamento";

// %1 the stock condition, %2 the out-of-line condition.
constexpr auto kProducts = R"(
select cadprod.codprod, cadprod.descricao, cadprod.qtestoque, caddepartamento.coddepto,
       caddepartamento.departamento, cadsecao.codsecao, cadsecao.secao
from cadprod
join cadsecao on cadsecao.codsecao = cadprod.codsecao
join caddepartamento on caddepartamento.coddepto = cadsecao.coddepto
where cadsecao.coddepto = :coddepto%1%2
order by cadsecao.secao, cadprod.descricao)";

// The totals do not follow the two radio groups: a section with 10 products of which 4 have stock
// counts 10 here, while the grid lists 4.
constexpr auto kSections = R"(
select cadsecao.codsecao, cadsecao.secao, count(*) quantidade
from cadsecao
join cadprod on cadprod.codsecao = cadsecao.codsecao
where cadsecao.coddepto = :coddepto
group by cadsecao.codsecao, cadsecao.secao
having count(*) > 0
order by cadsecao.secao)";

} // namespace

TfrmRelInventario::TfrmRelInventario(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelInventario"));
    setWindowTitle(QStringLiteral("Relação de Inventário"));
    qryDepartamentos = dataset(QStringLiteral("qryDepartamentos"), QString::fromLatin1(kDepartments));
    qryDepartamentos->setShownRows(QStringLiteral("caddepartamento"), QStringLiteral("coddepto"));
    // Made without SQL, because search composes the text from the choices before each opening.
    qryProdutos = dataset(QStringLiteral("qryProdutos"));
    qryProdutos->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qrySecoes = dataset(QStringLiteral("qrySecoes"), QString::fromLatin1(kSections));
    qrySecoes->setShowsNoRows(QStringLiteral("totais por grupo"));
    btnImprimir = HeaderButton("btnImprimir", QStringLiteral("Imprimir"), 5);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    cbDepartamento = new QComboBox(this);
    cbDepartamento->setObjectName(QStringLiteral("cbDepartamento"));
    cbDepartamento->setMinimumWidth(280);
    rgEstoque = new platform::RadioGroup("rgEstoque", QStringLiteral("Somente itens com estoque?"),
                                         {QStringLiteral("Sim"), QStringLiteral("Não")}, 2, this);
    // The window starts with products that have stock and, by the index 1 set below, without those
    // out of line. Both are set before the signals are connected, so neither starts a search.
    rgEstoque->setItemIndex(0);
    rgForaLinha = new platform::RadioGroup("rgForaLinha", QStringLiteral("Incluir intens fora de linha?"),
                                           {QStringLiteral("Sim"), QStringLiteral("Não")}, 2, this);
    rgForaLinha->setItemIndex(1);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryProdutos, {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                                      gridColumn(QStringLiteral("descricao"), QStringLiteral("Produto"), 320),
                                      gridColumn(QStringLiteral("qtestoque"), QStringLiteral("Estoque"), 80),
                                      gridColumn(QStringLiteral("secao"), QStringLiteral("Seção"), 180)});

    setClientSize(820, 520);
    LayOutHeaderButtons({btnImprimir, btnSair});
    using namespace layout;
    VBox{u"Selecione o Departamento dos produtos desejados:", HBox{cbDepartamento, rgEstoque, rgForaLinha, Stretch{}},
         DBGrid1}
        .attachTo(Panel2);

    qryDepartamentos->Open();
    // The code travels as the item's data and the name is only what is shown; search reads the
    // data, so two departments of the same name remain distinct.
    for (qryDepartamentos->First(); !qryDepartamentos->Eof(); qryDepartamentos->Next())
        cbDepartamento->addItem(qryDepartamentos->FieldByName(QStringLiteral("departamento")).AsString(),
                                qryDepartamentos->FieldByName(QStringLiteral("coddepto")).value());

    onClick(btnImprimir, &TfrmRelInventario::btnImprimirClick);
    onClick(btnSair, [this] { close(); });
    // The activated signal comes only from a choice of the user, so the first listing needs the
    // call to search at the end.
    connect(cbDepartamento, &QComboBox::activated, this, [this] { platform::guarded([this] { search(); }); });
    for (platform::RadioGroup *group : {rgEstoque, rgForaLinha})
        connect(group, &platform::RadioGroup::itemClicked, this, [this] { platform::guarded([this] { search(); }); });
    search();
}

void TfrmRelInventario::search()
{
    // With no department in the box its data is invalid, and 0 is bound in its place so that the
    // parameter still has a value.
    const QVariant coddepto = cbDepartamento->currentData().isValid() ? cbDepartamento->currentData() : QVariant(0);
    // The index follows the order of the choices: 0, "Sim", adds the stock condition and 1 adds
    // nothing. The line break at the start keeps "and" apart from ":coddepto", which it follows
    // directly in the text.
    const QString withStock = rgEstoque->itemIndex() == 0 ? QStringLiteral("\n  and cadprod.qtestoque > 0") : QString();
    // Here the condition goes with "Não", index 1: including the products out of line means
    // leaving it out.
    const QString inLine = rgForaLinha->itemIndex() == 1 ? QStringLiteral("\n  and cadprod.foradelinha = 'N'") : QString();
    qryProdutos->Close();
    // Only these two fixed conditions are put into the text; the department goes in as a bound
    // parameter.
    qryProdutos->setSql(QString::fromLatin1(kProducts).arg(withStock, inLine));
    qryProdutos->bind(QStringLiteral("coddepto"), coddepto);
    qryProdutos->Open();
    qrySecoes->Close();
    qrySecoes->bind(QStringLiteral("coddepto"), coddepto);
    qrySecoes->Open();
}

// Gives the layout alone; the caller must set rows before showing it.
platform::GraphicReport TfrmRelInventario::report() const
{
    platform::GraphicReport rv;
    rv.title = QStringLiteral("Relação de Inventário");
    // The inner quotes belong to the expressions, which join fixed texts to values of the report.
    rv.headerRight = {platform::ReportText(QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages")),
                      platform::ReportText(QStringLiteral("'Impresso em: '+Report.DateShort"))};
    rv.columns = {{QStringLiteral("Código"), QStringLiteral("codprod"), {}, Qt::AlignLeft, 10},
                  {QStringLiteral("Produto"), QStringLiteral("descricao"), {}, Qt::AlignLeft, 50},
                  // Left empty: the counted quantity is written here by hand.
                  {QStringLiteral("Qtde."), {}, {}, Qt::AlignRight, 14,
                   [](const platform::ReportRows &, int) { return QVariant(QString()); }}};
    rv.rowRule = true;
    // Grouping by section relies on kProducts ordering by secao first, which keeps the rows of one
    // section together.
    rv.group = platform::ReportGroup{QStringLiteral("secao"), QStringLiteral("Seção:"), {}};
    return rv;
}

void TfrmRelInventario::btnImprimirClick()
{
    // Read again, so that the sheets have the stock of this moment and not that of the last
    // choice.
    search();
    platform::GraphicReport rv = report();
    // The report keeps a pointer to rows, which therefore must live until preview returns.
    platform::QueryRows rows(*qryProdutos);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelInventario)
