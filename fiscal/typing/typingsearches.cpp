/*
 * Three search dialogs built on SearchDialog, each handing its base a Setup with its query, grid
 * columns and pick field. The customer and product dialogs add controls of their own whose state
 * goes into the query at each search, the first by changing the SQL text and the second through
 * bound flags. Both read the program's parameters again every time they search, and both test the
 * current row before accepting a pick. A customer picked opens the typing window, while a product
 * picked is delivered to the dialog's target. The order dialog adds nothing to its Setup.
 */
#include "fiscal/typing/typingsearches.h"

#include "app/actionlist.h"
#include "app/handoffs.h"
#include "app/parameters.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/radiogroup.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

// pick() appends MotivoNHabilitado straight after this text, hence the space at its end.
const QString TfrmEmissaoNF::kNaoHabilitado =
    u"Não posso emitir nota fiscal para este cliente por ele não estar habilitado.\rO motivo é: "_s;
const QString TfrmProcProdNF::kSemEstoque = u"Este item não tem estoque suficente."_s;

namespace {

// ---- The customer query.

struct Filter
{
    QString caption;
    QString prompt;
    const char *column; // this table's own names: never typed text
};

// A filter's position here is also its item index in rgFiltros, so the radio captions, the prompt
// and the column searched stay in step only through this order. The first one is what the dialog
// opens with.
const QList<Filter> &filters()
{
    static const QList<Filter> list{
        {u"Cliente"_s, u"Digite o nome do cliente desejado:"_s, "cliente"},
        {u"CPF"_s, u"Digite CPF do cliente desejado:"_s, "cpf"},
        {u"CNPJ"_s, u"Digite o CNPJ do cliente desejado:"_s, "cnpj"},
        {u"IE"_s, u"Digite a Inscrição Estadual do cliente desejado:"_s, "ie"},
        {u"Fantasia"_s, u"Digite o Nome Fantasia do Cliente desejado:"_s, "fantasia"},
    };
    return list;
}

// %1 takes a column name from filters(), since a column cannot be a bound parameter; the typed
// text goes in only as :texto. A null :consumidor leaves no customer out, otherwise the customer
// with that code is not listed.
constexpr auto kClientes = R"(
select codcli, cliente, fantasia, cidade, uf, cpf, cnpj, ie, HabilitadoNF, MotivoNHabilitado
from cadcliente
where %1 like :texto
  and (:consumidor is null or codcli <> :consumidor)
order by cliente)";

// Runs while the base is being constructed, before rgFiltros exists, so the prompt and the SQL
// come from the first filter. The constructor then selects item 0 to match.
SearchDialog::Setup customerSetup()
{
    SearchDialog::Setup s;
    s.objectName = u"frmEmissaoNF"_s;
    s.caption = u"Consulta de Clientes"_s;
    s.clientSize = QSize(860, 460);
    s.prompt = filters().first().prompt;
    s.editName = u"edtPesquisa"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair [ESC]"_s;
    s.escCloses = true;
    s.queryName = u"qryClientes"_s;
    s.shownTable = QStringLiteral("cadcliente");
    s.shownKey = QStringLiteral("codcli");
    s.sql = QString::fromLatin1(kClientes).arg(QLatin1StringView(filters().first().column));
    s.columns = {gridColumn(u"codcli"_s, u"Código"_s, 60),     gridColumn(u"cliente"_s, u"Cliente"_s, 240),
                 gridColumn(u"fantasia"_s, u"Fantasia"_s, 160), gridColumn(u"cidade"_s, u"Cidade"_s, 120),
                 gridColumn(u"uf"_s, u"UF"_s, 30),              gridColumn(u"cpf"_s, u"CPF"_s, 100),
                 gridColumn(u"cnpj"_s, u"CNPJ"_s, 120),         gridColumn(u"ie"_s, u"IE"_s, 100)};
    s.pickField = u"codcli"_s;
    return s;
}

// ---- The product search.

constexpr auto kProdutos = R"(
select codprod, Referencia, descricao, disponivel, aplicacao, materiaprima
from (select codprod, Referencia, descricao, aplicacao, materiaprima, quota, qtestoque,
             if(:inclui, ifnull(quota, 0) - ifnull(qtestoque, 0), ifnull(quota, 0)) as disponivel
      from cadprod
      where revenda = 'S' and descricao like :texto) p
where (not :final or materiaprima = 'N')
  and (not :comestoque or quota > 0)
  and (:livre or not :inclui or quota > qtestoque)
order by descricao)";

SearchDialog::Setup productSetup()
{
    SearchDialog::Setup s;
    s.objectName = u"frmProcProdNF"_s;
    s.caption = u"Procura Produto"_s;
    s.clientSize = QSize(760, 420);
    s.prompt = u"Digite a descrição do produto:"_s;
    s.editName = u"edtProduto"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair [ESC]"_s;
    s.escCloses = true;
    s.queryName = u"qryProdutos"_s;
    s.sql = QString::fromLatin1(kProdutos);
    // disponivel is worked out inside the query, so this search names no table and key as the
    // other two do, and gives this text instead.
    s.showsNoRows = QStringLiteral("valores que o servidor calcula");
    s.columns = {gridColumn(u"codprod"_s, u"Código"_s, 70), gridColumn(u"Referencia"_s, u"Referência"_s, 100),
                 gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                 gridColumn(u"disponivel"_s, u"Estoque"_s, 80, u"##,##0.000"_s),
                 gridColumn(u"aplicacao"_s, u"Aplicação"_s, 160)};
    s.pickField = u"codprod"_s;
    return s;
}

// ---- The order search.

constexpr auto kPedidos = R"(
select p.numped, p.dtpedido, p.codcli, c.cliente
from pedido p
join cadcliente c on c.codcli = p.codcli
where p.Estatistica = 'N'
  and ifnull(p.numnota, 0) = 0
  and c.cliente like :texto
order by c.cliente, p.dtpedido desc)";

SearchDialog::Setup orderSetup()
{
    SearchDialog::Setup s;
    s.objectName = u"frmProcPedido"_s;
    s.caption = u"Procura Pedido"_s;
    s.clientSize = QSize(620, 400);
    s.prompt = u"Digite o nome do cliente:"_s;
    s.editName = u"edtCliente"_s;
    s.exitName = u"btnSair"_s;
    s.exitCaption = u"Sair [ESC]"_s;
    s.escCloses = true;
    s.queryName = u"qryPedidos"_s;
    s.sql = QString::fromLatin1(kPedidos);
    s.shownTable = QStringLiteral("pedido");
    s.shownKey = QStringLiteral("numped");
    // Must stay the alias that kPedidos gives the table pedido.
    s.shownAlias = QStringLiteral("p");
    s.columns = {gridColumn(u"numped"_s, u"Pedido"_s, 70), gridColumn(u"dtpedido"_s, u"Data"_s, 80),
                 gridColumn(u"codcli"_s, u"Cód. Cliente"_s, 80), gridColumn(u"cliente"_s, u"Cliente"_s, 300)};
    s.pickField = u"numped"_s;
    return s;
}

// The code of the consumer customer, read afresh at each call, so a changed parameter counts from
// the next search. It may be null, which kClientes accepts.
QVariant consumer()
{
    std::unique_ptr<platform::Query> parameters(ParametersColumns("CodCliConsumidor"));
    parameters->Open();
    return parameters->FieldByName(u"CodCliConsumidor"_s).value();
}

} // namespace

TfrmEmissaoNF::TfrmEmissaoNF(QWidget *owner) : SearchDialog(owner, customerSetup())
{
    QStringList captions;
    for (const Filter &f : filters())
        captions << f.caption;
    rgFiltros = new platform::RadioGroup("rgFiltros", u"Filtros"_s, captions, captions.size(), this);
    // Chosen before the click is connected, so this cannot start a search.
    rgFiltros->setItemIndex(0);
    // The cast is unchecked: Panel2's layout has to be a QVBoxLayout. Position 0 puts the filters
    // above what the panel already holds.
    static_cast<QVBoxLayout *>(Panel2->layout())->insertWidget(0, rgFiltros);
    connect(rgFiltros, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { rgFiltrosClick(); }); });
    // Paints white on red the same customers that pick() refuses.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        if (q.FieldByName(u"HabilitadoNF"_s).AsString() == u"N"_s) {
            style.foreground = QColor(Qt::white);
            style.background = QColor(Qt::red);
        }
        return style;
    };
    Panel1->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (frmPincipal) {
        if (QAction *action = frmPincipal->Action1->action(u"CadCliente"_s))
            Panel1->addAction(action);
    }
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    MovimentacoesdoCliente1 = new QAction(u"Movimentações do Cliente"_s, DBGrid1);
    MovimentacoesdoCliente1->setObjectName(u"MovimentacoesdoCliente1"_s);
    DBGrid1->addAction(MovimentacoesdoCliente1);
    connect(MovimentacoesdoCliente1, &QAction::triggered, this, [this] {
        platform::guarded([this] {
            // The menu can be opened over an empty grid, where there is no customer to hand on.
            if (query()->Active() && !query()->IsEmpty())
                platform::OpenWindowWith(windows::TfrmMovCliente, this,
                                         InvoiceCustomer{query()->FieldByName(u"codcli"_s).value()});
        });
    });
    FormCreate();
}

void TfrmEmissaoNF::rgFiltrosClick()
{
    promptLabel->setText(filters().value(rgFiltros->itemIndex()).prompt);
    search();
}

// Replaces the base search because the SQL text itself changes with the filter. The new text is
// set on the closed query, and both of its parameters are bound before it opens.
void TfrmEmissaoNF::search()
{
    // With no group yet, or no item chosen (a negative index), the first filter is used.
    const int index = qMax(0, rgFiltros ? rgFiltros->itemIndex() : 0);
    query()->Close();
    query()->setSql(QString::fromLatin1(kClientes).arg(QLatin1StringView(filters().value(index).column)));
    bindSearch(searchEdit->text());
    query()->bind(u"consumidor"_s, consumer());
    query()->Open();
}

// Opens the typing window for the current customer and, unlike the product pick, does not close
// this dialog.
void TfrmEmissaoNF::pick()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    // Only 'N' refuses; any other value lets the customer through.
    if (query()->FieldByName(u"HabilitadoNF"_s).AsString() == u"N"_s) {
        platform::Warn(this, kNaoHabilitado + query()->FieldByName(u"MotivoNHabilitado"_s).AsString(),
                       platform::titles::Atencao);
        return;
    }
    platform::OpenWindowWith(windows::TfrmDigitacaoNF, this,
                             InvoiceCustomer{query()->FieldByName(u"codcli"_s).value()});
}

TfrmProcProdNF::TfrmProcProdNF(QWidget *owner) : SearchDialog(owner, productSetup())
{
    chkProdutoFinal = new QCheckBox(u"Somente Produto Final"_s, this);
    chkProdutoFinal->setObjectName(u"chkProdutoFinal"_s);
    // Both boxes are ticked before their signals are connected, so the initial state does not run
    // a search for each.
    chkProdutoFinal->setChecked(true);
    chkComEstoque = new QCheckBox(u"Somente Itens com Estoque"_s, this);
    chkComEstoque->setObjectName(u"chkComEstoque"_s);
    chkComEstoque->setChecked(true);
    lblQtde = new QLabel(u"00"_s, this);
    lblQtde->setObjectName(u"lblQtde"_s);
    auto *row = new QHBoxLayout;
    row->addWidget(chkProdutoFinal);
    row->addWidget(chkComEstoque);
    row->addStretch();
    row->addWidget(lblQtde);
    static_cast<QVBoxLayout *>(Panel2->layout())->insertLayout(0, row);
    for (QCheckBox *box : {chkProdutoFinal, chkComEstoque})
        connect(box, &QCheckBox::toggled, this, [this] { platform::guarded([this] { search(); }); });
    // The stock test comes last because it overrides the colour of the kind. While "Somente
    // Produto Final" is ticked the query returns only kind 'N', so blue and plain red letters show
    // only with it unticked.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        const QString kind = q.FieldByName(u"materiaprima"_s).AsString();
        style.foreground = QColor(kind == u"S"_s ? Qt::blue : kind == u"I"_s ? Qt::red : Qt::black);
        if (q.FieldByName(u"disponivel"_s).AsFloat() <= 0) {
            style.foreground = QColor(Qt::white);
            style.background = QColor(Qt::red);
        }
        return style;
    };
    // Stays last: search() writes to lblQtde without a null test, so the label has to exist before
    // anything can search.
    FormCreate();
}

// Adds to the base's binding the four flags of kProdutos. For quota 10 and qtestoque 4, :inclui
// makes disponivel 6, and without it 10. With quota 3 and qtestoque 5, :inclui gives -2: the row
// is dropped unless :livre is on, and then it is listed in red and still refused by pick().
void TfrmProcProdNF::bindSearch(const QString &text)
{
    SearchDialog::bindSearch(text);
    std::unique_ptr<platform::Query> parameters(ParametersColumns("IncluiEstoque, ControlaEstoque"));
    parameters->Open();
    query()->bind(u"inclui"_s, parameters->FieldByName(u"IncluiEstoque"_s).AsString() == u"S"_s);
    query()->bind(u"livre"_s, parameters->FieldByName(u"ControlaEstoque"_s).AsString() == u"N"_s);
    // A box not created yet counts as unticked.
    query()->bind(u"final"_s, chkProdutoFinal && chkProdutoFinal->isChecked());
    query()->bind(u"comestoque"_s, chkComEstoque && chkComEstoque->isChecked());
}

void TfrmProcProdNF::search()
{
    SearchDialog::search();
    // Counted after the base has run the query. At least two digits are shown: 7 gives "07", 120
    // stays "120".
    lblQtde->setText(QString::number(query()->RecordCount()).rightJustified(2, u'0'));
}

void TfrmProcProdNF::pick()
{
    if (!query()->Active() || query()->IsEmpty())
        return;
    // Tests the figure fetched by the last search, without reading the stock again. A refusal
    // leaves the dialog open for another choice.
    if (query()->FieldByName(u"disponivel"_s).AsFloat() <= 0) {
        platform::Warn(this, kSemEstoque, platform::titles::Atencao);
        return;
    }
    deliverPick(target(), query()->FieldByName(u"codprod"_s).value());
    close();
}

// With no controls of its own, it relies on the base's search and pick, driven by kPedidos and the
// numped pick field. An order counts as not invoiced when numnota is null or 0.
TfrmProcPedido::TfrmProcPedido(QWidget *owner) : SearchDialog(owner, orderSetup())
{
    FormCreate();
}

TARVELO_REGISTER_WINDOW(TfrmEmissaoNF)
TARVELO_REGISTER_WINDOW(TfrmProcProdNF)
TARVELO_REGISTER_WINDOW(TfrmProcPedido)
