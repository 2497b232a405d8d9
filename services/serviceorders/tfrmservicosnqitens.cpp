/*
 * Runs the line side of a service order: the row where a line is typed and priced, and the grid
 * where lines are changed, deleted or turned into exchanges. A product code opens qryProduto, the
 * field steps price the line from it, and the buttons put the result into qryItensPedido. Those
 * writes go through postLines, which posts the header with writeTotals as its last step before the
 * commit, so lines and totals are stored together. While a line is under change, m_codItem holds
 * its key and m_lineAsLoaded what its boxes first showed; endLineChange empties both.
 */
#include "services/serviceorders/tfrmservicosnq.h"

#include "app/fieldkit.h"
#include "app/helddocument.h"
#include "app/charcase.h"
#include "app/exchangeline.h"
#include "app/fieldsteps.h"
#include "app/logincontext.h"
#include "app/productphoto.h"
#include "app/rowrefusal.h"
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
#include "services/serviceorders/serviceorderpricing.h"
#include "services/serviceorders/serviceorderqueries.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

using platform::Icon;
using platform::Money;
using platform::sql::reopen;
using platform::sql::run;
using namespace serviceorders::sql;

namespace {

// Reads the bytes as Latin-1, so SQL and column names passed here should stay plain ASCII. An
// accented letter in a UTF-8 source would come out as two characters.
QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

// Used when the clerk leaves the code box: a product marked as deleted gives no row there, just
// like an unknown code, and the search opens.
constexpr auto kLiveProduct = R"(
select *
from cadprod
where Referencia = :valor
  and excluido = 'N')";

// The product of the line in the entry, whatever became of it since.
constexpr auto kAnyProduct = R"(
select *
from cadprod
where Referencia = :valor)";

// Open titles of the species that count against the customer: all of them,
// and those five days or more past due (the consumer customer 1 never is).
constexpr auto kOpenTitles = R"(
select ifnull(sum(vlliq), 0)
from contasreceber
where dtquitacao is null
  and codcli = :codcli
  and moeda in (select codmoeda from cadmoeda where tipo in ('CH', 'PR', 'DS')))";

// The fifth day itself counts. On the 10th, a title due on the 5th is overdue and one due on the
// 6th is not yet.
constexpr auto kLongOverdue = R"(
select count(*)
from contasreceber
where codcli = :codcli
  and codcli <> 1
  and dtquitacao is null
  and dtvencimento <= adddate(current_date, -5)
  and moeda in (select codmoeda from cadmoeda where tipo in ('CH', 'PR', 'DS')))";

// A release is looked up by customer and order together, so one given for an earlier order does
// not open the next.
constexpr auto kReleases = R"(
select count(*)
from liberacoes
where codcli = :codcli
  and Pedido = :pedido)";

// An order with no lines sums to null in SQL; ifnull makes that 0, so the first line meets a plain
// figure in the credit check.
constexpr auto kOrderTotal = R"(
select ifnull(sum(vlliq), 0)
from pedidoitens
where numped = :numped)";

// After an insertion the gross is net plus discount, with the order's gold
// value; after a deletion the gross is the net and the profit figures follow.
constexpr auto kLineTotals = R"(
update pedido
set vltotal = :liquido + if(:insercao, :desconto, 0),
    vlliquido = :liquido,
    vldesconto = if(:insercao, :desconto, vldesconto),
    vlcusto = :vlcusto,
    vlcomissao = if(:insercao, vlcomissao, :vlcomissao),
    perlucro = if(:insercao, perlucro, :perlucro),
    perlucroreal = if(:insercao, perlucroreal, :perlucroreal),
    status = if(:insercao, 'S', status),
    indice = if(:insercao, :indice, indice),
    vlpcustovenda = :vlpcustovenda,
    vlpcustovendareal = :vlpcustovendareal
where numped = :numped)";

// resetEntry also uses this text for the bath, labour, price and total boxes, not just for the
// weights.
const QString kWeightZero = QStringLiteral("0,000");

QString shown(const QString &mask, Money value)
{
    return platform::FormatFloat(mask, value);
}

void warn(const QString &message)
{
    platform::Warn(nullptr, message, platform::titles::Atencao);
}

// Yes is the default button, so Enter alone confirms, the deletion of a line included. Whatever
// other answer the box gives counts as no.
bool ask(const QString &question)
{
    return platform::MessageBox(nullptr, {.text = question,
                                          .title = platform::titles::Atencao,
                                          .icon = Icon::Question,
                                          .buttons = platform::Button::Yes | platform::Button::No,
                                          .defaultButton = platform::Button::Yes}) ==
           platform::Button::Yes;
}

// The weights are typed in kilograms and rounded to the gram as they are
// left; the labour index keeps the four decimals it is shown with (a
// product's own index, such as 0,0051, is taken as the field shows it); none
// is negative.
constexpr platform::TypedNumber kWeightRule{9, false, platform::TypedNumber::kLargest};
constexpr platform::TypedNumber kIndexRule = platform::TypedNumber::amount(4);


} // namespace

// Both buttons ask this before they touch the query. The test stops at the first refused field, in
// the order entry weight, exit weight, labour. Bath, price and total are left out because they are
// read-only and worked out from the others.
bool TfrmServicosNQ::lineFiguresAccepted()
{
    return services::figureAccepted(edtKgEntrada) && services::figureAccepted(edtKgSaida) &&
           services::figureAccepted(edtMObra);
}

// Can throw on text that is no acceptable figure, which entryFigure catches. The buttons call
// lineFiguresAccepted before they read figures through this.
Money TfrmServicosNQ::typedNumber(const QLineEdit *edit)
{
    return services::lineFigure(edit);
}

// ---------------------------------------------------------------- controls

