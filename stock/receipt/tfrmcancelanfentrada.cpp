/*
 * Searches saved entries by supplier or number within a period and cancels one of them. A double
 * click loads the entry's lines, stores its key in m_numtransent and enables "Cancela Nota"; from
 * then on the button acts on that key, whatever row is selected. Each new search rebuilds the list
 * and disables the button if the chosen entry has dropped out of it. The cancellation passes the
 * header row and the lines shown to receipt::cancel, so qryNotas must stand on the chosen entry
 * and qryItens must hold its lines at that moment. Afterwards both lists are read again and the
 * outcome is told.
 */
#include "stock/receipt/tfrmcancelanfentrada.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/radiogroup.h"
#include "stock/receipt/entrylists.h"
#include "stock/receipt/receiptstock.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// %1 the column the text searches (the supplier's name or the number), %2
// the date the period applies to. The entries saved (their Save counts their
// lines): one still being typed is its clerk's, and one a stopped
// workstation left is given back at the next login there
// (core/session/leftdocuments.h). An entry without an issue date goes by its
// entry date.
constexpr auto kEntries = R"(
select nfentradas.*, cadfornec.fornecedor
from nfentradas
left join cadfornec on cadfornec.codfornec = nfentradas.codfornec
where nfentradas.QtItens is not null
  and ifnull(%1, '') like :texto
  and %2 between :inicio and :fim
order by nfentradas.dtentrada, nfentradas.numtransent)";

// There is no condition on dtatualizacao here: the lines of updated entries must be listed too,
// because receipt::cancel compares them with the stored ones and takes the stock back by them.
constexpr auto kLines = R"(
select nfentradasitens.*, cadprod.descricao, cadprod.revenda
from nfentradasitens
join cadprod on cadprod.codprod = nfentradasitens.codprod
where nfentradasitens.numtransent = :numtransent
order by cadprod.descricao)";

// The limit is inclusive. An entry of the 1st cancelled on the 6th is 5 days old and gets just the
// usual confirmation; on the 7th it is 6 days old and gets one more question first.
constexpr int kDaysWithoutQuestion = 5;

// The parent owns the returned editor and deletes it with the window, so the caller must not.
platform::DateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new platform::DateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(110);
    return edit;
}

} // namespace

TfrmCancelaNFEntrada::TfrmCancelaNFEntrada(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCancelaNFEntrada"));
    setWindowTitle(QStringLiteral("Cancelamento de Nota de Entrada"));
    // Created without a statement, since its text depends on the filters; btnPesquisarClick sets
    // it before each Open.
    qryNotas = dataset(QStringLiteral("qryNotas"));
    qryNotas->setShownRows(QStringLiteral("nfentradas"), QStringLiteral("numtransent"));
    qryItens = dataset(QStringLiteral("qryItens"), QString::fromLatin1(kLines));
    qryItens->setShownRows(QStringLiteral("nfentradasitens"), QStringLiteral("codent"));

    btnPesquisar = HeaderButton("btnPesquisar", QStringLiteral("Pesquisar"), 7);
    btnCancelaNota = HeaderButton("btnCancelaNota", QStringLiteral("Cancela Nota"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);
    rgFiltro = new platform::RadioGroup("rgFiltro", QStringLiteral("Filtro:"),
                                        {QStringLiteral("Fornecedor"), QStringLiteral("Nota")}, 2, this);
    rgFiltro2 = new platform::RadioGroup("rgFiltro2", QStringLiteral("Filtro2:"),
                                         {QStringLiteral("Dt. Emissão"), QStringLiteral("Dt. Entrada")}, 2, this);
    lblPesquisa = label("lblPesquisa", QStringLiteral("Digite o nome fantasia do fornecedor:"));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    setCharCase(edtPesquisa, CharCase::Upper);
    lblPeriodo = label("lblPeriodo", QStringLiteral("Período de emissão:"));
    dtInicial = dateEdit(this, "dtInicial");
    dtFinal = dateEdit(this, "dtFinal");
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryNotas, receipt::entryColumns());
    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(qryItens, receipt::entryLineColumns());
    auto *note = new QLabel(QStringLiteral("Obs.: Por segurança, só será possível  o cancelamento da nota fiscal de "
                                           "entrada até 05 (cinco) da sua entrada."),
                            this);

    setClientSize(960, 560);
    LayOutHeaderButtons({btnPesquisar, btnCancelaNota, btnSair});
    using namespace layout;
    const Item listPage = VBox{
        HBox{rgFiltro, rgFiltro2, VBox{Caption{lblPesquisa}, edtPesquisa},
             VBox{Caption{lblPeriodo}, HBox{dtInicial, u"a", dtFinal}}, Stretch{}},
        Item(DBGrid1),
        note,
    };
    VBox{Tabs{"PageControl1", {{QStringLiteral("Notas"), listPage}, {QStringLiteral("Itens"), Item(DBGrid2)}}}}
        .attachTo(Panel2);
    // The tab widget exists only once the layout above has built it, and the constructor's last
    // steps already use it.
    PageControl1 = findChild<QTabWidget *>(QStringLiteral("PageControl1"));

    onClick(btnPesquisar, &TfrmCancelaNFEntrada::btnPesquisarClick);
    onClick(btnCancelaNota, &TfrmCancelaNFEntrada::btnCancelaNotaClick);
    onClick(btnSair, [this] { close(); });
    connect(rgFiltro, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { rgFiltroClick(); }); });
    connect(rgFiltro2, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { rgFiltro2Click(); }); });
    // textEdited fires for what the user types, not for changes made by code, so each keystroke
    // searches again while the clear() in rgFiltroClick does not start a search of its own.
    connect(edtPesquisa, &QLineEdit::textEdited, this,
            [this] { platform::guarded([this] { btnPesquisarClick(); }); });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([this] { DBGrid1DblClick(); }); });

    // Dates and filters have to be set before the search that ends the constructor, because it
    // reads them. On 30 December the first list runs from 31 October, 60 days back, to that day,
    // by supplier and issue date.
    const QDate today = platform::ServerClock::today();
    dtInicial->setDate(today.addDays(-60));
    dtFinal->setDate(today);
    rgFiltro->setItemIndex(0);
    rgFiltro2->setItemIndex(0);
    // No entry is chosen yet. The search below leaves the button off, as it can disable it but
    // does not enable it; that is left to DBGrid1DblClick.
    btnCancelaNota->setEnabled(false);
    PageControl1->setCurrentIndex(0);
    btnPesquisarClick();
}

// Builds and runs the list from the filters as they stand. The two radio groups pick column
// expressions from fixed text, which are put into the statement, while the typed text and the
// dates go in as bound values. With "Nota" chosen the condition reads ifnull(nfentradas.numnota,
// '') like :texto.
void TfrmCancelaNFEntrada::btnPesquisarClick()
{
    const QString column = rgFiltro->itemIndex() == 1 ? QStringLiteral("nfentradas.numnota")
                                                      : QStringLiteral("cadfornec.fornecedor");
    const QString date = rgFiltro2->itemIndex() == 1
                             ? QStringLiteral("nfentradas.dtentrada")
                             : QStringLiteral("ifnull(nfentradas.dtemissao, nfentradas.dtentrada)");
    // A period date that does not read is refused with its reason before the
    // list is closed, so the list stays as it was.
    const QDate first = dtInicial->date();
    const QDate last = dtFinal->date();
    // The statement is replaced while the query is closed, and the values are bound after setSql
    // because their names belong to the new text.
    qryNotas->Close();
    qryNotas->setSql(QString::fromLatin1(kEntries).arg(column, date));
    qryNotas->bind(QStringLiteral("texto"), platform::likePrefix(edtPesquisa->text()))
        .bind(QStringLiteral("inicio"), first)
        .bind(QStringLiteral("fim"), last);
    qryNotas->Open();
    // "Cancela Nota" acts on the entry loaded by the double click: only while
    // the list still shows it, or the click would find nothing to cancel.
    if (btnCancelaNota->isEnabled() && !listed(m_numtransent))
        btnCancelaNota->setEnabled(false);
}

// Tells whether the current list holds the entry. Locate moves the current row when it finds one,
// so the position is kept and put back; otherwise a search would shift the grid's selection to the
// chosen entry.
bool TfrmCancelaNFEntrada::listed(qint64 numtransent)
{
    const int at = qryNotas->RecNo();
    const bool found = qryNotas->Locate(QStringLiteral("numtransent"), numtransent);
    // A position of zero or less names no row to return to, as in an empty list, so it is not
    // restored.
    if (at > 0)
        qryNotas->setRecNo(at);
    return found;
}

void TfrmCancelaNFEntrada::rgFiltroClick()
{
    // Text typed for one column makes no sense for the other, so it is dropped before the search;
    // a supplier's name looked up among the numbers would find nothing.
    edtPesquisa->clear();
    lblPesquisa->setText(rgFiltro->itemIndex() == 1 ? QStringLiteral("Digite o número da nota:")
                                                    : QStringLiteral("Digite o nome fantasia do fornecedor:"));
    btnPesquisarClick();
}

// The typed text stays, since this choice changes only which date the period is compared with.
void TfrmCancelaNFEntrada::rgFiltro2Click()
{
    lblPeriodo->setText(rgFiltro2->itemIndex() == 1 ? QStringLiteral("Período de entrada:")
                                                    : QStringLiteral("Período de emissão:"));
    btnPesquisarClick();
}

void TfrmCancelaNFEntrada::DBGrid1DblClick()
{
    if (qryNotas->IsEmpty()) {
        platform::Warn(this, QStringLiteral("Por favor, selecione uma nota que não esteja atualizada."),
                       platform::titles::Atencao);
        return;
    }
    m_numtransent = qryNotas->FieldByName(QStringLiteral("numtransent")).AsInteger();
    // Header and lines must belong to the same entry when the cancellation hands them over, so the
    // lines are reloaded with each new key.
    platform::sql::reopen(qryItens, {{"numtransent", m_numtransent}});
    // An entry without lines is warned about but still accepted: the second tab opens and the
    // button is enabled, so its header can be cancelled too.
    if (qryItens->IsEmpty())
        platform::Warn(this, QStringLiteral("Esta nota não contém itens a serem atualizados."),
                       platform::titles::Atencao);
    PageControl1->setCurrentIndex(1);
    btnCancelaNota->setEnabled(true);
}

void TfrmCancelaNFEntrada::btnCancelaNotaClick()
{
    // Besides checking that an entry was chosen and is still listed, Locate makes it the current
    // row. The checks below and CancelaNotaEntrada read their fields from that row, not from the
    // one the user last selected.
    if (m_numtransent == 0 || !qryNotas->Locate(QStringLiteral("numtransent"), m_numtransent))
        return;
    // Both conditions are needed: a return not yet updated can still be cancelled, and so can an
    // updated entry that is no return. receipt::cancel decides again from the header it reads
    // under the lock, as the row here may be out of date.
    if (receipt::isReturnOfSale(qryNotas->FieldByName(QStringLiteral("SeloFiscal")).AsString())
        && !qryNotas->FieldByName(QStringLiteral("dtatualizacao")).IsNull()) {
        platform::Warn(this, QStringLiteral("Não posso cancelar esta nota por de Retorno de Remessa de Venda a "
                                            "Negociar e estar atualizada."),
                       platform::titles::Atencao);
        return;
    }
    CancelaNotaEntrada();
    // The button goes off even when the user answers no or the entry turned out changed, so
    // another attempt starts with a new double click that reloads the lines.
    btnCancelaNota->setEnabled(false);
}

// Expects qryNotas on the entry to cancel and qryItens filled with its lines, as
// btnCancelaNotaClick and DBGrid1DblClick leave them. Declining either question returns before
// anything is written.
void TfrmCancelaNFEntrada::CancelaNotaEntrada()
{
    // An entry without a valid date skips the question about its age and goes straight to the
    // confirmation.
    const QDate entered = qryNotas->FieldByName(QStringLiteral("dtentrada")).AsDate();
    // The days since the entry, stamped by the server, to the server's day.
    if (entered.isValid() && entered.daysTo(platform::ServerClock::today()) > kDaysWithoutQuestion
        && platform::MessageBox(this, {.text = QStringLiteral("Esta nota fiscal já faz mais de 05 (cinco) dias de que "
                                                              "fora dada entrada. Deseja realmente cancelar a "
                                                              "entrada?"),
                                       .title = platform::titles::Atencao,
                                       .icon = platform::Icon::Warning,
                                       .buttons = platform::Button::Yes | platform::Button::No})
               != platform::Button::Yes)
        return;
    if (!platform::Ask(this, QStringLiteral("Tem certeza de que quer cancelar essa nota de entrada e diminuir o "
                                            "estoque de seus itens?"),
                       platform::Title(QStringLiteral("Perguta."))))
        return;
    // The note is cancelled as the window shows it: its lines changed at
    // another workstation meanwhile, nothing is cancelled, the clerk is told
    // and sees the note as it now is.
    receipt::Cancelled outcome = receipt::Cancelled::NoEntry;
    try {
        outcome = receipt::cancel(receipt::shownEntry(*qryNotas, *qryItens));
    } catch (const platform::sql::RowChanged &changed) {
        // The search can raise on a bad period date. Caught here, it does not keep the lines from
        // being reloaded or the clerk from learning why the cancellation was refused.
        platform::guarded([this] { btnPesquisarClick(); });
        platform::sql::reopen(qryItens, {{"numtransent", m_numtransent}});
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    // A period date that does not read stops only the list's refresh: the
    // outcome is still told.
    platform::guarded([this] { btnPesquisarClick(); });
    // After a cancellation the lines are gone from the table, so the second tab empties; after a
    // refusal it shows them as they are stored now.
    platform::sql::reopen(qryItens, {{"numtransent", m_numtransent}});
    switch (outcome) {
    case receipt::Cancelled::Cancelled:
        platform::Inform(this,
                         QStringLiteral("Nota fiscal cancelada e estoque atualizado com sucesso. Não esqueça de "
                                        "conferir os custos do produto antes de iniciar qualquer venda."),
                         platform::titles::Informacao);
        break;
    case receipt::Cancelled::NoEntry:
        platform::Warn(this, QStringLiteral("Esta nota de entrada já foi cancelada em outra estação."),
                       platform::titles::Atencao);
        break;
    // Reached when the entry was updated after the list was read: the check in btnCancelaNotaClick
    // still saw no update date, and the one under the lock did.
    case receipt::Cancelled::UpdatedReturnOfSale:
        platform::Warn(this, QStringLiteral("Não posso cancelar esta nota por de Retorno de Remessa de Venda a "
                                            "Negociar e estar atualizada."),
                       platform::titles::Atencao);
        break;
    }
}

TARVELO_REGISTER_WINDOW(TfrmCancelaNFEntrada)
