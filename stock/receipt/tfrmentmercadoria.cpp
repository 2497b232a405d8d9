/*
 * Takes the typing of a goods receipt from an empty header to a saved entry with its lines.
 * btnNovoClick stores the nfentradas row at once and keeps its key in m_numtransent, which later
 * statements use; the header's controls then write into tblEntrada, held in edit until the entry
 * ends. A line is typed into unbound boxes, judged, computed by receipt::computeLine and inserted
 * in a transaction of its own under the entry's lock. Saving posts the header and runs
 * receipt::save in one transaction, while cancelling goes through receipt::dropTyped. The states
 * of the controls follow setOpen, and m_fechada holds "N" while an entry is being typed and "S"
 * once it is closed.
 */
#include "stock/receipt/tfrmentmercadoria.h"

#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/searchpick.h"
#include "app/tfrmpincipal.h"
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
#include "platform/numbers/format.h"
#include "platform/numbers/money.h"
#include "platform/radiogroup.h"
#include "stock/receipt/receiptheader.h"
#include "stock/receipt/receiptline.h"
#include "stock/receipt/receiptstock.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using platform::sql::reopen;
using platform::sql::run;

namespace {

// Reads the bytes as Latin-1, so a statement that passes through here has to stay plain ASCII: an
// accented letter in a UTF-8 source would reach the server as two wrong characters.
QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

// Also opened with numtransent 0, the number this window uses for "no entry". The bound controls
// then have an open dataset to hang on to, with no row to edit.
constexpr auto kEntry = R"(
select *
from nfentradas
where numtransent = :numtransent)";

// The first column shows the code the products are looked up by.
constexpr auto kLines = R"(
select nfentradasitens.*,
       cadprod.descricao,
       case :tipopesq when 'BARRAS' then cadprod.ean13
                      when 'FABRICANTE' then cadprod.codfabricante
                      else cadprod.codprod
       end codigo
from nfentradasitens
join cadprod on cadprod.codprod = nfentradasitens.codprod
where nfentradasitens.numtransent = :numtransent
order by nfentradasitens.codent)";

// An aggregate without "group by" gives one row even for an entry with no lines, and ifnull turns
// its null sums into 0. prcompra and vldesc are per unit, vltotalnf is already the whole line's:
// 10 units at 5.00 with 0.50 off each add 50.00 to vlitens and 5.00 to vldesconto, while their
// vltotalnf is added as stored.
constexpr auto kTotals = R"(
select ifnull(sum(nfentradasitens.qtent * nfentradasitens.prcompra), 0) vlitens,
       ifnull(sum(nfentradasitens.vltotalnf), 0) vltotalnf,
       ifnull(sum(nfentradasitens.qtent * nfentradasitens.vldesc), 0) vldesconto
from nfentradasitens
where numtransent = :numtransent)";

constexpr auto kSupplier = R"(
select *
from cadfornec
where codfornec = :codfornec)";

// Looks up by the code the clerk types, the cfop column, and not by codcfop, the key the dataset
// is given in createDatasets.
constexpr auto kCfop = R"(
select *
from cadcfop
where cfop = :cfop)";

constexpr auto kAccount = R"(
select *
from cadcontagerencial
where codconta = :codconta)";

// With more than one company registered, the one with the lowest codempresa decides the regime.
// regimeWithoutCredits reads this row.
constexpr auto kCompany = R"(
select regrecolhimento
from cadempresa
order by codempresa
limit 1)";

// %1 the column the parameters look products up by.
constexpr auto kProductBy = R"(
select *
from cadprod
where %1 = :codigo
  and revenda in ('S', 'I'))";

// Marked with the workstation and the moment it was stored: until its Save
// counts its lines (QtItens) it is the clerk's typing, given back at the next
// login there (core/session/leftdocuments.h).
constexpr auto kNewEntry = R"(
insert into nfentradas
    (dtentrada, DtEntradaEstado, codconta, codusurent, usurent, tipo, tipo_pgto, tipofrete, EspecieDocumento,
     EstacaoDigitacao, DtDigitacao)
values (?, ?, ?, ?, ?, 'AB', 0, 1, 'NFE', ?, now()))";

// Used by writeType when the header is not in edit. While it is, the type goes through tblEntrada
// instead.
constexpr auto kWriteType = R"(
update nfentradas
set tipo = :tipo
where numtransent = :numtransent)";

// A line carries its own copy of the note's number, issue date, supplier and user, taken when it
// is inserted. This is why btnAdicionaItemClick locks the supplier and number boxes: a later
// change there would leave the stored lines with the old values. dtentrada is the server's date of
// the insert, not the entry date shown in the header. The names after the colons must match the
// bindings in btnAdicionaItemClick.
constexpr auto kInsertLine = R"(
insert into nfentradasitens
    (codprod, qtent, aliqicms, aliqipi, prcompra, numnota, numtransent, vltotalnf, cfop, dtentrada, dtemissao,
     codfornec, codusurent, usurent, und, aliqdesc, vldesc, aliqst, vlst, vlcustocont, vlfreteent, aliqpis, vlpis,
     bsicms, bs_st, bsipi, vlipi, VlCofins, AliqCofins, BaseCofins, BasePis, TipoRecolhimento, TipoSubstituicao,
     AliqAntecip, VlAntecip, DiferencialAliq, VlDiferencialAliq)
values
    (:codprod, :qtent, :aliqicms, :aliqipi, :prcompra, :numnota, :numtransent, :vltotalnf, :cfop, current_date,
     :dtemissao, :codfornec, :codusurent, :usurent, :und, :aliqdesc, :vldesc, :aliqst, :vlst, :vlcustocont,
     :vlfreteent, :aliqpis, :vlpis, :bsicms, :bs_st, :bsipi, :vlipi, :VlCofins, :AliqCofins, :BaseCofins, :BasePis,
     :TipoRecolhimento, :TipoSubstituicao, :AliqAntecip, :VlAntecip, :DiferencialAliq, :VlDiferencialAliq))";

// Matches the line and the entry together, so a codent that belongs to another entry deletes
// nothing.
constexpr auto kDeleteLine = R"(
delete from nfentradasitens
where codent = :codent
  and numtransent = :numtransent)";

// A sale "a negociar" by its number: not cancelled, of the parameters'
// CFOPs, and not yet the source of a saved entry (one being typed elsewhere
// is that clerk's typing; the Save decides, under the sale's lock).
constexpr auto kSaleByNumber = R"(
select nfsaidas.numtranssaida, nfsaidas.numnota
from nfsaidas
join cadcliente on cadcliente.codcli = nfsaidas.codcli
join (select CFOPNotaNegociarDentro, CFOPNotaNegociarFora from cadparametos limit 1) p
    on nfsaidas.cfop in (p.CFOPNotaNegociarDentro, p.CFOPNotaNegociarFora)
where nfsaidas.dtcancel is null
  and nfsaidas.numnota = :numnota
  and not exists (select 1
                  from nfentradas
                  where nfentradas.NumTransSaidaNfNegociar = nfsaidas.numtranssaida
                    and nfentradas.QtItens is not null)
order by nfsaidas.dtemissao desc
limit 1)";

// Reads by key a sale already picked by number or from the list. It repeats none of
// kSaleByNumber's conditions, so a cancelled or already returned sale is found here too; those
// cases are judged by kSaleTaken while typing and by saleAtSave at the save.
constexpr auto kSale = R"(
select numtranssaida, numnota
from nfsaidas
where numtranssaida = :numtranssaida)";

// The early warning while the clerk types, a plain read that locks nothing. The entry being typed
// is left out by its own number, and entries still without QtItens do not count as returns.
// Another workstation can still save a return after this answers no, which is why kSaleReturned
// asks again under the sale's lock.
constexpr auto kSaleTaken = R"(
select 1
from nfentradas
where NumTransSaidaNfNegociar = :venda
  and numtransent <> :numtransent
  and QtItens is not null)";

// The sale "a negociar" the entry returns, locked by the save that names it:
// a second workstation saving a return of the same sale waits here until the
// first save ends, and then finds the sale returned; a cancellation of the
// sale committed meanwhile is seen here.
constexpr auto kLockSale = R"(
select dtcancel
from nfsaidas
where numtranssaida = :venda
for update)";

// A locking read: it sees what another workstation committed while this one
// waited for the sale.
constexpr auto kSaleReturned = R"(
select 1
from nfentradas
where NumTransSaidaNfNegociar = :venda
  and numtransent <> :numtransent
  and QtItens is not null
lock in share mode)";

// The right read again at each save: the profile may have changed since the login.
constexpr auto kStockRight = R"(
select cadperfil.AtualEstEntMerc
from cadusuario
join cadperfil on cadperfil.codperfil = cadusuario.perfil
where cadusuario.codusur = :codusur)";

// The position in this list is what rgTipo reports. kTypeCodes, kPurchase and kReturnOfSale go by
// the same positions, so adding or moving a caption means changing them together.
const QStringList kTypes{QStringLiteral("Simples Remessa"),         QStringLiteral("Entrada Reguladora"),
                         QStringLiteral("Compra de Mercadoria"),    QStringLiteral("Retorno de Venda Negociada"),
                         QStringLiteral("Consumo Interno"),         QStringLiteral("Conhecimento de Transporte")};
// Positions 2 and 3 both store "AB": the tipo column does not tell a purchase from a return of a
// negotiated sale. Within the window m_returnOfSale makes that difference, and in the table a
// filled NumTransSaidaNfNegociar does.
const QStringList kTypeCodes{QStringLiteral("A"), QStringLiteral("B"),  QStringLiteral("AB"),
                             QStringLiteral("AB"), QStringLiteral("EC"), QStringLiteral("CT")};
// Positions in kTypes, not codes. A new entry starts at kPurchase, which agrees with the 'AB' that
// kNewEntry stores.
constexpr int kPurchase = 2;
constexpr int kReturnOfSale = 3;

