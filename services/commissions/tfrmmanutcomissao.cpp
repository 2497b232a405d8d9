/*
 * Searches saved orders by customer, trade name or number within a period and lets the user
 * confirm them, set them back to pending, change their commission percentage or open their lines.
 * Every filter leads to the same search, which runs one set of conditions for both the list and
 * its totals. The menu actions that change an order take its row as listed, pass it to the service
 * through actOnListed and then search again, returning to that order if the filters still include
 * it.
 */
#include "services/commissions/tfrmmanutcomissao.h"

#include "app/charcase.h"
#include "app/refreshingcombo.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/datetime.h"
#include "platform/radiogroup.h"
#include "services/commissions/commissionhandoffs.h"
#include "services/commissions/commissionrules.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// %1 is the column the typed text starts, one of three of the code's own.
// Every kind of saved order counts; settled orders are gone for good.
constexpr auto kConditions = R"sql(
from pedidosalvo p
join cadcliente c on c.codcli = p.codcli
where %1 like :texto and p.dtpedido between :d1 and :d2 and p.situacao = :situacao
  and (:vendedor is null or p.codfunc = :vendedor) and p.DtPagComissInicialVendedor is null
)sql";

// Put in front of kConditions, so its aliases p and c must match the ones declared there.
constexpr auto kList = R"sql(
select p.dtpedido, p.numped, p.vlliquido, p.PercComiss, p.vlcomissao, p.codcli, c.cliente,
       c.fantasia, p.situacao
)sql";

// Shares kConditions with kList. Without a group by it returns one row even when no order matches:
// a count of 0 and, through ifnull, sums of 0 instead of null.
constexpr auto kTotals = R"sql(
select count(*) quantidade, ifnull(sum(p.vlliquido), 0) total,
       ifnull(sum(p.vlcomissao), 0) comissao
)sql";

// The nickname is shown where there is one, otherwise the name. MySQL resolves nome in the order
// by to the select's alias, so the list is sorted by the text displayed.
constexpr auto kSalespeople = R"sql(
select codfunc, ifnull(Apelido, nome) nome from cadfunc where recebecomissao = 'S'
order by nome, codfunc
)sql";

const QString kMoney = u"##,##0.00"_s;

// The grid is the item's parent and so deletes it. The menu shows items in the order they are
// added, which makes the order of the calls in the constructor the order of the menu.
QAction *popupItem(DBGrid *grid, const char *name, const QString &caption)
{
    auto *item = new QAction(caption, grid);
    item->setObjectName(QString::fromLatin1(name));
    grid->addAction(item);
    return item;
}

void popupSeparator(DBGrid *grid)
{
    auto *separator = new QAction(grid);
    separator->setSeparator(true);
    grid->addAction(separator);
}

} // namespace

