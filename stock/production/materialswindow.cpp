/*
 * Shows the finished products, unfinished products and raw materials of one production sheet in
 * three tabbed grids, and prints them. The constructor builds the three queries from the SQL that
 * a derived class hands over in Setup; prepare then binds the sheet's code to them and opens them.
 * The grids and the print buttons share these queries: a button tests its query for rows, copies
 * them into plain rows with rowsOf and gives the copy to the printing functions.
 */
#include "stock/production/materialswindow.h"

#include "app/formlayout.h"
#include "app/reportwindow.h"
#include "platform/dialogs.h"
#include "platform/print/printjob.h"
#include "stock/production/materialsprint.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// Walks the same query the grid is bound to, so printing moves its cursor. The query must give all
// four columns, unidade included, even for the finished products, whose grid does not show it.
QList<production::MaterialRow> rowsOf(platform::Query *query)
{
    QList<production::MaterialRow> rows;
    for (query->First(); !query->Eof(); query->Next())
        rows.append({query->FieldByName(u"codigo"_s).AsString(), query->FieldByName(u"descricao"_s).AsString(),
                     query->FieldByName(u"unidade"_s).AsString(), query->FieldByName(u"qt"_s).AsFloat()});
    // The loop ends past the last row; this puts the cursor on the first one, not on the row that
    // was current before printing.
    query->First();
    return rows;
}

} // namespace

MaterialsWindow::MaterialsWindow(QWidget *owner, const Setup &setup) : TfrmModelo(owner), m_setup(setup)
{
    setObjectName(QString::fromLatin1(setup.objectName));
    setWindowTitle(setup.caption);
    setClientSize(700, 480);

    qryProdutoFinal = dataset(u"qryProdutoFinal"_s, setup.finishedSql);
    qryProdutoFinal->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryInacabados = dataset(u"qryInacabados"_s, setup.unfinishedSql);
    qryInacabados->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryMateriaPrima = dataset(u"qryMateriaPrima"_s, setup.rawSql);
    qryMateriaPrima->setShowsNoRows(QStringLiteral("totais por grupo"));
    lblTitulo = label("lblTitulo", u"Relação de Matéria Prima / Produtos Inacabados"_s);
    const QString mask = u",0.000"_s;
    // The mask is captured by reference, so this helper must not outlive the constructor. The unit
    // column goes in before the quantity, which stays last with three decimals.
    const auto grid = [this, &mask](const char *name, platform::Query *query, bool unit) {
        auto *g = new platform::DBGrid(this);
        g->setObjectName(QString::fromLatin1(name));
        QList<platform::GridColumn> columns{gridColumn(u"codigo"_s, u"Código"_s, 80),
                                            gridColumn(u"descricao"_s, u"Descrição"_s, 380)};
        if (unit)
            columns.append(gridColumn(u"unidade"_s, u"UND"_s, 50));
        columns.append(gridColumn(u"qt"_s, u"Quantidade"_s, 100, mask));
        g->setDataset(query, columns);
        return g;
    };
    grdProdutoFinal = grid("grdProdutoFinal", qryProdutoFinal, false);
    grdInacabados = grid("grdInacabados", qryInacabados, true);
    grdMateriaPrima = grid("grdMateriaPrima", qryMateriaPrima, true);
    btnMateriaPrima = HeaderButton("btnMateriaPrima", u"Matéria-Prima"_s, 5);
    btnProdInacabado = HeaderButton("btnProdInacabado", u"Prod. Inacabado"_s, 5);
    btnProdFinal = HeaderButton("btnProdFinal", u"Prod. Final"_s, 5);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);

    LayOutHeaderButtons({btnMateriaPrima, btnProdInacabado, btnProdFinal, btnSair});
    using namespace layout;
    // The pages start as children of the window; addTab below hands them over to the tab widget.
    tsProdutoFinal = new QWidget(this);
    tsInacabados = new QWidget(this);
    tsMateriaPrima = new QWidget(this);
    VBox{grdProdutoFinal}.attachTo(tsProdutoFinal);
    VBox{grdInacabados}.attachTo(tsInacabados);
    VBox{grdMateriaPrima}.attachTo(tsMateriaPrima);
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->addTab(tsProdutoFinal, u"Produto Final"_s);
    PageControl1->addTab(tsInacabados, u"Produtos Inacabados"_s);
    PageControl1->addTab(tsMateriaPrima, u"Matéria-Prima"_s);
    VBox{lblTitulo, PageControl1}.attachTo(Panel2);
    // The first tab added would otherwise be the current one, and that is the finished products.
    PageControl1->setCurrentWidget(tsMateriaPrima);

    onClick(btnMateriaPrima, &MaterialsWindow::btnMateriaPrimaClick);
    onClick(btnProdInacabado, &MaterialsWindow::btnProdInacabadoClick);
    onClick(btnProdFinal, &MaterialsWindow::btnProdFinalClick);
    onClick(btnSair, &MaterialsWindow::btnSairClick);
}

// Each query is closed before its parameter changes, so the window can be given another sheet
// later. All three SQL texts must name :codproducao.
void MaterialsWindow::prepare(const ProductionSheetInHand &sheet)
{
    for (platform::Query *query : {qryProdutoFinal, qryInacabados, qryMateriaPrima}) {
        query->Close();
        query->bind(u"codproducao"_s, sheet.codproducao).Open();
    }
}

void MaterialsWindow::warn(const QString &text)
{
    platform::MessageBox(this, {.text = text, .title = platform::titles::Atencao, .icon = platform::Icon::Warning});
}

// Only the raw materials decide whether there is something to print; the finished products follow
// in the same document and their list may be empty.
void MaterialsWindow::btnMateriaPrimaClick()
{
    if (qryMateriaPrima->IsEmpty()) {
        warn(u"Não Matéria-Prima para este produto"_s);
        return;
    }
    // The job is created after the empty check, so a refused print starts no document.
    platform::PrintJob job(MatrixPrintProfile(windowTitle()));
    production::printRawMaterials(job, rowsOf(qryMateriaPrima), rowsOf(qryProdutoFinal));
    job.close(this);
}

// Prints the unfinished products alone, in their own document, with the window's caption naming
// the job.
void MaterialsWindow::btnProdInacabadoClick()
{
    if (qryInacabados->IsEmpty()) {
        warn(u"Não Produto Inacabado para este produto"_s);
        return;
    }
    platform::PrintJob job(MatrixPrintProfile(windowTitle()));
    production::printMaterialList(job, u"Relação de Produtos Inacabados"_s, rowsOf(qryInacabados));
    job.close(this);
}

// Here the finished products are the list itself, so having none stops the print, unlike in the
// raw material print.
void MaterialsWindow::btnProdFinalClick()
{
    if (qryProdutoFinal->IsEmpty()) {
        warn(u"Não há Produtos listados"_s);
        return;
    }
    platform::PrintJob job(MatrixPrintProfile(windowTitle()));
    production::printMaterialList(job, u"Relação de Produtos"_s, rowsOf(qryProdutoFinal));
    job.close(this);
}

void MaterialsWindow::btnSairClick()
{
    close();
}
