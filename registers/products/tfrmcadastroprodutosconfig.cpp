// "Configuração do Produto": the jewellery price configuration of the product
// register, its search by reference and the stepping through a prefix.
#include "registers/products/tfrmcadastroprodutos.h"

#include "app/fieldkit.h"
#include "app/charcase.h"
#include "app/formlayout.h"
#include "platform/application.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/wayout.h"
#include "registers/products/priceformation.h"
#include "registers/products/productlisting.h"
#include "registers/products/productrecord.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using platform::Money;
using platform::Query;
using namespace priceconfig;

namespace {

// Display masks of the page's columns.
const std::pair<const char *, const char *> kFormats[] = {
    {"pcompra", "0.00"},        {"pcusto", "0.00"},          {"folheacao", "0.00"},
    {"outros", "0.00"},         {"camada", "0.00"},          {"pedra", "0.00"},
    {"maodeobra", "0.00"},      {"punit", "##,##0.000"},     {"PRCUSTOBRUTO", "##,##0.000"},
    {"PRBRUTO", "##,##0.00"},   {"VlDollarReais", "##,##0.00"}, {"indice", "0.0000"},
    {"indmaodeobra", "0.0000"}, {"indbanho", "0.0000"},      {"indouro", "0.000"},
    {"VlDollar", "##,##0.0000"}};

// The configuration search gives every product of the reference the weight
// of the one it found.
constexpr auto kShareWeight = "update cadprod set peso = :peso where Referencia = :referencia";

// The decimals a field shows its figure with: every figure of a step is read
// as its field shows it.
int shownDecimals(const QString &format)
{
    // The search for the point starts at the first 0, so ##,##0.000 finds it at position 6 of 10
    // characters and gives 10 - 6 - 1 = 3 decimals. A mask without a point stands for whole
    // figures and gives 0.
    const qsizetype point = format.indexOf(u'.', format.indexOf(u'0'));
    return point < 0 ? 0 : int(format.size() - point - 1);
}

// Null stays apart from zero here, which matters for the weight and the layer: a step can tell a
// figure never filled in from one filled in as 0. A plain amount goes through shownValue instead,
// where both read as zero.
std::optional<Money> optionalShown(const Query &q, const char *column)
{
    const platform::Field &f = q.FieldByName(QString::fromLatin1(column));
    if (f.IsNull())
        return std::nullopt;
    // The mask comes from the column itself, as createConfigPage set it, so changing a mask also
    // changes the figures the steps calculate with. Under 0.00 a stored 2.345 is read as 2.35; a
    // column without a mask keeps its full value.
    const QString format = f.displayFormat();
    const Money value = f.AsMoney();
    return format.isEmpty()
               ? value
               : value.roundTo(shownDecimals(format), platform::RoundingMode::HalfAwayFromZero);
}

// Null and zero become the same figure here, so a caller can't tell from the result whether the
// column was ever filled.
Money shownValue(const Query &q, const char *column)
{
    return optionalShown(q, column).value_or(Money());
}

} // namespace

// A field without a column starts at "0" and lives only as text: the code that fills it and the
// code that reads it back share that text. Each edit is also filed in m_priceEdits under its
// PageField, the index by which the enabling rules reach it, so a PageField left without an edit
// would be a bad pointer there.
QLineEdit *TfrmCadastroProdutos::priceEdit(PageField field, const char *name, const char *column)
{
    QLineEdit *edit = nullptr;
    if (column) {
        edit = boundEdit(name, tblCadProd, QString::fromLatin1(column));
    } else {
        edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setObjectName(QString::fromLatin1(name));
    }
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(110);
    m_priceEdits[field] = edit;
    return edit;
}

