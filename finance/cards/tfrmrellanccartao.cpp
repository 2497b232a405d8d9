/*
 * Lists the open titles of one card and lets the clerk move a due date or settle a title. The
 * window starts without data: prepare() receives the summary row, keeps the card's code and runs
 * the first search. Both changes work on a snapshot of the row as listed, so a title altered
 * meanwhile at another workstation is refused with a message instead of overwritten. After either
 * one the list is read again before any refusal is shown, so the clerk sees the current state
 * behind the message. Moving a due date spans two events, with the chosen title held in members
 * between them.
 */
#include "finance/cards/tfrmrellanccartao.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "core/finance/moneyplaces.h"
#include "finance/cards/cardsettlement.h"
#include "platform/connection.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <optional>

using platform::Button;
using platform::Icon;

namespace {

// %1 takes the same net expression the settlement uses, so the amount listed is the amount
// settled. A title due today is not yet late, as the comparison is strict. codrec in the order
// keeps titles of the same due date in a steady sequence between searches.
constexpr auto kTitles = R"(
select cadmoeda.codmoeda, contasreceber.codrec, cadmoeda.moeda, contasreceber.dtfaturamento,
       contasreceber.dtvencimento, contasreceber.txadministrativa, contasreceber.vlliq,
       %1 as total, contasreceber.dtvencimento < current_date as atrasado
from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
where contasreceber.dtquitacao is null
  and cadmoeda.tipo = 'CC'
  and cadmoeda.codmoeda = :codmoeda
  and contasreceber.dtvencimento between :d1 and :d2
order by contasreceber.dtvencimento, contasreceber.codrec)";

// Only while the title is still open: a settled title keeps its dates.
constexpr auto kMoveDue = R"(
update contasreceber set dtvencimento = :vencimento
where codrec = :codrec and dtquitacao is null)";


// Gives back the label it was handed, so that it can wrap the creation in one expression.
QLabel *figure(QLabel *l)
{
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(100);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

TfrmRelLancCartao::TfrmRelLancCartao(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelLancCartao"));
    setWindowTitle(QStringLiteral("Relação de Lançamentos de Cartão de Crédito"));
    createControls();
    layOut();
    connectHandlers();
    // Shown only once a double click has chosen a title; until then there is nothing for its
    // button to save.
    pnlVencimento->hide();
}

void TfrmRelLancCartao::createControls()
{
    qryCartoesDetalhes = dataset(QStringLiteral("qryCartoesDetalhes"),
                                 QString::fromLatin1(kTitles).arg(QString::fromLatin1(finance::cards::kNetOfTitle)));
    // Names the table and key behind each row, the same pair that the snapshots below are taken
    // with.
    qryCartoesDetalhes->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    btnPesquisa = HeaderButton("btnPesquisa", QStringLiteral("Pesquisar"), 7);
    lblCartao = label("lblCartao");
    lblCartao->setMinimumWidth(220);
    lblCartao->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblTotalBruto = figure(label("lblTotalBruto"));
    lblTaxa = figure(label("lblTaxa"));
    lblTotalLiquido = figure(label("lblTotalLiquido"));
    edtPeriodo1 = new platform::DateEdit(this);
    edtPeriodo1->setObjectName(QStringLiteral("edtPeriodo1"));
    edtPeriodo2 = new platform::DateEdit(this);
    edtPeriodo2->setObjectName(QStringLiteral("edtPeriodo2"));
    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setDataset(qryCartoesDetalhes,
                        {gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 180),
                         gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"), 90),
                         gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 90),
                         gridColumn(QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), 70,
                                    QStringLiteral("##,##0.00 %")),
                         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Vl Liquido"), 100,
                                    QStringLiteral("##,##0.00")),
                         gridColumn(QStringLiteral("total"), QStringLiteral("Vl Receber"), 100,
                                    QStringLiteral("##,##0.00"))});
    // Runs for rows as they are drawn and relies on atrasado being selected by the query, though
    // no column shows it.
    DBGrid2->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        // Late by the server's day, the day of record.
        if (q.FieldByName(QStringLiteral("atrasado")).AsInteger() == 1)
            style.foreground = QColor(Qt::red);
        return style;
    };
    // Without this policy the grid does not emit customContextMenuRequested, and the menu would
    // never open.
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid2);
    QuitarLancamento1 = PopupMenu1->addAction(QStringLiteral("Quitar Lançamento"));
    QuitarLancamento1->setObjectName(QStringLiteral("QuitarLancamento1"));

    pnlVencimento = new QGroupBox(QStringLiteral("Alterar Vencimento"), this);
    pnlVencimento->setObjectName(QStringLiteral("pnlVencimento"));
    // Edit and button are children of the box, so hiding or showing the box takes them along.
    edtVencimento = new platform::DateEdit(pnlVencimento);
    edtVencimento->setObjectName(QStringLiteral("edtVencimento"));
    Button1 = new QPushButton(QStringLiteral("Fechar"), pnlVencimento);
    Button1->setObjectName(QStringLiteral("Button1"));
}

void TfrmRelLancCartao::layOut()
{
    setClientSize(760, 460);
    LayOutHeaderButtons({btnSair, btnPesquisa});
    using namespace layout;
    HBox{Form{{u"Vencimento", edtVencimento}}, Button1, Stretch{}}.attachTo(pnlVencimento);
    VBox{Form{{u"Cartão:", HBox{lblCartao, Stretch{}}},
              {u"Período:", HBox{edtPeriodo1, QStringLiteral("a"), edtPeriodo2, Stretch{}}}},
         HBox{Form{{u"Total Bruto:", lblTotalBruto, u"%Taxa:", lblTaxa, u"Total Líquido:", lblTotalLiquido}},
              Stretch{}},
         Item(pnlVencimento), Item(DBGrid2)}
        .attachTo(Panel2);
}

void TfrmRelLancCartao::connectHandlers()
{
    onClick(btnSair, &TfrmRelLancCartao::btnSairClick);
    onClick(btnPesquisa, &TfrmRelLancCartao::btnPesquisaClick);
    onClick(Button1, &TfrmRelLancCartao::Button1Click);
    connect(DBGrid2, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([this] { DBGrid2DblClick(); }); });
    connect(QuitarLancamento1, &QAction::triggered, this,
            [this] { platform::guarded([this] { QuitarLancamento1Click(); }); });
    // Item views report this point in the coordinates of their viewport, not of the whole widget.
    // Mapping it from the grid itself would put the menu off by the size of the headers.
    connect(DBGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1->popup(DBGrid2->viewport()->mapToGlobal(at));
    });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// The entry point after construction. The code must be stored before the search at the end, which
// binds it.
void TfrmRelLancCartao::prepare(const CardOfSummary &card)
{
    m_codmoeda = card.codmoeda;
    lblCartao->setText(card.cartao);
    const auto money = [](const QVariant &v) {
        return platform::FormatFloat(QStringLiteral("##,##0.00"), v.toDouble());
    };
    // These figures are the summary's and are set only here: searching, settling or moving a title
    // in this window changes the list but not them. A null figure, such as a missing rate, is
    // shown as zero.
    lblTotalBruto->setText(money(card.bruto));
    lblTaxa->setText(money(card.taxa));
    lblTotalLiquido->setText(money(card.liquido));
    // The period is passed on as text, so both windows show it exactly as it was typed, and the
    // search below reads it back as dates.
    edtPeriodo1->setText(card.periodo1);
    edtPeriodo2->setText(card.periodo2);
    btnPesquisaClick();
}

// Also the refresh after each change. It closes the query and loses the current row, so the
// handlers keep the title's key and locate it again afterwards.
void TfrmRelLancCartao::btnPesquisaClick()
{
    const QDate from = edtPeriodo1->date();
    const QDate to = edtPeriodo2->date();
    qryCartoesDetalhes->Close();
    qryCartoesDetalhes->bind(QStringLiteral("codmoeda"), m_codmoeda);
    qryCartoesDetalhes->bind(QStringLiteral("d1"), from);
    qryCartoesDetalhes->bind(QStringLiteral("d2"), to);
    qryCartoesDetalhes->Open();
}

void TfrmRelLancCartao::btnSairClick()
{
    close();
}

// Opens the due date box for the current title. Nothing is written here; that waits for
// Button1Click.
void TfrmRelLancCartao::DBGrid2DblClick()
{
    if (qryCartoesDetalhes->IsEmpty())
        return;
    // Key and snapshot are taken now, not when the box is closed: the list stays usable meanwhile,
    // and another row may be current by then. The new date must go to the title chosen here.
    m_dueOf = qryCartoesDetalhes->FieldByName(QStringLiteral("codrec")).AsInteger();
    m_dueShown = platform::sql::RowAsRead::of(*qryCartoesDetalhes, QStringLiteral("contasreceber"),
                                              QStringLiteral("codrec"));
    // The list selects open titles only but does not carry dtquitacao, so the snapshot is told to
    // expect it null. A title settled in the meantime is then reported with this text.
    m_dueShown.with(QStringLiteral("dtquitacao"), QVariant())
        .tellAs(QStringLiteral("dtquitacao"),
                QStringLiteral("Este lançamento já foi baixado ou excluído por outro usuário."))
        .figure(QStringLiteral("vlliq"), QStringLiteral("O valor do lançamento"))
        .figure(QStringLiteral("txadministrativa"), QStringLiteral("A taxa administrativa do lançamento"));
    edtVencimento->setDate(qryCartoesDetalhes->FieldByName(QStringLiteral("dtvencimento")).AsDate());
    pnlVencimento->show();
    edtVencimento->setFocus();
}

// Closing the box is what saves: the date in the edit is written on each click, even if it was
// left as it was.
void TfrmRelLancCartao::Button1Click()
{
    const QDate due = edtVencimento->date();
    // Moved only on the title as the list showed it: changed at another
    // workstation meanwhile, nothing moves, the list shows it as it now is
    // and the clerk is told what changed.
    std::optional<QString> refused;
    // The refusal is only kept here and shown at the end, after the box is hidden and the list is
    // fresh.
    try {
        platform::sql::runOverRowAsRead(m_dueShown, [&] {
            platform::Query move(nullptr);
            move.setSql(QString::fromLatin1(kMoveDue));
            move.bind(QStringLiteral("vencimento"), due);
            move.bind(QStringLiteral("codrec"), m_dueOf);
            move.ExecSQL();
        });
    } catch (const platform::sql::RowChanged &changed) {
        refused = changed.message();
    }
    pnlVencimento->hide();
    btnPesquisaClick();
    // The title may no longer be listed: with a period ending on 31/03, one moved to 05/04 drops
    // out of the search.
    qryCartoesDetalhes->Locate(QStringLiteral("codrec"), m_dueOf);
    if (refused)
        platform::Warn(this, *refused, platform::titles::Atencao);
}

// Asks for the day and a confirmation, then leaves the whole settlement to settleCardTitle; this
// handler only gathers input and reports the outcome.
void TfrmRelLancCartao::QuitarLancamento1Click()
{
    if (qryCartoesDetalhes->IsEmpty())
        return;
    const QString answer =
        platform::InputBox(QStringLiteral("Data Baixa"),
                           QStringLiteral("Informe uma data para a baixa do cartão DD/MM/AAAA"), {}, this)
            .trimmed();
    // Requires the full DD/MM/AAAA form: 5/3/2024 has eight characters and is refused, 05/03/2024
    // has ten. An empty answer ends here too. Only the length is tested; reading the date is left
    // to StrToDate.
    if (answer.size() != 10) {
        platform::Inform(this, QStringLiteral("Data informada inválida ou nula."), platform::Title(QStringLiteral("Atencão")));
        return;
    }
    const QDate day = platform::StrToDate(answer);
    if (!platform::Ask(this, QStringLiteral("Deseja relamente baixar esse lançamento?"), platform::titles::Atencao, platform::Preset::No))
        return;
    // Settled as the list shows it: changed at another workstation, it is told
    // and listed again as it now is.
    const platform::sql::RowAsRead title = platform::sql::RowAsRead::of(
        *qryCartoesDetalhes, QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    // Refusals come in two ways, as returned text or as PlaceRefused, and both end up in this one
    // variable. Empty means the title was settled. The open-title expectation is not added to the
    // snapshot here, since settleCardTitle adds it to its own copy.
    std::optional<QString> refusal;
    try {
        refusal = finance::cards::settleCardTitle(title, day);
    } catch (const finance::PlaceRefused &refused) {
        // The species' bank or the parameters' fee account names nothing.
        refusal = refused.message();
    }
    // Done on success as well: a settled title no longer meets the list's condition and
    // disappears.
    btnPesquisaClick();
    if (refusal) {
        // The key comes from the snapshot, as the refresh has given up the old row. If another
        // user settled or deleted the title, it is not found, and the message explains why it is
        // gone.
        qryCartoesDetalhes->Locate(QStringLiteral("codrec"), title.key);
        platform::Warn(this, *refusal, platform::titles::Atencao);
    }
}

TARVELO_REGISTER_WINDOW(TfrmRelLancCartao)
