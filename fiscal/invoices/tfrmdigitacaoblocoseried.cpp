/*
 * Handles the typing of a note, header and lines, through modes: Idle with none in hand, Picked
 * with one shown but locked, New and Edit with the fields open. m_key names the note held, and
 * setMode decides what is enabled. A new note gets its database row at once, so its lines have a
 * key to hang on and are written one by one as they are inserted. The header is written only at
 * the save, over the row as qryNota read it. Steps that find the note gone or cancelled end in
 * told, which empties the window.
 */
#include "fiscal/invoices/tfrmdigitacaoblocoseried.h"

#include "app/actionlist.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/helddocument.h"
#include "app/rowrefusal.h"
#include "app/searchpick.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "core/fiscal/outgoinginvoice.h"
#include "fiscal/invoices/seried.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/numbers/format.h"
#include "platform/numbers/typednumber.h"
#include "platform/radiogroup.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

using namespace Qt::StringLiterals;
namespace seried = invoicing::seried;

const QString TfrmDigitacaoBlocoSerieD::kCancelar = u"Deseja mesmo cancelar esta operação?"_s;
const QString TfrmDigitacaoBlocoSerieD::kExcluir = u"Deseja excluir nota fiscal."_s;
const QString TfrmDigitacaoBlocoSerieD::kExcluida = u"Nota fiscal excluída com sucesso."_s;
const QString TfrmDigitacaoBlocoSerieD::kClienteNaoEncontrado =
    u"Não foi encontrado esse cliente. Deseja procura em uma lista agora?"_s;
const QString TfrmDigitacaoBlocoSerieD::kProdutoNaoEncontrado =
    u"Não foi encontrado esse produto. Deseja procurá-lo em uma lista?"_s;
const QString TfrmDigitacaoBlocoSerieD::kSemCliente =
    u"Por favor, informe o código de um cliente válido para se continuar o processo."_s;
const QString TfrmDigitacaoBlocoSerieD::kSemNumero =
    u"Não há número de nota informado. Você deve informar antes de prosseguir."_s;
const QString TfrmDigitacaoBlocoSerieD::kSemItem = u"Não há item a ser excluído."_s;
const QString TfrmDigitacaoBlocoSerieD::kExcluirItem = u"Deseja excluir este item?"_s;
const QString TfrmDigitacaoBlocoSerieD::kCancelada =
    u"Esta nota foi cancelada ou excluída em outra estação. Não posso alterá-la."_s;

namespace {

constexpr auto kCliente = R"(
select codcli, cliente, endereco, bairro, cidade, uf from cadcliente where codcli = :codcli)";
constexpr auto kProduto = "select codprod, descricao, und, cst, custocont from cadprod where codprod = :codprod";
constexpr auto kItens = R"(
select i.numsaidas, i.codprod, p.descricao, i.qtsaida, i.prvenda, i.aliqicms, i.bsicms, i.vlicms, i.vltotalnf
from nfsaidasitens i
join cadprod p on p.codprod = i.codprod
where i.numtranssaida = :chave
order by i.numsaidas)";
// A sum over no rows is null, so ifnull makes a note without lines read 0. Two lines of 2 x 10,50
// and 1 x 3,00 give 24,00. The ICMS has no part in it.
constexpr auto kSoma = "select ifnull(sum(qtsaida * prvenda), 0) from nfsaidasitens where numtranssaida = :chave";
// The header as the window reads it and saves it (its cancellation read too:
// a document cancelled as an outgoing invoice no longer changes).
constexpr auto kNota = R"(
select numtranssaida, codcli, dtemissao, numnota, serie, cfop, vlprod, vlnota, pericms, baseicms, vlicms, dtcancel
from nfsaidas where numtranssaida = :chave)";

const QString kMoney = u"##,##0.00"_s;

// A figure of the line: a typed one as its field takes it, the one the
// window worked out (the line's ICMS) as it reads; nothing otherwise.
std::optional<double> typedValue(const QLineEdit *edit)
{
    // A field with a typing rule is judged by that rule, and a refused figure gives nothing rather
    // than 0, so callers can skip a calculation instead of working with a false zero.
    if (figureRule(edit))
        return typedFigureError(edit).isEmpty() ? std::optional(typedFigure(edit)) : std::nullopt;
    // Worked out by the window itself, not typed.
    const auto plain = platform::typedNumberText(edit->text().trimmed());
    // Text that does not convert gives nothing as well; the caller picks the substitute, as
    // btnInserirClick does with 0 for the line's ICMS.
    return plain ? platform::TryStrToFloat(*plain) : std::nullopt;
}

// A computed value in its shortest form with the comma.
QString shortest(double value)
{
    // Rounding to six places removes the residue of binary fractions: 3 x 0,1 comes out of the
    // multiplication as 0.30000000000000004 and is shown as 0,3.
    return platform::FloatToStr(platform::RoundDecimal(value, 6));
}

} // namespace