// The caption is what the clerk sees and the code is what goes into EspecieDocumento. The code
// travels as the combo's item data and is found again with findData, so the order here affects
// nothing but the display.
const QList<std::pair<QString, QString>> kKinds{
    {QStringLiteral("Autorização de Carregamento de Transporte"), QStringLiteral("ACT")},
    {QStringLiteral("Bilhete de Passagem Aquaviário"), QStringLiteral("BPA")},
    {QStringLiteral("Bilhete de Passagem Ferroviário"), QStringLiteral("BPF")},
    {QStringLiteral("Bilhete de Passagem e Nota de Bagagem"), QStringLiteral("BPNB")},
    {QStringLiteral("Bilhete de Passagem Rodoviário"), QStringLiteral("BPR")},
    {QStringLiteral("Conhecimento Aéreo"), QStringLiteral("CA")},
    {QStringLiteral("Cupom Fiscal"), QStringLiteral("CF")},
    {QStringLiteral("Conhecimento de Transporte Avulso"), QStringLiteral("CTA")},
    {QStringLiteral("Conhecimento de Transporte Aquaviário de Cargas"), QStringLiteral("CTAC")},
    {QStringLiteral("Conhecimento de Transporte Ferroviário de Cargas"), QStringLiteral("CTFC")},
    {QStringLiteral("Conhecimento de Transporte Rodoviário de Cargas"), QStringLiteral("CTRC")},
    {QStringLiteral("Despacho de Transporte"), QStringLiteral("DT")},
    {QStringLiteral("Manifesto de Cargas"), QStringLiteral("MC")},
    {QStringLiteral("Mapa Resumo ECF"), QStringLiteral("MRE")},
    {QStringLiteral("Notas Fiscal - Modelo 1"), QStringLiteral("NF1")},
    {QStringLiteral("Notas Fiscal - Modelo 1A"), QStringLiteral("NF1A")},
    {QStringLiteral("Notas Fiscal  Avulsa"), QStringLiteral("NFA")},
    {QStringLiteral("Notas Fiscal  Eletrônica"), QStringLiteral("NFE")},
    {QStringLiteral("Notas Fiscal - Conta de Energia Elétrica"), QStringLiteral("NFCEE")},
    {QStringLiteral("Notas Fiscal de Produtor"), QStringLiteral("NFP")},
    {QStringLiteral("Notas Fiscal Fatura"), QStringLiteral("NFF")},
    {QStringLiteral("Notas Fiscal de Serviço de Comunicação"), QStringLiteral("NFSC")},
    {QStringLiteral("Notas Fiscal de Serviço de Transporte"), QStringLiteral("NFST")},
    {QStringLiteral("Notas Fiscal de Serviço de Telecomunicação"), QStringLiteral("NFSTC")},
    {QStringLiteral("Notas Fiscal de Venda a Consumidor"), QStringLiteral("NFVC")},
    {QStringLiteral("Order de Coleta de Cargas"), QStringLiteral("OCC")},
    {QStringLiteral("Resumo de Movimento Diário"), QStringLiteral("RMC")},
};

// The header's amounts as the document gives them.
constexpr const char *kHeaderAmounts[] = {
    "vlfrete",      "vloutras",         "vlitens",          "vlseguro",   "vldesconto", "vltotalnf",
    "bsicms",       "vlicms",           "bs_st",            "vl_st",      "VlOutrasICMS", "VlIsentasICMS",
    "bsipi",        "vlipi",            "VlIsentasIPI",     "VlOutrasIPI", "VlContStRecolher", "VlStRecolher",
    "VlAntecipadoREcolher", "vlBasePIS", "vlBaseCofins"};

const platform::Title kTituloPergunta{QStringLiteral("Perguta.")};
const platform::Title kTituloPerguntaSemPonto{QStringLiteral("Perguta")};
const platform::Title kTituloInformacao{QStringLiteral("Informação.")};

// Makes a box tied to no dataset: what is typed in it stays in the box until a handler reads it
// with typed().
QLineEdit *plainEdit(QWidget *parent, const char *name, int width = 90)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(width);
    return edit;
}

platform::DateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new platform::DateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(110);
    return edit;
}



// Trimmed, so that a box holding nothing but blanks counts as empty in the checks that follow.
QString typed(const QLineEdit *edit)
{
    return edit->text().trimmed();
}

// Digits only, within what a code or a document number column takes.
bool wholeNumber(const QString &text)
{
    // toInt gives the range and the digit check gives the form; both are needed. "3000000000" is
    // all digits but goes past 2147483647 and fails toInt, while "-5" passes toInt and is stopped
    // by its sign. An empty text fails toInt, so it is no number either.
    bool fits = false;
    text.toInt(&fits);
    return fits && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

const QString kInvalidNumber =
    QStringLiteral("Por favor, digite um valor válido para o campo de número de nota fiscal");

} // namespace

// The order matters: the bound controls take their datasets when they are made, the layout places
// controls that must already exist, and the handlers go through m_fields, filled at the end of
// createItemsPage. FormCreate comes last because it opens the datasets and sets the state of the
// controls.
TfrmEntMercadoria::TfrmEntMercadoria(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmEntMercadoria"));
    setWindowTitle(QStringLiteral("Entrada de Mercadoria"));
    createDatasets();
    createControls();
    layOut();
    connectHandlers();
    FormCreate();
}

// tblEntrada is the one dataset given an update table: what is typed in the header reaches the
// server through its Post, while lines are inserted and deleted by statements of their own. The
// others are opened to be looked at, and are given the table and key column of the rows they show.
void TfrmEntMercadoria::createDatasets()
{
    tblEntrada = dataset(QStringLiteral("tblEntrada"), text(kEntry));
    tblEntrada->setUpdateTable(QStringLiteral("nfentradas"), QStringLiteral("numtransent"));
    // The document's amounts stop at the cent; its ICMS rate is a rate as the lines' are.
    for (const char *amount : kHeaderAmounts)
        tblEntrada->setTypedNumber(QString::fromLatin1(amount), platform::TypedNumber::amount());
    tblEntrada->setTypedNumber(QStringLiteral("aliqicms"), receipt::kRateRule);
    qryItens = dataset(QStringLiteral("qryItens"), text(kLines));
    qryItens->setShownRows(QStringLiteral("nfentradasitens"), QStringLiteral("codent"));
    qryTotais = dataset(QStringLiteral("qryTotais"), text(kTotals));
    // A sum belongs to no single row, so there is no table and key to name here as for the other
    // queries.
    qryTotais->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryFornecedor = dataset(QStringLiteral("qryFornecedor"), text(kSupplier));
    qryFornecedor->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    qryCFOP = dataset(QStringLiteral("qryCFOP"), text(kCfop));
    qryCFOP->setShownRows(QStringLiteral("cadcfop"), QStringLiteral("codcfop"));
    qryParametros = ParametersRow(this);
    qryConta = dataset(QStringLiteral("qryConta"), text(kAccount));
    qryConta->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    qryEmpresa = dataset(QStringLiteral("qryEmpresa"), text(kCompany));
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));
    // Left without a statement on purpose: the column to search by depends on the TipoPesqPedido
    // parameter, so edtCodProdExit sets the text before opening it.
    qryProduto = dataset(QStringLiteral("qryProduto"));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
}

void TfrmEntMercadoria::createControls()
{
    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnSalvar = HeaderButton("btnSalvar", QStringLiteral("Salvar"), 2);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    createHeaderPage();
    createItemsPage();
}

// Builds the first page. Most boxes here are bound to fields of tblEntrada, so typing changes the
// header being edited without code in this class. cbEspecie and rgTipo are the exceptions and are
// written by their own handlers.
void TfrmEntMercadoria::createHeaderPage()
{
    edtCodFornec = boundEdit("edtCodFornec", tblEntrada, QStringLiteral("codfornec"));
    edtCodFornec->setMaximumWidth(90);
    sbProcFornec = button("sbProcFornec", QStringLiteral("Procurar"), 7);
    sbCadFornec = button("sbCadFornec", QStringLiteral("Fornecedores"));
    lblFornecedor = boundLabel("lblFornecedor", qryFornecedor, QStringLiteral("fornecedor"));
    lblFantasia = boundLabel("lblFantasia", qryFornecedor, QStringLiteral("fantasia"));
    lblCNPJ = boundLabel("lblCNPJ", qryFornecedor, QStringLiteral("cgc"));
    lblCidade = boundLabel("lblCidade", qryFornecedor, QStringLiteral("cidade"));
    lblFone = boundLabel("lblFone", qryFornecedor, QStringLiteral("tel1"));
    for (QLabel *l : {lblFornecedor, lblFantasia, lblCNPJ, lblCidade, lblFone})
        l->setMinimumWidth(280);

    edtNumNota = boundEdit("edtNumNota", tblEntrada, QStringLiteral("numnota"));
    edtSerie = boundEdit("edtSerie", tblEntrada, QStringLiteral("serie"));
    setCharCase(edtSerie, CharCase::Upper);
    edtEmissao = dateEdit(this, "edtEmissao");
    edtEntrada = dateEdit(this, "edtEntrada");
    edtEntradaUF = dateEdit(this, "edtEntradaUF");
    new platform::EditBinder(edtEmissao, tblEntrada, QStringLiteral("dtemissao"));
    new platform::EditBinder(edtEntrada, tblEntrada, QStringLiteral("dtentrada"));
    new platform::EditBinder(edtEntradaUF, tblEntrada, QStringLiteral("DtEntradaEstado"));
    edtVlFrete = boundEdit("edtVlFrete", tblEntrada, QStringLiteral("vlfrete"));
    edtVlDesp = boundEdit("edtVlDesp", tblEntrada, QStringLiteral("vloutras"));
    edtVlItens = boundEdit("edtVlItens", tblEntrada, QStringLiteral("vlitens"));
    edtVlSeguro = boundEdit("edtVlSeguro", tblEntrada, QStringLiteral("vlseguro"));
    edtVlDesconto = boundEdit("edtVlDesconto", tblEntrada, QStringLiteral("vldesconto"));
    edtVlTotal = boundEdit("edtVlTotal", tblEntrada, QStringLiteral("vltotalnf"));
    edtCFOP = boundEdit("edtCFOP", tblEntrada, QStringLiteral("cfop"));
    lblDescCFOP = boundLabel("lblDescCFOP", qryCFOP, QStringLiteral("Descricao"));
    // A CFOP's description runs to 175 letters: it breaks into lines in the
    // room its row has, and never pushes the rest of the window aside.
    lblDescCFOP->setWordWrap(true);
    lblDescCFOP->setMinimumWidth(240);
    lblDescCFOP->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    edtChaveNFe = boundEdit("edtChaveNFe", tblEntrada, QStringLiteral("ChaveNFe"));
    setCharCase(edtChaveNFe, CharCase::Upper);
    edtChaveNFe->setMinimumWidth(340);
    lblContagem = label("lblContagem", QStringLiteral("00"));
    edtNumNotaNegociar = boundEdit("edtNumNotaNegociar", tblEntrada, QStringLiteral("NumNotaNegociar"));
    for (QLineEdit *e : {edtNumNota, edtSerie, edtVlFrete, edtVlDesp, edtVlItens, edtVlSeguro, edtVlDesconto,
                         edtVlTotal, edtCFOP, edtNumNotaNegociar})
        e->setMaximumWidth(110);
    edtSerie->setMaximumWidth(50);

    rgTipoPgto = new platform::RadioGroup("rgTipoPgto", QStringLiteral("Tipo de Pagamento:"),
                                          {QStringLiteral("A vista"), QStringLiteral("A prazo")}, 2, this);
    // The list gives the stored value for each position: "A vista" stores 0 and "A prazo" 1. A new
    // entry is inserted with tipo_pgto 0, so it opens on "A vista".
    new platform::RadioGroupBinder(rgTipoPgto->group(), tblEntrada, QStringLiteral("tipo_pgto"),
                                   {QStringLiteral("0"), QStringLiteral("1")});
    rgTipoFrete = new platform::RadioGroup(
        "rgTipoFrete", QStringLiteral("Pagamento do Frete:"),
        {QStringLiteral("Por conta do Emitente"), QStringLiteral("Por conta do Destinatário")}, 1, this);
    // Position 0 stores 0 and position 1 stores 1. kNewEntry inserts tipofrete 1, so a new entry
    // opens on "Por conta do Destinatário".
    new platform::RadioGroupBinder(rgTipoFrete->group(), tblEntrada, QStringLiteral("tipofrete"),
                                   {QStringLiteral("0"), QStringLiteral("1")});
    // Not bound to the field: the choice is written by the combo's activated handler, and
    // btnNovoClick sets the display to the NFE that the new row already holds.
    cbEspecie = new QComboBox(this);
    cbEspecie->setObjectName(QStringLiteral("cbEspecie"));
    for (const auto &[caption, code] : kKinds)
        cbEspecie->addItem(caption, code);
    lblConta = boundLabel("lblConta", qryConta, QStringLiteral("descricao"));
    lblConta->setMinimumWidth(200);
    // Not bound either, since two of its positions store the same code and a stored "AB" could not
    // say which of them to show. rgTipoClick turns the position into a code and writes it.
    rgTipo = new platform::RadioGroup("rgTipo", QStringLiteral("Tipo:"), kTypes, 2, this);
}

// Builds the second page, where two kinds of box sit side by side: the note's taxes, bound to
// tblEntrada as on the first page, and the boxes of the line being typed, unbound and read when
// the line is added. It also fills m_fields and m_zeroWhenLeft, so it has to run after
// createHeaderPage, whose controls are in both lists.
void TfrmEntMercadoria::createItemsPage()
{
    edtBaseIcms = boundEdit("edtBaseIcms", tblEntrada, QStringLiteral("bsicms"));
    edtVlIcms = boundEdit("edtVlIcms", tblEntrada, QStringLiteral("vlicms"));
    edtBaseSt = boundEdit("edtBaseSt", tblEntrada, QStringLiteral("bs_st"));
    edtVlSt = boundEdit("edtVlSt", tblEntrada, QStringLiteral("vl_st"));
    edtAliqIcms = boundEdit("edtAliqIcms", tblEntrada, QStringLiteral("aliqicms"));
    edtVlOutrasIcms = boundEdit("edtVlOutrasIcms", tblEntrada, QStringLiteral("VlOutrasICMS"));
    edtVlIsentasIcms = boundEdit("edtVlIsentasIcms", tblEntrada, QStringLiteral("VlIsentasICMS"));
    edtBaseIpi = boundEdit("edtBaseIpi", tblEntrada, QStringLiteral("bsipi"));
    edtVlIpi = boundEdit("edtVlIpi", tblEntrada, QStringLiteral("vlipi"));
    edtVlIsentasIpi = boundEdit("edtVlIsentasIpi", tblEntrada, QStringLiteral("VlIsentasIPI"));
    edtVlOutrasIpi = boundEdit("edtVlOutrasIpi", tblEntrada, QStringLiteral("VlOutrasIPI"));
    chkSubstRecolher =
        boundCheck("chkSubstRecolher", QStringLiteral("Tem Substituição a Recolher"), tblEntrada,
                   QStringLiteral("SubstRecolher"));
    chkAntcipadoRecolher = boundCheck("chkAntcipadoRecolher", QStringLiteral("Tem Antecipado a Recolher"),
                                      tblEntrada, QStringLiteral("AntcipadoRecolher"));
    chkDiferencialAliq = boundCheck("chkDiferencialAliq", QStringLiteral("Tem Diferencial de Alíquota"),
                                    tblEntrada, QStringLiteral("DiferencialAliq"));
    edtVlContStRecolher = boundEdit("edtVlContStRecolher", tblEntrada, QStringLiteral("VlContStRecolher"));
    edtVlStRecolher = boundEdit("edtVlStRecolher", tblEntrada, QStringLiteral("VlStRecolher"));
    edtVlAntecipadoRecolher =
        boundEdit("edtVlAntecipadoRecolher", tblEntrada, QStringLiteral("VlAntecipadoREcolher"));
    edtVlBasePis = boundEdit("edtVlBasePis", tblEntrada, QStringLiteral("vlBasePIS"));
    edtVlBaseCofins = boundEdit("edtVlBaseCofins", tblEntrada, QStringLiteral("vlBaseCofins"));
    edtObs = boundEdit("edtObs", tblEntrada, QStringLiteral("obs"));
    for (QLineEdit *e : {edtBaseIcms, edtVlIcms, edtBaseSt, edtVlSt, edtAliqIcms, edtVlOutrasIcms, edtVlIsentasIcms,
                         edtBaseIpi, edtVlIpi, edtVlIsentasIpi, edtVlOutrasIpi, edtVlContStRecolher,
                         edtVlStRecolher, edtVlAntecipadoRecolher, edtVlBasePis, edtVlBaseCofins})
        e->setMaximumWidth(100);

    edtCodProd = plainEdit(this, "edtCodProd", 140);
    sbProcProduto = button("sbProcProduto", QStringLiteral("Procurar"), 7);
    sbCadProduto = button("sbCadProduto", QStringLiteral("Produtos"));
    lblDescProduto = label("lblDescProduto");
    lblDescProduto->setMinimumWidth(260);
    edtQt = plainEdit(this, "edtQt");
    edtPrUnit = plainEdit(this, "edtPrUnit");
    edtDesc = plainEdit(this, "edtDesc", 70);
    edtIcms = plainEdit(this, "edtIcms", 70);
    edtIpi = plainEdit(this, "edtIpi", 70);
    edtFrete = plainEdit(this, "edtFrete", 70);
    edtSubst = plainEdit(this, "edtSubst", 70);
    edtPis = plainEdit(this, "edtPis", 70);
    edtCofins = plainEdit(this, "edtCofins", 70);
    edtAntecip = plainEdit(this, "edtAntecip", 70);
    edtDifAliq = plainEdit(this, "edtDifAliq", 70);
    edtCfopItem = plainEdit(this, "edtCfopItem", 70);
    // The same list of rules governs the keys here and the check in lineFiguresTaken, so a box
    // cannot accept by typing what is judged by another rule later.
    for (const auto &[edit, rule] : lineRules())
        decimalField(edit, rule);
    platform::onKeyPress(edtCfopItem, [this](QChar &key) { DigitKeyFilter(key, edtCfopItem->text()); });
    // Digits only, as the columns take; the editing keys (a paste among them) pass.
    for (QLineEdit *code : {edtCodFornec, edtNumNota}) {
        platform::onKeyPress(code, [](QChar &key) {
            if (key.unicode() >= 32)
                DigitKeyFilter(key, {});
        });
    }
    // The position is stored as it is in the line's TipoRecolhimento, from 0 for "Não há" to 3 for
    // "Diferencial de Alíquota". Reordering the captions would change the meaning of lines already
    // stored.
    RadioGroup2 = new platform::RadioGroup(
        "RadioGroup2", QStringLiteral("Tipo de Recolhimento:"),
        {QStringLiteral("Não há"), QStringLiteral("Substiruição Tributária"), QStringLiteral("Antecipado"),
         QStringLiteral("Diferencial de Alíquota")},
        2, this);
    // The stored TipoSubstituicao is one more than the position: 1 for "Agregação", 2 for "Pauta
    // Fiscal" (RadioGroup3Click).
    RadioGroup3 = new platform::RadioGroup("RadioGroup3", QStringLiteral("Tipo de Recolhimento:"),
                                           {QStringLiteral("Agregação"), QStringLiteral("Pauta Fiscal")}, 1, this);
    btnAdicionaItem = button("btnAdicionaItem", QStringLiteral("Adiciona Item"), 0);

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // "codigo" is the computed column of kLines: it shows the bar code, the manufacturer's code or
    // the internal code, following the same parameter that edtCodProdExit looks products up by.
    DBGrid1->setDataset(qryItens, {gridColumn(QStringLiteral("codigo"), QStringLiteral("Código"), 100),
                                   gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 260),
                                   gridColumn(QStringLiteral("und"), QStringLiteral("UND"), 40),
                                   gridColumn(QStringLiteral("qtent"), QStringLiteral("Qtde."), 70,
                                              QStringLiteral(",0.000#")),
                                   gridColumn(QStringLiteral("prcompra"), QStringLiteral("Vlr. Unit."), 80,
                                              QStringLiteral(",0.00########")),
                                   gridColumn(QStringLiteral("aliqdesc"), QStringLiteral("Desc. %"), 60),
                                   gridColumn(QStringLiteral("aliqicms"), QStringLiteral("ICMS %"), 60),
                                   gridColumn(QStringLiteral("aliqipi"), QStringLiteral("IPI %"), 60),
                                   gridColumn(QStringLiteral("vltotalnf"), QStringLiteral("Vlr. Total"), 90,
                                              QStringLiteral(",0.00"))});
    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Excluiritemdanotafiscal1 = PopupMenu1->addAction(QStringLiteral("Excluir item da nota fiscal"));
    Excluiritemdanotafiscal1->setObjectName(QStringLiteral("Excluiritemdanotafiscal1"));
    // With this policy Qt does not open a menu by itself but emits customContextMenuRequested,
    // which lets connectHandlers decide whether PopupMenu1 may show.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    lblTotalItens = boundLabel("lblTotalItens", qryTotais, QStringLiteral("vlitens"));
    lblTotalNota = boundLabel("lblTotalNota", qryTotais, QStringLiteral("vltotalnf"));
    lblDescontos = boundLabel("lblDescontos", qryTotais, QStringLiteral("vldesconto"));
    for (QLabel *l : {lblTotalItens, lblTotalNota, lblDescontos}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(110);
    }

    // The controls setOpen switches on and off with the entry. edtNumNotaNegociar is left out
    // because it opens just for the return of a sale, and btnAdicionaItem because it waits for a
    // product. The two buttons to the registration windows are out as well, so they stay usable
    // with no entry open. A new input control has to be added here, or it will take typing while
    // no entry is open.
    m_fields = {edtCodFornec, sbProcFornec, edtNumNota, edtSerie, edtEmissao, edtEntrada, edtEntradaUF,
                edtVlFrete, edtVlDesp, edtVlItens, edtVlSeguro, edtVlDesconto, edtVlTotal, edtCFOP, edtChaveNFe,
                rgTipoPgto, rgTipoFrete, cbEspecie, rgTipo, edtBaseIcms, edtVlIcms, edtBaseSt, edtVlSt,
                edtAliqIcms, edtVlOutrasIcms, edtVlIsentasIcms, edtBaseIpi, edtVlIpi, edtVlIsentasIpi,
                edtVlOutrasIpi, chkSubstRecolher, chkAntcipadoRecolher, chkDiferencialAliq, edtVlContStRecolher,
                edtVlStRecolher, edtVlAntecipadoRecolher, edtVlBasePis, edtVlBaseCofins, edtObs, edtCodProd,
                sbProcProduto, edtQt, edtPrUnit, edtDesc, edtIcms, edtIpi, edtFrete, edtSubst, edtPis,
                edtCofins, edtAntecip, edtDifAliq, edtCfopItem, RadioGroup2, RadioGroup3};
    // Boxes where an empty text becomes "0" when the clerk leaves them.
    m_zeroWhenLeft = {edtVlFrete, edtVlDesp, edtVlItens, edtVlSeguro, edtVlDesconto, edtVlTotal, edtBaseSt,
                      edtVlSt, edtBaseIcms, edtQt, edtPrUnit, edtDesc, edtIcms, edtIpi, edtFrete, edtSubst,
                      edtPis, edtCofins, edtAntecip, edtDifAliq};
}

