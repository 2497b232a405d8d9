/*
 * Sets up four search windows over suppliers, products, entry CFOPs and sales "a negociar". Each
 * constructor hands SearchDialog a Setup with the first SQL, the grid columns and the field a pick
 * delivers. The supplier and product windows override search() to rebuild the SQL for the chosen
 * filter and reopen it through reopenWith; the other two keep the SQL of their Setup. The product
 * window also overrides pick(), because the field it delivers depends on the parameters.
 */
#include "stock/receipt/receiptsearches.h"

#include "app/fieldsteps.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString text(const char *sql)
{
    return QString::fromLatin1(sql);
}

// Has no :texto, so the supplier window can open it before anything is typed.
constexpr auto kSuppliers = R"(
select *
from cadfornec
order by fornecedor)";

// %1 the column the filter chosen searches.
constexpr auto kSuppliersBy = R"(
select *
from cadfornec
where %1 like :texto
order by %1)";

// %1 the column the filter chosen searches and orders by.
constexpr auto kProductsBy = R"(
select *
from cadprod
where %1 like :texto
order by %1)";

// The 'E%' test keeps just the CFOPs whose tipo starts with E, the entries. The window has no
// filter group, so the typed text narrows the description alone.
constexpr auto kCfops = R"(
select *
from cadcfop
where tipo like 'E%'
  and descricao like :texto
order by descricao)";

// Not cancelled, of the parameters' CFOPs of a sale "a negociar", and not
// the source of any saved entry yet.
constexpr auto kSalesToNegotiate = R"(
select nfsaidas.*, cadcliente.cliente
from nfsaidas
join cadcliente on cadcliente.codcli = nfsaidas.codcli
join (select CFOPNotaNegociarDentro, CFOPNotaNegociarFora from cadparametos limit 1) p
    on nfsaidas.cfop in (p.CFOPNotaNegociarDentro, p.CFOPNotaNegociarFora)
where nfsaidas.dtcancel is null
  and not exists (select 1
                  from nfentradas
                  where nfentradas.NumTransSaidaNfNegociar = nfsaidas.numtranssaida
                    and nfentradas.QtItens is not null)
order by nfsaidas.dtemissao desc)";

const QString kFilterPrompt = QStringLiteral("Selecione um dos filtros ao lado para executar a pesquisa:");

// Holds what the four windows share. The shown table and key default to cadprod and codprod, so a
// setup over another table has to replace both, as the supplier, CFOP and sales setups do.
SearchDialog::Setup base(const char *name, const QString &caption, const QString &prompt)
{
    SearchDialog::Setup s;
    s.objectName = QString::fromLatin1(name);
    s.caption = caption;
    s.clientSize = QSize(760, 420);
    s.prompt = prompt;
    s.editName = QStringLiteral("edtPesquisa");
    s.exitName = QStringLiteral("btnSair");
    s.exitCaption = QStringLiteral("Sair");
    s.escCloses = true;
    s.queryName = QStringLiteral("qryPesquisa");
    s.shownTable = QStringLiteral("cadprod");
    s.shownKey = QStringLiteral("codprod");
    return s;
}

SearchDialog::Setup supplierSetup()
{
    SearchDialog::Setup s = base("frmProcuraFornecedorNota", QStringLiteral("Procura Fornecedor"), kFilterPrompt);
    s.sql = text(kSuppliers);
    s.shownTable = QStringLiteral("cadfornec");
    s.shownKey = QStringLiteral("codfornec");
    s.columns = {gridColumn(QStringLiteral("cgc"), QStringLiteral("CNPJ"), 140),
                 gridColumn(QStringLiteral("codfornec"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Razão Social"), 260),
                 gridColumn(QStringLiteral("fantasia"), QStringLiteral("Nome Fantasia"), 200)};
    s.pickField = QStringLiteral("codfornec");
    // The supplier window's search() needs a filter, so its constructor opens the plain list
    // itself instead.
    s.searchAtCreation = false;
    return s;
}

SearchDialog::Setup productSetup()
{
    SearchDialog::Setup s = base("frmProduraProdutosNF", QStringLiteral("Procura Produtos"), QStringLiteral("Filtros:"));
    // The first SQL matches the filter the constructor selects, description. arg() replaces both
    // %1 marks, so the same column is searched and ordered by.
    s.sql = QString::fromLatin1(kProductsBy).arg(QStringLiteral("descricao"));
    s.columns = {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 60),
                 gridColumn(QStringLiteral("Referencia"), QStringLiteral("Referência"), 90),
                 gridColumn(QStringLiteral("codfabricante"), QStringLiteral("Cód. Fabricante"), 110),
                 gridColumn(QStringLiteral("ean13"), QStringLiteral("Ean 13"), 110),
                 gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 300)};
    s.pickField = QStringLiteral("codprod");
    return s;
}

SearchDialog::Setup cfopSetup()
{
    SearchDialog::Setup s =
        base("frmProcuraCFOP", QStringLiteral("Procura CFOP"), QStringLiteral("Digite o CFOP Desejado:"));
    s.clientSize = QSize(600, 400);
    s.sql = text(kCfops);
    s.shownTable = QStringLiteral("cadcfop");
    s.shownKey = QStringLiteral("codcfop");
    s.columns = {gridColumn(QStringLiteral("cfop"), QStringLiteral("CFOP"), 60),
                 gridColumn(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 460)};
    s.pickField = QStringLiteral("cfop");
    return s;
}

SearchDialog::Setup negotiateSetup()
{
    SearchDialog::Setup s = base("frmProcNfNEgociar", QStringLiteral("Procura Nota de Venda a Negociar"), {});
    s.clientSize = QSize(900, 400);
    s.sql = text(kSalesToNegotiate);
    s.shownTable = QStringLiteral("nfsaidas");
    s.shownKey = QStringLiteral("numtranssaida");
    s.columns = {gridColumn(QStringLiteral("dtemissao"), QStringLiteral("Emissão"), 80),
                 gridColumn(QStringLiteral("vlnota"), QStringLiteral("Valor"), 90, QStringLiteral(",0.00")),
                 gridColumn(QStringLiteral("numnota"), QStringLiteral("Nº Nota"), 70),
                 gridColumn(QStringLiteral("SeloFiscal"), QStringLiteral("Selo Fiscal"), 80),
                 gridColumn(QStringLiteral("ChaveNFe"), QStringLiteral("Chave NFe"), 200),
                 gridColumn(QStringLiteral("serie"), QStringLiteral("Série"), 40),
                 gridColumn(QStringLiteral("cfop"), QStringLiteral("CFOP"), 50),
                 gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 200)};
    s.pickField = QStringLiteral("numtranssaida");
    return s;
}

// The order matters: the query is closed before its SQL is replaced, and :texto is bound to the
// new SQL before it opens. The column name is already inside the SQL, since a column cannot be a
// bound parameter; the typed text goes in through the bind alone.
void reopenWith(platform::Query *query, const QString &sql, const QString &typed)
{
    query->Close();
    query->setSql(sql);
    query->bind(QStringLiteral("texto"), platform::likePrefix(typed));
    query->Open();
}

} // namespace

// ---------------------------------------------------------------- supplier

TfrmProcuraFornecedorNota::TfrmProcuraFornecedorNota(QWidget *owner) : SearchDialog(owner, supplierSetup())
{
    rgFiltros = new platform::RadioGroup(
        "rgFiltros", QStringLiteral("Filtros"),
        {QStringLiteral("CNPJ"), QStringLiteral("Razão Social"), QStringLiteral("Nome Fantasia")}, 3, Panel1);
    header()->insertWidget(0, rgFiltros);
    searchEdit->setEnabled(false);
    searchEdit->setPlaceholderText({});
    connect(rgFiltros, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { rgFiltrosClick(); }); });
    (new FieldSteps(this))->paint(searchEdit);
    // The index is set and its handler called by hand, so that mask, width and prompt fit the
    // filter. The handler ends by enabling the edit and changing the prompt, which is why both are
    // set again just below.
    rgFiltros->setItemIndex(2);
    rgFiltrosClick();
    promptLabel->setText(kFilterPrompt);
    searchEdit->setEnabled(false);
    FormCreate();
    query()->Open();
}

// Each showing that finds another filter moves to Razão Social, index 1. The constructor leaves
// index 2, so the first showing goes through here, and the handler then enables the edit. When
// index 1 is already chosen, the typed text stays.
void TfrmProcuraFornecedorNota::showEvent(QShowEvent *event)
{
    SearchDialog::showEvent(event);
    if (rgFiltros->itemIndex() != 1) {
        rgFiltros->setItemIndex(1);
        rgFiltrosClick();
    }
}

// Prepares the edit for the chosen filter: it empties the text, puts the CNPJ mask on or takes it
// off, and sets the width and the prompt. It does not search, so the rows listed stay until
// search() runs.
void TfrmProcuraFornecedorNota::rgFiltrosClick()
{
    const bool cnpj = rgFiltros->itemIndex() == 0;
    // Clearing the text and changing the mask both alter the edit, and its listeners must not take
    // that for typing.
    searchEdit->blockSignals(true);
    searchEdit->clear();
    searchEdit->setInputMask(cnpj ? QStringLiteral("00.000.000/0000-00;_") : QString());
    searchEdit->blockSignals(false);
    searchEdit->setMaximumWidth(cnpj ? 160 : QWIDGETSIZE_MAX);
    // These prompts, the columns in search() and the captions of rgFiltros share one order. A
    // filter added or moved has to change in all three.
    static const QStringList prompts{QStringLiteral("Digite um CNPJ para a pesquisa"),
                                     QStringLiteral("Digite uma RAZÃO SOCIAL para a pesquisa"),
                                     QStringLiteral("Digite um NOME FANTASIA para a pesquisa")};
    if (rgFiltros->itemIndex() >= 0)
        promptLabel->setText(prompts.at(rgFiltros->itemIndex()));
    searchEdit->setEnabled(true);
}

void TfrmProcuraFornecedorNota::search()
{
    static const QStringList columns{QStringLiteral("cgc"), QStringLiteral("fornecedor"),
                                     QStringLiteral("fantasia")};
    // The null test covers a call before the group exists. It counts as no filter chosen, and the
    // query is left as it is.
    const int filter = rgFiltros ? rgFiltros->itemIndex() : -1;
    if (filter < 0)
        return;
    // A CNPJ is searched by what was typed of it: up to its first blank.
    QString typed = searchEdit->displayText();
    // displayText() keeps the mask's blanks, where text() would drop them and leave the later
    // separators in. Typing 12345 shows "12.345.___/____-__", which is cut at its first "_" to
    // "12.345.". The match therefore needs cgc stored with its punctuation. Nothing typed gives an
    // empty text.
    if (filter == 0)
        typed = typed.left(typed.indexOf(u'_') < 0 ? typed.size() : typed.indexOf(u'_'));
    reopenWith(query(), QString::fromLatin1(kSuppliersBy).arg(columns.at(filter)), typed);
}

// ---------------------------------------------------------------- product

TfrmProduraProdutosNF::TfrmProduraProdutosNF(QWidget *owner) : SearchDialog(owner, productSetup())
{
    rgFiltros = new platform::RadioGroup("rgFiltros", QStringLiteral("Filtros:"),
                                         {QStringLiteral("Descrição"), QStringLiteral("Cód. Fabricante")}, 2, Panel1);
    header()->insertWidget(0, rgFiltros);
    // The filter is set before FormCreate, so a search run from there already has one.
    rgFiltros->setItemIndex(0);
    promptLabel->hide();
    connect(rgFiltros, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { search(); }); });
    FormCreate();
}

void TfrmProduraProdutosNF::search()
{
    // With no group yet, or any index other than 1, the search goes by description.
    const QString column =
        rgFiltros && rgFiltros->itemIndex() == 1 ? QStringLiteral("codfabricante") : QStringLiteral("descricao");
    reopenWith(query(), QString::fromLatin1(kProductsBy).arg(column), searchEdit->text());
}

// Replaces the plain pick of codprod: it reads the parameter at each pick, so a change there
// counts from the next one. Without an open query or a row it does nothing, and the window stays
// open.
void TfrmProduraProdutosNF::pick()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    // The receipt looks the product up by the code its parameters name.
    std::unique_ptr<platform::Query> parameters(ParametersColumns("TipoPesqPedido"));
    parameters->Open();
    // Case and outer blanks do not matter, so " Barras" delivers ean13. FABRICANTE delivers
    // codfabricante, and any other text, an empty one included, delivers codprod.
    const QString kind = parameters->FieldByName(QStringLiteral("TipoPesqPedido")).AsString().trimmed().toUpper();
    const QString field = kind == u"BARRAS"       ? QStringLiteral("ean13")
                          : kind == u"FABRICANTE" ? QStringLiteral("codfabricante")
                                                  : QStringLiteral("codprod");
    // The value is read from the current row and delivered before the window closes.
    deliverPick(target(), query()->FieldByName(field).value());
    close();
}

// ---------------------------------------------------------------- CFOP

TfrmProcuraCFOP::TfrmProcuraCFOP(QWidget *owner) : SearchDialog(owner, cfopSetup())
{
    FormCreate();
}

// ---------------------------------------------------------------- sale "a negociar"

TfrmProcNfNEgociar::TfrmProcNfNEgociar(QWidget *owner) : SearchDialog(owner, negotiateSetup())
{
    // kSalesToNegotiate takes no typed text, so the prompt and the edit are hidden. The list is
    // opened here and the grid gets the focus, ready for the keyboard.
    promptLabel->hide();
    searchEdit->hide();
    query()->Open();
    DBGrid1->setFocus();
}

TARVELO_REGISTER_WINDOW(TfrmProcuraFornecedorNota)
TARVELO_REGISTER_WINDOW(TfrmProduraProdutosNF)
TARVELO_REGISTER_WINDOW(TfrmProcuraCFOP)
TARVELO_REGISTER_WINDOW(TfrmProcNfNEgociar)
