/*
 * Creates, changes, finds, prints and deletes service invoices, the rows of nfsaidas with tipo
 * 'S'. "Novo" stores the invoice at once and keeps its header in edit while lines come and go;
 * each line change is written in one transaction with its complement row and the header's totals.
 * m_work tells a new invoice from an existing one, which decides what a cancel does. A number
 * already in use stops the header's post: the check leaves it in m_refusedNumber, and the message
 * follows once the transaction is over. setEditing() and setIdle() keep fields and buttons in
 * step.
 */
#include "fiscal/invoices/tfrmgeradornfservico.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/helddocument.h"
#include "app/searchpick.h"
#include "app/windownames.h"
#include "core/fiscal/outgoinginvoice.h"
#include "core/session/logincontext.h"
#include "fiscal/layout/invoiceprint.h"
#include "platform/connection.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using platform::DatasetState;

const QString TfrmGeradorNFServico::kNumeroUsado =
    u"O número %1 já foi usado em outra nota de serviço. Por favor, informe outro número para a nota fiscal."_s;
const QString TfrmGeradorNFServico::kExcluirNota =
    u"Excluindo a nota, todos os itens que a fazem parte dela serão excluídos não poderão mais "
    u"serem recuperados. "
    u"Deseja excluir mesmo assim?"_s;

namespace {

constexpr auto kNota = "select * from nfsaidas where numtranssaida = :numtranssaida";
constexpr auto kCliente = "select * from cadcliente where codcli = :codcli";
// Only products with revenda = 'N' are services here; the code of another product finds nothing
// and is answered like an unknown one.
constexpr auto kServico =
    "select codprod, descricao, und, punit from cadprod where revenda = 'N' and codprod = :codprod";

// A line shows only with its complement row, as this window always writes one.
constexpr auto kItens = R"(
select i.numsaidas, i.codprod, i.numnota, i.und, i.qtsaida, i.prvenda, i.vltotalnf,
       p.descricao, c.Complemento,
       concat(ifnull(p.descricao, ''), ' ', ifnull(c.Complemento, ' ')) as descricaocompleta
from nfsaidasitens i
join CadComplementoItens c on c.NumSaidas = i.numsaidas
left join cadprod p on p.codprod = i.codprod
where i.numtranssaida = :numtranssaida
order by i.numsaidas)";

// The join on the complement is the one kItens makes, so the sum covers the same lines the grid
// shows; without it the header could hold an amount the list does not explain. No lines give 0
// instead of null.
constexpr auto kTotal = R"(
select ifnull(sum(i.vltotalnf), 0)
from nfsaidasitens i
join CadComplementoItens c on c.NumSaidas = i.numsaidas
where i.numtranssaida = :numtranssaida)";

constexpr auto kComplemento = "select * from CadComplementoItens where NumSaidas = :numsaidas";

constexpr auto kInsereItem = R"(
insert into nfsaidasitens (codprod, prvenda, vltotalnf, und, numnota, qtsaida, numtranssaida, codusur, usuario)
values (:codprod, :prvenda, :vltotalnf, :und, :numnota, :qtsaida, :numtranssaida, :codusur, :usuario))";

// The complement starts as null, but its row must exist from the start: kItens and kTotal would
// otherwise leave the line out.
constexpr auto kInsereComplemento =
    "insert into CadComplementoItens (NumSaidas, Complemento) values (:numsaidas, null)";

// Service numbers are typed, not taken from a counter: every check of one
// runs under the lock of the parameters row, so two workstations typing the
// same number at once see each other's invoice.
constexpr auto kTrava =
    "select codempresa from cadparametos order by codempresa limit 1 for update";
// A cancelled invoice gives its number free again, and the invoice in hand is left out by its key.
// In MySQL a locking read sees the latest committed rows, not the older snapshot of its
// transaction, so a number stored a moment ago at another desk is found.
constexpr auto kOutraNota = R"(
select numtranssaida from nfsaidas
where tipo = 'S' and numnota = :numnota and dtcancel is null and numtranssaida <> :numtranssaida
limit 1
for update)";

// Finds the complements through their lines, so it has to run before the lines are deleted.
constexpr auto kExcluiComplementos = R"(
delete c from CadComplementoItens c
join nfsaidasitens i on i.numsaidas = c.NumSaidas
where i.numtranssaida = :numtranssaida)";


// Text that is not a whole number gives 0, the same as a blank box, and 0 stands for no code in
// this window.
qint64 codeOf(const QLineEdit *edit)
{
    return edit->text().trimmed().toLongLong();
}


} // namespace