TfrmDigitacaoBlocoSerieD::TfrmDigitacaoBlocoSerieD(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Digitação do Bloco Série \"D\""_s);
    createControls();
    layOut();
    connectHandlers();
    rgTipoNF->setItemIndex(0);
    // setMode uses PageControl1, which is looked up in layOut, so it cannot run before the layout
    // is done.
    setMode(Mode::Idle);
    // A note taken for change cancelled or deleted at another workstation:
    // said so at the next press, before anything is asked or written, and
    // the window is left with none in hand.
    helddocument::hold(this, [this] {
        // Only a note opened for change is watched. One being created or merely shown passes, and
        // so does the window with no key.
        if (m_mode != Mode::Edit || m_key == 0)
            return false;
        // Says whether the cancellation was already there when qryNota read the header, since such
        // a note was not lost while in hand.
        const bool cancelledWhenRead =
            qryNota->Active() && !qryNota->IsEmpty() && !qryNota->FieldByName(u"dtcancel"_s).IsNull();
        const QString lost = invoicing::lostElsewhere(m_key, cancelledWhenRead);
        if (lost.isEmpty())
            return false;
        // The window is emptied before the message appears. With the mode back at Idle, this check
        // answers false if it runs again while the dialog is open.
        clearAll();
        setMode(Mode::Idle);
        platform::Warn(this, lost, platform::titles::Atencao);
        return true;
    });
}

void TfrmDigitacaoBlocoSerieD::createControls()
{
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCliente));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryProduto = dataset(u"qryProduto"_s, QString::fromLatin1(kProduto));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(kItens));
    qryItens->setShownRows(QStringLiteral("nfsaidasitens"), QStringLiteral("numsaidas"),
                           QStringLiteral("i"));
    qryNota = dataset(u"qryNota"_s, QString::fromLatin1(kNota));
    // qryNota is the one dataset here that is written back, by the header's save, so it needs to
    // know its table and key.
    qryNota->setUpdateTable(u"nfsaidas"_s, u"numtranssaida"_s);

    btnNovo = HeaderButton("btnNovo", u"Novo"_s, 0);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnAlterar = HeaderButton("btnAlterar", u"Alterar"_s, 1);
    btnExcluir = HeaderButton("btnExcluir", u"Excluir"_s, 4);
    btnLocalizar = HeaderButton("btnLocalizar", u"Localizar"_s, 5);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    rgTipoNF = new platform::RadioGroup("rgTipoNF", u"Tipo de Nota Fiscal:"_s,
                                        {u"Nota Fiscal"_s, u"Cupom Série \"D\""_s}, 2, this);

    edtCodCli = lineEdit("edtCodCli", u"0"_s);
    lblCliente = label("lblCliente");
    lblCliente->setMinimumWidth(300);
    lblEndereco = label("lblEndereco");
    lblEndereco->setMinimumWidth(300);
    lblBairro = label("lblBairro");
    lblCidade = label("lblCidade");
    lblUF = label("lblUF");
    lblCodigo = label("lblCodigo");
    for (QLabel *l : {lblBairro, lblCidade, lblUF, lblCodigo})
        l->setMinimumWidth(120);
    edtDtEmissao = new platform::DateEdit(this);
    edtDtEmissao->setObjectName(u"edtDtEmissao"_s);
    edtNumNF = lineEdit("edtNumNF", u"0"_s);
    edtSerie = lineEdit("edtSerie", QString());
    // The series is not typed: seried::create receives it according to the kind of note,
    // showHeader reads it back, and the lines take it from this field.
    edtSerie->setEnabled(false);
    edtCFOP = lineEdit("edtCFOP", QString());
    edtCFOP->setMaxLength(5);
    edtVlProdutos = lineEdit("edtVlProdutos", u"0,00"_s);
    edtVlNota = lineEdit("edtVlNota", u"0,00"_s);
    edtPerICMS = lineEdit("edtPerICMS", u"0,00"_s);
    edtBaseICMS = lineEdit("edtBaseICMS", u"0,00"_s);
    edtValorICMS = lineEdit("edtValorICMS", u"0,00"_s);

    edtCodProd = lineEdit("edtCodProd", u"0"_s);
    lblDescricao = label("lblDescricao");
    lblDescricao->setMinimumWidth(300);
    edtQtde = lineEdit("edtQtde", u"1"_s);
    edtPrVenda = lineEdit("edtPrVenda", u"0,00"_s);
    edtBsICMS = lineEdit("edtBsICMS", u"0,00"_s);
    edtAliqICMS = lineEdit("edtAliqICMS", u"0,00"_s);
    edtVlICMS = lineEdit("edtVlICMS", QString());
    // Worked out by edtAliqICMSExit and read back at the insert. Keeping the field closed means
    // that only the window's own steps write it.
    edtVlICMS->setEnabled(false);
    edtVlTotal = lineEdit("edtVlTotal", QString());
    edtVlTotal->setEnabled(false);
    btnInserir = button("btnInserir", u"&Inserir"_s);
    lblSomaItens = label("lblSomaItens", u"0,00"_s);
    lblSomaItens->setMinimumWidth(100);

    grdItens = new platform::DBGrid(this);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setDataset(qryItens, {gridColumn(u"codprod"_s, u"Código"_s, 70),
                                    gridColumn(u"descricao"_s, u"Descrição"_s, 260),
                                    gridColumn(u"qtsaida"_s, u"Qtde"_s, 70, u"##,##0.000"_s),
                                    gridColumn(u"prvenda"_s, u"Pr. Venda"_s, 90, kMoney),
                                    gridColumn(u"bsicms"_s, u"Bs. ICMS"_s, 90, kMoney),
                                    gridColumn(u"aliqicms"_s, u"% ICMS"_s, 60, kMoney),
                                    gridColumn(u"vlicms"_s, u"Vl ICMS"_s, 80, kMoney),
                                    gridColumn(u"vltotalnf"_s, u"Vl Total"_s, 90, kMoney)});
    grdItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    ExcluirItem1 = new QAction(u"Excluir Item"_s, grdItens);
    ExcluirItem1->setObjectName(u"ExcluirItem1"_s);
    grdItens->addAction(ExcluirItem1);
}

void TfrmDigitacaoBlocoSerieD::layOut()
{
    setClientSize(860, 560);
    LayOutHeaderButtons({btnNovo, btnAlterar, btnSalvar, btnCancelar, btnExcluir, btnLocalizar, btnSair});
    using namespace layout;
    auto *cliente = new QWidget(this);
    cliente->setObjectName(u"tsCliente"_s);
    VBox{Form{{u"Código:", edtCodCli, lblCliente},
              {u"Endereço:", lblEndereco},
              {u"Bairro:", lblBairro, u"Cidade:", lblCidade, u"UF:", lblUF}},
         HBox{Form{{u"Código:", lblCodigo}}, Stretch{}},
         Group{u"Dados da Nota:"_s,
               Form{{u"Dt. Emissão:", edtDtEmissao, u"Número NF:", edtNumNF, u"Série:", edtSerie},
                    {u"CFOP:", edtCFOP, u"Vl Produtos:", edtVlProdutos, u"Vl Nota:", edtVlNota},
                    {u"% ICMS:", edtPerICMS, u"Base ICMS:", edtBaseICMS, u"Vl ICMS:", edtValorICMS}}},
         Stretch{}}
        .attachTo(cliente);
    auto *itens = new QWidget(this);
    itens->setObjectName(u"tsItens"_s);
    VBox{Group{u"Detalhes do Item:"_s,
               VBox{Form{{u"Código:", edtCodProd, lblDescricao}},
                    HBox{Form{{u"Qtde", edtQtde}}, Form{{u"Pr. Venda:", edtPrVenda}}, Form{{u"Bs. ICMS:", edtBsICMS}},
                         Form{{u"% ICMS", edtAliqICMS}}, Form{{u"Vl ICMS", edtVlICMS}},
                         Form{{u"Vl Total:", edtVlTotal}}, btnInserir}}},
         grdItens,
         HBox{Stretch{}, Form{{u"Soma dos Itens:", lblSomaItens}}}}
        .attachTo(itens);
    VBox{rgTipoNF, Tabs{"PageControl1", {{u"Dados do Cliente"_s, cliente}, {u"Itens"_s, itens}}}}.attachTo(Panel2);
    // The name must match the one given to Tabs just above; otherwise the pointer stays null and
    // setMode fails on it.
    PageControl1 = findChild<QTabWidget *>(u"PageControl1"_s);
    // The customer's page offers the registers of customers and products.
    cliente->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Without a main window the page simply gets no menu entries, and a register whose action is
    // not found is left out.
    if (frmPincipal) {
        for (const QString &name : {u"CadCliente"_s, u"CadProduto"_s}) {
            if (QAction *action = frmPincipal->Action1->action(name))
                cliente->addAction(action);
        }
    }
}

