// The line entry of the quote screen: the product by its reference, its
// barcode or the product search, priced by the quote's sale mode and payment
// option; the credit and stock checks a line passes; and the insertion,
// change, deletion and exchange of lines, each written with the quote's
// header in one transaction.

#include "services/quotes/tfrmorcamentonq.h"

#include "app/fieldkit.h"
#include "app/helddocument.h"
#include "app/exchangeline.h"
#include "app/charcase.h"
#include "app/logincontext.h"
#include "app/productphoto.h"
#include "app/searchpick.h"
#include "app/windownames.h"
#include "platform/data/rowasread.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"

#include "services/orderentry.h"
#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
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
using platform::sql::reopen;
using platform::sql::run;

namespace {

// The SQL constants and the field names in this unit are plain character literals, so they have to
// stay within Latin-1 to come through this conversion unchanged.
QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

// A product out of line is still found by its reference, which lets LookUpProduct say so and open
// the search. The barcode query filters such products out instead, so scanning one finds nothing.
constexpr auto kProductByReference = R"(
select *
from cadprod
where Referencia = :valor
  and excluido = 'N')";

// The product of the line in the entry, whatever became of it since.
constexpr auto kProductOfLine = R"(
select *
from cadprod
where Referencia = :valor)";

// A code read with its check digit, or as stored.
constexpr auto kProductByBarcode = R"(
select *
from cadprod
where (ean13 = :semdigito or ean13 = :valor)
  and excluido = 'N'
  and foradelinha = 'N')";

// Read inside the transaction that writes the lines: "for update" keeps the order row locked until
// it ends, so a billing at another workstation cannot slip in between this check and the new
// totals.
constexpr auto kQuoteState = R"(
select dtfatura
from pedido
where numped = :numped
for update)";

// Titles of the order still waiting to be split: instalment 0 with no payment kind, whether null,
// blank or 0. A count of 0 on a billed order means that the split has been done.
constexpr auto kPendingTitles = R"(
select count(*)
from contasreceber
where numped = :numped
  and parcela = 0
  and (trim(moeda) is null or moeda = 0))";

// After an insertion the gross is net plus discount and the discount is
// written; after a deletion the gross is the net and the discount stays.
constexpr auto kLineTotals = R"(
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

// Written with the decimal comma, as the fields show it. LookUpProduct and edtQtExit compare the
// quantity with the bare text "0", so this start value is not mistaken for a typed zero.
const QString kThousandths = QStringLiteral("0,000");
// Indexed by the button id of RadioGroup1, so the order here must be that of the buttons: id 3 is
// 20% and ids 4 to 7, 40% to 70%, are open to wholesale only.
const int kPercents[] = {0, 10, 15, 20, 40, 50, 60, 70};

QString shown(const QString &mask, Money value)
{
    return platform::FormatFloat(mask, value);
}

void warn(const QString &message, const QString &title = QStringLiteral("Atenção"))
{
    platform::Warn(nullptr, message, platform::Title(title));
}

// Yes is the default button, and an answer other than Yes counts as no.
bool ask(const QString &question, Icon icon = Icon::Question)
{
    return platform::MessageBox(nullptr, {.text = question,
                                          .title = platform::titles::Atencao,
                                          .icon = icon,
                                          .buttons = Button::Yes | Button::No,
                                          .defaultButton = Button::Yes}) == Button::Yes;
}

// What the clerk may type into the line: a quantity and a gold index to the
// thousandth, as the line shows and keeps them, and a discount of at most the
// whole price; none is negative. An exchange line, whose quantity the menu
// turned below zero, keeps its sign when it is changed.
constexpr platform::TypedNumber kQuantityRule = platform::TypedNumber::quantity(3);
constexpr platform::TypedNumber kChangedQuantityRule{3, true, platform::TypedNumber::kLargest};
constexpr platform::TypedNumber kDiscountRule{4, false, 100};
constexpr platform::TypedNumber kIndexRule = platform::TypedNumber::amount(3);


} // namespace

// The checks stop at the first figure refused, so the clerk gets one box at a time. Callers run
// this before touching the dataset, which leaves no half-filled line behind.
bool TfrmOrcamentoNQ::lineFiguresAccepted()
{
    return services::figureAccepted(edtQt) && services::figureAccepted(edtIndiceGr) &&
           services::figureAccepted(edtDesc);
}

Money TfrmOrcamentoNQ::typedNumber(const QLineEdit *edit)
{
    return services::lineFigure(edit);
}

// A quantity that its field does not take counts nothing until it is mended.
Money TfrmOrcamentoNQ::typedQuantity(const QLineEdit *edit)
{
    // The error is asked for first because lineFigure stops the command on text that is no number.
    // RecalculateLine can therefore run over a half-typed quantity and simply show a total without
    // it.
    return typedFigureError(edit).isEmpty() ? services::lineFigure(edit) : Money();
}

// ---------------------------------------------------------------- controls

void TfrmOrcamentoNQ::createLineEntry()
{
    const auto edit = [this](const char *name, int width) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(width);
        return e;
    };
    edtBarras = edit("edtBarras", 130);
    edtCodProd = edit("edtCodProd", 80);
    // The limit holds for setText as well as for typing: a reference put here from a barcode, a
    // search or a grid line is also cut at six characters.
    edtCodProd->setMaxLength(6);
    edtCodProd->setAlignment(Qt::AlignRight);
    edtQt = edit("edtQt", 90);
    edtQt->setText(kThousandths);
    edtUn = edit("edtUn", 50);
    edtIndiceGr = edit("edtIndiceGr", 80);
    edtUnit = edit("edtUnit", 90);
    edtDesc = edit("edtDesc", 70);
    edtLiquido = edit("edtLiquido", 90);
    edtTotal = edit("edtTotal", 100);
    for (QLineEdit *number : {edtQt, edtIndiceGr, edtUnit, edtDesc, edtLiquido, edtTotal})
        number->setAlignment(Qt::AlignRight);
    // These rules are what lineFiguresAccepted and typedQuantity later test the text against. The
    // one for edtQt is not fixed: DBGrid1DblClick swaps it for the signed rule and endLineChange
    // puts it back.
    decimalField(edtQt, kQuantityRule);
    decimalField(edtIndiceGr, kIndexRule);
    decimalField(edtDesc, kDiscountRule);
    // Shown only: the prices follow the product and the discount.
    for (QLineEdit *computed : {edtUn, edtUnit, edtLiquido, edtTotal})
        computed->setReadOnly(true);
    setCharCase(edtCodProd, CharCase::Upper);
    setCharCase(edtBarras, CharCase::Upper);

    dbtNomeProd = label("dbtNomeProd");
    lbOrigemFt = label("lbOrigemFt");
    lbOrigemFt->hide();
    Image1 = label("Image1");
    Image1->setFixedSize(120, 90);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    lblOferta = label("lblOferta", QStringLiteral("PRODUTO EM OFERTA"));
    QFont offer = lblOferta->font();
    offer.setBold(true);
    lblOferta->setFont(offer);
    QPalette red = lblOferta->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblOferta->setPalette(red);
    lblOferta->hide();
    tmOferta = new QTimer(this);
    tmOferta->setObjectName(QStringLiteral("tmOferta"));
    // The timer only toggles the label, so one blink, on and off, takes two ticks, or one second.
    tmOferta->setInterval(500);

    sbInserir = button("sbInserir", QStringLiteral("Inserir"), 8);
    sbAlterar = button("sbAlterar", QStringLiteral("Alterar"), 1);
    sbAlterar->hide();

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const QString quantity = QStringLiteral("##,##0.000");
    const QString money = QStringLiteral("##,##0.00");
    // The grid is bound to qryItensPedido here, so the datasets have to be created before the line
    // entry is.
    DBGrid1->setDataset(
        qryItensPedido,
        {gridColumn(QStringLiteral("cont"), QStringLiteral("SEQ."), 40),
         gridColumn(QStringLiteral("referencia"), QStringLiteral("REFERENCIA"), 90),
         gridColumn(QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 260),
         gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 40),
         gridColumn(QStringLiteral("qt"), QStringLiteral("QTDE"), 80, quantity),
         gridColumn(QStringLiteral("AlternaIndouro"), QStringLiteral("INDICE/GR."), 80, quantity),
         gridColumn(QStringLiteral("punit"), QStringLiteral("UNIT."), 80, quantity),
         gridColumn(QStringLiteral("vldesc"), QStringLiteral("% DESC"), 60, money),
         gridColumn(QStringLiteral("LiquidoUnit"), QStringLiteral("UNIT. LIQ."), 90, quantity),
         gridColumn(QStringLiteral("vlliq"), QStringLiteral("TOTAL"), 90, money)});
    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ExcluirItem1 = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    PopupMenu1->addSeparator();
    LanarcomoTroca1 = PopupMenu1->addAction(QStringLiteral("Lançar como Troca"));
    LanarcomoTroca1->setObjectName(QStringLiteral("LanarcomoTroca1"));
    // With this policy the grid opens no menu by itself but emits a signal, which lets
    // connectLineEntry hold the menu back while there are no lines.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TfrmOrcamentoNQ::connectLineEntry()
{
    onClick(sbInserir, &TfrmOrcamentoNQ::sbInserirClick);
    onClick(sbAlterar, &TfrmOrcamentoNQ::sbAlterarClick);
    onClick(sbExcluirIten, &TfrmOrcamentoNQ::ExcluirItem1Click);
    // Wraps a member function into a slot that runs through platform::guarded. The pointer is
    // captured by value because the slot is called long after this function has returned.
    const auto guard = [this](void (TfrmOrcamentoNQ::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); };
    };
    // The grid's pop-up items act on the quote as its buttons do.
    helddocument::onChoose(this, ExcluirItem1, [this] { ExcluirItem1Click(); });
    helddocument::onChoose(this, LanarcomoTroca1, [this] { LanarcomoTroca1Click(); });
    // The position comes in viewport coordinates, as for scroll areas in general, hence the
    // mapping through viewport() rather than through the grid itself.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (qryItensPedido->Active() && !qryItensPedido->IsEmpty())
            PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            guard(&TfrmOrcamentoNQ::DBGrid1DblClick));
    connect(DBGrid1, &QAbstractItemView::clicked, this, guard(&TfrmOrcamentoNQ::DBGrid1CellClick));
    // Moving through the list by keyboard or by code raises no click, so the photo also follows
    // the dataset's own position.
    connect(qryItensPedido, &platform::Query::scrolled, this,
            guard(&TfrmOrcamentoNQ::DBGrid1CellClick));
    // textChanged fires for setText too, not just for typing. Code that fills the entry row must
    // therefore set the reference first and the figures after it, or they are wiped by
    // edtCodProdChange.
    connect(edtCodProd, &QLineEdit::textChanged, this, guard(&TfrmOrcamentoNQ::edtCodProdChange));
    // idClicked is raised by the user's click alone. A button checked from code does not reach the
    // handler, which is why rgBrutoChange calls RadioGroup1Click itself.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this,
            guard(&TfrmOrcamentoNQ::RadioGroup1Click));
    connect(rgBrutoItems, &QButtonGroup::idClicked, this, guard(&TfrmOrcamentoNQ::rgBrutoChange));
    connect(tmOferta, &QTimer::timeout, this, guard(&TfrmOrcamentoNQ::tmOfertaTimer));
}

// ---------------------------------------------------------------- the product

void TfrmOrcamentoNQ::openProduct(const char *sql, const QString &value)
{
    // The query is closed before its SQL is replaced. The statement passed in must have :valor as
    // its one parameter; the barcode look-up, which has two, binds its own.
    qryProduto->Close();
    qryProduto->setSql(text(sql));
    qryProduto->bind(QStringLiteral("valor"), value);
    qryProduto->Open();
}

bool TfrmOrcamentoNQ::haveProduct() const
{
    return qryProduto->Active() && !qryProduto->IsEmpty();
}

QString TfrmOrcamentoNQ::product(const char *field) const
{
    // With no product open the answer is an empty text, so tests such as product("revenda") == "S"
    // turn out false without a check of their own.
    return haveProduct() ? qryProduto->FieldByName(text(field)).AsString() : QString();
}

// The values are given by position, so their order must follow the fields of quotes::Product. With
// no product open an empty one is returned, and the pricing calls still run.
quotes::Product TfrmOrcamentoNQ::pricedProduct() const
{
    if (!haveProduct())
        return {};
    const auto money = [this](const char *field) {
        return qryProduto->FieldByName(text(field)).AsMoney();
    };
    return {product("Referencia"), product("cormiudeza"), product("vendaemouro"),
            money("punit"),        money("PRBRUTO"),      money("VlKit"),
            money("pcusto"),       money("PRCUSTOBRUTO")};
}

Money TfrmOrcamentoNQ::goldValue() const
{
    return typedNumber(edtIndice);
}

// The payment option's discount, as the option writes it ("00" ... "70").
QString TfrmOrcamentoNQ::preset() const
{
    // checkedId() is -1 when no option is checked; that is read as option 0, no discount. The
    // percentage is padded to two digits, so 0 gives "00" and 20 gives "20".
    const int option = std::max(0, RadioGroup1Items->checkedId());
    return QStringLiteral("%1").arg(kPercents[option], 2, 10, QLatin1Char('0'));
}

// Fills the unit price from the product, the sale mode, the gold value and the index now in the
// row. Net and total are not touched: RecalculateLine or edtDescExit has to follow.
void TfrmOrcamentoNQ::applyProposal()
{
    if (!haveProduct())
        return;
    const quotes::Proposal p =
        quotes::proposeUnit(pricedProduct(), m_mode, goldValue(), typedNumber(edtIndiceGr));
    // The proposal's parts are optional, and one left out leaves its field as it is.
    if (p.indexTyped)
        edtIndiceGr->setEnabled(*p.indexTyped);
    if (p.unit)
        edtUnit->setText(shown(QStringLiteral("0.000"), *p.unit));
    // Cleared after the proposal is made, since the proposal reads this field; a gross sale keeps
    // no index in the row.
    if (m_mode == quotes::SaleMode::Bruto)
        edtIndiceGr->setText(kThousandths);
}

void TfrmOrcamentoNQ::showPhoto(const QString &reference)
{
    // The folder is joined to the file name as it stands, so the parameter must end with its
    // separator. lbOrigemFt gets the path of the product's own photo, or that of logo.jpg when
    // there is none.
    const QString folder = parameter("fotos");
    const QString own = folder + reference + QStringLiteral(".jpg");
    lbOrigemFt->setText(
        productPhotoExists(folder, reference) ? own : folder + QStringLiteral("logo.jpg"));
    showProductPhoto(Image1, folder, reference);
}

void TfrmOrcamentoNQ::startOffer()
{
    // The former product's blinking ends first; otherwise the label could stay lit over a product
    // that is not on offer.
    tmOferta->stop();
    lblOferta->hide();
    // Each sale mode has its own offer flag, so a product may blink in wholesale and not in a
    // gross sale.
    const char *offer = m_mode == quotes::SaleMode::Bruto     ? "OfertaBruto"
                        : m_mode == quotes::SaleMode::Atacado ? "OfertaKit"
                                                              : "OfertaAcessorio";
    if (product(offer) == QStringLiteral("S"))
        tmOferta->start();
}

void TfrmOrcamentoNQ::tmOfertaTimer()
{
    lblOferta->setVisible(!lblOferta->isVisible());
}

// ---------------------------------------------------------------- typing a line

void TfrmOrcamentoNQ::edtCodProdChange()
{
    // The figures belonged to the former reference, so they are dropped at the first keystroke.
    // The discount goes straight back to the payment option's.
    for (QLineEdit *e : {edtDesc, edtIndiceGr, edtUnit, edtLiquido, edtTotal})
        e->setText(kThousandths);
    edtDesc->setText(preset());
    // The gram index is typed for a chain only; anything else is priced again
    // once its product is found.
    edtIndiceGr->setEnabled(product("cormiudeza") == QStringLiteral("C"));
}

// Finds the product of the typed reference and prepares the row: index, unit, proposed price,
// photo and offer. Net and total are left at zero, to be worked out by edtQtExit, or by
// sbInserirClick at the latest.
void TfrmOrcamentoNQ::LookUpProduct()
{
    edtDesc->setText(preset());
    // A quote opened for change prices its product when the quantity is left.
    if (m_reopened)
        return;
    // Outside wholesale, a user who is no administrator cannot type a discount and is held to the
    // payment options.
    if (!administrator())
        edtDesc->setEnabled(QuoteWholesale());
    // This setText runs edtCodProdChange, which refills the figures with "0,000"; the values for
    // net, total and discount are therefore written after it.
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(QStringLiteral("0"));
    edtTotal->setText(QStringLiteral("0,00"));
    edtLiquido->setText(QStringLiteral("0,00"));
    edtDesc->setText(preset());
    openProduct(kProductByReference, edtCodProd->text().trimmed());
    dbtNomeProd->setText(product("descricao"));
    if (!haveProduct()) {
        // A product picked there is looked up and priced by the pick itself.
        openSearch(windows::TfrmPesquisaProdutoOrcamentoNQ, edtCodProd, [this] {
            // The look-up leaves net and total at 0,00, so the quantity step is run as well to
            // price the line that was picked.
            LookUpProduct();
            edtQtExit();
        });
        return;
    }
    if (product("foradelinha") == QStringLiteral("S")) {
        warn(QStringLiteral("Produto Fora de Linha"));
        openSearch(windows::TfrmPesquisaProdutoOrcamentoNQ, edtCodProd, [this] {
            LookUpProduct();
            edtQtExit();
        });
        return;
    }
    // Wholesale sells at VlKit, so without one there is no price to propose and the look-up stops
    // before the row is filled.
    if (QuoteWholesale() && qryProduto->FieldByName(QStringLiteral("VlKit")).AsMoney().isZero()) {
        warn(QStringLiteral("Valor do KIT está Zerado"));
        return;
    }
    edtIndiceGr->setText(shown(QStringLiteral("#0.000"),
                               qryProduto->FieldByName(QStringLiteral("indouro")).AsMoney()));
    edtUn->setText(product("und"));
    // Only a quantity left empty or typed as "0" is taken for one piece: the
    // "0,000" the field starts with is a quantity still to be typed.
    if (const QString typed = edtQt->text().trimmed(); typed.isEmpty() || typed == u"0")
        edtQt->setText(QStringLiteral("1"));
    // Must come after the product's index has been put in the row, because the proposal reads it
    // from there.
    applyProposal();
    sbInserir->setEnabled(true);
    reopenParameters();
    showPhoto(product("Referencia"));
    // The payment option's discount, not the customer's, goes with the line.
    edtDesc->setText(shown(QStringLiteral("0.000"),
                           Money(kPercents[std::max(0, RadioGroup1Items->checkedId())])));
    startOffer();
}

void TfrmOrcamentoNQ::edtBarrasKeyDown()
{
    const QString code = edtBarras->text();
    // A code without a digit other than zero is no barcode, and the key press is ignored.
    if (DigitsOnly(code).toLongLong() == 0)
        return;
    QString withoutCheckDigit = TrimBlanksAndZeros(code);
    // Drops the check digit, so a code may be stored with or without it: "12345678" is looked for
    // as "1234567" and also exactly as it was read.
    withoutCheckDigit.chop(1);
    qryProduto->Close();
    qryProduto->setSql(text(kProductByBarcode));
    qryProduto->bind(QStringLiteral("semdigito"), withoutCheckDigit);
    qryProduto->bind(QStringLiteral("valor"), code);
    qryProduto->Open();
    if (!haveProduct())
        return;
    edtCodProd->setText(product("Referencia"));
    LookUpProduct();
    const QString answer =
        platform::InputBox(QStringLiteral("Informe a quantidade"), QStringLiteral("Quantidade"),
                           QStringLiteral("1"), this);
    // The answer goes into the quantity field as typed there, to be read,
    // or refused, the one way the field reads it.
    if (!answer.isEmpty())
        edtQt->setText(answer.trimmed());
    // click() does nothing while the button is disabled. sbInserirClick recalculates the line
    // itself, so the quantity just answered counts although its field was never left.
    sbInserir->click();
    edtBarras->clear();
    edtBarras->setFocus();
    // Set after the insertion has read the field, so that the next scan starts from one piece.
    edtQt->setText(QStringLiteral("1"));
}

// Reads the product without the filter on deleted ones, so a line stays changeable after its
// product was removed from the register. On a reopened quote this is also where a newly typed
// reference gets its product.
void TfrmOrcamentoNQ::edtQtEnter()
{
    openProduct(kProductOfLine, edtCodProd->text().trimmed());
    edtIndiceGr->setText(shown(
        QStringLiteral("#0.000"),
        haveProduct() ? qryProduto->FieldByName(QStringLiteral("indouro")).AsMoney() : Money()));
}

// Prices the line once its quantity is known. For a reopened quote this is the first pricing,
// since LookUpProduct returns early there.
void TfrmOrcamentoNQ::edtQtExit()
{
    if (!services::figureAccepted(edtQt))
        return;
    Money quantity = typedQuantity(edtQt);
    // Empty or a bare "0" means one piece. "0,000" does not match and stays zero, which
    // sbInserirClick then refuses.
    if (edtQt->text().trimmed().isEmpty() || edtQt->text().trimmed() == QStringLiteral("0"))
        quantity = Money(1);
    edtQt->setText(shown(QStringLiteral("0.000"), quantity));
    // Pieces sold by the half: a fraction above one half is a whole piece more.
    if (product("TipoFracionamento") == QStringLiteral("MEIA"))
        edtQt->setText(RoundQuantityText(shown(QStringLiteral("0.000"), quantity)));
    applyProposal();
    sbInserir->setEnabled(true);
    // The option's discount replaces what stood in the field, and it has to be there before
    // RecalculateLine reads it.
    edtDesc->setText(preset());
    RecalculateLine();
}

void TfrmOrcamentoNQ::edtIndiceGrExit()
{
    RecalculateLine();
}

// The discount a user may give: the administrator profile and wholesale any,
// the others up to the payment options' 20%.
void TfrmOrcamentoNQ::checkDiscount()
{
    if (edtDesc->text().trimmed().isEmpty())
        edtDesc->setText(QStringLiteral("0"));
    if (quotes::discountAllowed(typedNumber(edtDesc), administrator(), m_mode))
        return;
    // A refused discount becomes 0, not the highest one allowed, so the line goes on at its full
    // price.
    warn(QStringLiteral("Desconto não permitido"));
    edtDesc->setText(QStringLiteral("0"));
}

// Works from the texts in the row: unit, discount and quantity give net unit and total.
// sbInserirClick and sbAlterarClick call it before writing, so they need not rely on the fields
// having been left.
void TfrmOrcamentoNQ::RecalculateLine()
{
    // Comes first because it may put the discount back to 0, and the price must be taken from
    // that.
    checkDiscount();
    const quotes::PricedLine line = quotes::priceLine(pricedProduct(), m_mode, typedNumber(edtUnit),
                                                      typedNumber(edtDesc), typedQuantity(edtQt));
    edtLiquido->setText(shown(QStringLiteral("0.000"), line.netUnit));
    // The total is later read back from this field to be stored, so the rounding shown, to two or
    // three decimals as the pricing says, is the rounding kept.
    edtTotal->setText(shown(
        line.totalDecimals == 3 ? QStringLiteral("0.000") : QStringLiteral("0.00"), line.total));
}

void TfrmOrcamentoNQ::edtDescExit()
{
    checkDiscount();
    const quotes::Product p = pricedProduct();
    // A gross sale of a product with no gross price falls back on its normal unit price, which
    // must be in the field before the line is priced from it.
    if (m_mode == quotes::SaleMode::Bruto && haveProduct() && p.prbruto.isZero())
        edtUnit->setText(shown(QStringLiteral("0.000"), p.punit));
    const quotes::PricedLine line = quotes::priceLine(
        p, m_mode, typedNumber(edtUnit), typedNumber(edtDesc), typedQuantity(edtQt), false);
    edtLiquido->setText(shown(QStringLiteral("0.000"), line.netUnit));
    edtTotal->setText(shown(
        line.totalDecimals == 3 ? QStringLiteral("0.000") : QStringLiteral("0.00"), line.total));
}

// Only the discount field changes here. Net and total keep their old values until the line is next
// recalculated.
void TfrmOrcamentoNQ::RadioGroup1Click()
{
    edtDesc->setText(preset());
}

void TfrmOrcamentoNQ::rgBrutoChange()
{
    const int mode = rgBrutoItems->checkedId();
    // An id other than 0 or 2, including the -1 of no button checked, is taken as Folheado.
    m_mode = mode == 0   ? quotes::SaleMode::Bruto
             : mode == 2 ? quotes::SaleMode::Atacado
                         : quotes::SaleMode::Folheado;
    // The header's column follows only while the row is being edited or inserted; otherwise just
    // m_mode changes.
    if (tblPedido->State() == platform::DatasetState::Edit ||
        tblPedido->State() == platform::DatasetState::Insert)
        tblPedido->FieldByName(QStringLiteral("VENDABRUTO")).setValue(quotes::vendabrutoOf(m_mode));
    const bool wholesale = QuoteWholesale();
    for (int i = 4; i < 8; ++i)
        RadioGroup1Items->button(i)->setEnabled(wholesale);
    // Leaving wholesale with, say, 50% checked would keep a discount whose button is now disabled,
    // so the choice falls back to 0%. setChecked raises no idClicked, hence the direct call.
    if (!wholesale && RadioGroup1Items->checkedId() > 3) {
        RadioGroup1Items->button(0)->setChecked(true);
        RadioGroup1Click();
    }
}

// ---------------------------------------------------------------- Inserir

void TfrmOrcamentoNQ::sbInserirClick()
{
    // The figures, credit, price, customer, cost, quantity, stock and arrears are checked in turn,
    // and a row is appended only after the last of them. A new check belongs before Append().
    if (!lineFiguresAccepted())
        return;
    if (!tblPedido->Active())
        reopen(tblPedido, {{"numped", m_numped}});
    if (!administrator())
        RadioGroup1->setEnabled(QuoteWholesale());
    RecalculateLine();
    if (!CheckQuoteCredit())
        return;
    const Money lineTotal = typedNumber(edtTotal);
    if (lineTotal.isZero()) {
        warn(QStringLiteral("Valor total zerado"));
        return;
    }
    reopenParameters();
    const qint64 typedCustomer = DigitsOnly(dbedtCodCli->text()).toLongLong();
    readCustomer(typedCustomer);
    // What is weighed is the customer now typed: one typed over the one
    // looked up, without Enter, is looked up now, its arrears told once.
    if (!m_titlesRead || typedCustomer != m_codCli) {
        // LookUpCustomer returns nothing; a disabled sbInserir afterwards is how its refusal is
        // known.
        LookUpCustomer();
        if (!sbInserir->isEnabled())
            return;
    }
    if (haveCustomer()) {
        const Money limcred = qryCliente->FieldByName(QStringLiteral("limcred")).AsMoney();
        const Money open =
            openTitles(qryCliente->FieldByName(QStringLiteral("codcli")).AsInteger());
        // Available is the limit less the lines already on the quote and the customer's open
        // titles: 1.000 of limit, 300 in lines and 200 open shows 500,00. The line being inserted
        // is not yet counted.
        DBText7->setText(
            shown(QStringLiteral("##,##0.00"), limcred - (total("TotalLiquido") + open)));
    }
    const Money unit = typedNumber(edtUnit);
    if (quotes::belowCost(pricedProduct(), m_mode, unit)) {
        warn(QStringLiteral("Produto com preço de vendas menor que o preço de custo"));
        return;
    }
    const Money quantity = typedQuantity(edtQt);
    if (quantity.isZero()) {
        warn(QStringLiteral("Corrija a quantidade do produto ou serviço."),
             QStringLiteral("Aviso"));
        return;
    }
    // The list in the sale mode's form; gross gold and wholesale carry no gold value.
    if (m_mode != quotes::SaleMode::Folheado) {
        // The form is kept in the member because postLines and its re-reading of the list bind it
        // again.
        m_linesForm = m_mode == quotes::SaleMode::Bruto ? QStringLiteral("S") : QStringLiteral("K");
        qryItensPedido->bind(QStringLiteral("forma"), m_linesForm);
        edtIndiceGr->setText(kThousandths);
        tblPedido->FieldByName(QStringLiteral("indice")).setValue(0);
    }
    setHeaderEnabled(false);
    reopenParameters();
    // Asked only when the parameter and the product both call for it, and then as a question,
    // since a quote takes nothing from stock. With 5 in stock, 5 pieces pass and 8 give -3 and
    // bring the box.
    if (parameter("VerEstoque") == QStringLiteral("S") &&
        product("revenda") == QStringLiteral("S") &&
        (qryProduto->FieldByName(QStringLiteral("qtestoque")).AsMoney() - quantity) < Money()) {
        if (!ask(QStringLiteral("Não há estoque suficiente. Deseja continuar?"), Icon::Warning)) {
            sbInserir->setEnabled(false);
            return;
        }
    }
    // Only an explicit "N" refuses a customer in arrears; an empty parameter lets the line
    // through.
    if (m_overdue > Money() && parameter("VendeCliAtraso") == QStringLiteral("N")) {
        warn(QStringLiteral("Este cliente está em atraso."));
        sbInserir->setEnabled(false);
        sbSalvar->setEnabled(false);
        return;
    }
    sbInserir->setEnabled(true);
    if (m_overdue > Money())
        sbSalvar->setEnabled(true);
    dbedtCodCli->setEnabled(false);

    const auto set = [this](const char *field, const QVariant &value) {
        qryItensPedido->FieldByName(text(field)).setValue(value);
    };
    const auto money = [](Money m) { return QVariant(m.toDouble()); };
    // Where it is stored, raw() / 10 * 10 cuts off the last raw digit by integer division: a raw
    // 12345 is kept as 12340, cut and not rounded.
    const Money index = typedNumber(edtIndiceGr);
    qryItensPedido->Append();
    set("codcli", DigitsOnly(dbedtCodCli->text()).toLongLong());
    set("indice", money(goldValue()));
    set("codprod", qryProduto->FieldByName(QStringLiteral("codprod")).AsInteger());
    set("punit", money(unit));
    set("qt", money(quantity));
    set("vldesc", money(typedNumber(edtDesc)));
    set("vlliq", money(lineTotal));
    set("dtpedido", platform::ServerClock::today());
    set("pcusto", money(qryProduto->FieldByName(QStringLiteral("pcusto")).AsMoney()));
    set("ptabela", money(qryProduto->FieldByName(QStringLiteral("punit")).AsMoney()));
    // A quote earns nothing yet, so profit and commission are written as 0 rather than left null.
    for (const char *profit : {"vllucro", "perlucro", "vllucroreal", "perlucroreal", "vlcomissao"})
        set(profit, 0);
    set("indouro", money(Money::fromRaw(index.raw() / 10 * 10)));
    set("status", QStringLiteral("O"));
    set("codfunc", DigitsOnly(dbedtCodFun->text()).toLongLong());
    set("vendaemouro", product("vendaemouro"));
    // This ends the editing of the row but leaves it pending; it reaches the database with the
    // header, in postLines.
    qryItensPedido->Post();
    tblPedido->FieldByName(QStringLiteral("obs1")).setValue(StripAccents(Memo1->toPlainText()));
    tblPedido->FieldByName(QStringLiteral("status")).setValue(QStringLiteral("O"));
    // On a refusal the entry row keeps what was typed, so the clerk can try again without typing
    // it anew.
    if (!postLines(Totals::OnInsert))
        return;

    qryItensPedido->Last();
    // Stays disabled until another product is looked up or a quantity is left, so a second click
    // cannot insert the same line twice.
    sbInserir->setEnabled(false);
    edtCodProd->setText(QStringLiteral("0"));
    for (QLineEdit *e : {edtIndiceGr, edtUnit, edtDesc, edtLiquido, edtTotal})
        e->setText(kThousandths);
    edtUn->clear();
    // Comes after Last(), whose move in the list makes DBGrid1CellClick show the photo of that
    // line.
    showProductPhoto(Image1, parameter("fotos"));
    sbExcluirIten->setEnabled(true);
    edtBarras->clear();
    edtBarras->setFocus();
}

// ---------------------------------------------------------------- writing lines

bool TfrmOrcamentoNQ::postLines(Totals totals)
{
    m_refusal.clear();
    // Called by the Post below before the transaction commits, with the lines already written, so
    // the sums include them. When it returns false nothing is kept, the lines included.
    tblPedido->BeforeCommit = [this, totals](platform::Query &) { return writeTotals(totals); };
    bool posted = false;
    // Runs on each way out, exceptions included. The hook must not outlive this call, or a later
    // Post of the header would write totals with the wrong mode.
    const auto done = qScopeGuard([&] {
        tblPedido->BeforeCommit = nullptr;
        // What was not written leaves the list as the database has it.
        if (!posted)
            openLines(m_linesForm);
    });
    // Only a row changed elsewhere becomes a message. Other exceptions pass on to the caller,
    // after the guard has read the list again.
    try {
        posted = tblPedido->Post();
    } catch (const platform::sql::RowChanged &changed) {
        // A line deleted here was changed at another workstation: nothing
        // was written, and the list shows it again as it now is.
        m_refusal = changed.message();
    }
    if (!posted) {
        if (!m_refusal.isEmpty())
            warn(m_refusal);
        return false;
    }
    // The header as now stored, held for the next change; its lines follow.
    qryItensPedido->bind(QStringLiteral("forma"), m_linesForm);
    reopen(tblPedido, {{"numped", m_numped}});
    // The header must go back into edit at once, because the next insertion or change of sale mode
    // writes to its fields directly.
    tblPedido->Edit();
    reopenTotals();
    return true;
}

// Runs inside the transaction of postLines. A refusal is left in m_refusal and shown by postLines
// after the rollback, so no box is open while the order row is locked.
bool TfrmOrcamentoNQ::writeTotals(Totals totals)
{
    // The cash desk may have billed and split the quote meanwhile: its
    // titles stand for the total they were made of.
    platform::Query quote(nullptr);
    quote.setSql(text(kQuoteState));
    reopen(&quote, {{"numped", m_numped}});
    // Billed alone does not close the quote: with a title still waiting to be split, its lines may
    // change.
    const bool split = !quote.IsEmpty() &&
                       !quote.FieldByName(QStringLiteral("dtfatura")).IsNull() &&
                       platform::sql::value(kPendingTitles, {{"numped", m_numped}}).toLongLong() == 0;
    // An order deleted elsewhere gives no row and is refused with the same words.
    if (quote.IsEmpty() || split) {
        m_refusal = QStringLiteral("Não posso alterar esse pedido");
        return false;
    }
    reopen(qryTotal, {{"numped", m_numped}});
    const auto money = [this](const char *field) { return total(field).toDouble(); };
    const auto number = [this](const char *field) {
        return qryTotal->FieldByName(text(field)).AsFloat();
    };
    // With a net of 90 and a discount of 10, an insertion writes a gross of 100 and the discount
    // 10; a change or deletion writes a gross of 90 and leaves the stored discount. A net of 0
    // makes PercComiss null instead of dividing by it.
    run(kLineTotals, {{"insercao", totals == Totals::OnInsert},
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

// ---------------------------------------------------------------- changing a line

void TfrmOrcamentoNQ::DBGrid1DblClick()
{
    reopenParameters();
    if (m_state == State::Idle || !qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    const auto field = [this](const char *name) -> const platform::Field & {
        return qryItensPedido->FieldByName(text(name));
    };
    const QString coditem = field("coditem").AsString();
    // Set before the other figures, since the change of reference wipes them.
    edtCodProd->setText(field("referencia").AsString());
    edtQt->setText(shown(QStringLiteral("0.000"), field("qt").AsMoney()));
    edtIndiceGr->setText(shown(QStringLiteral("0.000"), field("indouroProduto").AsMoney()));
    edtUnit->setText(shown(QStringLiteral("0.000"), field("punit").AsMoney()));
    edtDesc->setText(platform::FloatToStr(field("vldesc").AsMoney()));
    edtTotal->setText(shown(QStringLiteral("0.00"), field("vlliq").AsMoney()));
    // From here on the entry row stands for this line, found again by its key and not by its place
    // in the list.
    m_codItem = coditem;
    // Without the signed rule, the negative quantity of an exchange line would be refused as soon
    // as it is changed.
    setFigureRule(edtQt, kChangedQuantityRule);
    // A change keeps the line's product; only its figures can be typed.
    edtCodProd->setEnabled(false);
    sbInserir->hide();
    sbAlterar->show();
    edtQt->setEnabled(true);
    edtQt->setFocus();
    // Entering the quantity reads the product; a window not active takes no
    // focus, so the step runs here.
    if (!edtQt->hasFocus())
        edtQtEnter();
}

void TfrmOrcamentoNQ::sbAlterarClick()
{
    if (m_codItem.isEmpty())
        return;
    if (!lineFiguresAccepted())
        return;
    if (!tblPedido->Active())
        reopen(tblPedido, {{"numped", m_numped}});
    // The line cannot be priced without its product, so it is read here if the quantity field
    // never did so.
    if (!haveProduct())
        edtQtEnter();
    RecalculateLine();
    // The clerk may have moved in the list since the double click, so the line is sought by its
    // key. If it is gone, there is nothing left to change.
    if (!qryItensPedido->Locate(QStringLiteral("coditem"), m_codItem.toLongLong())) {
        warn(QStringLiteral("Não posso alterar esse pedido"));
        endLineChange();
        return;
    }
    const auto set = [this](const char *field, const QVariant &value) {
        qryItensPedido->FieldByName(text(field)).setValue(value);
    };
    // The index is cut at its last raw digit when stored, in the same way as on insertion.
    const Money index = typedNumber(edtIndiceGr);
    qryItensPedido->Edit();
    set("punit", typedNumber(edtUnit).toDouble());
    set("qt", typedQuantity(edtQt).toDouble());
    set("vldesc", typedNumber(edtDesc).toDouble());
    set("vlliq", typedNumber(edtTotal).toDouble());
    for (const char *profit : {"vllucro", "perlucro", "vllucroreal", "perlucroreal"})
        set(profit, 0);
    set("indouro", Money::fromRaw(index.raw() / 10 * 10).toDouble());
    qryItensPedido->Post();
    // When refused, m_codItem is still set and the row stays in change mode, ready for another
    // try.
    if (!postLines(Totals::OnChange))
        return;
    endLineChange();
    edtCodProd->setEnabled(true);
    // Clearing the reference runs edtCodProdChange, which puts the option's discount in the row;
    // the zeros are written after it for that reason.
    edtCodProd->clear();
    for (QLineEdit *e : {edtIndiceGr, edtUnit, edtLiquido})
        e->setText(kThousandths);
    edtDesc->setText(QStringLiteral("0,00"));
    edtTotal->setText(QStringLiteral("0,00"));
}

void TfrmOrcamentoNQ::endLineChange()
{
    m_codItem.clear();
    // A new line may not be negative, so the unsigned quantity rule comes back together with
    // sbInserir.
    setFigureRule(edtQt, kQuantityRule);
    sbAlterar->hide();
    sbInserir->show();
}

// ---------------------------------------------------------------- deleting, exchanging

void TfrmOrcamentoNQ::ExcluirItem1Click()
{
    if (m_state == State::Idle || !qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    if (!ask(QStringLiteral("Deseja excluir esse item?")))
        return;
    reopenParameters();
    // The key is taken before the deletion, after which the dataset no longer stands on this line.
    const QString coditem = qryItensPedido->FieldByName(QStringLiteral("coditem")).AsString();
    qryItensPedido->Delete();
    // The deletion is only pending until this succeeds. If it fails, the list is read again and
    // the line reappears.
    if (!postLines(Totals::OnChange))
        return;
    // If the line deleted is the one open in the entry row, the change is given up; "Alterar"
    // would have nothing to write to.
    if (coditem == m_codItem) {
        endLineChange();
        edtCodProd->setEnabled(true);
    }
    sbExcluirIten->setEnabled(false);
}

void TfrmOrcamentoNQ::LanarcomoTroca1Click()
{
    if (m_state == State::Idle || !qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    if (!ask(QStringLiteral("Deseja fazer uma troca com esse item?")))
        return;
    // postLines reads the list again and loses the position, so the key is kept to return to the
    // same line afterwards.
    const qint64 coditem = qryItensPedido->FieldByName(QStringLiteral("coditem")).AsInteger();
    turnLineIntoExchange(*qryItensPedido);
    if (!postLines(Totals::OnChange))
        return;
    qryItensPedido->Locate(QStringLiteral("coditem"), coditem);
}

void TfrmOrcamentoNQ::DBGrid1CellClick()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    // The photo folder is a parameter, and this handler also runs on moves in the list made before
    // the parameters have been opened.
    if (!qryParametros->Active())
        qryParametros->Open();
    showProductPhoto(Image1, parameter("fotos"),
                     qryItensPedido->FieldByName(QStringLiteral("referencia")).AsString());
}
