/*
 * Lists invoice lines, incoming and outgoing, for a period and optionally for one product, and
 * prints them with totals. extract::statement() turns a Search into one SQL text with its values;
 * the window fills that Search from its widgets and loads the result into qryExtrato, which feeds
 * both the grid and the printout. A product filter takes effect once Edit1Exit() has found the
 * typed code and set m_haveProduct and m_productName. When the code is not found, a second window
 * searches by description and hands its pick back to the same method.
 */
#include "stock/extract/tfrmextratoprod.h"

#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"
#include "platform/windowregistry.h"
#include "stock/recalculation/stockrecalculation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using platform::Style::Cpi12;
using platform::Style::Cpi17;
using platform::Style::Expanded;

namespace extract {

namespace {

// %1 the product condition, %2 the incoming-type condition.
constexpr auto kEntries = R"(
select nfentradas.numnota nota, cadprod.codprod codprod, cadprod.codfabricante codfabricante,
       cadprod.descricao descricao, nfentradas.dtentrada data, nfentradasitens.qtent qtde,
       cadfornec.fornecedor origem_destino, cadfornec.cgc cnpj, 'S' entrada, nfentradasitens.prcompra preco
from nfentradas
join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
join cadfornec on cadfornec.codfornec = nfentradas.codfornec
join cadprod on cadprod.codprod = nfentradasitens.codprod
where nfentradas.tipo like '%A%'%1%2
  and nfentradas.QtItens is not null
  and nfentradas.dtentrada between :d1 and :d2)";

// %1 the product condition, %2 'N' or 'S', %3 the invoice's direction.
constexpr auto kInvoices = R"(
select nfsaidas.numnota nota, cadprod.codprod codprod, cadprod.codfabricante codfabricante,
       cadprod.descricao descricao, nfsaidas.dtemissao data, nfsaidasitens.qtsaida * (-1) qtde,
       cadcliente.cliente origem_destino, ifnull(cadcliente.cpf, cadcliente.cnpj) cnpj, '%2' entrada,
       nfsaidasitens.prvenda preco
from nfsaidas
join nfsaidasitens on nfsaidasitens.numtranssaida = nfsaidas.numtranssaida
join cadcliente on cadcliente.codcli = nfsaidas.codcli
join cadprod on cadprod.codprod = nfsaidasitens.codprod
where nfsaidas.tipo like '%A%'
  and nfsaidas.dtcancel is null
  and nfsaidas.entsai = '%3'
  and nfsaidas.serie is not null%1
  and nfsaidas.dtemissao between :d1 and :d2)";

} // namespace

// Joins three selects: incoming lines flagged 'S', invoices of direction SAIDA flagged 'N' and
// invoices of direction ENTRADA flagged 'S'. The flag comes back as the entrada column, which the
// grid's colours and the printed totals go by. The selects must keep their columns in the same
// order.
std::pair<QString, QVariantMap> statement(const Search &search)
{
    // Stays empty without a product filter, so %1 vanishes from the selects and no :produto is
    // bound.
    QString product;
    QVariantMap values{{QStringLiteral("d1"), search.first}, {QStringLiteral("d2"), search.last}};
    if (search.byProduct) {
        // Indexed by the numeric value of ProductKey, so the order must follow the enum: Barcode
        // is 2 and gives EAN13.
        static const QStringList columns{QStringLiteral("codprod"), QStringLiteral("codfabricante"),
                                         QStringLiteral("EAN13")};
        product = QStringLiteral("\n  and cadprod.%1 = :produto").arg(columns.at(int(search.key)));
        values.insert(QStringLiteral("produto"), search.product);
    }
    // Narrows the like '%A%' of the incoming select to exactly 'A': a tipo of 'AB' passes the
    // first test but not this one.
    const QString simple = search.onlySimpleDelivery ? QStringLiteral("\n  and nfentradas.tipo = 'A'") : QString();
    // union all keeps equal lines; a plain union would merge two identical items of an invoice
    // into one and change the totals. The order by stands after the last select, so it sorts the
    // joined result by the column names of the first.
    const QString sql = QString::fromLatin1(kEntries).arg(product, simple) + QStringLiteral("\nunion all")
                        + QString::fromLatin1(kInvoices).arg(product, QStringLiteral("N"), QStringLiteral("SAIDA"))
                        + QStringLiteral("\nunion all")
                        + QString::fromLatin1(kInvoices).arg(product, QStringLiteral("S"), QStringLiteral("ENTRADA"))
                        + QStringLiteral("\norder by data, nota");
    return {sql, values};
}

} // namespace extract

