/*
 * Sums the open card titles due within a period, one row per card and rate, and leads from a row
 * to the titles behind it. Opening the window fills in the past year and searches at once. A
 * double click or Enter hands the current row's figures and the typed period to the title list;
 * afterwards the search runs again, since settlements there change the sums. The search reads both
 * dates from the edits each time, so whatever stands in them governs the refreshed list too.
 */
#include "finance/cards/tfrmcontrolecartoes.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/cards/cardhandoffs.h"
#include "finance/cards/cardsettlement.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/windowregistry.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

// The net is truncated once, on the sum, while the title list truncates each title, so the two can
// differ by cents: two titles of 33,33 at 2,5 % give 64,9935 and so 64,99 here, but 32,49 twice,
// or 64,98, there. A null rate forms a group apart from rate 0, though both are reckoned as no
// fee. Both ends of the period are included.
constexpr auto kCards = R"(
select cadmoeda.codmoeda, cadmoeda.moeda, contasreceber.txadministrativa,
       sum(contasreceber.vlliq) as vlliq,
       truncate(sum(cast(contasreceber.vlliq as decimal(20,4)) *
                    (100 - cast(coalesce(contasreceber.txadministrativa, 0) as decimal(20,6))) / 100),
                2) as total
from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
where contasreceber.dtquitacao is null
  and cadmoeda.tipo = 'CC'
  and contasreceber.dtvencimento between :d1 and :d2
group by cadmoeda.codmoeda, cadmoeda.moeda, contasreceber.txadministrativa
order by min(contasreceber.dtvencimento), cadmoeda.moeda, contasreceber.txadministrativa)";

// An untouched edit may still hold its slashes, so these are removed before the test. A half-typed
// date such as "12/  /" leaves "12" and is not blank.
bool blank(const platform::DateEdit *edit)
{
    return edit->text().remove(u'/').trimmed().isEmpty();
}

} // namespace

TfrmControleCartoes::TfrmControleCartoes(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmControleCartoes"));
    setWindowTitle(QStringLiteral("Controle de Cartões"));
    // The order matters: layOut places the controls made here and finds PageControl1, which is
    // used right after, and the search at the end needs both dates set.
    createControls();
    layOut();
    connectHandlers();
    PageControl1->setCurrentIndex(0);
    // The server's day, so that a workstation with a wrong clock opens on the same period as the
    // others.
    const QDate today = platform::ServerClock::today();
    edtPeriodo1->setDate(today.addDays(-365));
    edtPeriodo2->setDate(today);
    btnPesquisaClick();
}

void TfrmControleCartoes::createControls()
{
    qryCartoes = dataset(QStringLiteral("qryCartoes"), QString::fromLatin1(kCards));
    // Each row sums several titles, so there is no single table row behind it to name, as the
    // title list does with setShownRows.
    qryCartoes->setShowsNoRows(QStringLiteral("totais por grupo"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    btnPesquisa = HeaderButton("btnPesquisa", QStringLiteral("Pesquisar"), 7);
    edtPeriodo1 = new platform::DateEdit(this);
    edtPeriodo1->setObjectName(QStringLiteral("edtPeriodo1"));
    edtPeriodo2 = new platform::DateEdit(this);
    edtPeriodo2->setObjectName(QStringLiteral("edtPeriodo2"));
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Dê um duplo clique sobre o cartão desejado"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // codmoeda is selected but not shown; DBGrid1DblClick reads it from the current row to open
    // the list and to find the card again.
    DBGrid1->setDataset(qryCartoes,
                        {gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 220),
                         gridColumn(QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), 80,
                                    QStringLiteral("##,##0.00 %")),
                         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Vl Liquido"), 110,
                                    QStringLiteral("##,##0.00")),
                         gridColumn(QStringLiteral("total"), QStringLiteral("Vl Receber"), 110,
                                    QStringLiteral("##,##0.00"))});
}

void TfrmControleCartoes::layOut()
{
    setClientSize(620, 420);
    LayOutHeaderButtons({btnSair, btnPesquisa});
    using namespace layout;
    VBox{Form{{u"Período:", HBox{edtPeriodo1, QStringLiteral("a"), edtPeriodo2, Stretch{}}}},
         Tabs{"PageControl1", {{QStringLiteral("Lista de Cartões"), Item(DBGrid1)}}}}
        .attachTo(Panel2);
    // The tab control is created by the layout, so it can only be fetched after attachTo, and by
    // the very name given to Tabs above. Changing one name without the other leaves a null pointer
    // that the constructor then uses.
    PageControl1 = Panel2->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
}

void TfrmControleCartoes::connectHandlers()
{
    onClick(btnSair, &TfrmControleCartoes::btnSairClick);
    onClick(btnPesquisa, &TfrmControleCartoes::btnPesquisaClick);
    // Double click and Enter share one handler, so the keyboard opens a card exactly as the mouse
    // does.
    const auto open = [this] { platform::guarded([this] { DBGrid1DblClick(); }); };
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this, open);
    connect(DBGrid1, &platform::DBGrid::enterPressed, this, open);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmControleCartoes::btnPesquisaClick()
{
    // Refused only when both dates are blank; with one filled in the search goes on. The return
    // comes before the query is closed, so the previous list stays on screen.
    if (blank(edtPeriodo1) && blank(edtPeriodo2)) {
        platform::ShowError(this, QStringLiteral("Por favor, digite um valor válido para as datas"), platform::titles::Atencao);
        for (platform::DateEdit *e : {edtPeriodo1, edtPeriodo2}) {
            QPalette p = e->palette();
            p.setColor(QPalette::Base, Qt::cyan);
            e->setPalette(p);
        }
        edtPeriodo1->setFocus();
        return;
    }
    const QDate from = edtPeriodo1->date();
    const QDate to = edtPeriodo2->date();
    // Closed first so that Open runs the select again with the new dates. This also gives up the
    // current row, so a caller that needs it must copy its values beforehand.
    qryCartoes->Close();
    qryCartoes->bind(QStringLiteral("d1"), from);
    qryCartoes->bind(QStringLiteral("d2"), to);
    qryCartoes->Open();
}

void TfrmControleCartoes::btnSairClick()
{
    close();
}

void TfrmControleCartoes::DBGrid1DblClick()
{
    if (qryCartoes->IsEmpty()) {
        platform::Warn(this, QStringLiteral("Não lançamentos a serem exibidos."), platform::titles::Atencao);
        return;
    }
    const auto field = [this](const char *name) -> platform::Field & {
        return qryCartoes->FieldByName(QString::fromLatin1(name));
    };
    // Copied out of the row now, because the search after the window closes the query, and the
    // card's code is still needed to find its place again.
    const QVariant codmoeda = field("codmoeda").value();
    const QVariant rate = field("txadministrativa").value();
    platform::OpenWindowWith(windows::TfrmRelLancCartao, this,
                             CardOfSummary{codmoeda, field("moeda").AsString(), edtPeriodo1->text(),
                                           edtPeriodo2->text(), field("vlliq").value(), rate,
                                           field("total").value()});
    // A settlement in the list changed the sums: read them again, on the same card.
    btnPesquisaClick();
    // The card is gone from the list once its last open title in the period was settled or moved
    // to a date outside it; the first row is then taken instead.
    if (!qryCartoes->Locate(QStringLiteral("codmoeda"), codmoeda))
        qryCartoes->First();
}

TARVELO_REGISTER_WINDOW(TfrmControleCartoes)