// Arranges controls already made. PageControl1 is the exception: the layout builds it from the
// Tabs item, under the object name given there.
void TfrmEntMercadoria::layOut()
{
    setClientSize(1100, 700);
    LayOutHeaderButtons({btnNovo, btnSalvar, btnCancelar, btnSair});
    using namespace layout;

    const Item supplier = Group{
        QStringLiteral("Dados do Fornecedor:"),
        Form{{u"Razão Social:", lblFornecedor}, {u"Nome Fantasia:", lblFantasia}, {u"CNPJ:", lblCNPJ},
             {u"Cidade:", lblCidade}, {u"Telefone:", lblFone}}};
    const Item document = Form{
        {u"Código Fornecedor", HBox{edtCodFornec, sbProcFornec, sbCadFornec, Stretch{}}},
        {u"Documento/NF", edtNumNota, u"Série:", edtSerie},
        {u"Emissão", edtEmissao, u"Entrada", edtEntrada},
        {u"Dt. Entrada UF:", edtEntradaUF},
        {u"Frete:", edtVlFrete, u"Outras Despesas:", edtVlDesp},
        {u"Valor dos Itens:", edtVlItens, u"Seguro:", edtVlSeguro},
        {u"Desconto:", edtVlDesconto, u"Total da Nota:", edtVlTotal},
        {u"CFOP:", HBox{edtCFOP, lblDescCFOP}},
        {u"Chave NFe:", HBox{edtChaveNFe, new QLabel(QStringLiteral("Contagem dos Dígitos:"), this), lblContagem,
                             Stretch{}}},
        {u"Nº Nota Negociar:", edtNumNotaNegociar},
        {u"Espécie do Documento:", cbEspecie},
        {u"Plano de Contas", lblConta},
    };
    const Item headerPage = HBox{
        document,
        VBox{supplier, rgTipo, rgTipoPgto, rgTipoFrete, Stretch{}},
    };

    const Item icms = Group{QStringLiteral("ICMS"),
                            Form{{u"Base ICMS:", edtBaseIcms, u"Alíquota:", edtAliqIcms},
                                 {u"Valor ICMS:", edtVlIcms, u"Base ST:", edtBaseSt},
                                 {u"Valor ST:", edtVlSt, u"Outras:", edtVlOutrasIcms},
                                 {u"Isentas:", edtVlIsentasIcms}}};
    const Item ipi = Group{QStringLiteral("IPI"), Form{{u"Base IPI:", edtBaseIpi, u"Valor IPI:", edtVlIpi},
                                        {u"Isentas:", edtVlIsentasIpi, u"Outras:", edtVlOutrasIpi}}};
    const Item taxesToPay = Form{
        {chkSubstRecolher, u"Vl. Contábil ST:", edtVlContStRecolher},
        {chkAntcipadoRecolher, u"ST a Recolher:", edtVlStRecolher},
        {chkDiferencialAliq, u"Antecipado a Recolher:", edtVlAntecipadoRecolher},
        {u"Base PIS:", edtVlBasePis, u"Base COFINS:", edtVlBaseCofins},
        {u"Observação:", edtObs},
    };
    const Item line = VBox{
        HBox{VBox{u"Produto", HBox{edtCodProd, sbProcProduto, sbCadProduto}}, VBox{u"Descrição", lblDescProduto},
             Stretch{}},
        HBox{VBox{u"Qtde.", edtQt}, VBox{u"Vlr. Unit.", edtPrUnit}, VBox{u"Desc. %", edtDesc},
             VBox{u"ICMS %", edtIcms}, VBox{u"IPI %", edtIpi}, VBox{u"Frete %", edtFrete},
             VBox{u"Subst. %", edtSubst}, VBox{u"PIS %", edtPis}, VBox{u"COFINS %", edtCofins},
             VBox{u"Antecip. %", edtAntecip}, VBox{u"Dif. Alíq. %", edtDifAliq}, VBox{u"CFOP", edtCfopItem},
             Stretch{}},
        HBox{RadioGroup2, RadioGroup3, Stretch{}, btnAdicionaItem},
    };
    const Item totals = HBox{Stretch{}, u"Total dos Itens:", lblTotalItens, u"Descontos:", lblDescontos,
                             u"Total da Nota:", lblTotalNota};
    const Item itemsPage = VBox{HBox{icms, ipi, taxesToPay, Stretch{}}, line, Item(DBGrid1), totals};

    VBox{Tabs{"PageControl1", {{QStringLiteral("Dados do Fornecedor"), headerPage},
                               {QStringLiteral("Itens"), itemsPage}}}}
        .attachTo(Panel2);
    // The tab widget comes into being with attachTo, so it can be looked up by name just from here
    // on. The name must stay the same as in the Tabs item, or the pointer is null when FormCreate
    // uses it.
    PageControl1 = findChild<QTabWidget *>(QStringLiteral("PageControl1"));
}

// Ties controls to handlers. Most handlers set focus, open windows or touch the server, and the
// ones connected directly to signals here run inside platform::guarded, except those that merely
// show the menu or the key's length.
void TfrmEntMercadoria::connectHandlers()
{
    onClick(btnNovo, &TfrmEntMercadoria::btnNovoClick);
    onClick(btnSalvar, &TfrmEntMercadoria::btnSalvarClick);
    onClick(btnCancelar, &TfrmEntMercadoria::btnCancelarClick);
    onClick(btnSair, &TfrmEntMercadoria::btnSairClick);
    onClick(sbProcFornec, &TfrmEntMercadoria::sbProcFornecClick);
    onClick(sbProcProduto, &TfrmEntMercadoria::sbProcProdutoClick);
    onClick(btnAdicionaItem, &TfrmEntMercadoria::btnAdicionaItemClick);
    // The registration windows are opened by an action of the main window. Without a main window
    // there is no action to bind, so the two buttons are disabled instead of doing nothing when
    // clicked.
    if (frmPincipal) {
        frmPincipal->Action1->bind(sbCadFornec, QStringLiteral("CadForncedor"));
        frmPincipal->Action1->bind(sbCadProduto, QStringLiteral("CadProduto"));
    } else {
        sbCadFornec->setEnabled(false);
        sbCadProduto->setEnabled(false);
    }
    connect(Excluiritemdanotafiscal1, &QAction::triggered, this,
            [this] { platform::guarded([this] { Excluiritemdanotafiscal1Click(); }); });
    // The menu shows just over an open entry with at least one line, since its single command
    // deletes the current one. For a scrolling widget Qt gives the position in the viewport's
    // coordinates, hence the mapping through viewport() and not through the grid itself.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (qryItens->Active() && !qryItens->IsEmpty() && !Closed())
            PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    // Takes the handler as a member pointer so that the three groups share one connection pattern.
    // The lambda copies the pointer and does not refer to guardedClick's arguments, which are gone
    // when the signal arrives.
    const auto guardedClick = [this](platform::RadioGroup *group, void (TfrmEntMercadoria::*handler)()) {
        connect(group, &platform::RadioGroup::itemClicked, this,
                [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); });
    };
    guardedClick(rgTipo, &TfrmEntMercadoria::rgTipoClick);
    guardedClick(RadioGroup2, &TfrmEntMercadoria::RadioGroup2Click);
    guardedClick(RadioGroup3, &TfrmEntMercadoria::RadioGroup3Click);
    // activated comes from the clerk's choice and not from setCurrentIndex, so btnNovoClick can
    // set the combo without writing the field. The test for editing keeps a choice from being
    // written when no header is in edit.
    connect(cbEspecie, &QComboBox::activated, this, [this](int index) {
        platform::guarded([this, index] {
            if (tblEntrada->Active() && tblEntrada->Editing())
                tblEntrada->FieldByName(QStringLiteral("EspecieDocumento")).setValue(cbEspecie->itemData(index));
        });
    });
    // Shows how many characters the key has, padded to two places: an empty key gives "00", 7
    // characters "07", a complete NF-e key "44". It follows textChanged, so a key put there by the
    // binder or pasted is counted as well as a typed one.
    connect(edtChaveNFe, &QLineEdit::textChanged, this, [this](const QString &key) {
        lblContagem->setText(QStringLiteral("%1").arg(key.size(), 2, 10, QLatin1Char('0')));
    });

    auto *steps = new FieldSteps(this);
    // m_fields also holds buttons, groups, checks and a combo; the cast picks out the line edits,
    // the ones to be painted. edtNumNotaNegociar is not in the list and is added by hand below.
    for (QWidget *w : std::as_const(m_fields)) {
        if (qobject_cast<QLineEdit *>(w))
            steps->paint(w);
    }
    steps->paint(edtNumNotaNegociar);
    for (QLineEdit *e : std::as_const(m_zeroWhenLeft)) {
        steps->onExit(e, [e] {
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0"));
        });
    }
    steps->onExit(edtCodFornec, [this] { edtCodFornecExit(); });
    steps->onExit(edtNumNota, [this] { edtNumNotaExit(); });
    steps->onExit(edtSerie, [this] { edtSerieExit(); });
    steps->onExit(edtEmissao, [this] { edtEmissaoExit(); });
    steps->onExit(edtCFOP, [this] { edtCFOPExit(); });
    steps->onExit(edtCfopItem, [this] { edtCfopItemExit(); });
    steps->onExit(edtBaseIcms, [this] { edtIcmsHeaderExit(); });
    steps->onExit(edtAliqIcms, [this] { edtIcmsHeaderExit(); });
    steps->onExit(edtNumNotaNegociar, [this] { edtNumNotaNegociarExit(); });
    steps->onExit(edtCodProd, [this] { edtCodProdExit(); });
    // Leaving the discount box opens the add button again, as finding a product does.
    // btnAdicionaItemClick still checks the product itself, so an enabled button does not mean
    // there is one.
    steps->onExit(edtDesc, [this] { btnAdicionaItem->setEnabled(!Closed()); });
    // The last rate of the line hands the focus to the add button, so a line can be typed and
    // added from the keyboard. A disabled button cannot take the focus, hence the test.
    steps->onExit(edtDifAliq, [this] {
        if (btnAdicionaItem->isEnabled())
            btnAdicionaItem->setFocus();
    });
}

// The parameters come first, because the account to show is one of their columns. tblEntrada is
// opened on entry 0, so the window starts with no row and setOpen(false) leaves "Novo" and "Sair"
// as the buttons to go on with.
void TfrmEntMercadoria::FormCreate()
{
    reopenParameters();
    reopen(qryConta, {{"codconta", qryParametros->FieldByName(QStringLiteral("contcompramercadoria")).value()}});
    reopen(tblEntrada, {{"numtransent", 0}});
    FormatMoneyFields();
    PageControl1->setCurrentIndex(0);
    setOpen(false);
}