namespace {

// A sum over no rows is null, and ifnull turns that into 0. Several counts within the dates add
// up; those whose atualizado is not 'S' are left out.
constexpr auto kOpeningCount = R"(
select ifnull(sum(inventarioitens.qt), 0)
from inventarioitens
join inventario on inventario.codinvent = inventarioitens.codinvent
where inventarioitens.codprod = :codprod
  and inventario.dtinvent between :d1 and :d2
  and inventario.atualizado = 'S')";

// Indexed by the position in rgFiltros. The radio captions, ProductKey and the list in
// extract::statement() must keep this order too, or lookup and search would go by different codes.
const QStringList kProductColumns{QStringLiteral("codprod"), QStringLiteral("codfabricante"),
                                  QStringLiteral("ean13")};

} // namespace

TfrmExtratoProd::TfrmExtratoProd(QWidget *owner) : ReportWindow(owner)
{
    setObjectName(QStringLiteral("frmExtratoProd"));
    setWindowTitle(QStringLiteral("Extrato de Produtos"));
    setClientSize(1040, 580);
    qryExtrato = dataset(QStringLiteral("qryExtrato"));
    qryExtrato->setShowsNoRows(QStringLiteral("linhas de várias tabelas unidas"));
    qryProduto = dataset(QStringLiteral("qryProduto"));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));

    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnRecalcular = addButton(QStringLiteral("btnRecalcular"), QStringLiteral("Recalcular Estoque"));
    std::tie(dtInicial, dtFinal) =
        addPeriod(QStringLiteral("dtInicial"), QStringLiteral("dtFinal"), PeriodDefault::Last30Days);
    headerLayout()->addStretch(1);

    chkProduto = new QCheckBox(QStringLiteral("Filtar por Produto"), Panel2);
    chkProduto->setObjectName(QStringLiteral("chkProduto"));
    rgFiltros = new platform::RadioGroup(
        "rgFiltros", QStringLiteral("Filtros:"),
        {QStringLiteral("Cód. Interno"), QStringLiteral("Cód. Fabricante"), QStringLiteral("Cód. Barras")}, 3,
        Panel2);
    Edit1 = new QLineEdit(QStringLiteral("0"), Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(140);
    setCharCase(Edit1, CharCase::Upper);
    chkSimplesRemessa = new QCheckBox(QStringLiteral("Somente Simples Remessa"), Panel2);
    chkSimplesRemessa->setObjectName(QStringLiteral("chkSimplesRemessa"));
    lblProduto = new QLabel(Panel2);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblProduto->setMinimumWidth(260);
    Gauge1 = new QProgressBar(Panel2);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->hide();

    auto *row = new QHBoxLayout;
    auto *product = new QVBoxLayout;
    product->addWidget(chkProduto);
    product->addWidget(Edit1);
    row->addWidget(rgFiltros);
    row->addLayout(product);
    row->addWidget(lblProduto);
    row->addWidget(chkSimplesRemessa);
    row->addStretch(1);
    bodyLayout()->insertLayout(0, row);
    bodyLayout()->insertWidget(1, Gauge1);

    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryExtrato,
                      {gridColumn(QStringLiteral("data"), QStringLiteral("Data"), 80),
                       gridColumn(QStringLiteral("nota"), QStringLiteral("Nota"), 70),
                       gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 60),
                       gridColumn(QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante"), 100),
                       gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 240),
                       gridColumn(QStringLiteral("qtde"), QStringLiteral("Qtde"), 60),
                       gridColumn(QStringLiteral("preco"), QStringLiteral("Pr. Unitário"), 80,
                                  QStringLiteral("##,##0.00")),
                       gridColumn(QStringLiteral("origem_destino"), QStringLiteral("Origem / Destino"), 200),
                       gridColumn(QStringLiteral("cnpj"), QStringLiteral("CNPJ / CPF"), 130)});
    // Reads entrada from the query although no grid column shows it, so the statement has to keep
    // supplying it.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &query, int) {
        platform::RowStyle style;
        if (query.FieldByName(QStringLiteral("entrada")).AsString() == u"N")
            style.foreground = QBrush(Qt::blue);
        return style;
    };

    onClick(btnSair, [this] { close(); });
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnRecalcular, [this] { btnRecalcularClick(); });
    connect(chkProduto, &QCheckBox::clicked, this, [this] { platform::guarded([this] { chkProdutoClick(); }); });
    connect(chkSimplesRemessa, &QCheckBox::clicked, this,
            [this] { platform::guarded([this] { btnPesquisarClick(); }); });
    auto *steps = new FieldSteps(this);
    steps->paint(Edit1);
    // Leaving the box is what looks the product up; typing alone does not touch m_haveProduct.
    steps->onExit(Edit1, [this] { platform::guarded([this] { Edit1Exit(); }); });

    std::unique_ptr<platform::Query> parameters(ParametersColumns("TipoPesqPedido"));
    parameters->Open();
    // Trimmed and put in capitals first, so 'Fabricante ' also selects position 1; other values,
    // blank included, fall to the internal code at 0.
    const bool manufacturer =
        parameters->FieldByName(QStringLiteral("TipoPesqPedido")).AsString().trimmed().toUpper() == u"FABRICANTE";
    rgFiltros->setItemIndex(manufacturer ? 1 : 0);
    Edit1->setEnabled(false);
    openWithSearch(btnPesquisar);
}