void TfrmServicosNQ::createLineEntry()
{
    // The object names of the six boxes are also the names of the columns that store their flags.
    const auto check = [this](const char *name, const QString &caption) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    CKouro = check("CKouro", QStringLiteral("OURO"));
    CKverde = check("CKverde", QStringLiteral("VERDE"));
    CKrose = check("CKrose", QStringLiteral("ROSÊ"));
    CKprata = check("CKprata", QStringLiteral("PRATA"));
    CKvci = check("CKvci", QStringLiteral("V C I"));
    CKvsimples = check("CKvsimples", QStringLiteral("V.SIMPLES"));

    const auto edit = [this](const char *name, int width) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(width);
        return e;
    };
    edtCodProd = edit("edtCodProd", 80);
    edtCodProd->setMaxLength(6);
    setCharCase(edtCodProd, CharCase::Upper);
    cbxTipoServico = new QComboBox(this);
    cbxTipoServico->setObjectName(QStringLiteral("cbxTipoServico"));
    // The box holds texts while the row stores a code. serviceTypeCode translates on writing and
    // serviceTypeItem on loading, so both must know each text listed here.
    cbxTipoServico->addItems(serviceorders::serviceTypes());
    edtObs = edit("edtObs", 220);
    setCharCase(edtObs, CharCase::Upper);
    edtKgEntrada = edit("edtKgEntrada", 90);
    edtKgSaida = edit("edtKgSaida", 90);
    edtBanho = edit("edtBanho", 90);
    edtMObra = edit("edtMObra", 90);
    edtUnGr = edit("edtUnGr", 90);
    edtTotal = edit("edtTotal", 110);
    decimalField(edtKgEntrada, kWeightRule);
    decimalField(edtKgSaida, kWeightRule);
    decimalField(edtMObra, kIndexRule);
    for (QLineEdit *number : {edtKgEntrada, edtKgSaida, edtBanho, edtMObra, edtUnGr, edtTotal})
        number->setAlignment(Qt::AlignRight);
    // Shown only: they follow the product, the weights and the labour.
    for (QLineEdit *computed : {edtBanho, edtUnGr, edtTotal})
        computed->setReadOnly(true);
    dbtNomeProd = label("dbtNomeProd");

    sbInserir = button("sbInserir", QStringLiteral("Inserir"), 8);
    sbAlterar = button("sbAlterar", QStringLiteral("Alterar"), 1);
    // Insert and change take turns: DBGrid1DblClick hides sbInserir and shows this button, and
    // endLineChange swaps them back.
    sbAlterar->hide();

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    const QString grams = QStringLiteral("##,##0.000");
    auto type = gridColumn(QStringLiteral("tiposervico"), QStringLiteral("TIPO"), 50);
    type.bold = true;
    DBGrid1->setDataset(
        qryItensPedido,
        {gridColumn(QStringLiteral("cont"), QStringLiteral("SEQ."), 40),
         gridColumn(QStringLiteral("referencia"), QStringLiteral("REFERENCIA"), 80),
         gridColumn(QStringLiteral("descricao"), QStringLiteral("DESCRIÇÃO"), 220),
         type,
         gridColumn(QStringLiteral("obsLista"), QStringLiteral("OBS"), 160),
         gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 40),
         gridColumn(QStringLiteral("kgentrada"), QStringLiteral("KG.ENTRADA"), 90, grams),
         gridColumn(QStringLiteral("kgsaida"), QStringLiteral("KG.SAIDA"), 90, grams),
         gridColumn(QStringLiteral("banhoProduto"), QStringLiteral("BANHO"), 70, grams),
         gridColumn(QStringLiteral("indmaodeobra"), QStringLiteral("M.OBRA"), 70,
                    QStringLiteral("##,##0.0000")),
         gridColumn(QStringLiteral("punit"), QStringLiteral("UNIT./GR"), 80, grams),
         gridColumn(QStringLiteral("vlliq"), QStringLiteral("TOTAL"), 90,
                    QStringLiteral("##,##0.00"))});
    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ExcluirItem1 = PopupMenu1->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    LanarcomoTroca1 = PopupMenu1->addAction(QStringLiteral("Lançar como Troca"));
    LanarcomoTroca1->setObjectName(QStringLiteral("LanarcomoTroca1"));
    LancarAvaria1 = PopupMenu1->addAction(QStringLiteral("Lançar Avaria"));
    LancarAvaria1->setObjectName(QStringLiteral("LancarAvaria1"));
    // This policy makes the grid send a signal instead of opening a menu by itself, which lets
    // connectLineEntry keep the menu away from an empty list.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    // edtIndice, dbedtCodCli and DBMemo1 are not created in this method. The list copies the
    // pointers, so those three must exist before it runs.
    m_entryFields = {edtIndice, edtCodProd, edtMObra, edtKgSaida, edtKgEntrada, dbedtCodCli,
                     edtObs, cbxTipoServico, DBMemo1};
}

void TfrmServicosNQ::connectLineEntry()
{
    onClick(sbInserir, &TfrmServicosNQ::sbInserirClick);
    onClick(sbAlterar, &TfrmServicosNQ::sbAlterarClick);
    onClick(sbExcluirIten, &TfrmServicosNQ::ExcluirItem1Click);
    // The handlers run queries that can throw, and Qt does not support an exception leaving a
    // slot. Those connected straight to a signal therefore run inside platform::guarded.
    const auto guard = [this](void (TfrmServicosNQ::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); };
    };
    // The grid's pop-up items act on the order as its buttons do.
    helddocument::onChoose(this, ExcluirItem1, [this] { ExcluirItem1Click(); });
    helddocument::onChoose(this, LanarcomoTroca1, [this] { LanarcomoTroca1Click(); });
    // The menu's actions work on the current line, so it stays shut over a closed or empty list. A
    // scroll area reports the point in viewport coordinates, which is why the viewport does the
    // mapping.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (qryItensPedido->Active() && !qryItensPedido->IsEmpty())
            PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            guard(&TfrmServicosNQ::DBGrid1DblClick));
    // Tied to the query's cursor and not to the mouse, so the photo follows the line however the
    // cursor moves, by keyboard or from code.
    connect(qryItensPedido, &platform::Query::scrolled, this,
            guard(&TfrmServicosNQ::DBGrid1CellClick));
    // textChanged also fires when code sets the text. resetEntry therefore blocks the signal, and
    // showLineUnderChange sets the code before the other boxes.
    connect(edtCodProd, &QLineEdit::textChanged, this, guard(&TfrmServicosNQ::edtCodProdChange));

    auto *steps = new FieldSteps(this);
    for (QWidget *w : {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(edtObs),
                       static_cast<QWidget *>(edtKgEntrada), static_cast<QWidget *>(edtKgSaida),
                       static_cast<QWidget *>(edtMObra), static_cast<QWidget *>(cbxTipoServico)})
        steps->paint(w);
    // The type and the observation are painted but have no step of their own, since neither enters
    // the price.
    steps->onExit(edtCodProd, [this] { edtCodProdExit(); });
    steps->onExit(edtKgEntrada, [this] { edtKgEntradaExit(); });
    steps->onExit(edtKgSaida, [this] { edtKgSaidaExit(); });
    steps->onEnter(edtMObra, [this] { edtMObraEnter(); });
    steps->onExit(edtMObra, [this] { edtMObraExit(); });
    setTabOrder(edtCodProd, cbxTipoServico);
    setTabOrder(cbxTipoServico, edtObs);
    setTabOrder(edtObs, edtKgEntrada);
    setTabOrder(edtKgEntrada, edtKgSaida);
    setTabOrder(edtKgSaida, edtMObra);
    setTabOrder(edtMObra, sbInserir);
    // Both buttons sit in the chain although one of them is hidden; Qt passes over a hidden widget
    // when Tab is pressed.
    setTabOrder(sbInserir, sbAlterar);
    setTabOrder(sbAlterar, DBGrid1);
}

// ---------------------------------------------------------------- the product

void TfrmServicosNQ::openProduct(const QString &reference, bool liveOnly)
{
    // Replaces whatever product was open. A reference that is not found leaves the query open but
    // empty, so callers ask haveProduct afterwards instead of getting an answer from here.
    qryProduto->Close();
    qryProduto->setSql(text(liveOnly ? kLiveProduct : kAnyProduct));
    qryProduto->bind(QStringLiteral("valor"), reference);
    qryProduto->Open();
}

// False both before a lookup and after one that found nothing. Closing qryProduto is thus enough
// to keep sbInserirClick from inserting a line.
bool TfrmServicosNQ::haveProduct() const
{
    return qryProduto->Active() && !qryProduto->IsEmpty();
}

Money TfrmServicosNQ::productNumber(const char *field) const
{
    return haveProduct() ? qryProduto->FieldByName(text(field)).AsMoney() : Money();
}

// The value comes from the header record and not from the edtIndice box. With no header open it is
// zero.
Money TfrmServicosNQ::goldValue() const
{
    if (tblPedido->State() == platform::DatasetState::Inactive || tblPedido->IsEmpty())
        return Money();
    return tblPedido->FieldByName(QStringLiteral("indice")).AsMoney();
}

// The price of a gram and the line's total, from the product, the labour
// shown, the weights and the order's gold value.
void TfrmServicosNQ::priceLine()
{
    // Without a product the boxes keep what they show; nothing is zeroed.
    if (!haveProduct())
        return;
    const Money bath = productNumber("indbanho");
    edtBanho->setText(shown(QStringLiteral("##,##0.0000"), bath));
    // The labour comes from its box, so an index typed by the clerk counts over the product's own.
    // The bath is taken from the product, as its box is read-only.
    const Money price = serviceorders::pricePerGram(
        qryProduto->FieldByName(QStringLiteral("vendaemouro")).AsString() == QStringLiteral("S"),
        typedNumber(edtMObra), bath, goldValue(), productNumber("punit"));
    edtUnGr->setText(shown(QStringLiteral("##,##0.0000"), price));
    // The boxes hold kilograms and the price is per gram, so the weights are turned into grams
    // first: 0,250 typed counts as 250.
    const Money base = serviceorders::weightBase(serviceorders::gramsOf(edtKgEntrada->text()),
                                                 serviceorders::gramsOf(edtKgSaida->text()));
    edtTotal->setText(shown(QStringLiteral("##,##0.00"), serviceorders::lineTotal(base, price)));
}

void TfrmServicosNQ::showPhoto(const QString &reference)
{
    // Opened only if closed, so moving through the grid does not fetch the parameters for each
    // photo. The credit check calls reopenParameters instead, to judge by the settings as they now
    // are.
    if (!qryParametros->Active())
        qryParametros->Open();
    showProductPhoto(Image1, parameter("fotos"), reference);
}

void TfrmServicosNQ::resetEntry()
{
    // Without the block, edtCodProdChange would run while the old product is still open and fill
    // in its bath and labour again. Setting the text from code also clears the modified mark,
    // which edtCodProdExit uses to tell this 0 from one typed by the clerk.
    edtCodProd->blockSignals(true);
    edtCodProd->setText(QStringLiteral("0"));
    edtCodProd->blockSignals(false);
    qryProduto->Close();
    dbtNomeProd->clear();
    for (QLineEdit *e : {edtKgEntrada, edtKgSaida, edtBanho, edtMObra, edtUnGr, edtTotal})
        e->setText(kWeightZero);
    edtObs->clear();
}

// Takes one letter per box, in the order ouro, prata, vsimples, vci, verde, rose: SNNSNN ticks
// ouro and vci. Boxes beyond the end of a shorter string are unticked. The order must match the
// one in which showLineUnderChange joins the columns.
void TfrmServicosNQ::setFinishes(const QString &flags)
{
    const QList<QCheckBox *> boxes{CKouro, CKprata, CKvsimples, CKvci, CKverde, CKrose};
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(flags.mid(i, 1) == QStringLiteral("S"));
}

