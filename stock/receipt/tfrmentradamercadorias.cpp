/*
 * Takes an incoming stock document from its first stored row to its confirmed save. "Novo" inserts
 * a header row and keeps it in edit. The exit steps copy supplier, number, CFOP and product into
 * members, and "Adiciona Item" builds a line from those members and from the unbound figure boxes.
 * Lines go to the database as they are added, so cancelling has to delete rows, while saving posts
 * the header, marks the entry saved and may move stock in one transaction. The enabled state of
 * the buttons doubles as the record of whether an entry is open.
 */
#include "stock/receipt/tfrmentradamercadorias.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "platform/data/captions.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/columntext.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/conversionerror.h"
#include "platform/radiogroup.h"
#include "stock/receipt/receiptheader.h"
#include "stock/receipt/receiptline.h"
#include "stock/receipt/receiptstock.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

using platform::sql::reopen;
using platform::sql::run;

namespace {

// One header by its key. Opened with 0 it serves as the state in which no entry is loaded, and
// with the new key it gives the row the bound boxes edit.
constexpr auto kEntry = R"(
select *
from nfentradas
where numtransent = :numtransent)";

// Lines are matched by note number and by transaction together, so the grid depends on the number
// last accepted on leaving its box. The inner join supplies the description and leaves out a line
// whose product is no longer in cadprod.
constexpr auto kLines = R"(
select nfentradasitens.*, cadprod.descricao
from nfentradasitens
join cadprod on cadprod.codprod = nfentradasitens.codprod
where nfentradasitens.numnota = :numnota
  and nfentradasitens.numtransent = :numtransent)";

constexpr auto kSupplier = R"(
select *
from cadfornec
where codfornec = :codfornec)";

// An empty result here is what stops "Novo": without a purchase account no header is created.
constexpr auto kAccount = R"(
select *
from cadcontagerencial
where codconta = :codconta)";

// This form takes resale products alone, by their internal code.
constexpr auto kProduct = R"(
select *
from cadprod
where codprod = :codprod
  and revenda = 'S')";

constexpr auto kCfop = R"(
select *
from cadcfop
where cfop = :cfop)";

// Marked with the workstation and the moment it was stored: until its Save
// counts its lines (QtItens) it is the clerk's typing, given back at the next
// login there (core/session/leftdocuments.h).
constexpr auto kNewEntry = R"(
insert into nfentradas (dtentrada, codconta, codusurent, usurent, tipo, EstacaoDigitacao, DtDigitacao)
values (?, ?, ?, ?, 'AB', ?, now()))";

// The discount and the freight have no columns of their own in this insert. They survive only
// inside vltotalnf, while prcompra keeps the unit price as typed.
constexpr auto kInsertLine = R"(
insert into nfentradasitens
    (codprod, qtent, aliqicms, aliqipi, prcompra, numnota, numtransent, vltotalnf, cfop, dtentrada, dtemissao,
     codfornec, codusurent, usurent)
values
    (:codprod, :qtent, :aliqicms, :aliqipi, :prcompra, :numnota, :numtransent, :vltotalnf, :cfop, current_date,
     :dtemissao, :codfornec, :codusurent, :usurent))";

// Every line of the product the grid shows goes, one by one: this form
// deletes by product, not by line.
constexpr auto kDeleteProductLine = R"(
delete from nfentradasitens
where numtransent = :numtransent
  and codent = :codent)";

// Goes by transaction alone, unlike the grid's query, so cancelling also removes lines stored
// under another note number or under none.
constexpr auto kDeleteLines = R"(
delete from nfentradasitens
where numtransent = :numtransent)";

// Run after the line delete and inside the same transaction.
constexpr auto kDeleteEntry = R"(
delete from nfentradas
where numtransent = :numtransent)";

const QStringList kTypes{QStringLiteral("Simples Remessa"), QStringLiteral("Entrada Reguladora"),
                         QStringLiteral("Compra de Mercadoria")};
// Paired by position with kTypes: the index of the chosen caption picks the code, so choice 0
// stores "A" and choice 2 stores "AB". Reordering or extending one list without the other stores
// the wrong type.
const QStringList kTypeCodes{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB")};
const platform::Title kPergunta{QStringLiteral("Perguta.")};
const platform::Title kInformacao{QStringLiteral("Informação.")};

// Makes a box tied to no dataset. The line being typed lives only in such boxes until it is added,
// unlike the header boxes, which write into tblEntrada.
QLineEdit *plainEdit(QWidget *parent, const char *name, int width = 90)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(width);
    return edit;
}

// What each typed figure of a line may hold, as TfrmEntMercadoria judges it: the
// quantity with four decimals, the unit price and the freight per unit with
// the ten an electronic invoice allows, the rates with four, a discount of at
// most the whole price.
QList<std::pair<QLineEdit *, platform::TypedNumber>> lineRules(const TfrmEntradaMercadorias &w)
{
    // The order is also the order of judging: with both the quantity and the ICMS rate refused,
    // the quantity is the one told. The constructor passes the same pairs to decimalField, so the
    // typing filter and the final check share one rule.
    return {{w.edtQt, receipt::kQuantityRule},   {w.edtPrUnit, receipt::kPriceRule},
            {w.edtDesc, receipt::kDiscountRule}, {w.edtIcms, receipt::kRateRule},
            {w.edtIpi, receipt::kRateRule},      {w.edtFrete, receipt::kPriceRule}};
}

// Every figure of the line judged before anything is written: a pasted text
// passes the keys' filter. The first one refused is told, keeps its text and
// gets the focus.
bool lineFiguresTaken(TfrmEntradaMercadorias &w)
{
    // An empty message from the rule means the figure is accepted. The loop stops at the first
    // refusal, so the user gets one warning at a time.
    for (const auto &[edit, rule] : lineRules(w)) {
        const QString refused = platform::namingField(receipt::typedError(edit->text(), rule),
                                                      platform::controlCaption(edit));
        if (refused.isEmpty())
            continue;
        platform::Warn(&w, refused, platform::titles::Atencao);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

} // namespace

// Builds in dependency order: datasets before the boxes bound to them, boxes before the layout and
// the field list, and handlers after the controls they watch. The window ends closed, waiting for
// "Novo".
TfrmEntradaMercadorias::TfrmEntradaMercadorias(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmEntradaMercadorias"));
    setWindowTitle(QStringLiteral("Entrada de Mercadorias"));
    tblEntrada = dataset(QStringLiteral("tblEntrada"), QString::fromLatin1(kEntry));
    // The header is the one dataset here given an update table, which Post needs to write the
    // edited row back by numtransent. The other queries only show rows.
    tblEntrada->setUpdateTable(QStringLiteral("nfentradas"), QStringLiteral("numtransent"));
    qryItens = dataset(QStringLiteral("qryItens"), QString::fromLatin1(kLines));
    // The key named here is codent, the same column by which lines are later deleted one by one.
    qryItens->setShownRows(QStringLiteral("nfentradasitens"), QStringLiteral("codent"));
    qryFornecedor = dataset(QStringLiteral("qryFornecedor"), QString::fromLatin1(kSupplier));
    qryFornecedor->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    qryConta = dataset(QStringLiteral("qryConta"), QString::fromLatin1(kAccount));
    qryConta->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    qryProduto = dataset(QStringLiteral("qryProduto"), QString::fromLatin1(kProduct));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryCFOP = dataset(QStringLiteral("qryCFOP"), QString::fromLatin1(kCfop));
    // The row key is codcfop, although the lookup itself searches by the cfop text.
    qryCFOP->setShownRows(QStringLiteral("cadcfop"), QStringLiteral("codcfop"));

    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    edtCodFornec = boundEdit("edtCodFornec", tblEntrada, QStringLiteral("codfornec"));
    edtCodFornec->setMaximumWidth(90);
    sbProcFornec = button("sbProcFornec", QStringLiteral("Procurar"), 7);
    lblFornecedor = boundLabel("lblFornecedor", qryFornecedor, QStringLiteral("fornecedor"));
    lblFornecedor->setMinimumWidth(260);
    edtNumNota = boundEdit("edtNumNota", tblEntrada, QStringLiteral("numnota"));
    edtSerie = boundEdit("edtSerie", tblEntrada, QStringLiteral("serie"));
    setCharCase(edtSerie, CharCase::Upper);
    edtEmissao = new platform::DateEdit(this);
    edtEmissao->setObjectName(QStringLiteral("edtEmissao"));
    edtEmissao->setMaximumWidth(110);
    new platform::EditBinder(edtEmissao, tblEntrada, QStringLiteral("dtemissao"));
    edtCFOP = boundEdit("edtCFOP", tblEntrada, QStringLiteral("cfop"));
    for (QLineEdit *e : {edtNumNota, edtSerie, edtCFOP})
        e->setMaximumWidth(110);
    rgTipo = new platform::RadioGroup("rgTipo", QStringLiteral("Tipo:"), kTypes, 3, this);
    edtCodProd = plainEdit(this, "edtCodProd", 120);
    sbProcProduto = button("sbProcProduto", QStringLiteral("Procurar"), 7);
    lblDescProduto = label("lblDescProduto");
    lblDescProduto->setMinimumWidth(260);
    edtQt = plainEdit(this, "edtQt");
    edtPrUnit = plainEdit(this, "edtPrUnit");
    edtDesc = plainEdit(this, "edtDesc", 70);
    edtIcms = plainEdit(this, "edtIcms", 70);
    edtIpi = plainEdit(this, "edtIpi", 70);
    edtFrete = plainEdit(this, "edtFrete", 80);
    edtCfopItem = plainEdit(this, "edtCfopItem", 70);
    // Needs the six figure boxes to exist already, since lineRules hands out their pointers as
    // they are at this moment.
    for (const auto &[edit, rule] : lineRules(*this))
        decimalField(edit, rule);
    btnAdicionaItem = button("btnAdicionaItem", QStringLiteral("&Adiciona Item"), 0);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryItens, {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                                   gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 260),
                                   gridColumn(QStringLiteral("qtent"), QStringLiteral("Qtde."), 70,
                                              QStringLiteral(",0.000#")),
                                   gridColumn(QStringLiteral("prcompra"), QStringLiteral("Vlr. Unit."), 80,
                                              QStringLiteral(",0.00########")),
                                   gridColumn(QStringLiteral("aliqicms"), QStringLiteral("ICMS %"), 60),
                                   gridColumn(QStringLiteral("aliqipi"), QStringLiteral("IPI %"), 60),
                                   gridColumn(QStringLiteral("vltotalnf"), QStringLiteral("Vlr. Total"), 90,
                                              QStringLiteral(",0.00"))});
    PopupMenu1 = new QMenu(DBGrid1);
    Excluiritemdanotafiscal1 = PopupMenu1->addAction(QStringLiteral("Excluir item da nota fiscal"));
    Excluiritemdanotafiscal1->setObjectName(QStringLiteral("Excluiritemdanotafiscal1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    setClientSize(960, 600);
    LayOutHeaderButtons({btnNovo, btnSalvar, btnCancelar, btnSair});
    using namespace layout;
    // The supplier first; the document, its type and its lines on "Itens".
    const Item supplierPage = VBox{
        Form{{u"Código Fornecedor", HBox{edtCodFornec, sbProcFornec, lblFornecedor, Stretch{}}}}, Stretch{}};
    const Item itemsPage = VBox{
        HBox{Form{{u"Documento/NF", edtNumNota, u"Série:", edtSerie}, {u"Emissão", edtEmissao, u"CFOP:", edtCFOP}},
             rgTipo, Stretch{}},
        HBox{VBox{u"Produto", HBox{edtCodProd, sbProcProduto}}, VBox{u"Descrição", lblDescProduto},
             VBox{u"Qtde.", edtQt}, VBox{u"Vlr. Unit.", edtPrUnit}, VBox{u"Desc. %", edtDesc},
             VBox{u"ICMS %", edtIcms}, VBox{u"IPI %", edtIpi}, VBox{u"Frete (unit.)", edtFrete},
             VBox{u"CFOP", edtCfopItem}, Stretch{}, btnAdicionaItem},
        Item(DBGrid1),
    };
    VBox{Tabs{"PageControl1", {{QStringLiteral("Dados do Fornecedor"), supplierPage},
                               {QStringLiteral("Itens"), itemsPage}}}}
        .attachTo(Panel2);
    // The tab widget is created by the layout just attached, so it can be found by name only from
    // here on. The page-change connection below relies on this pointer.
    PageControl1 = findChild<QTabWidget *>(QStringLiteral("PageControl1"));

    // The controls that setOpen switches together. An input added to the window but not to this
    // list would stay usable with no entry open.
    m_fields = {edtCodFornec, sbProcFornec, edtNumNota, edtSerie, edtEmissao, edtCFOP, rgTipo, edtCodProd,
                sbProcProduto, edtQt, edtPrUnit, edtDesc, edtIcms, edtIpi, edtFrete, edtCfopItem};

    onClick(btnNovo, &TfrmEntradaMercadorias::btnNovoClick);
    onClick(btnSalvar, &TfrmEntradaMercadorias::btnSalvarClick);
    onClick(btnCancelar, &TfrmEntradaMercadorias::btnCancelarClick);
    onClick(btnSair, [this] {
        tblEntrada->Close();
        close();
    });
    onClick(sbProcFornec, [this] {
        openSearch(windows::TfrmProcuraFornecedorNota, edtCodFornec, [this] { edtCodFornecExit(); });
    });
    onClick(sbProcProduto, [this] {
        openSearch(windows::TfrmProduraProdutosNF, edtCodProd, [this] { edtCodProdExit(); });
    });
    onClick(btnAdicionaItem, &TfrmEntradaMercadorias::btnAdicionaItemClick);
    // Page 1 is "Itens". Going back to the supplier page needs no step.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            platform::guarded([this] { PageControl1Change(); });
    });
    connect(rgTipo, &platform::RadioGroup::itemClicked, this, [this] { platform::guarded([this] { rgTipoClick(); }); });
    connect(Excluiritemdanotafiscal1, &QAction::triggered, this,
            [this] { platform::guarded([this] { Excluiritemdanotafiscal1Click(); }); });
    // The menu appears only over a grid with rows, and the delete handler repeats that test
    // because the action can also be triggered without this path.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (qryItens->Active() && !qryItens->IsEmpty())
            PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    // Only line edits are painted; the search button and the type group in the same list are
    // passed over.
    auto *steps = new FieldSteps(this);
    for (QWidget *w : std::as_const(m_fields)) {
        if (qobject_cast<QLineEdit *>(w))
            steps->paint(w);
    }
    steps->onExit(edtCodFornec, [this] { edtCodFornecExit(); });
    steps->onExit(edtNumNota, [this] { edtNumNotaExit(); });
    steps->onExit(edtSerie, [this] { edtSerieExit(); });
    steps->onExit(edtEmissao, [this] { edtEmissaoExit(); });
    steps->onExit(edtCFOP, [this] { edtCFOPExit(); });
    steps->onExit(edtCfopItem, [this] { edtCfopItemExit(); });
    steps->onExit(edtCodProd, [this] { edtCodProdExit(); });

    // The account is looked up once, while the window is being built. A change to the parameter is
    // seen by a window created afterwards, not by this one.
    std::unique_ptr<platform::Query> parameters(ParametersColumns("contcompramercadoria"));
    parameters->Open();
    reopen(qryConta, {{"codconta", parameters->FieldByName(QStringLiteral("contcompramercadoria")).value()}});
    // Opened on key 0 so that the bound boxes have an open dataset before the first entry; a
    // cancelled entry returns to the same state.
    reopen(tblEntrada, {{"numtransent", 0}});
    FormatMoneyFields();
    setOpen(false);
}

// There is no separate flag: an entry is open exactly while "Cancelar" is enabled. Code that
// enables or disables that button by another route changes what the exit steps do.
bool TfrmEntradaMercadorias::isOpen() const
{
    return btnCancelar->isEnabled();
}

// Switches the window between its two states: fields, "Adiciona Item", "Salvar" and "Cancelar" on
// one side, "Novo" and "Sair" on the other. Opening also enables again the supplier box, which
// leaving the note number had locked.
void TfrmEntradaMercadorias::setOpen(bool open)
{
    for (QWidget *w : std::as_const(m_fields))
        w->setEnabled(open);
    btnAdicionaItem->setEnabled(open);
    btnNovo->setEnabled(!open);
    btnSair->setEnabled(!open);
    btnCancelar->setEnabled(open);
    btnSalvar->setEnabled(open);
}

// Reads the lines again from the database. An empty note number is searched as 0, so a new entry
// starts with an empty grid.
void TfrmEntradaMercadorias::refreshLines()
{
    reopen(qryItens, {{"numnota", m_numnota.toLongLong()}, {"numtransent", m_numtransent}});
}

void TfrmEntradaMercadorias::btnNovoClick()
{
    // Tested before the insert, so a missing account leaves no header row behind. The window
    // closes, because the account was read when it was built and would still be missing on a
    // second try.
    if (qryConta->IsEmpty()) {
        platform::ShowError(this,
                            QStringLiteral("Não está cadastrada uma conta para o campo \"COMPRA DE MERCADORIAS\" no "
                                           "cadastro de parâmetro, por favor, entre em contato com o responsável "
                                           "da empresa por esse tipo de cadastro."),
                            platform::titles::Atencao);
        close();
        return;
    }
    // What the previous entry left in these members must go first: the add step trusts them, and
    // an old supplier or product would otherwise pass its checks.
    m_numnota.clear();
    m_codfornec.clear();
    m_codprod = 0;
    m_cfop.clear();
    // The row is stored now because each line needs its generated key. The values are bound by
    // position, in the column order of kNewEntry with the literal type skipped: date, account,
    // user code, login, workstation.
    m_numtransent = platform::Connection::defaultConnection()
                        ->execute(QString::fromLatin1(kNewEntry),
                                  // stored at once, dated by the server's clock; the clerk may change it
                                  {platform::ServerClock::today(), qryConta->FieldByName(QStringLiteral("codconta")).value(),
                                   CurrentUserCode.toInt(), CurrentLogin, CurrentWorkstation()})
                        .lastInsertId()
                        .toLongLong();
    reopen(tblEntrada, {{"numtransent", m_numtransent}});
    // The header stays in edit for as long as the entry is open; the type and note number steps
    // write to it only in that state.
    tblEntrada->Edit();
    // Index 2 stands for "AB", the type the insert has just stored, so the choice shown agrees
    // with the row.
    rgTipo->setItemIndex(2);
    qryFornecedor->Close();
    refreshLines();
    edtCfopItem->clear();
    setOpen(true);
    PageControl1->setCurrentIndex(0);
    edtCodFornec->setFocus();
}

// Stores the type at once instead of leaving it for "Salvar". Post writes the whole pending
// header, so other boxes already filled go with it, and Edit then returns the row to the state the
// remaining steps expect.
void TfrmEntradaMercadorias::rgTipoClick()
{
    const int choice = rgTipo->itemIndex();
    if (choice < 0 || !tblEntrada->Editing())
        return;
    tblEntrada->FieldByName(QStringLiteral("tipo")).setValue(kTypeCodes.at(choice));
    tblEntrada->Post();
    tblEntrada->Edit();
}

void TfrmEntradaMercadorias::edtCodFornecExit()
{
    // An empty box is looked up as 0, so it goes through the same not-found path as a wrong code.
    const QString code = edtCodFornec->text().trimmed().isEmpty() ? QStringLiteral("0") : edtCodFornec->text().trimmed();
    reopen(qryFornecedor, {{"codfornec", code.toLongLong()}});
    if (qryFornecedor->IsEmpty()) {
        platform::ShowError(this, QStringLiteral("Não foi encontrado registros desse fornecedor, por favor, verifique "
                                                 "o código desse fornecedor"),
                            platform::titles::AtencaoExclamacao);
        // The search runs this same step on the code it brings back, so a chosen supplier is
        // checked and remembered like a typed one.
        openSearch(windows::TfrmProcuraFornecedorNota, edtCodFornec, [this] { edtCodFornecExit(); });
        return;
    }
    m_codfornec = code;
}

