#include "finance/cashdesk/tfrmrecebimentocaixa.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/handoffs.h"
#include "app/helddocument.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "finance/cashdesk/billing.h"
#include "finance/cashdesk/receipts.h"
#include "core/finance/holderlog.h"
#include "core/finance/moneyplaces.h"
#include "platform/radiogroup.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;
namespace cashdesk = finance::cashdesk;

namespace {

const QString kReceivedHere = QStringLiteral(
    "Este título já foi baixado neste caixa: a baixa feita quando a conexão com o servidor caiu foi gravada.");

constexpr auto kSpeciesName = "select moeda from cadmoeda where codmoeda = :codmoeda";

// The days late are counted to the server's day, the day of record.
constexpr auto kColumns = R"(
select contasreceber.codrec, contasreceber.numped, contasreceber.codcli, cadcliente.cliente,
       cadmoeda.moeda, cadmoeda.codmoeda, contasreceber.dtvencimento,
       datediff(current_date, contasreceber.dtvencimento) atraso, contasreceber.vlliq,
       contasreceber.NossoNumero, contasreceber.historico, cadmoeda.tipo, contasreceber.CodVendedor
)";

constexpr auto kTitlesFirst = R"(from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
join cadcliente on cadcliente.codcli = contasreceber.codcli
)";

// The server's estimate of the open titles of a species comes from a sample
// of index pages and can be off a hundredfold, and then it reads every open
// title to keep one customer's: a customer found by the start of a name or
// document is read first, and only its open titles after.
constexpr auto kCustomersFirst = R"(from cadcliente
straight_join contasreceber on contasreceber.codcli = cadcliente.codcli
straight_join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
)";

// Every open title: read in the list's order through the open titles' due
// date index, so a page stops after its rows instead of sorting them all.
constexpr auto kDueDate = R"(from contasreceber force index (ix_contasreceber_abertos_vencimento)
straight_join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
straight_join cadcliente on cadcliente.codcli = contasreceber.codcli
)";

// A cash part paid at the checkout waits only for the day's closing to be
// settled: it is not offered for receipt again.
constexpr auto kConditions = R"(where contasreceber.DTFATURAMENTO is not null
  and contasreceber.DTQUITACAO is null
  and cadmoeda.tipo not in ('DB', 'CC', 'VB')
  and (:cheques = 'S' or cadmoeda.tipo <> 'CH')
  and contasreceber.parcela > 0
  and not (cadmoeda.tipo = 'D' and contasreceber.acertado = 'S' and contasreceber.cxencerrado is null)
  and )";

// A page of the list (see platform::Query::setPaging): the titles after the
// last one shown, in the list's order. A title without a due date comes
// before those with one.
constexpr auto kPage = R"(
  and (:pagina = 0
       or contasreceber.dtvencimento > :apos_dtvencimento
       or (contasreceber.dtvencimento = :apos_dtvencimento and contasreceber.codrec > :apos_codrec)
       or (:apos_dtvencimento is null
           and (contasreceber.dtvencimento is not null or contasreceber.codrec > :apos_codrec)))
order by contasreceber.dtvencimento, contasreceber.codrec
limit :linhas)";

// A page fills the grid a few times over; the rest is read as it is
// scrolled to.
constexpr int kPageRows = 200;

constexpr auto kHistory = "select codrec, historico from contasreceber where codrec = :codrec";


struct Filter
{
    const char *caption;
    const char *prompt;
    int width;
    const char *mask;
    const char *column; // compared with the typed text as a prefix
    bool number = false;
};

const Filter kFilters[] = {
    {"Nome", "Digite o nome do(a) cliente desejado(a):", 400, "", "cadcliente.cliente"},
    {"CPF", "Digite o CPF do(a) cliente desejado(a):", 160, "999.999.999-99;_", "cadcliente.cpf"},
    {"CNPJ", "Digite o CNPJ do(a) cliente desejado(a):", 160, "99.999.999/9999-99;_", "cadcliente.cnpj"},
    {"Pedido", "Digite o número do pedido desejado:", 400, "", "contasreceber.numped", true},
    {"Histórico", "Digite o Histórico desejado:", 400, "", "contasreceber.historico"},
    {"Nosso Número", "Digite o Nosso Número:", 400, "", "contasreceber.NossoNumero"},
};

} // namespace

TfrmRecebimentoCaixa::TfrmRecebimentoCaixa(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRecebimentoCaixa"));
    setWindowTitle(QStringLiteral("Recebimento de Títulos em Aberto"));
    createControls();
    layOut();
    connectHandlers();
    Edit2->setText(CurrentCashAccount);
    if (cashdesk::value("select codbanco from cadbanco where codbanco = :codbanco",
                        {{"codbanco", CurrentCashAccount.toLongLong()}})
            .isNull())
        platform::ShowError(this, QStringLiteral("Você tem que digitar um código válido para o banco em que vai baixar"), platform::titles::Atencao);
    RadioGroup1->setItemIndex(0);
    RadioGroup1Click();
    // The title whose history the panel is changing deleted at another
    // workstation meanwhile: said so at the next press, the typing given up
    // and the list read again without it.
    helddocument::hold(this, [this] {
        if (!qryHistorico->Editing() || !helddocument::editedRowGone(qryHistorico))
            return false;
        qryHistorico->Cancel();
        editingHistory(false);
        edtChange();
        platform::Warn(this, QStringLiteral("O título foi excluído em outra estação; nada foi gravado."),
                       platform::titles::Atencao);
        return true;
    });
}

void TfrmRecebimentoCaixa::createControls()
{
    qryReceber = dataset(QStringLiteral("qryReceber"));
    qryReceber->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    qryReceber->setPaging(kPageRows, {QStringLiteral("dtvencimento"), QStringLiteral("codrec")});
    qryReceber->setDisplayFormat(QStringLiteral("vlliq"), QStringLiteral("##,##0.00"));
    // Only the column the receipt checks: the whole row is over a hundred.
    qryParametros = ParametersColumns("BancoRecebimentoDuplicata");
    qryParametros->setParent(this);
    qryParametros->setObjectName(QStringLiteral("qryParametros"));
    qryControleCheques = ParametersColumns("UsaControlCheques");
    qryControleCheques->setParent(this);

    btnBaixar = HeaderButton("btnBaixar", QStringLiteral("Quitar"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setVisible(false);

    Label1 = label("Label1", QStringLiteral("Digite o nome do cliente:"));
    edt = new QLineEdit(this);
    edt->setObjectName(QStringLiteral("edt"));
    setCharCase(edt, CharCase::Upper);
    QStringList captions;
    for (const Filter &f : kFilters)
        captions << QString::fromUtf8(f.caption);
    RadioGroup1 = new platform::RadioGroup("RadioGroup1", QStringLiteral("Filtros para pesquisa:"), captions, 3, this);
    btnImprimir = button("btnImprimir", QStringLiteral("Imprimir"));

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setToolTip(
        QStringLiteral("Dê um clique com botão direito do mouse e selecione o tipo de baixa desejada"));
    DBGrid1->setDataset(qryReceber,
                        {gridColumn(QStringLiteral("codrec"), QStringLiteral("Lançamento"), 75),
                         gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 65),
                         gridColumn(QStringLiteral("codcli"), QStringLiteral("Código:"), 60),
                         gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente:"), 220),
                         gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 110),
                         gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 85),
                         gridColumn(QStringLiteral("atraso"), QStringLiteral("Dias"), 45),
                         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 85, QStringLiteral("##,##0.00")),
                         gridColumn(QStringLiteral("NossoNumero"), QStringLiteral("Nosso Número"), 100),
                         gridColumn(QStringLiteral("historico"), QStringLiteral("Histórico"), 250)});
    // Due today or before: red, by the days the server counted.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        const platform::Field &late = q.FieldByName(QStringLiteral("atraso"));
        if (!late.IsNull() && late.AsInteger() >= 0)
            style.foreground = QColor(Qt::red);
        return style;
    };
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(DBGrid1);
    QuitarTotal1 = PopupMenu1->addAction(QStringLiteral("Quitar Total"));
    QuitarTotal1->setObjectName(QStringLiteral("QuitarTotal1"));
    QuitarParcial1 = PopupMenu1->addAction(QStringLiteral("Quitar Parcial"));
    QuitarParcial1->setObjectName(QStringLiteral("QuitarParcial1"));
    PopupMenu1->addSeparator();
    TrocaNumerarios1 = PopupMenu1->addAction(QStringLiteral("Troca de Numerários"));
    TrocaNumerarios1->setObjectName(QStringLiteral("TrocaNumerarios1"));
    PopupMenu1->addSeparator();
    EditarHistorico1 = PopupMenu1->addAction(QStringLiteral("Editar Histórico"));
    EditarHistorico1->setObjectName(QStringLiteral("EditarHistorico1"));

    lblCliente = boundLabel("lblCliente", qryReceber, QStringLiteral("cliente"));
    lblHistorico = boundLabel("lblHistorico", qryReceber, QStringLiteral("historico"));
    lblValor = boundLabel("lblValor", qryReceber, QStringLiteral("vlliq"));
    lblAtraso = boundLabel("lblAtraso", qryReceber, QStringLiteral("atraso"));
    lblVencimento = boundLabel("lblVencimento", qryReceber, QStringLiteral("dtvencimento"));

    qryHistorico = dataset(QStringLiteral("qryHistorico"), QString::fromLatin1(kHistory));
    qryHistorico->setUpdateTable(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    pnlHistorico = new QFrame(this);
    pnlHistorico->setObjectName(QStringLiteral("pnlHistorico"));
    pnlHistorico->setFrameShape(QFrame::StyledPanel);
    Memo1 = boundMemo("Memo1", qryHistorico, QStringLiteral("historico"));
    Memo1->setParent(pnlHistorico);
    Memo1->setMaximumHeight(80);
    Button1 = new QPushButton(QStringLiteral("&X Fechar"), pnlHistorico);
    Button1->setObjectName(QStringLiteral("Button1"));
}

void TfrmRecebimentoCaixa::layOut()
{
    setClientSize(960, 560);
    LayOutHeaderButtons({btnBaixar, btnSair});
    using namespace layout;
    VBox{Tabs{"PageControl1",
              {{QStringLiteral("Débitos em Aberto"),
                VBox{HBox{VBox{Label1, edt}, RadioGroup1, VBox{Stretch{}, btnImprimir}, Stretch{}},
                     Item(DBGrid1), Item(pnlHistorico),
                     Form{{u"Cliente:", lblCliente, u"Valor:", lblValor},
                          {u"Histórico:", lblHistorico, u"Dias de Atraso:", lblAtraso},
                          {u"", Stretch{}, u"Vencimento:", lblVencimento}}}}}}}
        .attachTo(Panel2);
    VBox{u"Digite o histórico", Item(Memo1), HBox{Stretch{}, Button1}}.attachTo(pnlHistorico);
    pnlHistorico->hide();
}

void TfrmRecebimentoCaixa::connectHandlers()
{
    onClick(btnBaixar, &TfrmRecebimentoCaixa::btnBaixarClick);
    onClick(btnSair, &TfrmRecebimentoCaixa::btnSairClick);
    onClick(btnImprimir, &TfrmRecebimentoCaixa::btnImprimirClick);
    onClick(Button1, &TfrmRecebimentoCaixa::Button1Click);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    const auto guarded = [this](void (TfrmRecebimentoCaixa::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(QuitarTotal1, &QAction::triggered, this, guarded(&TfrmRecebimentoCaixa::btnBaixarClick));
    connect(QuitarParcial1, &QAction::triggered, this, guarded(&TfrmRecebimentoCaixa::QuitarParcial1Click));
    connect(TrocaNumerarios1, &QAction::triggered, this, guarded(&TfrmRecebimentoCaixa::TrocaNumerarios1Click));
    connect(EditarHistorico1, &QAction::triggered, this, guarded(&TfrmRecebimentoCaixa::EditarHistorico1Click));
    // The grid sorts by the title clicked; the list starts again at its top.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        if (qryReceber->Active())
            qryReceber->First();
    });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(edt, &QLineEdit::textChanged, this, guarded(&TfrmRecebimentoCaixa::edtChange));
    connect(RadioGroup1, &platform::RadioGroup::itemClicked, this, guarded(&TfrmRecebimentoCaixa::RadioGroup1Click));
}

void TfrmRecebimentoCaixa::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        platform::guarded([this] { SelecionarPedidos(); });
        event->accept();
        return;
    }
    TfrmModelo::FormKeyDown(event);
}

void TfrmRecebimentoCaixa::select(const QString &condition, const QList<std::pair<QString, QVariant>> &binds,
                                  ReadOrder order)
{
    // Read again at every search (another workstation may have changed it),
    // and only the one column: each key typed runs a search.
    qryControleCheques->Close();
    qryControleCheques->Open();
    const bool chequeControl = qryControleCheques->FieldByName(QStringLiteral("UsaControlCheques")).AsString() == u"S";
    const char *from = order == ReadOrder::CustomersFirst ? kCustomersFirst
                       : order == ReadOrder::DueDate      ? kDueDate
                                                          : kTitlesFirst;
    const QString sql = QString::fromLatin1(kColumns) + QString::fromLatin1(from) + QString::fromLatin1(kConditions) +
                        condition + QString::fromLatin1(kPage);
    // Each search (a key typed, another filter, the list opened again) reads
    // its rows in place of those shown: the grid and the figures under it go
    // from the old rows to the new without an empty list between them, for
    // which the grid would drop its scroll bar and the figures their text,
    // and the whole window would be laid out and drawn twice over.
    qryReceber->setSqlForReopen(sql);
    // With the cheque control, cheques are received on its own screens.
    qryReceber->bind(QStringLiteral("cheques"), chequeControl ? QStringLiteral("N") : QStringLiteral("S"));
    for (const auto &[name, v] : binds)
        qryReceber->bind(name, v);
    qryReceber->Reopen();
}

void TfrmRecebimentoCaixa::RadioGroup1Click()
{
    const Filter &f = kFilters[qBound(0, RadioGroup1->itemIndex(), 5)];
    edt->blockSignals(true);
    edt->setInputMask(QString::fromLatin1(f.mask));
    edt->clear();
    edt->blockSignals(false);
    Label1->setText(QString::fromUtf8(f.prompt));
    edt->setFixedWidth(f.width);
    edtChange();
}

void TfrmRecebimentoCaixa::edtChange()
{
    const Filter &f = kFilters[qBound(0, RadioGroup1->itemIndex(), 5)];
    if (f.number) {
        selectNumbersStartingWith(QString::fromLatin1(f.column));
        return;
    }
    // A masked field is compared as shown: its unfilled positions ("_") match
    // any digit, so a document typed in part finds its customers.
    const QString pattern = edt->inputMask().isEmpty() ? platform::likePrefix(edt->text())
                                                       : edt->displayText() + u'%';
    // A pattern that starts with what was typed narrows the customers through
    // their own index; an empty one lists every open title.
    const bool customersFirst = QByteArray(f.column).startsWith("cadcliente.") && !pattern.isEmpty() &&
                                pattern.front() != u'%' && pattern.front() != u'_';
    // Nothing typed: every open title.
    const ReadOrder order = customersFirst      ? ReadOrder::CustomersFirst
                            : pattern == u"%" ? ReadOrder::DueDate
                                                : ReadOrder::TitlesFirst;
    select(QString::fromLatin1(f.column) + QStringLiteral(" like :texto"), {{QStringLiteral("texto"), pattern}},
           order);
}

