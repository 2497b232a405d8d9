/*
 * Lists the outgoing invoices by a prefix typed for one chosen column, and edits the chosen
 * invoice's header and lines in a second window. prepare() fills that window; the rules for
 * writing sit in the hooks of its two datasets. The header's write carries its customer to the
 * lines, and a line's write moves the stock. A hook that refuses leaves a mark in m_discountOver
 * or m_refusedSent, and tellRefused() turns it into a message afterwards. "Sair" writes the lines
 * first and then the header.
 */
#include "fiscal/invoices/tfrmvisualizanotasaida.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/helddocument.h"
#include "app/leavewriting.h"
#include "app/windownames.h"
#include "core/fiscal/outgoinginvoice.h"
#include "core/stock/stockwriter.h"
#include "platform/connection.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/numbers/money.h"
#include "platform/radiogroup.h"
#include "platform/windowregistry.h"
#include "platform/wayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

using namespace Qt::StringLiterals;
using platform::DatasetState;

// Told on two occasions: when a sent invoice is opened, and when a write finds that it was sent
// while the window was open.
const QString TfrmEdicaoNFSaida::kTransmitida =
    u"Esta nota é NFe e foi enviada para a SEFAZ não posso permitir alterá-la."_s;

namespace {

// ---- The list.

// The filters' columns: this window's own names, never typed text.
const char *const kFiltros[] = {"c.cliente",
                                "c.cpf",
                                "c.cnpj",
                                "c.ie",
                                "cast(n.numnota as char)",
                                "cast(n.numtranssaida as char)"};

// %1 is the filter's column, put in both the condition and the order. The left join keeps invoices
// without a registered customer, whose customer columns are null; a null matches no pattern, so
// ifnull turns it into empty text.
constexpr auto kNotas = R"(
select n.numtranssaida, n.numnota, n.dtemissao, n.dtcancel, n.SeloFiscal, n.serie, n.cfop, n.vlnota, n.codcli,
       c.cliente
from nfsaidas n
left join cadcliente c on c.codcli = n.codcli
where ifnull(%1, '') like :texto
order by n.dtemissao, n.numnota, %1)";

// ---- The edit window.

constexpr auto kNota = "select * from nfsaidas where numtranssaida = :numtranssaida";
constexpr auto kItens =
    "select * from nfsaidasitens where numtranssaida = :numtranssaida order by numsaidas";
constexpr auto kCliente = R"(
select codcli, cliente, endereco, bairro, cidade, uf, cep, cnpj, cpf, ie from cadcliente where codcli = :codcli)";
constexpr auto kClienteExiste = "select 1 from cadcliente where codcli = :codcli";
// The same cfop can stand in more than one row; the one with the lowest codcfop gives the
// description, so the answer does not vary between readings.
constexpr auto kCFOP = "select Descricao from cadcfop where cfop = :cfop order by codcfop limit 1";

// The header as it stands, locked for the change that follows.
constexpr auto kTravaNota = R"(
select dtcancel, ProtocoloNFe, EntSai, tipo, EstoqueFisico from nfsaidas
where numtranssaida = :numtranssaida for update)";
constexpr auto kClienteNasLinhas =
    "update nfsaidasitens set codcli = :codcli where numtranssaida = :numtranssaida";


} // namespace

// ======================================================================
// TfrmVisualizaNotaSaida

TfrmVisualizaNotaSaida::TfrmVisualizaNotaSaida(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Visualização de Notas Fiscais de Saída"_s);
    // The order counts: layOut() and connectHandlers() use the pointers createControls() fills,
    // and AbreConsulta() reads the filter and the search text from those controls.
    createControls();
    layOut();
    connectHandlers();
    AbreConsulta();
}

