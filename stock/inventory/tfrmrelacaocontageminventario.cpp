/*
 * Shows the differences of one physical count and prints them with a summary. The first page lists
 * the counts; picking one calls showCount of the base class, which supplies the listing page, the
 * lines in qryItens, the filter group and the total that print uses. The printed report walks the
 * same qryItens, so it moves the cursor of that query and has to put it back.
 */
#include "stock/inventory/tfrmrelacaocontageminventario.h"

#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"
#include "stock/inventory/countwindows.h"

#include <QTabWidget>

using platform::Style::Bold;
using platform::Style::Cpi12;
using platform::Style::Cpi17;
using platform::Style::Cpi20;

namespace {

// Taken by the item index of rgMostrar, so these titles must keep the order of that group's
// choices.
const QStringList kFilterTitles{QStringLiteral("Filtro: TODOS"), QStringLiteral("Filtro: NEGATIVO"),
                                QStringLiteral("Filtro: POSITIVOS"), QStringLiteral("Filtro: SEM DIFERENÇA")};

// Up to three decimals, without trailing zeros: 2.500 prints as 2.5 and 3.000 as 3, with the
// decimal sign in use.
QString quantity(double value)
{
    return platform::FormatFloat(QStringLiteral("0.###"), value);
}

} // namespace

TfrmRelacaoContagemInventario::TfrmRelacaoContagemInventario(QWidget *owner)
    : CountDifferencesWindow(owner, inventory::physicalCounts())
{
    setObjectName(QStringLiteral("frmRelacaoContagemInventario"));
    setWindowTitle(QStringLiteral("Relatório de Contagem do Inventário"));
    qryInventario = dataset(QStringLiteral("qryInventario"),
                            QStringLiteral("select * from cadinventario order by codinvent"));
    qryInventario->setShownRows(QStringLiteral("cadinventario"), QStringLiteral("codinvent"));
    DBGrid1 = inventory::countGrid(this, "DBGrid1", qryInventario, inventory::countColumns(),
                                   [this] { DBGrid1DblClick(); });
    setClientSize(980, 560);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{Tabs{"PageControl1", {{QStringLiteral("Inventário"), Item(DBGrid1)},
                               {QStringLiteral("Listagem"), Item(listingPage())}}}}
        .attachTo(Panel2);
    // The layout makes the tab widget itself, so it can be found by name only after attachTo; the
    // double click needs this pointer.
    PageControl1 = findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    qryInventario->Open();
    // The current count is shown at once, so the second page already has its lines when reached by
    // its tab; the window still opens on the list.
    if (!qryInventario->IsEmpty())
        showCount(qryInventario->FieldByName(QStringLiteral("codinvent")).AsInteger(),
                  qryInventario->FieldByName(QStringLiteral("dtinvent")).AsDate());
    PageControl1->setCurrentIndex(0);
}

void TfrmRelacaoContagemInventario::DBGrid1DblClick()
{
    if (!qryInventario->Active() || qryInventario->IsEmpty())
        return;
    rgMostrar->setItemIndex(0);
    showCount(qryInventario->FieldByName(QStringLiteral("codinvent")).AsInteger(),
              qryInventario->FieldByName(QStringLiteral("dtinvent")).AsDate());
    PageControl1->setCurrentIndex(1);
}

void TfrmRelacaoContagemInventario::print(platform::PrintJob &job)
{
    const QString rule(96, u'-');
    // With no choice made the index is negative, and max turns it into 0, the title for all lines.
    const QString filter = kFilterTitles.value(std::max(rgMostrar->itemIndex(), 0));
    // Set before job.open() so that the first page gets its heading too. It holds the locals by
    // reference, so pages may begin only while print is running.
    job.onNewPage([&](int) {
        job.centred(1, 48,
                    QStringLiteral("Relação de Contagem do inventário: Nº %1 de %2")
                        .arg(m_codinvent)
                        .arg(m_date.toString(QStringLiteral("dd/MM/yyyy"))),
                    Bold);
        job.centred(2, 48, filter, Bold);
        // Only the current page number is filled in here; &page& stays in the text as a mark for
        // the total.
        job.right(2, 100, QStringLiteral("   Página: %1 de &page&").arg(job.page()), Cpi12);
        job.right(3, 96,
                  QStringLiteral("   Impresso em: %1 por %2")
                      .arg(job.now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), CurrentLogin),
                  Cpi20);
        job.text(4, 1, QStringLiteral("Código"), Cpi17);
        job.text(4, 10, QStringLiteral("Referencia"), Cpi17);
        job.text(4, 20, QStringLiteral("Descrição"), Cpi17);
        job.right(4, 60, QStringLiteral("Estoque"), Cpi17);
        job.right(4, 70, QStringLiteral("Contagem"), Cpi17);
        job.text(4, 77, QStringLiteral("Diferença"), Cpi17);
        job.text(4, 87, QStringLiteral("Vl. Diferença"), Cpi17);
        job.text(5, 1, rule);
    });
    job.setBody(6, 63);
    job.open();
    job.setLine(6);
    int lines = 0;
    for (qryItens->First(); !qryItens->Eof(); qryItens->Next()) {
        const int line = job.line();
        auto field = [this](const char *name) { return qryItens->FieldByName(QString::fromLatin1(name)); };
        // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each text
        // up to the next one, a blank before it; the quantities right-aligned
        // in ten letters, the value of the difference to the page's last column.
        using platform::Align;
        job.field(line, 1, 12, field("codprod").AsString(), Cpi17);
        job.field(line, 10, 13, field("referencia").AsString(), Cpi17);
        // 47 letters of seven units are 329, just under 33 columns, so from 20 the text ends
        // before 53. The ten letters of stock ending at 60 take seven columns and begin there.
        job.field(line, 20, 47, field("descricao").AsString(), Cpi17);
        job.field(line, 60, 10, quantity(field("qtantestoque").AsFloat()), Cpi17, Align::Right);
        job.field(line, 70, 13, quantity(field("qt").AsFloat()), Cpi17, Align::Right);
        job.field(line, 80, 13, quantity(field("diferenca").AsFloat()), Cpi17, Align::Right);
        // Padded to nine letters so that short amounts line up at the right: one of eight letters
        // gets a single blank. A longer one is not cut by the padding.
        job.figureText(line, 90, 10,
                       platform::FormatFloat(QStringLiteral("##,##0.00"), field("vldiferenca").AsFloat()).rightJustified(9), Cpi17);
        ++lines;
        job.advance();
    }
    // The loop leaves the query past its last row; the cursor goes back to the first.
    qryItens->First();
    job.nextLine();
    job.text(job.line(), 1, QStringLiteral("Resumo"), Bold);
    job.nextLine();
    job.text(job.line(), 1, QStringLiteral("Qt. Itens:"), Cpi12);
    // At least two digits: 7 lines print as 07, 120 as 120.
    job.text(job.line(), 30, platform::FormatFloat(QStringLiteral("00"), lines), Cpi12 + Bold);
    job.nextLine();
    // The total is the base class's m_total, not a sum made in the loop above.
    job.text(job.line(), 1, QStringLiteral("Vl. Diferença:"), Cpi12);
    // The total ends where its mask from column 30 ends, growing to the left
    // up to a blank after its label.
    job.figure(job.line(), 38, 23, QStringLiteral("##,##0.00"), m_total, Cpi12 + Bold, platform::Align::Right);
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoContagemInventario)