// A number read as text for a prefix would be converted on every title; its
// ranges go through the number's index and give the same titles.
void TfrmRecebimentoCaixa::selectNumbersStartingWith(const QString &column)
{
    QStringList ranges;
    QList<std::pair<QString, QVariant>> binds;
    const QList<cashdesk::NumberRange> numbers = cashdesk::numbersStartingWith(edt->text());
    for (int i = 0; i < numbers.size(); ++i) {
        ranges << QStringLiteral("%1 between :de%2 and :ate%2").arg(column).arg(i);
        binds.append({QStringLiteral("de%1").arg(i), numbers[i].low});
        binds.append({QStringLiteral("ate%1").arg(i), numbers[i].high});
    }
    // Nothing typed: every open title.
    select(ranges.isEmpty() ? QStringLiteral("false") : u'(' + ranges.join(u"\n    or ") + u')', binds,
           edt->text().isEmpty() ? ReadOrder::DueDate : ReadOrder::TitlesFirst);
}

void TfrmRecebimentoCaixa::SelecionarPedidos()
{
    const QString typed = platform::InputBox(QStringLiteral("Seleção de Pedidos"),
                                             QStringLiteral("Digite os Números de Pedidos separados por vírgulas"));
    if (typed.isEmpty())
        return;
    const std::optional<QList<qint64>> numbers = cashdesk::orderNumbers(typed);
    if (!numbers || numbers->isEmpty()) {
        platform::Warn(this, QStringLiteral("Digite somente números de pedido separados por vírgulas."), platform::titles::Atencao);
        return;
    }
    QStringList marks;
    QList<std::pair<QString, QVariant>> binds;
    for (int i = 0; i < numbers->size(); ++i) {
        marks << QStringLiteral(":p%1").arg(i);
        binds.append({QStringLiteral("p%1").arg(i), numbers->at(i)});
    }
    select(QStringLiteral("contasreceber.numped in (") + marks.join(u", ") + u')', binds);
}

// A title found settled, received here in a commit whose answer the lost
// connection took: the server kept this desk's own receipt.
bool TfrmRecebimentoCaixa::ownReceiptKept(qint64 codrec, const platform::sql::RowChanged &changed)
{
    const auto unknown = m_receiptsUnknown.constFind(codrec);
    if (unknown == m_receiptsUnknown.cend() || changed.message() != cashdesk::kSettledElsewhere)
        return false;
    const bool kept = platform::Connection::defaultConnection()->wasKept(*unknown) == true;
    m_receiptsUnknown.erase(unknown);
    return kept;
}

void TfrmRecebimentoCaixa::btnBaixarClick()
{
    if (!qryReceber->Active() || qryReceber->IsEmpty())
        return;
    qryParametros->Close();
    qryParametros->Open();
    const bool duplicata = qryReceber->FieldByName(QStringLiteral("tipo")).AsString() == u"DS";
    const QString duplicataBank =
        qryParametros->FieldByName(QStringLiteral("BancoRecebimentoDuplicata")).AsString().trimmed();
    if (duplicata && (duplicataBank.isEmpty() || duplicataBank == u"0")) {
        platform::Warn(this, QStringLiteral("Este título é uma duplicata bancária. Não está informado o banco da baixa de duplicata"), platform::titles::Atencao);
        return;
    }
    const std::optional<finance::HolderLog> log = finance::HolderLog::open(this);
    if (!log)
        return;
    if (!platform::Ask(this, QStringLiteral("Tem certeza de que quer baixar esse título e escolheu código do banco correto?"), platform::titles::Atencao, platform::Preset::No))
        return;
    // Received only as the list shows it: changed or settled at another
    // desk meanwhile, it is listed again as it now is.
    const platform::sql::RowAsRead title = titleAsShown();
    platform::Connection &connection = *platform::Connection::defaultConnection();
    const auto unknownBefore = connection.lastUnknownCommit();
    try {
        cashdesk::receiveInFull(*log, title, duplicata ? duplicataBank : Edit2->text());
    } catch (const platform::sql::RowChanged &changed) {
        refreshAt(title.key);
        platform::Warn(this, ownReceiptKept(title.key.toLongLong(), changed) ? kReceivedHere : changed.message(),
                       platform::titles::Atencao);
        return;
    } catch (const finance::PlaceRefused &refused) {
        platform::Warn(this, refused.message(), platform::titles::Atencao);
        return;
    } catch (const platform::DatabaseError &) {
        const auto unknown = connection.lastUnknownCommit();
        if (unknown && unknown != unknownBefore)
            m_receiptsUnknown.insert(title.key.toLongLong(), *unknown);
        throw;
    }
    m_receiptsUnknown.remove(title.key.toLongLong());
    edtChange();
    platform::Inform(this, QStringLiteral("Título baixado com sucesso."), platform::titles::Informacao);
}

void TfrmRecebimentoCaixa::QuitarParcial1Click()
{
    if (!qryReceber->Active() || qryReceber->IsEmpty())
        return;
    const QString kind = qryReceber->FieldByName(QStringLiteral("tipo")).AsString();
    if (kind == u"DS") {
        platform::Warn(this, QStringLiteral("Este título é uma duplicata bancária. Não posso permitir baixa parcial"), platform::titles::Atencao);
        return;
    }
    if (kind == u"CH") {
        platform::MessageBox(this, {.text = QStringLiteral("Este título é um cheque. Não posso permitir baixa parcial"), .title = platform::titles::Atencao, .icon = Icon::Question});
        return;
    }
    if (!platform::Ask(this, QStringLiteral("Deseja quitar parcialmente esse título?"), platform::titles::Atencao, platform::Preset::No))
        return;
    const TitleToReceive title{
        .asShown = titleAsShown(),
        .codrec = qryReceber->FieldByName(QStringLiteral("codrec")).AsInteger(),
        .cliente = qryReceber->FieldByName(QStringLiteral("cliente")).AsString(),
        .dtvencimento = qryReceber->FieldByName(QStringLiteral("dtvencimento")).value(),
        .vlliq = qryReceber->FieldByName(QStringLiteral("vlliq")).AsMoney(),
        .moeda = qryReceber->FieldByName(QStringLiteral("moeda")).AsString()};
    platform::OpenWindowWith(windows::TfrmQuitarParcial, this, title);
    edtChange();
}

platform::sql::RowAsRead TfrmRecebimentoCaixa::titleAsShown() const
{
    // The species is shown by its name, through the join: the title as shown
    // holds the code the name was joined by, told by name when it changed.
    const auto species = [](const QVariant &codmoeda) {
        const QString name = platform::sql::value(kSpeciesName, {{"codmoeda", codmoeda}}).toString().trimmed();
        return name.isEmpty() ? codmoeda.toString() : name;
    };
    return platform::sql::RowAsRead::of(*qryReceber, QStringLiteral("contasreceber"), QStringLiteral("codrec"))
        .with(QStringLiteral("moeda"), qryReceber->FieldByName(QStringLiteral("codmoeda")).value())
        .figure(QStringLiteral("moeda"),
                QStringLiteral("A espécie do título %1").arg(qryReceber->FieldByName(QStringLiteral("codrec")).AsString()),
                species);
}

void TfrmRecebimentoCaixa::refreshAt(const QVariant &codrec)
{
    edtChange();
    if (codrec.isValid())
        qryReceber->Locate(QStringLiteral("codrec"), codrec);
}

void TfrmRecebimentoCaixa::TrocaNumerarios1Click()
{
    if (!qryReceber->Active())
        return;
    const QVariantList keys = DBGrid1->selectedValues(QStringLiteral("codrec"));
    if (keys.isEmpty() || qryReceber->IsEmpty()) {
        platform::Warn(this, QStringLiteral("Você tem que selecionar pelo menos um lançamento para que possamos prosseguir."), platform::titles::Atencao);
        return;
    }
    const auto field = [this](const char *name) { return qryReceber->FieldByName(QString::fromLatin1(name)); };
    // The titles are exchanged under the customer the list shows each one
    // under: changed at another desk since, the exchange is not begun and
    // the list shows the titles as they now are; the exchange holds them so
    // again when it writes.
    const QVariantList customers = DBGrid1->selectedValues(QStringLiteral("codcli"));
    const auto customerShown = [](const QVariant &codcli) -> QString {
        const QString name = platform::sql::value("select cliente from cadcliente where codcli = :codcli",
                                                  {{"codcli", codcli}})
                                 .toString()
                                 .trimmed();
        return name.isEmpty() ? codcli.toString() : codcli.toString() + u' ' + name;
    };
    QList<platform::sql::RowAsRead> asShown;
    for (qsizetype i = 0; i < keys.size(); ++i)
        asShown << platform::sql::RowAsRead::byKey(QStringLiteral("contasreceber"), QStringLiteral("codrec"), keys[i])
                       .with(QStringLiteral("codcli"), customers.value(i))
                       .figure(QStringLiteral("codcli"), QStringLiteral("O cliente do título %1").arg(keys[i].toString()),
                               customerShown);
    for (const platform::sql::RowAsRead &title : std::as_const(asShown)) {
        QVariantMap now;
        if (const QString changed = platform::sql::whatChangedNow(title, now); !changed.isEmpty()) {
            refreshAt(field("codrec").value());
            platform::Warn(this, changed, platform::titles::Atencao);
            return;
        }
    }
    platform::OpenWindowWith(windows::TfrmTrocaNumerarios, this,
                             TitlesToExchange{.codrecs = keys,
                                              .codcli = field("codcli").AsInteger(),
                                              .cliente = field("cliente").AsString(),
                                              .numped = field("numped").AsInteger(),
                                              .historico = field("historico").AsString(),
                                              .codvendedor = field("CodVendedor").value(),
                                              .asShown = asShown});
    edtChange();
}

void TfrmRecebimentoCaixa::editingHistory(bool on)
{
    pnlHistorico->setVisible(on);
    for (QWidget *w : std::initializer_list<QWidget *>{DBGrid1, btnSair, edt})
        w->setEnabled(!on);
}

void TfrmRecebimentoCaixa::EditarHistorico1Click()
{
    if (!qryReceber->Active() || qryReceber->IsEmpty())
        return;
    cashdesk::reopen(qryHistorico, {{"codrec", qryReceber->FieldByName(QStringLiteral("codrec")).value()}});
    if (qryHistorico->IsEmpty()) {
        edtChange();
        return;
    }
    qryHistorico->Edit();
    editingHistory(true);
    Memo1->setFocus();
}

void TfrmRecebimentoCaixa::Button1Click()
{
    // A text too long for the column is refused: the panel stays open.
    if (!qryHistorico->Post())
        return;
    const QVariant codrec = qryHistorico->FieldByName(QStringLiteral("codrec")).value();
    editingHistory(false);
    refreshAt(codrec);
}

void TfrmRecebimentoCaixa::btnImprimirClick()
{
    if (qryReceber->Active())
        cashdesk::printOpenTitles(this, *qryReceber);
}

void TfrmRecebimentoCaixa::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmRecebimentoCaixa)
