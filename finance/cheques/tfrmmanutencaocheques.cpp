/*
 * Lists the receivable titles whose currency is of type CH and lets the user fill in what they
 * lack. The name field and both check boxes feed one query, which Edit1Change runs again on each
 * change, and the row colours and the count follow from its result. Two actions work on the
 * current row: one links the customer as account holder inside a transaction, the other opens the
 * cheque data dialog. Both copy codrec first and end in refreshOn, because running the query again
 * loses the current row.
 */
#include "finance/cheques/tfrmmanutencaocheques.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/cheques/chequecolours.h"
#include "finance/cheques/chequehandoffs.h"
#include "platform/connection.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;

namespace {

// abertos and semcorrentista are switches: at 0 the condition is true for every row, at 1 the test
// after it decides. atraso counts days past due, so a cheque due three days ago gives 3, one due
// in two days gives -2 and one without a due date gives 0. A cheque due today has atraso 0 but
// already counts as vencido. codrec settles the order among equal due dates.
constexpr auto kCheques = R"(
select contasreceber.codrec, contasreceber.codcli, contasreceber.dtvencimento,
       contasreceber.vlliq, contasreceber.dtfaturamento, contasreceber.codcor,
       contasreceber.numcheque, contasreceber.numbanco, cadcliente.cliente, cadcliente.cpf,
       cadcliente.cnpj, coalesce(datediff(current_date, contasreceber.dtvencimento), 0) as atraso,
       contasreceber.dtvencimento <= current_date as vencido
from contasreceber
join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.moeda in (select codmoeda from cadmoeda where tipo = 'CH')
  and cadcliente.cliente like :texto
  and (:abertos = 0 or contasreceber.dtquitacao is null)
  and (:semcorrentista = 0 or contasreceber.codcor = 0)
order by contasreceber.dtvencimento, contasreceber.codrec)";

// Reads the customer afresh through the title, so the document used is the one registered now and
// not the one the list was loaded with.
constexpr auto kCustomerOfTitle = R"(
select cadcliente.cliente, cadcliente.cpf, cadcliente.cnpj
from contasreceber
join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.codrec = :codrec)";
// Locks the document's place in the index, so that two workstations do not
// both create the holder. %1: cpf or cnpj.
constexpr auto kHolderOf = R"(
select codcor
from cadcorrentista
where %1 = :documento
order by codcor
limit 1
for update)";
// A column name cannot be a bound parameter, so %1 is filled into the text; it must be the same
// column that kHolderOf searched, or the new holder would not be found afterwards.
constexpr auto kNewHolder = R"(
insert into cadcorrentista (correntista, %1)
values (:correntista, :documento))";
constexpr auto kLinkHolder = "update contasreceber set codcor = :codcor where codrec = :codrec";


} // namespace

TfrmManutencaoCheques::TfrmManutencaoCheques(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmManutencaoCheques"));
    setWindowTitle(QStringLiteral("Manutenção de Cheques"));
    createControls();
    layOut();
    connectHandlers();
    // The first list. It comes after connectHandlers so that the count label is already listening
    // when the query opens.
    Edit1Change();
}

void TfrmManutencaoCheques::createControls()
{
    qryCheques = dataset(QStringLiteral("qryCheques"), QString::fromLatin1(kCheques));
    qryCheques->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    qryCheques->setDisplayFormat(QStringLiteral("vlliq"), QStringLiteral("##,##0.00"));
    Label1 = label("Label1", QStringLiteral("Digite o Nome do Cliente:"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    setCharCase(Edit1, CharCase::Upper);
    lblQuantidade = label("lblQuantidade");
    CheckBox1 = new QCheckBox(QStringLiteral("Mostrar todos"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("Motrar somente os que não têm correntista"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(
        QStringLiteral("Clique com o botão direito sobre o cheque que deseja dar manutenção."));
    DBGrid1->setDataset(
        qryCheques,
        {gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
         gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"), 80),
         gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 60),
         gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 260),
         gridColumn(QStringLiteral("atraso"), QStringLiteral("Atraso"), 50),
         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 80, QStringLiteral("##,##0.00"))});
    // The fields are read from q and the row number is ignored, so q must stand on the row being
    // painted. A cheque counts as lacking data when either its number or its bank is blank, spaces
    // included. chequeRowColours decides which condition wins.
    DBGrid1->datasetModel()->rowStyle = [](const platform::Query &q, int) {
        const ChequeRowColours colours = chequeRowColours(
            // Due by the server's day, the day of record.
            q.FieldByName(QStringLiteral("vencido")).AsInteger() == 1,
            q.FieldByName(QStringLiteral("codcor")).AsInteger() == 0,
            q.FieldByName(QStringLiteral("numcheque")).AsString().trimmed().isEmpty() ||
                q.FieldByName(QStringLiteral("numbanco")).AsString().trimmed().isEmpty());
        platform::RowStyle style;
        // An invalid colour means no colour of its own: the style is left unset and the grid's
        // usual one stays.
        if (colours.background.isValid())
            style.background = colours.background;
        if (colours.text.isValid())
            style.foreground = colours.text;
        return style;
    };
    // With this policy Qt builds the right-click menu from the grid's own actions, so adding the
    // action below is enough and no menu code is needed.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    InformarComoCorrentista1 =
        new QAction(QStringLiteral("Informar como correntista o próprio cliente"), DBGrid1);
    InformarComoCorrentista1->setObjectName(QStringLiteral("InformarComoCorrentista1"));
    DBGrid1->addAction(InformarComoCorrentista1);
}

void TfrmManutencaoCheques::layOut()
{
    setClientSize(700, 480);
    LayOutHeaderButtons({btnSair});
    // Makes one coloured legend label. White and yellow get black text, the darker red and blue
    // get white. The colours are written out here and not asked of chequeRowColours, so a change
    // of the row colours has to be repeated in the legend.
    const auto legend = [this](const char *name, const QString &text, const QColor &colour) {
        QLabel *l = label(name, text);
        // A label does not paint its own background by default; without this the Window colour set
        // below would not show.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, colour);
        p.setColor(QPalette::WindowText, colour == QColor(Qt::white) || colour == QColor(Qt::yellow)
                                             ? QColor(Qt::black)
                                             : QColor(Qt::white));
        l->setPalette(p);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setContentsMargins(4, 1, 4, 1);
        return l;
    };
    using namespace layout;
    VBox{HBox{Label1, Edit1, u"Quantidade:", lblQuantidade},
         HBox{CheckBox1, CheckBox2, Stretch{}},
         DBGrid1,
         HBox{legend("lblSemCorrentista", QStringLiteral("Sem correntista informado."), Qt::yellow),
              legend("lblVencido", QStringLiteral("Título vencido."), Qt::red),
              legend("lblFaltaDados", QStringLiteral("Falta dados do Cheque."), Qt::blue),
              legend("lblSemProblemas", QStringLiteral("Sem problemas."), Qt::white), Stretch{}}}
        .attachTo(Panel2);
    Edit1->setMinimumWidth(280);
    lblQuantidade->setMinimumWidth(40);
}

void TfrmManutencaoCheques::connectHandlers()
{
    onClick(btnSair, &TfrmManutencaoCheques::btnSairClick);
    onClick(CheckBox1, &TfrmManutencaoCheques::CheckBox1Click);
    onClick(CheckBox2, &TfrmManutencaoCheques::CheckBox2Click);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { Edit1Change(); }); });
    connect(InformarComoCorrentista1, &QAction::triggered, this,
            [this] { platform::guarded([this] { InformarComoCorrentista1Click(); }); });
    // A double click and Enter open the same dialog.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    // The count shows with every move, as the list changes under it.
    connect(qryCheques, &platform::Query::scrolled, lblQuantidade, [this] {
        // At least two digits, padded with zeros: 7 shows as 07, 123 stays 123, and a closed query
        // shows 00.
        lblQuantidade->setText(
            QStringLiteral("%1").arg(qryCheques->Active() ? qryCheques->RecordCount() : 0, 2, 10,
                                     QLatin1Char('0')));
    });
}

// The single place where the list is read; the check boxes and refreshOn come through here too, so
// all the filters apply together. An empty name leaves the prefix without letters.
void TfrmManutencaoCheques::Edit1Change()
{
    qryCheques->Close();
    qryCheques->bind(QStringLiteral("texto"), platform::likePrefix(Edit1->text()))
        .bind(QStringLiteral("abertos"), CheckBox1->isChecked() ? 1 : 0)
        .bind(QStringLiteral("semcorrentista"), CheckBox2->isChecked() ? 1 : 0);
    qryCheques->Open();
}

// The caption tells what the list shows now: unticked, abertos is 0 and settled cheques are listed
// too; ticked, only those without dtquitacao remain.
void TfrmManutencaoCheques::CheckBox1Click()
{
    CheckBox1->setText(CheckBox1->isChecked() ? QStringLiteral("Mostrar somente em aberto")
                                              : QStringLiteral("Mostrar todos"));
    Edit1Change();
}

void TfrmManutencaoCheques::CheckBox2Click()
{
    Edit1Change();
}

// codrec must be a value copied before the call, since the row it came from is gone once the query
// closes. The result of Locate is not checked: a cheque just given a holder drops out of the list
// while CheckBox2 is ticked, and there is then nothing to return to.
void TfrmManutencaoCheques::refreshOn(const QVariant &codrec)
{
    Edit1Change();
    qryCheques->Locate(QStringLiteral("codrec"), codrec);
}

// The customer becomes the cheque's holder: the holder with the customer's
// CPF, or with the CNPJ of a company without one, made when there is none.
void TfrmManutencaoCheques::InformarComoCorrentista1Click()
{
    if (!qryCheques->Active() || qryCheques->IsEmpty())
        return;
    if (!platform::Ask(this, QStringLiteral("Deseja informar como correntista o próprio cliente?"), platform::titles::Atencao))
        return;
    // Kept for the whole operation, so the link goes to the cheque the user confirmed and the list
    // can return to it.
    const QVariant codrec = qryCheques->FieldByName(QStringLiteral("codrec")).value();
    platform::Query customer(this);
    customer.setSql(QString::fromLatin1(kCustomerOfTitle));
    customer.bind(QStringLiteral("codrec"), codrec);
    customer.Open();
    const QString cpf = customer.FieldByName(QStringLiteral("cpf")).AsString().trimmed();
    const QString cnpj = customer.FieldByName(QStringLiteral("cnpj")).AsString().trimmed();
    // An empty document would find, or make, a holder nobody can tell apart.
    const bool byCpf = !cpf.isEmpty();
    if (!byCpf && cnpj.isEmpty()) {
        platform::Warn(this, QStringLiteral("Este cliente não tem CPF nem CNPJ no cadastro. Informe "
                                            "o correntista nos dados do cheque."), platform::titles::Atencao);
        return;
    }
    // Column and document are chosen by the same test and must stay a pair. A customer with both
    // documents is looked up by CPF alone; the CNPJ counts only when the CPF is blank.
    const QString column = byCpf ? QStringLiteral("cpf") : QStringLiteral("cnpj");
    const QString document = byCpf ? cpf : cnpj;

    // The holder is named as the customer was typed, accents and all.
    const QString customerName = customer.FieldByName(QStringLiteral("cliente")).AsString();
    // Run again whole when another workstation's transaction took its place.
    platform::retryOnConflict(nullptr, [&] {
        platform::Transaction transaction;
        platform::Query holder(this);
        holder.setSql(QString::fromLatin1(kHolderOf).arg(column));
        holder.bind(QStringLiteral("documento"), document);
        holder.Open();
        // The insert does not supply codcor, so the same search is run again to read the code of
        // the new row. When several holders already share the document, the one with the lowest
        // codcor is taken.
        if (holder.IsEmpty()) {
            platform::Query insert(this);
            insert.setSql(QString::fromLatin1(kNewHolder).arg(column));
            insert.bind(QStringLiteral("correntista"), customerName)
                .bind(QStringLiteral("documento"), document);
            insert.ExecSQL();
            holder.Close();
            holder.Open();
        }
        platform::Query link(this);
        link.setSql(QString::fromLatin1(kLinkHolder));
        link.bind(QStringLiteral("codcor"), holder.FieldByName(QStringLiteral("codcor")).value())
            .bind(QStringLiteral("codrec"), codrec);
        link.ExecSQL();
        transaction.commit();
    });
    refreshOn(codrec);
}

// Hands over only the key; the dialog reads the rest itself. The list is read again afterwards
// whether or not anything was saved, as the dialog's outcome is not asked for.
void TfrmManutencaoCheques::DBGrid1DblClick()
{
    if (!qryCheques->Active() || qryCheques->IsEmpty())
        return;
    const QVariant codrec = qryCheques->FieldByName(QStringLiteral("codrec")).value();
    platform::OpenWindowWith(windows::TfrmDadosCheque, this,
                             ChequeOfMaintenance{codrec.toLongLong()});
    refreshOn(codrec);
}

void TfrmManutencaoCheques::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmManutencaoCheques)