void TfrmVisualizaNotaSaida::createControls()
{
    // Created without SQL, because the text depends on the filter: AbreConsulta() sets it before
    // each opening.
    qryNotas = dataset(u"qryNotas"_s);
    qryNotas->setShownRows(QStringLiteral("nfsaidas"), QStringLiteral("numtranssaida"),
                           QStringLiteral("n"));
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    // The items stand in the order of kFiltros, which is read by the same index: "Nº Nota" is item
    // 4 and takes cast(n.numnota as char). An item added or moved here needs the same done there.
    rgFiltros = new platform::RadioGroup(
        "rgFiltros", u"Filtros"_s,
        {u"Cliente"_s, u"CPF"_s, u"CNPJ"_s, u"IE"_s, u"Nº Nota"_s, u"Nº Selo"_s}, 6, this);
    rgFiltros->setItemIndex(0);
    edtPesquisa = lineEdit("edtPesquisa");
    setCharCase(edtPesquisa, CharCase::Upper);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryNotas, {gridColumn(u"numnota"_s, u"Nº Nota"_s, 70),
                                   gridColumn(u"dtemissao"_s, u"Emissão"_s, 80),
                                   gridColumn(u"dtcancel"_s, u"Cancelamento"_s, 90),
                                   gridColumn(u"SeloFiscal"_s, u"Selo Fiscal"_s, 80),
                                   gridColumn(u"serie"_s, u"Série"_s, 50),
                                   gridColumn(u"cfop"_s, u"CFOP"_s, 50),
                                   gridColumn(u"vlnota"_s, u"Valor"_s, 90, u"##,##0.00"_s),
                                   gridColumn(u"codcli"_s, u"Cód. Cliente"_s, 80),
                                   gridColumn(u"cliente"_s, u"Cliente"_s, 260)});
}

void TfrmVisualizaNotaSaida::layOut()
{
    setClientSize(900, 520);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{rgFiltros, edtPesquisa, DBGrid1}.attachTo(Panel2);
}

void TfrmVisualizaNotaSaida::connectHandlers()
{
    onClick(btnSair, &TfrmVisualizaNotaSaida::btnSairClick);
    connect(rgFiltros, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { AbreConsulta(); }); });
    // The list is queried again at each change of the text, not on Enter.
    connect(edtPesquisa, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { AbreConsulta(); }); });
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    connect(DBGrid1, &platform::DBGrid::enterPressed, this,
            [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
}

void TfrmVisualizaNotaSaida::AbreConsulta()
{
    // The current invoice's key is taken before Close(), to find it again in the new result. On
    // the first call the dataset is not open yet, so the key stays invalid and no search is made.
    const QVariant keep = qryNotas->Active() && !qryNotas->IsEmpty()
                              ? qryNotas->FieldByName(u"numtranssaida"_s).value()
                              : QVariant();
    // With six filters the index is held between 0 and 5; a group with nothing chosen, -1, falls
    // back to the customer's name.
    const int filter = qBound(0, rgFiltros->itemIndex(), int(std::size(kFiltros)) - 1);
    qryNotas->Close();
    // A column name cannot be a bound parameter, so it goes into the SQL text itself, while the
    // search text is bound.
    qryNotas->setSql(QString::fromLatin1(kNotas).arg(QLatin1StringView(kFiltros[filter])));
    qryNotas->bind(u"texto"_s, platform::likePrefix(edtPesquisa->text().toUpper()));
    qryNotas->Open();
    if (keep.isValid())
        qryNotas->Locate(u"numtranssaida"_s, keep);
}

void TfrmVisualizaNotaSaida::DBGrid1DblClick()
{
    if (!qryNotas->Active() || qryNotas->IsEmpty())
        return;
    // Of the three values handed over, numtranssaida is the one the edit window reads and writes
    // the invoice by.
    platform::OpenWindowWith(windows::TfrmEdicaoNFSaida, this,
                             ChosenInvoice{qryNotas->FieldByName(u"numnota"_s).AsInteger(),
                                           qryNotas->FieldByName(u"codcli"_s).value(),
                                           qryNotas->FieldByName(u"numtranssaida"_s).AsInteger()});
    // Read again after the call, so that what was written by then shows in the list;
    // AbreConsulta() returns to the same invoice if it still matches the search.
    AbreConsulta();
}

void TfrmVisualizaNotaSaida::btnSairClick()
{
    close();
}

// ======================================================================
// TfrmEdicaoNFSaida

TfrmEdicaoNFSaida::TfrmEdicaoNFSaida(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Edição de Notas de Saída"_s);
    createControls();
    layOut();
    connectHandlers();
    helddocument::hold(this, [this] { return leftWhenLost(); });
}

void TfrmEdicaoNFSaida::createControls()
{
    qryNota = dataset(u"qryNota"_s, QString::fromLatin1(kNota));
    qryNota->setUpdateTable(u"nfsaidas"_s, u"numtranssaida"_s);
    // A header another workstation changed meanwhile is read again under
    // the typing (the default way on): "Sair" asks whether to leave without
    // writing, and pressed again writes the typing over the row as it now
    // is. What the window shows beside the row's own fields (the customer,
    // the CFOP's description, the freight payer) follows the row as it now
    // is; the customer the lines take is the one the header is written with.
    qryNota->AfterReadAgain = [this](platform::Query &q) {
        platform::sql::reopen(qryCliente, {{"codcli", q.FieldByName(u"codcli"_s).AsInteger()}});
        showCFOP();
        showFreightPayer();
    };
    // The row as locked for the write decides: another workstation may have
    // sent the invoice meanwhile.
    qryNota->BeforePost = [this](platform::Query &q) {
        // The discount comes off the products: one larger than them is an
        // invoice of less than nothing, refused before anything is written.
        const platform::Money products = q.FieldByName(u"vlprod"_s).AsMoney();
        // Both amounts are the ones about to be written, not the stored ones. Equal amounts pass:
        // with products of 100,00 a discount of 100,00 is accepted and one of 100,01 refused.
        const platform::Money discount = q.FieldByName(u"VlDesconto"_s).AsMoney();
        if (discount > products) {
            // The message is only kept here, since a box shown now would leave the row locked
            // until the clerk closed it. %2, the products' total, appears twice in the text.
            m_discountOver = u"O desconto de %1 em \"Vl Desconto\" é maior que o valor dos produtos em \"Vl "
                             u"Produtos\", %2: informe um desconto de até %2. Nada foi gravado."_s
                                 .arg(platform::FormatFloat(u"##,##0.00"_s, discount),
                                      platform::FormatFloat(u"##,##0.00"_s, products));
            return false;
        }
        // StoredValue() and not the field: the window's own copy may date from before the invoice
        // was sent. A null protocol means it was not sent, and the write goes on.
        if (q.StoredValue(u"ProtocoloNFe"_s).isNull())
            return true;
        m_refusedSent = true;
        return false;
    };
    // The lines follow the header's customer in the header's own write: a
    // customer typed is on the lines when it is on the header, and neither
    // is written when the header is refused.
    qryNota->BeforeCommit = [this](platform::Query &q) {
        platform::sql::run(kClienteNasLinhas, {{"codcli", q.FieldByName(u"codcli"_s).value()},
                                               {"numtranssaida", m_invoice.numtranssaida}});
        return true;
    };
    // The header's write changed codcli on the lines by direct SQL, which the open qryItens does
    // not know of; reading them again brings the grid up to date.
    qryNota->AfterPost = [this](platform::Query &) { readLines(); };
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(kItens));
    qryItens->setUpdateTable(u"nfsaidasitens"_s, u"numsaidas"_s);
    qryItens->BeforePost = [this](platform::Query &q) {
        // The header is read with "for update", so that no other workstation can send or cancel
        // the invoice between these checks and the stock movements below.
        const auto header =
            platform::sql::rows(kTravaNota, {{"numtranssaida", m_invoice.numtranssaida}});
        if (header->IsEmpty())
            return true;
        if (!header->FieldByName(u"ProtocoloNFe"_s).IsNull()) {
            m_refusedSent = true;
            return false;
        }
        // What a valid goods invoice took from the stock follows its lines: the
        // fiscal stock, and the physical one where its issue took that too (a
        // "nota a negociar"), so that its cancellation gives back what it
        // holds. A cancelled one gave it back already, a service one took none,
        // nor did the own entry invoice of goods sold "a negociar" coming back.
        if (!header->FieldByName(u"dtcancel"_s).IsNull() ||
            header->FieldByName(u"tipo"_s).AsString() == u"S"_s ||
            invoicing::isOwnReturnInvoice(m_invoice.numtranssaida))
            return true;
        // The fiscal movement's sign depends on the header's EntSai. It is applied as it stands to
        // what the line takes now, and reversed for what it took before.
        const int issued = invoicing::fiscalSignAtIssue(header->FieldByName(u"EntSai"_s).AsString());
        // A line being inserted has no stored row: its old product stays null and its old quantity
        // zero, so only the second half of the movement below runs.
        const bool update = q.State() == DatasetState::Edit;
        const QVariant oldProduct = update ? q.StoredValue(u"codprod"_s) : QVariant();
        const stock::Quantity oldQt =
            update ? stock::Quantity::fromDouble(q.StoredValue(u"qtsaida"_s).toDouble())
                   : stock::Quantity();
        const QVariant newProduct = q.FieldByName(u"codprod"_s).value();
        const stock::Quantity newQt = q.FieldByName(u"qtsaida"_s).AsMoney();
        // An edit that leaves product and quantity alone, of a price or a tax rate for instance,
        // moves no stock and keeps MovEstoque as it was. A null product converts to 0, so null and
        // 0 count as the same.
        if (oldProduct.toLongLong() == newProduct.toLongLong() && oldQt == newQt)
            return true;
        const stock::Options options{stock::Products::Every, stock::Log::NoRow};
        const bool physical = header->FieldByName(u"EstoqueFisico"_s).AsString() == u"S"_s;
        const stock::Options physicalOptions{stock::Products::ResaleOnly, stock::Log::NoRow};
        // The old line is undone whole and the new one applied whole, instead of moving the
        // difference, because the product may have changed too. With issued at -1 and the quantity
        // going from 5 to 3 on the same product, the fiscal stock gets +5 and then -3, a net
        // return of 2.
        if (!oldProduct.isNull() && oldQt != stock::Quantity()) {
            stock::moveFiscal(oldProduct.toLongLong(), oldQt * (-issued), options);
            // What the line took goes back as the line records it.
            if (physical)
                stock::giveBackPhysicalByLine(oldProduct.toLongLong(), oldQt, q.StoredValue(u"MovEstoque"_s));
        }
        // Stays false when the new line has no product or no quantity, so that such a line is
        // recorded as having moved nothing.
        bool moved = false;
        if (!newProduct.isNull() && newQt != stock::Quantity()) {
            stock::moveFiscal(newProduct.toLongLong(), newQt * issued, options);
            if (physical)
                moved = stock::movePhysicalByLine(newProduct.toLongLong(), -newQt, physicalOptions);
        }
        // Set before the post, so the mark is saved together with the line. The next edit reads it
        // back as the stored MovEstoque and hands it to giveBackPhysicalByLine(). Without a
        // physical movement on the invoice the mark is not touched.
        if (physical)
            q.FieldByName(u"MovEstoque"_s).setValue(moved ? stock::Moved : stock::NotMoved);
        return true;
    };
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCliente));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryCFOP = dataset(u"qryCFOP"_s, QString::fromLatin1(kCFOP));
    qryCFOP->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    FormatMoneyFields();

    edtCodCli = boundEdit("edtCodCli", qryNota, u"codcli"_s);
    edtCFOP = boundEdit("edtCFOP", qryNota, u"cfop"_s);
    lblDescCFOP = label("lblDescCFOP");
    // Item 0 is the issuer and item 1 the recipient; showFreightPayer() and rgModFreteClick() rely
    // on these positions. The group is not bound to ModFrete, so those two methods carry the value
    // between screen and row.
    rgModFrete = new platform::RadioGroup("rgModFrete", u"Modo do Frete"_s,
                                          {u"Emitente"_s, u"Destinatário"_s}, 2, this);

    grdItens = new platform::DBGrid(this);
    grdItens->setObjectName(u"grdItens"_s);
    // Every column of the lines, each titled in words.
    struct Column
    {
        const char *field;
        const char16_t *title;
    };
    // The order here is the order of the grid's columns, and each field has to be a column of
    // nfsaidasitens, which kItens reads whole.
    static constexpr Column kColumns[] = {
        {"dtsaida", u"Dt. Saída"},         {"dtemissao", u"Emissão"},
        {"codprod", u"Código"},            {"und", u"UND"},
        {"prvenda", u"Pr. Venda"},         {"aliqicms", u"% ICMS"},
        {"bsicms", u"Base ICMS"},          {"vlicms", u"Vl. ICMS"},
        {"qtsaida", u"Qtde"},              {"qtsaiger", u"Qtde Ger."},
        {"aliqipi", u"% IPI"},             {"bsipi", u"Base IPI"},
        {"vlipi", u"Vl. IPI"},             {"vltotalnf", u"Vl. Total"},
        {"vltotalnfger", u"Vl. Total Ger."},
        {"numnota", u"Nota"},              {"serie", u"Série"},
        {"cfop", u"CFOP"},                 {"codconta", u"Conta"},
        {"aliqdesc", u"% Desc."},          {"codusur", u"Cód. Usuário"},
        {"usuario", u"Usuário"},           {"codcli", u"Cód. Cliente"},
        {"AliqPIS", u"% PIS"},             {"VlBasePIS", u"Base PIS"},
        {"VlPIS", u"Vl. PIS"},             {"AliqCofins", u"% Cofins"},
        {"VlBaseCofins", u"Base Cofins"},  {"VlCofins", u"Vl. Cofins"},
        {"CST", u"CST"},                   {"CustoContabil", u"Custo Contábil"},
    };
    QList<platform::GridColumn> columns;
    for (const Column &column : kColumns)
        columns << gridColumn(QString::fromLatin1(column.field), QString::fromUtf16(column.title));
    grdItens->setDataset(qryItens, columns);
    // Typing in the grid is written through qryItens, so each changed line passes the sent check
    // and the stock movement in its BeforePost.
    grdItens->setEditable(true);

    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
}