// ---------------------------------------------------------------- states

void TfrmEntMercadoria::setOpen(bool open)
{
    // "Novo" and "Sair" are enabled exactly when "Cancelar" and "Salvar" are not, so with these
    // buttons an open entry has to be saved or cancelled before another is started or the window
    // is left.
    for (QWidget *w : std::as_const(m_fields))
        w->setEnabled(open);
    // Off in both states. The number of the sale is opened by chooseReturnOfSale, and the add
    // button once a product is found or the discount box is left.
    edtNumNotaNegociar->setEnabled(false);
    btnAdicionaItem->setEnabled(false);
    btnNovo->setEnabled(!open);
    btnSair->setEnabled(!open);
    btnCancelar->setEnabled(open);
    btnSalvar->setEnabled(open);
}

// Puts the window at rest. Callers set m_fechada to "S" and reopen tblEntrada beforehand, so that
// the Post below normally finds no edit pending. Callers that drop an entry must have cancelled
// the edit, or this would try to write a row that is no longer there.
void TfrmEntMercadoria::closeEntry()
{
    setOpen(false);
    if (tblEntrada->Editing())
        tblEntrada->Post();
    for (platform::Query *q : {qryTotais, qryFornecedor, qryItens, qryProduto})
        q->Close();
    lblDescProduto->clear();
}

// Closes and opens again instead of trusting the row in memory, since the parameters may be
// changed at another workstation while this window stays open. Called before the steps that decide
// by them: a new entry, a return of sale, a product lookup and the adding of a line.
void TfrmEntMercadoria::reopenParameters()
{
    qryParametros->Close();
    qryParametros->Open();
}

// Reads the row already loaded; call reopenParameters first where a fresh value matters.
QString TfrmEntMercadoria::parameter(const char *column) const
{
    return qryParametros->FieldByName(QString::fromLatin1(column)).AsString().trimmed();
}

// Reads the company's regime anew on each call and compares it as text. For "7" and "8" the lines
// take no ICMS, PIS or COFINS rate: btnNovoClick disables the three boxes and btnAdicionaItemClick
// sends "0" for them whatever they hold.
bool TfrmEntMercadoria::regimeWithoutCredits()
{
    qryEmpresa->Close();
    qryEmpresa->Open();
    const QString regime = qryEmpresa->FieldByName(QStringLiteral("regrecolhimento")).AsString().trimmed();
    return regime == u"7" || regime == u"8";
}

// The parameter is put in upper case because kLines compares it with upper-case names; any other
// value shows the internal code. The lines come in the order of codent, so Last() leaves the
// cursor on the line stored last, the one just added.
void TfrmEntMercadoria::refreshLines()
{
    reopen(qryItens, {{"tipopesq", parameter("TipoPesqPedido").toUpper()}, {"numtransent", m_numtransent}});
    qryItens->Last();
}

void TfrmEntMercadoria::refreshTotals()
{
    reopen(qryTotais, {{"numtransent", m_numtransent}});
}

void TfrmEntMercadoria::fillUntypedTotals()
{
    refreshTotals();
    for (const char *column : {"vlitens", "vltotalnf"}) {
        platform::Field &typed = tblEntrada->FieldByName(QString::fromLatin1(column));
        if (typed.IsNull())
            typed.setValue(qryTotais->FieldByName(QString::fromLatin1(column)).value());
    }
}

// ---------------------------------------------------------------- commands

void TfrmEntMercadoria::btnNovoClick()
{
    // Both are read again here, because the account of the parameters is stored in the new row and
    // may have been registered since the window opened.
    reopenParameters();
    reopen(qryConta, {{"codconta", qryParametros->FieldByName(QStringLiteral("contcompramercadoria")).value()}});
    // Without the account there is nothing to put in codconta. The window closes before any row is
    // inserted, so no entry is left behind.
    if (qryConta->IsEmpty()) {
        platform::ShowError(this,
                            QStringLiteral("Não está cadastrada uma conta para o campo \"COMPRA DE MERCADORIAS\" no "
                                           "cadastro de parâmetro, por favor, entre em contato com o responsável "
                                           "da empresa por esse tipo de cadastro."),
                            platform::titles::Atencao);
        close();
        return;
    }
    // Clears what the previous entry left in the members. A sale or product remembered from it
    // would otherwise count for this one: m_vendaNegociar is tested in edtNumNotaNegociarExit and
    // m_codprod when a line is added.
    m_fechada = QStringLiteral("N");
    m_numnota.clear();
    m_numtransent = 0;
    m_codfornec.clear();
    m_codprod = 0;
    m_vendaNegociar = QVariant();
    m_returnOfSale = false;
    // The header is stored at once, dated by the server's clock as its lines are;
    // the clerk may still change the entry dates it shows.
    const QDate today = platform::ServerClock::today();
    // The values go by position to the question marks of kNewEntry: both entry dates, the account,
    // the user's code and login, then the workstation. The key the server gives is kept, as the
    // lines, the totals, the lock and the save all go by it.
    m_numtransent = platform::Connection::defaultConnection()
                        ->execute(text(kNewEntry), {today, today, qryConta->FieldByName(QStringLiteral("codconta")).value(),
                                                    CurrentUserCode.toInt(), CurrentLogin, CurrentWorkstation()})
                        .lastInsertId()
                        .toLongLong();
    // Reads the stored row back, so the controls show the defaults the insert gave. It stays in
    // edit from here until the entry is saved or cancelled, apart from the Post and Edit pair of
    // writeType.
    reopen(tblEntrada, {{"numtransent", m_numtransent}});
    tblEntrada->Edit();
    cbEspecie->setCurrentIndex(cbEspecie->findData(QStringLiteral("NFE")));
    qryFornecedor->Close();
    qryCFOP->Close();

    PageControl1->setCurrentIndex(0);
    setOpen(true);
    m_typing = true;
    rgTipo->setItemIndex(kPurchase);
    RadioGroup2->setItemIndex(0);
    RadioGroup3->setItemIndex(0);
    m_typing = false;
    // The values that match the positions set just above: 0 for the first choice of RadioGroup2, 1
    // for the first of RadioGroup3. They are what the lines store, so they have to be reset along
    // with the groups.
    m_recolhimento = 0;
    m_substituicao = 1;
    refreshTotals();
    refreshLines();

    for (QLineEdit *e : {edtQt, edtPrUnit, edtDesc, edtIcms, edtIpi, edtFrete, edtSubst, edtPis, edtCofins,
                         edtAntecip, edtDifAliq})
        e->setText(QStringLiteral("0"));
    edtCodProd->clear();
    edtCfopItem->clear();
    edtNumNota->setStyleSheet({});
    // Has to come after setOpen(true), which enables all of m_fields, these three among them. In
    // the other order the boxes of a company without credits would be open again.
    const bool noCredits = regimeWithoutCredits();
    for (QLineEdit *e : {edtPis, edtCofins, edtIcms}) {
        e->setEnabled(!noCredits);
        if (noCredits)
            e->setText(QStringLiteral("0"));
    }
    edtCodFornec->setFocus();
}

// Saves in three stages: checks and questions with nothing locked, then one transaction for the
// header, the lines' count and the stock, then the messages. The dialogs stay out of the
// transaction, so no lock is held while the clerk reads them.
void TfrmEntMercadoria::btnSalvarClick()
{
    // A figure typed in the line's boxes that its rule refuses (a discount
    // past the whole price) is told before the note is saved, not dropped.
    if (!lineFiguresTaken() || discountRefused())
        return;
    if (!platform::Ask(this, QStringLiteral("Tem certeza de que quer salvar essa nota de entrada?"), kTituloPergunta))
        return;
    // The count of lines marks the entry saved: set only once the save is
    // confirmed, so that a later write of the header does not mark it early.
    tblEntrada->FieldByName(QStringLiteral("QtItens")).setValue(qryItens->Active() ? qryItens->RecordCount() : 0);
    m_fechada = QStringLiteral("S");
    // Without the right the question about the stock is not asked and update stays false: the
    // entry is still saved, and the last message reminds the clerk that the stock is left to be
    // updated.
    const bool right = stockRight();
    const bool update = right
                        && platform::Ask(this, QStringLiteral("Deseja e atualizar o estoque?"),
                                         kTituloPerguntaSemPonto);
    // Until the save is kept the entry stays open, its lines and fields
    // still taking what is typed: a save the server refuses is tried again.
    auto stillOpen = qScopeGuard([this] { m_fechada = QStringLiteral("N"); });
    // Run again whole when another workstation's transaction took its place:
    // the header goes back to being edited with what was typed, and is
    // posted again.
    bool returnedElsewhere = false;
    // Both flags live outside the lambda, because the reason for a refusal is needed after the
    // transaction has ended. Each run sets them again, so when the work is repeated the last run's
    // answer is the one that counts.
    bool saleCancelled = false;
    const std::optional<receipt::Saved> kept =
        platform::retryOnConflict(nullptr, [&]() -> std::optional<receipt::Saved> {
            platform::Transaction transaction;
            // The goods of one sale "a negociar" come back once: a sale
            // another entry returned since it was typed here is refused; so
            // is a sale cancelled meanwhile, whose goods never left.
            const SaleAtSave sale = m_returnOfSale ? saleAtSave() : SaleAtSave::Free;
            returnedElsewhere = sale == SaleAtSave::Returned;
            saleCancelled = sale == SaleAtSave::Cancelled;
            if (sale != SaleAtSave::Free)
                return std::nullopt;
            // The items' and the note's values the clerk left empty are the
            // lines' totals the "Itens" page shows; typed ones stay as typed.
            fillUntypedTotals();
            // A field holding what its column refuses keeps the entry open.
            if (!tblEntrada->Post())
                return std::nullopt;
            // Runs in the same transaction as the header's Post, so the header and what
            // receipt::save writes are kept together or not at all. The returns above leave
            // without a commit, and nothing of that run is kept.
            const receipt::Saved done =
                receipt::save({.numtransent = m_numtransent, .updateStock = update, .returnOfSale = m_returnOfSale});
            transaction.commit();
            return done;
        });
    // No result has three causes: the sale was returned elsewhere, the sale was cancelled, or the
    // header's Post did not go through. The first two are told here; in the third the entry just
    // stays open for the field to be corrected.
    if (!kept) {
        if (returnedElsewhere) {
            // The guard is dismissed and the flag set by hand before the question, because the
            // answer may close the entry. If the clerk chooses not to pick another sale,
            // cancelEntry sets m_fechada to "S"; a guard still armed would put it back to "N" on
            // the way out and leave a closed entry marked as open.
            stillOpen.dismiss();
            m_fechada = QStringLiteral("N");
            saleAlreadyReturned();
        } else if (saleCancelled) {
            // Not saved: no count of lines marks it so.
            if (tblEntrada->Editing())
                tblEntrada->FieldByName(QStringLiteral("QtItens")).setValue(QVariant());
            platform::Warn(this, QStringLiteral("A nota a negociar informada foi cancelada em outra estação. Nada foi "
                                                "gravado: informe outra nota a negociar ou cancele a entrada."),
                           platform::titles::Atencao);
            // The sale's number is opened again and focused, so that another one can be given. The
            // entry itself stays as typed, as the guard sets m_fechada back to "N" on return.
            edtNumNotaNegociar->setEnabled(true);
            edtNumNotaNegociar->setFocus();
        }
        return;
    }
    // From here on the save is committed, so m_fechada keeps its "S".
    stillOpen.dismiss();
    const receipt::Saved saved = *kept;
    // Tells what became of the stock. The message of success is for an update that was asked for
    // and met neither of the first two outcomes; a save without an update says nothing here.
    if (saved.stock == receipt::Outcome::NoEntry) {
        platform::Warn(this, QStringLiteral("Esta nota de entrada não existe mais: foi cancelada em outra estação."),
                       platform::titles::Atencao);
    } else if (saved.stock == receipt::Outcome::AlreadyUpdated) {
        platform::Warn(this, QStringLiteral("O estoque desta nota de entrada já foi atualizado em outra estação."),
                       platform::titles::Atencao);
    } else if (update) {
        platform::Inform(this,
                         QStringLiteral("A esta nota está salva com sucesso e seu estoque atualizado, não esqueça "
                                        "de verificar os custos desses produtos na planilha de custos do sistema"),
                         kTituloInformacao);
    }
    if (saved.stock == receipt::Outcome::Updated)
        rgTipo->setEnabled(false);
    // Shows the entry as the server now has it, with what the save wrote. The fresh row is not in
    // edit, so closeEntry has nothing to post over it.
    tblEntrada->Close();
    reopen(tblEntrada, {{"numtransent", m_numtransent}});
    closeEntry();
    if (!right)
        platform::Inform(this,
                         QStringLiteral("A esta nota está salva com sucesso. Não esqueça de atualizar o seu estoque "
                                        "depois de verificar os custos desses produtos na planilha de custos do "
                                        "sistema."),
                         kTituloInformacao);
}

// The note's discount comes off its items: one larger than them is a note
// of less than nothing, refused where it was typed, with nothing saved.
bool TfrmEntMercadoria::discountRefused()
{
    // With no header row there is no discount to judge.
    if (!tblEntrada->Active() || tblEntrada->IsEmpty())
        return false;
    const platform::Field &typed = tblEntrada->FieldByName(QStringLiteral("vlitens"));
    // The sum of the lines stands in for an empty vlitens, as fillUntypedTotals will do at the
    // save, so it has to be current before the comparison.
    refreshTotals();
    using platform::Money;
    // A typed value of the items wins over the sum of the lines. With vlitens empty, lines of
    // 100.00 and a discount of 120.00, the save is refused; a discount of exactly 100.00 passes,
    // since the test is "greater than".
    const Money items = typed.IsNull() ? qryTotais->FieldByName(QStringLiteral("vlitens")).AsMoney() : typed.AsMoney();
    const Money discount = tblEntrada->FieldByName(QStringLiteral("vldesconto")).AsMoney();
    if (discount <= items)
        return false;
    platform::Warn(this,
                   QStringLiteral("O desconto de %1 em \"Desconto:\" é maior que o valor dos itens da nota, %2: "
                                  "informe um desconto de até %2. Nada foi gravado.")
                       .arg(platform::FormatFloat(QStringLiteral("##,##0.00"), discount),
                            platform::FormatFloat(QStringLiteral("##,##0.00"), items)),
                   platform::titles::Atencao);
    // The discount box is on the first page, and the clerk may be on "Itens": the page has to be
    // shown before its box can usefully take the focus.
    PageControl1->setCurrentIndex(0);
    edtVlDesconto->setFocus();
    return true;
}

// Asked from the server at each save and not remembered. Any value other than "S", after trimming,
// means no right.
bool TfrmEntMercadoria::stockRight()
{
    return platform::sql::value(kStockRight, {{"codusur", CurrentUserCode.toInt()}}).toString().trimmed()
           == u"S";
}

void TfrmEntMercadoria::btnCancelarClick()
{
    cancelEntry(true);
}

// Gives up the entry being typed. With ask true the clerk confirms first, and a "no" leaves
// everything as it was. receipt::dropTyped decides whether the entry may go: when its stock was
// already updated it is told and stays open, and with any other answer the window is closed on it.
void TfrmEntMercadoria::cancelEntry(bool ask)
{
    if (ask && !platform::Ask(this, QStringLiteral("Tem certeza que quer cancelar a entrada?"),
                              platform::titles::AtencaoExclamacao))
        return;
    if (receipt::dropTyped(m_numtransent) == receipt::Typing::StockUpdated) {
        refuseUpdated();
        return;
    }
    m_fechada = QStringLiteral("S");
    // The edit is thrown away before closeEntry, which posts whatever is still in edit. Reopening
    // on entry 0 then empties the bound controls.
    if (tblEntrada->Editing())
        tblEntrada->Cancel();
    reopen(tblEntrada, {{"numtransent", 0}});
    closeEntry();
}

// Whether the entry may still take or lose lines; told and false when it may
// not. An entry cancelled elsewhere is closed here.
bool TfrmEntMercadoria::entryStillOpen(receipt::Typing state)
{
    // The entry stays open in this case: its lines are fixed, but the header can still be saved,
    // as the message says.
    if (state == receipt::Typing::StockUpdated) {
        refuseUpdated();
        return false;
    }
    if (state == receipt::Typing::Gone) {
        platform::Warn(this, QStringLiteral("Esta nota de entrada não existe mais: foi cancelada em outra estação."),
                       platform::titles::Atencao);
        // The same closing steps as in cancelEntry, without a question and without dropTyped,
        // since the row is already gone. The edit is cancelled and not posted for the same reason.
        m_fechada = QStringLiteral("S");
        if (tblEntrada->Editing())
            tblEntrada->Cancel();
        reopen(tblEntrada, {{"numtransent", 0}});
        closeEntry();
        return false;
    }
    return true;
}

// Tells and changes nothing. Shared by cancelEntry and entryStillOpen, so its text covers adding,
// deleting and cancelling.
void TfrmEntMercadoria::refuseUpdated()
{
    platform::Warn(this,
                   QStringLiteral("O estoque desta nota de entrada já foi atualizado em outra estação: seus itens "
                                  "não podem mais ser incluídos ou excluídos, nem a entrada cancelada por aqui. "
                                  "Salve a nota; para desfazê-la, use o Cancelamento de Nota de Entrada."),
                   platform::titles::Atencao);
}

// The button is enabled just while no entry is open (setOpen), so there is no typing to ask about
// here.
void TfrmEntMercadoria::btnSairClick()
{
    tblEntrada->Close();
    close();
}

void TfrmEntMercadoria::sbProcFornecClick()
{
    // The exit handler is handed to the search, so that a supplier picked from the list goes
    // through the same lookup as one typed in the box.
    openSearch(windows::TfrmProcuraFornecedorNota, edtCodFornec, [this] { edtCodFornecExit(); });
}

void TfrmEntMercadoria::sbProcProdutoClick()
{
    openSearch(windows::TfrmProduraProdutosNF, edtCodProd, [this] { edtCodProdExit(); });
}

// ---------------------------------------------------------------- header fields

void TfrmEntMercadoria::loadSupplier(const QVariant &codfornec)
{
    reopen(qryFornecedor, {{"codfornec", codfornec}});
}

void TfrmEntMercadoria::edtCodFornecExit()
{
    if (Closed())
        return;
    // An empty box is looked up as 0, and a pasted text that is no number becomes 0 in toLongLong
    // as well. When no supplier has that code, the search opens. m_codfornec changes only after a
    // supplier is found.
    QString code = typed(edtCodFornec);
    if (code.isEmpty())
        code = QStringLiteral("0");
    loadSupplier(code.toLongLong());
    if (qryFornecedor->IsEmpty()) {
        sbProcFornecClick();
        return;
    }
    m_codfornec = code;
}

void TfrmEntMercadoria::edtNumNotaExit()
{
    if (Closed())
        return;
    const QString number = typed(edtNumNota);
    // An empty number or a plain "0" is told and the focus goes back to the box, leaving m_numnota
    // as it was.
    if (number.isEmpty() || number == u"0") {
        platform::ShowError(this, kInvalidNumber, platform::titles::AtencaoExclamacao);
        edtNumNota->setFocus();
        return;
    }
    // A pasted text that is no number: its field has told the clerk, and
    // it is not taken as the document's number.
    if (!wholeNumber(number))
        return;
    // The entry is put in the name of whoever gives its number, and m_numnota keeps the number for
    // the lines to copy. The supplier's box is closed from here on.
    tblEntrada->FieldByName(QStringLiteral("codusurent")).setValue(CurrentUserCode.toInt());
    tblEntrada->FieldByName(QStringLiteral("usurent")).setValue(CurrentLogin);
    edtCodFornec->setEnabled(false);
    m_numnota = number;
}

void TfrmEntMercadoria::edtSerieExit()
{
    if (!Closed())
        receipt::seriesLeft(this, edtSerie);
}

void TfrmEntMercadoria::edtEmissaoExit()
{
    if (!Closed())
        receipt::issueDateLeft(this, edtEmissao);
}

void TfrmEntMercadoria::edtCFOPExit()
{
    if (Closed())
        return;
    QString cfop = typed(edtCFOP);
    if (cfop.isEmpty())
        cfop = QStringLiteral("0");
    // Opening the query also shows the description beside the box, through lblDescCFOP, and leaves
    // the row that edtCfopItemExit offers to the lines. An empty box is looked up as "0".
    reopen(qryCFOP, {{"cfop", cfop}});
    if (!qryCFOP->IsEmpty())
        return;
    if (platform::Ask(this, QStringLiteral("Este CFOP não foi encontrado em nossos registros. Deseja pesquisá-lo em "
                                           "uma lista?"),
                      platform::titles::Atencao))
        openSearch(windows::TfrmProcuraCFOP, edtCFOP, [this] { edtCFOPExit(); });
    edtCfopItem->setText(typed(edtCFOP));
}

void TfrmEntMercadoria::edtCfopItemExit()
{
    // A line without a CFOP takes the header's, but just when the header's was found; one typed
    // for the line is kept.
    if (typed(edtCfopItem).isEmpty() && qryCFOP->Active() && !qryCFOP->IsEmpty())
        edtCfopItem->setText(qryCFOP->FieldByName(QStringLiteral("cfop")).AsString());
}

void TfrmEntMercadoria::edtIcmsHeaderExit()
{
    // Without a header in edit there is no field to write the result into.
    if (!tblEntrada->Editing())
        return;
    if (typed(edtAliqIcms).isEmpty())
        edtAliqIcms->setText(QStringLiteral("0"));
    // A base or rate the field refuses (and tells of) leaves the value as it was.
    if (!receipt::typedError(typed(edtBaseIcms), platform::TypedNumber::amount()).isEmpty()
        || !receipt::typedError(typed(edtAliqIcms), receipt::kRateRule).isEmpty())
        return;
    // The tax is the base times the rate in percent: a base of 1000 and a rate of 18 give 1000 *
    // 18 / 100 = 180. It is worked out whenever either box is left, so a value typed by hand in
    // the ICMS box is replaced the next time the clerk passes through one of them.
    const double base = receipt::typedNumber(typed(edtBaseIcms));
    const double rate = receipt::typedNumber(typed(edtAliqIcms));
    tblEntrada->FieldByName(QStringLiteral("vlicms")).setValue(base * rate / 100);
}

// ---------------------------------------------------------------- entry type

void TfrmEntMercadoria::writeType(const QString &tipo)
{
    // 0 means no entry has been stored yet, so there is no row to carry the type.
    if (m_numtransent == 0)
        return;
    // Written at once, through the header the window holds in edit: a
    // statement of its own beside it would look to the header's Post like
    // another workstation's change.
    if (tblEntrada->Editing()) {
        // The Post stores the whole header as typed so far, not just the type, and Edit puts it
        // straight back in edit so that the clerk can go on typing.
        tblEntrada->FieldByName(QStringLiteral("tipo")).setValue(tipo);
        tblEntrada->Post();
        tblEntrada->Edit();
    } else {
        run(kWriteType, {{"tipo", tipo}, {"numtransent", m_numtransent}});
    }
}

void TfrmEntMercadoria::rgTipoClick()
{
    // A position below 0 means nothing is chosen, and it would be no valid index into kTypeCodes.
    const int choice = rgTipo->itemIndex();
    if (choice < 0)
        return;
    // Cleared for any choice and set again by chooseReturnOfSale after its check, so a return that
    // cannot be started does not leave the entry treated as one.
    m_returnOfSale = false;
    if (choice == kReturnOfSale) {
        chooseReturnOfSale();
        return;
    }
    writeType(kTypeCodes.at(choice));
}

void TfrmEntMercadoria::chooseReturnOfSale()
{
    // A return of a negotiated sale is entered with the company as its own supplier, with the
    // number, series and fiscal seal taken from the parameters. Hence the fresh read: the number
    // in particular should be the current one.
    reopenParameters();
    const QString ownSupplier = parameter("codFornec_empresa");
    if (ownSupplier.isEmpty() || ownSupplier == u"0") {
        platform::Warn(this, QStringLiteral("Por favor, verifique o código da empresa como fornecedor no cadastro de "
                                            "parâmetros."),
                       platform::titles::Atencao);
        // Without the company's own supplier code the return cannot be filled in. The choice goes
        // back to a purchase, both on the screen and in the row, and m_returnOfSale is still
        // false.
        rgTipo->setItemIndex(kPurchase);
        writeType(receipt::Purchase);
        return;
    }
    m_returnOfSale = true;
    writeType(receipt::Purchase);
    tblEntrada->FieldByName(QStringLiteral("SeloFiscal")).setValue(qryParametros->FieldByName(QStringLiteral("SeloFiscal")).value());
    tblEntrada->FieldByName(QStringLiteral("numnota")).setValue(qryParametros->FieldByName(QStringLiteral("numnota")).value());
    tblEntrada->FieldByName(QStringLiteral("codfornec")).setValue(ownSupplier.toLongLong());
    tblEntrada->FieldByName(QStringLiteral("serie")).setValue(platform::cutToChars(parameter("serienf"), 2));
    // Set here because edtNumNotaExit, which normally sets them from the boxes, is not passed
    // through: the number goes straight into the field and its box is disabled below.
    m_numnota = parameter("numnota");
    m_codfornec = ownSupplier;
    loadSupplier(ownSupplier.toLongLong());
    platform::Inform(this, QStringLiteral("Você terá que informar o número da nota de saída da venda a negociar."),
                     platform::titles::Atencao);
    edtNumNotaNegociar->setEnabled(true);
    edtNumNotaNegociar->setFocus();
    // The supplier is fixed when the parameter names one that exists. If it does not, the box and
    // its search stay open so that a supplier can still be given.
    if (!qryFornecedor->IsEmpty()) {
        edtCodFornec->setEnabled(false);
        sbProcFornec->setEnabled(false);
    }
    // These came from the parameters and are not to be typed over. With the type's group disabled
    // too, the clerk cannot turn the return back into a purchase; cancelling the entry is the way
    // out.
    for (QWidget *w : {static_cast<QWidget *>(edtNumNota), static_cast<QWidget *>(edtSerie),
                       static_cast<QWidget *>(rgTipo)})
        w->setEnabled(false);
}

// Puts the chosen sale into the header, both its number for the clerk and its key for the save.
// Used for a sale found by number and for one picked from the list; false, with nothing changed,
// tells that the sale no longer exists.
bool TfrmEntMercadoria::takeSale(const QVariant &numtranssaida)
{
    auto sale = platform::sql::rows(kSale, {{"numtranssaida", numtranssaida}});
    if (sale->Eof())
        return false;
    m_vendaNegociar = sale->FieldByName(QStringLiteral("numtranssaida")).value();
    tblEntrada->FieldByName(QStringLiteral("NumNotaNegociar")).setValue(sale->FieldByName(QStringLiteral("numnota")).value());
    tblEntrada->FieldByName(QStringLiteral("NumTransSaidaNfNegociar")).setValue(m_vendaNegociar);
    return true;
}

void TfrmEntMercadoria::edtNumNotaNegociarExit()
{
    // The number matters just for a return, so for any other type of entry leaving the box does
    // nothing.
    if (Closed() || !m_returnOfSale)
        return;
    const QString number = typed(edtNumNotaNegociar);
    // A return cannot go on without its sale. "Yes" brings the clerk back to the box; "No" offers
    // to cancel the entry, which asks once more before anything is dropped.
    if (number.isEmpty() || number == u"0") {
        if (platform::MessageBox(this, {.text = QStringLiteral("Número informado incorreto. Não posso continuar sem "
                                                               "que o conserte. Deseja consertar agora?"),
                                        .title = platform::titles::Atencao,
                                        .icon = platform::Icon::Warning,
                                        .buttons = platform::Button::Yes | platform::Button::No})
            == platform::Button::Yes)
            edtNumNotaNegociar->setFocus();
        else
            cancelEntry(true);
        return;
    }
    // At most one sale comes back: when several share the number, kSaleByNumber gives the one
    // issued last. An older one can still be looked for in the list.
    auto found = platform::sql::rows(kSaleByNumber, {{"numnota", number.toLongLong()}});
    if (!found->Eof()) {
        takeSale(found->FieldByName(QStringLiteral("numtranssaida")).value());
    } else if (platform::Ask(this, QStringLiteral("Não foi encontrada a nota desejada deseja procurar em uma lista?"),
                             platform::titles::Atencao)) {
        chooseSaleFromList();
    }
    // Comes after both ways of choosing, so a sale picked from the list is checked like one found
    // by number. It spares the clerk typing a whole entry that the save would refuse; the answer
    // that decides is still saleAtSave's.
    if (!m_vendaNegociar.isNull()
        && platform::sql::any(kSaleTaken, {{"venda", m_vendaNegociar}, {"numtransent", m_numtransent}}))
        saleAlreadyReturned();
}

void TfrmEntMercadoria::chooseSaleFromList()
{
    SearchTarget target;
    // The list window hands back the key of the sale picked, and takeSale's result tells it
    // whether the sale was taken.
    target.fill = [this](const QVariant &picked) { return takeSale(picked); };
    platform::OpenWindowWith(windows::TfrmProcNfNEgociar, this, target);
}

// Reached while typing, from edtNumNotaNegociarExit, and from a save that found the sale already
// returned. Another sale can be picked from the list; otherwise the clerk is asked about
// cancelling the entry.
void TfrmEntMercadoria::saleAlreadyReturned()
{
    if (platform::Ask(this, QStringLiteral("Esta nota a negociar informada já foi feito o retorno dela. Deseja "
                                           "escolher outra nota agora?"),
                      platform::titles::Atencao))
        chooseSaleFromList();
    else
        cancelEntry(true);
}

// Inside the save's transaction, before the header names the sale: the sale
// locked, then whether it was cancelled or another entry returns it.
TfrmEntMercadoria::SaleAtSave TfrmEntMercadoria::saleAtSave()
{
    // A return that names no sale has nothing to lock and passes as Free.
    const QVariant sale = tblEntrada->FieldByName(QStringLiteral("NumTransSaidaNfNegociar")).value();
    if (sale.isNull())
        return SaleAtSave::Free;
    // The lock has to be taken before kSaleReturned is asked. The other way round, two
    // workstations could both read "not returned" and then both save.
    const auto locked = platform::sql::rows(kLockSale, {{"venda", sale}});
    if (!locked->Eof() && !locked->FieldByName(QStringLiteral("dtcancel")).IsNull())
        return SaleAtSave::Cancelled;
    // Reached when the sale is not cancelled. The entry leaves itself out by its number, so an
    // earlier save of the same entry does not count against it.
    return platform::sql::any(kSaleReturned, {{"venda", sale}, {"numtransent", m_numtransent}})
               ? SaleAtSave::Returned
               : SaleAtSave::Free;
}

// ---------------------------------------------------------------- lines

void TfrmEntMercadoria::RadioGroup2Click()
{
    // With nothing chosen itemIndex is below 0, which is stored as 0, the same as "Não há".
    m_recolhimento = std::max(0, RadioGroup2->itemIndex());
}

void TfrmEntMercadoria::RadioGroup3Click()
{
    // Position 1 gives 2, and anything else, no choice included, gives 1.
    m_substituicao = RadioGroup3->itemIndex() == 1 ? 2 : 1;
}

// Finds the product of the line by the kind of code the parameters ask for. Only products found
// here can be added: m_codprod and the open qryProduto row are what btnAdicionaItemClick checks
// and reads the unit from.
void TfrmEntMercadoria::edtCodProdExit()
{
    if (Closed())
        return;
    QString code = typed(edtCodProd);
    if (code.isEmpty())
        code = QStringLiteral("0");
    reopenParameters();
    // A parameter naming none of the three kinds of code looks the internal code up.
    const QString kind = parameter("TipoPesqPedido").toUpper();
    // The column's name has to be written into the statement, as a parameter can stand for a value
    // but not for a column. It comes from these three literals, while the typed code is bound
    // below.
    const QString column = kind == u"FABRICANTE" ? QStringLiteral("codfabricante")
                           : kind == u"BARRAS"   ? QStringLiteral("EAN13")
                                                 : QStringLiteral("codprod");
    qryProduto->Close();
    qryProduto->setSql(QString::fromLatin1(kProductBy).arg(column));
    qryProduto->bind(QStringLiteral("codigo"), code);
    qryProduto->Open();
    // An empty box arrives here as well, looked up as "0". m_codprod goes back to 0, so that the
    // product found before is not added under a code that does not exist, and the search opens in
    // its place.
    if (qryProduto->IsEmpty()) {
        lblDescProduto->clear();
        m_codprod = 0;
        sbProcProdutoClick();
        return;
    }
    m_codprod = qryProduto->FieldByName(QStringLiteral("codprod")).AsInteger();
    lblDescProduto->setText(qryProduto->FieldByName(QStringLiteral("descricao")).AsString());
    btnAdicionaItem->setEnabled(true);
}

// Adds the typed line. The checks run from the cheapest to the last, with nothing written until
// they all pass; then the line is inserted under the entry's lock, and just after that succeeds
// are the number locked and the grid and totals read again.
void TfrmEntMercadoria::btnAdicionaItemClick()
{
    reopenParameters();
    // Read again for each line, so a change of the company's regime during the typing counts from
    // the next line on.
    const bool noCredits = regimeWithoutCredits();
    if (typed(edtCodFornec).isEmpty()) {
        platform::Warn(this, QStringLiteral("Por favor, informe um fornecedor para se iniciar a inclusão dos itens"),
                       platform::titles::Atencao);
        return;
    }
    // All three are needed: the code may be 0 after a failed lookup, and the unit stored with the
    // line is read from the open row of qryProduto.
    if (m_codprod == 0 || !qryProduto->Active() || qryProduto->IsEmpty()) {
        platform::Warn(this, QStringLiteral("Por favor, informe o produto do item."), platform::titles::Atencao);
        edtCodProd->setFocus();
        return;
    }
    if (!lineFiguresTaken())
        return;
    // The supplier is copied into the line, so its box and search are closed from the first line
    // on: lines of one entry should not carry different suppliers.
    m_codfornec = typed(edtCodFornec);
    edtCodFornec->setEnabled(false);
    sbProcFornec->setEnabled(false);

    // The figures go over as the texts typed, and receipt::computeLine turns them into numbers.
    // Without credits the ICMS, PIS and COFINS rates are "0" whatever their boxes say, and the
    // insert below takes the rates from here and not from the boxes, so the stored rate and the
    // computed tax agree.
    const receipt::LineTyping typing{.qt = typed(edtQt),
                                     .price = typed(edtPrUnit),
                                     .discount = typed(edtDesc),
                                     .freight = typed(edtFrete),
                                     .icms = noCredits ? QStringLiteral("0") : typed(edtIcms),
                                     .ipi = typed(edtIpi),
                                     .substitution = typed(edtSubst),
                                     .pis = noCredits ? QStringLiteral("0") : typed(edtPis),
                                     .cofins = noCredits ? QStringLiteral("0") : typed(edtCofins),
                                     .advance = typed(edtAntecip),
                                     .difference = typed(edtDifAliq)};
    if (typed(edtVlFrete).isEmpty())
        edtVlFrete->setText(QStringLiteral("0"));
    // The freight as the header holds it: its field takes only what its rule does.
    const bool documentFreight = tblEntrada->FieldByName(QStringLiteral("vlfrete")).AsFloat() != 0;
    const receipt::LineFigures f = receipt::computeLine(typing, documentFreight);
    // Asked of the computed figures, so an empty, zero or negative quantity is caught by the same
    // test.
    if (f.qt <= 0) {
        platform::Warn(this, QStringLiteral("Por favor, informe a quantidade do item."), platform::titles::Atencao);
        edtQt->setFocus();
        return;
    }
    // The single figures may each pass their rule and still give a product too large, as with a
    // big quantity at a big price; this judges the results before the insert.
    if (!receipt::withinRange(f)) {
        platform::Warn(this, QStringLiteral("O total deste item está fora da faixa de valores permitida: confira a "
                                            "quantidade, o valor unitário e as alíquotas."),
                       platform::titles::Atencao);
        edtQt->setFocus();
        return;
    }

    QDate issued;
    // A date box left empty can still hold its separators: "  /  /    " without the slashes is all
    // blanks, so no conversion is tried. An empty date, or one that does not convert, leaves
    // issued invalid, and the line is stored with a null dtemissao.
    if (!edtEmissao->typed().remove(u'/').trimmed().isEmpty()) {
        try {
            issued = edtEmissao->date();
        } catch (const platform::ConversionError &) {
        }
    }
    const auto rate = [](const QString &t) { return receipt::typedNumber(t); };
    // The line goes in only while the entry's stock is not updated, read
    // under the header's lock that the update takes too.
    // Run again whole when another workstation's transaction took its place.
    const receipt::Typing state = platform::retryOnConflict(nullptr, [&] {
        // The transaction covers the lock and the insert together. Were the lock let go in
        // between, another workstation could update the stock before the line came in, and the
        // line would be missing from it.
        platform::Transaction transaction;
        const receipt::Typing locked = receipt::lockForTyping(m_numtransent);
        // For any other state nothing is inserted or committed; the state is returned so that the
        // clerk is told after the lock is gone.
        if (locked == receipt::Typing::Open) {
            // Amounts come from the computed figures and rates from the typed texts. The note's
            // number is null while none has been given, not 0.
            platform::sql::run(kInsertLine,
                               {{"codprod", m_codprod},
                                {"qtent", f.qt},
                                {"aliqicms", rate(typing.icms)},
                                {"aliqipi", rate(typing.ipi)},
                                {"prcompra", f.price},
                                {"numnota", m_numnota.isEmpty() ? QVariant() : QVariant(m_numnota.toLongLong())},
                                {"numtransent", m_numtransent},
                                {"vltotalnf", f.total},
                                {"cfop", platform::cutToChars(typed(edtCfopItem), 5)},
                                {"dtemissao", issued.isValid() ? QVariant(issued) : QVariant()},
                                {"codfornec", m_codfornec.toLongLong()},
                                {"codusurent", CurrentUserCode.toInt()},
                                {"usurent", CurrentLogin},
                                {"und", qryProduto->FieldByName(QStringLiteral("und")).value()},
                                {"aliqdesc", rate(typing.discount)},
                                {"vldesc", f.discount},
                                {"aliqst", rate(typing.substitution)},
                                {"vlst", f.substitution},
                                {"vlcustocont", f.accountingCost},
                                {"vlfreteent", f.freight},
                                {"aliqpis", rate(typing.pis)},
                                {"vlpis", f.pis},
                                {"bsicms", f.icmsBase},
                                {"bs_st", f.substitutionBase},
                                {"bsipi", f.ipiBase},
                                {"vlipi", f.ipi},
                                {"VlCofins", f.cofins},
                                {"AliqCofins", rate(typing.cofins)},
                                {"BaseCofins", f.cofinsBase},
                                {"BasePis", f.pisBase},
                                {"TipoRecolhimento", m_recolhimento},
                                {"TipoSubstituicao", m_substituicao},
                                {"AliqAntecip", rate(typing.advance)},
                                {"VlAntecip", f.advance},
                                {"DiferencialAliq", rate(typing.difference)},
                                {"VlDiferencialAliq", f.difference}});
            transaction.commit();
        }
        return locked;
    });
    // Outside the retried block, so a message is shown once and not again at each attempt, and no
    // lock waits for the clerk.
    if (!entryStillOpen(state))
        return;

    // The stored lines now carry the note's number, so its box is closed; the colour marks it as
    // fixed until btnNovoClick clears the style.
    edtNumNota->setEnabled(false);
    edtNumNota->setStyleSheet(QStringLiteral("background-color: #87ceeb;"));
    // Closed until the next product is found or the discount box is left, so that a second click
    // does not add the same line twice.
    btnAdicionaItem->setEnabled(false);
    refreshLines();
    refreshTotals();
    edtCodProd->setFocus();
}

// One list for the rules of the line's boxes, used to filter the keys and to judge the figures. It
// follows the order of the boxes on the page, so the first figure refused is the leftmost one.
QList<std::pair<QLineEdit *, platform::TypedNumber>> TfrmEntMercadoria::lineRules() const
{
    return {{edtQt, receipt::kQuantityRule},  {edtPrUnit, receipt::kPriceRule},
            {edtDesc, receipt::kDiscountRule}, {edtIcms, receipt::kRateRule},
            {edtIpi, receipt::kRateRule},      {edtFrete, receipt::kRateRule},
            {edtSubst, receipt::kRateRule},    {edtPis, receipt::kRateRule},
            {edtCofins, receipt::kRateRule},   {edtAntecip, receipt::kRateRule},
            {edtDifAliq, receipt::kRateRule}};
}

// Every figure of the line judged before anything is written: a pasted text
// passes the keys' filter. The first one refused is told and gets the focus.
bool TfrmEntMercadoria::lineFiguresTaken()
{
    for (const auto &[edit, rule] : lineRules()) {
        // An empty text means the figure was accepted. Otherwise it is the message to show,
        // completed with the caption of the box so that the clerk knows which of the eleven is
        // meant.
        const QString refused = platform::namingField(receipt::typedError(edit->text(), rule),
                                                      platform::controlCaption(edit));
        if (refused.isEmpty())
            continue;
        platform::Warn(this, refused, platform::titles::Atencao);
        edit->setFocus();
        // The refused text is selected, so that typing the right figure replaces it.
        edit->selectAll();
        return false;
    }
    return true;
}

void TfrmEntMercadoria::Excluiritemdanotafiscal1Click()
{
    if (!qryItens->Active() || qryItens->IsEmpty())
        return;
    if (platform::Ask(this, QStringLiteral("Tem certeza de que quer excluir esse item?"), platform::titles::Pergunta)) {
        // Only the line as the grid shows it: one changed or deleted at
        // another workstation meanwhile is told what changed, kept, and
        // shown as it now is.
        const platform::sql::RowAsRead line = receipt::entryLineAsShown(*qryItens);
        QString changed;
        // Run again whole when another workstation's transaction took its place.
        const receipt::Typing state = platform::retryOnConflict(nullptr, [&] {
            // The state of the entry and then the line are checked under the lock, and the delete
            // follows in the same transaction, so neither can change between the check and the
            // delete. A line that changed leaves without a commit.
            platform::Transaction transaction;
            const receipt::Typing locked = receipt::lockForTyping(m_numtransent);
            if (locked != receipt::Typing::Open)
                return locked;
            changed = platform::sql::whatChanged({line});
            if (changed.isEmpty()) {
                run(kDeleteLine, {{"codent", line.key}, {"numtransent", m_numtransent}});
                transaction.commit();
            }
            return locked;
        });
        // The entry's state is looked at first: when it is not open, "changed" was not filled in
        // and says nothing about the line.
        if (!entryStillOpen(state))
            return;
        // The grid is read again before the message, so the clerk reads what changed with the
        // current line already in view. The totals are left alone, since this workstation deleted
        // nothing.
        if (!changed.isEmpty()) {
            refreshLines();
            platform::Warn(this, changed, platform::titles::Atencao);
            return;
        }
        edtCodProd->setFocus();
        refreshTotals();
    }
    // Also reached when the clerk answers "no"; the lines are then just read again.
    refreshLines();
}

TARVELO_REGISTER_WINDOW(TfrmEntMercadoria)