extract::Search TfrmExtratoProd::currentSearch() const
{
    extract::Search search;
    search.first = dtInicial->date();
    search.last = dtFinal->date();
    search.onlySimpleDelivery = chkSimplesRemessa->isChecked();
    search.byProduct = chkProduto->isChecked();
    // A negative index is raised to 0, the internal code, because extract::statement() needs a
    // position from 0 to 2.
    search.key = static_cast<extract::ProductKey>(std::max(rgFiltros->itemIndex(), 0));
    search.product = Edit1->text().trimmed();
    return search;
}

void TfrmExtratoProd::btnPesquisarClick()
{
    const extract::Search search = currentSearch();
    // With the filter ticked but no product found there is nothing to search by, so the rows of
    // the last search stay.
    if (search.byProduct && !m_haveProduct)
        return;
    const auto [sql, values] = extract::statement(search);
    reopen(qryExtrato, sql, values);
}

// Ticking does not search yet: it moves the user into Edit1, and the search comes from
// Edit1Exit(). Unticking searches straight away, without the product condition.
void TfrmExtratoProd::chkProdutoClick()
{
    Edit1->setEnabled(chkProduto->isChecked());
    if (chkProduto->isChecked()) {
        // Qt gives no focus to a disabled widget, so the setEnabled() above has to come first.
        Edit1->setFocus();
        return;
    }
    btnPesquisarClick();
}

// Looks the typed code up in cadprod. A hit goes on to the search; a miss opens the product
// search, whose callback runs this method again, so a pick passes through the same lookup as a
// typed code.
void TfrmExtratoProd::Edit1Exit()
{
    if (Edit1->text().trimmed().isEmpty())
        Edit1->setText(QStringLiteral("0"));
    const QString column = kProductColumns.value(std::max(rgFiltros->itemIndex(), 0));
    reopen(qryProduto, QStringLiteral("select * from cadprod where %1 = :codigo").arg(column),
           {{QStringLiteral("codigo"), Edit1->text().trimmed()}});
    // Set before the name is read, because an empty result has no descricao; on a miss the name
    // and the label are cleared.
    m_haveProduct = !qryProduto->IsEmpty();
    m_productName = m_haveProduct ? qryProduto->FieldByName(QStringLiteral("descricao")).AsString() : QString();
    lblProduto->setText(m_productName);
    if (!m_haveProduct) {
        // The pick is the product's code; the box takes the code the filter names.
        SearchTarget target;
        target.field = Edit1;
        // With the barcode filter and a pick of codprod 15, this reads ean13 of product 15 and
        // puts it into Edit1. column is captured by value, so the callback does not depend on a
        // local of this method.
        target.fill = [this, column](const QVariant &codprod) {
            const auto picked = platform::sql::rows(
                QStringLiteral("select %1 from cadprod where codprod = :codprod").arg(column), {{"codprod", codprod}});
            if (picked->IsEmpty())
                return false;
            Edit1->setText(picked->fieldAt(0).AsString());
            return true;
        };
        target.after = [this] { Edit1Exit(); };
        platform::OpenWindowWith(windows::TfrmProcProdExt, this, target);
        return;
    }
    btnPesquisarClick();
}

// Yes to the backup opens that window and ends here, so the recalculation has to be started again
// afterwards; No goes straight on to the rebuild.
void TfrmExtratoProd::btnRecalcularClick()
{
    if (!platform::Ask(this, QStringLiteral("Deseja recalcular todos os estoques?"), platform::titles::Atencao))
        return;
    if (platform::Ask(this,
                      QStringLiteral("É aconselhável se fazer um BACKUP antes de prosseguir. Deseja fazer um BACKUP "
                                     "antes? "),
                      platform::titles::Atencao)) {
        platform::OpenWindowModal(windows::TfrmBackup, this);
        return;
    }
    // With minimum and maximum both 0, QProgressBar shows a busy indicator instead of a
    // percentage.
    Gauge1->setRange(0, 0);
    Gauge1->show();
    // A failure must not leave the gauge showing: it is hidden and the exception passed on, which
    // also skips the success message.
    try {
        recalculation::rebuildFiscal();
    } catch (...) {
        Gauge1->hide();
        throw;
    }
    Gauge1->hide();
    platform::Inform(this, QStringLiteral("Estoque recalculado com sucesso!!!"), platform::titles::Atencao);
}

// Runs the search first, because the period in the heading is read from the date boxes while the
// rows come from qryExtrato.
void TfrmExtratoProd::btnImprimirClick()
{
    btnPesquisarClick();
    platform::PrintProfile profile = MatrixPrintProfile(QStringLiteral("Extrato de Produtos"));
    platform::PrintJob job(profile);
    print(job);
    job.close(this);
}

void TfrmExtratoProd::print(platform::PrintJob &job)
{
    const QString period = QStringLiteral("Período: %1 a %2").arg(dtInicial->typed(), dtFinal->typed());
    // Both are needed: the box may be ticked while the last lookup found nothing, and then there
    // is no name or codprod to print.
    const bool byProduct = chkProduto->isChecked() && m_haveProduct;
    const QString product = QStringLiteral("Produto: ") + (byProduct ? m_productName : QStringLiteral("TODOS"));
    job.onNewPage([&](int) {
        job.centred(2, 45, QStringLiteral("Relatório de Extrato de Produtos"), Expanded);
        job.centred(3, 45, period, Cpi12);
        // Centred on 45 at 12 cpi: 89 letters keep within the page.
        job.field(4, 45, 89, product, Cpi12, platform::Align::Centre);
        job.text(5, 1, QStringLiteral("Data"), Cpi17);
        job.text(5, 10, QStringLiteral("Nota"), Cpi17);
        job.text(5, 20, QStringLiteral("Código"), Cpi17);
        job.text(5, 30, QStringLiteral("Cód. Fabricante"), Cpi17);
        job.text(5, 45, QStringLiteral("Descrição"), Cpi17);
        job.text(5, 80, QStringLiteral("Pr. Unit"), Cpi17);
        job.right(5, 95, QStringLiteral("Qtde"), Cpi17);
        job.text(6, 1, SeparatorLine);
    });
    job.setBody(7, 63);
    job.open();
    job.setLine(7);
    double exits = 0;
    double entries = 0;
    if (qryExtrato->Active()) {
        for (qryExtrato->First(); !qryExtrato->Eof(); qryExtrato->Next()) {
            auto field = [this](const char *name) { return qryExtrato->FieldByName(QString::fromLatin1(name)); };
            const bool exit = field("entrada").AsString() == u"N";
            const QColor colour = exit ? QColor(Qt::red) : QColor(Qt::black);
            // Signed: the invoice selects multiply the quantity by -1, so a sale of 3 arrives as
            // -3, prints as -3 and adds -3 to the exits.
            const double qt = field("qtde").AsFloat();
            (exit ? exits : entries) += qt;
            const int line = job.line();
            job.text(line, 1, field("data").AsDate().toString(QStringLiteral("dd/MM/yyyy")), Cpi17, colour);
            // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
            // text up to the next column, a blank before it; the price up to the
            // quantity's room of ten letters ending at 95.
            job.field(line, 10, 13, field("nota").AsString(), Cpi17, platform::Align::Left, colour);
            // From column 20 to 30 there are ten columns of ten units, 100 in all; 13 letters of
            // seven take 91 and leave room for the blank, while 14 would take 98 and leave none.
            job.field(line, 20, 13, field("codprod").AsString(), Cpi17, platform::Align::Left, colour);
            job.field(line, 30, 20, field("codfabricante").AsString(), Cpi17, platform::Align::Left, colour);
            job.field(line, 45, 40, field("descricao").AsString(), Cpi17, platform::Align::Left, colour);
            // Padded on the left to nine letters so that the decimals line up in a left-aligned
            // field: a price of six letters gets three blanks.
            job.figureText(line, 80, 12,
                           platform::FormatFloat(QStringLiteral("##,##0.00"), field("preco").AsFloat()).rightJustified(9),
                           Cpi17, platform::Align::Left, colour);
            job.figureText(line, 95, 10, platform::FormatFloat(QStringLiteral("0.###"), qt), Cpi17,
                           platform::Align::Right, colour);
            job.advance();
        }
        // The loop ends past the last row, so the cursor goes back to the first for the grid.
        qryExtrato->First();
    }
    // Writes on the current line without moving it, so the calls are separated by nextLine().
    const auto total = [&job](const QString &caption, double value) {
        job.text(job.line(), 1, caption, Cpi12);
        job.figure(job.line(), 20, 77, QStringLiteral("0.###"), value, Cpi12);
    };
    job.nextLine(2);
    total(QStringLiteral("Qt. Saídas..:"), exits);
    job.nextLine();
    total(QStringLiteral("Qt. Entradas:"), entries);
    if (!byProduct)
        return;
    // Taken from the row Edit1Exit() found, because the box may hold a manufacturer's code or a
    // barcode.
    const qint64 codprod = qryProduto->FieldByName(QStringLiteral("codprod")).AsInteger();
    // The count that opened the server's year.
    const int year = platform::ServerClock::today().year();
    job.nextLine();
    // Adds up the counts dated in the previous calendar year: with a server date in 2024, from
    // 01/01/2023 to 31/12/2023, whatever period was searched.
    total(QStringLiteral("Est. Inicial:"),
          platform::sql::value(kOpeningCount, {{"codprod", codprod},
                                               {"d1", QDate(year - 1, 1, 1)},
                                               {"d2", QDate(year - 1, 12, 31)}})
              .toDouble());
    job.nextLine();
    job.advance(0);
    // Read from the table at the time of printing, because the row in qryProduto may be older.
    total(QStringLiteral("Est. Atual  :"),
          platform::sql::value("select quota from cadprod where codprod = :codprod", {{"codprod", codprod}})
              .toDouble());
}

// ---------------------------------------------------------------- search

namespace {

// pickField names the column whose value reaches the fill callback in Edit1Exit(), so it must stay
// codprod, the key that callback looks up. The list is limited to products whose revenda is 'S';
// the lookup of a typed code has no such condition.
SearchDialog::Setup productSearch()
{
    SearchDialog::Setup s;
    s.objectName = QStringLiteral("frmProcProdExt");
    s.caption = QStringLiteral("Procura Produtos");
    s.clientSize = QSize(720, 420);
    s.prompt = QStringLiteral("Descrição:");
    s.editName = QStringLiteral("edtDescricao");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.escCloses = true;
    s.queryName = QStringLiteral("qryProduto");
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.sql = QStringLiteral("select * from cadprod where descricao like :texto and revenda = 'S' order by descricao");
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("ean13"), QStringLiteral("Código"), 110),
                 gridColumn(QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante"), 110),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 320)};
    s.pickField = QStringLiteral("codprod");
    return s;
}

} // namespace

// The base is built before this class, so its setup comes from a function that needs no member of
// the window.
TfrmProcProdExt::TfrmProcProdExt(QWidget *owner) : SearchDialog(owner, productSearch())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmExtratoProd)
TARVELO_REGISTER_WINDOW(TfrmProcProdExt)