TfrmGeradorNFServico::TfrmGeradorNFServico(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Gerador de Nota de Serviço"_s);
    createControls();
    layOut();
    connectHandlers();
    setIdle();
    // setIdle() leaves "Imprimir" enabled, which suits a saved invoice but not an empty window.
    for (QPushButton *b : {btnAlterar, btnImprimir, btnExcluir})
        b->setEnabled(false);
    // An invoice taken for change cancelled or deleted at another
    // workstation: said so at the next press, and the window is left with
    // none in hand.
    helddocument::hold(this, [this] {
        // Only an existing invoice open for change is looked at: a new one, or one merely shown,
        // passes without this check.
        if (m_work != Work::Existing || !qryNota->Active() || !qryNota->Editing())
            return false;
        const QString lost =
            invoicing::lostElsewhere(transaction(), !qryNota->FieldByName(u"dtcancel"_s).IsNull());
        if (lost.isEmpty())
            return false;
        qryNota->Cancel();
        clearInvoice();
        setIdle();
        btnImprimir->setEnabled(false);
        platform::Warn(this, lost, platform::titles::Atencao);
        return true;
    });
}

void TfrmGeradorNFServico::createControls()
{
    qryNota = dataset(u"qryNota"_s, QString::fromLatin1(kNota));
    qryNota->setUpdateTable(u"nfsaidas"_s, u"numtranssaida"_s);
    // Runs before the header is written. An invoice without number passes, as when "Novo" stores
    // it; so does an edit that keeps the stored number. With 120 stored, posting 120 again returns
    // at once, while 121 takes the lock and is looked up among the other service invoices.
    qryNota->BeforePost = [this](platform::Query &q) {
        const qint64 numnota = q.FieldByName(u"numnota"_s).AsInteger();
        // A number is checked when it is given, not at every later write of
        // its invoice (a reprint of an old invoice stays possible).
        if (numnota == 0 || (q.State() == DatasetState::Edit &&
                             q.StoredValue(u"numnota"_s).toLongLong() == numnota))
            return true;
        // The value read is not used; the statement is run for its row lock, which MySQL keeps
        // until the transaction ends.
        platform::sql::value(kTrava);
        const qint64 own = q.FieldByName(u"numtranssaida"_s).IsNull()
                               ? 0
                               : q.FieldByName(u"numtranssaida"_s).AsInteger();
        if (!platform::sql::any(kOutraNota, {{"numnota", numnota}, {"numtranssaida", own}}))
            return true;
        // Only noted here, since the post may be running inside a line's transaction, and a
        // message box would keep its locks while it waits for the clerk.
        m_refusedNumber = numnota;
        return false;
    };
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCliente));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryServico = dataset(u"qryServico"_s, QString::fromLatin1(kServico));
    qryServico->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(kItens));
    qryItens->setShownRows(QStringLiteral("nfsaidasitens"), QStringLiteral("numsaidas"),
                           QStringLiteral("i"));
    qryComplemento = dataset(u"qryComplemento"_s, QString::fromLatin1(kComplemento));
    qryComplemento->setUpdateTable(u"CadComplementoItens"_s, u"NumSaidas"_s);
    // The complement goes into edit only by the explicit Edit() in InformarComplemento1Click(),
    // where its line is known.
    qryComplemento->setAutoEdit(false);
    FormatMoneyFields();

    // These boxes are tied to qryNota's row, and the labels from lblCliente on to the customer's.
    // The service boxes further down belong to no row: btnInserirClick() reads them and writes the
    // line itself.
    edtCodCli = boundEdit("edtCodCli", qryNota, u"codcli"_s);
    edtDtEmissao = boundEdit("edtDtEmissao", qryNota, u"dtemissao"_s);
    edtHrEmissao = boundEdit("edtHrEmissao", qryNota, u"hremissao"_s);
    edtNumNota = boundEdit("edtNumNota", qryNota, u"numnota"_s);
    lblTransacao = boundLabel("lblTransacao", qryNota, u"numtranssaida"_s);
    lblCliente = boundLabel("lblCliente", qryCliente, u"cliente"_s);
    lblEndereco = boundLabel("lblEndereco", qryCliente, u"endereco"_s);
    lblBairro = boundLabel("lblBairro", qryCliente, u"bairro"_s);
    lblCidade = boundLabel("lblCidade", qryCliente, u"cidade"_s);
    lblCNPJ = boundLabel("lblCNPJ", qryCliente, u"cnpj"_s);
    lblCPF = boundLabel("lblCPF", qryCliente, u"cpf"_s);

    edtCodServico = lineEdit("edtCodServico", u"0"_s);
    edtQuantidade = lineEdit("edtQuantidade", u"1"_s);
    edtVlUnitario = lineEdit("edtVlUnitario", u"0"_s);
    decimalField(edtQuantidade, platform::TypedNumber::quantity());
    decimalField(edtVlUnitario, platform::TypedNumber::amount());
    lblServico = label("lblServico");
    lblTotal = label("lblTotal", u"0,00"_s);
    btnInserir = button("btnInserir", u"Inserir"_s);

    grdItens = new platform::DBGrid(this);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setDataset(qryItens, {gridColumn(u"und"_s, u"Unid."_s, 50),
                                    gridColumn(u"qtsaida"_s, u"Quant."_s, 70, u"#,##0.###"_s),
                                    gridColumn(u"descricaocompleta"_s, u"Descrição"_s, 360),
                                    gridColumn(u"prvenda"_s, u"Vl. Unit."_s, 90, u"##,##0.00"_s),
                                    gridColumn(u"vltotalnf"_s, u"Total"_s, 90, u"##,##0.00"_s)});
    grdItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    ExcluirItem1 = new QAction(u"Excluir Item"_s, grdItens);
    ExcluirItem1->setObjectName(u"ExcluirItem1"_s);
    InformarComplemento1 = new QAction(u"Informar Complemento"_s, grdItens);
    InformarComplemento1->setObjectName(u"InformarComplemento1"_s);
    ObservacaoAleatoria1 = new QAction(u"Observação Aleatória"_s, grdItens);
    ObservacaoAleatoria1->setObjectName(u"ObservacaoAleatoria1"_s);
    grdItens->addActions({ExcluirItem1, InformarComplemento1, ObservacaoAleatoria1});

    pnlComplemento = new QGroupBox(u"Informe um Complemento"_s, this);
    pnlComplemento->setObjectName(u"pnlComplemento"_s);
    edtComplemento = boundEdit("edtComplemento", qryComplemento, u"Complemento"_s);
    edtComplemento->setMinimumWidth(260);
    setCharCase(edtComplemento, CharCase::Upper);
    btnFecharComplemento = button("btnFecharComplemento", u"&X Fechar"_s);

    pnlObservacoes = new QGroupBox(u"Observações"_s, this);
    pnlObservacoes->setObjectName(u"pnlObservacoes"_s);
    // The five lines are not stored with the invoice. They live in these boxes until printing and
    // are cleared when a new invoice is begun or another is searched for. layOut() places indexes
    // 0 to 4, so the count must match it.
    for (int i = 1; i <= 5; ++i) {
        auto *line = new QLineEdit(pnlObservacoes);
        line->setObjectName(u"edtObs%1"_s.arg(i));
        line->setMinimumWidth(420);
        setCharCase(line, CharCase::Upper);
        edtObservacoes << line;
    }
    btnFecharObservacoes = button("btnFecharObservacoes", u"Fechar"_s);

    btnNovo = HeaderButton("btnNovo", u"Novo"_s, 0);
    btnAlterar = HeaderButton("btnAlterar", u"Alterar"_s, 1);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnLocalizar = HeaderButton("btnLocalizar", u"Localizar"_s, 4);
    btnImprimir = HeaderButton("btnImprimir", u"Imprimir"_s, 5);
    btnExcluir = HeaderButton("btnExcluir", u"Excluir"_s, 7);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
}

void TfrmGeradorNFServico::layOut()
{
    setClientSize(820, 560);
    LayOutHeaderButtons({btnNovo, btnAlterar, btnSalvar, btnCancelar, btnLocalizar, btnImprimir,
                         btnExcluir, btnSair});
    using namespace layout;
    VBox{Tabs{"pgcNota",
              {{u"Detalhes da Nota"_s,
                VBox{Group{u"Nota"_s,
                           Form{{u"Cod. Cliente:", edtCodCli, u"Dt. Emissão:", edtDtEmissao,
                                 u"Hora:", edtHrEmissao, u"Transação", lblTransacao},
                                {u"Cliente:", lblCliente},
                                {u"Endereço:", lblEndereco},
                                {u"Bairro:", lblBairro, u"Cidade:", lblCidade},
                                {u"CNPJ/CPF:", HBox{lblCNPJ, lblCPF, Stretch{}}},
                                {u"Nº Nota:", HBox{edtNumNota, Stretch{}}}}},
                     Group{u"Serviço"_s,
                           Form{{u"Cód. Serviço:", edtCodServico, u"Quantidade:", edtQuantidade,
                                 u"Valor Unitário:", edtVlUnitario, btnInserir},
                                {u"Serviço:", lblServico}}},
                     grdItens, HBox{Stretch{}, Form{{u"Total:", lblTotal}}}}}}}}
        .attachTo(Panel2);
    Form{{edtComplemento}, {btnFecharComplemento}}.attachTo(pnlComplemento);
    Form{{edtObservacoes[0]}, {edtObservacoes[1]}, {edtObservacoes[2]},
         {edtObservacoes[3]}, {edtObservacoes[4]}, {btnFecharObservacoes}}
        .attachTo(pnlObservacoes);
    // The panels lie over the window instead of in its layout; the filled background keeps the
    // controls beneath from showing through, and they stay hidden until showPanel().
    for (QGroupBox *panel : {pnlComplemento, pnlObservacoes}) {
        panel->setAutoFillBackground(true);
        panel->hide();
    }
}

void TfrmGeradorNFServico::connectHandlers()
{
    onClick(btnNovo, &TfrmGeradorNFServico::btnNovoClick);
    onClick(btnAlterar, &TfrmGeradorNFServico::btnAlterarClick);
    onClick(btnSalvar, &TfrmGeradorNFServico::btnSalvarClick);
    onClick(btnCancelar, &TfrmGeradorNFServico::btnCancelarClick);
    onClick(btnSair, &TfrmGeradorNFServico::btnSairClick);
    onClick(btnLocalizar, &TfrmGeradorNFServico::btnLocalizarClick);
    onClick(btnImprimir, &TfrmGeradorNFServico::btnImprimirClick);
    onClick(btnExcluir, &TfrmGeradorNFServico::btnExcluirClick);
    onClick(btnInserir, &TfrmGeradorNFServico::btnInserirClick);
    onClick(btnFecharComplemento, &TfrmGeradorNFServico::btnFecharComplementoClick);
    onClick(btnFecharObservacoes, &TfrmGeradorNFServico::btnFecharObservacoesClick);
    const auto action = [this](QAction *a, void (TfrmGeradorNFServico::*handler)()) {
        connect(a, &QAction::triggered, this,
                [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); });
    };
    action(ExcluirItem1, &TfrmGeradorNFServico::ExcluirItem1Click);
    action(InformarComplemento1, &TfrmGeradorNFServico::InformarComplemento1Click);
    action(ObservacaoAleatoria1, &TfrmGeradorNFServico::ObservacaoAleatoria1Click);
    auto *steps = new FieldSteps(this);
    steps->onExit(edtCodCli, [this] { edtCodCliExit(); });
    steps->onExit(edtCodServico, [this] { edtCodServicoExit(); });
    steps->onExit(edtQuantidade, [this] { edtQuantidadeExit(); });
    steps->onExit(edtVlUnitario, [this] { edtVlUnitarioExit(); });
}

// 0 means that no invoice is in hand; btnAlterarClick(), btnExcluirClick() and btnImprimirClick()
// stop on it.
qint64 TfrmGeradorNFServico::transaction() const
{
    return qryNota->Active() && !qryNota->IsEmpty()
               ? qryNota->FieldByName(u"numtranssaida"_s).AsInteger()
               : 0;
}

// The header's and the lines' fields, and the buttons of a piece of work
// going on.
// The invoice's customer, number, date and hour of issue.
void TfrmGeradorNFServico::setHeaderFieldsEnabled(bool enabled)
{
    for (QLineEdit *w : {edtCodCli, edtNumNota, edtDtEmissao, edtHrEmissao})
        w->setEnabled(enabled);
}

// The two flags differ so that an existing invoice can take new lines while its customer, number
// and date stay closed: setEditing(true, false) opens the service boxes but not the header. With
// editing false the header is closed whatever the second flag says. Save and cancel are enabled
// exactly when the other header buttons are not.
void TfrmGeradorNFServico::setEditing(bool editing, bool headerFields)
{
    setHeaderFieldsEnabled(editing && headerFields);
    for (QWidget *w : {static_cast<QWidget *>(edtCodServico), static_cast<QWidget *>(edtQuantidade),
                       static_cast<QWidget *>(edtVlUnitario), static_cast<QWidget *>(btnInserir)})
        w->setEnabled(editing);
    // A line is deleted only while its header takes the new totals; its
    // complement may be given at any time.
    ExcluirItem1->setEnabled(editing);
    btnSalvar->setEnabled(editing);
    btnCancelar->setEnabled(editing);
    for (QPushButton *b : {btnNovo, btnAlterar, btnSair, btnImprimir, btnLocalizar, btnExcluir})
        b->setEnabled(!editing);
}

// After a save or a cancel: nothing being typed.
void TfrmGeradorNFServico::setIdle()
{
    setEditing(false, false);
    // setEditing(false, false) has just enabled these two. They are meant for an invoice found by
    // the search, so loadInvoice() turns them on again after calling setIdle().
    btnAlterar->setEnabled(false);
    btnExcluir->setEnabled(false);
}

// Rows and total are read together so that the grid and the label agree. m_total is kept as the
// total last shown, and linesRefused() puts the header back to it.
void TfrmGeradorNFServico::readLines()
{
    const qint64 key = transaction();
    platform::sql::reopen(qryItens, {{"numtranssaida", key}});
    m_total = platform::Money::fromDouble(
        platform::sql::value(kTotal, {{"numtranssaida", key}}).toDouble());
    lblTotal->setText(platform::FormatFloat(u",0.00"_s, m_total));
}

// Takes the code from the header's row, while edtCodCliExit() takes it from the box. A code of 0
// does not count as a found customer even if a row answers to it, and btnInserirClick() relies on
// m_customerFound.
void TfrmGeradorNFServico::showCustomer()
{
    const qint64 codcli = qryNota->Active() && !qryNota->IsEmpty()
                              ? qryNota->FieldByName(u"codcli"_s).AsInteger()
                              : 0;
    platform::sql::reopen(qryCliente, {{"codcli", codcli}});
    m_customerFound = codcli != 0 && !qryCliente->IsEmpty();
}

// The old refusal is cleared first, so that afterwards m_refusedNumber speaks of this post alone.
bool TfrmGeradorNFServico::postHeader()
{
    m_refusedNumber = 0;
    if (!qryNota->Editing())
        qryNota->Edit();
    return qryNota->Post();
}