// Runs before layOutConfigPage and connectConfigPage, which use the widgets made here through
// their members. The masks are set first, because the edits, the typing limits and optionalShown
// all depend on them.
void TfrmCadastroProdutos::createConfigPage()
{
    // Prices, costs and the indices that make them are never negative, and
    // are typed with no more decimals than their field shows.
    for (const auto &[column, format] : kFormats) {
        tblCadProd->setDisplayFormat(QString::fromLatin1(column), QString::fromLatin1(format));
        tblCadProd->setTypedNumber(QString::fromLatin1(column),
                                   platform::TypedNumber::amount(
                                       platform::decimalsOfMask(QString::fromLatin1(format))));
    }
    // Holds the products whose references share a prefix. A search fills it, navigate moves within
    // it and updateNavigation reads its position to decide which step buttons are open.
    qryAcha = dataset(QStringLiteral("qryAcha"), productrecord::prefixListSql());
    qryAcha->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    edtRefConf = new QLineEdit(this);
    edtRefConf->setObjectName(QStringLiteral("edtRefConf"));
    edtRefConf->setMaxLength(6);
    edtRefConf->setMaximumWidth(90);
    setCharCase(edtRefConf, CharCase::Upper);
    BitBtn1 = button("BitBtn1", QStringLiteral("Procurar"), 7);
    const auto steps = productrecord::makeStepButtons(
        [this](const char *name, const QString &caption) { return button(name, caption); });
    btnPrimeiro = steps.first;
    btnAnterior = steps.previous;
    btnProximo = steps.next;
    btnUltimo = steps.last;
    lblReferenciaConf = boundLabel("lblReferenciaConf", tblCadProd, QStringLiteral("Referencia"));
    lblDescricaoConf = boundLabel("lblDescricaoConf", tblCadProd, QStringLiteral("descricao"));
    lblSecaoConf = boundLabel("lblSecaoConf", qrySecao, QStringLiteral("secao"));
    auto parameter = [this](const char *name, const char *column) {
        qryParametros->setDisplayFormat(QString::fromLatin1(column), QStringLiteral("##,##0.00"));
        return boundLabel(name, qryParametros, QString::fromLatin1(column));
    };
    lblVlDolar = parameter("lblVlDolar", "vldolar");
    lblVlOuro = parameter("lblVlOuro", "vlourocompra");
    lblMgAcessorio = parameter("lblMgAcessorio", "mglucroAcessorio");
    lblMgBruto = parameter("lblMgBruto", "mglucroBruto");
    lblMgFolheado = parameter("lblMgFolheado", "mglucro");
    const QStringList yesNo = {QStringLiteral("Sim"), QStringLiteral("Não")};
    const QStringList sn = {QStringLiteral("S"), QStringLiteral("N")};
    // Both choices store S for "Sim" and N for "Não". The rules on this page compare the trimmed
    // column with S, so an N, a blank or a null all count as no.
    rgDollar = choice("rgDollar", QStringLiteral("Preço em Dollar:"), "PrecoDolar", yesNo, sn, 2);
    rgVendaEmOuro2 =
        choice("rgVendaEmOuro2", QStringLiteral("Venda em Ouro:"), "vendaemouro", yesNo, sn, 2);
    Image4 = new QLabel(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setFixedSize(160, 120);
    Image4->setScaledContents(true);

    // Several groups edit the same column: VlDollar, pcompra, maodeobra, pedra and outros each
    // stand behind a gross and an accessory field, and punit behind PrFinalAC, edtValorFolheado
    // and edtPrFinalSE. A figure typed in one group therefore shows in the others, and the
    // enabling rule decides which of them may be typed into.
    edtPDollarBR = priceEdit(PDollarBR, "edtPDollarBR", "VlDollar");
    edtpcompra2 = priceEdit(pcompra2, "edtpcompra2", "pcompra");
    edtMObraBruto = priceEdit(MObraBruto, "edtMObraBruto", "maodeobra");
    edtPredraBruto = priceEdit(PredraBruto, "edtPredraBruto", "pedra");
    edtOutrosBruto = priceEdit(OutrosBruto, "edtOutrosBruto", "outros");
    edtPrCustoBruto = priceEdit(PrCustoBruto, "edtPrCustoBruto", "PRCUSTOBRUTO");
    MargemPrBruto = priceEdit(priceconfig::MargemPrBruto, "MargemPrBruto", "MARGELUCROBRUTO");
    edtPrBruto = priceEdit(PrBruto, "edtPrBruto", "PRBRUTO");
    edtPDollar = priceEdit(PDollar, "edtPDollar", "VlDollar");
    edtcompra = priceEdit(compra, "edtcompra", "pcompra");
    edtMObra = priceEdit(MObra, "edtMObra", "maodeobra");
    edtPedra = priceEdit(Pedra, "edtPedra", "pedra");
    edtoutros = priceEdit(outros, "edtoutros", "outros");
    edtPrCustoAC = priceEdit(PrCustoAC, "edtPrCustoAC", "pcusto");
    edtMargemAC = priceEdit(MargemAC, "edtMargemAC", "perlucro");
    PrFinalAC = priceEdit(priceconfig::PrFinalAC, "PrFinalAC", "punit");
    edtprecodecusto = priceEdit(precodecusto, "edtprecodecusto", "pcusto");
    edtmargemdelucro = priceEdit(margemdelucro, "edtmargemdelucro", "perlucro");
    // The margins are percentages to the hundredth, never negative.
    for (QLineEdit *margin : {MargemPrBruto, edtMargemAC, edtmargemdelucro})
        decimalField(margin, platform::TypedNumber::amount());
    // The plated price and the suggested index have no column on this page. writeFigures puts them
    // here as text and readFigures parses them back for the next step, so these two fields are
    // their only storage between steps.
    edtprecofinal1 = priceEdit(precofinal1, "edtprecofinal1", nullptr);
    edtcalindice1 = priceEdit(calindice1, "edtcalindice1", nullptr);
    edtvendaindice = priceEdit(vendaindice, "edtvendaindice", "indouro");
    edtValorFolheado = priceEdit(ValorFolheado, "edtValorFolheado", "punit");
    edtcamada = priceEdit(camada, "edtcamada", "camada");
    edtpesopeca1 = priceEdit(pesopeca1, "edtpesopeca1", nullptr);
    edtpecaporkg1 = priceEdit(pecaporkg1, "edtpecaporkg1", nullptr);
    // Pieces are counted whole, and readFigures takes the field as a whole number.
    decimalField(edtpecaporkg1, platform::TypedNumber::count());
    edtfolheacao1 = priceEdit(folheacao1, "edtfolheacao1", "folheacao");
    edtBanhoS = priceEdit(BanhoS, "edtBanhoS", "indbanho");
    edtMObraS = priceEdit(MObraS, "edtMObraS", "indmaodeobra");
    edtPrFinalSE = priceEdit(priceconfig::PrFinalSE, "edtPrFinalSE", "punit");
}

QWidget *TfrmCadastroProdutos::layOutConfigPage()
{
    using namespace layout;
    auto group = [this](const char16_t *title, QList<std::pair<const char16_t *, QWidget *>> rows) {
        auto *box = new QGroupBox(QString::fromUtf16(title), this);
        QList<QList<Item>> form;
        for (const auto &[caption, field] : rows)
            form << QList<Item>{caption, field};
        Form(form).attachTo(box)->setVerticalSpacing(2);
        return box;
    };
    QGroupBox *gross = group(u"PROD. BRUTO", {{u"Compra (U$):", edtPDollarBR},
                                              {u"Compra (R$):", edtpcompra2},
                                              {u"Mão de Obra (R$):", edtMObraBruto},
                                              {u"Pedra (R$):", edtPredraBruto},
                                              {u"Outros (R$):", edtOutrosBruto},
                                              {u"Preço de Custo (R$):", edtPrCustoBruto},
                                              {u"Margem de Lucro %:", MargemPrBruto},
                                              {u"Preço Final (R$):", edtPrBruto}});
    QGroupBox *accessory = group(u"ACESSÓRIOS", {{u"Compra (U$):", edtPDollar},
                                                 {u"Compra (R$):", edtcompra},
                                                 {u"Mão de Obra (R$):", edtMObra},
                                                 {u"Pedra (R$):", edtPedra},
                                                 {u"Outros (R$):", edtoutros},
                                                 {u"Preço de Custo (R$):", edtPrCustoAC},
                                                 {u"Margem de Lucro %:", edtMargemAC},
                                                 {u"Preço Final (R$):", PrFinalAC}});
    QGroupBox *plated = group(u"PROD. FOLHEADO", {{u"Preço de Custo (R$):", edtprecodecusto},
                                                  {u"Margem de Lucro %:", edtmargemdelucro},
                                                  {u"Preço Final (R$):", edtprecofinal1},
                                                  {u"Sugestão de Índice:", edtcalindice1},
                                                  {u"Venda Indice:", edtvendaindice},
                                                  {u"Valor Real R$:", edtValorFolheado}});
    QGroupBox *service = group(u"SERVIÇO / BANHO", {{u"Camanda (AU):", edtcamada},
                                                    {u"Peso Peça: ", edtpesopeca1},
                                                    {u"Peças por KG:", edtpecaporkg1},
                                                    {u"Folheação (R$):", edtfolheacao1},
                                                    {u"CMD / Banho (AU):", edtBanhoS},
                                                    {u"M.O / Banho (AU):", edtMObraS},
                                                    {u"Preço Final (R$):", edtPrFinalSE}});
    grpConfiguracoes = new QGroupBox(QStringLiteral("Configurações do Produto:"), this);
    grpConfiguracoes->setObjectName(QStringLiteral("grpConfiguracoes"));
    HBox{gross, accessory, plated, service, Stretch{}}.attachTo(grpConfiguracoes);
    // Made without a parent, so whoever receives the page has to place it in a widget that will
    // own it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet5"));
    VBox{Scroll{VBox{
        HBox{VBox{HBox{u"Digite a Ref.:", edtRefConf, BitBtn1, Stretch{}, btnPrimeiro,
                       btnAnterior, btnProximo, btnUltimo},
                  Form{{u"Referência:", lblReferenciaConf, u"Seção:", lblSecaoConf},
                       {u"Descrição:", lblDescricaoConf},
                       {u"Valor do Dollar:", lblVlDolar, u"Valor do Ouro:", lblVlOuro},
                       {u"Margem Acessórios:", lblMgAcessorio, u"Margem Prod. Bruto:", lblMgBruto},
                       {u"Margem Folheado:", lblMgFolheado}},
                  HBox{rgDollar, rgVendaEmOuro2, Stretch{}}},
             Stretch{}, Image4},
        grpConfiguracoes, Stretch{}}}}
        .attachTo(page);
    return page;
}

void TfrmCadastroProdutos::connectConfigPage()
{
    onClick(BitBtn1, &TfrmCadastroProdutos::BitBtn1Click);
    // editingFinished comes both with Enter and when the focus leaves, so a click on "Procurar"
    // can bring the search twice. BitBtn1Click returns early when the reference typed is the one
    // already open, which makes the second call harmless.
    connect(edtRefConf, &QLineEdit::editingFinished, this, [this] {
        platform::guarded([&] {
            if (!edtRefConf->text().trimmed().isEmpty())
                BitBtn1Click();
        });
    });
    const std::pair<QPushButton *, int> steps[] = {
        {btnPrimeiro, 0}, {btnAnterior, -1}, {btnProximo, 1}, {btnUltimo, 2}};
    // The number goes through navigate to moveInPrefix: 0 for the first product, -1 for the
    // previous, 1 for the next and 2 for the last. The capture names it again because a structured
    // binding can't be captured by reference to its name portably.
    for (const auto &[b, to] : steps)
        onClick(b, [this, to = to] { navigate(to); });

    using Step = std::function<Figures(Figures, const Rates &)>;
    const Step accessory = accessoryStep;
    // The plated step receives the figures the gross step has just returned, so a changed purchase
    // or labour reaches both groups in one pass and is written to the row once.
    const Step grossPlated = [](Figures f, const Rates &r) {
        return platedStep(grossStep(f, r), r);
    };
    const QStringList grossAndPlated = kGrossColumns + kPlatedColumns;
    // Ties leaving a field to one calculation. The columns are those runStep fills with 0 when
    // they are null, and dollarRule tells whether the two purchase fields are opened or closed
    // again after the step.
    auto leave = [this](QLineEdit *edit, Step calc, const QStringList &columns, bool dollarRule) {
        connect(edit, &QLineEdit::editingFinished, this, [this, calc, columns, dollarRule] {
            platform::guarded([&] {
                // The focus has already moved when this runs, so the widget now holding it tells
                // whether the user is on the way out. In that case nothing is calculated from a
                // figure that is being given up.
                if (!editing() || platform::isWayOut(QApplication::focusWidget()))
                    return;
                runStep(calc, columns);
                if (dollarRule)
                    applyDollarRule();
            });
        });
    };
    for (QLineEdit *e : {edtcompra, edtMObra, edtoutros, edtPedra, edtPDollar})
        leave(e, accessory, kAccessoryColumns, true);
    for (QLineEdit *e : {edtpcompra2, edtMObraBruto, edtPredraBruto, edtOutrosBruto, edtPDollarBR,
                         edtfolheacao1, edtpesopeca1, edtpecaporkg1})
        leave(e, grossPlated, grossAndPlated, false);
    leave(MargemPrBruto, grossStep, kGrossColumns, false);
    // Here the price is the typed figure and the margin follows from it, the reverse of the other
    // gross fields, where the price follows from the margin. Giving this field the forward step
    // would overwrite the price just typed.
    leave(edtPrBruto, grossMarginFromPrice, kGrossMarginColumns + kPlatedColumns, false);
    leave(edtcamada, layerStep, grossAndPlated, false);
    for (QLineEdit *e : {edtMargemAC, edtmargemdelucro})
        leave(e, platedStep, kPlatedColumns, true);
    leave(PrFinalAC, [](Figures f, const Rates &) { return accessoryMarginFromPrice(f); },
          kAccessoryMarginColumns, true);
    leave(edtprecodecusto, platedStep, kPlatedColumns, false);
    connect(edtBanhoS, &QLineEdit::editingFinished, this, [this] {
        platform::guarded([&] {
            if (editing())
                applyDollarRule();
        });
    });
    connect(edtPeso, &QLineEdit::editingFinished, this, [this] {
        platform::guarded([&] {
            if (editing())
                edtPesoExit();
        });
    });
    // textEdited comes only from the user's typing and not from setText, so the figures the steps
    // write don't mark the product as having a price typed.
    for (QLineEdit *e : {edtcompra, edtMObra, edtPedra, edtoutros, edtMargemAC, PrFinalAC, edtcamada,
                         edtPrFinalSE})
        connect(e, &QLineEdit::textEdited, this, [this] { priceTyped(); });
    // idClicked answers a click and not a button checked by code, so showing another product
    // doesn't run the rule. The rule reads PrecoDolar from the row, and so relies on the choice
    // having been stored there first.
    connect(rgDollar->findChild<QButtonGroup *>(), &QButtonGroup::idClicked, this,
            [this] { platform::guarded([&] { applyDollarRule(); }); });
    for (QGroupBox *box : {rgVendaEmOuro, rgVendaEmOuro2})
        connect(box->findChild<QButtonGroup *>(), &QButtonGroup::idClicked, this,
                [this] { platform::guarded([&] { goldChanged(); }); });
    // The piece weight and the pieces per kilogram have no column to redraw them, so each change
    // of page works them out again from the weight in the row. The price fields are opened or
    // closed only when this page comes to the front.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        platform::guarded([&] {
            refreshWeights(true);
            if (PageControl->currentWidget() == TabSheet5)
                applyEnablingRule();
        });
    });
}

// With no product open the class is that of an empty reference, so the callers need no check of
// their own before asking.
PriceClass TfrmCadastroProdutos::priceClass() const
{
    return classOf(tblCadProd->Active() && !tblCadProd->IsEmpty()
                       ? tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString()
                       : QString());
}

// Two things are decided apart: a field accepts typing only while the product is being edited, but
// its white colour shows as soon as a product is on screen, so the clerk sees which fields count
// before editing.
void TfrmCadastroProdutos::applyEnablingRule()
{
    const bool shown = tblCadProd->Active() && !tblCadProd->IsEmpty();
    const bool open = editing();
    const Query &q = *tblCadProd;
    const bool gold =
        shown && q.FieldByName(QStringLiteral("vendaemouro")).AsString().trimmed() == u"S";
    const bool dollars =
        shown && q.FieldByName(QStringLiteral("PrecoDolar")).AsString().trimmed() == u"S";
    const PageAccess access = enablingRule(priceClass(), gold, dollars);
    for (int i = 0; i < PageFieldCount; ++i) {
        m_priceEdits[i]->setEnabled(open && access[i].editable);
        productrecord::paintPriceField(m_priceEdits[i], shown && access[i].white);
    }
}

// Touches only the two purchase fields, dollars and reais, of the product's class, and does
// nothing for a class that has no such pair. It can therefore run after a step without disturbing
// what applyEnablingRule or goldChanged decided for the other fields.
void TfrmCadastroProdutos::applyDollarRule()
{
    const auto pair = purchaseFields(priceClass());
    if (!pair || !tblCadProd->Active() || tblCadProd->IsEmpty())
        return;
    const bool dollars =
        tblCadProd->FieldByName(QStringLiteral("PrecoDolar")).AsString().trimmed() == u"S";
    const PageAccess access = enablingRule(priceClass(), false, dollars);
    for (PageField f : {pair->first, pair->second}) {
        m_priceEdits[f]->setEnabled(editing() && access[f].editable);
        productrecord::paintPriceField(m_priceEdits[f], access[f].white);
    }
}

void TfrmCadastroProdutos::goldChanged()
{
    if (!editing())
        return;
    Query &q = *tblCadProd;
    // A service has the whole rule applied again after a change of gold, while any other class
    // changes only its layer field below. A null purchase becomes 0 first.
    if (priceClass() == PriceClass::Service) {
        if (q.FieldByName(QStringLiteral("pcompra")).IsNull())
            q.FieldByName(QStringLiteral("pcompra")).setValue(0);
        applyEnablingRule();
        return;
    }
    // The layer is worth typing only for a piece sold in gold.
    const bool gold = q.FieldByName(QStringLiteral("vendaemouro")).AsString().trimmed() == u"S";
    edtcamada->setEnabled(gold);
    productrecord::paintPriceField(edtcamada, gold);
}

// With the parameters closed or empty the rates stay as a new Rates has them. These are read as
// stored, not at the two decimals of their labels, so a rate can carry more decimals than the page
// shows.
Rates TfrmCadastroProdutos::rates() const
{
    Rates r;
    if (qryParametros->Active() && !qryParametros->IsEmpty()) {
        r.dollar = qryParametros->FieldByName(QStringLiteral("vldolar")).AsMoney();
        r.gold = qryParametros->FieldByName(QStringLiteral("vlourocompra")).AsMoney();
    }
    return r;
}