void TfrmDigitacaoBlocoSerieD::connectHandlers()
{
    onClick(btnNovo, &TfrmDigitacaoBlocoSerieD::btnNovoClick);
    onClick(btnAlterar, &TfrmDigitacaoBlocoSerieD::btnAlterarClick);
    onClick(btnSalvar, &TfrmDigitacaoBlocoSerieD::btnSalvarClick);
    onClick(btnCancelar, &TfrmDigitacaoBlocoSerieD::btnCancelarClick);
    onClick(btnExcluir, &TfrmDigitacaoBlocoSerieD::btnExcluirClick);
    onClick(btnLocalizar, &TfrmDigitacaoBlocoSerieD::btnLocalizarClick);
    onClick(btnSair, &TfrmDigitacaoBlocoSerieD::btnSairClick);
    onClick(btnInserir, &TfrmDigitacaoBlocoSerieD::btnInserirClick);
    connect(ExcluirItem1, &QAction::triggered, this, [this] { platform::guarded([this] { ExcluirItem1Click(); }); });
    // Leaving a field triggers its lookup or calculation. Each step works from what the earlier
    // ones left: the total needs quantity and price, the ICMS needs the rate too.
    auto *steps = new FieldSteps(this);
    steps->onExit(edtCodCli, [this] { edtCodCliExit(); });
    steps->onExit(edtNumNF, [this] { edtNumNFExit(); });
    steps->onExit(edtVlProdutos, [this] { edtVlProdutosExit(); });
    steps->onExit(edtCodProd, [this] { edtCodProdExit(); });
    steps->onExit(edtQtde, [this] { edtQtdeExit(); });
    steps->onExit(edtPrVenda, [this] { edtPrVendaExit(); });
    steps->onExit(edtBsICMS, [this] { edtBsICMSExit(); });
    steps->onExit(edtAliqICMS, [this] { edtAliqICMSExit(); });
    for (QLineEdit *e : {edtCodCli, edtNumNF, edtCFOP, edtCodProd})
        platform::onKeyPress(e, [e](QChar &key) { DigitKeyFilter(key, e->text()); });
    // Amounts and rates to the cent, the quantity to the thousandth; no sign.
    for (QLineEdit *e : {edtVlProdutos, edtVlNota, edtPerICMS, edtBaseICMS, edtValorICMS, edtPrVenda, edtBsICMS,
                         edtAliqICMS})
        decimalField(e, platform::TypedNumber::amount());
    decimalField(edtQtde, platform::TypedNumber::quantity());
}

// Idle and Picked both count as not typing, so the pages are locked in both and another note may
// be started or located. A shown note must first pass through "Alterar" into Edit before it can be
// saved or deleted.
void TfrmDigitacaoBlocoSerieD::setMode(Mode mode)
{
    m_mode = mode;
    const bool idle = mode == Mode::Idle || mode == Mode::Picked;
    btnNovo->setEnabled(idle);
    btnSalvar->setEnabled(!idle);
    btnCancelar->setEnabled(!idle);
    btnSair->setEnabled(idle);
    btnAlterar->setEnabled(mode == Mode::Picked);
    btnExcluir->setEnabled(mode == Mode::Edit);
    btnLocalizar->setEnabled(idle);
    // The kind of note is read once, when the row is created, so it is locked while a note is
    // being typed.
    rgTipoNF->setEnabled(idle);
    PageControl1->setEnabled(!idle);
    // Off in every mode at first: a product has to be looked up before a line can be inserted.
    btnInserir->setEnabled(false);
}

// Leaves the mode as it is, so callers set it themselves. Resetting the key matters most, because
// the other steps use it to find the note.
void TfrmDigitacaoBlocoSerieD::clearAll()
{
    m_key = 0;
    qryNota->Close();
    qryCliente->Close();
    qryProduto->Close();
    for (QLineEdit *e : {edtCodCli, edtNumNF, edtCodProd})
        e->setText(u"0"_s);
    for (QLineEdit *e : {edtVlProdutos, edtVlNota, edtPerICMS, edtBaseICMS, edtValorICMS, edtPrVenda, edtBsICMS,
                         edtAliqICMS})
        e->setText(u"0,00"_s);
    edtQtde->setText(u"1"_s);
    for (QLineEdit *e : {edtSerie, edtCFOP, edtVlICMS, edtVlTotal})
        e->clear();
    edtDtEmissao->clear();
    for (QLabel *l : {lblCliente, lblEndereco, lblBairro, lblCidade, lblUF, lblCodigo, lblDescricao})
        l->clear();
    // Must come after m_key is set to 0, since it reloads the grid and the sum by that key and
    // would otherwise show the old note's lines again.
    showLines();
}

