/*
 * Shows the recorded movements of one received cheque, read only from what the caller hands over.
 * The constructor builds the controls and an unopened query. prepare then fills the two names,
 * binds the cheque's key and opens the query, which feeds the grid. Closing is the one action left
 * to the user, by button or Escape.
 */
#include "finance/cheques/tfrmdetalhescheque.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/cheques/creamcolumn.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The order is by key and not by data and hora, so movements with the same date and time still
// keep a fixed order.
constexpr auto kHistory = R"(
select codextr, historico, data, hora, valor, codusuario, usuario
from extratocheque
where codrec = :codrec
order by codextr)";

} // namespace

TfrmDetalhesCheque::TfrmDetalhesCheque(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDetalhesCheque"));
    setWindowTitle(QStringLiteral("Detalhes do Cheque"));
    // The controls have to exist first: layOut and the click handler use pointers that are null
    // until createControls has run.
    createControls();
    layOut();
    onClick(btnSair, &TfrmDetalhesCheque::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmDetalhesCheque::createControls()
{
    qryExtrato = dataset(QStringLiteral("qryExtrato"), QString::fromLatin1(kHistory));
    qryExtrato->setShownRows(QStringLiteral("extratocheque"), QStringLiteral("codextr"));
    lblCliente = label("lblCliente");
    lblCorrentista = label("lblCorrentista");
    for (QLabel *l : {lblCliente, lblCorrentista}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(360);
    }
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(
        qryExtrato, {gridColumn(QStringLiteral("historico"), QStringLiteral("Histórico"), 260),
                     gridColumn(QStringLiteral("data"), QStringLiteral("Data"), 80),
                     gridColumn(QStringLiteral("hora"), QStringLiteral("Hora"), 70),
                     gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 90,
                                QStringLiteral("##,##0.00")),
                     gridColumn(QStringLiteral("codusuario"), QStringLiteral("Cód. Usuário"), 85),
                     gridColumn(QStringLiteral("usuario"), QStringLiteral("Usuário"), 110)});
    creamColumn(DBGrid1, 3);
}

void TfrmDetalhesCheque::layOut()
{
    setClientSize(740, 360);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{Form{{u"Cliente:", lblCliente}, {u"Correntista:", lblCorrentista}}, DBGrid1}.attachTo(
        Panel2);
}

// The names come ready in the handoff, so only the movements are read from the database. Closing
// before binding lets the same window be prepared again for another cheque, with the query run
// anew for its codrec.
void TfrmDetalhesCheque::prepare(const ChequeDetails &cheque)
{
    lblCliente->setText(cheque.cliente);
    lblCorrentista->setText(cheque.correntista);
    qryExtrato->Close();
    qryExtrato->bind(QStringLiteral("codrec"), cheque.codrec);
    qryExtrato->Open();
}

void TfrmDetalhesCheque::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmDetalhesCheque)
