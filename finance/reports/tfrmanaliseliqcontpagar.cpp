/*
 * Lists the payables paid between two dates, with their count and sum, and draws the amounts paid
 * as a line chart that can be printed. A search puts the same optional account condition and the
 * same values into the list and the total, then redraws the chart from the list's rows in memory,
 * so the list must be reopened first. Ticking the account box, unticking it or picking an account
 * ends in that same search. Printing saves the chart on view to a picture, which the report places
 * on its page.
 */
#include "finance/reports/tfrmanaliseliqcontpagar.h"

#include "app/windownames.h"
#include "finance/cheques/creamcolumn.h"
#include "finance/reports/listlookup.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;

namespace {

// Sorted by description, the text the lookup shows, so its items appear in alphabetical order.
constexpr auto kContas = R"sql(select * from cadcontagerencial order by descricao)sql";

// The period leads: left to itself the server starts from the few accounts
// and reads every payable of each, the whole history.
constexpr auto kPagos = R"sql(
select cp.coddebito, cp.dtpagamento, cp.dtvencimento, cp.valor, cp.vljuros, cp.vldesconto, cp.vlpago,
       f.fornecedor, cg.descricao, cp.historico, cp.dtlancamento
from contaspagar cp force index (ix_contaspagar_dtpagamento)
join cadfornec f on f.codfornec = cp.codfornec
join cadcontagerencial cg on cg.codconta = cp.codconta
where cp.dtpagamento between :d1 and :d2 %1
order by cp.dtpagamento, cp.coddebito
)sql";

// Keeps the joins of the list although it reads no column from them: a payable without a matching
// supplier or account row drops out of both statements, so the count and the sum agree with the
// rows shown. A period without payments still gives one row, and ifnull turns its null sum into 0.
// A change to the conditions of one statement belongs in the other too.
constexpr auto kTotal = R"sql(
select ifnull(sum(cp.vlpago), 0) total, count(*) qtde
from contaspagar cp force index (ix_contaspagar_dtpagamento)
join cadfornec f on f.codfornec = cp.codfornec
join cadcontagerencial cg on cg.codconta = cp.codconta
where cp.dtpagamento between :d1 and :d2 %1
)sql";

const QString MoneyMask = QStringLiteral("##,##0.00");

} // namespace

TfrmAnaliseLiqContPagar::TfrmAnaliseLiqContPagar(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Análise de Liquidação de Contas a Pagar"));
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShownRows(QStringLiteral("contaspagar"), QStringLiteral("coddebito"),
                           QStringLiteral("cp"));
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryContas = dataset(QStringLiteral("qryContas"), QString::fromUtf8(kContas));
    qryContas->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));

    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    SpeedButton1 = addButton(QStringLiteral("SpeedButton1"), QStringLiteral("Imprimir Gráfico"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    std::tie(edtDt1, edtDt2) =
        addPeriod(QStringLiteral("edtDt1"), QStringLiteral("edtDt2"), PeriodDefault::Last30Days);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The two pages are created without a parent; addTab hands them to the tab widget, which owns
    // them from then on.
    auto *listagem = new QWidget;
    listagem->setObjectName(QStringLiteral("tsListagem"));
    auto *grafico = new QWidget;
    grafico->setObjectName(QStringLiteral("tsGrafico"));
    PageControl1->addTab(listagem, QStringLiteral("Listagem"));
    PageControl1->addTab(grafico, QStringLiteral("Gráfico Evolutivo"));
    bodyLayout()->insertWidget(0, PageControl1, 1);

    CheckBox1 = new QCheckBox(QStringLiteral("Filtrar por Conta Gerencial"), listagem);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DBLookupComboBox1 = new ListLookup(listagem, "DBLookupComboBox1", qryContas,
                                       QStringLiteral("codconta"), QStringLiteral("descricao"));
    // Matches the unticked box and the caption "Todas": until the box is ticked, no account can be
    // picked and the search covers them all.
    DBLookupComboBox1->setEnabled(false);
    lblConta = new QLabel(QStringLiteral("Todas"), listagem);
    lblConta->setObjectName(QStringLiteral("lblConta"));
    QFont bold = lblConta->font();
    bold.setBold(true);
    lblConta->setFont(bold);
    DBGrid1 = new DBGrid(listagem);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryLista,
                        {gridColumn(QStringLiteral("dtpagamento"), QStringLiteral("Pagamento"), 80),
                         gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                         gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 80, MoneyMask),
                         gridColumn(QStringLiteral("vljuros"), QStringLiteral("Juros"), 70, MoneyMask),
                         gridColumn(QStringLiteral("vldesconto"), QStringLiteral("Desconto"), 70, MoneyMask),
                         gridColumn(QStringLiteral("vlpago"), QStringLiteral("Vl. Pago"), 80, MoneyMask),
                         gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 200),
                         gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 160),
                         gridColumn(QStringLiteral("historico"), QStringLiteral("Histórico"), 240),
                         gridColumn(QStringLiteral("dtlancamento"), QStringLiteral("Lançamento"), 80)});
    creamColumn(DBGrid1, 5);
    auto *filters = new QHBoxLayout;
    filters->addWidget(CheckBox1);
    filters->addWidget(new QLabel(QStringLiteral("Selecione Conta Gerencial"), listagem));
    filters->addWidget(DBLookupComboBox1);
    filters->addWidget(lblConta);
    filters->addStretch(1);
    auto *list = new QVBoxLayout(listagem);
    list->addLayout(filters);
    list->addWidget(DBGrid1, 1);

    DBChart1 = new QChartView(grafico);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    auto *chart = new QVBoxLayout(grafico);
    chart->addWidget(DBChart1);

    lblQtde = addTotal(QStringLiteral("Quantidade:"), QStringLiteral("lblQtde"), qryTotal,
                       QStringLiteral("qtde"), QStringLiteral("00"));
    lblTotal = addTotal(QStringLiteral("Valor Total:"), QStringLiteral("lblTotal"), qryTotal,
                        QStringLiteral("total"), MoneyMask);
    footerLayout()->addStretch(1);
    setClientSize(980, 560);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(SpeedButton1, [this] { SpeedButton1Click(); });
    onClick(btnSair, [this] { close(); });
    // toggled also fires when code changes the box, so the lookup, the caption and the rows follow
    // the box whichever way it changes.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { guarded([this] { CheckBox1Click(); }); });
    // activated comes only from a choice made by the user. The setCurrentIndex calls in reload()
    // and CheckBox1Click() do not emit it, so refilling the lookup starts no search of its own.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] {
        guarded([this] {
            lblConta->setText(DBLookupComboBox1->chosenName());
            btnPesquisarClick();
        });
    });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // The first fill leaves nothing chosen, since there is no earlier key to find again. It comes
    // before openWithSearch so that the lookup is filled by the time the window is handed its
    // search button.
    DBLookupComboBox1->reload();
    openWithSearch(btnPesquisar);
}

// Switches between one account and all of them, then searches again. Unticking only disables the
// lookup and leaves its selection, so ticking the box again returns to the same account if the
// fresh read still has it.
void TfrmAnaliseLiqContPagar::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        DBLookupComboBox1->reload();
        // An account chosen earlier survives the reload and is kept; otherwise the first one is
        // taken, so that the search has a key to filter by. With an empty table the index stays at
        // -1 and the caption becomes empty.
        if (DBLookupComboBox1->currentIndex() < 0 && DBLookupComboBox1->count() > 0)
            DBLookupComboBox1->setCurrentIndex(0);
        lblConta->setText(DBLookupComboBox1->chosenName());
        DBLookupComboBox1->setEnabled(true);
    } else {
        lblConta->setText(QStringLiteral("Todas"));
        DBLookupComboBox1->setEnabled(false);
    }
    btnPesquisarClick();
}

// Both ends of the period count, as "between" includes them: 01/03 to 31/03 takes payments dated
// on either day. Payables with no payment date never match.
void TfrmAnaliseLiqContPagar::btnPesquisarClick()
{
    QVariantMap values{{QStringLiteral("d1"), edtDt1->date()}, {QStringLiteral("d2"), edtDt2->date()}};
    QString filter;
    // The condition text and its value are added together, so :conta is bound only when the
    // statements name it. Without the filter, %1 becomes empty text and the values hold just d1
    // and d2. The key itself travels as a bound value, not as part of the SQL.
    if (CheckBox1->isChecked()) {
        filter = QStringLiteral("and cp.codconta = :conta");
        values.insert(QStringLiteral("conta"), DBLookupComboBox1->chosenKey());
    }
    reopen(qryLista, QString::fromUtf8(kPagos).arg(filter), values);
    reopen(qryTotal, QString::fromUtf8(kTotal).arg(filter), values);
    // Needs the list already reopened, since the points come from its rows.
    drawChart();
}

// Gives the chart one point per listed payment, in the list's order of payment date: three
// payments on one day add three points with the same date. An amount that cannot be read as a
// number counts as 0.
void TfrmAnaliseLiqContPagar::drawChart()
{
    QList<DatePoint> points;
    const QueryRows rows(*qryLista);
    for (int row = 0; row < rows.count(); ++row)
        points.append({rows.value(row, QStringLiteral("dtpagamento")).toDate(),
                       printNumber(rows.value(row, QStringLiteral("vlpago"))).value_or(0)});
    // setChart does not delete the chart it replaces but leaves it to the caller. The old one is
    // therefore remembered first and deleted only after the view has let go of it; without this,
    // each search would leave a chart behind.
    QChart *old = DBChart1->chart();
    DBChart1->setChart(createDateLineChart(points, {.points = false, .legend = false}));
    delete old;
}

GraphicReport TfrmAnaliseLiqContPagar::report()
{
    // The picture is written anew at each call, before the report refers to its path, so the page
    // shows the chart now in the view.
    m_grafico.save(DBChart1->chart());
    GraphicReport rv;
    rv.title = QStringLiteral("Gráfico de Resultado");
    rv.landscape = true;
    rv.headerCentre = {ReportText(QStringLiteral("'Período: '+Param.D1+' a '+Param.D2")),
                       ReportText(QStringLiteral("'Tipo: '+Param.Tipo"))};
    rv.headerRight = {QStringLiteral("'Impresso por: '+Param.usuario"),
                      QStringLiteral("'Impresso em: '+Report.DateShort+' às '+Report.TimeLong")};
    rv.pictures = {{.file = m_grafico.path(), .fillBody = true}};
    rv.setParam(QStringLiteral("D1"), edtDt1->typed());
    rv.setParam(QStringLiteral("D2"), edtDt2->typed());
    rv.setParam(QStringLiteral("Titulo"), windowTitle());
    // Names the account only while the filter is on. The lookup keeps its selection after the box
    // is unticked, so the box decides here, not the lookup.
    rv.setParam(QStringLiteral("Tipo"), CheckBox1->isChecked() ? DBLookupComboBox1->chosenName()
                                                              : QStringLiteral("Geral"));
    // The printed-by line stays empty, as the window gives the report no user.
    rv.setParam(QStringLiteral("usuario"), QString());
    return rv;
}

void TfrmAnaliseLiqContPagar::SpeedButton1Click()
{
    report().preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseLiqContPagar)