// The box of a number refused inside a post, told once its transaction is over.
// The header takes the sum of the lines as they now stand and is written in
// the lines' transaction, which commits only when the header could be written.
void TfrmGeradorNFServico::postWithTotals(platform::Transaction &work, qint64 key)
{
    // Read inside the transaction, so the change just made is counted: lines of 100.00 and 50.00
    // with a new one of 25.00 give 175.00, written to vlnota and vlprod alike.
    const double sum = platform::sql::value(kTotal, {{"numtranssaida", key}}).toDouble();
    qryNota->FieldByName(u"vlnota"_s).setValue(sum);
    qryNota->FieldByName(u"vlprod"_s).setValue(sum);
    if (postHeader())
        work.commit();
}

// A line change that went with a refused number leaves the header with the
// totals shown, and the refusal is told.
bool TfrmGeradorNFServico::linesRefused()
{
    if (m_refusedNumber == 0)
        return false;
    // m_total is still the total from before the change, because readLines() has not run since.
    // With 150.00 shown and a line of 25.00 refused, the fields go from 175.00 back to 150.00.
    qryNota->FieldByName(u"vlnota"_s).setValue(m_total);
    qryNota->FieldByName(u"vlprod"_s).setValue(m_total);
    tellRefusedNumber();
    return true;
}

void TfrmGeradorNFServico::tellRefusedNumber()
{
    if (m_refusedNumber == 0)
        return;
    platform::Warn(this, kNumeroUsado.arg(m_refusedNumber), platform::titles::Atencao);
    m_refusedNumber = 0;
    // Only a new invoice gets its number box opened for another number; on an existing one the box
    // is closed and takes no focus.
    edtNumNota->setEnabled(m_work == Work::New);
    if (edtNumNota->isEnabled())
        edtNumNota->setFocus();
}

void TfrmGeradorNFServico::btnNovoClick()
{
    m_work = Work::New;
    // Key 0 opens the query on no row, ready for the insert.
    platform::sql::reopen(qryNota, {{"numtranssaida", 0}});
    qryNota->Insert();
    // Stored at once: the server's date and time, which the clerk may still change.
    const QDateTime now = platform::ServerClock::now();
    qryNota->FieldByName(u"EntSai"_s).setValue(u"SAIDA"_s);
    qryNota->FieldByName(u"tipo"_s).setValue(u"S"_s);
    qryNota->FieldByName(u"codcli"_s).setValue(0);
    qryNota->FieldByName(u"dtemissao"_s).setValue(now.date());
    qryNota->FieldByName(u"hremissao"_s).setValue(now.time().toString(u"HH:mm:ss"_s));
    qryNota->FieldByName(u"codusur"_s).setValue(CurrentUserCodeOrNull());
    qryNota->FieldByName(u"usuario"_s).setValue(CurrentLogin);
    if (!qryNota->Post())
        return;
    // The query was opened with key 0; with the new key as its parameter, a later read of the same
    // query finds this invoice.
    qryNota->ParamByName(u"numtranssaida"_s)
        .setValue(qryNota->FieldByName(u"numtranssaida"_s).value());
    // The header goes back into edit and is kept so while lines are typed, since the line handlers
    // return at once when it is not.
    qryNota->Edit();
    showCustomer();
    readLines();
    for (QLineEdit *line : std::as_const(edtObservacoes))
        line->clear();
    clearServiceLine();
    setEditing(true, true);
    edtCodCli->setFocus();
}

void TfrmGeradorNFServico::edtCodCliExit()
{
    if (!qryNota->Editing())
        return;
    if (edtCodCli->text().trimmed().isEmpty()) {
        qryNota->FieldByName(u"codcli"_s).setValue(0);
        edtCodCli->setText(u"0"_s);
    }
    platform::sql::reopen(qryCliente, {{"codcli", codeOf(edtCodCli)}});
    m_customerFound = codeOf(edtCodCli) != 0 && !qryCliente->IsEmpty();
    if (!qryCliente->IsEmpty())
        return;
    // The answer from the list comes back through this same method, so a chosen customer is read
    // and checked like a typed one. Until one is found, m_customerFound keeps lines from being
    // added.
    if (platform::Ask(this, u"Não foi encontrado esse cliente. Deseja procurá-lo em uma lista?"_s,
                      platform::titles::Atencao))
        openSearch(windows::TfrmProcCli, edtCodCli, [this] { edtCodCliExit(); });
}

void TfrmGeradorNFServico::edtCodServicoExit()
{
    if (edtCodServico->text().trimmed().isEmpty())
        edtCodServico->setText(u"0"_s);
    platform::sql::reopen(qryServico, {{"codprod", codeOf(edtCodServico)}});
    // A found service sets the quantity to 1 and the price to its own, so the code comes before
    // the other two: leaving the code box again replaces what was typed in them.
    if (!qryServico->IsEmpty()) {
        lblServico->setText(qryServico->FieldByName(u"descricao"_s).AsString());
        edtQuantidade->setText(u"1"_s);
        edtVlUnitario->setText(
            platform::FormatFloat(u"0.00"_s, qryServico->FieldByName(u"punit"_s).AsMoney()));
        return;
    }
    lblServico->clear();
    if (platform::Ask(this, u"Não foi encontrado esse serviço. Deseja procurá-lo em uma lista?"_s,
                      platform::titles::Atencao))
        openSearch(windows::TfrmProcServico, edtCodServico, [this] { edtCodServicoExit(); });
}