void TfrmEdicaoNFSaida::layOut()
{
    setClientSize(940, 620);
    LayOutHeaderButtons({btnSair});
    // edit() ties a field to the header row for typing, while shown(), below, only displays.
    // Number, type, access key and cancellation data use shown(), so they cannot be altered here.
    const auto edit = [this](const char *name, const char *field) {
        return boundEdit(name, qryNota, QString::fromLatin1(field));
    };
    const auto shown = [this](const char *name, platform::Query *q, const char *field) {
        return boundLabel(name, q, QString::fromLatin1(field));
    };
    // The address arrives with the customer, after the window is laid out:
    // room for as many capitals as the register keeps, so that a long street
    // never runs into "Bairro:".
    const auto address = [&](const char *name, const char *field, int letters) {
        QLabel *label = shown(name, qryCliente, field);
        label->setMinimumWidth(fontMetrics().horizontalAdvance(QString(letters, u'N')));
        return label;
    };
    using namespace layout;
    // The names given to these fields are used again by findChild(), in this method and in
    // tellRefused(). A field renamed here has to be renamed there, or the search returns null.
    VBox{Tabs{"pgcNota",
              {{u"Detalhes"_s,
                VBox{Form{{u"Código do Cliente:", edtCodCli, u"Nome:",
                           shown("lblCliente", qryCliente, "cliente")},
                          {u"Endereço:", address("lblEndereco", "endereco", 50), u"Bairro:",
                           address("lblBairro", "bairro", 30)},
                          {u"Cidade:", shown("lblCidade", qryCliente, "cidade"), u"UF:",
                           shown("lblUF", qryCliente, "uf"), u"CEP:",
                           shown("lblCEP", qryCliente, "cep")},
                          {u"CNPJ:", shown("lblCNPJ", qryCliente, "cnpj"), u"CPF:",
                           shown("lblCPF", qryCliente, "cpf"), u"IE:",
                           shown("lblIE", qryCliente, "ie")},
                          {u"CFOP:", edtCFOP, lblDescCFOP},
                          {u"Nota de Compra:", edit("edtNotaCompra", "numnotacompra"), u"Emissão:",
                           edit("edtDtEmissao", "dtemissao"), u"Hr. Emissão:",
                           edit("edtHrEmissao", "hremissao")},
                          {u"Série:", edit("edtSerie", "serie"), u"Vl Nota:",
                           edit("edtVlNota", "vlnota"), u"Vl Produtos:",
                           edit("edtVlProd", "vlprod")},
                          {u"SeloFiscal", edit("edtSeloFiscal", "SeloFiscal"), u"Tipo:",
                           shown("lblTipo", qryNota, "tipo"), u"Nº Nota:",
                           shown("lblNumNota", qryNota, "numnota")},
                          {u"ChaveNFe", shown("lblChaveNFe", qryNota, "ChaveNFe")},
                          {u"Dt. Cancelamento:", shown("lblDtCancel", qryNota, "dtcancel"),
                           u"Usuário Cancelamento:", shown("lblUsurCancel", qryNota, "usurcancel"),
                           u"Cód. Usuário Cancelamento:",
                           shown("lblCodUsurCancel", qryNota, "codusurcancel")}},
                     rgModFrete}},
               {u"Impostos e Despesas"_s,
                Form{{u"Vl Base ST:", edit("edtVlBaseST", "VlBaseST"), u"Vl Substituição:",
                      edit("edtVlSubstituicao", "vlsubstituicao"), u"Vl PIS:",
                      edit("edtVlPIS", "VlPIS")},
                     {u"Vl IPI:", edit("edtVlIPI", "VlIPI"), u"VlII", edit("edtVlII", "VlII"),
                      u"Vl ICMS:", edit("edtVlICMS", "vlicms")},
                     {u"% IPI:", edit("edtPerIPI", "PerIpi"), u"Vl Cofins:",
                      edit("edtVlCofins", "VlCofins"), u"Vl Frete:", edit("edtVlFrete", "VlFrete")},
                     {u"Vl Seguro:", edit("edtVlSeguro", "VlSeguro"), u"Vl Desp. Acessoria",
                      edit("edtVlDespAcessoria", "vldespacessoria"), u"Base ICMS:",
                      edit("edtBaseICMS", "baseicms")},
                     {u"% ICMS:", edit("edtPerICMS", "pericms"), u"Vl Desconto:",
                      edit("edtVlDesconto", "VlDesconto")}}},
               {u"Transportador"_s,
                Form{{u"Transportador:", edit("edtTransportador", "Transportador")},
                     {u"Inscrição Estadual:", edit("edtIETransportador", "IETransportador")},
                     {u"Endereço:", edit("edtEndTransportador", "EnderecoTrasportador")},
                     {u"Cidade:", edit("edtCidTransportador", "CidadeTransportador"), u"UF:",
                      edit("edtUFTransportador", "UFTransportador")},
                     {u"CNPJ:", edit("edtCNPJTransportador", "CNPJTransportador"), u"CPF:",
                      edit("edtCPFTransportador", "CPFTransportador")},
                     {u"UF Veículo:", edit("edtUFVeiculo", "UFVeiculo"), u"Placa:",
                      edit("edtPlaca", "PlacaVeiculo")}}}}},
         grdItens}
        .attachTo(Panel2);
    // The tab widget is made by the layout under this name, so pgcNota and m_tabs are filled only
    // from here on; prepare(), lockAll() and tellRefused() need layOut() to have run.
    pgcNota = findChild<QTabWidget *>(u"pgcNota"_s);
    for (int i = 0; i < pgcNota->count(); ++i)
        m_tabs << pgcNota->widget(i);
    for (const char *name : {"edtUFTransportador", "edtUFVeiculo", "edtPlaca"})
        setCharCase(findChild<QLineEdit *>(QString::fromLatin1(name)), CharCase::Upper);
    // Amounts stop at the cent.
    for (const char *name :
         {"edtVlNota", "edtVlProd", "edtVlBaseST", "edtVlSubstituicao", "edtVlPIS", "edtVlIPI",
          "edtVlII", "edtVlICMS", "edtVlCofins", "edtVlFrete", "edtVlSeguro", "edtVlDespAcessoria",
          "edtBaseICMS", "edtVlDesconto"})
        decimalField(findChild<QLineEdit *>(QString::fromLatin1(name)), platform::TypedNumber::amount());
}

