/*
 * Lists outgoing invoices by series and search text and cancels the selected one from the grid's
 * context menu. AbreConsulta is the centre: the constructor, both radio groups, each change of the
 * search text and the end of a cancellation all go through it, and it rebuilds the query from the
 * controls' present state. The cancelling itself is left to invoicing::cancellation::cancel, whose
 * outcome decides the message shown.
 */
#include "fiscal/cancellation/tfrmcancelamentonfsaida.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "fiscal/cancellation/invoicecancellation.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/radiogroup.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Used twice: when the listed row already carries a cancellation date, and when cancel finds one
// that the list did not show yet.
const QString TfrmCancelamentoNFSaida::kJaCancelada = u"Esta nota já está cancelada."_s;
const QString TfrmCancelamentoNFSaida::kCancelar = u"Deseja cancelar esta Nota?"_s;
const QString TfrmCancelamentoNFSaida::kMercadoriasRetornaram =
    u"As mercadorias desta nota a negociar já retornaram por uma nota de entrada. Não posso cancelá-la."_s;
const QString TfrmCancelamentoNFSaida::kTransmitida =
    u"Esta nota é NFe e foi enviada para a SEFAZ não posso permitir cancelá-la."_s;

namespace {

// The series of each kind of document; "Todos" names none.
const QStringList kSeries{u"1"_s, u"NF1"_s, u"2"_s, QString()};

// One way of searching: the prompt above the search field and the SQL expression the text is
// compared with.
struct Filter
{
    QString prompt;
    const char *column; // fixed names, never typed text
};

// The order must follow the items of rgFiltro, whose index picks the entry: index 1, "Cliente",
// gives c.cliente.
const QList<Filter> kFilters{
    {u"Digite o número da nota desejada"_s, "cast(n.numnota as char)"},
    {u"Digite o nome do cliente desejado:"_s, "c.cliente"},
    {u"Digite o número do CNPJ desejado:"_s, "c.cnpj"},
};

// A null :serie switches the series condition off. %1 becomes the column of the chosen filter. The
// left join keeps invoices without a customer row, but those appear just under the number filter,
// because a null name or CNPJ never satisfies like.
constexpr auto kNotas = R"(
select n.numtranssaida, n.dtemissao, n.numnota, n.serie, n.codcli, c.cnpj, c.cliente, n.vlnota, n.dtcancel
from nfsaidas n
left join cadcliente c on c.codcli = n.codcli
where (:serie is null or n.serie = :serie)
  and %1 like :texto
order by n.dtemissao, n.numnota, n.serie)";

} // namespace

TfrmCancelamentoNFSaida::TfrmCancelamentoNFSaida(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Cancelamento de Notas Fiscais de Saída"_s);
    createControls();
    layOut();
    connectHandlers();
    // Comes last because the query reads the radio groups and the search field, which must exist
    // by then.
    AbreConsulta();
}

void TfrmCancelamentoNFSaida::createControls()
{
    // Created without SQL, since AbreConsulta sets the text before every opening.
    qryNotas = dataset(u"qryNotas"_s);
    qryNotas->setShownRows(QStringLiteral("nfsaidas"), QStringLiteral("numtranssaida"),
                           QStringLiteral("n"));
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    // The position of an item picks its series from kSeries, so both lists must change together:
    // index 0 gives "1", index 3 gives the empty entry that means no series filter.
    rgTipos = new platform::RadioGroup("rgTipos", u"Tipos:"_s,
                                       {u"Notas Fiscais"_s, u"Cupons Série \"D\""_s, u"NF-e"_s, u"Todos"_s}, 4, this);
    rgTipos->setItemIndex(0);
    rgFiltro = new platform::RadioGroup("rgFiltro", u"Filtro:"_s, {u"Nº Nota"_s, u"Cliente"_s, u"CNPJ"_s}, 3, this);
    rgFiltro->setItemIndex(0);
    lblPrompt = label("lblPrompt", kFilters.first().prompt);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    setCharCase(edtPesquisa, CharCase::Upper);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryNotas, {gridColumn(u"dtemissao"_s, u"Emissão"_s, 80),
                                   gridColumn(u"numnota"_s, u"Nota"_s, 70, u"000000"_s),
                                   gridColumn(u"serie"_s, u"Série"_s, 50), gridColumn(u"cnpj"_s, u"CNPJ"_s, 130),
                                   gridColumn(u"cliente"_s, u"Cliente"_s, 280),
                                   gridColumn(u"vlnota"_s, u"Valor"_s, 90, u"##,##0.00"_s)});
    // Cancelled invoices are drawn in red. The date has no column of its own in the grid, yet the
    // query must keep selecting it for this test and for the check before cancelling.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        if (!q.FieldByName(u"dtcancel"_s).IsNull())
            style.foreground = QColor(Qt::red);
        return style;
    };
    // With this policy Qt builds the context menu from the grid's own actions, so adding the
    // action below is enough to show it.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    CancelarNotaFiscal1 = new QAction(u"Cancelar Nota Fiscal"_s, DBGrid1);
    CancelarNotaFiscal1->setObjectName(u"CancelarNotaFiscal1"_s);
    DBGrid1->addAction(CancelarNotaFiscal1);
}

void TfrmCancelamentoNFSaida::layOut()
{
    setClientSize(780, 500);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{HBox{rgTipos, rgFiltro, Stretch{}}, lblPrompt, edtPesquisa, DBGrid1}.attachTo(Panel2);
}

void TfrmCancelamentoNFSaida::connectHandlers()
{
    onClick(btnSair, &TfrmCancelamentoNFSaida::btnSairClick);
    connect(rgTipos, &platform::RadioGroup::itemClicked, this, [this] { platform::guarded([this] { AbreConsulta(); }); });
    connect(rgFiltro, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { rgFiltroClick(); }); });
    // Runs the query again on every change of the text, with no search button.
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { AbreConsulta(); }); });
    connect(CancelarNotaFiscal1, &QAction::triggered, this,
            [this] { platform::guarded([this] { CancelarNotaFiscal1Click(); }); });
}

void TfrmCancelamentoNFSaida::rgFiltroClick()
{
    // A group with nothing selected may report -1; qMax turns that into the first filter, as
    // AbreConsulta does, so prompt and query agree.
    lblPrompt->setText(kFilters.value(qMax(0, rgFiltro->itemIndex())).prompt);
    AbreConsulta();
}

void TfrmCancelamentoNFSaida::AbreConsulta()
{
    // The selected invoice's key is read before the query closes, so the cursor can return to it
    // afterwards. With a closed or empty list there is nothing to keep, and the variant stays
    // invalid.
    const QVariant keep = qryNotas->Active() && !qryNotas->IsEmpty()
        ? qryNotas->FieldByName(u"numtranssaida"_s).value()
        : QVariant();
    const QString serie = kSeries.value(qMax(0, rgTipos->itemIndex()));
    qryNotas->Close();
    // A column name cannot be a bound parameter, so it is put into the text, and the SQL is set
    // again on each run. The typed text itself goes in through bind.
    qryNotas->setSql(QString::fromLatin1(kNotas).arg(
        QLatin1StringView(kFilters.value(qMax(0, rgFiltro->itemIndex())).column)));
    qryNotas->bind(u"serie"_s, serie.isEmpty() ? QVariant() : QVariant(serie))
        .bind(u"texto"_s, platform::likePrefix(edtPesquisa->text()));
    qryNotas->Open();
    // The kept invoice may no longer match the new filter; the result is ignored, as no selection
    // depends on it.
    if (keep.isValid())
        qryNotas->Locate(u"numtranssaida"_s, keep);
}

void TfrmCancelamentoNFSaida::CancelarNotaFiscal1Click()
{
    if (!qryNotas->Active() || qryNotas->IsEmpty())
        return;
    // Spares the user the question when the list already shows the cancellation. The list can be
    // out of date, so cancel tests the date again with the row locked.
    if (!qryNotas->FieldByName(u"dtcancel"_s).IsNull()) {
        platform::Warn(this, kJaCancelada, platform::titles::Atencao);
        return;
    }
    if (!platform::Ask(this, kCancelar, platform::titles::Atencao))
        return;
    using invoicing::cancellation::Outcome;
    const Outcome outcome = invoicing::cancellation::cancel(qryNotas->FieldByName(u"numtranssaida"_s).AsInteger());
    // Refreshed before any message, whatever the outcome, so the grid shows the state now stored.
    // Success has no message of its own: the row turning red is the sign.
    AbreConsulta();
    if (outcome == Outcome::AlreadyCancelled)
        platform::Warn(this, kJaCancelada, platform::titles::Atencao);
    else if (outcome == Outcome::Transmitted)
        platform::Warn(this, kTransmitida, platform::titles::Atencao);
    else if (outcome == Outcome::GoodsReturned)
        platform::Warn(this, kMercadoriasRetornaram, platform::titles::Atencao);
    else if (outcome == Outcome::Gone)
        platform::Warn(this, u"Esta nota foi excluída por outro usuário."_s, platform::titles::Atencao);
}

void TfrmCancelamentoNFSaida::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmCancelamentoNFSaida)
