/*
 * Shows one entry note with its supplier and lines, lets the clerk complete carrier, vehicle,
 * freight payer and observation, and prints the result. prepare() hands over the note's key and
 * must come first, because both queries are read by m_key and printing does nothing while it is 0.
 * Printing passes through saveCarrier(); only after the typed data is stored is the note read
 * again and laid on the form, so paper and row agree. carrierBoxes() is the one list that pairs
 * each text box with its column, for showing and for writing alike.
 */
#include "fiscal/invoices/tfrmemissaonotanegociar.h"

#include "app/formlayout.h"
#include "app/rowrefusal.h"
#include "app/windownames.h"
#include "fiscal/invoices/returnnoteprint.h"
#include "fiscal/layout/invoiceprint.h"
#include "platform/application.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

const QString TfrmEmissaoNotaNegociar::kImprimir = u"Deseja imprimir nota fiscal agora?"_s;

namespace {

// Supplier and CFOP come by left join, so a note is still read when one of them is not registered.
// The columns named in carrierBoxes() have to be in this list, since showNote() and saveCarrier()
// reach them through this query.
constexpr auto kNota = R"(
select n.numtransent, n.numnota, n.serie, n.dtemissao, n.codfornec, n.cfop, n.bsicms, n.aliqicms, n.vlicms,
       n.bs_st, n.vl_st, n.vlitens, n.vloutras, n.vltotalnf, n.SeloFiscal, n.tipofrete, n.obs, n.Transportador,
       n.IETransportador, n.EnderecoTrasportador, n.UFTransportador, n.CidadeTransportador, n.CNPJTransportador,
       n.CPFTransportador, n.PlacaVeiculo, n.UFVeiculo, f.fornecedor, f.endereco, f.bairro, f.cep, f.cidade,
       f.tel1, f.uf, f.ie, f.cgc, f.cpf, c.descricao as descricaocfop
from nfentradas n
left join cadfornec f on f.codfornec = n.codfornec
left join cadcfop c on c.cfop = n.cfop
where n.numtransent = :chave)";

// The inner join drops a line whose product is missing from cadprod, on the screen and on paper
// alike, as the print walks these same rows. total and peso are already multiplied by the
// quantity: 3 units at 2.50 and 0.4 of weight give 7.50 and 1.2. A product without weight counts
// as 0.
constexpr auto kItens = R"(
select i.codent, i.codprod, p.descricao, p.und, i.qtent, i.prcompra, i.qtent * i.prcompra as total,
       i.qtent * ifnull(p.peso, 0) as peso
from nfentradasitens i
join cadprod p on p.codprod = i.codprod
where i.numtransent = :chave
order by i.codent)";

// A note without carrier gets its supplier as carrier, each text cut to the
// carrier's column: the supplier's name, address, state registration and CPF
// are longer, and the server refuses a text longer than its column.
constexpr auto kCarrierFromSupplier = R"(
update nfentradas n
join cadfornec f on f.codfornec = n.codfornec
set n.Transportador = left(f.fornecedor, 50), n.EnderecoTrasportador = left(f.endereco, 50),
    n.CidadeTransportador = f.cidade, n.UFTransportador = f.uf, n.IETransportador = left(f.ie, 20),
    n.CNPJTransportador = f.cgc, n.CPFTransportador = left(f.cpf, 20)
where n.numtransent = :chave and (n.Transportador is null or trim(n.Transportador) = ''))";

constexpr auto kEmpresa = R"(
select endereco, numero, bairro, cidade, uf, cep from cadempresa order by codempresa limit 1)";

const QString kMoney = u"##,##0.00"_s;

// A blank box is stored as null, not as an empty text. An emptied carrier name therefore meets the
// condition of kCarrierFromSupplier, and the supplier's data fills the carrier again when the note
// is next prepared.
QVariant textOrNull(const QLineEdit *edit)
{
    return edit->text().trimmed().isEmpty() ? QVariant() : QVariant(edit->text().trimmed());
}

} // namespace

TfrmEmissaoNotaNegociar::TfrmEmissaoNotaNegociar(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Emissão de Nota a Negociar"_s);
    createControls();
    layOut();
    onClick(btnImprimir, &TfrmEmissaoNotaNegociar::btnImprimirClick);
    onClick(btnSair, &TfrmEmissaoNotaNegociar::btnSairClick);
}

void TfrmEmissaoNotaNegociar::createControls()
{
    qryNota = dataset(u"qryNota"_s, QString::fromLatin1(kNota));
    // The carrier, freight payer and observation typed are written into the
    // note's row, over the row as the window read it.
    qryNota->setUpdateTable(u"nfentradas"_s, u"numtransent"_s);
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(kItens));
    qryItens->setShownRows(QStringLiteral("nfentradasitens"), QStringLiteral("codent"),
                           QStringLiteral("i"));
    btnImprimir = HeaderButton("btnImprimir", u"Imprimir Nota"_s, 7);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    // Each pair holds the address of a member and its object name, so the loop can create the
    // label and store it in the class; a label missing here would still be null in layOut() and
    // showNote().
    const QList<std::pair<QLabel **, const char *>> labels{
        {&lblNota, "lblNota"},       {&lblEmissao, "lblEmissao"}, {&lblBaseICMS, "lblBaseICMS"},
        {&lblPerICMS, "lblPerICMS"}, {&lblVlICMS, "lblVlICMS"},   {&lblVlItens, "lblVlItens"},
        {&lblVlDesp, "lblVlDesp"},   {&lblVlNota, "lblVlNota"},   {&lblCFOP, "lblCFOP"},
        {&lblFornecedor, "lblFornecedor"}, {&lblEndereco, "lblEndereco"}, {&lblCidade, "lblCidade"},
        {&lblBairro, "lblBairro"},   {&lblCNPJ, "lblCNPJ"},       {&lblIE, "lblIE"}};
    for (const auto &[l, name] : labels) {
        *l = label(name);
        (*l)->setMinimumWidth(100);
    }
    for (QLabel *l : {lblFornecedor, lblEndereco, lblCFOP})
        l->setMinimumWidth(280);
    grdItens = new platform::DBGrid(this);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setDataset(qryItens, {gridColumn(u"codprod"_s, u"Código"_s, 70),
                                    gridColumn(u"descricao"_s, u"Descrição"_s, 280),
                                    gridColumn(u"und"_s, u"Und"_s, 40),
                                    gridColumn(u"qtent"_s, u"Qtde"_s, 70, u"##,##0.000"_s),
                                    gridColumn(u"prcompra"_s, u"Pr. Compra"_s, 90, kMoney),
                                    gridColumn(u"total"_s, u"Total"_s, 90, kMoney)});
    // The length must not be smaller than what the column can hold: QLineEdit cuts a longer text
    // in setText(), the box would then differ from the stored value, and saveCarrier() would write
    // the cut text as if it had been typed.
    auto edit = [this](const char *name, int length) {
        QLineEdit *e = lineEdit(name);
        e->setMaxLength(length);
        return e;
    };
    edtTransportadora = edit("edtTransportadora", 50);
    edtEndereco = edit("edtEndereco", 50);
    edtCidade = edit("edtCidade", 40);
    edtUF = edit("edtUF", 2);
    edtIE = edit("edtIE", 20);
    edtCNPJ = edit("edtCNPJ", 20);
    edtCPF = edit("edtCPF", 20);
    edtPlaca = edit("edtPlaca", 8);
    edtUFVeiculo = edit("edtUFVeiculo", 2);
    edtObs = edit("edtObs", 100);
    rgModalidadeFrete = new platform::RadioGroup("rgModalidadeFrete", u"Modalidade do Frete:"_s,
                                                 {u"Emitente"_s, u"Destinatário"_s}, 2, this);
    mmoObservacao = new QPlainTextEdit(this);
    mmoObservacao->setObjectName(u"mmoObservacao"_s);
    chkUsarObs = new QCheckBox(u"Usar esta observação"_s, this);
    chkUsarObs->setObjectName(u"chkUsarObs"_s);
}

void TfrmEmissaoNotaNegociar::layOut()
{
    setClientSize(900, 620);
    LayOutHeaderButtons({btnImprimir, btnSair});
    using namespace layout;
    auto *detalhes = new QWidget(this);
    VBox{HBox{Form{{u"Nota:", lblNota, u"Emissão:", lblEmissao},
                   {u"Base ICMS:", lblBaseICMS, u"% ICMS....:", lblPerICMS},
                   {u"Vl. ICMS...:", lblVlICMS, u"Vl. Itens:", lblVlItens},
                   {u"Vl Desp.:", lblVlDesp, u"Vl. Nota:", lblVlNota},
                   {u"CFOP:", lblCFOP}},
              Form{{u"Fornec....:", lblFornecedor},
                   {u"Endereço:", lblEndereco},
                   {u"Cidade:", lblCidade, u"Bairro:", lblBairro},
                   {u"CNPJ:", lblCNPJ, u"I.E.:", lblIE}}},
         grdItens,
         HBox{Group{u"Transportadora"_s,
                    Form{{u"Transportadora:", edtTransportadora},
                         {u"Endereco:", edtEndereco},
                         {u"Cidade:", edtCidade, u"UF:", edtUF},
                         {u"Insc. Estadual:", edtIE},
                         {u"CNPJ:", edtCNPJ, u"CPF:", edtCPF}}},
              VBox{Group{u"Dados do Veículo:"_s, Form{{u"Placa:", edtPlaca, u"UF:", edtUFVeiculo}}},
                   rgModalidadeFrete, Form{{u"Observações:", edtObs}}}},
         HBox{mmoObservacao, chkUsarObs}}
        .attachTo(detalhes);
    VBox{Tabs{"PageControl1", {{u"Detalhes"_s, detalhes}}}}.attachTo(Panel2);
}

// The carrier is filled in the database before the note is read, so the boxes already show the
// supplier's data. That update is stored at once, even when the clerk prints nothing, and it
// leaves a note that has a carrier name as it is.
void TfrmEmissaoNotaNegociar::prepare(const EntryNote &note)
{
    m_key = note.numtransent.toLongLong();
    platform::sql::run(kCarrierFromSupplier, {{"chave", m_key}});
    readNote();
    showNote();
}

void TfrmEmissaoNotaNegociar::readNote()
{
    platform::sql::reopen(qryItens, {{"chave", m_key}});
    platform::sql::reopen(qryNota, {{"chave", m_key}});
}

// Overwrites labels, carrier boxes and freight choice with the row now in qryNota, and so discards
// what was typed in them. It serves the first showing, the reading after a save and the row
// refused in saveCarrier(); the free observation and its check box are not touched.
void TfrmEmissaoNotaNegociar::showNote()
{
    const platform::Query &n = *qryNota;
    auto money = [&n](const QString &field) { return platform::FormatFloat(kMoney, n.FieldByName(field).AsFloat()); };
    lblNota->setText(n.FieldByName(u"numnota"_s).AsString());
    lblEmissao->setText(n.FieldByName(u"dtemissao"_s).AsDate().toString(u"dd/MM/yyyy"_s));
    lblBaseICMS->setText(money(u"bsicms"_s));
    lblPerICMS->setText(money(u"aliqicms"_s));
    lblVlICMS->setText(money(u"vlicms"_s));
    lblVlItens->setText(money(u"vlitens"_s));
    lblVlDesp->setText(money(u"vloutras"_s));
    lblVlNota->setText(money(u"vltotalnf"_s));
    lblCFOP->setText(n.FieldByName(u"cfop"_s).AsString() + u" - "_s + n.FieldByName(u"descricaocfop"_s).AsString());
    lblFornecedor->setText(n.FieldByName(u"fornecedor"_s).AsString());
    lblEndereco->setText(n.FieldByName(u"endereco"_s).AsString());
    lblCidade->setText(n.FieldByName(u"cidade"_s).AsString());
    lblBairro->setText(n.FieldByName(u"bairro"_s).AsString());
    lblCNPJ->setText(n.FieldByName(u"cgc"_s).AsString());
    lblIE->setText(n.FieldByName(u"ie"_s).AsString());
    for (const auto &[edit, field] : carrierBoxes())
        edit->setText(n.FieldByName(field).AsString());
    // A tipofrete other than 0 is shown as the second item; a stored 2, for example, gives index
    // 1.
    rgModalidadeFrete->setItemIndex(n.FieldByName(u"tipofrete"_s).AsInteger() == 0 ? 0 : 1);
}

// A pair added here is both shown and saved without changes to those two methods, provided kNota
// selects the column.
QList<std::pair<QLineEdit *, QString>> TfrmEmissaoNotaNegociar::carrierBoxes() const
{
    return {{edtTransportadora, u"Transportador"_s}, {edtEndereco, u"EnderecoTrasportador"_s},
            {edtCidade, u"CidadeTransportador"_s},   {edtUF, u"UFTransportador"_s},
            {edtIE, u"IETransportador"_s},           {edtCNPJ, u"CNPJTransportador"_s},
            {edtCPF, u"CPFTransportador"_s},         {edtPlaca, u"PlacaVeiculo"_s},
            {edtUFVeiculo, u"UFVeiculo"_s},          {edtObs, u"obs"_s}};
}

// What the clerk typed goes into the note's row over the row as the window
// read it, only what changed: another workstation's change found there
// refuses it, nothing is written (nor printed), and the note is shown as it
// now is, to be typed again.
bool TfrmEmissaoNotaNegociar::saveCarrier()
{
    if (!qryNota->Active() || qryNota->IsEmpty())
        return false;
    qryNota->Edit();
    for (const auto &[edit, field] : carrierBoxes()) {
        // A box left as it was shown leaves its column as it is.
        const QString shown = qryNota->FieldByName(field).AsString();
        // The texts are compared as they stand and trimmed only when written: a space typed after
        // a name counts as a change, though the name goes to the column without it.
        if (edit->text() != shown)
            qryNota->FieldByName(field).setValue(textOrNull(edit));
    }
    // Both sides are brought to 0 or 1 before they are compared. A stored 2 shows as the second
    // item and counts as 1, so it stays 2 until the clerk chooses the first item, which writes 0.
    const int freight = rgModalidadeFrete->itemIndex() == 0 ? 0 : 1;
    if (freight != (qryNota->FieldByName(u"tipofrete"_s).AsInteger() == 0 ? 0 : 1))
        qryNota->FieldByName(u"tipofrete"_s).setValue(freight);
    return rowrefusal::post(qryNota, [this] { showNote(); });
}

// Joins only the parts that are filled, each with its own separator: street, 10, Centro, Recife
// and PE give "street, 10 - Centro - Recife/PE", and without number and district "street -
// Recife/PE". The state is written only behind a city.
QString TfrmEmissaoNotaNegociar::companyAddress() const
{
    const auto c = platform::sql::rows(kEmpresa);
    QString line = c->FieldByName(u"endereco"_s).AsString().trimmed();
    const QString numero = c->FieldByName(u"numero"_s).AsString().trimmed();
    if (!numero.isEmpty())
        line += u", "_s + numero;
    const QString bairro = c->FieldByName(u"bairro"_s).AsString().trimmed();
    if (!bairro.isEmpty())
        line += u" - "_s + bairro;
    const QString cidade = c->FieldByName(u"cidade"_s).AsString().trimmed();
    const QString uf = c->FieldByName(u"uf"_s).AsString().trimmed();
    if (!cidade.isEmpty())
        line += u" - "_s + cidade + (uf.isEmpty() ? QString() : QString(u"/"_s + uf));
    return line;
}

void TfrmEmissaoNotaNegociar::btnImprimirClick()
{
    if (m_key == 0 || !platform::Ask(this, kImprimir, platform::titles::Atencao))
        return;
    if (!saveCarrier())
        return;
    // Read again after the save, so that the form is printed from the stored row, with trimmed
    // texts and whatever the lines now hold.
    readNote();
    showNote();
    returnnote::Note note;
    note.fields = returnnote::fieldsOf(*qryNota);
    note.cfopDescription = qryNota->FieldByName(u"descricaocfop"_s).AsString();
    // Record numbers start at 1, hence r + 1. The grid shows the same dataset, so its current row
    // moves along.
    for (int r = 0; r < qryItens->RecordCount(); ++r) {
        qryItens->setRecNo(r + 1);
        note.items.append({qryItens->FieldByName(u"codprod"_s).AsString(),
                           qryItens->FieldByName(u"descricao"_s).AsString(),
                           qryItens->FieldByName(u"und"_s).AsString(), qryItens->FieldByName(u"qtent"_s).AsFloat(),
                           qryItens->FieldByName(u"prcompra"_s).AsFloat()});
        // Quantities are added without regard to the unit: 2 boxes and 3.5 kg give 5.5. peso is
        // already the weight of the whole line, so it is added and not multiplied again.
        note.quantity += qryItens->FieldByName(u"qtent"_s).AsFloat();
        note.weight += qryItens->FieldByName(u"peso"_s).AsFloat();
    }
    note.ownObservation = chkUsarObs->isChecked();
    note.observation = mmoObservacao->toPlainText();
    note.companyAddress = companyAddress();
    // The note's day and hour, printed on it: the server's.
    note.now = platform::ServerClock::now();
    platform::PrintProfile profile;
    profile.title = u"Nota Fiscal de Entrada"_s;
    platform::PrintJob job(profile);
    // A false from lay() is reported as too many items for the form; job.close() runs in either
    // case.
    if (!returnnote::lay(job, note))
        platform::ShowMessage(invoiceprint::kTooManyItems, this);
    job.close(this);
}

void TfrmEmissaoNotaNegociar::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmEmissaoNotaNegociar)
