/*
 * Takes back goods of a billed order and books them as an exchange. Novo creates the exchange and
 * keeps its number in m_codtroca, which is not 0 while one is open. The order number then loads
 * qryPedido and qryItens, Devolver and Excluir Item add and remove lines through goodsreturn, and
 * refreshReturned rereads them. Salvar hands saveExchange the rows as the screen shows them, so
 * that a change made at another desk can be told to the clerk. Salvar and Cancelar set the number
 * back to 0, and until then the window refuses to close.
 */
#include "sales/returns/tfrmtrocamercadoria.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "app/fieldsteps.h"
#include "sales/reportfields.h"
#include "sales/returns/goodsreturn.h"
#include "sales/returns/returntotal.h"
#include "sales/salesqueries.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::Button;
using platform::Icon;
using salesql::reopen;
using salesql::run;
using salesql::text;

namespace {

// Only billed orders that count can give goods back.
constexpr auto kOrder = R"(
select pedido.numped, pedido.codcli, pedido.vlliquido, pedido.dtfatura, pedido.Estatistica,
       cadcliente.cliente,
       concat_ws(', ', nullif(cadcliente.endereco, ''), nullif(cadcliente.numero, '')) endereco,
       concat_ws(' - ', nullif(cadcliente.cidade, ''), nullif(cadcliente.uf, '')) cidade
from pedido
join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.dtfatura is not null
  and pedido.numped = :numped
  and pedido.Estatistica = 'S')";

// Repeats the conditions of kOrder, so an order refused there shows no lines here either. coditem
// identifies the sold line: DevolverClick gives it back by this key and asShown matches the
// returned lines on it.
constexpr auto kLines = R"(
select pedidoitens.numped, pedidoitens.codprod, cadprod.descricao, pedidoitens.qt,
       cadprod.referencia, pedidoitens.punit, cadprod.und, pedidoitens.vldesc,
       pedidoitens.coditem, pedidoitens.vlliq, pedidoitens.ptabela
from pedidoitens
join pedido on pedido.numped = pedidoitens.numped
join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped
  and pedido.dtfatura is not null
  and pedido.Estatistica = 'S'
order by pedidoitens.coditem)";

// Two keys: coditem is the sold line the goods came from, coditemtr the returned line's own. Total
// is worked out from the quantity given back, so 3 pieces at 12.50 show 37.50 whatever the order's
// line was worth.
constexpr auto kReturned = R"(
select trocaitens.numped, trocaitens.codprod, cadprod.descricao, trocaitens.qtde,
       trocaitens.prvenda, trocaitens.und, trocaitens.coditem, trocaitens.coditemtr,
       trocaitens.qtde * trocaitens.prvenda Total
from trocaitens
join cadprod on cadprod.codprod = trocaitens.codprod
where trocaitens.CodTroca = :codtroca
order by trocaitens.coditemtr)";

// As the line's write counts it (goodsreturn::exchangeLine).
constexpr auto kAlreadyReturned = R"(
select count(*)
from trocaitens
join troca on troca.CodTroca = trocaitens.CodTroca
where trocaitens.CodItem = :coditem
  and (troca.EmDigitacao is null or troca.CodTroca = :codtroca))";


void warn(const QString &message)
{
    platform::Warn(nullptr, message, platform::titles::Atencao);
}

bool confirmed(const QString &question)
{
    return platform::Ask(nullptr, question, platform::titles::Atencao);
}

} // namespace

// The order of the steps matters: layOut places the controls createControls made, and setEditing
// reads qryDevolvidos and switches the buttons and popup items, so they must all exist by then.
TfrmTrocaMercadoria::TfrmTrocaMercadoria(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmTrocaMercadoria"));
    setWindowTitle(QStringLiteral("Troca de Mercadoria"));
    createControls();
    layOut();
    connectHandlers();
    setEditing(false);
    FormCreate();
}

void TfrmTrocaMercadoria::createControls()
{
    qryPedido = dataset(QStringLiteral("qryPedido"), text(kOrder));
    // asShown names the same table and key when it takes this query's row for the save; the two
    // have to agree. The same holds for qryItens below.
    qryPedido->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"));
    qryItens = dataset(QStringLiteral("qryItens"), text(kLines));
    qryItens->setShownRows(QStringLiteral("pedidoitens"), QStringLiteral("coditem"));
    qryDevolvidos = dataset(QStringLiteral("qryDevolvidos"), text(kReturned));
    // Keyed by the returned line, not by the coditem of the sold one that the query also carries.
    qryDevolvidos->setShownRows(QStringLiteral("trocaitens"), QStringLiteral("CodItemTr"));

    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);

    edtNumPed = new QLineEdit(this);
    edtNumPed->setObjectName(QStringLiteral("edtNumPed"));
    edtNumPed->setMaximumWidth(110);
    lblValor = boundLabel("lblValor", qryPedido, QStringLiteral("vlliquido"));
    // Room for a six-digit amount in the window's font, so the row keeps its shape while no order
    // is loaded.
    lblValor->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("999.999,99")));
    lblCliente = boundLabel("lblCliente", qryPedido, QStringLiteral("cliente"));
    lblEndereco = boundLabel("lblEndereco", qryPedido, QStringLiteral("endereco"));
    lblCidade = boundLabel("lblCidade", qryPedido, QStringLiteral("cidade"));
    qryPedido->setDisplayFormat(QStringLiteral("vlliquido"), QStringLiteral("##,##0.00"));

    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(
        qryItens,
        {gridColumn(QStringLiteral("referencia"), QStringLiteral("Referência"), 90),
         gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 260),
         gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 45),
         gridColumn(QStringLiteral("qt"), QStringLiteral("Qtde"), 60),
         gridColumn(QStringLiteral("punit"), QStringLiteral("P.Unit"), 90, QStringLiteral("##,##0.000")),
         gridColumn(QStringLiteral("vldesc"), QStringLiteral("Desconto"), 80, QStringLiteral("##,##0.00")),
         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Total"), 90, QStringLiteral("##,##0.00")),
         gridColumn(QStringLiteral("ptabela"), QStringLiteral("Pr.Tabela"), 90,
                    QStringLiteral("##,##0.00"))});
    // Kept in a member, as ExcluirItem is, because setEditing switches the item off while no
    // exchange is open.
    Devolver = sales::popupItem(DBGrid2, "Devolver", QStringLiteral("Devolver este item"),
                                [this] { DevolverClick(); });

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(
        qryDevolvidos,
        {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
         gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 260),
         gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 45),
         gridColumn(QStringLiteral("qtde"), QStringLiteral("Qtde"), 60),
         gridColumn(QStringLiteral("prvenda"), QStringLiteral("Pr.Venda"), 90, QStringLiteral("##,##0.00")),
         gridColumn(QStringLiteral("Total"), QStringLiteral("Total"), 90, QStringLiteral("##,##0.00"))});
    ExcluirItem = sales::popupItem(DBGrid1, "ExcluirItem", QStringLiteral("Excluir Item"),
                                   [this] { ExcluirItemClick(); });

    lblTotal = label("lblTotal");
    prepareReturnTotal(lblTotal);
}

void TfrmTrocaMercadoria::layOut()
{
    setClientSize(860, 560);
    LayOutHeaderButtons({btnNovo, btnSalvar, btnCancelar, btnSair});
    using namespace layout;
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *returnedCaption = new QLabel(QStringLiteral("Itens Devolvidos"), page);
    returnedCaption->setObjectName(QStringLiteral("Panel3"));
    returnedCaption->setAlignment(Qt::AlignCenter);
    returnedCaption->setFrameShape(QFrame::StyledPanel);
    auto *body = static_cast<QVBoxLayout *>(VBox{
        Form{{u"Pedido:", edtNumPed, u"Valor:", lblValor, Stretch{}},
             {u"Cliente:", lblCliente},
             {u"Endereço:", lblEndereco},
             {u"Cidade:", lblCidade}},
        Item(DBGrid2),
        returnedCaption,
        Item(DBGrid1),
        HBox{Stretch{}, Form{{u"Total Devolução:", lblTotal}}},
    }.attachTo(page));
    // The indexes count the entries of the VBox: 0 the form, 1 the order's grid, 2 the caption, 3
    // the returned lines, 4 the total. Only the two grids stretch, with equal shares; an entry
    // added above them shifts these numbers.
    body->setStretch(1, 1);
    body->setStretch(3, 1);
    PageControl1->addTab(page, QStringLiteral("Detalhes"));
    auto *panel = new QVBoxLayout(Panel2);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(PageControl1);
}

void TfrmTrocaMercadoria::connectHandlers()
{
    onClick(btnNovo, &TfrmTrocaMercadoria::btnNovoClick);
    onClick(btnSalvar, &TfrmTrocaMercadoria::btnSalvarClick);
    onClick(btnCancelar, &TfrmTrocaMercadoria::btnCancelarClick);
    onClick(btnSair, &TfrmTrocaMercadoria::btnSairClick);
    auto *steps = new FieldSteps(this);
    steps->paint(edtNumPed);
    steps->onExit(edtNumPed, [this] { edtNumPedExit(); });
    // Enter loads the order just as leaving the field does, without the clerk having to move on
    // first.
    connect(edtNumPed, &QLineEdit::returnPressed, this,
            [this] { platform::guarded([this] { edtNumPedExit(); }); });
}

// Switches between no exchange and an open one: Novo and Sair are enabled exactly when Salvar and
// Cancelar are not. The order field also depends on the rows of qryDevolvidos, so a caller that
// changed them must reopen the query before calling this.
void TfrmTrocaMercadoria::setEditing(bool editing)
{
    btnNovo->setEnabled(!editing);
    btnSair->setEnabled(!editing);
    btnSalvar->setEnabled(editing);
    btnCancelar->setEnabled(editing);
    // Once a line is given back the order is fixed: the credit goes to the
    // customer of the returned lines.
    edtNumPed->setEnabled(editing && (!qryDevolvidos->Active() || qryDevolvidos->IsEmpty()));
    Devolver->setEnabled(editing);
    ExcluirItem->setEnabled(editing);
}

// Empties what the screen shows but leaves m_codtroca and the typed order number alone; those are
// the caller's to set.
void TfrmTrocaMercadoria::closeData()
{
    qryPedido->Close();
    qryItens->Close();
    qryDevolvidos->Close();
    lblTotal->clear();
}

// Run after each attempt to add or remove a line. The query is reopened before setEditing because
// that looks at its rows: the first line given back locks the order field, and taking the last one
// out unlocks it.
void TfrmTrocaMercadoria::refreshReturned()
{
    reopen(qryDevolvidos, {{"codtroca", m_codtroca}});
    // Asked for by the exchange's number, not added up from the grid.
    showReturnTotal(lblTotal, m_codtroca);
    setEditing(true);
}

void TfrmTrocaMercadoria::btnNovoClick()
{
    // Has to come before the new number: the order and lines of an exchange just saved are still
    // on screen and would otherwise stay under the new one.
    closeData();
    edtNumPed->setText(QStringLiteral("0"));
    m_codtroca = goodsreturn::open();
    refreshReturned();
    // The field takes the focus only once it is enabled, which refreshReturned has just done for
    // an exchange without lines.
    edtNumPed->setFocus();
    edtNumPed->selectAll();
}

void TfrmTrocaMercadoria::edtNumPedExit()
{
    // Leaving the field also fires with no exchange open, and a locked order must not be replaced
    // under its returned lines.
    if (m_codtroca == 0 || !edtNumPed->isEnabled())
        return;
    if (edtNumPed->text().trimmed().isEmpty())
        edtNumPed->setText(QStringLiteral("0"));
    bool number = false;
    const qint64 numped = edtNumPed->text().trimmed().toLongLong(&number);
    // Text that is no number searches for -1 instead of the 0 a failed toLongLong gives: "12a"
    // binds -1, while an empty field was turned into 0 above. Both queries take the same value, so
    // the lines on screen belong to the order above them.
    reopen(qryPedido, {{"numped", number ? numped : -1}});
    reopen(qryItens, {{"numped", number ? numped : -1}});
    if (!qryPedido->IsEmpty())
        return;
    warn(QStringLiteral("Não foi encontrado este pedido."));
    // The order picked in the search comes back through this same handler, which loads it like a
    // typed one.
    openSearch(windows::TfrmProcPedido2, edtNumPed, [this] { edtNumPedExit(); });
}

void TfrmTrocaMercadoria::DevolverClick()
{
    if (m_codtroca == 0 || !qryItens->Active() || qryItens->IsEmpty())
        return;
    const qint64 coditem = qryItens->FieldByName(QStringLiteral("coditem")).AsInteger();
    // Counts rows, not quantities: of 10 pieces sold, giving back 2 bars the other 8 from a later
    // return. Lines in saved exchanges and in this one count; those in another exchange still
    // being typed do not, so two desks can hold the same line until one saves.
    if (salesql::value(kAlreadyReturned, {{"coditem", coditem}, {"codtroca", m_codtroca}}).toLongLong() > 0) {
        warn(QStringLiteral("Este item já foi devolvido."));
        return;
    }
    std::optional<double> quantity;
    QString refusal = QStringLiteral("Não foi informada uma quantidade válida.");
    // A line sold with no positive quantity never opens the input box: quantity stays empty and
    // the default refusal is shown. Otherwise typedQuantity can put its own reason into refusal.
    if (qryItens->FieldByName(QStringLiteral("qt")).AsFloat() > 0)
        quantity = goodsreturn::typedQuantity(platform::InputBox(QStringLiteral("Informe a quantidade de Troca"),
                                                                 QStringLiteral("Quantidade"), {}, this),
                                              &refusal);
    if (!quantity) {
        warn(refusal);
        return;
    }
    // Decides again at the moment of writing, since another desk may have acted while the quantity
    // was being typed. Any refusal other than None only warns.
    switch (goodsreturn::exchangeLine({m_codtroca, coditem, *quantity})) {
    case goodsreturn::Refusal::None:
        break;
    case goodsreturn::Refusal::AlreadyReturned:
        warn(QStringLiteral("Este item já foi devolvido."));
        break;
    case goodsreturn::Refusal::AboveSold:
        warn(QStringLiteral("A quantidade Informada é maior que a vendida."));
        break;
    case goodsreturn::Refusal::LineGone:
        warn(QStringLiteral("Este item não está mais no pedido."));
        break;
    }
    // Reached after a refusal as well, so the grid and the total show what is stored now.
    refreshReturned();
}

void TfrmTrocaMercadoria::ExcluirItemClick()
{
    if (m_codtroca == 0 || !qryDevolvidos->Active() || qryDevolvidos->IsEmpty())
        return;
    if (!confirmed(QStringLiteral("Deseja excluir este item?")))
        return;
    // Only the line as the grid shows it, of an exchange still being typed:
    // one another desk changed meanwhile is told, kept, and shown as it now is.
    try {
        // Works on the row the grid stands on, with the values it was read with; the text is the
        // message for an exchange already saved elsewhere.
        goodsreturn::removeLine(*qryDevolvidos, m_codtroca,
                                QStringLiteral("Esta troca já foi gravada em outra estação; nada foi gravado."));
    } catch (const platform::sql::RowChanged &changed) {
        // Reread before the warning, so that the grid behind the message already shows the present
        // lines.
        refreshReturned();
        warn(changed.message());
        return;
    }
    refreshReturned();
}

// The order as "Pedido:" found it and the sale lines given back as the
// order's grid shows them: what the credit is booked from.
goodsreturn::ExchangeAsShown TfrmTrocaMercadoria::asShown() const
{
    using platform::sql::RowAsRead;
    const qint64 numped = qryPedido->FieldByName(QStringLiteral("numped")).AsInteger();
    const QString order = QStringLiteral("O pedido %1").arg(numped);
    // The order's row with the wording for each column that matters to the credit: a changed
    // status, billing date or customer gets a sentence of its own, and the amount is named as a
    // figure.
    goodsreturn::ExchangeAsShown shown{
        RowAsRead::of(*qryPedido, QStringLiteral("pedido"), QStringLiteral("numped"))
            .tellAs(QStringLiteral("Estatistica"), order + QStringLiteral(" foi cancelado em outra estação; nada foi gravado."))
            .tellAs(QStringLiteral("dtfatura"),
                    order + QStringLiteral(" teve o faturamento estornado em outra estação; nada foi gravado."))
            .tellAs(QStringLiteral("codcli"),
                    order + QStringLiteral(" mudou de cliente em outra estação; nada foi gravado."))
            .figure(QStringLiteral("vlliquido"), QStringLiteral("O valor do pedido %1").arg(numped)),
        {}};
    // Holds the sold lines still to be matched. With 11, 12 and 13 given back and a grid showing
    // 10, 11 and 12, the loop over the grid skips 10, takes 11 and 12 with their figures, and
    // leaves 13 to be added by its key alone.
    QSet<qint64> returned;
    for (int row = 0; qryDevolvidos->Active() && row < qryDevolvidos->RecordCount(); ++row)
        qryDevolvidos->readRow(row, [&] { returned.insert(qryDevolvidos->FieldByName(QStringLiteral("coditem")).AsInteger()); });
    for (int row = 0; qryItens->Active() && row < qryItens->RecordCount(); ++row)
        qryItens->readRow(row, [&] {
            const qint64 coditem = qryItens->FieldByName(QStringLiteral("coditem")).AsInteger();
            // remove both tests and strikes out: false means the line was not given back, and
            // whatever is left afterwards is missing from the grid.
            if (!returned.remove(coditem))
                return;
            const QString item = QStringLiteral("do item %1 do pedido %2").arg(coditem).arg(numped);
            // Every figure of the line named, with the product by its code.
            shown.lines.append(RowAsRead::of(*qryItens, QStringLiteral("pedidoitens"), QStringLiteral("coditem"))
                                   .figure(QStringLiteral("codprod"), QStringLiteral("O produto ") + item,
                                           [](const QVariant &codprod) { return codprod.toString(); })
                                   .figure(QStringLiteral("qt"), QStringLiteral("A quantidade vendida ") + item)
                                   .figure(QStringLiteral("punit"), QStringLiteral("O preço ") + item)
                                   .figure(QStringLiteral("ptabela"), QStringLiteral("O preço de tabela ") + item)
                                   .figure(QStringLiteral("vldesc"), QStringLiteral("O desconto ") + item)
                                   .figure(QStringLiteral("vlliq"), QStringLiteral("O valor ") + item));
        });
    // A line given back that the grid no longer shows: only that it is there.
    for (const qint64 coditem : std::as_const(returned))
        shown.lines.append(RowAsRead::byKey(QStringLiteral("pedidoitens"), QStringLiteral("coditem"), coditem)
                               .with(QStringLiteral("numped"), numped));
    return shown;
}

void TfrmTrocaMercadoria::btnSalvarClick()
{
    if (!confirmed(QStringLiteral("Deseja processar a devolução agora?")))
        return;
    // The credit is the customer's of an order: without one it would be nobody's.
    if (!qryPedido->Active() || qryPedido->IsEmpty()) {
        warn(QStringLiteral("Nenhum pedido foi escolhido para esta troca: informe o pedido ou cancele a troca."));
        return;
    }
    try {
        // asShown reads the queries as they were last loaded; reopening them just before would
        // hide a change made elsewhere since the clerk looked.
        const goodsreturn::SaveResult saved = goodsreturn::saveExchange(m_codtroca, asShown());
        if (saved == goodsreturn::SaveResult::ReturnedElsewhere) {
            // Kept in hand: the clerk takes the line out or cancels.
            warn(QStringLiteral("Um item desta troca já foi devolvido em outra troca, salva antes desta."));
            return;
        }
        // Nothing is left to keep open, so unlike the case above this one goes on and ends the
        // exchange here too.
        if (saved == goodsreturn::SaveResult::Gone)
            warn(QStringLiteral("Esta troca não existe mais."));
    } catch (const platform::sql::RowChanged &changed) {
        // The exchange stays open over the order as it now is: its lines can
        // be taken off, or the exchange cancelled.
        const qint64 numped = qryPedido->FieldByName(QStringLiteral("numped")).AsInteger();
        // The number is read before reopening because the order may come back empty, for example
        // when it was cancelled meanwhile. The next Salvar then stops at the warning that no order
        // is chosen.
        reopen(qryPedido, {{"numped", numped}});
        reopen(qryItens, {{"numped", numped}});
        refreshReturned();
        warn(changed.message());
        return;
    }
    // Reached when the exchange was saved or is gone, not after the returns above. The data stays
    // on screen to be read, with its actions disabled, until Novo closes it.
    m_codtroca = 0;
    setEditing(false);
}

void TfrmTrocaMercadoria::btnCancelarClick()
{
    if (!confirmed(QStringLiteral("Deseja cancelar esta operação?")))
        return;
    // Needs the number, so it runs before the reset. closeData then empties the grids before the
    // window goes idle.
    goodsreturn::discard(m_codtroca);
    m_codtroca = 0;
    closeData();
    setEditing(false);
}

void TfrmTrocaMercadoria::btnSairClick()
{
    close();
}

// An open exchange's returned lines already count against the order: leaving it
// behind would keep them from ever being returned again.
void TfrmTrocaMercadoria::closeEvent(QCloseEvent *event)
{
    // Sair is disabled while an exchange is open, but the window's own close button still arrives
    // here.
    if (m_codtroca != 0) {
        event->ignore();
        warn(QStringLiteral("Salve ou cancele a troca antes de sair."));
        return;
    }
    TfrmModelo::closeEvent(event);
}

TARVELO_REGISTER_WINDOW(TfrmTrocaMercadoria)
