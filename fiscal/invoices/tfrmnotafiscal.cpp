#include "fiscal/invoices/tfrmnotafiscal.h"

#include "app/fieldkit.h"
#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/helddocument.h"
#include "app/parameters.h"
#include "app/rowrefusal.h"
#include "app/windownames.h"
#include "core/fiscal/outgoinginvoice.h"
#include "fiscal/layout/invoiceprint.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/money.h"
#include "platform/print/printjob.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QScopeGuard>

#include <memory>

using namespace Qt::StringLiterals;

const QString TfrmNotaFiscal::kTransmitted =
    u"Esta nota é NFe e foi enviada para a SEFAZ não posso permitir alterá-la."_s;

namespace {

constexpr auto kNota = "select * from nfsaidas where numtranssaida = :numtranssaida";

constexpr auto kNotaCliente = R"(
select n.*, c.cliente, c.endereco, c.bairro, c.cidade, c.cnpj, c.ie, c.cpf, c.cep, c.uf, c.tel1, c.numero
from nfsaidas n
left join cadcliente c on c.codcli = n.codcli
where n.numtranssaida = :numtranssaida and n.numnota = :numnota)";

constexpr auto kItens = R"(
select i.*, p.descricao, p.peso
from nfsaidasitens i
join cadprod p on p.codprod = i.codprod
where i.numnota = :numnota and i.numtranssaida = :numtranssaida
order by i.numsaidas)";

constexpr auto kCFOP = "select Descricao from cadcfop where cfop = :cfop order by codcfop limit 1";

constexpr auto kPesos = R"(
select coalesce(sum(i.qtsaida), 0) as qt, coalesce(sum(i.qtsaida * p.peso), 0) as peso
from nfsaidasitens i
join cadprod p on p.codprod = i.codprod
where i.numtranssaida = :numtranssaida)";


// A value edit's amount as its field reads it, nothing typed counting 0;
// text the field does not take stops the step with its reason.
platform::Money typedAmount(const QLineEdit *edit)
{
    return edit->text().trimmed().isEmpty() ? platform::Money() : typedMoney(edit);
}

} // namespace

TfrmNotaFiscal::TfrmNotaFiscal(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Nota Fiscal"_s);
    createControls();
    layOut();
    connectHandlers();
    setChanging(false);
    helddocument::hold(this, [this] { return leftWhenLost(); });
}