QString TfrmServicosNQ::finishFlag(const QCheckBox *box) const
{
    return box->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

void TfrmServicosNQ::clearFinishes(bool enabled)
{
    for (QCheckBox *box : {CKouro, CKverde, CKrose, CKprata, CKvci, CKvsimples}) {
        box->setChecked(false);
        box->setEnabled(enabled);
    }
}

// ---------------------------------------------------------------- field steps

// Another product: its weights are typed again.
void TfrmServicosNQ::edtCodProdChange()
{
    edtKgEntrada->setText(kWeightZero);
    edtKgSaida->setText(kWeightZero);
    edtTotal->setText(kWeightZero);
    // Nothing is looked up here: the figures are those of the product already open, while the new
    // code is searched for when the box is left. showLineUnderChange opens its product first and
    // then sets the code, so there the two agree.
    if (haveProduct()) {
        const Money bath = productNumber("indbanho");
        const Money labour = productNumber("indmaodeobra");
        edtBanho->setText(platform::FloatToStr(bath));
        edtMObra->setText(platform::FloatToStr(labour));
        // The price of a gram follows at once, until the product is left.
        edtUnGr->setText(platform::FloatToStr((bath + labour) * goldValue()));
    }
}

void TfrmServicosNQ::edtCodProdExit()
{
    if (m_state == State::Idle)
        return;
    QString code = edtCodProd->text().trimmed();
    if (code.isEmpty())
        code = QStringLiteral("0");
    // The "0" (or nothing) the entry row was left with after a line, not
    // typed over, is no code of the clerk's: left for a button ("Salvar"
    // right after "Inserir") or a click elsewhere it looks nothing up. Tab
    // out of it still opens the search.
    if (code == u"0" && !edtCodProd->isModified() && leftByClick()) {
        dbtNomeProd->clear();
        sbInserir->setEnabled(false);
        return;
    }
    // Only products not marked as deleted are accepted for typing, unlike the lookups for a line
    // already in the order.
    openProduct(code, true);
    showPhoto(code);
    if (!haveProduct()) {
        dbtNomeProd->clear();
        sbInserir->setEnabled(false);
        // The search gets this same step to run afterwards, so a picked code passes the same tests
        // and pricing as a typed one.
        openSearch(windows::TfrmPesquisaProdutoServicoNQ, edtCodProd, [this] { edtCodProdExit(); });
        return;
    }
    if (qryProduto->FieldByName(QStringLiteral("foradelinha")).AsString() == QStringLiteral("S")) {
        warn(QStringLiteral("Produto Fora de Linha"));
        // The product was found, so haveProduct would still say yes. Closing the query is what
        // keeps a discontinued product out of sbInserirClick, beyond the disabled button.
        qryProduto->Close();
        sbInserir->setEnabled(false);
        edtCodProd->setFocus();
        edtCodProd->selectAll();
        return;
    }
    dbtNomeProd->setText(qryProduto->FieldByName(QStringLiteral("descricao")).AsString());
    // Must come before priceLine, which reads the labour from this box. An index typed for an
    // earlier product is replaced here.
    edtMObra->setText(shown(QStringLiteral("##,##0.0000"), productNumber("indmaodeobra")));
    priceLine();
    sbInserir->setEnabled(true);
}

void TfrmServicosNQ::edtKgEntradaExit()
{
    // A weight the field refuses stays as typed, to be mended, never shown as another.
    if (!services::figureAccepted(edtKgEntrada))
        return;
    edtKgEntrada->setText(serviceorders::shownWeight(edtKgEntrada->text()));
    priceLine();
}

// The pieces weighed on the way out: the bath is read again from the product.
void TfrmServicosNQ::edtKgSaidaExit()
{
    // Both weights are tested before either is rewritten, since this step formats the two of them.
    if (!services::figureAccepted(edtKgEntrada) || !services::figureAccepted(edtKgSaida))
        return;
    edtKgEntrada->setText(serviceorders::shownWeight(edtKgEntrada->text()));
    edtKgSaida->setText(serviceorders::shownWeight(edtKgSaida->text()));
    const QString code = edtCodProd->text().trimmed();
    // Deleted products are allowed here, because the entry may hold an old line whose product has
    // since been withdrawn.
    if (!haveProduct() && !code.isEmpty())
        openProduct(code, false);
    if (!haveProduct())
        return;
    priceLine();
    sbInserir->setEnabled(m_state != State::Idle);
}

void TfrmServicosNQ::edtMObraEnter()
{
    // Prices the line on the way in, so the clerk sees the result of the present index before
    // typing another.
    priceLine();
}

void TfrmServicosNQ::edtMObraExit()
{
    // An empty index becomes a written 0, so priceLine has a figure to read.
    if (edtMObra->text().trimmed().isEmpty())
        edtMObra->setText(QStringLiteral("0"));
    priceLine();
}

// ---------------------------------------------------------------- customer checks

bool TfrmServicosNQ::released(qint64 codcli) const
{
    return platform::sql::value(kReleases, {{"codcli", codcli}, {"pedido", m_numped}}).toLongLong() > 0;
}

// Tests overdue titles first and the credit limit second; a release for this order lifts either
// one. It must run before the new line is added and after the line is priced: the lines in the
// database are summed without it, and its amount is taken from edtTotal.
bool TfrmServicosNQ::lineCreditOk()
{
    const qint64 codcli = DigitsOnly(dbedtCodCli->text()).toLongLong();
    reopenParameters();
    readCustomer(codcli);
    // Three things must hold together to stop the line: a title long overdue, no release, and a
    // parameter that is anything but S. The order of the tests spares the release query when
    // nothing is overdue.
    if (platform::sql::value(kLongOverdue, {{"codcli", codcli}}).toLongLong() > 0 &&
        !released(codcli) && parameter("VendeCliAtraso") != QStringLiteral("S")) {
        warn(QStringLiteral("Existem títulos em atraso deste cliente."));
        return false;
    }
    // A customer who was not found has a limit of zero.
    const Money limcred =
        haveCustomer() ? qryCliente->FieldByName(QStringLiteral("limcred")).AsMoney() : Money();
    const Money open =
        Money::fromDouble(platform::sql::value(kOpenTitles, {{"codcli", codcli}}).toDouble());
    // The lines already in the order count against the limit with the new one.
    const Money order =
        Money::fromDouble(platform::sql::value(kOrderTotal, {{"numped", m_numped}}).toDouble());
    if (serviceorders::creditCovers(limcred, open, order, typedNumber(edtTotal))) {
        // Saving is switched on here only for a customer with a limit; otherwise the button stays
        // as it was.
        if (limcred > Money())
            sbSalvar->setEnabled(true);
        return true;
    }
    // Beyond the limit the line is still let through if the house does not use limits or the
    // customer has a release for this order. Only with UsaLimCred at S and no release does the
    // refusal below apply.
    if (parameter("UsaLimCred") != QStringLiteral("S") || released(codcli)) {
        sbSalvar->setEnabled(true);
        return true;
    }
    warn(QStringLiteral("Cliente sem limite de crédito suficiente para esta operação"));
    return false;
}

// ---------------------------------------------------------------- insertion

void TfrmServicosNQ::sbInserirClick()
{
    // The steps go from cheap to costly: product and figures, then customer, then pricing, then
    // credit. Nothing is put into the query until all of them have passed.
    if (m_state == State::Idle || !haveProduct())
        return;
    if (!lineFiguresAccepted())
        return;
    if (edtMObra->text().trimmed().isEmpty())
        edtMObra->setText(QStringLiteral("0"));
    if (DigitsOnly(dbedtCodCli->text()).toLongLong() == 0) {
        // The customer box opens for correction only on a new order.
        dbedtCodCli->setEnabled(m_state == State::New);
        warn(QStringLiteral("Não foi informado o cliente"));
        return;
    }
    dbedtCodCli->setEnabled(false);
    // The button can be reached without leaving the fields in turn, so both exit steps run again
    // here. The weights are rounded first and the labour repriced after them, which leaves
    // edtTotal up to date for the credit check that reads it.
    edtKgSaidaExit();
    edtMObraExit();
    if (!lineCreditOk())
        return;
    reopenParameters();
    readCustomer(DigitsOnly(dbedtCodCli->text()).toLongLong());
    if (!haveCustomer()) {
        warn(QStringLiteral("Você deve selecionar algum cliente antes de prosseguir"));
        return;
    }
    // A second test, on m_overdue. Only N stops the sale here, while lineCreditOk stops it on
    // anything but S, and this one also switches off inserting and saving.
    if (m_overdue > Money() && parameter("VendeCliAtraso") == QStringLiteral("N")) {
        warn(QStringLiteral("Este cliente está em atraso."));
        sbInserir->setEnabled(false);
        sbSalvar->setEnabled(false);
        return;
    }
    sbInserir->setEnabled(true);
    if (m_overdue > Money())
        sbSalvar->setEnabled(true);
    // Each line is priced with the gold value and stores it, so the value is locked once a line
    // passes the checks.
    edtIndice->setEnabled(false);

    const auto set = [this](const char *field, const QVariant &value) {
        qryItensPedido->FieldByName(text(field)).setValue(value);
    };
    const auto number = [](Money m) { return QVariant(m.toDouble()); };
    // The row keeps its own copy of the gold value, the bath and the vendaemouro flag, so a later
    // change to the product does not alter them. Weights go in as grams: 1,250 in the box is
    // stored as 1250.
    qryItensPedido->Append();
    set("codcli", DigitsOnly(dbedtCodCli->text()).toLongLong());
    set("indice", number(goldValue()));
    set("indmaodeobra", number(typedNumber(edtMObra)));
    set("codprod", qryProduto->FieldByName(QStringLiteral("codprod")).AsInteger());
    set("dtpedido", platform::ServerClock::today());
    set("obs", edtObs->text().toUpper());
    set("status", QStringLiteral("S"));
    set("kgentrada", number(serviceorders::gramsOf(edtKgEntrada->text())));
    set("kgsaida", number(serviceorders::gramsOf(edtKgSaida->text())));
    set("punit", number(typedNumber(edtUnGr)));
    set("vlliq", number(typedNumber(edtTotal)));
    set("indbanho", number(productNumber("indbanho")));
    set("vendaemouro", qryProduto->FieldByName(QStringLiteral("vendaemouro")).AsString());
    set("tiposervico", serviceorders::serviceTypeCode(cbxTipoServico->currentText()));
    set("CKouro", finishFlag(CKouro));
    set("CKprata", finishFlag(CKprata));
    set("CKvsimples", finishFlag(CKvsimples));
    set("CKvci", finishFlag(CKvci));
    set("CKverde", finishFlag(CKverde));
    set("CKrose", finishFlag(CKrose));
    // This only puts the line in the query's list. It reaches the database with the header's post
    // in postLines.
    qryItensPedido->Post();
    // On a refusal the boxes keep what was typed, so the clerk can mend it and insert again.
    if (!postLines(Totals::OnInsert))
        return;

    qryItensPedido->Last();
    // Stays off until edtCodProdExit accepts a product for the next line or a field step finds
    // one.
    sbInserir->setEnabled(false);
    reopenGold(false);
    resetEntry();
    sbExcluirIten->setEnabled(true);
    // Moving to the last line can bring up its photo through the scrolled signal, so the photo is
    // dealt with after that move.
    showPhoto({});
    clearFinishes(true);
    edtCodProd->setFocus();
}

// ---------------------------------------------------------------- writing lines

bool TfrmServicosNQ::postLines(Totals totals)
{
    // Emptied first, so that a text found after the post belongs to this attempt and not to an
    // earlier one.
    m_refusal.clear();
    // The totals are worked out inside the header's post, when the changed lines can already be
    // summed. A false from writeTotals makes the whole post fail, lines included.
    tblPedido->BeforeCommit = [this, totals](platform::Query &) { return writeTotals(totals); };
    bool posted = false;
    // Runs on each way out, exceptions included. The hook is bound to this call's kind of totals,
    // and left in place it would also run at a later post of the header.
    const auto done = qScopeGuard([&] {
        tblPedido->BeforeCommit = nullptr;
        // What was not written leaves the list as the database has it.
        if (!posted)
            reopenLines();
    });
    // Only RowChanged becomes a warning here. Other exceptions go on to the caller after the guard
    // above has reloaded the lines, and sbAlterarClick counts on that fresh list.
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
    reopen(tblPedido, {{"numped", m_numped}});
    // The header goes straight back into edit, so the next line written finds a header ready to
    // post.
    tblPedido->Edit();
    reopenTotals();
    return true;
}

bool TfrmServicosNQ::writeTotals(Totals totals)
{
    // Asked inside the post, not when the button is pressed, so the answer is as close to the
    // commit as it can be.
    if (!orderStillOpen())
        return false;
    // The totals are read afresh from the stored lines instead of being adjusted by a difference,
    // so an earlier total has no influence on the new one.
    reopen(qryTotal, {{"numped", m_numped}});
    const auto money = [this](const char *field) { return total(field).toDouble(); };
    const auto number = [this](const char *field) {
        return qryTotal->FieldByName(text(field)).AsFloat();
    };
    // With a net of 90 and a discount of 10, an insertion stores a gross of 100 and the discount
    // of 10. With OnChange, used for changes, deletions and exchanges, the gross is 90 and the
    // stored discount is left alone.
    run(kLineTotals, {{"insercao", totals == Totals::OnInsert},
                      {"liquido", money("TotalLiquido")},
                      {"desconto", money("Desconto")},
                      {"vlcusto", money("vlcusto")},
                      {"vlcomissao", money("vlcomissao")},
                      {"perlucro", number("PERLUCRO")},
                      {"perlucroreal", number("PERLUCROREAL")},
                      {"indice", goldValue().toDouble()},
                      {"vlpcustovenda", money("VLPCUSTOVENDA")},
                      {"vlpcustovendareal", money("VLPCUSTOVENDAREAL")},
                      {"numped", m_numped}});
    return true;
}

// ---------------------------------------------------------------- changing a line

void TfrmServicosNQ::DBGrid1DblClick()
{
    if (m_state == State::Idle || !qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    const auto field = [this](const char *name) -> const platform::Field & {
        return qryItensPedido->FieldByName(text(name));
    };
    if (!lineMayChange())
        return;
    // The warning is shown to everyone, the administrator included, who is then let through.
    if (!field("dtconclusao").IsNull()) {
        warn(QStringLiteral("Produto finalizado, não é permitido alterar"));
        if (!administrator())
            return;
    }
    // From here on a line is under change. sbAlterarClick and showLineAgainUnderTyping do nothing
    // while this key is empty.
    m_codItem = field("coditem").AsString();
    showLineUnderChange();
    cbxTipoServico->setEnabled(true);
    edtCodProd->setEnabled(true);
    sbInserir->hide();
    sbAlterar->show();
    sbAlterar->setEnabled(true);
    edtKgSaida->setFocus();
}

// The entry row shows the line under change as its grid row holds it; what
// it shows now is what the clerk's typing is later told from.
void TfrmServicosNQ::showLineUnderChange()
{
    const auto field = [this](const char *name) -> const platform::Field & {
        return qryItensPedido->FieldByName(text(name));
    };
    setFinishes(field("CKouro").AsString().left(1) + field("CKprata").AsString().left(1) +
                field("CKvsimples").AsString().left(1) + field("CKvci").AsString().left(1) +
                field("CKverde").AsString().left(1) + field("CKrose").AsString().left(1));
    reopenParameters();
    const QString reference = field("referencia").AsString();
    // Deleted products are accepted, so an old line can still be opened for change.
    openProduct(reference, false);
    // Setting the code fires edtCodProdChange, which zeroes the weights and the total and fills in
    // the product's own labour. The line's figures must therefore be set after it, as they are
    // below.
    edtCodProd->setText(reference);
    const QString kg = QStringLiteral("#####0.000");
    // The row stores grams and the box shows kilograms, so 1250 appears as 1,250.
    edtKgEntrada->setText(shown(kg, field("kgentrada").AsMoney() / 1000));
    edtKgSaida->setText(shown(kg, field("kgsaida").AsMoney() / 1000));
    // The bath is the product's present one, while labour, price and total come from the row as it
    // was sold.
    edtBanho->setText(shown(QStringLiteral("##,##0.0000"), productNumber("indbanho")));
    edtMObra->setText(shown(QStringLiteral("##,##0.0000"), field("indmaodeobra").AsMoney()));
    edtUnGr->setText(shown(QStringLiteral("##,##0.000"), field("punit").AsMoney()));
    edtTotal->setText(shown(QStringLiteral("##,##0.00"), field("vlliq").AsMoney()));
    edtObs->setText(field("obs").AsString());
    dbtNomeProd->setText(field("descricao").AsString());
    const QString item = serviceorders::serviceTypeItem(field("tiposervico").AsString());
    // A stored type with no text in the list leaves the box as it stood. The copy taken below then
    // holds that text, so the row's type is not written unless the clerk picks another.
    if (!item.isEmpty())
        cbxTipoServico->setCurrentText(item);
    // Taken last, from the boxes and not from the row, so that rounding done only for display does
    // not pass for a change by the clerk.
    m_lineAsLoaded.clear();
    for (QWidget *entry : lineEntries())
        m_lineAsLoaded.insert(entry, entryFigure(entry));
}

// Each widget that sbAlterarClick passes to its set must be listed here. One left out has no
// loaded value to compare with, so its text would count as changed and be written. The bath is
// absent because a change of the line does not write it.
QList<QWidget *> TfrmServicosNQ::lineEntries() const
{
    return {edtCodProd, cbxTipoServico, edtObs, edtKgEntrada, edtKgSaida, edtMObra, edtUnGr, edtTotal,
            CKouro, CKprata, CKvsimples, CKvci, CKverde, CKrose};
}

// What an entry of the line holds, figures by their value (the same price
// shown with three or four decimals is the same price).
QString TfrmServicosNQ::entryFigure(QWidget *entry) const
{
    if (auto *box = qobject_cast<QCheckBox *>(entry))
        return finishFlag(box);
    if (auto *list = qobject_cast<QComboBox *>(entry))
        return list->currentText();
    auto *edit = qobject_cast<QLineEdit *>(entry);
    if (!edit)
        return {};
    // Spaces at the ends and small letters do not make a change, so retyping the same note in
    // another case leaves the row alone.
    if (edit == edtCodProd || edit == edtObs)
        return edit->text().trimmed().toUpper();
    try {
        return QString::number(typedNumber(edit).raw());
    } catch (const std::exception &) {
        return edit->text(); // refused by its own check before any write
    }
}

bool TfrmServicosNQ::changedSinceLoaded(QWidget *entry) const
{
    return m_lineAsLoaded.value(entry) != entryFigure(entry);
}

// After a change of the line was refused because another workstation changed
// it meanwhile: the entry row shows the line as it now is, with only what
// the clerk changed since it was loaded laid over it, so that the next
// "Alterar" writes what the clerk sees and never a figure merely loaded
// over the other workstation's.
void TfrmServicosNQ::showLineAgainUnderTyping()
{
    if (m_codItem.isEmpty())
        return;
    // The list was reloaded after the refusal. If the line is no longer in it there is nothing
    // left to change, so the change ends and the row is emptied.
    if (!qryItensPedido->Locate(QStringLiteral("coditem"), m_codItem.toLongLong())) {
        endLineChange();
        resetEntry();
        return;
    }
    // The clerk's changes must be gathered before showLineUnderChange runs, as it overwrites both
    // the boxes and the values they are compared with. Texts are kept as typed, not as figures.
    QHash<QWidget *, QString> typed;
    for (QWidget *entry : lineEntries()) {
        if (!changedSinceLoaded(entry))
            continue;
        if (auto *box = qobject_cast<QCheckBox *>(entry))
            typed.insert(entry, finishFlag(box));
        else if (auto *list = qobject_cast<QComboBox *>(entry))
            typed.insert(entry, list->currentText());
        else if (auto *edit = qobject_cast<QLineEdit *>(entry))
            typed.insert(entry, edit->text());
    }
    showLineUnderChange();
    if (typed.contains(edtCodProd)) {
        // Letting the signal through would make edtCodProdChange zero the weights just loaded. The
        // product is opened by hand instead.
        const QSignalBlocker quiet(edtCodProd);
        edtCodProd->setText(typed.value(edtCodProd));
        openProduct(edtCodProd->text().trimmed(), false);
    }
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        if (it.key() == edtUnGr || it.key() == edtTotal || it.key() == edtCodProd)
            continue; // worked out again below from what they come from, or put back above
        if (auto *box = qobject_cast<QCheckBox *>(it.key()))
            box->setChecked(it.value() == QStringLiteral("S"));
        else if (auto *list = qobject_cast<QComboBox *>(it.key()))
            list->setCurrentText(it.value());
        else if (auto *edit = qobject_cast<QLineEdit *>(it.key())) {
            const QSignalBlocker quiet(edit);
            edit->setText(it.value());
        }
    }
    // By now the comparison is with the line as freshly loaded. If the clerk typed an exit weight
    // and the other workstation altered the price, the total is worked out from the typed weight
    // and the new price.
    priceChangedLine();
}

// The price of a gram works out again from the product only when the clerk
// changed what it comes from (the product, the labour index) or the exit
// weight's step already did; the total follows the weights and that price.
void TfrmServicosNQ::priceChangedLine()
{
    if (!haveProduct())
        openProduct(edtCodProd->text().trimmed(), false);
    // Either of these changes the price itself, so price and total are both worked out again.
    // Otherwise the price agreed when the line was sold stands, whatever the gold value or the
    // product says now.
    if (changedSinceLoaded(edtCodProd) || changedSinceLoaded(edtMObra)) {
        priceLine();
        return;
    }
    const Money base = serviceorders::weightBase(serviceorders::gramsOf(edtKgEntrada->text()),
                                                 serviceorders::gramsOf(edtKgSaida->text()));
    // When only the note, the type or a finish changed, the total is left untouched and so is not
    // written either.
    if (changedSinceLoaded(edtKgEntrada) || changedSinceLoaded(edtKgSaida) || changedSinceLoaded(edtUnGr))
        edtTotal->setText(shown(QStringLiteral("##,##0.00"), serviceorders::lineTotal(base, typedNumber(edtUnGr))));
}

// A line of a reopened order already delivered, or forwarded to the sector
// and not started there, is told about; the administrator may go on.
bool TfrmServicosNQ::lineMayChange()
{
    const QDate ordered = tblPedido->FieldByName(QStringLiteral("dtpedido")).AsDate();
    // Orders not reopened, or dated up to and including the day in kTrackedSince, are not checked
    // for stages.
    if (!m_reopened ||
        ordered <= QDate::fromString(QString::fromLatin1(kTrackedSince), Qt::ISODate))
        return true;
    platform::Query stages(nullptr);
    stages.setSql(text(kSectorStages));
    reopen(&stages, {{"coditem", qryItensPedido->FieldByName(QStringLiteral("coditem")).value()}});
    // The stages are tested in this order. An administrator with both counts above zero sees both
    // messages in turn; anyone else is stopped at the first.
    const std::pair<const char *, const char16_t *> checks[] = {
        {"entregue", u"Serviço já ENTREGUE"}, {"encaminhado", u"Serviço não INICIADO"}};
    for (const auto &[column, message] : checks) {
        if (stages.FieldByName(text(column)).AsInteger() > 0) {
            warn(QString::fromUtf16(message));
            if (!administrator())
                return false;
        }
    }
    return true;
}

void TfrmServicosNQ::sbAlterarClick()
{
    if (m_codItem.isEmpty())
        return;
    if (!lineFiguresAccepted())
        return;
    if (!tblPedido->Active())
        reopen(tblPedido, {{"numped", m_numped}});
    // Must come before the fields are set below, because whether price and total are written
    // depends on what their boxes hold after this.
    priceChangedLine();
    // The grid's cursor may have moved since the double click, so the line is found again by its
    // key and not taken as the current one.
    if (!qryItensPedido->Locate(QStringLiteral("coditem"), m_codItem.toLongLong())) {
        warn(QStringLiteral("Não posso alterar esse pedido"));
        endLineChange();
        return;
    }
    // Only what the clerk changed since the line was loaded is written: a
    // figure merely loaded stays as the row holds it, so that another
    // workstation's change is refused and shown, never written over.
    const auto set = [this](QWidget *entry, const char *field, const QVariant &value) {
        if (changedSinceLoaded(entry))
            qryItensPedido->FieldByName(text(field)).setValue(value);
    };
    const auto number = [](Money m) { return QVariant(m.toDouble()); };
    // If only the note was changed, obs is the one field set here and the other columns keep the
    // values the row was read with.
    qryItensPedido->Edit();
    set(edtMObra, "indmaodeobra", number(typedNumber(edtMObra)));
    set(edtKgSaida, "kgsaida", number(serviceorders::gramsOf(edtKgSaida->text())));
    set(edtKgEntrada, "kgentrada", number(serviceorders::gramsOf(edtKgEntrada->text())));
    set(edtUnGr, "punit", number(typedNumber(edtUnGr)));
    set(edtTotal, "vlliq", number(typedNumber(edtTotal)));
    set(edtObs, "obs", edtObs->text().toUpper());
    set(cbxTipoServico, "tiposervico", serviceorders::serviceTypeCode(cbxTipoServico->currentText()));
    set(CKouro, "CKouro", finishFlag(CKouro));
    set(CKprata, "CKprata", finishFlag(CKprata));
    set(CKvsimples, "CKvsimples", finishFlag(CKvsimples));
    set(CKvci, "CKvci", finishFlag(CKvci));
    set(CKverde, "CKverde", finishFlag(CKverde));
    set(CKrose, "CKrose", finishFlag(CKrose));
    qryItensPedido->Post();
    bool posted = false;
    try {
        posted = postLines(Totals::OnChange);
    } catch (const std::exception &error) {
        // postLines has already reloaded the list, so the clerk's typing can be laid over the
        // fresh line. The key stays set and the change stays open for another try; the exception
        // goes on so that the refusal is still reported.
        if (rowrefusal::changedMeanwhile(error))
            showLineAgainUnderTyping();
        throw;
    }
    // A refusal without an exception has been dealt with in postLines. The change stays open with
    // the boxes as typed.
    if (!posted)
        return;
    reopenGold(false);
    endLineChange();
    resetEntry();
    edtCodProd->clear();
    // Clearing the code fires edtCodProdChange, which writes the three-decimal zero into the
    // total, so the two-decimal one is set after it.
    edtTotal->setText(QStringLiteral("0,00"));
    clearFinishes(true);
}

// Ends the change without emptying the boxes; callers run resetEntry for that.
void TfrmServicosNQ::endLineChange()
{
    m_codItem.clear();
    m_lineAsLoaded.clear();
    sbAlterar->hide();
    sbInserir->show();
}

// ---------------------------------------------------------------- deleting, exchanging

void TfrmServicosNQ::ExcluirItem1Click()
{
    if (m_state == State::Idle || !qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    // The key is read before the deletion, since afterwards the current row is another one or
    // none.
    const qint64 coditem = qryItensPedido->FieldByName(QStringLiteral("coditem")).AsInteger();
    // Production is asked of the database at the moment of deletion, not read from the list, which
    // may be older.
    if (platform::sql::value(kLineInProduction, {{"coditem", coditem}}).toLongLong() > 0) {
        warn(QStringLiteral("Item em produção"));
        return;
    }
    // Unlike a change in DBGrid1DblClick, deleting a finished line has no way through for the
    // administrator.
    if (!qryItensPedido->FieldByName(QStringLiteral("dtconclusao")).IsNull()) {
        warn(QStringLiteral("Produto finalizado, não é permitido alterar"));
        return;
    }
    if (!ask(QStringLiteral("Deseja excluir esse item?")))
        return;
    reopenParameters();
    // The line leaves only the list here. If postLines is refused, the reload brings it back.
    qryItensPedido->Delete();
    if (!postLines(Totals::OnChange))
        return;
    // The deleted line may be the one open for change. Without this, the change button would stay
    // in place for a line that no longer exists.
    if (QString::number(coditem) == m_codItem) {
        endLineChange();
        resetEntry();
    }
    // Off after one deletion; inserting a line switches it on again.
    sbExcluirIten->setEnabled(false);
}

void TfrmServicosNQ::LanarcomoTroca1Click()
{
    if (m_state == State::Idle || !qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    if (!ask(QStringLiteral("Deseja fazer uma troca com esse item?")))
        return;
    const qint64 coditem = qryItensPedido->FieldByName(QStringLiteral("coditem")).AsInteger();
    // Alters the row in the query only; postLines then stores it together with the order's new
    // totals.
    turnLineIntoExchange(*qryItensPedido);
    if (!postLines(Totals::OnChange))
        return;
    // Posting reads the order again and can move the cursor, so the exchanged line is made current
    // again by its key.
    qryItensPedido->Locate(QStringLiteral("coditem"), coditem);
}

void TfrmServicosNQ::DBGrid1CellClick()
{
    if (!qryItensPedido->Active() || qryItensPedido->IsEmpty())
        return;
    showPhoto(qryItensPedido->FieldByName(QStringLiteral("referencia")).AsString());
}