void TfrmEdicaoNFSaida::connectHandlers()
{
    onClick(btnSair, &TfrmEdicaoNFSaida::btnSairClick);
    // Its "Sair" writes what was typed: it finishes the field first.
    platform::markWrites(btnSair);
    connect(rgModFrete, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { rgModFreteClick(); }); });
    auto *steps = new FieldSteps(this);
    // The look-ups run on leaving the field, not at each key, so a half-typed code is not searched
    // for.
    steps->onExit(edtCodCli, [this] { edtCodCliExit(); });
    steps->onExit(edtCFOP, [this] { edtCFOPExit(); });
    // An invoice names a registered customer, or none (0): a code the
    // look-up did not find is not written over the one it had.
    qryNota->addInputCheck(this, [this] { return customerRegistered(); });
}

bool TfrmEdicaoNFSaida::customerRegistered()
{
    if (qryNota->IsEmpty())
        return true;
    const qint64 codcli = qryNota->FieldByName(u"codcli"_s).AsInteger();
    // Code 0 passes without a query; any other code has to be found in cadcliente at the moment of
    // the check.
    if (codcli == 0 || platform::sql::any(kClienteExiste, {{"codcli", codcli}}))
        return true;
    // The code is on the first tab, and a field on a hidden page cannot take the focus, so the
    // page comes forward before setFocus().
    pgcNota->setCurrentIndex(0);
    platform::Warn(this,
                   u"O cliente de código %1 não está cadastrado. Informe o código de um cliente cadastrado."_s.arg(
                       codcli),
                   platform::titles::Atencao);
    edtCodCli->setFocus();
    return false;
}

void TfrmEdicaoNFSaida::prepare(const ChosenInvoice &invoice)
{
    // Kept first, because alignLines() and readLines() take numtranssaida from m_invoice.
    m_invoice = invoice;
    platform::sql::reopen(qryNota, {{"numtranssaida", invoice.numtranssaida}});
    // An invoice that is no longer there leaves the header empty; code 0 is then looked up in
    // place of a customer.
    const qint64 codcli = qryNota->IsEmpty() ? 0 : qryNota->FieldByName(u"codcli"_s).AsInteger();
    platform::sql::reopen(qryCliente, {{"codcli", codcli}});
    // Lines that name another customer than their header are set right on opening.
    if (!qryCliente->IsEmpty())
        alignLines(codcli);
    // After alignLines(), so the grid already shows the corrected customer. When the header's
    // customer is not registered, the lines were left as they are.
    readLines();
    showCFOP();
    showFreightPayer();
    pgcNota->setCurrentIndex(0);
    const bool sent = !qryNota->IsEmpty() && !qryNota->FieldByName(u"ProtocoloNFe"_s).IsNull();
    // An invoice that was not found is locked as well, but without a message: the text speaks only
    // of one already sent.
    if (sent || qryNota->IsEmpty()) {
        lockAll();
        if (sent)
            platform::Warn(this, kTransmitida, platform::titles::Atencao);
    }
}

void TfrmEdicaoNFSaida::readLines()
{
    platform::sql::reopen(qryItens, {{"numtranssaida", m_invoice.numtranssaida}});
}

void TfrmEdicaoNFSaida::showFreightPayer()
{
    const QString freight =
        qryNota->IsEmpty() ? QString() : qryNota->FieldByName(u"ModFrete"_s).AsString();
    // Any text other than the two known ones, an empty one included, marks neither item, so the
    // screen does not show a choice the row does not hold.
    rgModFrete->setItemIndex(freight == u"DESTINATARIO"_s ? 1 : freight == u"EMITENTE"_s ? 0 : -1);
}

void TfrmEdicaoNFSaida::showCFOP()
{
    // The invoice's CFOP is held as text (nfsaidas.cfop); the register's is a number.
    const QString cfop =
        qryNota->IsEmpty() ? QString() : qryNota->FieldByName(u"cfop"_s).AsString().trimmed();
    // The text is trimmed and turned into a number for the search: " 5102" looks for 5102. Text
    // that is not a number converts to 0.
    platform::sql::reopen(qryCFOP, {{"cfop", cfop.toLongLong()}});
    // A code without a match clears the label; otherwise the former code's description would stay
    // beside the new one.
    lblDescCFOP->setText(qryCFOP->IsEmpty() ? QString()
                                            : qryCFOP->FieldByName(u"Descricao"_s).AsString());
}

// Nothing of a sent invoice takes typing.
void TfrmEdicaoNFSaida::lockAll()
{
    // The pages are disabled one by one and not the tab widget itself, so the clerk can still
    // change tabs and read the invoice.
    for (QWidget *tab : std::as_const(m_tabs))
        tab->setEnabled(false);
    grdItens->setEnabled(false);
    // Besides stopping typing from starting an edit, this is the sign by which rgModFreteClick()
    // knows the invoice is locked.
    qryNota->setAutoEdit(false);
    qryItens->setAutoEdit(false);
    grdItens->setEditable(false);
}

// Lines that name another customer than their header are set right, sent or
// not: a repair of what the header already says.
void TfrmEdicaoNFSaida::alignLines(qint64 codcli)
{
    // Goes straight to the table, past the hooks of qryItens: no stock moves and a sent invoice is
    // not refused, as only codcli changes.
    platform::sql::run(kClienteNasLinhas, {{"codcli", codcli}, {"numtranssaida", m_invoice.numtranssaida}});
}

// The box of a sent invoice, told once the refused write is over; what was
// typed is put back and nothing takes typing any more.
bool TfrmEdicaoNFSaida::tellRefused()
{
    // A discount too large keeps what was typed, for the clerk to correct, unlike the sent invoice
    // further down. std::exchange() empties the mark while handing over its text, so the same
    // refusal is not told twice.
    if (!m_discountOver.isEmpty()) {
        platform::Warn(this, std::exchange(m_discountOver, QString()), platform::titles::Atencao);
        if (auto *discount = findChild<QLineEdit *>(u"edtVlDesconto"_s)) {
            // Climbs from the field through its parents until one of them is a page of pgcNota;
            // indexOf() gives -1 for the others. The right tab is found this way even if the field
            // is moved to another one.
            for (QWidget *w = discount; w; w = w->parentWidget()) {
                if (const int page = pgcNota->indexOf(w); page >= 0)
                    pgcNota->setCurrentIndex(page);
            }
            discount->setFocus();
        }
        return false;
    }
    if (!m_refusedSent)
        return true;
    // The mark is shared by both datasets' hooks, so both are cancelled whichever refused. It is
    // cleared first, or the next call would tell the refusal again.
    m_refusedSent = false;
    qryNota->Cancel();
    qryItens->Cancel();
    lockAll();
    platform::Warn(this, kTransmitida, platform::titles::Atencao);
    return false;
}

void TfrmEdicaoNFSaida::edtCodCliExit()
{
    if (qryNota->IsEmpty())
        return;
    // An emptied code is written as 0, the value customerRegistered() accepts as no customer. The
    // row has to be in edit state before setValue().
    if (edtCodCli->text().trimmed().isEmpty()) {
        if (!qryNota->Editing())
            qryNota->Edit();
        qryNota->FieldByName(u"codcli"_s).setValue(0);
    }
    // The customer is shown at once; the lines take it with the header, when
    // "Sair" writes it.
    platform::sql::reopen(qryCliente, {{"codcli", qryNota->FieldByName(u"codcli"_s).AsInteger()}});
}

void TfrmEdicaoNFSaida::edtCFOPExit()
{
    if (qryNota->IsEmpty())
        return;
    // An emptied CFOP becomes the text "0", since the column holds text; showCFOP() then reads the
    // description from the field and not from the screen.
    if (edtCFOP->text().trimmed().isEmpty()) {
        if (!qryNota->Editing())
            qryNota->Edit();
        qryNota->FieldByName(u"cfop"_s).setValue(u"0"_s);
    }
    showCFOP();
}

void TfrmEdicaoNFSaida::rgModFreteClick()
{
    // After lockAll() autoEdit() is false, and a click on the group must not put a locked header
    // back into edit state.
    if (qryNota->IsEmpty() || !qryNota->autoEdit())
        return;
    if (!qryNota->Editing())
        qryNota->Edit();
    // The reverse of showFreightPayer(): item 1 is written as DESTINATARIO and anything else as
    // EMITENTE.
    qryNota->FieldByName(u"ModFrete"_s)
        .setValue(rgModFrete->itemIndex() == 1 ? u"DESTINATARIO"_s : u"EMITENTE"_s);
}

bool TfrmEdicaoNFSaida::leftWhenLost()
{
    // With neither dataset in edit there is no typing to lose, so the answer is false and the
    // window stays as it is.
    if (!qryNota->Editing() && !qryItens->Editing())
        return false;
    // The second argument says whether the invoice was already cancelled when this window read it.
    // An empty answer means nothing was lost, and the typing goes on.
    const QString lost =
        invoicing::lostElsewhere(m_invoice.numtranssaida, !qryNota->FieldByName(u"dtcancel"_s).IsNull());
    if (lost.isEmpty())
        return false;
    // The typing is dropped before the header and lines are read again, and the window is locked
    // before the message, so the clerk reads it over the invoice as it now is.
    qryItens->Cancel();
    qryNota->Cancel();
    platform::sql::reopen(qryNota, {{"numtranssaida", m_invoice.numtranssaida}});
    readLines();
    lockAll();
    platform::Warn(this, lost, platform::titles::Atencao);
    return true;
}

void TfrmEdicaoNFSaida::btnSairClick()
{
    // The refusal of a sent invoice is told and its typing put back first.
    // The line being typed first: the header's write then gives every line,
    // this line with what was typed in it, the header's customer.
    if (leaving::writeOrAsk(this, {qryItens, qryNota}, [this] { tellRefused(); }) == leaving::Outcome::Stay)
        return;
    // Reached on each outcome except Stay, where the window remains open with the clerk still in
    // it.
    close();
}

TARVELO_REGISTER_WINDOW(TfrmVisualizaNotaSaida)
TARVELO_REGISTER_WINDOW(TfrmEdicaoNFSaida)