// Takes the supplier code from the box once more on entering "Itens", since the lines use the
// member and not the box. An empty box leaves the member empty, and the add step then refuses.
void TfrmEntradaMercadorias::PageControl1Change()
{
    if (!isOpen())
        return;
    m_codfornec = edtCodFornec->text().trimmed();
    if (edtNumNota->isEnabled())
        edtNumNota->setFocus();
}

void TfrmEntradaMercadorias::edtNumNotaExit()
{
    if (!isOpen())
        return;
    const QString number = edtNumNota->text().trimmed();
    // Returns before m_numnota is touched, so a refused number leaves the last accepted one in
    // force for the grid and for new lines.
    if (number.isEmpty() || number == u"0") {
        platform::ShowError(this, QStringLiteral("Por favor, digite um valor válido para o campo de número de nota "
                                                 "fiscal"),
                            platform::titles::AtencaoExclamacao);
        edtNumNota->setFocus();
        return;
    }
    // These values only enter the header being edited; they reach the table at the next Post,
    // either from a type choice or from "Salvar".
    if (tblEntrada->Editing()) {
        tblEntrada->FieldByName(QStringLiteral("codusurent")).setValue(CurrentUserCode.toInt());
        tblEntrada->FieldByName(QStringLiteral("usurent")).setValue(CurrentLogin);
        if (!m_codfornec.isEmpty())
            tblEntrada->FieldByName(QStringLiteral("codfornec")).setValue(m_codfornec.toLongLong());
    }
    // From here the supplier box is locked, because lines carry their own copy of the supplier
    // code and would not follow a later change. The next "Novo" unlocks it.
    edtCodFornec->setEnabled(false);
    m_numnota = number;
}

void TfrmEntradaMercadorias::edtSerieExit()
{
    if (isOpen())
        receipt::seriesLeft(this, edtSerie);
}

void TfrmEntradaMercadorias::edtEmissaoExit()
{
    if (isOpen())
        receipt::issueDateLeft(this, edtEmissao);
}

// A CFOP not in the table is offered in the list; either way its text goes
// to the line's CFOP, and is the CFOP the lines take.
void TfrmEntradaMercadorias::edtCFOPExit()
{
    if (!isOpen())
        return;
    const QString cfop = edtCFOP->text().trimmed().isEmpty() ? QStringLiteral("0") : edtCFOP->text().trimmed();
    // The CFOP is compared as text, unlike the supplier and product codes, which are turned into
    // numbers first.
    reopen(qryCFOP, {{"cfop", cfop}});
    if (!qryCFOP->IsEmpty())
        return;
    if (platform::Ask(this, QStringLiteral("Este CFOP não foi encontrado em nossos registros. Deseja pesquisá-lo em "
                                           "uma lista?"),
                      platform::titles::Atencao))
        openSearch(windows::TfrmProcuraCFOP, edtCFOP, [this] { edtCFOPExit(); });
    edtCfopItem->setText(edtCFOP->text().trimmed());
    m_cfop = edtCfopItem->text();
}

void TfrmEntradaMercadorias::edtCfopItemExit()
{
    // Lines take the CFOP from this member, so a value typed here serves the lines added next
    // until it is changed again.
    m_cfop = edtCfopItem->text().trimmed();
}

void TfrmEntradaMercadorias::edtCodProdExit()
{
    const QString code = edtCodProd->text().trimmed().isEmpty() ? QStringLiteral("0") : edtCodProd->text().trimmed();
    reopen(qryProduto, {{"codprod", code.toLongLong()}});
    if (qryProduto->IsEmpty()) {
        // Forgets the earlier product as well, so "Adiciona Item" refuses until a valid one is
        // chosen. A product that exists but is not for resale ends here too.
        m_codprod = 0;
        lblDescProduto->clear();
        platform::ShowError(this, QStringLiteral("Não foi encontrado o código do produto digitado, por favor, verifique "
                                                 "o código correto"),
                            platform::titles::AtencaoExclamacao);
        openSearch(windows::TfrmProduraProdutosNF, edtCodProd, [this] { edtCodProdExit(); });
        return;
    }
    // The code is taken from the row found, not from the text typed.
    m_codprod = qryProduto->FieldByName(QStringLiteral("codprod")).AsInteger();
    lblDescProduto->setText(qryProduto->FieldByName(QStringLiteral("descricao")).AsString());
}

// Checks supplier, product, figures and quantity in that order, works out the total and writes the
// line. Every refusal comes before the insert, so a refused line leaves the database untouched.
void TfrmEntradaMercadorias::btnAdicionaItemClick()
{
    if (m_codfornec.isEmpty()) {
        platform::Warn(this, QStringLiteral("Por favor, informe um fornecedor para se iniciar a inclusão dos itens"),
                       platform::titles::Atencao);
        return;
    }
    if (m_codprod == 0) {
        platform::Warn(this, QStringLiteral("Por favor, informe o produto do item."), platform::titles::Atencao);
        return;
    }
    if (!lineFiguresTaken(*this))
        return;
    // The quantity rule alone does not demand a value above zero, hence this separate test once
    // the figures have been accepted.
    const double qt = receipt::typedNumber(edtQt->text());
    if (qt <= 0) {
        platform::Warn(this, QStringLiteral("Por favor, informe a quantidade do item."), platform::titles::Atencao);
        edtQt->setFocus();
        return;
    }
    const double price = receipt::typedNumber(edtPrUnit->text());
    const double discountRate = receipt::typedNumber(edtDesc->text());
    // The discount is a percentage of the unit price and is kept per unit: a price of 10 with 5 %
    // gives 0.5.
    const double discount = discountRate != 0 ? price * discountRate / 100 : 0;
    // IPI is worked on the full unit price, before the discount: a price of 10 with 10 % gives 1
    // even when a discount applies.
    const double ipi = edtIpi->text().trimmed().isEmpty() ? 0 : price * receipt::typedNumber(edtIpi->text()) / 100;
    const double freight = receipt::typedNumber(edtFrete->text()); // a value per unit in this form
    // All parts are per unit, so the quantity multiplies their sum: 3 units at 10, with freight
    // 0.2, discount 0.5 and IPI 1, give 3 × 10.7 = 32.1. ICMS is stored as a rate and adds nothing
    // here.
    const double total = qt * (freight + price - discount + ipi);
    // Figures each within their field may still multiply past what an amount may be.
    if (!std::isfinite(total) || std::fabs(total) > platform::TypedNumber::kLargest) {
        // The finite test stands apart from the limit because a NaN compares false with any bound
        // and would slip past it.
        platform::Warn(this, QStringLiteral("O total deste item está fora da faixa de valores permitida: confira a "
                                            "quantidade, o valor unitário e as alíquotas."),
                       platform::titles::Atencao);
        edtQt->setFocus();
        return;
    }
    QDate issued;
    // A text that is no date must not stop the line: the date stays invalid and is stored as null.
    try {
        issued = edtEmissao->date();
    } catch (const platform::ConversionError &) {
    }
    // Written at once, outside the save's transaction, so the line exists even if the header is
    // never confirmed. An empty note number is stored as null and the CFOP is cut to five
    // characters.
    run(kInsertLine, {{"codprod", m_codprod},
                      {"qtent", qt},
                      {"aliqicms", receipt::typedNumber(edtIcms->text())},
                      {"aliqipi", receipt::typedNumber(edtIpi->text())},
                      {"prcompra", price},
                      {"numnota", m_numnota.isEmpty() ? QVariant() : QVariant(m_numnota.toLongLong())},
                      {"numtransent", m_numtransent},
                      {"vltotalnf", total},
                      {"cfop", platform::cutToChars(m_cfop, 5)},
                      {"dtemissao", issued.isValid() ? QVariant(issued) : QVariant()},
                      {"codfornec", m_codfornec.toLongLong()},
                      {"codusurent", CurrentUserCode.toInt()},
                      {"usurent", CurrentLogin}});
    refreshLines();
    // The figures stay in their boxes; only the focus moves, ready for the next product.
    edtCodProd->setFocus();
}

void TfrmEntradaMercadorias::Excluiritemdanotafiscal1Click()
{
    if (!qryItens->Active() || qryItens->IsEmpty())
        return;
    // Read before the question is asked, so the product removed is the one that was selected when
    // the user chose the menu.
    const QVariant product = qryItens->FieldByName(QStringLiteral("codprod")).value();
    if (!platform::Ask(this, QStringLiteral("Tem certeza de que quer excluir esse item?"), platform::titles::Pergunta)) {
        refreshLines();
        return;
    }
    // The product's lines only as the grid shows them: a line changed or
    // deleted at another workstation meanwhile is told, nothing goes, and the
    // grid shows the lines as they now are; one added there is that
    // workstation's, and stays.
    using platform::sql::RowAsRead;
    // Collects what the grid shows for each line of the product. With lines of products 7, 9 and
    // 7, deleting on the first gathers the first and the third and leaves product 9 alone.
    QList<RowAsRead> lines;
    // The loop walks the same dataset the grid uses, so the current row is remembered and put back
    // before anything is deleted.
    const int at = qryItens->RecNo();
    for (qryItens->First(); !qryItens->Eof(); qryItens->Next()) {
        if (qryItens->FieldByName(QStringLiteral("codprod")).value() != product)
            continue;
        lines.append(receipt::entryLineAsShown(*qryItens));
    }
    qryItens->setRecNo(at);
    try {
        // The deletes run only if the collected rows still match the database; otherwise the
        // exception is raised and the handler below shows the current lines.
        platform::sql::runOverRowAsRead(lines, {}, [&] {
            for (const RowAsRead &line : lines)
                run(kDeleteProductLine, {{"numtransent", m_numtransent}, {"codent", line.key}});
        });
    } catch (const platform::sql::RowChanged &changed) {
        refreshLines();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    refreshLines();
}

void TfrmEntradaMercadorias::btnSalvarClick()
{
    // A figure typed in the line's boxes that its rule refuses (a discount
    // past the whole price) is told before the note is saved, not dropped.
    if (!lineFiguresTaken(*this))
        return;
    // The two questions differ in weight: a no here abandons the save, while a no to the next one
    // still saves and merely leaves the stock as it is.
    if (!platform::Ask(this, QStringLiteral("Tem certeza de que quer salvar essa nota de entrada?"), kPergunta))
        return;
    const bool update = platform::Ask(this, QStringLiteral("Deseja e atualizar o estoque?"), kPergunta);
    // Run again whole when another workstation's transaction took its place:
    // the header goes back to being edited with what was typed, and is
    // posted again.
    const std::optional<receipt::Outcome> kept =
        platform::retryOnConflict(nullptr, [&]() -> std::optional<receipt::Outcome> {
            // Header, saved mark and stock movement share this transaction, so a failure in the
            // stock step does not leave a note confirmed without its movement.
            platform::Transaction transaction;
            // A refused Post leaves before the commit and yields no outcome.
            if (!tblEntrada->Post())
                return std::nullopt;
            // Counted, the entry is saved: the later stock update may take it.
            receipt::save({.numtransent = m_numtransent});
            receipt::Outcome done = receipt::Outcome::NothingToMove;
            if (update)
                done = receipt::updateStockWithoutCost(m_numtransent);
            transaction.commit();
            return done;
        });
    // Without an outcome the window stays open, with the entry still there to correct or cancel.
    if (!kept)
        return;
    const receipt::Outcome outcome = *kept;
    if (outcome == receipt::Outcome::Updated) {
        rgTipo->setEnabled(false);
        platform::Inform(this,
                         QStringLiteral("A esta nota está salva com sucesso e seu estoque atualizado, não esqueça "
                                        "de verificar os custos desses produtos na planilha de custos do sistema"),
                         kInformacao);
    }
    // Reached after either kind of save. It closes the fields and frees "Novo" and "Sair".
    setOpen(false);
    qryFornecedor->Close();
    qryItens->Close();
    platform::Inform(this,
                     QStringLiteral("A esta nota está salva com sucesso.Não esqueça de atualizar o seu estoque depois "
                                    "de verificar os custos desses produtos na planilha de custos do sistema."),
                     kInformacao);
}

void TfrmEntradaMercadorias::btnCancelarClick()
{
    if (!platform::Ask(this, QStringLiteral("Tem certeza que quer cancelar a entrada?"),
                       platform::titles::AtencaoExclamacao))
        return;
    // Pending edits are dropped first, so the dataset is no longer holding changes for a row about
    // to be deleted.
    if (tblEntrada->Editing())
        tblEntrada->Cancel();
    // Run again whole when another workstation's transaction took its place.
    platform::retryOnConflict(nullptr, [this] {
        // Lines and header go together: a failure between the two deletes must not leave a header
        // stripped of its lines. Lines added earlier were already stored, so cancelling the edit
        // alone would not remove them.
        platform::Transaction transaction;
        run(kDeleteLines, {{"numtransent", m_numtransent}});
        run(kDeleteEntry, {{"numtransent", m_numtransent}});
        transaction.commit();
    });
    // Moves the header dataset off the deleted row, back to the state it had before "Novo".
    reopen(tblEntrada, {{"numtransent", 0}});
    setOpen(false);
    qryFornecedor->Close();
    qryItens->Close();
}

TARVELO_REGISTER_WINDOW(TfrmEntradaMercadorias)
