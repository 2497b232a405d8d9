/*
 * Lists the saved warranty returns of a period by customer and prints the highlighted one again.
 * The constructor builds the header and the grid and ties both the button and typing to
 * btnPesquisarClick, which reopens qryLista for the period and name entered. btnImprimirClick
 * takes the return's number and customer from the current row and leaves the printing to
 * sales::printWarrantyReturn.
 */
#include "sales/returns/tfrmreldevgrarantia.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "sales/reportfields.h"
#include "sales/returns/warrantyreturnprint.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;

namespace {

// A return's customer is the customer of the orders its lines came from.
// Saved returns only: one still being typed, or left half-typed by a
// workstation that stopped, returned nothing yet.
constexpr auto kReturns = R"(
select troca.CodTroca, troca.DtTroca, troca.HrTroca, troca.Usuario, troca.Valor,
       min(cadcliente.codcli) codcli, min(cadcliente.cliente) cliente
from troca
join trocaitens on trocaitens.CodTroca = troca.CodTroca
join pedidosalvo pedido on pedido.numped = trocaitens.NumPed
join cadcliente on cadcliente.codcli = pedido.codcli
where troca.DtTroca between :d1 and :d2
  and troca.EmDigitacao is null
  and cadcliente.cliente like :texto
group by troca.CodTroca, troca.DtTroca, troca.HrTroca, troca.Usuario, troca.Valor
order by troca.DtTroca desc, troca.HrTroca, cliente)";

} // namespace

TfrmRelDevGrarantia::TfrmRelDevGrarantia(QWidget *owner) : ReportWindow(owner)
{
    setObjectName(QStringLiteral("frmRelDevGrarantia"));
    setWindowTitle(QStringLiteral("RELAÇÃO DE DEVOLUÇÕES DE GARANTIA"));
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShownRows(QStringLiteral("troca"), QStringLiteral("CodTroca"));
    std::tie(d1, d2) = addPeriod(QStringLiteral("d1"), QStringLiteral("d2"), PeriodDefault::Last30Days);
    addLabel(QStringLiteral("Digite o nome do cliente:"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(220);
    setCharCase(Edit1, CharCase::Upper);
    headerLayout()->addWidget(Edit1);
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnPesquisar->setIcon(Imagens(7));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnImprimir->setIcon(Imagens(5));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair [ESC]"));
    btnSair->setIcon(Imagens(6));
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("CodTroca"), QStringLiteral("Cod.Troca"), 75),
                       gridColumn(QStringLiteral("DtTroca"), QStringLiteral("Dt.Troca"), 80),
                       gridColumn(QStringLiteral("HrTroca"), QStringLiteral("Hr.Troca"), 70),
                       gridColumn(QStringLiteral("Usuario"), QStringLiteral("Usuario"), 110),
                       gridColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 80,
                                  QStringLiteral("##,##0.00")),
                       gridColumn(QStringLiteral("codcli"), QStringLiteral("Cod. Cliente"), 80),
                       gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 280)});
    setClientSize(900, 480);
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    // Typing searches too: a change of the text reruns the whole query, without waiting for the
    // button.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded([this] { btnPesquisarClick(); }); });
    // Comes last because the search it is given needs the dates, the query and the handlers above.
    openWithSearch(btnPesquisar);
}

void TfrmRelDevGrarantia::btnPesquisarClick()
{
    // Without a usable period the search stops here and the list keeps the rows it had.
    const auto period = sales::typedPeriod(d1, d2);
    if (!period)
        return;
    // The joins give one row for each returned line and the group by folds them into one for each
    // return: three lines show once, and a return without lines not at all. Days run newest first,
    // but within a day HrTroca ascends.
    reopen(qryLista, QString::fromLatin1(kReturns),
           {{QStringLiteral("d1"), period->first},
            {QStringLiteral("d2"), period->last},
            {QStringLiteral("texto"), likeContains(Edit1->text())}});
}

void TfrmRelDevGrarantia::btnImprimirClick()
{
    // Before a first search, or after one that found nothing, there is no current row for
    // FieldByName to read.
    if (!qryLista->Active() || qryLista->IsEmpty())
        return;
    // The customer goes along because the print's own query reads only the return's lines.
    sales::printWarrantyReturn(this, qryLista->FieldByName(QStringLiteral("CodTroca")).AsInteger(),
                               qryLista->FieldByName(QStringLiteral("codcli")).AsInteger(),
                               qryLista->FieldByName(QStringLiteral("cliente")).AsString());
}

void TfrmRelDevGrarantia::FormKeyDown(QKeyEvent *event)
{
    // Escape is accepted so that it goes no further; other keys keep the base window's handling.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    ReportWindow::FormKeyDown(event);
}

TARVELO_REGISTER_WINDOW(TfrmRelDevGrarantia)