TfrmManutComissao::TfrmManutComissao(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Manutenção de Comissões - Mirtal"_s);
    setClientSize(980, 520);
    qryLista = dataset(u"qryLista"_s);
    qryLista->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"), QStringLiteral("p"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryVend = dataset(u"qryVend"_s, QString::fromLatin1(kSalespeople));
    qryVend->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnPesquisar->setIcon(Imagens(7));
    std::tie(dt1, dt2) = addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::Last30Days, u"Data do Pedido:"_s);
    addLabel(u"Selecione o Vendedor:"_s);
    // The salespeople read again each time the list is opened, so one
    // registered meanwhile is offered.
    auto *salespeople = new RefreshingCombo(Panel1);
    salespeople->beforePopup = [this] { fillSalespeople(); };
    DBLookupComboBox1 = salespeople;
    DBLookupComboBox1->setObjectName(u"DBLookupComboBox1"_s);
    DBLookupComboBox1->setMinimumContentsLength(16);
    // Stays disabled until CheckBox1 is ticked, since the search ignores the chosen salesperson
    // while the box is clear.
    DBLookupComboBox1->setEnabled(false);
    headerLayout()->addWidget(DBLookupComboBox1);
    CheckBox1 = new QCheckBox(u"Filtrar por Vendedor"_s, Panel1);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    headerLayout()->addWidget(CheckBox1);
    headerLayout()->addStretch(1);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnSair->setIcon(Imagens(6));

    RadioGroup2 = new RadioGroup("RadioGroup2", u"Pesquisa:"_s,
                                 {u"Cliente"_s, u"Nome Fantasia"_s, u"Pedido"_s}, 3, Panel2);
    RadioGroup2->setItemIndex(1);
    RadioGroup1 = new RadioGroup("RadioGroup1", u"Filtro:"_s, {u"Confirmados"_s, u"Pendentes"_s}, 2, Panel2);
    RadioGroup1->setItemIndex(1);
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(u"Edit1"_s);
    setCharCase(Edit1, CharCase::Upper);
    auto *filters = new QHBoxLayout;
    filters->addWidget(RadioGroup2);
    filters->addWidget(RadioGroup1);
    auto *text = new QVBoxLayout;
    auto *caption = new QLabel(u"Digite o nome do Cliente:"_s, Panel2);
    caption->setBuddy(Edit1);
    text->addWidget(caption);
    text->addWidget(Edit1);
    filters->addLayout(text, 1);
    bodyLayout()->insertLayout(0, filters);

    DBGrid1 = addGrid(u"DBGrid1"_s, qryLista,
                      {gridColumn(u"dtpedido"_s, u"Data"_s, 80),
                       gridColumn(u"numped"_s, u"Pedido"_s, 70),
                       gridColumn(u"vlliquido"_s, u"Valor"_s, 100, kMoney),
                       gridColumn(u"PercComiss"_s, u"% Comissão"_s, 90, kMoney),
                       gridColumn(u"vlcomissao"_s, u"Comissão"_s, 90, kMoney),
                       gridColumn(u"codcli"_s, u"Código"_s, 60),
                       gridColumn(u"cliente"_s, u"Cliente"_s, 280)});
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    PedidoConfirmado1 = popupItem(DBGrid1, "PedidoConfirmado1", u"Pedido Confirmado"_s);
    PedidoPendente1 = popupItem(DBGrid1, "PedidoPendente1", u"Pedido Pendente"_s);
    popupSeparator(DBGrid1);
    AlterarComisso1 = popupItem(DBGrid1, "AlterarComisso1", u"Alterar Comissão"_s);
    popupSeparator(DBGrid1);
    ExibirItens1 = popupItem(DBGrid1, "ExibirItens1", u"Exibir Itens"_s);
    lblQuantidade = addTotal(u"Quantidade:"_s, u"lblQuantidade"_s, qryTotal, u"quantidade"_s, u"00"_s);
    lblTotal = addTotal(u"Total:"_s, u"lblTotal"_s, qryTotal, u"total"_s, kMoney);
    footerLayout()->addStretch(1);

    const auto search = [this] { guarded([this] { btnPesquisarClick(); }); };
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    // Typing sends textEdited but setText does not, so the search runs on each edit by the user
    // and not on a change made by code.
    connect(Edit1, &QLineEdit::textEdited, this, search);
    connect(RadioGroup1, &RadioGroup::itemClicked, this, search);
    connect(RadioGroup2, &RadioGroup::itemClicked, this, search);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { guarded([this] { CheckBox1Click(); }); });
    connect(DBLookupComboBox1, &QComboBox::activated, this, search);
    // Wraps each menu handler in guarded, the same way the search is wrapped, so that the four
    // connections below need only name the item and its method.
    const auto action = [this](QAction *item, void (TfrmManutComissao::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    action(PedidoConfirmado1, &TfrmManutComissao::PedidoConfirmado1Click);
    action(PedidoPendente1, &TfrmManutComissao::PedidoPendente1Click);
    action(AlterarComisso1, &TfrmManutComissao::AlterarComisso1Click);
    action(ExibirItens1, &TfrmManutComissao::ExibirItens1Click);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

void TfrmManutComissao::btnPesquisarClick()
{
    // The positions follow RadioGroup2's items: 0 customer, 1 trade name, 2 order number. The
    // number is cast to text so that a prefix works on it: typing 12 finds orders 12, 120 and
    // 1234.
    static const QString columns[] = {u"c.cliente"_s, u"c.fantasia"_s, u"cast(p.numped as char)"_s};
    // With no item selected the index is -1, which becomes 0 and searches by customer, keeping the
    // array access in range.
    const int choice = qBound(0, RadioGroup2->itemIndex(), 2);
    // A null that still carries the integer type. Left null, it makes the vendedor condition true
    // for every order, which is how the filter is switched off; that also happens when the box is
    // ticked but the list is empty.
    QVariant vendedor(QMetaType::fromType<qint64>());
    if (CheckBox1->isChecked() && DBLookupComboBox1->count() > 0)
        vendedor = DBLookupComboBox1->currentData();
    const QVariantMap values{{u"texto"_s, likePrefix(Edit1->text())},
                             {u"d1"_s, dt1->date()},
                             {u"d2"_s, dt2->date()},
                             {u"situacao"_s, RadioGroup1->itemIndex() == 0 ? u"C"_s : u"P"_s},
                             {u"vendedor"_s, vendedor}};
    // A column name cannot be a bound parameter, so it is placed in the text from the fixed array
    // above; what the user typed travels only in values.
    const QString conditions = QString::fromLatin1(kConditions).arg(columns[choice]);
    reopen(qryLista, QString::fromLatin1(kList) + conditions + u"order by p.dtpedido, p.numped"_s, values);
    reopen(qryTotal, QString::fromLatin1(kTotals) + conditions, values);
}

void TfrmManutComissao::CheckBox1Click()
{
    DBLookupComboBox1->setEnabled(CheckBox1->isChecked());
    // The list must be filled before the search, which reads the chosen salesperson from it.
    // Clearing the box keeps the selection, but the search no longer looks at it.
    if (CheckBox1->isChecked())
        fillSalespeople();
    btnPesquisarClick();
}

void TfrmManutComissao::fillSalespeople()
{
    // The cast relies on the constructor having put a RefreshingCombo in this pointer; another
    // kind of combo box there would break it.
    static_cast<RefreshingCombo *>(DBLookupComboBox1)->fill(*qryVend, u"codfunc"_s, u"nome"_s);
}

bool TfrmManutComissao::hasOrder() const
{
    return qryLista->Active() && !qryLista->IsEmpty();
}

// Call only after hasOrder has returned true, since it reads the current row without checking.
qint64 TfrmManutComissao::currentOrder() const
{
    return qryLista->FieldByName(u"numped"_s).AsInteger();
}

// Runs the search with the filters as they now stand. An order whose situation no longer matches
// RadioGroup1 is absent from the new list, so Locate has nothing to return to.
void TfrmManutComissao::searchAgainOn(qint64 numped)
{
    btnPesquisarClick();
    qryLista->Locate(u"numped"_s, numped);
}

void TfrmManutComissao::PedidoConfirmado1Click()
{
    if (!hasOrder())
        return;
    const qint64 numped = currentOrder();
    const QString answer =
        InputBox(u"Data do Caixa"_s, u"Data que passou pelo caixa DD/MM/YYYY"_s, {}, this);
    // Only an answer with no characters ends quietly here; one made of blanks is trimmed and goes
    // on to the date check.
    if (answer.isEmpty())
        return;
    // The day is read as every date field reads a typed date ("16122026",
    // "16/12/2026", "1612" in the current year).
    const QString typed = answer.trimmed();
    const std::optional<QDate> read = TryStrToDate(typed);
    // A text such as 31/2/26 has 7 characters and is no date, so it is refused here; 31/02/2026
    // has 10 and goes on to StrToDate.
    if (!read && typed.size() != 10) {
        Warn(this, u"Data informada inválida"_s, titles::Atencao);
        return;
    }
    // A text of a date's length that is no date stops here with the
    // conversion's own message.
    const QDate dtcaixa = read ? *read : StrToDate(typed);
    const sql::RowAsRead listed = services::listedOrder(*qryLista, numped);
    // The lambda holds references to this method's locals, including listed. That works because
    // actOnListed calls it before returning; it must not be stored for later.
    actOnListed(numped, [&] { services::confirmOrder(numped, dtcaixa, &listed); });
}

void TfrmManutComissao::PedidoPendente1Click()
{
    if (!hasOrder())
        return;
    const qint64 numped = currentOrder();
    const sql::RowAsRead listed = services::listedOrder(*qryLista, numped);
    actOnListed(numped, [&] { services::setOrderPending(numped, &listed); });
}

// Each change is made over the order as the list shows it; one changed or
// settled elsewhere meanwhile is told, and the list shows it as it now is.
void TfrmManutComissao::actOnListed(qint64 numped, const std::function<void()> &change)
{
    try {
        change();
    } catch (const sql::RowChanged &changed) {
        // Searching before the warning puts the order's present state behind the message. Any
        // other exception passes through, and the list is not read again.
        searchAgainOn(numped);
        Warn(this, changed.message(), titles::Atencao);
        return;
    }
    searchAgainOn(numped);
}

void TfrmManutComissao::AlterarComisso1Click()
{
    if (!hasOrder())
        return;
    const qint64 numped = currentOrder();
    // Taken before the question, so the service receives the order as it was listed when the user
    // chose to change it, however long the answer takes.
    const sql::RowAsRead listed = services::listedOrder(*qryLista, numped);
    const auto percent =
        services::askPercent(this, u"Comissão"_s, u"Informe o percentual de comissão"_s);
    if (!percent)
        return;
    actOnListed(numped, [&] { services::setOrderPercent(numped, *percent, &listed); });
}

void TfrmManutComissao::ExibirItens1Click()
{
    if (!hasOrder())
        return;
    // Kept because the search below reopens the list. Line commissions can be changed in the
    // details window, so the list is read again whether or not the user changed anything there.
    const qint64 numped = currentOrder();
    OpenWindowWith(windows::TfrmDetalhesComissao, this,
                   CommissionOrder{numped, qryLista->FieldByName(u"cliente"_s).AsString(),
                                   qryLista->FieldByName(u"vlliquido"_s).AsFloat()});
    searchAgainOn(numped);
}

TARVELO_REGISTER_WINDOW(TfrmManutComissao)