void TfrmDigitacaoBlocoSerieD::showHeader()
{
    // Besides filling the fields, this renews the values that the save compares against, so
    // changes made elsewhere up to this moment no longer count as a conflict. The query may come
    // back empty, which openDocument checks afterwards.
    platform::sql::reopen(qryNota, {{"chave", m_key}});
    const platform::Query &n = *qryNota;
    lblCodigo->setText(n.FieldByName(u"numtranssaida"_s).AsString());
    edtCodCli->setText(QString::number(n.FieldByName(u"codcli"_s).AsInteger()));
    edtDtEmissao->setDate(n.FieldByName(u"dtemissao"_s).AsDate());
    edtNumNF->setText(QString::number(n.FieldByName(u"numnota"_s).AsInteger()));
    edtSerie->setText(n.FieldByName(u"serie"_s).AsString());
    edtCFOP->setText(n.FieldByName(u"cfop"_s).AsString());
    const QList<std::pair<QLineEdit *, QString>> amounts{{edtVlProdutos, u"vlprod"_s},
                                                          {edtVlNota, u"vlnota"_s},
                                                          {edtPerICMS, u"pericms"_s},
                                                          {edtBaseICMS, u"baseicms"_s},
                                                          {edtValorICMS, u"vlicms"_s}};
    for (const auto &[edit, field] : amounts)
        edit->setText(platform::FormatFloat(kMoney, n.FieldByName(field).AsFloat()));
    // Has to follow the filling of edtCodCli, because the customer is looked up by what that field
    // shows.
    showCustomer();
}

void TfrmDigitacaoBlocoSerieD::showCustomer()
{
    // Callers take the answer from qryCliente: empty means that no customer has this code. Text
    // that is not a number is looked up as 0.
    platform::sql::reopen(qryCliente, {{"codcli", edtCodCli->text().trimmed().toLongLong()}});
    lblCliente->setText(qryCliente->FieldByName(u"cliente"_s).AsString());
    lblEndereco->setText(qryCliente->FieldByName(u"endereco"_s).AsString());
    lblBairro->setText(qryCliente->FieldByName(u"bairro"_s).AsString());
    lblCidade->setText(qryCliente->FieldByName(u"cidade"_s).AsString());
    lblUF->setText(qryCliente->FieldByName(u"uf"_s).AsString());
}

void TfrmDigitacaoBlocoSerieD::showLines()
{
    // Grid and sum both come from the stored lines, so a line still being typed does not count
    // until it is inserted.
    platform::sql::reopen(qryItens, {{"chave", m_key}});
    lblSomaItens->setText(
        platform::FormatFloat(kMoney, platform::sql::value(kSoma, {{"chave", m_key}}).toDouble()));
}

// A step that found the document deleted or cancelled meanwhile says so and
// leaves it.
bool TfrmDigitacaoBlocoSerieD::told(seried::Outcome outcome)
{
    // False lets the caller carry on. True means the note has been dropped and m_key is 0, so the
    // caller must return without touching it further.
    if (outcome == seried::Outcome::Done)
        return false;
    platform::Warn(this, kCancelada, platform::titles::Atencao);
    clearAll();
    setMode(Mode::Idle);
    return true;
}

void TfrmDigitacaoBlocoSerieD::btnNovoClick()
{
    clearAll();
    // Index 1 is the coupon; anything else gives an ordinary note. From here on the row exists in
    // the database, which is why btnCancelarClick has to remove it while the mode is New.
    m_key = seried::create(rgTipoNF->itemIndex() == 1 ? seried::kSerieCupom : seried::kSerieNotaFiscal);
    setMode(Mode::New);
    // Reads the new row back, so the fields show what create stored and qryNota holds a row for
    // the save to edit.
    showHeader();
    showLines();
    PageControl1->setCurrentIndex(0);
    edtCodCli->setFocus();
}

void TfrmDigitacaoBlocoSerieD::btnAlterarClick()
{
    // Nothing is read again here: the header in hand is still the one read when the note was
    // picked, and a change made elsewhere since then is refused at the save.
    if (m_mode != Mode::Picked)
        return;
    setMode(Mode::Edit);
}

// A typed figure; one its field does not take is told, once.
std::optional<double> TfrmDigitacaoBlocoSerieD::number(QLineEdit *edit, bool *ok)
{
    // The ok flag is shared by a run of calls and must start true. If price and rate are both
    // refused, only the first is told and focused, and the later calls stay silent, so the user
    // sees one message at a time.
    if (const QString refused = typedFigureError(edit); !refused.isEmpty()) {
        if (*ok) {
            *ok = false;
            platform::Warn(this, refused, platform::titles::Atencao);
            edit->setFocus();
        }
        return std::nullopt;
    }
    return typedFigure(edit);
}

void TfrmDigitacaoBlocoSerieD::btnSalvarClick()
{
    if (!typing())
        return;
    // The customer "&Inserir" takes, and no other: a code of nobody would
    // leave a document no search finds by its customer.
    showCustomer();
    // Code 0 stands for no customer and is refused even before the lookup counts. The first page
    // is brought forward because the field to correct may be hidden behind the lines.
    if (edtCodCli->text().trimmed().toLongLong() == 0 || qryCliente->IsEmpty()) {
        platform::Warn(this, kSemCliente, platform::titles::Atencao);
        PageControl1->setCurrentIndex(0);
        edtCodCli->setFocus();
        return;
    }
    bool ok = true;
    const QList<std::pair<QLineEdit *, QString>> amounts{{edtVlProdutos, u"vlprod"_s},
                                                          {edtVlNota, u"vlnota"_s},
                                                          {edtPerICMS, u"pericms"_s},
                                                          {edtBaseICMS, u"baseicms"_s},
                                                          {edtValorICMS, u"vlicms"_s}};
    QList<std::pair<QString, QVariant>> values{{u"codcli"_s, edtCodCli->text().trimmed().toLongLong()},
                                               {u"numnota"_s, edtNumNF->text().trimmed().toLongLong()},
                                               {u"cfop"_s, edtCFOP->text().trimmed()}};
    // A refused figure enters the list as 0, but that zero is not written: the test of ok below
    // returns before the header is edited.
    for (const auto &[edit, field] : amounts)
        values.append({field, number(edit, &ok).value_or(0)});
    if (!ok)
        return;
    // An unreadable date arrives as an exception from the field, which is turned into a warning so
    // that the typing can go on.
    try {
        values.append({u"dtemissao"_s, edtDtEmissao->date()});
    } catch (const std::exception &) {
        platform::Warn(this, u"Informe uma data de emissão válida."_s, platform::titles::Atencao);
        edtDtEmissao->setFocus();
        return;
    }
    // Without a row read there is nothing to write over, so the note is treated as gone.
    if (!qryNota->Active() || qryNota->IsEmpty()) {
        told(seried::Outcome::Gone);
        return;
    }
    // Written over the header as this window read it, only what changed:
    // what another workstation changed meanwhile refuses it, nothing is
    // written, and the header is shown as it now is, to be typed again.
    qryNota->Edit();
    // Reached only when all the checks have passed, so a refusal further up does not leave qryNota
    // with a half-made edit.
    for (const auto &[field, value] : std::as_const(values))
        qryNota->FieldByName(field).setValue(value);
    bool cancelled = false;
    // Returning false stops the write. The flag carries the reason out, because the result of post
    // alone does not tell a cancelled note from a header changed elsewhere.
    qryNota->BeforePost = [&cancelled](platform::Query &header) {
        cancelled = !header.StoredValue(u"dtcancel"_s).isNull();
        return !cancelled;
    };
    // The hook holds a reference to the local flag, so it must be gone however this method ends,
    // exceptions included; left in place, a later post would write to a variable that no longer
    // exists.
    const auto unhooked = qScopeGuard([this] { qryNota->BeforePost = nullptr; });
    const bool saved = rowrefusal::post(qryNota, [this] {
        // Runs when the write was refused: an empty query means the note was deleted, otherwise
        // fields and lines are shown as they now stand.
        if (qryNota->IsEmpty()) {
            told(seried::Outcome::Gone);
            return;
        }
        showHeader();
        showLines();
    });
    if (!saved) {
        if (cancelled) {
            // The pending edit is dropped first, because told closes qryNota through clearAll.
            qryNota->Cancel();
            told(seried::Outcome::Cancelled);
        }
        return;
    }
    clearAll();
    setMode(Mode::Idle);
}

void TfrmDigitacaoBlocoSerieD::btnCancelarClick()
{
    if (!typing())
        return;
    if (!platform::Ask(this, kCancelar, platform::titles::Atencao))
        return;
    // A header edit left pending, for instance by a save that failed, is given up before the query
    // is closed.
    if (qryNota->Active() && qryNota->Editing())
        qryNota->Cancel();
    // Only a note started here is removed. In Edit the note stays, and so do the lines inserted or
    // deleted meanwhile, since those were written at once and not held back for the save.
    if (m_mode == Mode::New)
        seried::remove(m_key);
    clearAll();
    setMode(Mode::Idle);
}

void TfrmDigitacaoBlocoSerieD::btnExcluirClick()
{
    if (m_mode != Mode::Edit)
        return;
    if (!platform::Ask(this, kExcluir, platform::titles::Atencao))
        return;
    seried::remove(m_key);
    platform::Inform(this, kExcluida, platform::titles::Informacao);
    clearAll();
    setMode(Mode::Idle);
}

void TfrmDigitacaoBlocoSerieD::btnLocalizarClick()
{
    SearchTarget target;
    // The search hands over the chosen key instead of filling a field, and openDocument's answer
    // tells it whether the note could be opened.
    target.fill = [this](const QVariant &key) { return openDocument(key); };
    platform::OpenWindowWith(windows::TfrmProcNF, this, target);
}

bool TfrmDigitacaoBlocoSerieD::openDocument(const QVariant &numtranssaida)
{
    // Set first because showHeader and showLines both read by m_key.
    m_key = numtranssaida.toLongLong();
    showHeader();
    // The note may have been deleted between the search's listing and the pick; the key is then
    // cleared along with the fields.
    if (qryNota->IsEmpty()) {
        clearAll();
        return false;
    }
    showLines();
    setMode(Mode::Picked);
    return true;
}

void TfrmDigitacaoBlocoSerieD::btnSairClick()
{
    close();
}

// Runs again once the search has filled in a code, so typed and picked customers take the same
// path. Declining the search leaves qryCliente empty, and both insert and save then refuse the
// note.
void TfrmDigitacaoBlocoSerieD::edtCodCliExit()
{
    if (!typing())
        return;
    if (edtCodCli->text().trimmed().isEmpty())
        edtCodCli->setText(u"0"_s);
    showCustomer();
    if (!qryCliente->IsEmpty())
        return;
    if (platform::Ask(this, kClienteNaoEncontrado, platform::titles::Atencao))
        openSearch(windows::TfrmProcCliSerieD, edtCodCli, [this] { edtCodCliExit(); });
}

void TfrmDigitacaoBlocoSerieD::edtNumNFExit()
{
    if (edtNumNF->text().trimmed().isEmpty())
        edtNumNF->setText(u"0"_s);
}

void TfrmDigitacaoBlocoSerieD::edtVlProdutosExit()
{
    // The note's value follows the products only while it still reads exactly "0,00". Typing
    // 150,00 fills both; changing the products to 180,00 later leaves the note at 150,00, which
    // protects a total typed by hand.
    if (edtVlNota->text().trimmed() == u"0,00"_s)
        edtVlNota->setText(edtVlProdutos->text());
}

void TfrmDigitacaoBlocoSerieD::edtCodProdExit()
{
    if (!typing())
        return;
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(u"0"_s);
    // The product found here stays in qryProduto, and the insert takes its code from that row and
    // not from the text of the field.
    platform::sql::reopen(qryProduto, {{"codprod", edtCodProd->text().trimmed().toLongLong()}});
    lblDescricao->setText(qryProduto->FieldByName(u"descricao"_s).AsString());
    if (!qryProduto->IsEmpty()) {
        btnInserir->setEnabled(true);
        return;
    }
    // Switched off before the question is asked; if the search brings a valid product, this same
    // step runs again and switches it back on.
    btnInserir->setEnabled(false);
    if (platform::Ask(this, kProdutoNaoEncontrado, platform::titles::Atencao))
        openSearch(windows::TfrmProcuraProdutoSerieD, edtCodProd, [this] { edtCodProdExit(); });
}

void TfrmDigitacaoBlocoSerieD::edtQtdeExit()
{
    if (edtQtde->text().trimmed().isEmpty())
        edtQtde->setText(u"1"_s);
}

void TfrmDigitacaoBlocoSerieD::edtPrVendaExit()
{
    if (edtPrVenda->text().trimmed().isEmpty())
        edtPrVenda->setText(u"0"_s);
    const auto qt = typedValue(edtQtde);
    const auto price = typedValue(edtPrVenda);
    // With quantity 2 and price 10,50, both total and ICMS base become 21. If either figure is
    // refused, the earlier results stay.
    if (qt && price) {
        edtVlTotal->setText(shortest(*qt * *price));
        edtBsICMS->setText(shortest(*qt * *price));
    }
    btnInserir->setEnabled(qryProduto->Active() && !qryProduto->IsEmpty());
}

void TfrmDigitacaoBlocoSerieD::edtBsICMSExit()
{
    if (edtBsICMS->text().trimmed().isEmpty())
        edtBsICMS->setText(edtPrVenda->text());
    const auto qt = typedValue(edtQtde);
    const auto price = typedValue(edtPrVenda);
    if (qt && price)
        edtVlTotal->setText(shortest(*qt * *price));
}

void TfrmDigitacaoBlocoSerieD::edtAliqICMSExit()
{
    if (edtAliqICMS->text().trimmed().isEmpty())
        edtAliqICMS->setText(u"0"_s);
    const auto qt = typedValue(edtQtde);
    const auto price = typedValue(edtPrVenda);
    const auto rate = typedValue(edtAliqICMS);
    // One unreadable figure is enough to leave the ICMS as it was, rather than work it out from a
    // guess.
    if (!qt || !price || !rate)
        return;
    if (*rate > 0) {
        edtVlICMS->setText(shortest(seried::icmsValue(*qt, *price, *rate)));
        edtBsICMS->setText(edtPrVenda->text());
    } else {
        // No rate means no tax, so value and base both go to 0 and the line carries no ICMS
        // figures left from a former rate.
        edtVlICMS->setText(u"0"_s);
        edtBsICMS->setText(u"0"_s);
    }
}

void TfrmDigitacaoBlocoSerieD::btnInserirClick()
{
    if (!typing() || !qryProduto->Active() || qryProduto->IsEmpty())
        return;
    // Relies on the customer as last looked up by the field's exit step or by showHeader; unlike
    // the save, it does not read the customer again.
    if (edtCodCli->text().trimmed().toLongLong() == 0 || !qryCliente->Active() || qryCliente->IsEmpty()) {
        platform::Warn(this, kSemCliente, platform::titles::Atencao);
        return;
    }
    // The line carries the note's number with it, so it cannot be inserted while that is still 0.
    if (edtNumNF->text().trimmed().toLongLong() == 0) {
        platform::Warn(this, kSemNumero, platform::titles::Atencao);
        return;
    }
    // All four figures are read before the flag is tested, so a single message covers them and no
    // partly filled line goes on.
    bool ok = true;
    seried::Line line;
    line.codprod = qryProduto->FieldByName(u"codprod"_s).AsInteger();
    line.qt = number(edtQtde, &ok).value_or(0);
    const double price = number(edtPrVenda, &ok).value_or(0);
    line.aliqicms = number(edtAliqICMS, &ok).value_or(0);
    line.bsicms = number(edtBsICMS, &ok).value_or(0);
    if (!ok)
        return;
    line.prvenda = platform::Money::fromDouble(price);
    // Taken from the field that the rate step fills; if that step has not run for this note, the
    // field is empty and the tax is 0.
    line.vlicms = typedValue(edtVlICMS).value_or(0);
    // Worked out again from quantity and price, so 3 x 10,50 gives 31,50 whatever edtVlTotal
    // shows; that field is for display only.
    line.total = line.qt * price;
    try {
        line.date = edtDtEmissao->date();
    } catch (const std::exception &) {
        platform::Warn(this, u"Informe uma data de emissão válida."_s, platform::titles::Atencao);
        PageControl1->setCurrentIndex(0);
        return;
    }
    line.numnota = edtNumNF->text().trimmed().toLongLong();
    line.serie = edtSerie->text();
    line.cfop = edtCFOP->text().trimmed();
    line.codcli = edtCodCli->text().trimmed().toLongLong();
    // What the line writes into the header never saved (its customer, number,
    // date and CFOP) is the window's own: taken in as read, so that the
    // header's Save is not refused for it.
    seried::Outcome outcome = seried::Outcome::Done;
    platform::retryOnConflict(nullptr, [&] {
        qryNota->changeOwnRow([&] { outcome = seried::addLine(m_key, line); });
    });
    // outcome is set anew by each attempt, so after a retry it speaks for the last one. If the
    // note is gone or cancelled, the window is already empty here.
    if (told(outcome))
        return;
    // The next line needs a fresh product lookup, which also keeps a second click from repeating
    // this one. The line's other fields keep their values.
    btnInserir->setEnabled(false);
    edtCodProd->setFocus();
    showLines();
}

void TfrmDigitacaoBlocoSerieD::ExcluirItem1Click()
{
    if (!typing())
        return;
    // The check comes before the question because the line to delete is taken from the current row
    // of qryItens.
    if (!qryItens->Active() || qryItens->IsEmpty()) {
        platform::Warn(this, kSemItem, platform::titles::Atencao);
        return;
    }
    if (!platform::Ask(this, kExcluirItem, platform::Title(u"Atenção "_s)))
        return;
    // Only the line as the grid shows it: one another desk changed meanwhile
    // is told, kept, and shown as it now is.
    const QString item = u"de %1"_s.arg(qryItens->FieldByName(u"descricao"_s).AsString().trimmed());
    try {
        // The row is compared by the columns of nfsaidasitens, found in the joined query under the
        // alias i. The note's key is added by hand because the grid's query does not select it.
        // The labels complete the message, so a product CABO whose quantity changed is named as "A
        // quantidade de CABO".
        if (told(seried::deleteLine(
                m_key, platform::sql::RowAsRead::of(*qryItens, u"nfsaidasitens"_s, u"numsaidas"_s, u"i"_s)
                           .with(u"numtranssaida"_s, m_key)
                           .figure(u"qtsaida"_s, u"A quantidade "_s + item)
                           .figure(u"prvenda"_s, u"O preço "_s + item)
                           .figuresTold())))
            return;
    } catch (const platform::sql::RowChanged &changed) {
        // The grid is reloaded before the warning, so the line's present figures are already
        // behind the dialog when the user reads it.
        showLines();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    // Brings the sum of the lines up to date together with the grid; the header's own amounts are
    // left as typed.
    showLines();
}

TARVELO_REGISTER_WINDOW(TfrmDigitacaoBlocoSerieD)
