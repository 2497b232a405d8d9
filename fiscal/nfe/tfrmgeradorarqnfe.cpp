/*
 * Lets the clerk search the invoices, put some on this workstation's work list and write that list
 * to the text file the outside issuer imports. AdicionaNota carries an invoice from the listing
 * (qryListagem) to the work list (qryNotas), and btnNovoClick hands the rows shown there to
 * nfe::buildFile. Changes of purpose, discount and driver start from the rows as the listing read
 * them, so a RowChanged leads to a fresh listing and a warning. The third dataset, qryNota, holds
 * the one invoice whose carrier data the panel edits; saveCarrier settles that edit before another
 * invoice is opened.
 */
#include "fiscal/nfe/tfrmgeradorarqnfe.h"

#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/helddocument.h"
#include "app/maskedtext.h"
#include "app/parameters.h"
#include "app/searchpick.h"
#include "app/windownames.h"
#include "core/fiscal/accesskey.h"
#include "core/fiscal/fixedrecord.h"
#include "core/fiscal/outgoinginvoice.h"
#include "fiscal/nfe/nfetxtfile.h"
#include "fiscal/nfe/worklist.h"
#include "platform/br/documents.h"
#include "platform/data/binders.h"
#include "platform/data/columntext.h"
#include "platform/numbers/typednumber.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/numbers/money.h"
#include "platform/radiogroup.h"
#include "platform/savefile.h"
#include "platform/settings.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QXmlStreamWriter>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The invoices of the NF-e series, one row per invoice that has lines.
// %1: the condition of the kind chosen under "Tipos:".
constexpr auto kListagem = R"(
select n.numtranssaida, n.numnota, n.dtemissao, n.hremissao, n.codcli, c.cliente, n.serie, n.cfop, n.vlnota,
       concat(coalesce(n.ChaveNFe, ''), coalesce(n.DvNFe, '')) chave, n.ChaveNFe, n.Finalidade, n.ProtocoloNFe
from nfsaidas n
join cadcliente c on c.codcli = n.codcli
where exists (select 1 from nfsaidasitens i where i.numtranssaida = n.numtranssaida)
  and (:consumidor is null or n.codcli <> :consumidor)
  and n.dtcancel is null
  and n.serie <> 'D' and n.serie = :serie
  and coalesce(n.EntSai, 'SAIDA') = :entsai%1
order by n.numtranssaida desc)";
// One of these three conditions takes the place of %1 in kListagem. This one names no dates, so
// AbreListagem must not bind :inicio and :fim with it; the other two need both.
constexpr auto kGeradas = "\n  and n.ProtocoloNFe is not null";
constexpr auto kNaoGeradas = "\n  and n.ProtocoloNFe is null and n.dtemissao between :inicio and :fim";
constexpr auto kTodas = "\n  and n.dtemissao between :inicio and :fim";

// This workstation's list, by the conditions the file writes it by.
constexpr auto kNotasColumns = R"(
select n.numtranssaida, n.numnota, n.dtemissao, n.hremissao, n.codcli, c.cliente, n.serie, n.cfop, n.vlnota,
       coalesce(n.QtVolumes, 0) QtVolumes, n.PesoLiq, n.PesoBruto, n.Especie)";

// A customer by code and name, as the register holds it when a refusal is told.
QString customerShown(const QVariant &codcli)
{
    // Read at the moment the refusal is worded, not taken from the list. Code 10 with the name
    // "ACME" gives "10 ACME"; a customer not found, or one with a blank name, is shown by the code
    // alone.
    const QString name =
        platform::sql::value("select cliente from cadcliente where codcli = :codcli", {{"codcli", codcli}})
            .toString()
            .trimmed();
    return name.isEmpty() ? codcli.toString() : codcli.toString() + u' ' + name;
}

// kNotasColumns stops before its "from", which nfe::kWorkList supplies together with the
// conditions. The columns must therefore use the aliases of that text, `n` for the invoice and `c`
// for the customer, and the order is added on a line of its own after the last condition.
QString notasSql()
{
    return QString::fromLatin1(kNotasColumns) + QString::fromLatin1(nfe::kWorkList) +
           QStringLiteral("\norder by n.dtemissao, n.numtranssaida");
}

// Reads nfsaidas alone, the table qryNota saves to, and keeps its key numtranssaida among the
// columns. The panel has no box for codcli or ProtocoloNFe: the first finds the customer whose
// data can be copied, the second tells whether the invoice was transmitted.
constexpr auto kNota = R"(
select numtranssaida, numnota, codcli, Transportador, IETransportador, EnderecoTrasportador, UFTransportador,
       CidadeTransportador, CPFTransportador, CNPJTransportador, PlacaVeiculo, UFVeiculo, ModFrete, QtVolumes,
       PesoLiq, PesoBruto, Especie, OBS, ObsComplementar, ProtocoloNFe
from nfsaidas
where numtranssaida = :numtranssaida)";

// The column names here and in kCliente are the ones the `take` helpers look up, so a column
// renamed in the statement must be renamed there too.
constexpr auto kMotorista = "select nome, endereco, cidade, Uf, cpf from cadfunc where codfunc = :codfunc";
constexpr auto kCliente = "select cliente, endereco, numero, cidade, uf, cpf from cadcliente where codcli = :codcli";

const QString kEnviada = u"Esta nota eletrônica já foi enviada. Não posso permitir alterações nela."_s;

// Hands the same edit back, so the call can wrap boundEdit inside an assignment.
QLineEdit *upper(QLineEdit *edit)
{
    setCharCase(edit, CharCase::Upper);
    return edit;
}

} // namespace

// Gives a reference to one function object, built on the first call and shared by the windows of
// the program, so a caller can put another starter in its place. The default starts a detached
// process, which goes on running after this program ends, and returns whether it could be started.
std::function<bool(const QString &, const QStringList &)> &TfrmGeradorArqNFe::issuerStarter()
{
    static std::function<bool(const QString &, const QStringList &)> starter =
        [](const QString &program, const QStringList &arguments) {
            return QProcess::startDetached(program, arguments);
        };
    return starter;
}

// The order of the steps matters. m_station is set before the body because AbreNotas binds it; the
// controls must exist before they are laid out and connected; and the lists are opened after that,
// since AbreListagem reads the dates and the radio groups.
TfrmGeradorArqNFe::TfrmGeradorArqNFe(QWidget *owner) : TfrmModelo(owner), m_station(nfe::workstation())
{
    setObjectName(u"frmGeradorArqNFe"_s);
    setWindowTitle(u"Gerador do Arquivo de Nota Fiscal Eletrônica - NFe"_s);
    createControls();
    layOut();
    connectHandlers();
    AbreListagem();
    AbreNotas();
    helddocument::hold(this, [this] { return leftWhenLost(); });
}