void TfrmNotaFiscal::createControls()
{
    qryNota = dataset(u"qryNota"_s, QString::fromLatin1(kNota));
    qryNota->setUpdateTable(u"nfsaidas"_s, u"numtranssaida"_s);
    qryNota->setAutoEdit(false);
    // "Cancelar" would give up every field typed since "Alterar": a row
    // another workstation changed meanwhile is read again under the typing
    // (the default way on), and the same "Salvar" writes it. The total the
    // field steps worked out over the figures as first read is worked out
    // again over the row as it now is, and the freight payer and the
    // invoice's figures beside the lines are shown as they now are.
    qryNota->AfterReadAgain = [this](platform::Query &q) {
        if (q.FieldByName(u"vlnota"_s).editState().assigned)
            workOutTotal([&q](const QLineEdit *edit) {
                return q.FieldByName(edit->property("field").toString()).AsMoney();
            });
        showFreightPayer();
        platform::sql::reopen(qryNotaCliente,
                              {{"numnota", m_invoice.numnota}, {"numtranssaida", m_invoice.numtranssaida}});
    };
    // A refusal names the figures of the total this screen does not show
    // in a field, and the customer shown beside them, by these words.
    static constexpr std::pair<const char *, const char16_t *> kFigures[] = {
        {"vlprod", u"O valor dos itens da nota"}, {"VlFrete", u"O frete da nota"},
        {"VlSeguro", u"O seguro da nota"},        {"VlII", u"O imposto de importação da nota"},
        {"VlDesconto", u"O desconto da nota"},    {"vlnota", u"O valor da nota"},
        {"codcli", u"O cliente da nota"}};
    for (const auto &figure : kFigures)
        platform::sql::declareFigureName(u"nfsaidas"_s, QString::fromLatin1(figure.first),
                                         QString::fromUtf16(figure.second));
    // Another workstation's NF-e work may have sent the invoice meanwhile:
    // the row as locked for the write decides.
    qryNota->BeforePost = [](platform::Query &q) {
        if (q.StoredValue(u"ProtocoloNFe"_s).isNull())
            return true;
        platform::Warn(nullptr, kTransmitted, platform::titles::Atencao);
        return false;
    };
    qryNotaCliente = dataset(u"qryNotaCliente"_s, QString::fromLatin1(kNotaCliente));
    qryNotaCliente->setShownRows(QStringLiteral("nfsaidas"), QStringLiteral("numtranssaida"),
                                 QStringLiteral("n"));
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(kItens));
    qryItens->setUpdateTable(u"nfsaidasitens"_s, u"numsaidas"_s);
    qryItens->setAutoEdit(false);
    // The rates panel has no way to give its typing up but closing the
    // screen: a line changed elsewhere meanwhile is shown as it now is under
    // what was typed, and "Fechar" then writes it.
    qryItens->setAfterChange(platform::Query::AfterChange::ReadAgainUnderTyping);
    qryItens->BeforePost = [this](platform::Query &) {
        if (!invoicing::isTransmitted(m_invoice.numtranssaida))
            return true;
        platform::Warn(this, kTransmitted, platform::titles::Atencao);
        return false;
    };
    qryCFOP = dataset(u"qryCFOP"_s, QString::fromLatin1(kCFOP));
    qryCFOP->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    FormatMoneyFields();

    grdItens = new platform::DBGrid(this);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setDataset(qryItens, {gridColumn(u"codprod"_s, u"Código"_s, 70),
                                    gridColumn(u"descricao"_s, u"Descrição"_s, 320),
                                    gridColumn(u"und"_s, u"UND"_s, 50),
                                    gridColumn(u"qtsaida"_s, u"Qtde"_s, 80, u"#,##0.000"_s),
                                    gridColumn(u"prvenda"_s, u"P. Unit."_s, 90, u"#,##0.00"_s)});
    grdItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    actAlteraAliquotas = new QAction(u"Altera Alíquotas do Ítem"_s, grdItens);
    actObservacao = new QAction(u"Observação Aleatória"_s, grdItens);
    grdItens->addAction(actAlteraAliquotas);
    grdItens->addAction(actObservacao);

    edtNatOper = new QLineEdit(this);
    edtNatOper->setObjectName(u"edtNatOper"_s);
    setCharCase(edtNatOper, CharCase::Upper);
    chkUsarObs = new QCheckBox(u"Usar esta observação"_s, this);
    chkUsarObs->setObjectName(u"chkUsarObs"_s);
    chkUsarObs->setChecked(true);
    cbxModFrete = new QComboBox(this);
    cbxModFrete->setObjectName(u"cbxModFrete"_s);
    cbxModFrete->addItems({u"Emitente"_s, u"Destinatário"_s});

    edtTransportador = boundEdit("edtTransportador", qryNota, u"Transportador"_s);
    edtEndTransportador = boundEdit("edtEndTransportador", qryNota, u"EnderecoTrasportador"_s);
    edtCidTransportador = boundEdit("edtCidTransportador", qryNota, u"CidadeTransportador"_s);
    edtUFTransportador = boundEdit("edtUFTransportador", qryNota, u"UFTransportador"_s);
    edtIETransportador = boundEdit("edtIETransportador", qryNota, u"IETransportador"_s);
    edtCNPJTransportador = boundEdit("edtCNPJTransportador", qryNota, u"CNPJTransportador"_s);
    edtCPFTransportador = boundEdit("edtCPFTransportador", qryNota, u"CPFTransportador"_s);
    edtPlaca = boundEdit("edtPlaca", qryNota, u"PlacaVeiculo"_s);
    edtUFVeiculo = boundEdit("edtUFVeiculo", qryNota, u"UFVeiculo"_s);
    for (QLineEdit *e : {edtUFTransportador, edtUFVeiculo})
        setCharCase(e, CharCase::Upper);
    memObs = boundMemo("memObs", qryNota, u"OBS"_s);
    // The window's height goes to the invoice's lines; the observation keeps
    // the few lines the form prints of it.
    memObs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    memObs->setMaximumHeight(5 * memObs->fontMetrics().lineSpacing() + 2 * memObs->frameWidth() +
                             8);
    edtVolumes = boundEdit("edtVolumes", qryNota, u"QtVolumes"_s);
    decimalField(edtVolumes, platform::TypedNumber::count());
    edtVlIPI = boundEdit("edtVlIPI", qryNota, u"VlIPI"_s);
    edtBaseICMS = boundEdit("edtBaseICMS", qryNota, u"baseicms"_s);
    edtPerICMS = boundEdit("edtPerICMS", qryNota, u"pericms"_s);
    edtVlICMS = boundEdit("edtVlICMS", qryNota, u"vlicms"_s);
    edtDespAcessoria = boundEdit("edtDespAcessoria", qryNota, u"vldespacessoria"_s);
    edtBaseST = boundEdit("edtBaseST", qryNota, u"basesubstituicao"_s);
    edtVlST = boundEdit("edtVlST", qryNota, u"vlsubstituicao"_s);
    for (QLineEdit *amount : {edtVlIPI, edtDespAcessoria, edtVlST})
        decimalField(amount, platform::TypedNumber::amount());
    lblVlNota = boundLabel("lblVlNota", qryNota, u"vlnota"_s);
    // Amounts, a plate and a state: fields as wide as what they hold, so that
    // carrier, values and vehicle stand side by side on the screen.
    for (QLineEdit *e : {edtVolumes, edtVlIPI, edtBaseICMS, edtPerICMS, edtVlICMS, edtDespAcessoria,
                         edtBaseST, edtVlST})
        e->setMaximumWidth(110);
    edtPlaca->setMaximumWidth(100);
    for (QLineEdit *e : {edtUFTransportador, edtUFVeiculo})
        e->setMaximumWidth(45);
    m_headerFields = {edtTransportador,    edtEndTransportador,
                      edtCidTransportador, edtUFTransportador,
                      edtIETransportador,  edtCNPJTransportador,
                      edtCPFTransportador, edtPlaca,
                      edtUFVeiculo,        memObs,
                      edtVolumes,          edtVlIPI,
                      edtBaseICMS,         edtPerICMS,
                      edtVlICMS,           edtDespAcessoria,
                      edtBaseST,           edtVlST};

    pnlAliquotas = new QGroupBox(u"Edição de Alíquotas"_s, this);
    pnlAliquotas->setObjectName(u"pnlAliquotas"_s);
    edtBsICMSItem = boundEdit("edtBsICMSItem", qryItens, u"bsicms"_s);
    edtVlICMSItem = boundEdit("edtVlICMSItem", qryItens, u"vlicms"_s);
    edtAliqIPIItem = boundEdit("edtAliqIPIItem", qryItens, u"aliqipi"_s);
    edtVlIPIItem = boundEdit("edtVlIPIItem", qryItens, u"vlipi"_s);
    edtAliqICMSItem = boundEdit("edtAliqICMSItem", qryItens, u"aliqicms"_s);
    btnFecharAliquotas = button("btnFecharAliquotas", u"&Fechar"_s);

    pnlObservacoes = new QGroupBox(u"Observações"_s, this);
    pnlObservacoes->setObjectName(u"pnlObservacoes"_s);
    for (int i = 1; i <= 5; ++i) {
        auto *line = new QLineEdit(pnlObservacoes);
        line->setObjectName(u"edtObs%1"_s.arg(i));
        setCharCase(line, CharCase::Upper);
        edtObservacoes << line;
    }
    btnFecharObservacoes = button("btnFecharObservacoes", u"Fechar"_s);

    btnImprimir = HeaderButton("btnImprimir", u"Imprimir Nota"_s, 5);
    btnAlterar = HeaderButton("btnAlterar", u"Alterar"_s, 1);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
}

void TfrmNotaFiscal::layOut()
{
    // Room for the invoice's lines between its header and its carrier: as
    // tall as the screen allows.
    setClientSize(1200, 745);
    LayOutHeaderButtons({btnImprimir, btnAlterar, btnSalvar, btnCancelar, btnSair});
    using namespace layout;
    const auto shown = [this](const char *name, const QString &field) { return boundLabel(name, qryNotaCliente, field); };
    // The page is a widget of its own, so that its height goes to the lines'
    // grid and not to room left under its last row.
    auto *details = new QWidget(this);
    VBox{HBox{Group{u"Nota Fiscal"_s, Form{{u"Número:", shown("lblNumNota", u"numnota"_s),
                                            u"Emissão:", shown("lblDtEmissao", u"dtemissao"_s),
                                            u"CFOP:", shown("lblCFOP", u"cfop"_s)},
                                           {u"Base ICMS", shown("lblBaseICMS", u"baseicms"_s),
                                            u"% ICMS", shown("lblPerICMS", u"pericms"_s),
                                            u"Vl. ICMS", shown("lblVlICMS", u"vlicms"_s)},
                                           {u"Vl. Itens:", shown("lblVlProd", u"vlprod"_s),
                                            u"Vl Desp.:", shown("lblVlDesp", u"vldespacessoria"_s),
                                            u"Vl. Nota:", shown("lblVlNotaDet", u"vlnota"_s)}}},
              Group{u"Cliente"_s, Form{{u"Nome:", shown("lblCliente", u"cliente"_s)},
                                       {u"Endereço:", shown("lblEndereco", u"endereco"_s)},
                                       {u"Cidade:", shown("lblCidade", u"cidade"_s), u"Bairro:",
                                        shown("lblBairro", u"bairro"_s)},
                                       {u"CNPJ:", shown("lblCNPJ", u"cnpj"_s), u"I.E.:",
                                        shown("lblIE", u"ie"_s)}}}},
         grdItens,
         // Carrier, values and vehicle side by side: the height is the lines'.
         HBox{Group{u"Transportador"_s,
                    Form{{u"Transportadora:", edtTransportador},
                         {u"Endereco:", edtEndTransportador},
                         {u"Cidade:", edtCidTransportador, u"UF:", edtUFTransportador},
                         {u"Insc. Estadual:", edtIETransportador},
                         {u"CNPJ:", edtCNPJTransportador, u"CPF:", edtCPFTransportador},
                         {u"Modalidade do Frete:", cbxModFrete}}},
              Group{u"Valores"_s,
                    Form{{u"Volumes:", edtVolumes, u"Vl. IPI:", edtVlIPI},
                         {u"Base ICMS:", edtBaseICMS, u"% ICMS:", edtPerICMS},
                         {u"Vl ICMS:", edtVlICMS, u"Desp. Acessória:", edtDespAcessoria},
                         {u"Base Substituição:", edtBaseST, u"Vl Substituição:", edtVlST},
                         {u"Valor da Nota:", lblVlNota}}},
              VBox{Group{u"Dados do Veículo:"_s, Form{{u"Placa:", edtPlaca, u"UF:", edtUFVeiculo}}},
                   Group{u"Observação"_s, VBox{memObs, chkUsarObs}}}},
         Form{{u"Nat. Oper.:", edtNatOper}}}
        .attachTo(details);
    VBox{Tabs{"pgcNota", {{u"Detalhes"_s, details}}}}.attachTo(Panel2);

    Form{{u"Base ICMS:", edtBsICMSItem, u"Vl. ICMS", edtVlICMSItem},
         {u"% ICMS:", edtAliqICMSItem, u"% IPI:", edtAliqIPIItem},
         {u"Vl. IPI:", edtVlIPIItem, btnFecharAliquotas}}
        .attachTo(pnlAliquotas);
    Form{{edtObservacoes[0]}, {edtObservacoes[1]}, {edtObservacoes[2]}, {edtObservacoes[3]},
         {edtObservacoes[4]}, {btnFecharObservacoes}}
        .attachTo(pnlObservacoes);
    for (QGroupBox *panel : {pnlAliquotas, pnlObservacoes}) {
        panel->setAutoFillBackground(true);
        panel->hide();
    }
}

void TfrmNotaFiscal::connectHandlers()
{
    onClick(btnImprimir, &TfrmNotaFiscal::btnImprimirClick);
    onClick(btnAlterar, &TfrmNotaFiscal::btnAlterarClick);
    onClick(btnSalvar, &TfrmNotaFiscal::btnSalvarClick);
    onClick(btnCancelar, &TfrmNotaFiscal::btnCancelarClick);
    onClick(btnSair, &TfrmNotaFiscal::btnSairClick);
    onClick(btnFecharAliquotas, &TfrmNotaFiscal::btnFecharAliquotasClick);
    onClick(btnFecharObservacoes, &TfrmNotaFiscal::btnFecharObservacoesClick);
    connect(actAlteraAliquotas, &QAction::triggered, this,
            [this] { platform::guarded([this] { actAlteraAliquotasClick(); }); });
    connect(actObservacao, &QAction::triggered, this,
            [this] { platform::guarded([this] { actObservacaoClick(); }); });
    connect(cbxModFrete, &QComboBox::activated, this,
            [this] { platform::guarded([this] { cbxModFreteChange(); }); });
    auto *steps = new FieldSteps(this);
    // Volumes and taxes are never left empty.
    for (QLineEdit *edit : {edtVolumes, edtVlIPI, edtBaseICMS, edtPerICMS, edtVlICMS, edtDespAcessoria,
                            edtBaseST, edtVlST}) {
        const bool total = edit == edtVlIPI || edit == edtDespAcessoria || edit == edtVlST;
        steps->onExit(edit, [this, edit, total] {
            if (edit->text().trimmed().isEmpty()) {
                edit->setText(u"0"_s);
                if (qryNota->Editing())
                    qryNota->FieldByName(edit->property("field").toString()).setValue(0);
            }
            if (total)
                RecalculaTotalNota();
        });
    }
    const std::pair<QLineEdit *, const char *> fields[] = {
        {edtVolumes, "QtVolumes"}, {edtVlIPI, "VlIPI"}, {edtBaseICMS, "baseicms"},
        {edtPerICMS, "pericms"}, {edtVlICMS, "vlicms"}, {edtDespAcessoria, "vldespacessoria"},
        {edtBaseST, "basesubstituicao"}, {edtVlST, "vlsubstituicao"}};
    for (const auto &[edit, field] : fields)
        edit->setProperty("field", QString::fromLatin1(field));
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmNotaFiscal::prepare(const ChosenInvoice &invoice)
{
    m_invoice = invoice;
    readInvoice();
    qryCFOP->Close();
    qryCFOP->bind(u"cfop"_s, qryNota->FieldByName(u"cfop"_s).AsInteger());
    qryCFOP->Open();
    edtNatOper->setText(qryCFOP->FieldByName(u"Descricao"_s).AsString().toUpper());
    const bool transmitted = !qryNota->IsEmpty() && !qryNota->FieldByName(u"ProtocoloNFe"_s).IsNull();
    setChanging(false);
    btnAlterar->setEnabled(!transmitted && !qryNota->IsEmpty());
    if (transmitted)
        platform::Warn(this, kTransmitted, platform::titles::Atencao);
}

// The lines, the row with its customer, and the row itself.
void TfrmNotaFiscal::readInvoice()
{
    platform::sql::reopen(qryItens, {{"numnota", m_invoice.numnota}, {"numtranssaida", m_invoice.numtranssaida}});
    platform::sql::reopen(qryNotaCliente,
                          {{"numnota", m_invoice.numnota}, {"numtranssaida", m_invoice.numtranssaida}});
    platform::sql::reopen(qryNota, {{"numtranssaida", m_invoice.numtranssaida}});
    showFreightPayer();
}

// The freight payer the invoice holds (or is being changed to): the printed
// form takes it from the row.
void TfrmNotaFiscal::showFreightPayer()
{
    cbxModFrete->setCurrentIndex(qryNota->FieldByName(u"ModFrete"_s).AsString() == u"DESTINATARIO"_s ? 1 : 0);
}

void TfrmNotaFiscal::setChanging(bool changing)
{
    for (QWidget *field : std::as_const(m_headerFields))
        field->setEnabled(changing);
    btnSalvar->setEnabled(changing);
    btnCancelar->setEnabled(changing);
    btnSair->setEnabled(!changing);
    btnAlterar->setEnabled(!changing);
    btnImprimir->setEnabled(!changing);
}

bool TfrmNotaFiscal::refuseTransmitted()
{
    if (!invoicing::isTransmitted(m_invoice.numtranssaida))
        return false;
    platform::Warn(this, kTransmitted, platform::titles::Atencao);
    return true;
}

void TfrmNotaFiscal::btnAlterarClick()
{
    if (qryNota->IsEmpty() || refuseTransmitted())
        return;
    m_totalRefused = false;
    qryNota->Edit();
    setChanging(true);
    edtTransportador->setFocus();
}

void TfrmNotaFiscal::btnSalvarClick()
{
    // The total's step that finished the field for this press was refused
    // (its words said why, the row read again under the typing): the press
    // stops there, and the next one works the total out again first.
    if (std::exchange(m_totalRefused, false))
        return;
    if (qryNota->Editing() && !qryNota->Post())
        return;
    readInvoice();
    setChanging(false);
}

void TfrmNotaFiscal::btnCancelarClick()
{
    m_totalRefused = false;
    qryNota->Cancel();
    readInvoice();
    setChanging(false);
}

bool TfrmNotaFiscal::leftWhenLost()
{
    if (!qryNota->Editing())
        return false;
    const QString lost =
        invoicing::lostElsewhere(m_invoice.numtranssaida, !qryNota->FieldByName(u"dtcancel"_s).IsNull());
    if (lost.isEmpty())
        return false;
    qryNota->Cancel();
    readInvoice();
    setChanging(false);
    btnAlterar->setEnabled(false);
    platform::Warn(this, lost, platform::titles::Atencao);
    return true;
}

void TfrmNotaFiscal::btnSairClick()
{
    close();
}

// Posts the row and, while the clerk is changing it, puts it back into edit.
void TfrmNotaFiscal::postRow(platform::Query *query)
{
    const bool wasEditing = query->Editing();
    if (!query->Post())
        return;
    if (wasEditing && query == qryNota && btnSalvar->isEnabled())
        query->Edit();
}

void TfrmNotaFiscal::RecalculaTotalNota()
{
    if (!qryNota->Editing())
        return;
    m_totalRefused = true;
    workOutTotal(typedAmount);
    postRow(qryNota);
    m_totalRefused = false;
}

// The invoice's total from the row being edited, the figures the clerk types
// here (ST, accessory expenses, IPI) as `typed` reads them.
void TfrmNotaFiscal::workOutTotal(const std::function<platform::Money(const QLineEdit *)> &typed)
{
    const auto stored = [this](const QString &column) { return qryNota->FieldByName(column).AsMoney(); };
    const platform::Money total = invoicing::invoiceTotal({.goods = stored(u"vlprod"_s),
                                                           .substitution = typed(edtVlST),
                                                           .freight = stored(u"VlFrete"_s),
                                                           .insurance = stored(u"VlSeguro"_s),
                                                           .ipi = typed(edtVlIPI),
                                                           .importTax = stored(u"VlII"_s),
                                                           .expenses = typed(edtDespAcessoria),
                                                           .discount = stored(u"VlDesconto"_s)});
    qryNota->FieldByName(u"vlnota"_s).setValue(total);
}

void TfrmNotaFiscal::cbxModFreteChange()
{
    const QString chosen = cbxModFrete->currentIndex() == 1 ? u"DESTINATARIO"_s : u"EMITENTE"_s;
    if (qryNota->IsEmpty() || qryNota->FieldByName(u"ModFrete"_s).AsString() == chosen)
        return;
    if (refuseTransmitted()) {
        showFreightPayer();
        return;
    }
    const bool wasEditing = qryNota->Editing();
    if (wasEditing) {
        // Posted with what else is being changed, which "Cancelar" gives up.
        qryNota->FieldByName(u"ModFrete"_s).setValue(chosen);
        if (qryNota->Post())
            qryNota->Edit();
        return;
    }
    // Nothing else typed: a choice that is not written is given up and the
    // list shows the stored payer again; refused over another workstation's
    // change, the invoice is shown as it now is, for the clerk to choose
    // again.
    qryNota->Edit();
    qryNota->FieldByName(u"ModFrete"_s).setValue(chosen);
    const auto shownAsStored = qScopeGuard([this] {
        if (qryNota->Editing())
            qryNota->Cancel();
        showFreightPayer();
    });
    try {
        rowrefusal::post(qryNota, [this] { readInvoice(); });
    } catch (const std::exception &error) {
        // Told already, and shown as it now is.
        if (!rowrefusal::changedMeanwhile(error))
            throw;
    }
}

void TfrmNotaFiscal::actAlteraAliquotasClick()
{
    if (qryItens->IsEmpty() || refuseTransmitted())
        return;
    pnlAliquotas->setTitle(qryItens->FieldByName(u"descricao"_s).AsString());
    qryItens->Edit();
    grdItens->setEnabled(false);
    pnlAliquotas->adjustSize();
    pnlAliquotas->move((width() - pnlAliquotas->width()) / 2, (height() - pnlAliquotas->height()) / 2);
    pnlAliquotas->show();
    pnlAliquotas->raise();
    edtBsICMSItem->setFocus();
}

void TfrmNotaFiscal::btnFecharAliquotasClick()
{
    try {
        if (qryItens->Editing() && !qryItens->Post())
            return;
    } catch (const std::exception &error) {
        // Told already; the panel shows the line as it now is under what was
        // typed, for "Fechar" to write.
        if (rowrefusal::changedMeanwhile(error))
            return;
        throw;
    }
    pnlAliquotas->hide();
    grdItens->setEnabled(true);
}

void TfrmNotaFiscal::actObservacaoClick()
{
    pnlObservacoes->adjustSize();
    pnlObservacoes->move((width() - pnlObservacoes->width()) / 2, (height() - pnlObservacoes->height()) / 2);
    pnlObservacoes->show();
    pnlObservacoes->raise();
    edtObservacoes.first()->setFocus();
}

void TfrmNotaFiscal::btnFecharObservacoesClick()
{
    pnlObservacoes->hide();
}

void TfrmNotaFiscal::btnImprimirClick()
{
    if (!platform::Ask(this, u"Deseja imprimir nota fiscal agora?"_s, platform::titles::Atencao))
        return;
    readInvoice();
    const std::optional<invoiceprint::FormLayout> layout = invoiceprint::FormLayout::goods();
    if (!layout) {
        platform::Warn(this, u"Nenhum layout de nota fiscal de venda foi escolhido nos parâmetros."_s,
                       platform::titles::Atencao);
        return;
    }
    const auto weights = platform::sql::rows(kPesos, {{"numtranssaida", m_invoice.numtranssaida}});
    std::unique_ptr<platform::Query> parameters(ParametersColumns("ImprimeNumNota"));
    parameters->Open();

    const platform::QueryRows header(*qryNotaCliente);
    const platform::QueryRows lines(*qryItens);
    QStringList observations;
    for (const QLineEdit *line : std::as_const(edtObservacoes))
        observations << line->text();
    const invoiceprint::GoodsInvoice invoice{
        .header = platform::PrintContext(header, header.current()),
        .lines = &lines,
        .quantity = weights->FieldByName(u"qt"_s).AsFloat(),
        .weight = weights->FieldByName(u"peso"_s).AsFloat(),
        .natureOfOperation = edtNatOper->text(),
        .useObservation = chkUsarObs->isChecked(),
        .observations = observations,
        .printNumber = parameters->FieldByName(u"ImprimeNumNota"_s).AsString() == u"S"_s,
        // The invoice's day of exit, printed on it: the server's.
        .today = platform::ServerClock::today(),
    };
    platform::PrintJob job(layout->profile(u"Impressao de Notas Fiscais"_s));
    if (!invoiceprint::printGoodsInvoice(job, *layout, invoice))
        platform::ShowMessage(invoiceprint::kTooManyItems, this);
    job.close(this);
    readInvoice();
}

TARVELO_REGISTER_WINDOW(TfrmNotaFiscal)