void TfrmGeradorNFServico::edtQuantidadeExit()
{
    const QString text = edtQuantidade->text().trimmed();
    if (text.isEmpty() || text == u"0"_s)
        edtQuantidade->setText(u"1"_s);
}

// Only a blank price takes the service's own; a typed 0 stays. With no service read, the price is
// zero.
void TfrmGeradorNFServico::edtVlUnitarioExit()
{
    if (!edtVlUnitario->text().trimmed().isEmpty())
        return;
    const platform::Money price = qryServico->Active() && !qryServico->IsEmpty()
                                      ? qryServico->FieldByName(u"punit"_s).AsMoney()
                                      : platform::Money();
    edtVlUnitario->setText(platform::FormatFloat(u"0.00"_s, price));
}

void TfrmGeradorNFServico::btnInserirClick()
{
    if (!qryNota->Editing())
        return;
    const QString codcli = edtCodCli->text().trimmed();
    if (codcli.isEmpty() || codcli == u"0"_s || !m_customerFound) {
        platform::Warn(this, u"Por favor, informe o cliente"_s, platform::titles::Atencao);
        return;
    }
    // The number is copied into each line, so it has to be given before the first one.
    const QString numnota = edtNumNota->text().trimmed();
    if (numnota.isEmpty() || numnota == u"0"_s) {
        platform::Warn(this, u"Por favor, informe um número para a nota fiscal."_s,
                       platform::titles::Atencao);
        return;
    }
    platform::sql::reopen(qryServico, {{"codprod", codeOf(edtCodServico)}});
    if (qryServico->IsEmpty()) {
        platform::Warn(this, u"Por favor, informe o serviço."_s, platform::titles::Atencao);
        return;
    }
    // Called directly so that blanks are completed even when the boxes were not left one by one.
    edtQuantidadeExit();
    edtVlUnitarioExit();
    const double quantity = typedFigure(edtQuantidade);
    const platform::Money price = typedMoney(edtVlUnitario);
    if (!qryNota->inputAccepted())
        return;

    // The line, its complement and the header's totals, or none of them; run
    // again whole when another workstation's transaction took its place.
    platform::retryOnConflict(nullptr, [&] {
        platform::Transaction work;
        const qint64 key = transaction();
        // A quantity of 3 at 12.50 is stored with 37.50 in vltotalnf, the column kTotal adds up.
        platform::sql::run(kInsereItem, {{"codprod", qryServico->FieldByName(u"codprod"_s).value()},
                                         {"prvenda", price.toDouble()},
                                         {"vltotalnf", (price * quantity).toDouble()},
                                         {"und", qryServico->FieldByName(u"und"_s).value()},
                                         {"numnota", qryNota->FieldByName(u"numnota"_s).value()},
                                         {"qtsaida", quantity},
                                         {"numtranssaida", key},
                                         {"codusur", CurrentUserCodeOrNull()},
                                         {"usuario", CurrentLogin}});
        // last_insert_id() gives the key of the connection's latest insert, so this has to follow
        // the line's insert directly; another insert between them would tie the complement to the
        // wrong line.
        platform::sql::run(kInsereComplemento,
                           {{"numsaidas", platform::sql::value("select last_insert_id()")}});
        postWithTotals(work, key);
    });
    if (linesRefused())
        return;
    // A successful post ends the edit, and the next line needs it open again.
    if (!qryNota->Editing())
        qryNota->Edit();
    readLines();
    // From the first line on, customer, number and date are fixed, since the line carries a copy
    // of the number.
    setHeaderFieldsEnabled(false);
    edtCodServico->setFocus();
}

void TfrmGeradorNFServico::ExcluirItem1Click()
{
    if (!qryNota->Editing() || !qryItens->Active() || qryItens->IsEmpty())
        return;
    if (!platform::Ask(this, u"Deseja excluir este ítem?"_s, platform::titles::Atencao))
        return;
    const QVariant numsaidas = qryItens->FieldByName(u"numsaidas"_s).value();
    // Only the line as the grid shows it, compared under its lock: one
    // another desk changed meanwhile is told, kept, and shown as it now is.
    const QString item = u"de %1"_s.arg(qryItens->FieldByName(u"descricao"_s).AsString().trimmed());
    // The complement is compared as well, so a line whose complement alone was changed elsewhere
    // is kept too.
    const QList<platform::sql::RowAsRead> shown{
        platform::sql::RowAsRead::of(*qryItens, u"nfsaidasitens"_s, u"numsaidas"_s, u"i"_s)
            .figure(u"qtsaida"_s, u"A quantidade "_s + item)
            .figure(u"prvenda"_s, u"O valor unitário "_s + item)
            .figure(u"vltotalnf"_s, u"O valor "_s + item),
        platform::sql::RowAsRead::byKey(u"CadComplementoItens"_s, u"NumSaidas"_s, numsaidas)
            .with(u"Complemento"_s, qryItens->FieldByName(u"Complemento"_s).value())};
    QString changed;
    // Run again whole when another workstation's transaction took its place.
    platform::retryOnConflict(nullptr, [&] {
        platform::Transaction work;
        // Set anew in each run, so a repeated transaction does not carry the findings of the run
        // before. Returning without a commit leaves line and complement in place.
        changed = platform::sql::whatChanged(shown);
        if (!changed.isEmpty())
            return;
        platform::sql::run("delete from nfsaidasitens where numsaidas = :numsaidas",
                           {{"numsaidas", numsaidas}});
        platform::sql::run("delete from CadComplementoItens where NumSaidas = :numsaidas",
                           {{"numsaidas", numsaidas}});
        postWithTotals(work, transaction());
    });
    if (!changed.isEmpty()) {
        // The lines are read again before the message, so the grid behind it already shows the
        // present figures.
        readLines();
        platform::Warn(this, changed, platform::titles::Atencao);
        return;
    }
    if (linesRefused())
        return;
    qryNota->Edit();
    readLines();
}

void TfrmGeradorNFServico::InformarComplemento1Click()
{
    if (!qryItens->Active() || qryItens->IsEmpty())
        return;
    platform::sql::reopen(qryComplemento,
                          {{"numsaidas", qryItens->FieldByName(u"numsaidas"_s).value()}});
    if (qryComplemento->IsEmpty())
        return;
    qryComplemento->Edit();
    // The grid is disabled while the panel is open, so the current line cannot be changed there
    // under the complement being typed; btnFecharComplementoClick() enables it again.
    grdItens->setEnabled(false);
    showPanel(pnlComplemento);
    edtComplemento->setFocus();
}

void TfrmGeradorNFServico::btnFecharComplementoClick()
{
    if (qryComplemento->Editing() && !qryComplemento->Post())
        return;
    // Reading the lines again loses the current row, so its key is kept and located afterwards;
    // with no line there is nothing to return to.
    const QVariant current = qryItens->Active() && !qryItens->IsEmpty()
                                 ? qryItens->FieldByName(u"numsaidas"_s).value()
                                 : QVariant();
    readLines();
    if (current.isValid())
        qryItens->Locate(u"numsaidas"_s, current);
    grdItens->setEnabled(true);
    pnlComplemento->hide();
}

void TfrmGeradorNFServico::ObservacaoAleatoria1Click()
{
    showPanel(pnlObservacoes);
    edtObservacoes.first()->setFocus();
}

void TfrmGeradorNFServico::btnFecharObservacoesClick()
{
    pnlObservacoes->hide();
}

void TfrmGeradorNFServico::showPanel(QGroupBox *panel)
{
    // The size is settled first because the centring uses it: a panel 460 wide in a window of 820
    // starts at (820 - 460) / 2 = 180. raise() brings it above the sibling controls it overlaps.
    panel->adjustSize();
    panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
    panel->show();
    panel->raise();
}

void TfrmGeradorNFServico::btnSalvarClick()
{
    if (!platform::Ask(this, u"Deseja Salvar este processo?"_s, platform::titles::Atencao))
        return;
    // The lines are already stored by now; this writes what is still pending in the header. A
    // refused number is told and the window stays in edit.
    if (qryNota->Editing() && !qryNota->Post()) {
        tellRefusedNumber();
        return;
    }
    if (qryComplemento->Editing() && !qryComplemento->Post())
        return;
    // "Alterar" and "Excluir" are off after this, so to change the saved invoice again the clerk
    // goes through "Localizar".
    setIdle();
    btnImprimir->setEnabled(true);
}

void TfrmGeradorNFServico::btnCancelarClick()
{
    if (!platform::Ask(this, u"Deseja Cancelar este processo?"_s, platform::titles::Atencao))
        return;
    if (m_work == Work::New) {
        // "Novo" stored the row, so cancelling must delete it and not merely drop the edit. The
        // key is taken first, while the row is still in hand.
        const qint64 key = transaction();
        qryNota->Cancel();
        platform::sql::run("delete from nfsaidas where numtranssaida = :numtranssaida",
                           {{"numtranssaida", key}});
        clearInvoice();
        setIdle();
        btnImprimir->setEnabled(false);
        return;
    }
    // For an existing invoice the pending header fields go back, and customer and lines are read
    // as they are stored.
    qryNota->Cancel();
    showCustomer();
    readLines();
    setIdle();
}

// The service line's fields as a new line starts.
void TfrmGeradorNFServico::clearServiceLine()
{
    edtCodServico->setText(u"0"_s);
    edtQuantidade->setText(u"1"_s);
    edtVlUnitario->setText(u"0"_s);
    lblServico->clear();
}

// No invoice in hand any more: its header, customer and lines closed.
void TfrmGeradorNFServico::clearInvoice()
{
    qryNota->Close();
    qryCliente->Close();
    qryItens->Close();
    m_total = {};
    lblTotal->setText(u"0,00"_s);
    m_work = Work::None;
}

void TfrmGeradorNFServico::btnLocalizarClick()
{
    // The observations belong to the invoice that was in hand and must not be printed on the next
    // one.
    for (QLineEdit *line : std::as_const(edtObservacoes))
        line->clear();
    m_work = Work::Existing;
    SearchTarget target;
    // The search window hands back the chosen numtranssaida through this function; loadInvoice()
    // answers false when no such row is read.
    target.fill = [this](const QVariant &numtranssaida) { return loadInvoice(numtranssaida); };
    platform::OpenWindowWith(windows::TfrmProcNota, this, target);
}

bool TfrmGeradorNFServico::loadInvoice(const QVariant &numtranssaida)
{
    platform::sql::reopen(qryNota, {{"numtranssaida", numtranssaida}});
    if (qryNota->IsEmpty())
        return false;
    m_work = Work::Existing;
    readLines();
    showCustomer();
    setIdle();
    // Must follow setIdle(), which turns "Alterar" and "Excluir" off.
    for (QPushButton *b : {btnAlterar, btnImprimir, btnExcluir})
        b->setEnabled(true);
    return true;
}

void TfrmGeradorNFServico::btnAlterarClick()
{
    if (transaction() == 0)
        return;
    if (!platform::Ask(this, u"Deseja Alterar esta nota?"_s, platform::titles::Atencao))
        return;
    qryNota->Edit();
    clearServiceLine();
    setEditing(true, false);
    edtCodServico->setFocus();
}

void TfrmGeradorNFServico::btnExcluirClick()
{
    const qint64 key = transaction();
    if (key == 0)
        return;
    const platform::Button answer =
        platform::MessageBox(this, {.text = kExcluirNota,
                                    .title = platform::titles::Atencao,
                                    .icon = platform::Icon::Warning,
                                    .buttons = platform::Button::Yes | platform::Button::No});
    if (answer != platform::Button::Yes)
        return;
    // Run again whole when another workstation's transaction took its place.
    platform::retryOnConflict(nullptr, [&] {
        platform::Transaction work;
        // Complements go first because they are found through the lines, then the lines, then the
        // header. One transaction holds all three, so a failure midway leaves the whole invoice.
        platform::sql::run(kExcluiComplementos, {{"numtranssaida", key}});
        platform::sql::run("delete from nfsaidasitens where numtranssaida = :numtranssaida",
                           {{"numtranssaida", key}});
        platform::sql::run("delete from nfsaidas where numtranssaida = :numtranssaida",
                           {{"numtranssaida", key}});
        work.commit();
    });
    platform::Inform(this, u"Nota excluída com sucesso!!!"_s, platform::titles::Informacao);
    clearInvoice();
    for (QPushButton *b : {btnExcluir, btnAlterar, btnImprimir})
        b->setEnabled(false);
}

void TfrmGeradorNFServico::btnImprimirClick()
{
    if (transaction() == 0)
        return;
    // From here on the invoice can be deleted only after it is loaded again through the search.
    btnExcluir->setEnabled(false);
    const std::optional<invoiceprint::FormLayout> layout = invoiceprint::FormLayout::service();
    if (!layout) {
        platform::Warn(this,
                       u"Nenhum layout de nota fiscal de serviço foi escolhido nos parâmetros."_s,
                       platform::titles::Atencao);
        return;
    }
    // Lines and total are read afresh and the total is written to the header, so the printed sum
    // and the stored one agree.
    readLines();
    if (!qryNota->Editing())
        qryNota->Edit();
    qryNota->FieldByName(u"vlnota"_s).setValue(m_total);
    qryNota->FieldByName(u"vlprod"_s).setValue(m_total);
    m_refusedNumber = 0;
    if (!qryNota->Post()) {
        tellRefusedNumber();
        return;
    }
    QStringList observations;
    for (const QLineEdit *line : std::as_const(edtObservacoes))
        observations << line->text();
    // These rows must live until the printing is done: the invoice below holds the address of
    // lines, not a copy.
    const platform::QueryRows header(*qryNota);
    const platform::QueryRows customer(*qryCliente);
    const platform::QueryRows lines(*qryItens);
    const invoiceprint::ServiceInvoice invoice{
        .header = platform::PrintContext(header, header.current()),
        .customer = platform::PrintContext(customer, customer.current()),
        .lines = &lines,
        .total = m_total,
        .observations = observations,
    };
    platform::PrintJob job(layout->profile(u"Impressao de Nota de Servico"_s));
    // A form that cannot take all the lines is told to the clerk, and the job is closed either
    // way.
    if (!invoiceprint::printServiceInvoice(job, *layout, invoice))
        platform::ShowMessage(invoiceprint::kTooManyItems, this);
    job.close(this);
}

void TfrmGeradorNFServico::btnSairClick()
{
    qryNota->Close();
    qryComplemento->Close();
    close();
}

TARVELO_REGISTER_WINDOW(TfrmGeradorNFServico)
