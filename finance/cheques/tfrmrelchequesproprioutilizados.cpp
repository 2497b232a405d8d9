/*
 * Lists the company's own cheques that have a payment date, filtered by period, bank and payee,
 * and prints that list. The check boxes switch the filters on, and filtersChanged enables the
 * matching fields and searches. btnPesquisarClick is the one place that turns the controls into
 * query parameters, and printing calls it first, so the paper and the grid hold the same rows. The
 * two drop-down lists have queries of their own, opened before the first search.
 */
#include "finance/cheques/tfrmrelchequesproprioutilizados.h"

#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/cheques/ownchequesprint.h"
#include "finance/payables/dropdownlookup.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/numbers/clock.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// A payment date is what makes a cheque count as used. Each filter has a switch that makes its
// condition true for every row when 0, so the values bound beside it then have no effect. Both
// ends of the period are included. The left join keeps cheques whose bank is not in bancos, with
// an empty bank name.
constexpr auto kUsed = R"(
select c.*, b.banco
from cadchequeproprio c
left join bancos b on b.codbanco = c.CodBanco
where c.DtPagamento is not null
  and (:pordata = 0 or c.DtPagamento between :d1 and :d2)
  and (:porbanco = 0 or c.CodBanco = :codbanco)
  and (:porfavorecido = 0 or c.Favorecido = :favorecido)
order by c.DtPagamento, c.CodCheque)";
// The banks that have own leaves.
constexpr auto kBanks = R"(
select codbanco, banco
from bancos
where codbanco in (select CodBanco from cadchequeproprio)
order by banco)";
// Payees are free text on the cheques and not a register, so two spellings that the database tells
// apart appear as two entries.
constexpr auto kPayees = R"(
select distinct Favorecido
from cadchequeproprio
where Favorecido is not null and Favorecido <> ''
order by Favorecido)";

} // namespace

TfrmRelChequesProprioUtilizados::TfrmRelChequesProprioUtilizados(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelChequesProprioUtilizados"));
    setWindowTitle(QStringLiteral("Relação de Cheques Próprios Utilizados"));
    createControls();
    layOut();
    connectHandlers();
    // Each query must be open before fill reads it. The first field becomes the entry's data,
    // which the search binds, and the second the text shown.
    qryBancos->Open();
    DBLookupComboBox1->fill(*qryBancos, QStringLiteral("codbanco"), QStringLiteral("banco"));
    qryFavorecidos->Open();
    DBLookupComboBox2->fill(*qryFavorecidos, QStringLiteral("Favorecido"),
                            QStringLiteral("Favorecido"));
    // A year back and a year ahead, counted from the server's day so that a wrong workstation
    // clock does not shift the period. The dates are only a proposal and stay unused until the
    // date filter is ticked.
    d1->setDate(platform::ServerClock::today().addDays(-365));
    d2->setDate(platform::ServerClock::today().addDays(365));
    // Runs the first search as well. All boxes start unticked, so the window opens with the filter
    // fields disabled and every used cheque listed.
    filtersChanged();
}

void TfrmRelChequesProprioUtilizados::createControls()
{
    qryCheques = dataset(QStringLiteral("qryCheques"), QString::fromLatin1(kUsed));
    // The table goes by the alias c in the query, so the alias has to be named along with the
    // table and its key.
    qryCheques->setShownRows(QStringLiteral("cadchequeproprio"), QStringLiteral("CodCheque"),
                             QStringLiteral("c"));
    qryCheques->setDisplayFormat(QStringLiteral("Valor"), QStringLiteral("##,##0.00"));
    qryCheques->setDisplayFormat(QStringLiteral("CodBanco"), QStringLiteral("000"));
    qryBancos = dataset(QStringLiteral("qryBancos"), QString::fromLatin1(kBanks));
    qryBancos->setShownRows(QStringLiteral("bancos"), QStringLiteral("codbanco"));
    qryFavorecidos = dataset(QStringLiteral("qryFavorecidos"), QString::fromLatin1(kPayees));
    // Distinct names stand for no single row and have no key to give, so a reason is stated in
    // place of a table.
    qryFavorecidos->setShowsNoRows(QStringLiteral("valores distintos de uma coluna"));
    btnPesquisar = HeaderButton("btnPesquisar", QStringLiteral("Pesquisar"), 7);
    btnImprimir = HeaderButton("btnImprimir", QStringLiteral("Imprimir"), 5);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    const auto check = [this](const char *name, const QString &caption) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    const auto lookup = [this](const char *name) {
        auto *combo = new DropDownLookup(this);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setMinimumWidth(220);
        return combo;
    };
    CheckBox1 = check("CheckBox1", QStringLiteral("Filtrar por Data"));
    d1 = new platform::DateEdit(this);
    d1->setObjectName(QStringLiteral("d1"));
    d2 = new platform::DateEdit(this);
    d2->setObjectName(QStringLiteral("d2"));
    CheckBox2 = check("CheckBox2", QStringLiteral("Filtrar por Banco"));
    DBLookupComboBox1 = lookup("DBLookupComboBox1");
    lblBanco = label("lblBanco");
    CheckBox3 = check("CheckBox3", QStringLiteral("Filtrar por Favorecido"));
    DBLookupComboBox2 = lookup("DBLookupComboBox2");
    lblFavorecido = label("lblFavorecido");
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(
        qryCheques,
        {gridColumn(QStringLiteral("CodCheque"), QStringLiteral("Código"), 55),
         gridColumn(QStringLiteral("CodBanco"), QStringLiteral("Nº Banco"), 60, QStringLiteral("000")),
         gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 150),
         gridColumn(QStringLiteral("NumCheque"), QStringLiteral("Nº Cheque"), 70),
         gridColumn(QStringLiteral("DtPagamento"), QStringLiteral("Dt. Pagamento"), 90),
         gridColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), 80, QStringLiteral("##,##0.00")),
         gridColumn(QStringLiteral("Favorecido"), QStringLiteral("Favorecido"), 160),
         gridColumn(QStringLiteral("Historico"), QStringLiteral("Histórico"), 240),
         gridColumn(QStringLiteral("DtEmissaoCheque"), QStringLiteral("Emissão Cheque"), 95),
         gridColumn(QStringLiteral("UsuarioPagamento"), QStringLiteral("Usuário Pag."), 85),
         gridColumn(QStringLiteral("DtEmissaoTalao"), QStringLiteral("Emissão Talão"), 90),
         gridColumn(QStringLiteral("Usuario"), QStringLiteral("Usuário"), 80)});
}

void TfrmRelChequesProprioUtilizados::layOut()
{
    setClientSize(760, 460);
    LayOutHeaderButtons({btnPesquisar, btnImprimir, btnSair});
    using namespace layout;
    VBox{HBox{Group{QStringLiteral("Período de Vencimento:"),
                    VBox{CheckBox1, HBox{d1, u"a", d2}}},
              Group{QStringLiteral("Selecione o Banco:"),
                    VBox{CheckBox2, DBLookupComboBox1, lblBanco}},
              Group{QStringLiteral("Selecione o Favorecido:"),
                    VBox{CheckBox3, DBLookupComboBox2, lblFavorecido}},
              Stretch{}},
         DBGrid1}
        .attachTo(Panel2);
}

void TfrmRelChequesProprioUtilizados::connectHandlers()
{
    onClick(btnPesquisar, &TfrmRelChequesProprioUtilizados::btnPesquisarClick);
    onClick(btnImprimir, &TfrmRelChequesProprioUtilizados::btnImprimirClick);
    onClick(btnSair, &TfrmRelChequesProprioUtilizados::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Ticking a box searches at once; the search button is needed after typing dates, which have
    // no handler here.
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3})
        onClick(box, [this] { filtersChanged(); });
    // The fields are the same as in the constructor's fill, so an entry's data and text keep their
    // meaning when the list is read again.
    DBLookupComboBox1->readAgainOnDropDown(qryBancos, QStringLiteral("codbanco"),
                                           QStringLiteral("banco"));
    DBLookupComboBox2->readAgainOnDropDown(qryFavorecidos, QStringLiteral("Favorecido"),
                                           QStringLiteral("Favorecido"));
    for (const auto &pair : {std::pair{DBLookupComboBox1, lblBanco},
                             std::pair{DBLookupComboBox2, lblFavorecido}}) {
        // Copied into plain pointers because the handlers outlive the pair, which is gone after
        // each turn of the loop.
        DropDownLookup *lookup = pair.first;
        QLabel *chosen = pair.second;
        // Follows every change of the index, also those made by code, so the label never lags
        // behind the list.
        connect(lookup, &QComboBox::currentIndexChanged, chosen,
                [lookup, chosen] { chosen->setText(lookup->currentText()); });
        // activated comes only from a choice by the user, so filling the lists does not start a
        // search. Choosing the entry already selected searches again.
        connect(lookup, &QComboBox::activated, this,
                [this] { platform::guarded([this] { btnPesquisarClick(); }); });
    }
}

// Disabled fields keep their contents, so unticking a filter and ticking it again brings back the
// earlier choice.
void TfrmRelChequesProprioUtilizados::filtersChanged()
{
    d1->setEnabled(CheckBox1->isChecked());
    d2->setEnabled(CheckBox1->isChecked());
    DBLookupComboBox1->setEnabled(CheckBox2->isChecked());
    DBLookupComboBox2->setEnabled(CheckBox3->isChecked());
    btnPesquisarClick();
}

void TfrmRelChequesProprioUtilizados::btnPesquisarClick()
{
    const bool byDate = CheckBox1->isChecked();
    // An index of -1 means nothing is chosen. A ticked filter without a choice is treated as off,
    // so it lists all banks and not none; the payee works the same way.
    const bool byBank = CheckBox2->isChecked() && DBLookupComboBox1->currentIndex() >= 0;
    const bool byPayee = CheckBox3->isChecked() && DBLookupComboBox2->currentIndex() >= 0;
    // Dates that do not read stop here, with the conversion message.
    const QDate from = byDate ? d1->date() : QDate();
    const QDate to = byDate ? d2->date() : QDate();
    qryCheques->Close();
    // Every parameter is bound each time, even for filters that are off: their null dates or
    // missing choices are ignored because the switch beside them is 0.
    qryCheques->bind(QStringLiteral("pordata"), byDate ? 1 : 0)
        .bind(QStringLiteral("d1"), from)
        .bind(QStringLiteral("d2"), to)
        .bind(QStringLiteral("porbanco"), byBank ? 1 : 0)
        .bind(QStringLiteral("codbanco"), DBLookupComboBox1->currentData())
        .bind(QStringLiteral("porfavorecido"), byPayee ? 1 : 0)
        .bind(QStringLiteral("favorecido"), DBLookupComboBox2->currentData());
    qryCheques->Open();
}

// Searching again first brings in filters changed since the last search, such as newly typed
// dates. An unreadable date stops the printing here too, before a job exists.
void TfrmRelChequesProprioUtilizados::btnImprimirClick()
{
    btnPesquisarClick();
    UsedOwnChequesHeader header;
    header.periodo = CheckBox1->isChecked()
                         ? QStringLiteral("Período: ") + d1->typed() + QStringLiteral(" a ") + d2->typed()
                         : QStringLiteral("Período: Todos");
    header.banco = CheckBox2->isChecked() && DBLookupComboBox1->currentIndex() >= 0
                       ? QStringLiteral("Banco: %1 - %2")
                             .arg(DBLookupComboBox1->currentData().toInt(), 3, 10, QLatin1Char('0'))
                             .arg(DBLookupComboBox1->currentText())
                       : QStringLiteral("Banco: Todos");
    header.favorecido = CheckBox3->isChecked() && DBLookupComboBox2->currentIndex() >= 0
                            ? QStringLiteral("Favorecido: ") + DBLookupComboBox2->currentText()
                            : QStringLiteral("Favorecido: Todos");
    SeparatorLine = QString(96, QLatin1Char('-'));
    platform::PrintJob job(
        platform::PrintProfile{.title = QStringLiteral("Relação de Cheques Próprios Utilizados")});
    // The rows come from the query just opened, in the order of the grid. An empty result is not
    // stopped: the job is still made, with its header. The job is closed only after everything has
    // been written to it.
    printUsedOwnCheques(job, header, platform::QueryRows(*qryCheques));
    job.close(this);
}

void TfrmRelChequesProprioUtilizados::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmRelChequesProprioUtilizados)
