/*
 * Lists the saved entries whose stock has not been updated and runs that update for one of them. A
 * double click or Enter on the first grid stores the entry's key in m_numtransent, loads its lines
 * into qryItens and turns to the second tab. The update works on that stored key, not on whichever
 * row is selected, and hands receipt::updateStock the header and lines as the two queries hold
 * them. The lines must therefore be loaded before the update can start, and both lists are read
 * again after it.
 */
#include "stock/receipt/tfrmatualizanfentrada.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "stock/receipt/entrylists.h"
#include "stock/receipt/receiptstock.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Saved entries only: one still being typed on another workstation has no
// count of lines yet, and its lines may still change.
constexpr auto kEntries = R"(
select nfentradas.*, cadfornec.fornecedor
from nfentradas
join cadfornec on cadfornec.codfornec = nfentradas.codfornec
where nfentradas.dtatualizacao is null
  and nfentradas.QtItens is not null
order by nfentradas.dtentrada, nfentradas.numtransent)";

// The join back to nfentradas repeats the not-updated condition, so an entry already stamped gives
// no lines. One updated at another workstation after the first grid was read thus stops at the
// warning in DBGrid1DblClick, and after a successful update the second tab empties on refresh.
constexpr auto kLines = R"(
select nfentradasitens.*, cadprod.descricao, cadprod.revenda
from nfentradasitens
join nfentradas on nfentradas.numtransent = nfentradasitens.numtransent
join cadprod on cadprod.codprod = nfentradasitens.codprod
where nfentradas.dtatualizacao is null
  and nfentradasitens.numtransent = :numtransent
order by cadprod.descricao)";

} // namespace

TfrmAtualizaNFEntrada::TfrmAtualizaNFEntrada(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmAtualizaNFEntrada"));
    setWindowTitle(QStringLiteral("Atualização de Estoque - Nota de Entrada"));
    qryNotas = dataset(QStringLiteral("qryNotas"), QString::fromLatin1(kEntries));
    qryNotas->setShownRows(QStringLiteral("nfentradas"), QStringLiteral("numtransent"));
    qryItens = dataset(QStringLiteral("qryItens"), QString::fromLatin1(kLines));
    qryItens->setShownRows(QStringLiteral("nfentradasitens"), QStringLiteral("codent"));

    btnAtualizaEstoque = HeaderButton("btnAtualizaEstoque", QStringLiteral("Atualiza Estoque"), 2);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryNotas, receipt::entryColumns());
    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(qryItens, receipt::entryLineColumns());

    setClientSize(900, 520);
    LayOutHeaderButtons({btnAtualizaEstoque, btnSair});
    using namespace layout;
    VBox{Tabs{"PageControl1", {{QStringLiteral("Notas"), Item(DBGrid1)}, {QStringLiteral("Itens"), Item(DBGrid2)}}}}
        .attachTo(Panel2);
    // The layout above creates the tab widget under this name, so the lookup has to come after it
    // and before the first use of the pointer.
    PageControl1 = findChild<QTabWidget *>(QStringLiteral("PageControl1"));

    onClick(btnAtualizaEstoque, &TfrmAtualizaNFEntrada::btnAtualizaEstoqueClick);
    onClick(btnSair, [this] { close(); });
    // The braced list deduces one type, so both signals must have the same signature; one with
    // other parameters needs its own connect.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    // Under this policy Qt emits customContextMenuRequested in place of a menu, so a right click
    // ends in FirstPageRightClick.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this] { platform::guarded([this] { FirstPageRightClick(); }); });

    // Just the entries are opened here. qryItens stays closed until an entry is chosen, and
    // AtualizaEstoqueNota relies on that to tell that none was.
    qryNotas->Open();
    PageControl1->setCurrentIndex(0);
}

// The lines are bound to m_numtransent, not to the current row, so the second tab stays with the
// chosen entry wherever the first grid lands after reopening.
void TfrmAtualizaNFEntrada::refresh()
{
    qryNotas->Reopen();
    platform::sql::reopen(qryItens, {{"numtransent", m_numtransent}});
}

void TfrmAtualizaNFEntrada::DBGrid1DblClick()
{
    if (qryNotas->IsEmpty()) {
        platform::Warn(this, QStringLiteral("Por favor, selecione uma nota que não esteja atualizada."),
                       platform::titles::Atencao);
        return;
    }
    // The key is stored before the lines are checked, so an entry without lines also replaces the
    // former choice; qryItens is then empty and AtualizaEstoqueNota refuses to go on.
    m_numtransent = qryNotas->FieldByName(QStringLiteral("numtransent")).AsInteger();
    platform::sql::reopen(qryItens, {{"numtransent", m_numtransent}});
    if (qryItens->IsEmpty()) {
        platform::Warn(this, QStringLiteral("Esta nota não contém itens a serem atualizados."),
                       platform::titles::Atencao);
        return;
    }
    PageControl1->setCurrentIndex(1);
}

void TfrmAtualizaNFEntrada::FirstPageRightClick()
{
    if (qryNotas->IsEmpty()) {
        platform::Warn(this, QStringLiteral("Selecione antes uma das notas para que o sistema lhe mostre os itens."),
                       platform::titles::Atencao);
        PageControl1->setCurrentIndex(0);
    }
}

void TfrmAtualizaNFEntrada::btnAtualizaEstoqueClick()
{
    if (qryNotas->IsEmpty())
        return;
    AtualizaEstoqueNota();
}

void TfrmAtualizaNFEntrada::AtualizaEstoqueNota()
{
    if (!qryItens->Active() || qryItens->IsEmpty()) {
        platform::Warn(this, QStringLiteral("Não existem itens a serem atualizados."), platform::titles::Atencao);
        return;
    }
    if (!platform::Ask(this, QStringLiteral("Tem certeza de que quer atualizar o estoque?"),
                       platform::Title(QStringLiteral("Perguta."))))
        return;
    // Treated as any entry of its type: a return of goods sold "a negociar"
    // updated here moves both figures and writes no own invoice. The stock
    // moves by the lines shown: changed at another workstation meanwhile,
    // nothing moves, the clerk is told and sees the note as it now is.
    receipt::Outcome outcome = receipt::Outcome::NoEntry;
    // The selection may have moved since the double click, say to entry 12 while the lines shown
    // belong to entry 10. Locate brings the header back to 10, so shownEntry gets a header and
    // lines that match. If the list has lost the entry, outcome stays NoEntry and the last warning
    // is shown.
    if (qryNotas->Locate(QStringLiteral("numtransent"), m_numtransent)) {
        try {
            outcome = receipt::updateStock(receipt::shownEntry(*qryNotas, *qryItens), false,
                                           /*stampAnyType=*/true);
        } catch (const platform::sql::RowChanged &changed) {
            refresh();
            // Reopening can leave another row current; this returns to the entry the message is
            // about.
            qryNotas->Locate(QStringLiteral("numtransent"), m_numtransent);
            platform::Warn(this, changed.message(), platform::titles::Atencao);
            return;
        }
    }
    refresh();
    if (outcome == receipt::Outcome::Updated) {
        platform::Inform(this,
                         QStringLiteral("Estoque atualizado com sucesso. Não esqueça de conferir os custos do produto "
                                        "antes de iniciar qualquer venda."),
                         platform::titles::Informacao);
    } else {
        platform::Warn(this, QStringLiteral("Esta nota de entrada já foi atualizada ou cancelada em outra estação."),
                       platform::titles::Atencao);
    }
}

TARVELO_REGISTER_WINDOW(TfrmAtualizaNFEntrada)
