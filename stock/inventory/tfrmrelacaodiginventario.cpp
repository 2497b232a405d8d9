/*
 * Holds two windows that work as a pair: a list of all fiscal counts, and the report of the lines
 * of one. A double click in the list hands over just the number of the count; prepare of the
 * report window reads that count's row and calls showCount of the base class, which fills the
 * listing. The typing-order box takes effect through typingOrder when the lines are read, and
 * print walks qryItens in the order it then has.
 */
#include "stock/inventory/tfrmrelacaodiginventario.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/statement.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"
#include "stock/inventory/countwindows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

using platform::Align;
using platform::Style::Bold;
using platform::Style::Cpi12;
using platform::Style::Cpi17;

namespace {

// Decimals only where there are some, three at most: 12.250 gives 12.25 and 4 gives 4.
QString quantity(double value)
{
    return platform::FormatFloat(QStringLiteral("0.###"), value);
}

} // namespace

// The query is left closed here, as its :codinvent is known only when prepare is called; until
// then the window has no count to show.
TfrmRelacaoDigInventario::TfrmRelacaoDigInventario(QWidget *owner)
    : CountDifferencesWindow(owner, inventory::fiscalCounts())
{
    setObjectName(QStringLiteral("frmRelacaoDigInventario"));
    setWindowTitle(QStringLiteral("Relação de Digitação de Inventário"));
    qryInventario = dataset(QStringLiteral("qryInventario"),
                            QStringLiteral("select * from inventario where codinvent = :codinvent"));
    qryInventario->setShownRows(QStringLiteral("inventario"), QStringLiteral("codinvent"));
    chkOrdem = new QCheckBox(QStringLiteral("Ordem da Digitação"), this);
    chkOrdem->setObjectName(QStringLiteral("chkOrdem"));
    setClientSize(980, 540);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{HBox{Stretch{}, chkOrdem}, listingPage()}.attachTo(Panel2);
    // The clicked signal comes from the user and not from setChecked, and the box already has its
    // new state when it arrives.
    connect(chkOrdem, &QCheckBox::clicked, this, [this] { platform::guarded([this] { chkOrdemClick(); }); });
}

// The date is read from the count's own row, not handed over. If the number finds no row,
// showCount is not called and the listing stays as it was.
void TfrmRelacaoDigInventario::prepare(const ChosenCount &count)
{
    platform::sql::reopen(qryInventario, {{"codinvent", count.codinvent}});
    if (!qryInventario->IsEmpty())
        showCount(count.codinvent, qryInventario->FieldByName(QStringLiteral("dtinvent")).AsDate());
}

bool TfrmRelacaoDigInventario::typingOrder() const
{
    // The box is null until the constructor makes it; an order asked for before that is the one of
    // an unticked box.
    return chkOrdem && chkOrdem->isChecked();
}

void TfrmRelacaoDigInventario::chkOrdemClick()
{
    // Either order lists every line.
    rgMostrar->setItemIndex(0);
    // The order belongs to the reading, so a change of the box needs the lines read again.
    readLines();
}

void TfrmRelacaoDigInventario::print(platform::PrintJob &job)
{
    job.onNewPage([&](int) {
        job.centred(1, 48, QStringLiteral("Relação de Digitação do Inventário - %1").arg(m_codinvent), Cpi12 + Bold);
        job.centred(2, 48, QStringLiteral("Data: %1").arg(m_date.toString(QStringLiteral("dd/MM/yyyy"))),
                    Cpi12 + Bold);
        job.text(4, 1, QStringLiteral("Cod. Prod"), Cpi17);
        job.text(4, 10, QStringLiteral("Descricao"), Cpi17);
        job.text(4, 50, QStringLiteral("Custo"), Cpi17);
        job.text(4, 60, QStringLiteral("Estoque"), Cpi17);
        job.text(4, 70, QStringLiteral("Qtde"), Cpi17);
        job.text(4, 80, QStringLiteral("Diferença"), Cpi17);
        job.text(4, 90, QStringLiteral("Vl.Diferenca"), Cpi17);
    });
    job.setBody(5, 64);
    job.open();
    job.setLine(5);
    for (qryItens->First(); !qryItens->Eof(); qryItens->Next()) {
        const int line = job.line();
        auto field = [this](const char *name) { return qryItens->FieldByName(QString::fromLatin1(name)); };
        // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
        // text up to the next, a blank between. The cost in its nine letters
        // from 50 leaves the stock ending at 60 six; a figure longer than its
        // room prints smaller, by the figure rule, never cut.
        job.field(line, 1, 12, field("codprod").AsString(), Cpi17);
        // 57 letters of seven units are 399, and the 40 columns up to the cost are 400: one letter
        // more would run into it.
        job.field(line, 10, 57, field("descricao").AsString(), Cpi17);
        job.figure(line, 50, 9, QStringLiteral("##,##0.00"), field("custo").AsFloat(), Cpi17);
        job.figureText(line, 60, 6, quantity(field("qtantestoque").AsFloat()), Cpi17, Align::Right);
        // From the column before there are ten columns, 100 units; 14 letters take 98, the most
        // that fits.
        job.figureText(line, 70, 14, quantity(field("qt").AsFloat()), Cpi17, Align::Right);
        job.figureText(line, 80, 14, quantity(field("diferenca").AsFloat()), Cpi17, Align::Right);
        job.figure(line, 90, 10, QStringLiteral("##,##0.00"), field("vldiferenca").AsFloat(), Cpi17);
        job.advance();
    }
    // Printing moved the cursor of qryItens to the end; it returns to the first row.
    qryItens->First();
    job.nextLine();
    job.text(job.line(), 1, SeparatorLine);
    job.nextLine();
    job.text(job.line(), 1, QStringLiteral("Total Diferença:"), Cpi17);
    // 95 letters of seven units are 665, about 66 columns on from 30, so the total has the rest of
    // the line to itself.
    job.figure(job.line(), 30, 95, QStringLiteral("##,##0.00"), m_total, Cpi17 + Bold);
}

// Unlike the report, this window needs nothing handed over and opens its query at once. The select
// has no condition, so counts already closed are listed too, the highest number first.
TfrmListaInventario::TfrmListaInventario(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmListaInventario"));
    setWindowTitle(QStringLiteral("Lista de Inventários"));
    qryInventario = dataset(QStringLiteral("qryInventario"),
                            QStringLiteral("select * from inventario order by codinvent desc"));
    qryInventario->setShownRows(QStringLiteral("inventario"), QStringLiteral("codinvent"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);
    DBGrid1 = inventory::countGrid(this, "DBGrid1", qryInventario, inventory::countColumns(),
                                   [this] { DBGrid1DblClick(); });
    setClientSize(760, 440);
    LayOutHeaderButtons({btnSair});
    layout::VBox{DBGrid1}.attachTo(Panel2);
    onClick(btnSair, [this] { close(); });
    qryInventario->Open();
}

void TfrmListaInventario::DBGrid1DblClick()
{
    // With no current row there is no number to hand over.
    if (!qryInventario->Active() || qryInventario->IsEmpty())
        return;
    platform::OpenWindowWith(windows::TfrmRelacaoDigInventario, this,
                             ChosenCount{qryInventario->FieldByName(QStringLiteral("codinvent")).AsInteger()});
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoDigInventario)
TARVELO_REGISTER_WINDOW(TfrmListaInventario)