// The invoice whose carrier the panel is changing, cancelled or deleted at
// another workstation meanwhile: told once, the typing given up, the panel
// closed and the lists read again without it.
bool TfrmGeradorArqNFe::leftWhenLost()
{
    // Without an edit in progress there is no typing to lose, and the row may not even be open, so
    // the key below is read only after this test.
    if (!qryNota->Active() || !qryNota->Editing())
        return false;
    const QString lost = invoicing::lostElsewhere(qryNota->FieldByName(u"numtranssaida"_s).AsInteger(), false);
    if (lost.isEmpty())
        return false;
    // Ends the editing state before anything else happens, so that a second call stops at the
    // first test and the loss is told once. The warning comes last, over lists already read again.
    qryNota->Cancel();
    for (QWidget *panel : std::initializer_list<QWidget *>{pnlTransportador, pnlObsFiscal, pnlObsComplementar})
        panel->hide();
    AbreListagem();
    AbreNotas();
    platform::Warn(this, lost, platform::titles::Atencao);
    return true;
}

void TfrmGeradorArqNFe::createControls()
{
    // Created without a statement: its text depends on the kind chosen, and AbreListagem sets it
    // before each opening. The text of qryNotas never varies, so it is given here.
    qryListagem = dataset(u"qryListagem"_s);
    // Table, key and alias must agree with the statement: `n` is the name kListagem gives
    // nfsaidas, and listedAsRead passes the same three names to RowAsRead.
    qryListagem->setShownRows(QStringLiteral("nfsaidas"), QStringLiteral("numtranssaida"),
                              QStringLiteral("n"));
    qryNotas = dataset(u"qryNotas"_s, notasSql());
    qryNotas->setShownRows(QStringLiteral("nfsaidas"), QStringLiteral("numtranssaida"),
                           QStringLiteral("n"));
    qryNota = dataset(u"qryNota"_s, QString::fromLatin1(kNota));
    // Saving writes to nfsaidas, finding the row by numtranssaida. The columns bound on the panel
    // must therefore be columns of that table.
    qryNota->setUpdateTable(u"nfsaidas"_s, u"numtranssaida"_s);

    btnAlterar = HeaderButton("btnAlterar", u"Alterar"_s, 1);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnExcluir = HeaderButton("btnExcluir", u"Excluir"_s, 4);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    for (QPushButton *b : {btnAlterar, btnSalvar, btnCancelar, btnExcluir})
        b->hide();

    // The server's day, so what it dated today is in the period.
    const QDate today = platform::ServerClock::today();
    edtDtInicial = new platform::DateEdit(this);
    edtDtInicial->setObjectName(u"edtDtInicial"_s);
    // The period starts sixty days back and ends today: on 31 March of a year with a 28-day
    // February it opens at 30 January.
    edtDtInicial->setDate(today.addDays(-60));
    edtDtFinal = new platform::DateEdit(this);
    edtDtFinal->setObjectName(u"edtDtFinal"_s);
    edtDtFinal->setDate(today);
    btnPesquisar = button("btnPesquisar", u"Pesquisar"_s);
    rgTipos = new platform::RadioGroup("rgTipos", u"Tipos:"_s, {u"Geradas"_s, u"Não Geradas"_s, u"Todas"_s}, 3, this);
    // Positions 0, 1 and 2 are what AbreListagem tests to choose the condition, so the captions
    // cannot change order alone. The window opens on the invoices without a protocol.
    rgTipos->setItemIndex(1);
    rgEspecie = new platform::RadioGroup("rgEspecie", u"Espécie:"_s, {u"Entradas"_s, u"Saídas"_s}, 2, this);
    // Position 0 is bound as ENTRADA and anything else as SAIDA, so the window opens on the
    // outgoing invoices.
    rgEspecie->setItemIndex(1);
    rgFinalidade = new platform::RadioGroup("rgFinalidade", u"Finalidade de Emissão:"_s,
                                            {u"Normal"_s, u"Complementar"_s, u"Ajuste"_s}, 3, this);
    // Starts at the first position, from which btnNovoClick makes the purpose "1" of the file. The
    // group is hidden, so the clerk does not choose it here; the purpose of a single invoice is
    // set from the listing's pop-up menu.
    rgFinalidade->setItemIndex(0);
    rgFinalidade->hide();

    grdListagem = new platform::DBGrid(this);
    grdListagem->setObjectName(u"grdListagem"_s);
    grdListagem->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdListagem->setDataset(qryListagem, {gridColumn(u"numnota"_s, u"Nº Nota"_s, 70),
                                          gridColumn(u"dtemissao"_s, u"Emissão"_s, 80),
                                          gridColumn(u"codcli"_s, u"Cód. Cliente"_s, 80),
                                          gridColumn(u"cliente"_s, u"Cliente"_s, 260),
                                          gridColumn(u"serie"_s, u"Série"_s, 40),
                                          gridColumn(u"cfop"_s, u"CFOP"_s, 50),
                                          gridColumn(u"vlnota"_s, u"Vl. Nota"_s, 80, u"#,##0.00"_s),
                                          gridColumn(u"chave"_s, u"Chave"_s, 300)});
    // Called for the row being painted, so it reads the query it is handed and not the selected
    // invoice. A row with an access key is yellow, one without is white.
    grdListagem->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        platform::RowStyle style;
        style.background = QColor(q.FieldByName(u"ChaveNFe"_s).AsString().trimmed().isEmpty() ? Qt::white
                                                                                              : Qt::yellow);
        const QString purpose = q.FieldByName(u"Finalidade"_s).AsString();
        // Tested second, so the purpose wins over the key's colour: an invoice with a key and
        // purpose C is white on black, not yellow, and one with purpose A is white on blue. The
        // letters are those FinalidadeClick is given by the menu.
        if (purpose == u"C"_s || purpose == u"A"_s) {
            style.foreground = QColor(Qt::white);
            style.background = QColor(purpose == u"C"_s ? Qt::black : Qt::blue);
        }
        return style;
    };
    // With this policy a right click only emits customContextMenuRequested; connectHandlers
    // answers it by opening the menu. The work list and the carrier panel are set up the same way.
    grdListagem->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(grdListagem);
    AlterarDadosTransportadora1 = PopupMenu1->addAction(u"Alterar Dados da Transportadora"_s);
    QMenu *purpose = PopupMenu1->addMenu(u"Finalidade"_s);
    Normal1 = purpose->addAction(u"Normal"_s);
    Complemento1 = purpose->addAction(u"Complemento"_s);
    Ajuste1 = purpose->addAction(u"Ajuste"_s);
    DescontoGlobal1 = PopupMenu1->addAction(u"Desconto Global"_s);

    createCarrierPanel();

    // The file the outside issuer imports is written here: "Gerar Nota
    // Fiscal" only starts the issuer, which reads it.
    btnNovo = button("btnNovo", u"Gerar Arquivo"_s);
    btnGerarNota = button("btnGerarNota", u"Gerar Nota Fiscal"_s);
    grdNotas = new platform::DBGrid(this);
    grdNotas->setObjectName(u"grdNotas"_s);
    grdNotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // QtVolumes comes from the statement as 0 where the invoice has none, while the weights and
    // the species are shown as they are stored.
    grdNotas->setDataset(qryNotas, {gridColumn(u"numnota"_s, u"Nº Nota"_s, 70),
                                    gridColumn(u"dtemissao"_s, u"Emissão"_s, 80),
                                    gridColumn(u"hremissao"_s, u"Hr.Emissão"_s, 70),
                                    gridColumn(u"codcli"_s, u"Cód. Cliente"_s, 80),
                                    gridColumn(u"cliente"_s, u"Cliente"_s, 220),
                                    gridColumn(u"serie"_s, u"Série"_s, 40),
                                    gridColumn(u"cfop"_s, u"CFOP"_s, 50),
                                    gridColumn(u"vlnota"_s, u"Vl. Nota"_s, 80, u"#,##0.00"_s),
                                    gridColumn(u"QtVolumes"_s, u"Qt. Volumes"_s, 85),
                                    gridColumn(u"PesoLiq"_s, u"Peso Líquido"_s, 90, u"##,##0.000"_s),
                                    gridColumn(u"PesoBruto"_s, u"Peso Bruto"_s, 85, u"##,##0.000"_s),
                                    gridColumn(u"Especie"_s, u"Espécie"_s, 80)});
    grdNotas->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(grdNotas);
    ExcluirNota1 = PopupMenu2->addAction(u"Excluir Nota"_s);
    GerarXML1 = PopupMenu2->addAction(u"Gerar XML"_s);
    EnviarEmail1 = PopupMenu2->addAction(u"Enviar E-mail"_s);
}

// The edits, the freight group and both memos are bound to qryNota. What is typed belongs to that
// one pending row until it is posted or cancelled, whichever of the three panels it was typed on.
void TfrmGeradorArqNFe::createCarrierPanel()
{
    pnlTransportador = new QGroupBox(u"TRANSPORTADOR"_s, this);
    pnlTransportador->setObjectName(u"pnlTransportador"_s);
    // The 50 characters here and for the address are the same limit UsardadosdoCliente1Click cuts
    // the customer's name and address to. Changing one means changing the other.
    edtTransportador = upper(boundEdit("edtTransportador", qryNota, u"Transportador"_s, 50));
    edtIETransportador = upper(boundEdit("edtIETransportador", qryNota, u"IETransportador"_s, 20));
    // The field name is spelled as the column is in kNota and must be kept so: the binding finds
    // the field by this text.
    edtEndereco = upper(boundEdit("edtEndereco", qryNota, u"EnderecoTrasportador"_s, 50));
    edtUF = upper(boundEdit("edtUF", qryNota, u"UFTransportador"_s, 2));
    edtCidade = upper(boundEdit("edtCidade", qryNota, u"CidadeTransportador"_s, 40));
    edtCPF = boundEdit("edtCPF", qryNota, u"CPFTransportador"_s, 20);
    // The mask can put punctuation among the digits, which is why edtCPFExit and saveCarrier count
    // digitsOf the text and not its length. The CNPJ below is treated alike.
    setDigitMask(edtCPF, masks::Cpf);
    edtCNPJ = boundEdit("edtCNPJ", qryNota, u"CNPJTransportador"_s, 20);
    setDigitMask(edtCNPJ, masks::Cnpj);
    edtPlaca = upper(boundEdit("edtPlaca", qryNota, u"PlacaVeiculo"_s, 8));
    edtUFVeiculo = upper(boundEdit("edtUFVeiculo", qryNota, u"UFVeiculo"_s, 2));
    for (const QString &field : {u"QtVolumes"_s, u"PesoLiq"_s, u"PesoBruto"_s})
        qryNota->setDisplayFormat(field, u"##,##0.000"_s);
    edtQtVolumes = boundEdit("edtQtVolumes", qryNota, u"QtVolumes"_s);
    decimalField(edtQtVolumes, platform::TypedNumber::count());
    edtPesoLiq = boundEdit("edtPesoLiq", qryNota, u"PesoLiq"_s);
    edtPesoBruto = boundEdit("edtPesoBruto", qryNota, u"PesoBruto"_s);
    edtEspecie = upper(boundEdit("edtEspecie", qryNota, u"Especie"_s, 20));
    rgModFrete = new platform::RadioGroup(
        "rgModFrete", u"Modalidade do Frete:"_s,
        {u"Emitente"_s, u"Destinatário"_s, u"Terceiros (NF2)"_s, u"Sem Frete(NF2)"_s}, 2, this);
    // Caption and stored value are paired by position: the third button, "Terceiros (NF2)", stores
    // TERCEIRO. A choice added or moved in one list needs the same change in the other.
    new platform::RadioGroupBinder(rgModFrete->group(), qryNota, u"ModFrete"_s,
                                   {u"EMITENTE"_s, u"DESTINATARIO"_s, u"TERCEIRO"_s, u"SEM FRETE"_s});
    btnFechar = button("btnFechar", u"&Fechar"_s);
    btnCancelarTransportador = button("btnCancelarTransportador", u"Cancelar"_s);
    btnObsFiscal = button("btnObsFiscal", u"Obs. Fiscal"_s);
    btnObsComplementar = button("btnObsComplementar", u"Obs. Complementar"_s);
    pnlTransportador->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu3 = new QMenu(pnlTransportador);
    UsardadosdoCliente1 = PopupMenu3->addAction(u"Usar dados do Cliente"_s);
    UsarMotoristasCadastrados1 = PopupMenu3->addAction(u"Usar Motoristas Cadastrados "_s);

    pnlObsFiscal = new QGroupBox(u"Observações da Nota Fiscal de Interesse do Fisco"_s, this);
    pnlObsFiscal->setObjectName(u"pnlObsFiscal"_s);
    // Bound to the same row as the carrier's fields, so the fiscal note is saved by the same Post
    // and given up by the same Cancel.
    mmoObs = boundMemo("mmoObs", qryNota, u"OBS"_s);
    btnFecharObsFiscal = button("btnFecharObsFiscal", u"Fechar"_s);
    pnlObsComplementar = new QGroupBox(u"Observações Complementares"_s, this);
    pnlObsComplementar->setObjectName(u"pnlObsComplementar"_s);
    mmoObsComplementar = boundMemo("mmoObsComplementar", qryNota, u"ObsComplementar"_s);
    btnFecharObsComplementar = button("btnFecharObsComplementar", u"Fechar"_s);
}

// Places the controls createControls made; nothing is created here but the two pages. The three
// panels are laid out first and then put, hidden, under the listing on its page, so that the
// invoices stay in view while the carrier is edited.
void TfrmGeradorArqNFe::layOut()
{
    setClientSize(900, 600);
    LayOutHeaderButtons({btnAlterar, btnSalvar, btnCancelar, btnExcluir, btnSair});
    using namespace layout;
    VBox{Form{{u"Transportador:", edtTransportador, u"Inscrição Estadual:", edtIETransportador},
              {u"Endereço:", edtEndereco, u"UF:", edtUF},
              {u"Cidade:", edtCidade, u"CPF:", edtCPF},
              {u"CNPJ:", edtCNPJ, u"Placa:", edtPlaca},
              {u"UF:", edtUFVeiculo, u"Espécie:", edtEspecie},
              {u"Qt. Volumes:", edtQtVolumes, u"Peso Líquido:", edtPesoLiq},
              {u"Peso Bruto:", edtPesoBruto}},
         rgModFrete, HBox{btnFechar, btnCancelarTransportador, btnObsFiscal, btnObsComplementar, Stretch{}}}
        .attachTo(pnlTransportador);
    VBox{mmoObs, HBox{Stretch{}, btnFecharObsFiscal}}.attachTo(pnlObsFiscal);
    VBox{mmoObsComplementar, HBox{Stretch{}, btnFecharObsComplementar}}.attachTo(pnlObsComplementar);
    pnlTransportador->hide();
    pnlObsFiscal->hide();
    pnlObsComplementar->hide();

    // Each page is a widget of its own, so its listing takes the page's height.
    auto *listagem = new QWidget(this);
    VBox{HBox{Form{{u"Data de Emissão:", edtDtInicial, u"a", edtDtFinal}}, btnPesquisar, rgTipos, rgEspecie,
              Stretch{}},
         grdListagem, pnlTransportador, pnlObsFiscal, pnlObsComplementar}
        .attachTo(listagem);
    auto *notas = new QWidget(this);
    VBox{HBox{btnNovo, btnGerarNota, Stretch{}}, grdNotas}.attachTo(notas);
    VBox{Tabs{"PageControl1", {{u"Listagem"_s, listagem}, {u"Notas a serem geradas"_s, notas}}}}.attachTo(Panel2);
    // Found by the name given to Tabs just above, so it can be looked up only once the layout is
    // attached. AdicionaNota turns to page 1, "Notas a serem geradas", through this pointer.
    PageControl1 = findChild<QTabWidget *>(u"PageControl1"_s);
}

void TfrmGeradorArqNFe::connectHandlers()
{
    // Turns a member function into a slot that takes no arguments and runs inside
    // platform::guarded. Qt lets a slot take fewer arguments than its signal, so the same wrapper
    // serves the radio groups and the grids.
    const auto guarded = [this](auto handler) { return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); }; };
    onClick(btnSair, &TfrmGeradorArqNFe::btnSairClick);
    onClick(btnPesquisar, &TfrmGeradorArqNFe::AbreListagem);
    onClick(btnNovo, &TfrmGeradorArqNFe::btnNovoClick);
    onClick(btnGerarNota, &TfrmGeradorArqNFe::btnGerarNotaClick);
    onClick(btnFechar, &TfrmGeradorArqNFe::btnFecharClick);
    onClick(btnCancelarTransportador, &TfrmGeradorArqNFe::btnCancelarTransportadorClick);
    onClick(btnObsFiscal, [this] {
        pnlObsFiscal->show();
        // The enabled state of edtTransportador stands for that of the whole panel, because
        // setCarrierEditable switches all the fields together. A transmitted invoice can thus have
        // its note shown without being put into edit.
        if (qryNota->Active() && edtTransportador->isEnabled())
            qryNota->Edit();
    });
    onClick(btnObsComplementar, [this] {
        pnlObsComplementar->show();
        if (qryNota->Active() && edtTransportador->isEnabled())
            qryNota->Edit();
    });
    // Only hides the memo: the text stays in the pending row and is written when saveCarrier posts
    // it. The complementary note below works the same way.
    onClick(btnFecharObsFiscal, [this] { pnlObsFiscal->hide(); });
    onClick(btnFecharObsComplementar, [this] { pnlObsComplementar->hide(); });
    connect(rgTipos, &platform::RadioGroup::itemClicked, this, guarded(&TfrmGeradorArqNFe::AbreListagem));
    connect(rgEspecie, &platform::RadioGroup::itemClicked, this, guarded(&TfrmGeradorArqNFe::AbreListagem));
    for (platform::DBGrid *grid : {grdListagem, grdNotas})
        connect(grid, &platform::DBGrid::rowDoubleClicked, this, guarded(&TfrmGeradorArqNFe::AdicionaNota));
    connect(grdListagem, &platform::DBGrid::enterPressed, this, guarded(&TfrmGeradorArqNFe::AdicionaNota));
    connect(grdListagem, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(grdListagem->viewport()->mapToGlobal(at)); });
    connect(grdNotas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(grdNotas->viewport()->mapToGlobal(at)); });
    connect(pnlTransportador, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu3->popup(pnlTransportador->mapToGlobal(at)); });
    // The pop-up items act on the invoices as the buttons do: the one whose
    // carrier the panel holds, lost meanwhile, is told first.
    helddocument::onChoose(this, AlterarDadosTransportadora1, [this] { AlterarDadosTransportadora1Click(); });
    // The letter is passed on to nfe::setPurpose, and the listing's colours test for the same C
    // and A. N has no colour of its own.
    helddocument::onChoose(this, Normal1, [this] { FinalidadeClick(u'N'); });
    helddocument::onChoose(this, Complemento1, [this] { FinalidadeClick(u'C'); });
    helddocument::onChoose(this, Ajuste1, [this] { FinalidadeClick(u'A'); });
    helddocument::onChoose(this, DescontoGlobal1, [this] { DescontoGlobal1Click(); });
    helddocument::onChoose(this, ExcluirNota1, [this] { ExcluirNota1Click(); });
    helddocument::onChoose(this, GerarXML1, [this] { GerarXML1Click(); });
    helddocument::onChoose(this, UsardadosdoCliente1, [this] { UsardadosdoCliente1Click(); });
    helddocument::onChoose(this, UsarMotoristasCadastrados1, [this] { UsarMotoristasCadastrados1Click(); });
    auto *steps = new FieldSteps(this);
    // Checks the CPF as soon as the field is left. saveCarrier checks it again, for a value that
    // reached the row by another way, such as the one copied from a driver.
    steps->onExit(edtCPF, [this] { edtCPFExit(); });
    // Esc does not leave: the work list is emptied only through "Sair".
    setKeyButtons({});
}

void TfrmGeradorArqNFe::AbreListagem()
{
    // Position 0 takes the invoices with a protocol, 1 those without one in the period, and
    // anything else every invoice of the period.
    const char *kind = rgTipos->itemIndex() == 0 ? kGeradas : rgTipos->itemIndex() == 1 ? kNaoGeradas : kTodas;
    // The parameters are read again at each opening, so a change in the invoice series or the
    // consumer's code takes effect at the next search.
    std::unique_ptr<platform::Query> params(ParametersColumns("CodCliConsumidor, serienf"));
    params->Open();
    qryListagem->Close();
    qryListagem->setSql(QString::fromLatin1(kListagem).arg(QString::fromLatin1(kind)));
    // Bound as the raw value so that a null stays null: the statement then drops its test on the
    // customer. With code 1 in the parameter, the invoices of customer 1 are left out.
    qryListagem->bind(u"consumidor"_s, params->FieldByName(u"CodCliConsumidor"_s).value());
    qryListagem->bind(u"serie"_s, params->FieldByName(u"serienf"_s).AsString());
    qryListagem->bind(u"entsai"_s, rgEspecie->itemIndex() == 0 ? u"ENTRADA"_s : u"SAIDA"_s);
    // Must follow the same choice as `kind` above: the dates are bound only when the chosen
    // condition names them. Both ends belong to the period, so invoices of the first and of the
    // last day are listed.
    if (rgTipos->itemIndex() != 0) {
        qryListagem->bind(u"inicio"_s, edtDtInicial->date());
        qryListagem->bind(u"fim"_s, edtDtFinal->date());
    }
    qryListagem->Open();
}

// Reads the work list again for this workstation alone. It follows each step that changes the list
// or finds it out of date, since the file is built from the rows shown here.
void TfrmGeradorArqNFe::AbreNotas()
{
    platform::sql::reopen(qryNotas, {{"estacao", m_station}});
}

// 0 stands for "nothing selected", and the handlers that act on the listing leave quietly on it.
// Asking IsEmpty first keeps the field from being read on an empty listing.
qint64 TfrmGeradorArqNFe::selectedInvoice() const
{
    return qryListagem->IsEmpty() ? 0 : qryListagem->FieldByName(u"numtranssaida"_s).AsInteger();
}

// Judges by the row as it was listed, which may be out of date. The handlers use it as a quick
// first answer and rely on a later check for an invoice transmitted since.
bool TfrmGeradorArqNFe::listedRowSent() const
{
    return !qryListagem->FieldByName(u"ProtocoloNFe"_s).AsString().trimmed().isEmpty();
}

// The purpose and the discount are the clerk's word on the invoice as
// listed: one changed elsewhere meanwhile is shown again before either is
// written.
platform::sql::RowAsRead TfrmGeradorArqNFe::listedAsRead() const
{
    // Takes the current row of qryListagem, so the caller decides which invoice is meant: the
    // selected one, or the one readRow stands on in MotoristaEscolhido. The text given with vlnota
    // names the figure and the invoice when a change is told.
    return platform::sql::RowAsRead::of(*qryListagem, u"nfsaidas"_s, u"numtranssaida"_s, u"n"_s)
        .figure(u"vlnota"_s, u"O valor da nota %1"_s.arg(qryListagem->FieldByName(u"numnota"_s).AsString()));
}

void TfrmGeradorArqNFe::refusedAsChanged(qint64 numtranssaida, const platform::sql::RowChanged &changed)
{
    // The listing is refreshed before the warning because the message says that it already shows
    // the invoice as it is now.
    refreshListingAt(numtranssaida);
    platform::Warn(this, changed.message() + u" A lista já mostra a nota como está agora."_s,
                   platform::titles::Atencao);
}

void TfrmGeradorArqNFe::refreshListingAt(qint64 numtranssaida)
{
    AbreListagem();
    // Opening the listing again loses the clerk's place, so the invoice is looked up by its key.
    // It may no longer be there, for instance when it has left the kind or the period chosen.
    qryListagem->Locate(u"numtranssaida"_s, numtranssaida);
}

// Both lists and the page turn only after a real addition. An invoice already on the work list is
// passed over without a message, a transmitted one is told, and the two exceptions each have an
// answer of their own.
void TfrmGeradorArqNFe::AdicionaNota()
{
    const qint64 n = selectedInvoice();
    if (n == 0)
        return;
    nfe::Added added;
    try {
        // The row goes along as it was read, so an invoice changed elsewhere since then comes back
        // as RowChanged and the clerk sees its present state before trying again.
        added = nfe::addToWorkList(listedAsRead(), m_station);
    } catch (const platform::sql::RowChanged &changed) {
        refusedAsChanged(n, changed);
        return;
    } catch (const fiscal::AccessKeyRefused &e) {
        // Neither listed nor keyed: the clerk mends the invoice and adds it again.
        AbreNotas();
        platform::Warn(this, QString::fromUtf8(e.what()), platform::titles::Atencao);
        return;
    }
    if (added == nfe::Added::Transmitted) {
        platform::Inform(this, u"Esta nota já foi transmitida para a SEFAZ."_s, platform::titles::Atencao);
        return;
    }
    if (added == nfe::Added::AlreadyListed)
        return;
    PageControl1->setCurrentIndex(1);
    AbreNotas();
    // The adding also deals with the access key, so the listing is read again to show the key and
    // its colour, with the same invoice selected.
    refreshListingAt(n);
}

void TfrmGeradorArqNFe::btnNovoClick()
{
    if (!platform::Ask(this, u"Deseja gerar o arquivo da NF-e agora?"_s, platform::titles::Atencao))
        return;
    nfe::FileRun run;
    run.station = m_station;
    // The goods leave on the server's day, as the invoice was issued on it
    // and as the printed form states it.
    run.runDate = platform::ServerClock::today();
    // Positions 0, 1 and 2 become "1", "2" and "3", the codes FileRun uses for Normal,
    // Complementar and Ajuste. The order of the captions in rgFinalidade therefore carries
    // meaning.
    run.purpose = QString::number(rgFinalidade->itemIndex() + 1);
    // The file holds the invoices the list shows, as it shows them.
    qryNotas->fetchAll();
    // RecordCount is relied on for the whole list, which is why fetchAll comes before the loop.
    // readRow gives each row in turn to the lambda, where FieldByName reads that row.
    for (int row = 0; row < qryNotas->RecordCount(); ++row)
        qryNotas->readRow(row, [&] {
            const QString number = qryNotas->FieldByName(u"numnota"_s).AsString();
            // The value, both weights and the customer are the figures a refusal can name, each
            // with the invoice number. The customer goes through customerShown so that the message
            // gives a name beside the code.
            run.shown.append(platform::sql::RowAsRead::of(*qryNotas, u"nfsaidas"_s, u"numtranssaida"_s, u"n"_s)
                                 .figure(u"vlnota"_s, u"O valor da nota %1"_s.arg(number))
                                 .figure(u"PesoLiq"_s, u"O peso líquido da nota %1"_s.arg(number))
                                 .figure(u"PesoBruto"_s, u"O peso bruto da nota %1"_s.arg(number))
                                 .figure(u"codcli"_s, u"O cliente da nota %1"_s.arg(number), customerShown));
        });
    QStringList lines;
    try {
        // The lines are built in full before the path is touched. A refused invoice therefore
        // leaves the file of an earlier run as it was.
        lines = nfe::buildFile(run);
    } catch (const nfe::FileRefused &e) {
        // What the list shows is what the file would hold: it shows the
        // invoices as they are now, for the clerk to look at before the
        // file is asked for again.
        AbreNotas();
        platform::Warn(this, e.message(), platform::titles::Atencao);
        return;
    }
    const QString path = platform::windowsPath(QString::fromLatin1(nfe::kFilePath));
    QString reason;
    // On failure `reason` receives the cause, which the warning quotes together with the path as
    // the clerk knows it, not as windowsPath translated it.
    if (!fixedrecord::writeWhole(path, lines, true, &reason)) {
        platform::Warn(this, u"Não foi possível gravar o arquivo %1: %2. Nada foi gravado."_s.arg(QString::fromLatin1(nfe::kFilePath), reason),
                       platform::titles::Atencao);
        return;
    }
    platform::Inform(this, u"Arquivo C:\\NOTAFISCAL.txt gravado com sucesso."_s, platform::Title{u"Inforamção"_s});
}

void TfrmGeradorArqNFe::btnGerarNotaClick()
{
    // The issuer lies beside the program unless this workstation's setting
    // names another path; it is started as it is: no shell reads the path,
    // so nothing in it becomes a command.
    QString program = platform::setting(u"nfe/emissor"_s).trimmed();
    // A setting of blanks counts as none, because it was trimmed above. The fallback is looked for
    // in the program's own folder, not in the current directory, which can be another one.
    if (program.isEmpty())
        program = QDir(platform::programFolder()).filePath(u"EmissorNFe2.exe"_s);
    // isFile also refuses a path that names a folder, so that case gets this message and not the
    // one for a failed start.
    if (!QFileInfo(program).isFile()) {
        platform::Warn(this, u"Não foi encontrado o programa específico."_s, platform::titles::Atencao);
        return;
    }
    // The starter can be replaced through the reference issuerStarter returns, even by an empty
    // function. Calling an empty std::function throws, so it is tested before the call.
    if (!issuerStarter() || !issuerStarter()(program, {}))
        platform::Warn(this, u"Não foi possível iniciar o programa %1."_s.arg(program), platform::titles::Atencao);
}

// Switches the carrier fields, the freight group and both memos together. Other handlers read the
// state of edtTransportador as that of the panel, so a new field belongs in this list too.
void TfrmGeradorArqNFe::setCarrierEditable(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             edtTransportador, edtIETransportador, edtEndereco, edtUF, edtCidade, edtCPF, edtCNPJ, edtPlaca,
             edtUFVeiculo, edtQtVolumes, edtPesoLiq, edtPesoBruto, edtEspecie, rgModFrete, mmoObs,
             mmoObsComplementar})
        w->setEnabled(on);
}

void TfrmGeradorArqNFe::AlterarDadosTransportadora1Click()
{
    // The key is taken before the pending edit is saved: saveCarrier moves the listing to the
    // invoice it has just saved, and the clerk's choice would be lost.
    const qint64 n = selectedInvoice();
    if (n == 0)
        return;
    // The carrier data being typed for another invoice is saved first, as
    // "Fechar" saves it; a refused check keeps it on the panel.
    if (qryNota->Active() && qryNota->Editing()) {
        // True also covers an edit given up because that invoice was transmitted meanwhile, and
        // the new one is then opened all the same. The Locate below returns the listing to the
        // chosen invoice, which listedRowSent goes on to read.
        if (!saveCarrier())
            return;
        qryListagem->Locate(u"numtranssaida"_s, n);
    }
    pnlTransportador->show();
    platform::sql::reopen(qryNota, {{"numtranssaida", n}});
    // The row is opened before this test, so a transmitted invoice can still be looked at, with
    // its fields disabled and no edit begun.
    if (listedRowSent()) {
        setCarrierEditable(false);
        platform::Warn(this, kEnviada, platform::titles::Atencao);
        return;
    }
    // Transmitted since the listing was read: the row read now says so.
    if (qryNota->FieldByName(u"ProtocoloNFe"_s).AsString().trimmed().size() > 3) {
        setCarrierEditable(false);
        platform::Warn(this, u"Nota Fiscal Eletrônica transmitida. Não posso permitir alterações"_s,
                       platform::titles::Atencao);
        return;
    }
    setCarrierEditable(true);
    // Starts the edit at once, so that saveCarrier and leftWhenLost see a pending row from the
    // moment the panel can be typed on.
    qryNota->Edit();
}

void TfrmGeradorArqNFe::edtCPFExit()
{
    const QString cpf = edtCPF->text().trimmed();
    // Five digits or fewer pass as not filled in, since the mask's own characters can remain in an
    // empty field. "123.45" is let through; "123.456" has six digits and is checked as a CPF.
    if (digitsOf(cpf).size() <= 5 || platform::isValidCpf(cpf))
        return;
    platform::Warn(this, u"CPF informado inválido"_s, platform::titles::Atencao);
    // The row's field and the box are both emptied, so the refused number stays neither in what
    // would be saved nor on the screen.
    qryNota->FieldByName(u"CPFTransportador"_s).Clear();
    edtCPF->clear();
}

void TfrmGeradorArqNFe::btnFecharClick()
{
    // False means a check or the save itself failed: the panel stays open with what was typed.
    // With nothing pending the answer is true and the panel simply closes.
    if (saveCarrier())
        pnlTransportador->hide();
}

// What was typed on the panel is given up: the row shows as it was read, or,
// after a save refused because another workstation changed it, as it now
// is; the panel stays open on it for the clerk to type again or close.
void TfrmGeradorArqNFe::btnCancelarTransportadorClick()
{
    // Cancelling ends the edit but keeps the row open, so the bound fields have something to show.
    if (qryNota->Active() && qryNota->Editing())
        qryNota->Cancel();
}

// Returns whether the caller may go on, not whether something was written: it is true as well when
// nothing was pending and when the edit was dropped because the invoice had been transmitted.
bool TfrmGeradorArqNFe::saveCarrier()
{
    if (!qryNota->Active() || qryNota->State() == platform::DatasetState::Browse)
        return true;
    // The checks the file would make, named here before the row is kept.
    const QString cpf = qryNota->FieldByName(u"CPFTransportador"_s).AsString();
    // Works on the row's field and not on the box, so a CPF filled in from the customer or a
    // driver is checked too. The limit of five digits is the one edtCPFExit uses.
    if (digitsOf(cpf).size() > 5 && !platform::isValidCpf(cpf)) {
        platform::Warn(this, u"CPF informado inválido"_s, platform::titles::Atencao);
        edtCPF->setFocus();
        return false;
    }
    const QString cnpj = qryNota->FieldByName(u"CNPJTransportador"_s).AsString();
    // The same rule for the CNPJ: up to five digits count as not filled in, more must form a valid
    // number. This is the one place in the window that checks it.
    if (digitsOf(cnpj).size() > 5 && !platform::isValidCnpj(cnpj)) {
        platform::Warn(this, u"CNPJ da transportadora inválido"_s, platform::titles::Atencao);
        edtCNPJ->setFocus();
        return false;
    }
    // Kept before posting, for the transmission check and for finding the invoice again once the
    // listing has been reopened.
    const qint64 n = qryNota->FieldByName(u"numtranssaida"_s).AsInteger();
    // Asked afresh and not of the open row, which was read when the panel opened and cannot show a
    // later transmission. The typing is cancelled, since the invoice may no longer change.
    if (invoicing::isTransmitted(n)) { // sent since the panel opened
        qryNota->Cancel();
        pnlTransportador->hide();
        platform::Warn(this, kEnviada, platform::titles::Atencao);
        return true;
    }
    // When the save is refused the listing is left alone and the panel stays on the row, where the
    // clerk can type again or cancel.
    if (!qryNota->Post())
        return false;
    refreshListingAt(n);
    return true;
}

void TfrmGeradorArqNFe::UsardadosdoCliente1Click()
{
    // Three conditions stand for "may be changed": the listed row has no protocol, a row is open,
    // and the panel's fields are enabled. The last also covers a transmission found when the panel
    // was opened.
    if (listedRowSent() || !qryNota->Active() || !edtTransportador->isEnabled()) {
        platform::Warn(this, kEnviada, platform::titles::Atencao);
        return;
    }
    // The customer comes from the invoice open on the panel, by its codcli, and not from the row
    // now selected in the listing.
    const auto customer = platform::sql::rows(kCliente, {{"codcli", qryNota->FieldByName(u"codcli"_s).value()}});
    if (customer->IsEmpty())
        return;
    const auto take = [&](const char *column) { return customer->FieldByName(QString::fromLatin1(column)).AsString(); };
    // The row must be in edit before the fields are set. Nothing is saved here: the copied data
    // waits on the panel for "Fechar" or "Cancelar", like typed data.
    qryNota->Edit();
    // The customer's name and its address with the number are longer than
    // the carrier's columns: cut to them.
    qryNota->FieldByName(u"Transportador"_s).setValue(platform::cutToChars(take("cliente"), 50));
    // Street and number are joined first and cut afterwards: "RUA A" and "10" give "RUA A, 10",
    // and with a long street it is the number that falls off the end.
    qryNota->FieldByName(u"EnderecoTrasportador"_s)
        .setValue(platform::cutToChars(take("endereco") + u", "_s + take("numero"), 50));
    qryNota->FieldByName(u"CidadeTransportador"_s).setValue(take("cidade"));
    qryNota->FieldByName(u"UFTransportador"_s).setValue(take("uf"));
    // A CPF of five characters or fewer is taken as not registered, and the one already on the
    // invoice is kept.
    if (take("cpf").trimmed().size() > 5)
        qryNota->FieldByName(u"CPFTransportador"_s).setValue(take("cpf"));
}

void TfrmGeradorArqNFe::UsarMotoristasCadastrados1Click()
{
    if (listedRowSent() || !qryNota->Active() || !edtTransportador->isEnabled()) {
        platform::Warn(this, kEnviada, platform::titles::Atencao);
        return;
    }
    // The drivers' window opens with a callback that receives the code of the driver chosen. The
    // work goes on in MotoristaEscolhido when that callback runs.
    SearchTarget target;
    target.fill = [this](const QVariant &codfunc) {
        MotoristaEscolhido(codfunc.toLongLong());
        return true;
    };
    platform::OpenWindowWith(windows::TfrmMotorista, this, target);
}

void TfrmGeradorArqNFe::MotoristaEscolhido(qint64 codfunc)
{
    const auto row = platform::sql::rows(kMotorista, {{"codfunc", codfunc}});
    if (row->IsEmpty())
        return;
    const auto take = [&](const char *column) { return row->FieldByName(QString::fromLatin1(column)).AsString(); };
    // The values fill the members of Driver by position, so this order must follow the struct:
    // name, address, city, state, CPF. The same object serves the open invoice here and the others
    // further down.
    const nfe::Driver driver{take("nome"), take("endereco"), take("cidade"), take("Uf"), take("cpf")};
    qryNota->Edit();
    qryNota->FieldByName(u"Transportador"_s).setValue(driver.name);
    qryNota->FieldByName(u"EnderecoTrasportador"_s).setValue(driver.address);
    qryNota->FieldByName(u"CidadeTransportador"_s).setValue(driver.city);
    qryNota->FieldByName(u"UFTransportador"_s).setValue(driver.state);
    qryNota->FieldByName(u"CPFTransportador"_s).setValue(driver.cpf);
    // On "no" the driver stays in the open invoice only, still unsaved, and the panel remains open
    // for the clerk to finish.
    if (!platform::Ask(this, u"Deseja repetir esse mesmo transportador para todas as notas?"_s,
                       platform::titles::Atencao))
        return;
    const QString plate = platform::InputBox(u"Dados do Veículo"_s, u"Placa"_s, {}, this);
    const QString plateState = platform::InputBox(u"Dados do Veículo"_s, u"UF da Placa"_s, {}, this);
    // Every invoice the listing shows, each as it shows it, gets the driver
    // with the open one, all in one transaction: one changed meanwhile is
    // named and none gets it; the open one keeps it on its panel.
    QList<platform::sql::RowAsRead> listed;
    qryListagem->fetchAll();
    // listedAsRead reads the dataset's current row, so it must be called inside readRow. Outside
    // it, the list would hold the selected invoice over and over.
    for (int row = 0; row < qryListagem->RecordCount(); ++row)
        qryListagem->readRow(row, [&] { listed << listedAsRead(); });
    // Remembered before the save, because the listing is reopened on both the failed and the good
    // path and should return to this invoice.
    const qint64 current = qryNota->FieldByName(u"numtranssaida"_s).AsInteger();
    try {
        // The open row is posted together with the change to the listed invoices. A false answer
        // leaves the panel as it is; a RowChanged thrown by setDriverOnAll comes out here and is
        // told below.
        if (!qryNota->PostWith([&] { nfe::setDriverOnAll(listed, driver, plate, plateState); }))
            return;
    } catch (const platform::sql::RowChanged &changed) {
        refreshListingAt(current);
        platform::Warn(this, changed.message() + u" A lista já mostra as notas como estão agora."_s,
                       platform::titles::Atencao);
        return;
    }
    pnlTransportador->hide();
    refreshListingAt(current);
}

void TfrmGeradorArqNFe::FinalidadeClick(QChar purpose)
{
    const qint64 n = selectedInvoice();
    if (n == 0)
        return;
    bool unsent = false;
    try {
        // A row listed with a protocol stops before setPurpose is called. setPurpose answers false
        // for an invoice transmitted since the listing was read, so both cases end in the same
        // warning.
        unsent = !listedRowSent() && nfe::setPurpose(listedAsRead(), purpose);
    } catch (const platform::sql::RowChanged &changed) {
        refusedAsChanged(n, changed);
        return;
    }
    if (!unsent) {
        platform::Warn(this, u"Nota já transmitida para SEFAZ"_s, platform::titles::Atencao);
        return;
    }
    refreshListingAt(n);
}

void TfrmGeradorArqNFe::DescontoGlobal1Click()
{
    const qint64 n = selectedInvoice();
    if (n == 0)
        return;
    const QString refused = u"Não posso alterar valores de uma nota já transmitida."_s;
    // Tested before the amount is asked for, so nobody types a discount for an invoice already
    // known to be transmitted.
    if (listedRowSent()) {
        platform::Warn(this, refused, platform::titles::Atencao);
        return;
    }
    const QString typed = platform::InputBox(u"Desconto Global"_s, u"Digite um valor para o Desconto Global R$ "_s,
                                             u"0"_s, this);
    // A null text means the box was cancelled and ends without a message. An empty text is not
    // null and goes on to the check of the number.
    if (typed.isNull())
        return;
    // This inner `refused` is the number's own error and hides the outer text only inside the if.
    // The outer one is needed again in the switch.
    if (const QString refused = platform::typedNumberError(typed, platform::TypedNumber::amount()); !refused.isEmpty()) {
        platform::Warn(this, refused, platform::titles::Atencao);
        return;
    }
    const std::optional<platform::Money> amount =
        platform::Money::fromDouble(platform::readTypedNumber(typed, platform::TypedNumber::amount()));
    qint64 total = 0;
    nfe::Discount outcome = nfe::Discount::Set;
    try {
        // The amount is passed in whole cents. With a scale of 10000, which the total * 100
        // further down goes by, R$ 12.34 is held as 123400, and 123400 / 100 gives 1234.
        outcome = nfe::setGlobalDiscount(listedAsRead(), amount->raw() / (platform::Money::Scale / 100), &total);
    } catch (const platform::sql::RowChanged &changed) {
        refusedAsChanged(n, changed);
        return;
    }
    switch (outcome) {
    case nfe::Discount::Set:
        break;
    // The listed row had no protocol, but the invoice was transmitted before the discount could be
    // written.
    case nfe::Discount::Transmitted:
        platform::Warn(this, refused, platform::titles::Atencao);
        return;
    case nfe::Discount::OverTheTotal:
        // The total comes back in cents and is scaled up to a Money again: 1234 becomes 123400,
        // shown as 12,34 where the comma is the decimal sign.
        platform::Warn(this,
                       u"O desconto global não pode ser maior que o valor da nota (R$ %1)."_s.arg(
                           platform::FormatFloat(u"##,##0.00"_s, platform::Money::fromRaw(total * 100))),
                       platform::titles::Atencao);
        return;
    }
    refreshListingAt(n);
}

void TfrmGeradorArqNFe::ExcluirNota1Click()
{
    // Tested before the question, since the key fields below are read from the current row and an
    // empty list has none.
    if (qryNotas->IsEmpty()) {
        platform::Warn(this, u"Não existem notas para serem excluídas."_s, platform::titles::Atencao);
        return;
    }
    if (!platform::Ask(this, u"Deseja excluir esta Nota desta lista?"_s, platform::titles::Atencao))
        return;
    nfe::removeFromWorkList(qryNotas->FieldByName(u"numnota"_s).AsInteger(), m_station);
    AbreNotas();
}

void TfrmGeradorArqNFe::GerarXML1Click()
{
    const QString nfeNamespace = u"http://www.portalfiscal.inf.br/nfe"_s;
    platform::SaveFile file(platform::windowsPath(u"c:\\EnviNFe.xml"_s));
    // One message serves the failed open and the failed commit. The file is captured by reference
    // so that reason() is asked at the moment of the failure, not when the lambda is made.
    const auto failed = [this, &file] {
        platform::Warn(this, u"Não foi possível gravar o arquivo C:\\EnviNFe.xml: %1. Nada foi gravado."_s.arg(file.reason()),
                       platform::titles::Atencao);
    };
    if (!file.open())
        return failed();
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument(u"1.0"_s);
    xml.writeStartElement(u"NFe"_s);
    xml.writeDefaultNamespace(nfeNamespace);
    // The writer accepts attributes only while the start tag is still open, so these must be
    // written before the next element begins.
    xml.writeAttribute(u"xmlns:ds"_s, u"http://www.w3.org/2000/09/xmldsig#"_s);
    xml.writeAttribute(u"xmlns:xsi"_s, u"http://www.w3.org/2001/XMLSchema-instance"_s);
    xml.writeAttribute(u"xsi:schemaLocation"_s, nfeNamespace + u" enviNFe_v1.12.xsd"_s);
    xml.writeStartElement(u"infNFe"_s);
    xml.writeAttribute(u"Id"_s, u"NFe31232131232132131231221312312312"_s);
    xml.writeAttribute(u"versao"_s, u"0000"_s);
    xml.writeStartElement(u"ide"_s);
    xml.writeTextElement(u"cUF"_s, u"51"_s);
    xml.writeTextElement(u"cNF"_s, u"000001"_s);
    // Closes the elements still open, ide, infNFe and NFe, in that order; they have no end calls
    // of their own.
    xml.writeEndDocument();
    // The writer does not throw on an error, so it has to be asked. The error is handed to the
    // file before the commit, whose result decides between the warning and the success message.
    if (xml.hasError())
        file.fail(u"erro de gravação"_s);
    if (!file.commit())
        return failed();
    platform::Inform(this, u"Arquivo C:\\EnviNFe.xml gerado com sucesso!!!"_s, platform::titles::Atencao);
}

void TfrmGeradorArqNFe::btnSairClick()
{
    // The work list is emptied before the window closes. Invoices still on it leave the list of
    // this workstation, so the next opening starts without them.
    nfe::clearWorkList(m_station);
    close();
}

TARVELO_REGISTER_WINDOW(TfrmGeradorArqNFe)
