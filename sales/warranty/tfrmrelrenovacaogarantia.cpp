/*
 * Lists the warranty lines that fall due in a period, one per order, prints them and records an
 * exchange. The constructor first fills the missing due dates, because the list and the cities are
 * both selected by dtprevtroca. Searching, printing and a recorded exchange all go through
 * btnPesquisarClick, which rebuilds the statement from the period, the customer filter and the
 * city and reopens qryLista. The print takes its rows from that same dataset, so the paper follows
 * the filters on the screen.
 */
#include "sales/warranty/tfrmrelrenovacaogarantia.h"

#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/radiogroup.h"
#include "sales/salessearch.h"
#include "sales/warranty/warrantyprint.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

namespace {

// An order of 1 March with 90 days of warranty gets 30 May. The test for null leaves dates already
// written alone, so a later change of a product's DiasGarantia does not move them.
constexpr auto kExpectedDates = R"(
update pedidoitens i
join pedidosalvo p on p.numped = i.numped
join cadprod pr on pr.codprod = i.codprod
set i.dtprevtroca = adddate(i.dtpedido, pr.DiasGarantia)
where p.dtfatura is not null and pr.DiasGarantia > 0 and i.dtprevtroca is null)";

// One row per order (and its customer's city): its first warranty line not
// exchanged that falls due in the period, with the line's own columns the
// exchange is written over (the customer's code named apart from the line's
// own). %1: the customer and city filters.
constexpr auto kList = R"(
select i.coditem, i.numped, i.codprod, i.dtpedido, i.qt, i.punit, i.vlliq, i.dtprevtroca, i.dttroca,
       i.dtprevtroca dtvencimento, datediff(current_date, i.dtpedido) - pr.DiasGarantia vencimento,
       pr.descricao, pr.DiasGarantia, c.codcli codcliente, c.cliente, c.fantasia,
       concat(coalesce(c.endereco, ''), ', ', coalesce(c.numero, '')) endereco, c.bairro,
       c.cidade, c.tel1, c.tel2, c.cpf, c.cnpj
from (select min(i.coditem) coditem
      from pedidoitens i
      join pedidosalvo p on p.numped = i.numped
      join cadprod pr on pr.codprod = i.codprod
      join cadcliente c on c.codcli = p.codcli
      where pr.DiasGarantia > 0 and p.dtfatura is not null and i.dttroca is null
        and i.dtprevtroca between :d1 and :d2%1
      group by c.cidade, i.numped) escolhidas
join pedidoitens i on i.coditem = escolhidas.coditem
join pedidosalvo p on p.numped = i.numped
join cadprod pr on pr.codprod = i.codprod
join cadcliente c on c.codcli = p.codcli
order by vencimento desc, i.numped)";

// %1: at opening, the lines sold in the period too.
constexpr auto kCities = R"(
select c.cidade
from pedidoitens i
join pedidosalvo p on p.numped = i.numped
join cadprod pr on pr.codprod = i.codprod
join cadcliente c on c.codcli = p.codcli
where pr.DiasGarantia > 0 and p.dtfatura is not null and i.dttroca is null
  and i.dtprevtroca between :d1 and :d2%1
group by c.cidade
order by c.cidade)";

// Indexed by the checked button's id in filtros. The order here, that of the CustomerFilter values
// and that of the captions given to RadioGroup1 must stay the same, or the search would run on
// another column than the one chosen.
const char *const kFilterColumns[] = {"c.cliente", "c.fantasia", "c.tel1"};

} // namespace

// The order counts: layOut and connectHandlers use the controls createControls makes, and the due
// dates must be written before the first search, which would miss lines whose dtprevtroca is still
// null.
TfrmRelRenovacaoGarantia::TfrmRelRenovacaoGarantia(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Relação de Renovação Garantia"));
    createControls();
    layOut();
    connectHandlers();
    fillExpectedExchangeDates();
    filtros->button(ByName)->setChecked(true);
    openWithSearch(btnPesquisar);
    // This first filling is the narrower one, with only the cities of lines also sold in the
    // period; beforePopup later replaces it with the cities of all lines due.
    guarded([this] { readCities(true); });
}

