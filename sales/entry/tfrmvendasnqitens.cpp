// The line entry of the sales order screen: the product by its reference or
// its barcode, the proposed price and discount, the checks a line passes, and
// the insertion, change, deletion and exchange of lines with the order's
// totals written in the same transaction.

#include "sales/entry/tfrmvendasnq.h"

#include "app/exchangeline.h"
#include "app/helddocument.h"
#include "app/fieldkit.h"
#include "app/charcase.h"
#include "app/handoffs.h"
#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "app/productphoto.h"
#include "sales/entry/ordershown.h"
#include "sales/salesqueries.h"

#include <QAction>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

using platform::Button;
using platform::Icon;
using platform::Money;
using salesql::reopen;
using salesql::run;
using salesql::text;

namespace {

// The product's columns the line uses: what it shows, prices, checks and
// writes. %1 in each look-up below.
constexpr auto kProductColumns =
    "codprod, Referencia, descricao, und, indouro, foradelinha, cormiudeza, vendaemouro, TipoFracionamento, "
    "revenda, qtestoque, punit, pcusto, prconcorrente, iss, percdebicms, percdebpiscofins, perinss, perirpj, "
    "percsll, percofins, percustoop, percomis, PerComissExt";

constexpr auto kProductByReference = R"(
select %1
from cadprod
where Referencia = :referencia
  and excluido = 'N')";

// The product of the line in the entry, whatever became of it since.
constexpr auto kProductOfLine = R"(
select %1
from cadprod
where Referencia = :referencia)";

// A code read with its check digit, or without it.
constexpr auto kProductByBarcode = R"(
select %1
from cadprod
where (ean13 = :semdigito or ean13 = :codigo)
  and excluido = 'N'
  and foradelinha = 'N')";

constexpr auto kCustomerExists = R"(
select count(*)
from cadcliente
where codcli = :codcli)";

// The customer's cheque, promissory and duplicata titles still open: how
// many are five days or more past due, and what they all add up to. A
// settled title is no debt: counting it would refuse the customer for ever.
constexpr auto kOpenTitles = R"(
select ifnull(sum(dtvencimento <= adddate(current_date, -5)), 0) atrasados,
       ifnull(sum(vlliq), 0) aberto
from contasreceber
where codcli = :codcli
  and dtquitacao is null
  and moeda in (select codmoeda from cadmoeda where tipo in ('CH', 'PR', 'DS')))";

constexpr auto kReleases = R"(
select count(*)
from liberacoes
where CodCli = :codcli
  and Pedido = :pedido)";

// The order's totals over its lines. After a line is put in, the gross is
// net + discount and the discount and commission percent are written too;
// after a change, a deletion or an exchange they wait for the next insertion
// or the Save, and the gross is the net.
constexpr auto kTotals = R"(
update pedido
set vltotal = :liquido + if(:insercao, :desconto, 0),
    vlliquido = :liquido,
    vldesconto = if(:insercao, :desconto, vldesconto),
    vlcusto = :vlcusto,
    vlcomissao = :vlcomissao,
    PercComiss = if(:insercao, :vlcomissao * 100 / nullif(:liquido, 0), PercComiss),
    perlucro = :perlucro,
    perlucroreal = :perlucroreal,
    vlpcustovenda = :vlpcustovenda,
    vlpcustovendareal = :vlpcustovendareal
where numped = :numped)";

constexpr auto kPendingTitleOf = R"(
select count(*)
from contasreceber
where numped = :numped
  and parcela = 0
  and ifnull(moeda, 0) = 0)";

constexpr auto kOrderState = R"(
select dtfatura
from pedido
where numped = :numped
for update)";

const QString kPrice = QStringLiteral("##,##0.000");
const QString kThousandths = QStringLiteral("0,000");

// A number of the line entry: a typed one as its field reads it (text it
// does not take stops the command with its box), an empty field 0.
Money typed(const QLineEdit *edit)
{
    if (edit->text().trimmed().isEmpty())
        return Money();
    if (figureRule(edit))
        return typedMoney(edit);
    // A figure the screen worked out, not typed, as it reads.
    return Money::parse(TfrmModelo::StripDots(edit->text()).trimmed());
}

// What the clerk may type into the line: a quantity to the thousandth, as the
// line shows and keeps it; a discount of at most the whole price; a gold
// index to the thousandth. None is negative.
constexpr platform::TypedNumber kQuantityRule = platform::TypedNumber::quantity(3);
constexpr platform::TypedNumber kDiscountRule{4, false, 100};
constexpr platform::TypedNumber kIndexRule = platform::TypedNumber::amount(3);

QString shown(const QString &mask, Money value)
{
    return platform::FormatFloat(mask, value);
}

void warn(const QString &message, const platform::Title &title = platform::titles::Atencao,
          Icon icon = Icon::Warning)
{
    platform::MessageBox(nullptr, {.text = message, .title = title, .icon = icon});
}

bool ask(const QString &question)
{
    return platform::Ask(nullptr, question, platform::titles::Atencao);
}

// Whether the figure in the field is one its rule takes; otherwise the box
// says why and the field takes the focus back, its text kept to be mended
// (never cut to the decimals shown nor read with a sign it may not have).
bool figureAccepted(QLineEdit *edit)
{
    const QString refused = edit->text().trimmed().isEmpty() ? QString() : typedFigureError(edit);
    if (refused.isEmpty())
        return true;
    warn(refused);
    edit->setFocus();
    edit->selectAll();
    return false;
}

} // namespace

// ---------------------------------------------------------------- controls

void TfrmVendasNQ::createLineEntry()
{
    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ExcluirItem1 = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    PopupMenu1->addSeparator();
    LanarcomoTroca1 = PopupMenu1->addAction(QStringLiteral("Lançar como Troca"));
    LanarcomoTroca1->setObjectName(QStringLiteral("LanarcomoTroca1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    setCharCase(edtCodProd, CharCase::Upper);
    decimalField(edtQt, kQuantityRule);
    decimalField(edtIndiceGr, kIndexRule);
    decimalField(edtDesc, kDiscountRule);
    // The way to the large labels of the highlighted line.
    SpeedButton1->show();
    SpeedButton1->setEnabled(false);
}

void TfrmVendasNQ::connectLineEntry()
{
    onClick(sbInserir, &TfrmVendasNQ::sbInserirClick);
    onClick(sbAlterar, &TfrmVendasNQ::sbAlterarClick);
    onClick(sbExcluirIten, &TfrmVendasNQ::ExcluirItem1Click);
    onClick(SpeedButton1, &TfrmVendasNQ::SpeedButton1Click);
    const auto guard = [this](void (TfrmVendasNQ::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); };
    };
    // The grid's pop-up items act on the order as its buttons do.
    helddocument::onChoose(this, ExcluirItem1, [this] { ExcluirItem1Click(); });
    helddocument::onChoose(this, LanarcomoTroca1, [this] { LanarcomoTroca1Click(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (qryItensPedido->Active() && !qryItensPedido->IsEmpty())
            PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            guard(&TfrmVendasNQ::DBGrid1DblClick));
    connect(edtCodProd, &QLineEdit::textChanged, this, guard(&TfrmVendasNQ::edtCodProdChange));
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this,
            guard(&TfrmVendasNQ::RadioGroup1Click));
    connect(RGComissaoItems, &QButtonGroup::idClicked, this,
            guard(&TfrmVendasNQ::RGComissaoClick));
    connect(qryItensPedido, &platform::Query::scrolled, this,
            guard(&TfrmVendasNQ::DBGrid1DrawColumnCell));
    // Labels are made for the highlighted line.
    const auto labelsFollowLines = [this] {
        SpeedButton1->setEnabled(qryItensPedido->Active() && !qryItensPedido->IsEmpty());
    };
    connect(qryItensPedido, &platform::Query::stateChanged, this, labelsFollowLines);
    connect(qryItensPedido, &platform::Query::scrolled, this, labelsFollowLines);
}

bool TfrmVendasNQ::previewKey(QWidget *receiver, QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (receiver == edtBarras && enter && event->modifiers() == Qt::NoModifier) {
        platform::guarded([this] { edtBarrasKeyDown(); });
        return true;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        for (QWidget *w = receiver; w && w != this; w = w->parentWidget()) {
            if (w == DBGrid1) {
                platform::guarded([this] { ExcluirItem1Click(); });
                return true;
            }
        }
    }
    return TfrmModelo::previewKey(receiver, event);
}

// ---------------------------------------------------------------- the product

void TfrmVendasNQ::openProduct(const char *sql, salesql::Binds binds)
{
    qryProduto->Close();
    qryProduto->setSql(text(sql).arg(QLatin1String(kProductColumns)));
    salesql::bindAll(*qryProduto, binds);
    qryProduto->Open();
}

bool TfrmVendasNQ::consumerExists() const
{
    return salesql::value(kCustomerExists,
                          {{"codcli", qryParametros->FieldByName(QStringLiteral("CodCliConsumidor")).value()}})
               .toLongLong() > 0;
}

bool TfrmVendasNQ::haveProduct() const
{
    return qryProduto->Active() && !qryProduto->IsEmpty();
}

QString TfrmVendasNQ::product(const char *field) const
{
    return haveProduct() ? qryProduto->FieldByName(text(field)).AsString() : QString();
}

orderlines::PricedProduct TfrmVendasNQ::pricedProduct() const
{
    if (!haveProduct())
        return {};
    return {product("Referencia"), product("cormiudeza"), product("vendaemouro"),
            qryProduto->FieldByName(QStringLiteral("punit")).AsMoney()};
}

orderlines::CostRates TfrmVendasNQ::costRates() const
{
    orderlines::CostRates r;
    if (!haveProduct())
        return r;
    const auto rate = [this](const char *field) {
        return qryProduto->FieldByName(text(field)).AsMoney();
    };
    r.pcusto = rate("pcusto");
    r.prconcorrente = rate("prconcorrente");
    r.iss = rate("iss");
    r.percdebicms = rate("percdebicms");
    r.percdebpiscofins = rate("percdebpiscofins");
    r.perinss = rate("perinss");
    r.perirpj = rate("perirpj");
    r.percsll = rate("percsll");
    r.percofins = rate("percofins");
    r.percustoop = rate("percustoop");
    r.percomis = rate("percomis");
    r.PerComissExt = rate("PerComissExt");
    return r;
}

Money TfrmVendasNQ::goldPrice() const
{
    return tblPedido->Active() && !tblPedido->IsEmpty()
               ? tblPedido->FieldByName(QStringLiteral("indice")).AsMoney()
               : Money();
}

QString TfrmVendasNQ::paymentPercent() const
{
    static const QStringList percents{QStringLiteral("00"), QStringLiteral("10"),
                                      QStringLiteral("15"), QStringLiteral("20")};
    return percents.value(RadioGroup1Items->checkedId(), percents.first());
}

void TfrmVendasNQ::applyPriceRule()
{
    orderlines::CustomerDiscounts discounts;
    if (qryCliente->Active() && !qryCliente->IsEmpty()) {
        discounts.miudeza = qryCliente->FieldByName(QStringLiteral("descontomiudeza")).AsMoney();
        discounts.corrente = qryCliente->FieldByName(QStringLiteral("descontocorrente")).AsMoney();
    }
    const orderlines::PriceProposal proposal =
        orderlines::proposePrice(pricedProduct(), discounts, goldPrice(), typed(edtIndiceGr));
    if (proposal.discount)
        edtDesc->setText(platform::FloatToStr(*proposal.discount));
    if (proposal.indexTyped)
        edtIndiceGr->setEnabled(*proposal.indexTyped);
    if (proposal.unit)
        edtUnit->setText(shown(kPrice, *proposal.unit));
}

void TfrmVendasNQ::computeNetAndTotal()
{
    const orderlines::DiscountedLine line = orderlines::applyDiscount(
        pricedProduct(), typed(edtUnit), typed(edtDesc), typed(edtQt), typed(edtIndiceGr));
    edtLiquido->setText(shown(QStringLiteral("0.000"), line.netUnit));
    edtTotal->setText(
        shown(line.totalDecimals == 3 ? QStringLiteral("0.000") : QStringLiteral("0.00"), line.total));
}

void TfrmVendasNQ::showPhoto(const QString &reference)
{
    const QString folder = parameter("fotos");
    const QString own = folder + reference + QStringLiteral(".jpg");
    lbOrigemFt->setText(productPhotoExists(folder, reference) ? own
                                                              : folder + QStringLiteral("logo.jpg"));
    showProductPhoto(Image1, folder, reference);
}

// ---------------------------------------------------------------- typing a line

void TfrmVendasNQ::edtCodProdChange()
{
    for (QLineEdit *e : {edtQt, edtDesc, edtIndiceGr, edtUnit, edtLiquido, edtTotal})
        setTextIfChanged(e, kThousandths, true);
    // The gram index is typed only for a chain; anything else is priced again
    // once its product is found.
    edtIndiceGr->setEnabled(product("cormiudeza") == QStringLiteral("C"));
}

void TfrmVendasNQ::edtCodProdExit()
{
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    edtTotal->setText(QStringLiteral("0,00"));
    edtLiquido->setText(QStringLiteral("0,00"));
    edtDesc->setText(QStringLiteral("0,00"));
    edtQt->setText(QStringLiteral("1"));
    edtDesc->setText(paymentPercent());
    const QString reference = edtCodProd->text();
    openProduct(kProductByReference, {{"referencia", reference}});
    // The Tab or click that leaves the reference enters the quantity in the
    // same action: the row just read serves it (see edtQtEnter).
    m_productReadNow = reference;
    QTimer::singleShot(0, this, [this] { m_productReadNow.clear(); });
    edtIndiceGr->setText(
        shown(kPrice, haveProduct() ? qryProduto->FieldByName(QStringLiteral("indouro")).AsMoney()
                                    : Money()));
    edtUn->setText(product("und"));
    dbtNomeProd->setText(product("descricao"));
    if (haveProduct()) {
        if (product("foradelinha") == QStringLiteral("S")) {
            warn(QStringLiteral("Produto Fora de Linha"));
            edtCodProd->setFocus();
            edtCodProd->selectAll();
            return;
        }
        setTextIfChanged(edtDesc, paymentPercent(), true);
        if (typed(edtQt).isZero())
            edtQt->setText(QStringLiteral("1"));
        applyPriceRule();
        sbInserir->setEnabled(true);
    } else if (ask(QStringLiteral("Este produto não foi encontrado. Deseja procurar em uma lista "
                                  "agora?"))) {
        sbInserir->setEnabled(false);
        // The pick comes back through this look-up and the quantity rule.
        openSearch(windows::TfrmPesquisaProdutoNQ, edtCodProd, [this] {
            edtCodProdExit();
            edtQtExit();
        });
    }
    reopenParameters();
    showPhoto(edtCodProd->text());
}

void TfrmVendasNQ::edtBarrasKeyDown()
{
    const QString code = edtBarras->text();
    QString withoutCheckDigit = TrimBlanksAndZeros(code);
    withoutCheckDigit.chop(1);
    openProduct(kProductByBarcode, {{"semdigito", withoutCheckDigit}, {"codigo", code}});
    if (!haveProduct())
        return;
    // A scanned product's reference may be longer than the six characters a
    // clerk types: the field takes it whole for this line (cut, it would not
    // be found), and limits typing again afterwards.
    const QString reference = product("Referencia");
    const int typedLength = edtCodProd->maxLength();
    auto restore = qScopeGuard([this, typedLength] { edtCodProd->setMaxLength(typedLength); });
    edtCodProd->setMaxLength(std::max<int>(typedLength, reference.size()));
    edtCodProd->setText(reference);
    edtCodProdExit();
    const QString answer = platform::InputBox(QStringLiteral("Informe a quantidade"),
                                              QStringLiteral("Quantidade"), QStringLiteral("1"), this);
    // The answer goes into the quantity field as typed there, to be read,
    // or refused, the one way the field reads it.
    if (!answer.isEmpty())
        edtQt->setText(answer.trimmed());
    sbInserir->click();
    edtBarras->clear();
    edtBarras->setFocus();
    edtQt->setText(QStringLiteral("1"));
}

void TfrmVendasNQ::RadioGroup1Click()
{
    edtDesc->setText(paymentPercent());
}

void TfrmVendasNQ::edtQtEnter()
{
    // The product is read again when the clerk comes back to the quantity
    // (another workstation may have changed it since); not when the same
    // action looked it up a moment ago.
    if (!haveProduct() || m_productReadNow.isEmpty() || m_productReadNow != edtCodProd->text())
        openProduct(kProductOfLine, {{"referencia", edtCodProd->text()}});
    const Money index =
        haveProduct() ? qryProduto->FieldByName(QStringLiteral("indouro")).AsMoney() : Money();
    // A line in change whose product has no gram index was priced by the
    // index typed on it: that index stays, or the chain's total would be 0.
    if (!m_codItem.isEmpty() && index.isZero())
        return;
    edtIndiceGr->setText(shown(QStringLiteral("#0.000"), index));
}

void TfrmVendasNQ::edtQtExit()
{
    if (!figureAccepted(edtQt))
        return;
    Money quantity = typed(edtQt);
    if (quantity.isZero())
        quantity = Money(1);
    edtQt->setText(shown(QStringLiteral("#####0.000"), quantity));
    // Pieces sold by the half: a fraction above one half is a whole piece more.
    if (product("TipoFracionamento") == QStringLiteral("MEIA"))
        edtQt->setText(RoundQuantityText(shown(QStringLiteral("0.000"), quantity)));
    applyPriceRule();
    sbInserir->setEnabled(true);
}

bool TfrmVendasNQ::lineFiguresAccepted()
{
    return figureAccepted(edtQt) && figureAccepted(edtIndiceGr)
           && figureAccepted(edtDesc);
}

void TfrmVendasNQ::edtDescExit()
{
    if (edtDesc->text().trimmed().isEmpty())
        edtDesc->setText(QStringLiteral("0"));
    if (!figureAccepted(edtDesc))
        return;
    computeNetAndTotal();
}

// ---------------------------------------------------------------- the checks

bool TfrmVendasNQ::released(qint64 codcli) const
{
    return salesql::value(kReleases, {{"codcli", codcli}, {"pedido", m_numped}}).toLongLong() > 0;
}

bool TfrmVendasNQ::overdueAndCreditAllow(qint64 codcli)
{
    reopenParameters();
    reread(qryCliente, {{"codcli", codcli}});
    const auto titles = platform::sql::rows(kOpenTitles, {{"codcli", codcli}});
    if (titles->FieldByName(QStringLiteral("atrasados")).AsInteger() > 0 && !released(codcli)) {
        warn(QStringLiteral("Existem títulos em atraso deste cliente."));
        return false;
    }
    const Money open = Money::fromDouble(titles->FieldByName(QStringLiteral("aberto")).AsFloat());
    const Money limcred = qryCliente->IsEmpty()
                              ? Money()
                              : qryCliente->FieldByName(QStringLiteral("limcred")).AsMoney();
    if (limcred > Money()) {
        if (orderlines::creditCovers(limcred, open, typed(edtTotal))) {
            sbSalvar->setEnabled(true);
        } else if (!released(codcli)) {
            warn(QStringLiteral("Cliente sem limite de crédito suficiente para esta operação"));
            return false;
        }
    }
    return true;
}

void TfrmVendasNQ::lockOrderHeader()
{
    for (QWidget *w : {static_cast<QWidget *>(edtData), static_cast<QWidget *>(dbedtCodCli),
                       static_cast<QWidget *>(dbedtCodFun), static_cast<QWidget *>(edtIndice),
                       static_cast<QWidget *>(edtVdN), static_cast<QWidget *>(RGComissao),
                       static_cast<QWidget *>(Memo1), static_cast<QWidget *>(rgBruto)})
        w->setEnabled(false);
}

// The salesperson last looked up: internal ('I') or not.
QString TfrmVendasNQ::salespersonType() const
{
    return qryFuncionario->Active() && !qryFuncionario->IsEmpty()
               ? qryFuncionario->FieldByName(QStringLiteral("tipovendedor")).AsString()
               : QString();
}

void TfrmVendasNQ::computeProfit()
{
    m_profit = orderlines::lineProfit(costRates(), salespersonType(), typed(edtUnit), typed(edtQt));
}

// ---------------------------------------------------------------- Inserir

void TfrmVendasNQ::sbInserirClick()
{
    // Without a product in hand the reference is looked up again first.
    if (!haveProduct() || product("Referencia").compare(edtCodProd->text().trimmed(),
                                                        Qt::CaseInsensitive) != 0) {
        edtCodProdExit();
        return;
    }
    // A header field holding text its column refuses says so first.
    if (!tblPedido->inputAccepted())
        return;
    if (!lineFiguresAccepted())
        return;
    computeNetAndTotal();
    const Money unit = typed(edtUnit);
    const Money quantity = typed(edtQt);
    if (orderlines::belowCost(product("Referencia"),
                              qryProduto->FieldByName(QStringLiteral("pcusto")).AsMoney(), unit)) {
        warn(QStringLiteral("Produto com preço de vendas menor que o preço de custo"));
        return;
    }
    if (quantity.isZero()) {
        warn(QStringLiteral("Corrija a quantidade do produto ou serviço."), platform::titles::Aviso);
        return;
    }
    const qint64 codcli = DigitsOnly(dbedtCodCli->text()).toLongLong();
    // The parameters and the customer's row are read again there.
    if (!overdueAndCreditAllow(codcli))
        return;
    if (qryCliente->IsEmpty()) {
        warn(QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"));
        return;
    }
    const qint64 codfunc = DigitsOnly(dbedtCodFun->text()).toLongLong();
    if (RGComissaoItems->checkedId() == 0 && codfunc == 0) {
        warn(QStringLiteral("Por favor informe um vendedor antes de prosseguir."),
             platform::titles::Atencao, Icon::Information);
        return;
    }
    if (parameter("VerEstoque") == QStringLiteral("S") && product("revenda") == QStringLiteral("S") &&
        qryProduto->FieldByName(QStringLiteral("qtestoque")).AsMoney() - quantity < Money()) {
        if (!platform::Ask(nullptr, QStringLiteral("Não há estoque suficiente. Deseja continuar?"), platform::titles::Atencao)) {
            sbInserir->setEnabled(false);
            return;
        }
    }
    const Money overdue = qryTitulos->Active() && !qryTitulos->IsEmpty()
                              ? qryTitulos->FieldByName(QStringLiteral("atraso")).AsMoney()
                              : Money();
    if (overdue > Money() && parameter("VendeCliAtraso") == QStringLiteral("N")) {
        warn(QStringLiteral("Este cliente está em atraso."));
        sbInserir->setEnabled(false);
        sbSalvar->setEnabled(false);
        return;
    }
    sbInserir->setEnabled(true);
    if (overdue > Money())
        sbSalvar->setEnabled(true);

    // Every check passed: the order's header is fixed from the first line on.
    lockOrderHeader();
    computeProfit();
    const QString tipovendedor = salespersonType();
    const auto set = [this](const char *field, const QVariant &value) {
        qryItensPedido->FieldByName(text(field)).setValue(value);
    };
    const auto money = [](Money m) { return QVariant(m.toDouble()); };
    const auto cut = [](Money m) { return QVariant(orderlines::truncated(m, 3).toDouble()); };
    const Money ptabela = qryProduto->FieldByName(QStringLiteral("punit")).AsMoney();
    if (!qryItensPedido->Active())
        qryItensPedido->Open();
    qryItensPedido->Append();
    set("codcli", codcli);
    set("indice", money(goldPrice()));
    set("codprod", qryProduto->FieldByName(QStringLiteral("codprod")).AsInteger());
    set("punit", money(unit));
    set("qt", money(quantity));
    set("vldesc", money(typed(edtDesc)));
    set("vlliq", money(typed(edtTotal)));
    set("dtpedido", platform::ServerClock::today());
    set("pcusto", money(qryProduto->FieldByName(QStringLiteral("pcusto")).AsMoney()));
    set("ptabela", money(ptabela));
    set("vllucro", cut(m_profit.value));
    set("perlucro", cut(m_profit.percent));
    set("vllucroreal", cut(m_profit.realValue));
    set("perlucroreal", cut(m_profit.realPercent));
    set("indouro", cut(typed(edtIndiceGr)));
    set("status", QStringLiteral("V"));
    set("vlcomissao", money(orderlines::lineCommission(costRates(), tipovendedor, unit, quantity)));
    set("codfunc", codfunc);
    set("vendaemouro", product("vendaemouro"));
    qryItensPedido->Post();
    tblPedido->FieldByName(QStringLiteral("obs1")).setValue(Memo1->toPlainText());
    tblPedido->FieldByName(QStringLiteral("status")).setValue(QStringLiteral("V"));
    m_lineShown.reset(); // a new line: only the header was shown before
    if (!postLines(HeaderTotals::OnInsert))
        return;

    qryItensPedido->Last();
    // The next line starts at its barcode. The focus goes there before
    // "Inserir", which holds it, is disabled: it would go on to the grid,
    // drawn whole with its focus frame, and then leave it.
    edtBarras->setFocus();
    sbInserir->setEnabled(false);
    if (qryCliente->Active() && !qryCliente->IsEmpty()) {
        const Money limcred = qryCliente->FieldByName(QStringLiteral("limcred")).AsMoney();
        const Money open = qryTitulos->Active() && !qryTitulos->IsEmpty()
                               ? qryTitulos->FieldByName(QStringLiteral("aberto")).AsMoney()
                               : Money();
        if (limcred > Money())
            lblSaldo->setText(shown(QStringLiteral("##,##0.00"),
                                    limcred - (qryTotal->FieldByName(QStringLiteral("TotalLiquido"))
                                                   .AsMoney() +
                                               open)));
    }
    edtCodProd->setText(QStringLiteral("0"));
    for (QLineEdit *e : {edtQt, edtIndiceGr, edtUnit, edtDesc, edtLiquido, edtTotal})
        setTextIfChanged(e, kThousandths, true);
    edtUn->clear();
    edtBarras->clear();
    if (!showProductPhoto(Image1, parameter("fotos")))
        clearPicture();
    sbExcluirIten->setEnabled(true);
    Memo1->setEnabled(false);
}

// ---------------------------------------------------------------- writing lines

bool TfrmVendasNQ::postLines(HeaderTotals totals)
{
    m_refusal.clear();
    m_showAsNow = false;
    // Under the header's lock, before anything is written: the header and
    // the line acted on must still be what the window shows.
    tblPedido->BeforePost = [this](platform::Query &) {
        m_refusal = changedElsewhere();
        m_showAsNow = !m_refusal.isEmpty();
        return !m_showAsNow;
    };
    tblPedido->BeforeCommit = [this, totals](platform::Query &) {
        return writeHeaderTotals(totals);
    };
    bool posted = false;
    const auto done = qScopeGuard([&] {
        tblPedido->BeforePost = nullptr;
        tblPedido->BeforeCommit = nullptr;
        m_lineShown.reset();
        // What was not written leaves the list as the database has it; with
        // the server gone, the next line put in reads it (an error here, on
        // the way out of a failure, would end the program).
        if (!posted) {
            qryItensPedido->Close();
            try {
                qryItensPedido->Open();
            } catch (const std::exception &) {
            }
        }
    });
    posted = tblPedido->Post();
    if (!posted) {
        if (m_showAsNow) {
            // What another workstation made of the order is what the clerk
            // sees next, the order still in hand.
            showOrderAsNow();
            posted = true; // the lines are read again already
            warn(ordershown::shownAsNow(m_refusal));
            return false;
        }
        // The totals read in the transaction that was undone are not the
        // order's.
        reopenTotals();
        if (!m_refusal.isEmpty())
            warn(m_refusal);
        return false;
    }
    try {
        linesChanged(totals);
    } catch (const platform::DatabaseError &) {
        // The line is stored; only showing it failed (the connection gone
        // after the commit): what was typed is not left to be stored twice.
        if (totals == HeaderTotals::OnInsert) {
            edtBarras->setFocus();
            sbInserir->setEnabled(false);
            edtCodProd->setText(QStringLiteral("0"));
        }
        throw;
    }
    return true;
}

bool TfrmVendasNQ::writeHeaderTotals(HeaderTotals totals)
{
    // The cash desk may have billed and split the order meanwhile: its
    // titles stand for the total they were made of. The header being edited
    // was read and locked as its Post began (gone, the Post stops there);
    // a header not being edited is read and locked here.
    QVariant billed;
    if (tblPedido->State() == platform::DatasetState::Edit) {
        billed = tblPedido->StoredValue(QStringLiteral("dtfatura"));
    } else {
        platform::Query order(nullptr);
        order.setSql(text(kOrderState));
        reopen(&order, {{"numped", m_numped}});
        if (order.IsEmpty()) {
            m_refusal = QStringLiteral("Não posso alterar esse pedido");
            return false;
        }
        billed = order.FieldByName(QStringLiteral("dtfatura")).value();
    }
    const bool split = billed.isValid() && !billed.isNull() &&
                       salesql::value(kPendingTitleOf, {{"numped", m_numped}}).toLongLong() == 0;
    if (split) {
        m_refusal = QStringLiteral("Não posso alterar esse pedido");
        return false;
    }
    reopen(qryTotal, {{"numped", m_numped}});
    const auto money = [this](const char *field) {
        return qryTotal->FieldByName(text(field)).AsMoney().toDouble();
    };
    const auto number = [this](const char *field) {
        return qryTotal->FieldByName(text(field)).AsFloat();
    };
    run(kTotals, {{"insercao", totals == HeaderTotals::OnInsert},
                  {"liquido", money("TotalLiquido")},
                  {"desconto", money("Desconto")},
                  {"vlcusto", money("vlcusto")},
                  {"vlcomissao", money("vlcomissao")},
                  {"perlucro", number("PERLUCRO")},
                  {"perlucroreal", number("PERLUCROREAL")},
                  {"vlpcustovenda", money("VLPCUSTOVENDA")},
                  {"vlpcustovendareal", money("VLPCUSTOVENDAREAL")},
                  {"numped", m_numped}});
    return true;
}

// The lines as now stored (the new line with its product's columns) and
// the totals read under the order's lock as they were written, shown; the
// header holds what its Post wrote and stays in edit. A line put in stays
// the highlighted one (it is the last); after a change, a deletion or an
// exchange the first line is.
void TfrmVendasNQ::linesChanged(HeaderTotals totals)
{
    if (totals == HeaderTotals::OnInsert)
        qryItensPedido->Refresh();
    else
        qryItensPedido->Reopen();
    if (tblPedido->State() == platform::DatasetState::Browse)
        tblPedido->Edit();
    showTotals();
}

// ---------------------------------------------------------------- changing a line

void TfrmVendasNQ::DBGrid1DblClick()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty() || !edtQt->isEnabled())
        return;
    reopenParameters();
    const auto field = [this](const char *name) -> const platform::Field & {
        return qryItensPedido->FieldByName(text(name));
    };
    edtCodProd->setText(field("referencia").AsString());
    edtQt->setText(shown(QStringLiteral("#####0.000"), field("qt").AsMoney()));
    edtIndiceGr->setText(shown(kPrice, field("AlternaIndouro").AsMoney()));
    edtUnit->setText(shown(kPrice, field("punit").AsMoney()));
    edtDesc->setText(platform::FloatToStr(field("vldesc").AsMoney()));
    edtTotal->setText(shown(QStringLiteral("##,##0.00"), field("vlliq").AsMoney()));
    // The line's own product and net unit, not those of the last product typed.
    edtLiquido->setText(shown(kPrice, field("LiquidoUnit").AsMoney()));
    edtUn->setText(field("und").AsString());
    dbtNomeProd->setText(field("descricao").AsString());
    m_codItem = field("coditem").AsString();
    for (QWidget *w : {edtCodProd, edtQt, edtDesc})
        w->setEnabled(true);
    edtUnit->setEnabled(false);
    edtIndiceGr->setEnabled(field("cormiudeza").AsString() != QStringLiteral("M"));
    sbInserir->hide();
    sbAlterar->show();
    edtQt->setFocus();
    // Entering the quantity reads the product again; with the window not
    // active the focus does not move, so the step runs here.
    if (!edtQt->hasFocus())
        edtQtEnter();
}

void TfrmVendasNQ::sbAlterarClick()
{
    if (m_codItem.isEmpty())
        return;
    if (!lineFiguresAccepted())
        return;
    if (!haveProduct())
        edtQtEnter();
    computeNetAndTotal();
    computeProfit();
    if (!qryItensPedido->Locate(QStringLiteral("coditem"), m_codItem.toLongLong())) {
        warn(QStringLiteral("Não posso alterar esse pedido"));
        endLineChange();
        return;
    }
    takeLineAsShown();
    const QString tipovendedor = salespersonType();
    const Money unit = typed(edtUnit);
    const Money quantity = typed(edtQt);
    const auto set = [this](const char *field, const QVariant &value) {
        qryItensPedido->FieldByName(text(field)).setValue(value);
    };
    const auto cut = [](Money m) { return QVariant(orderlines::truncated(m, 3).toDouble()); };
    qryItensPedido->Edit();
    set("punit", unit.toDouble());
    set("qt", quantity.toDouble());
    set("vldesc", typed(edtDesc).toDouble());
    set("vlliq", typed(edtTotal).toDouble());
    set("vllucro", cut(m_profit.value));
    set("perlucro", cut(m_profit.percent));
    set("vllucroreal", cut(m_profit.realValue));
    set("perlucroreal", cut(m_profit.realPercent));
    set("indouro", cut(typed(edtIndiceGr)));
    // The commission follows the changed price and quantity.
    set("vlcomissao",
        orderlines::lineCommission(costRates(), tipovendedor, unit, quantity).toDouble());
    qryItensPedido->Post();
    if (!postLines(HeaderTotals::LinesOnly))
        return;
    endLineChange();
    edtCodProd->setEnabled(true);
    edtCodProd->clear();
    for (QLineEdit *e : {edtQt, edtIndiceGr, edtUnit, edtLiquido})
        setTextIfChanged(e, kThousandths, true);
    edtDesc->setText(QStringLiteral("0,00"));
    edtTotal->setText(QStringLiteral("0,00"));
}

void TfrmVendasNQ::takeLineAsShown()
{
    m_lineShown = platform::sql::RowAsRead::of(*qryItensPedido, QStringLiteral("pedidoitens"),
                                               QStringLiteral("coditem"));
    m_lineReference = qryItensPedido->FieldByName(QStringLiteral("referencia")).AsString();
}

void TfrmVendasNQ::endLineChange()
{
    m_codItem.clear();
    sbAlterar->hide();
    sbInserir->show();
}

// ---------------------------------------------------------------- deleting, exchanging

void TfrmVendasNQ::ExcluirItem1Click()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty() || !edtQt->isEnabled())
        return;
    if (!ask(QStringLiteral("Deseja excluir esse item?")))
        return;
    reopenParameters();
    const QString coditem = qryItensPedido->FieldByName(QStringLiteral("coditem")).AsString();
    takeLineAsShown();
    qryItensPedido->Delete();
    if (!postLines(HeaderTotals::LinesOnly))
        return;
    if (coditem == m_codItem)
        endLineChange();
    sbExcluirIten->setEnabled(false);
}

void TfrmVendasNQ::LanarcomoTroca1Click()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty() || !edtQt->isEnabled())
        return;
    if (!ask(QStringLiteral("Deseja fazer uma troca com esse item?")))
        return;
    const qint64 coditem = qryItensPedido->FieldByName(QStringLiteral("coditem")).AsInteger();
    takeLineAsShown();
    turnLineIntoExchange(*qryItensPedido);
    if (!postLines(HeaderTotals::LinesOnly))
        return;
    qryItensPedido->Locate(QStringLiteral("coditem"), coditem);
}

void TfrmVendasNQ::DBGrid1DrawColumnCell()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    if (!qryParametros->Active())
        qryParametros->Open();
    const QString reference = qryItensPedido->FieldByName(QStringLiteral("referencia")).AsString();
    if (!showProductPhoto(Image1, parameter("fotos"), reference))
        clearPicture();
}

// ---------------------------------------------------------------- the salesperson

void TfrmVendasNQ::takeSalesperson(qint64 codfunc)
{
    reopen(qryFuncionario, {{"codfunc", codfunc}});
    lbnomefunc->setText(qryFuncionario->FieldByName(QStringLiteral("nome")).AsString());
}

void TfrmVendasNQ::RGComissaoClick()
{
    const bool commission = RGComissaoItems->checkedId() == 0;
    if (!CodFuncLoteAtual.isEmpty() && CodFuncLoteAtual != QStringLiteral("0")) {
        m_codVendedor = CodFuncLoteAtual;
    } else if (commission) {
        dbtNomeCliente->setEnabled(true);
        dbedtCodFun->setEnabled(true);
        m_comissao = true;
        QString answer = platform::InputBox(QStringLiteral("Código do Vendedor"),
                                            QStringLiteral("Digite o código do Vendedor"), {}, this)
                             .trimmed();
        if (answer.isEmpty())
            answer = QStringLiteral("0");
        bool number = false;
        const qint64 code = answer.toLongLong(&number);
        // The code is read as a number, never taken into the statement as text.
        if (!number || code < 0) {
            warn(QStringLiteral("'%1' não é um código de vendedor válido.").arg(answer));
            answer = QStringLiteral("0");
        }
        takeSalesperson(answer.toLongLong());
        m_codVendedor = answer;
    } else {
        dbtNomeCliente->setEnabled(false);
        dbedtCodFun->setEnabled(false);
        m_comissao = false;
        m_codVendedor = QStringLiteral("0");
    }
    if (!consumerExists())
        warn(QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"));
    const qint64 code = m_codVendedor.toLongLong();
    if (code > 0) {
        takeSalesperson(code);
        if (tblPedido->Active() && !tblPedido->IsEmpty())
            tblPedido->FieldByName(QStringLiteral("codfunc")).setValue(code);
    }
    if (tblPedido->State() == platform::DatasetState::Edit ||
        tblPedido->State() == platform::DatasetState::Insert) {
        if (tblPedido->Post())
            tblPedido->Edit();
    }
}

// ---------------------------------------------------------------- labels

void TfrmVendasNQ::SpeedButton1Click()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    platform::OpenWindowWith(
        windows::TfrmEtiquetaGranVendas, this,
        OrderLabels{m_numped, qryItensPedido->FieldByName(QStringLiteral("codprod")).value()});
}
