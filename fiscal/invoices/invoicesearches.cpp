/*
 * Builds seven search dialogs that share one mechanism: a function fills a SearchDialog::Setup
 * with the query, the grid columns and the field to hand over, and the constructor passes it to
 * SearchDialog and then calls FormCreate. The queries filter by the typed text through :texto, so
 * the dialogs differ mainly in tables, filters and pick field. TfrmProcNF goes further: it adds a
 * number field and a kind choice above the list, runs the search again when either changes, and
 * binds two more parameters in its bindSearch.
 */
#include "fiscal/invoices/invoicesearches.h"

#include "app/fieldsteps.h"
#include "app/windownames.h"
#include "platform/application.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "platform/windowregistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Holds what the searches have in common, down to the object names of the edit, the exit button
// and the query. The caller must still set sql, shownTable, shownKey, columns and pickField; only
// documentSetup also replaces the size given here.
SearchDialog::Setup base(const QString &objectName, const QString &caption, const QString &prompt)
{
    SearchDialog::Setup s;
    s.objectName = objectName;
    s.caption = caption;
    s.clientSize = QSize(640, 400);
    s.prompt = prompt;
    s.editName = u"edtPesquisa"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair"_s;
    s.queryName = u"qryPesquisa"_s;
    return s;
}

constexpr auto kProdutosDev = R"(
select codprod, descricao, ean13, qtestoque from cadprod
where revenda = 'S' and descricao like :texto
order by descricao)";

// One query serves both return searches. The flag changes the object name, the caption, one extra
// column and the field picked, so a change to the SQL reaches both dialogs.
SearchDialog::Setup productDevSetup(bool ean)
{
    auto s = base(ean ? u"frmProdProdEAN13Dev"_s : u"frmProcProdutoDev"_s,
                  ean ? u"Procura de Produtos"_s : u"Procura Produtos"_s, u"Digite a descrição do produto:"_s);
    s.sql = QString::fromLatin1(kProdutosDev);
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.columns = {gridColumn(u"codprod"_s, u"Código"_s, 70), gridColumn(u"descricao"_s, u"Descrição"_s, 300)};
    // Columns show in the order they are appended, so the EAN goes in here to stand between
    // description and stock. The query selects ean13 in either case.
    if (ean)
        s.columns << gridColumn(u"ean13"_s, u"EAN 13"_s, 120);
    s.columns << gridColumn(u"qtestoque"_s, u"Estoque"_s, 80, u"##,##0.000"_s);
    // This is what tells the two dialogs apart for their opener: one hands over the bar code, the
    // other the internal code.
    s.pickField = ean ? u"ean13"_s : u"codprod"_s;
    return s;
}

constexpr auto kFornecedores = R"(
select codcli, cliente, cidade, uf from cadcliente
where fornecedor = 'S' and cliente like :texto
order by cliente)";

SearchDialog::Setup supplierSetup()
{
    auto s = base(u"frmProcFornecDev"_s, u"Procura de Fornecedor"_s, u"Digite o nome do fornecedor:"_s);
    s.sql = QString::fromLatin1(kFornecedores);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.columns = {gridColumn(u"codcli"_s, u"Código"_s, 70), gridColumn(u"cliente"_s, u"Fornecedor"_s, 300),
                 gridColumn(u"cidade"_s, u"Cidade"_s, 140), gridColumn(u"uf"_s, u"UF"_s, 30)};
    s.pickField = u"codcli"_s;
    return s;
}

constexpr auto kProdutosNegociar = R"(
select codprod, descricao, ifnull(quota, 0) - ifnull(qtestoque, 0) as estoque from cadprod
where revenda = 'S' and quota > qtestoque and descricao like :texto
order by descricao)";

// The column titled "Estoque" shows the query's computed alias, not the physical stock: with a
// quota of 12 and a qtestoque of 9 it reads 3. Products whose quota is not above qtestoque are
// left out by the query.
SearchDialog::Setup negotiatedSetup()
{
    auto s = base(u"frmProcProdNFNegociar"_s, u"Procura de Produtos"_s, u"Digite a descrição do produto:"_s);
    s.sql = QString::fromLatin1(kProdutosNegociar);
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.columns = {gridColumn(u"codprod"_s, u"Código"_s, 70), gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                 gridColumn(u"estoque"_s, u"Estoque"_s, 80, u"##,##0.000"_s)};
    s.pickField = u"codprod"_s;
    return s;
}

constexpr auto kClientes = R"(
select codcli, cliente, cidade, uf from cadcliente where cliente like :texto order by cliente)";

// Unlike supplierSetup, the query has no filter on fornecedor, so customers marked as suppliers
// are listed here too.
SearchDialog::Setup customerSetup()
{
    auto s = base(u"frmProcCliSerieD"_s, u"Procura Cliente"_s, u"Digite o nome do cliente desejado:"_s);
    s.sql = QString::fromLatin1(kClientes);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.columns = {gridColumn(u"codcli"_s, u"Código"_s, 70), gridColumn(u"cliente"_s, u"Cliente"_s, 300),
                 gridColumn(u"cidade"_s, u"Cidade"_s, 140), gridColumn(u"uf"_s, u"UF"_s, 30)};
    s.pickField = u"codcli"_s;
    return s;
}

constexpr auto kProdutos = R"(
select codprod, descricao, und, punit from cadprod where descricao like :texto order by descricao)";

// There is no revenda filter here, so products not meant for resale can also be picked.
SearchDialog::Setup productSetup()
{
    auto s = base(u"frmProcuraProdutoSerieD"_s, u"Procura de Produto"_s,
                  u"Digite a descrição do produto desejado:"_s);
    s.sql = QString::fromLatin1(kProdutos);
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    s.columns = {gridColumn(u"codprod"_s, u"Código"_s, 70), gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                 gridColumn(u"und"_s, u"Und"_s, 40), gridColumn(u"punit"_s, u"Preço"_s, 90, u"##,##0.00"_s)};
    s.pickField = u"codprod"_s;
    return s;
}

// :serie the kind's series; :numero 0 for any number.
constexpr auto kNotas = R"(
select c.codcli, c.cliente, n.numnota, n.serie, n.cfop, n.vlprod, n.vlnota, n.numtranssaida, n.dtemissao
from cadcliente c
join nfsaidas n on n.codcli = c.codcli
where c.cliente like :texto
  and n.serie = :serie
  and (:numero = 0 or n.numnota = :numero)
order by n.dtemissao, n.numnota, c.cliente)";

// The list has one row per document, so a customer with three documents appears three times. Both
// joined tables have a codcli, hence the alias "c" that says which one the shown key belongs to.
// The pick, numtranssaida, is selected by the query but has no grid column.
SearchDialog::Setup documentSetup()
{
    auto s = base(u"frmProcNF"_s, u"Procura de Nota Fiscal"_s, u"Digite o nome do cliente desejado:"_s);
    s.clientSize = QSize(760, 420);
    s.sql = QString::fromLatin1(kNotas);
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.shownAlias = QStringLiteral("c");
    s.columns = {gridColumn(u"dtemissao"_s, u"Emissão"_s, 80), gridColumn(u"numnota"_s, u"Número"_s, 70),
                 gridColumn(u"serie"_s, u"Série"_s, 40),       gridColumn(u"cliente"_s, u"Cliente"_s, 260),
                 gridColumn(u"cfop"_s, u"CFOP"_s, 50),         gridColumn(u"vlprod"_s, u"Vl Produtos"_s, 90, u"##,##0.00"_s),
                 gridColumn(u"vlnota"_s, u"Vl Nota"_s, 90, u"##,##0.00"_s)};
    s.pickField = u"numtranssaida"_s;
    return s;
}

} // namespace

TfrmProcProdutoDev::TfrmProcProdutoDev(QWidget *owner) : SearchDialog(owner, productDevSetup(false))
{
    FormCreate();
}

TfrmProdProdEAN13Dev::TfrmProdProdEAN13Dev(QWidget *owner) : SearchDialog(owner, productDevSetup(true))
{
    FormCreate();
}

TfrmProcFornecDev::TfrmProcFornecDev(QWidget *owner) : SearchDialog(owner, supplierSetup())
{
    FormCreate();
}

TfrmProcProdNFNegociar::TfrmProcProdNFNegociar(QWidget *owner) : SearchDialog(owner, negotiatedSetup())
{
    FormCreate();
}

TfrmProcCliSerieD::TfrmProcCliSerieD(QWidget *owner) : SearchDialog(owner, customerSetup())
{
    FormCreate();
}

TfrmProcuraProdutoSerieD::TfrmProcuraProdutoSerieD(QWidget *owner) : SearchDialog(owner, productSetup())
{
    FormCreate();
}

// The order matters: the starting kind and number are set before the signals are connected, so
// setting them starts no search, and FormCreate comes last, once the controls that bindSearch
// reads exist.
TfrmProcNF::TfrmProcNF(QWidget *owner) : SearchDialog(owner, documentSetup())
{
    rgTipo = new platform::RadioGroup("rgTipo", u"Tipo:"_s, {u"Cupom Fiscal"_s, u"Nota Fiscal"_s}, 2, this);
    rgTipo->setItemIndex(0);
    edtNumero = new QLineEdit(u"0"_s, this);
    edtNumero->setObjectName(u"edtNumero"_s);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Digite o Número da NF:"_s, this));
    row->addWidget(edtNumero);
    row->addWidget(rgTipo);
    row->addStretch();
    // The cast is unchecked: it relies on Panel2 having a QVBoxLayout. Index 0 puts the row above
    // what the base dialog placed there.
    static_cast<QVBoxLayout *>(Panel2->layout())->insertLayout(0, row);
    connect(rgTipo, &platform::RadioGroup::itemClicked, this, [this] { platform::guarded([this] { search(); }); });
    connect(edtNumero, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { search(); }); });
    auto *steps = new FieldSteps(this);
    steps->onExit(edtNumero, [this] { edtNumeroExit(); });
    FormCreate();
}

// A blank number already searches as 0; this only makes the field show it. Setting the text fires
// textChanged, so leaving a blank field also runs the search once more.
void TfrmProcNF::edtNumeroExit()
{
    if (edtNumero->text().trimmed().isEmpty())
        edtNumero->setText(u"0"_s);
}

// The base call comes first and handles the text; the two parameters that only kNotas has are
// added after it. The null checks cover a call made before the constructor has created the
// controls. A number that does not parse counts as 0, which the query takes as any number: "123"
// lists only document 123, while "12a" or a blank field lists them all.
void TfrmProcNF::bindSearch(const QString &text)
{
    SearchDialog::bindSearch(text);
    bool ok = false;
    const qint64 number = edtNumero ? edtNumero->text().trimmed().toLongLong(&ok) : 0;
    query()->bind(u"serie"_s, rgTipo && rgTipo->itemIndex() == 1 ? u"NF1"_s : u"D"_s)
        .bind(u"numero"_s, ok ? number : 0);
}

TARVELO_REGISTER_WINDOW(TfrmProcProdutoDev)
TARVELO_REGISTER_WINDOW(TfrmProdProdEAN13Dev)
TARVELO_REGISTER_WINDOW(TfrmProcFornecDev)
TARVELO_REGISTER_WINDOW(TfrmProcProdNFNegociar)
TARVELO_REGISTER_WINDOW(TfrmProcCliSerieD)
TARVELO_REGISTER_WINDOW(TfrmProcuraProdutoSerieD)
TARVELO_REGISTER_WINDOW(TfrmProcNF)