void TfrmRelRenovacaoGarantia::createControls()
{
    qryLista = dataset(QStringLiteral("qryLista"));
    // "Informar Troca" stamps the line the list shows, over the line as read.
    qryLista->setUpdateTable(QStringLiteral("pedidoitens"), QStringLiteral("coditem"));
    qryCidades = dataset(QStringLiteral("qryCidades"));
    qryCidades->setShowsNoRows(QStringLiteral("totais por grupo"));
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnPesquisar->setIcon(Imagens(7));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    btnSair->setIcon(Imagens(6));
    btnImprimir = addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    btnImprimir->setIcon(Imagens(5));
    std::tie(d1, d2) = addPeriod(QStringLiteral("d1"), QStringLiteral("d2"),
                                 PeriodDefault::MonthToDate,
                                 QStringLiteral("Digite o período da Renovação de Garantia:"));
    headerLayout()->addStretch(1);

    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(260);
    RadioGroup1 = platform::radioGroup(Panel2, "RadioGroup1", QStringLiteral("Filtrar Pesquisa:"),
                                    {QStringLiteral("Razão Social (Nome)"),
                                     QStringLiteral("Nome Fantasia"),
                                     QStringLiteral("Telefone (00) 0000-0000")},
                                    &filtros);
    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por Cidade"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    cbCidade = new sales::ListCombo(Panel2);
    cbCidade->setObjectName(QStringLiteral("cbCidade"));
    // Starts disabled to match the unchecked CheckBox1; CheckBox1Click keeps the two in step.
    cbCidade->setEnabled(false);

    const QString money = QStringLiteral("##,##0.00");
    // The vencimento column counts the days since the warranty ended: an order of 100 days ago
    // with 90 days of warranty shows 10, one with 120 days shows -20. The statement sorts it
    // downwards, so the longest overdue come first.
    DBGrid1 = addGrid(
        QStringLiteral("DBGrid1"), qryLista,
        {gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Dt Vencimento"), 105),
         gridColumn(QStringLiteral("dtpedido"), QStringLiteral("Dt. Pedido"), 80),
         gridColumn(QStringLiteral("vencimento"), QStringLiteral("Vencimento"), 85),
         gridColumn(QStringLiteral("DiasGarantia"), QStringLiteral("Garantia"), 60),
         gridColumn(QStringLiteral("codcliente"), QStringLiteral("CodCli"), 50),
         gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 220),
         gridColumn(QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 150),
         gridColumn(QStringLiteral("endereco"), QStringLiteral("Endereço"), 220),
         gridColumn(QStringLiteral("bairro"), QStringLiteral("Bairro"), 120),
         gridColumn(QStringLiteral("cidade"), QStringLiteral("Cidade"), 120),
         gridColumn(QStringLiteral("tel1"), QStringLiteral("Fone"), 100),
         gridColumn(QStringLiteral("tel2"), QStringLiteral("Fone2"), 100),
         gridColumn(QStringLiteral("descricao"), QStringLiteral("Produto"), 220),
         gridColumn(QStringLiteral("qt"), QStringLiteral("Qtde"), 50),
         gridColumn(QStringLiteral("punit"), QStringLiteral("Preço"), 80, money)});
    InformarTroca1 = sales::popupItem(DBGrid1, "InformarTroca1", QStringLiteral("Informar Troca"),
                                      [this] { InformarTroca1Click(); });
}

void TfrmRelRenovacaoGarantia::layOut()
{
    setClientSize(1000, 560);
    auto *filters = new QHBoxLayout;
    auto *customer = new QVBoxLayout;
    customer->addWidget(new QLabel(QStringLiteral("Digite os dados do cliente:"), Panel2));
    customer->addWidget(Edit1);
    filters->addLayout(customer);
    filters->addWidget(RadioGroup1);
    auto *city = new QVBoxLayout;
    city->addWidget(CheckBox1);
    auto *cityRow = new QHBoxLayout;
    cityRow->addWidget(new QLabel(QStringLiteral("Cidade:"), Panel2));
    cityRow->addWidget(cbCidade);
    city->addLayout(cityRow);
    filters->addLayout(city);
    filters->addStretch(1);
    bodyLayout()->insertLayout(0, filters);
}

// Each change of the text in Edit1 searches at once. CheckBox1 uses clicked rather than toggled,
// so only the user's click searches, not a setChecked from code. The radio buttons get no handler
// here: another column takes effect with the next search.
void TfrmRelRenovacaoGarantia::connectHandlers()
{
    const auto searching = [this] { guarded([this] { btnPesquisarClick(); }); };
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { btnSairClick(); });
    connect(Edit1, &QLineEdit::textChanged, this, searching);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { guarded([this] { CheckBox1Click(); }); });
    // Read again before each popup, so that the cities follow a period changed since the last
    // reading.
    cbCidade->beforePopup = [this] { readCities(false); };
    cbCidade->closed = [this] { btnPesquisarClick(); };
}