// Takes the row and the unbound fields together as one set of figures at their shown decimals. The
// row must be open, since the product's columns are read without a check; only the section's layer
// allows for a closed or empty qrySecao.
Figures TfrmCadastroProdutos::readFigures() const
{
    const Query &q = *tblCadProd;
    Figures f;
    f.priceClass = priceClass();
    f.inDollars = q.FieldByName(QStringLiteral("PrecoDolar")).AsString().trimmed() == u"S";
    f.soldInGold = q.FieldByName(QStringLiteral("vendaemouro")).AsString().trimmed() == u"S";
    f.weight = optionalShown(q, "peso");
    if (qrySecao->Active() && !qrySecao->IsEmpty())
        f.sectionLayer = optionalShown(*qrySecao, "camada");
    f.dollarPurchase = shownValue(q, "VlDollar");
    f.purchase = shownValue(q, "pcompra");
    f.labour = shownValue(q, "maodeobra");
    f.stone = shownValue(q, "pedra");
    f.others = shownValue(q, "outros");
    f.cost = shownValue(q, "pcusto");
    f.margin = shownValue(q, "perlucro");
    f.price = shownValue(q, "punit");
    f.grossCost = shownValue(q, "PRCUSTOBRUTO");
    f.grossMargin = shownValue(q, "MARGELUCROBRUTO");
    f.grossPrice = shownValue(q, "PRBRUTO");
    f.layer = optionalShown(q, "camada");
    f.plating = shownValue(q, "folheacao");
    f.saleIndex = shownValue(q, "indouro");
    // The price and index suggested are worked out here, not typed.
    f.platedPrice = Money::tryParse(edtprecofinal1->text()).value_or(Money());
    f.suggestedIndex = Money::tryParse(edtcalindice1->text()).value_or(Money()); // also not typed
    // An empty field counts as 0 pieces instead of being handed to the whole-number reading.
    f.piecesPerKg = edtpecaporkg1->text().trimmed().isEmpty() ? 0 : typedWhole(edtpecaporkg1);
    f.realValueOpen = !f.soldInGold;
    return f;
}

void TfrmCadastroProdutos::writeFigures(const Figures &f)
{
    Query &q = *tblCadProd;
    // Taken before the first assignment, because the comparison below needs the figures as they
    // were before the step.
    const Figures old = readFigures();
    // Only what a step changed is assigned: an untouched column keeps its
    // stored value at the post.
    auto set = [&](const char *column, Money now, Money before) {
        // Both sides are at shown decimals. A pcusto stored as 2.3456 reads as 2.35, and a step
        // that returns 2.35 leaves the column at 2.3456; only a different shown figure, say 2.40,
        // is assigned. The dollar purchase, labour, stone and others aren't written here, so a
        // step can't change them.
        if (now != before)
            q.FieldByName(QString::fromLatin1(column)).setValue(now);
    };
    set("pcompra", f.purchase, old.purchase);
    set("pcusto", f.cost, old.cost);
    set("perlucro", f.margin, old.margin);
    set("punit", f.price, old.price);
    set("PRCUSTOBRUTO", f.grossCost, old.grossCost);
    set("MARGELUCROBRUTO", f.grossMargin, old.grossMargin);
    set("PRBRUTO", f.grossPrice, old.grossPrice);
    set("folheacao", f.plating, old.plating);
    set("indouro", f.saleIndex, old.saleIndex);
    // A step that returns no layer leaves the stored one alone; the column isn't cleared.
    if (f.layer != old.layer && f.layer)
        q.FieldByName(QStringLiteral("camada")).setValue(*f.layer);
    edtprecofinal1->setText(platform::FormatFloat(QStringLiteral("##,##0.00"), f.platedPrice));
    edtcalindice1->setText(platform::FormatFloat(QStringLiteral("##,##0.000"), f.suggestedIndex));
    edtpecaporkg1->setText(f.piecesPerKg ? QString::number(*f.piecesPerKg) : QStringLiteral("0"));
    edtpesopeca1->setText(pieceWeightText(f.weight));
    // Whether the real value may be typed comes from the step itself, through realValueOpen, which
    // readFigures starts as "not sold in gold".
    if (f.priceClass == PriceClass::GrossPlated) {
        edtValorFolheado->setEnabled(editing() && f.realValueOpen);
        productrecord::paintPriceField(edtValorFolheado, f.realValueOpen);
    }
}

void TfrmCadastroProdutos::runStep(const std::function<Figures(Figures, const Rates &)> &step,
                                   const QStringList &columns)
{
    if (!editing() || !tblCadProd->Active())
        return;
    for (const QString &column : columns) {
        platform::Field &f = tblCadProd->FieldByName(column);
        // Null and 0 read alike in shownValue, so writeFigures would see no change when a result
        // is 0 and the column would stay null. Filling it first makes the zero part of the row.
        if (f.IsNull())
            f.setValue(0);
    }
    // The one path of each calculation: read the row, apply the step, write back what differs.
    writeFigures(step(readFigures(), rates()));
}

void TfrmCadastroProdutos::refreshWeights(bool halvesToEven)
{
    if (!tblCadProd->Active() || tblCadProd->IsEmpty()) {
        edtpesopeca1->setText(QStringLiteral("0,00"));
        return;
    }
    const auto weight = optionalShown(*tblCadProd, "peso");
    edtpesopeca1->setText(pieceWeightText(weight));
    const auto pieces = halvesToEven ? piecesPerKilogram(weight)
                                     : priceformation::piecesPerKilogramShown(weight);
    edtpecaporkg1->setText(pieces ? QString::number(*pieces) : QStringLiteral("0"));
}

void TfrmCadastroProdutos::edtPesoExit()
{
    // Has to come before the step: readFigures takes the pieces per kilogram from the field this
    // fills, and would otherwise use those of the old weight.
    refreshWeights(true);
    // A service is priced by hand or by its indices: no figure of the
    // jewellery chain may overwrite its price.
    if (priceClass() == PriceClass::Service)
        return;
    runStep(goldWeightStep, kGrossColumns + kPlatedColumns);
}

// The steps that bring a product's figures up to date when the page opens it
// for editing. A service is priced by hand or by its indices: none of the
// jewellery chain runs for it.
void TfrmCadastroProdutos::runClassSteps(bool fromSearch)
{
    const PriceClass c = priceClass();
    if (c == PriceClass::Accessory && fromSearch) {
        runStep(accessoryStep, kAccessoryColumns);
        // The second pass starts from what the first one wrote, read back from the row at its
        // shown decimals.
        runStep(accessoryStep, kAccessoryColumns);
    } else if (c != PriceClass::Service) {
        // An accessory reached with the step buttons comes this way too, since the branch above is
        // only for one found by search. After a search the layer step runs alone; after a step
        // button the plated step follows it.
        runStep(layerStep, kGrossColumns + kPlatedColumns);
        if (!fromSearch)
            runStep(platedStep, kPlatedColumns);
    }
    applyDollarRule();
}

void TfrmCadastroProdutos::openForConfiguration(const QVariant &code, bool fromSearch)
{
    // Opens the product straight into editing. The order below counts: the layer and the weight
    // fields are filled before the class steps that read them, the fields are enabled before one
    // gets the focus, and the snapshot of the row is taken last.
    openProduct(code);
    if (tblCadProd->IsEmpty())
        return;
    Query &q = *tblCadProd;
    q.Edit();
    if (q.FieldByName(QStringLiteral("und")).AsString().trimmed().isEmpty())
        q.FieldByName(QStringLiteral("und")).setValue(QStringLiteral("UN"));
    m_priceTyped = false;
    setMode(Mode::Editing);
    // A product without a layer takes its section's; it is stored only when
    // the product is saved.
    const platform::Field &layer = q.FieldByName(QStringLiteral("camada"));
    if ((layer.IsNull() || layer.AsMoney().isZero()) && qrySecao->Active() && !qrySecao->IsEmpty()
        && !qrySecao->FieldByName(QStringLiteral("camada")).IsNull())
        q.FieldByName(QStringLiteral("camada"))
            .setValue(qrySecao->FieldByName(QStringLiteral("camada")).value());
    refreshWeights(true);
    // Only a search shares the weight, and only when there is one, so a null never spreads. The
    // statement runs at once on all rows of the reference and doesn't wait for this product to be
    // saved.
    if (const platform::Field &weight = q.FieldByName(QStringLiteral("peso"));
        fromSearch && !weight.IsNull())
        platform::sql::run(kShareWeight,
                           {{"peso", weight.value()},
                            {"referencia", q.FieldByName(QStringLiteral("Referencia")).value()}},
                           tblCadProd->connection());
    applyEnablingRule();
    runClassSteps(fromSearch);
    if (!fromSearch)
        btnCancelarProduto->setEnabled(false);
    edtRefConf->setText(q.FieldByName(QStringLiteral("Referencia")).AsString());
    // The focus goes to the first of the three that is enabled: the layer, then the purchase field
    // of the product's class, then the service index. A disabled field can't take the focus, so
    // the enabling rules must have run.
    for (QLineEdit *e : {edtcamada, priceClass() == PriceClass::Accessory ? edtcompra : edtpcompra2,
                         edtBanhoS})
        if (e->isEnabled()) {
            e->setFocus();
            break;
        }
    // Taken after the automatic steps, so the figures they brought up to date don't count as
    // changes. Leaving the product then asks to save only when something has changed since.
    m_opened = rowValues();
    updateNavigation();
}

void TfrmCadastroProdutos::updateNavigation()
{
    // A price typed by hand closes all four step buttons until a product is opened again.
    // Otherwise, on record 1 of 3, at is 1 and count is 3: first and previous are closed, next and
    // last are open.
    const bool listed = qryAcha->Active() && !qryAcha->IsEmpty() && !m_priceTyped;
    const int at = listed ? qryAcha->RecNo() : 0;
    const int count = listed ? qryAcha->RecordCount() : 0;
    btnPrimeiro->setEnabled(listed && at > 1);
    btnAnterior->setEnabled(listed && at > 1);
    btnProximo->setEnabled(listed && at < count);
    btnUltimo->setEnabled(listed && at < count);
}

void TfrmCadastroProdutos::priceTyped()
{
    if (!editing())
        return;
    m_priceTyped = true;
    updateNavigation();
    btnAlterarProduto->setEnabled(false);
    btnSalvarProduto->setEnabled(true);
}

QVariantList TfrmCadastroProdutos::rowValues() const
{
    QVariantList values;
    if (tblCadProd->Active())
        for (const platform::Field *f : tblCadProd->fields())
            values << f->value();
    // The values stand in the order of the fields, so two lists taken from the same open row can
    // be compared as a whole.
    return values;
}

bool TfrmCadastroProdutos::rowChanged() const
{
    if (m_mode == Mode::Inserting)
        return true;
    return rowValues() != m_opened;
}

// True means the caller may go on to another product. An edit with nothing changed is cancelled
// without a question, and a new product always asks, since rowChanged is true while inserting.
bool TfrmCadastroProdutos::leaveProduct()
{
    if (!editing())
        return true;
    if (rowChanged()) {
        const auto answer = productrecord::askToSaveChanges(this);
        if (answer == platform::Button::Yes) {
            btnSalvarProdutoClick();
            // A save that was refused leaves the product in editing, so this answers whether the
            // save really went through.
            return !editing();
        }
        // Any answer but Yes and No keeps the product on screen with its typing.
        if (answer != platform::Button::No)
            return false;
    }
    btnCancelarProdutoClick();
    return true;
}

void TfrmCadastroProdutos::BitBtn1Click()
{
    const QString typed = edtRefConf->text().trimmed();
    if (typed.isEmpty())
        return;
    // Leaving the field after a search or a step shows the product already open.
    if (editing() && tblCadProd->Active() && !tblCadProd->IsEmpty()
        && tblCadProd->FieldByName(QStringLiteral("Referencia")).AsString().trimmed() == typed)
        return;
    // The listing shows what the search found (nothing, when it found nothing).
    productlisting::open(*qryProd, productlisting::exactReference(typed));
    // The search comes before leaveProduct, so an unknown reference only warns and doesn't put the
    // question about the product being edited.
    const auto found = productrecord::findByReference(tblCadProd->connection(), typed);
    if (!found) {
        productrecord::warn(QStringLiteral("Item não encontrado!"), this);
        return;
    }
    if (!leaveProduct())
        return;
    // The products stepped through share the prefix of the product found.
    productrecord::openPrefix(*qryAcha, found->reference, found->code);
    openForConfiguration(found->code, true);
}

void TfrmCadastroProdutos::navigate(int step)
{
    if (!qryAcha->Active() || qryAcha->IsEmpty())
        return;
    // Asked before the list moves: if the user stays, qryAcha still stands on the product shown
    // and the step buttons remain right.
    if (!leaveProduct())
        return;
    productrecord::moveInPrefix(*qryAcha, step);
    // The false marks a product reached by stepping: its weight isn't shared with the others of
    // its reference, and the Cancel button is closed.
    openForConfiguration(qryAcha->FieldByName(QStringLiteral("codprod")).value(), false);
}