// Covers the billed orders of all dates, not only those of the period on the screen, so any period
// typed later finds its lines dated. Lines billed while the window is open get their date when it
// is next opened.
void TfrmRelRenovacaoGarantia::fillExpectedExchangeDates()
{
    Query dates(nullptr);
    dates.setSql(QString::fromLatin1(kExpectedDates));
    dates.ExecSQL();
}

// Without a valid period the cities already listed stay. The extra condition of soldInPeriod uses
// the same :d1 and :d2, so the values bound are the same in both cases.
void TfrmRelRenovacaoGarantia::readCities(bool soldInPeriod)
{
    const auto period = sales::typedPeriod(d1, d2);
    if (!period)
        return;
    reopen(qryCidades,
           QString::fromLatin1(kCities).arg(soldInPeriod
                                                ? QStringLiteral(" and i.dtpedido between :d1 and :d2")
                                                : QString()),
           {{QStringLiteral("d1"), period->first}, {QStringLiteral("d2"), period->last}});
    cbCidade->fill(*qryCidades, {}, QStringLiteral("cidade"));
}

// Without a valid period it returns and the list keeps its former rows. Only column names from
// kFilterColumns enter the statement's text; the typed customer and the city travel as bound
// values.
void TfrmRelRenovacaoGarantia::btnPesquisarClick()
{
    const auto period = sales::typedPeriod(d1, d2);
    if (!period)
        return;
    // checkedId() is -1 while no button is checked; max makes it 0, the customer's name. For
    // ByPhone the text becomes " and c.tel1 like :texto".
    QString filters = QStringLiteral(" and %1 like :texto")
                          .arg(QString::fromLatin1(kFilterColumns[std::max(0, filtros->checkedId())]));
    QVariantMap values{{QStringLiteral("d1"), period->first},
                       {QStringLiteral("d2"), period->last},
                       {QStringLiteral("texto"), likePrefix(Edit1->text())}};
    // The condition and its value are added together, so the statement has no :cidade without a
    // value, nor the map a value without its place.
    if (CheckBox1->isChecked()) {
        filters += QStringLiteral(" and c.cidade = :cidade");
        values.insert(QStringLiteral("cidade"), cbCidade->currentText());
    }
    // The filters land in the inner select, which picks the lowest coditem of each order among the
    // lines that pass; the outer joins then fetch that one line's columns.
    reopen(qryLista, QString::fromLatin1(kList).arg(filters), values);
}

// Searches on checking and on unchecking alike, since both change the filter.
void TfrmRelRenovacaoGarantia::CheckBox1Click()
{
    cbCidade->setEnabled(CheckBox1->isChecked());
    btnPesquisarClick();
}

// Works on the current row of qryLista. A closed or empty list has no line to stamp, so it returns
// before asking.
void TfrmRelRenovacaoGarantia::InformarTroca1Click()
{
    if (!qryLista->Active() || qryLista->IsEmpty())
        return;
    if (!platform::Ask(nullptr, QStringLiteral("Informar a troca do produto?"), platform::titles::Atencao))
        return;
    // The line as the list showed it, not exchanged: stamped at another
    // workstation meanwhile (or changed there), nothing is written and the
    // row shows the line as it now is. The day is the server's.
    qryLista->Edit();
    qryLista->FieldByName(QStringLiteral("dttroca")).setValue(platform::ServerClock::today());
    try {
        qryLista->Post();
    } catch (const std::exception &) {
        // The pending date is given up before the error goes on to the caller, so that the row is
        // not left in edit with a day that was not written.
        qryLista->Cancel();
        throw;
    }
    btnPesquisarClick();
}

void TfrmRelRenovacaoGarantia::btnImprimirClick()
{
    // Checked here as well because btnPesquisarClick merely returns without a period, and the rows
    // of the former search would then be printed.
    if (!sales::typedPeriod(d1, d2))
        return;
    // Searches again so that the rows match the filters printed in the heading, which are read
    // from the controls and may have changed since the last search.
    btnPesquisarClick();
    sales::printWarrantyRenewals(this, QueryRows(*qryLista),
                                 d1->typed() + QStringLiteral(" a ") + d2->typed(),
                                 CheckBox1->isChecked() ? cbCidade->currentText() : QString());
}

void TfrmRelRenovacaoGarantia::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmRelRenovacaoGarantia)
