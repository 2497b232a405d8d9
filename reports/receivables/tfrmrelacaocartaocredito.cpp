#include "reports/receivables/tfrmrelacaocartaocredito.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "reports/receivables/reportparts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

namespace {

// Card titles by their current species. A year is hundreds of thousands of
// titles: they are picked from an index of the date that holds every column
// they are picked by, in the list's order, and only the page's titles are
// then read. %1 is the date column, %2 the state condition, %3 the column
// searched, %4 the index of the date.
constexpr auto kPicked = R"sql(
from contasreceber cr force index (%4)
join cadmoeda m on m.codmoeda = cr.moeda
join cadcliente c on c.codcli = cr.codcli
where m.tipo = 'CC'
  and %1 between :d1 and :d2%2
  and %3 like :texto
)sql";

// What comes from the operator: the value less the fee, in decimal
// arithmetic and cut (not rounded) at the cent, so 10,01 at 2,5 % is 9,75.
constexpr auto kNet = "cast(cr.vlliq as decimal(20,4)) * "
                      "(100 - cast(coalesce(cr.txadministrativa, 0) as decimal(20,6))) / 100";

// %1 the net value, %2 the titles picked, %3 the date column.
constexpr auto kTitles = R"sql(
select c.cliente, c.codcli, m.codmoeda, cr.codrec, m.moeda, cr.dtfaturamento, cr.dtvencimento,
       cr.txadministrativa, cr.vlliq, cr.numerodocumento, cr.autorizacao, truncate(%1, 2) total,
       pagina.dia
from (select straight_join %3 dia, cr.codrec
%2        and (:pagina = 0 or %3 > :apos_dia or (%3 = :apos_dia and cr.codrec > :apos_codrec))
      order by %3, cr.codrec
      limit :linhas) pagina
join contasreceber cr on cr.codrec = pagina.codrec
join cadmoeda m on m.codmoeda = cr.moeda
join cadcliente c on c.codcli = cr.codcli
order by pagina.dia, pagina.codrec
)sql";

// The titles are read a page at a time (platform::Query::setPaging).
constexpr int kPageRows = 200;

// One row per card: one of its titles' rates, the sum of the values and the
// sum of what comes from the operator (exact, in decimals), cut once. The
// titles are summed by species and customer before those are looked up in
// the registers (their keys are unique: a group joins as each of its titles
// would); each card species' titles of the period come from an index of the
// species and the date. %1 the net value, %2 the date column, %3 the state
// condition, %4 that index, %5 and %6 the search's condition on the titles or
// on the customer.
constexpr auto kCards = R"sql(
select m.codmoeda, m.moeda, min(g.txadministrativa) txadministrativa, sum(g.vlliq) vlliq,
       truncate(sum(g.liquido), 2) total
from (select cr.moeda, cr.codcli, min(cr.txadministrativa) txadministrativa, sum(cr.vlliq) vlliq,
             sum(%1) liquido
      from contasreceber cr force index (%4)
      where %2 between :d1 and :d2%3%5
        and cr.moeda in (select codmoeda from cadmoeda where tipo = 'CC')
      group by cr.moeda, cr.codcli) g
join cadmoeda m on m.codmoeda = g.moeda
join cadcliente c on c.codcli = g.codcli
where m.tipo = 'CC'%6
group by m.codmoeda, m.moeda
order by m.moeda, m.codmoeda
)sql";

const QStringList kDateColumns{QStringLiteral("cr.dtfaturamento"), QStringLiteral("cr.dtvencimento")};
// The lists' indexes, in the date's order, and the totals', by species first.
const QStringList kDateIndexes{QStringLiteral("ix_contasreceber_faturamento_titulos"),
                               QStringLiteral("ix_contasreceber_vencimento_cartoes")};
const QStringList kCardIndexes{QStringLiteral("ix_contasreceber_cartao_faturamento"),
                               QStringLiteral("ix_contasreceber_cartao_vencimento")};
const QStringList kStateConditions{QStringLiteral("\n  and cr.dtquitacao is not null"),
                                   QStringLiteral("\n  and cr.dtquitacao is null"), QString()};
const QStringList kSearchColumns{QStringLiteral("c.cliente"), QStringLiteral("cr.numerodocumento"),
                                 QStringLiteral("cr.autorizacao")};

} // namespace

TfrmRelacaoCartaoCredito::TfrmRelacaoCartaoCredito(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Relação de Cartões de Crédito"));
    qryAnalitico = dataset(QStringLiteral("qryAnalitico"));
    qryAnalitico->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                               QStringLiteral("cr"));
    qryAnalitico->setPaging(kPageRows, {QStringLiteral("dia"), QStringLiteral("codrec")});
    qrySintetico = dataset(QStringLiteral("qrySintetico"));
    qrySintetico->setShowsNoRows(QStringLiteral("totais por grupo"));

    std::tie(edtPeriodo1, edtPeriodo2) =
        addPeriod(QStringLiteral("edtPeriodo1"), QStringLiteral("edtPeriodo2"), PeriodDefault::Last60Days);
    receivables::keepDatesWhole({edtPeriodo1, edtPeriodo2});
    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);

    auto *filters = new QHBoxLayout;
    RadioGroup1 = new platform::RadioGroup(
        "RadioGroup1", QStringLiteral("Filtro:"),
        {QStringLiteral("Dt. Faturamento"), QStringLiteral("Dt. Vencimento")}, 2, Panel2);
    RadioGroup2 = new platform::RadioGroup(
        "RadioGroup2", QStringLiteral("Filtro2:"),
        {QStringLiteral("Quitados"), QStringLiteral("Em Aberto"), QStringLiteral("Todos")}, 3,
        Panel2);
    RadioGroup3 = new platform::RadioGroup(
        "RadioGroup3", QStringLiteral("Pesquisar por:"),
        {QStringLiteral("Cliente"), QStringLiteral("Documento"), QStringLiteral("Autorização")}, 3,
        Panel2);
    lblPesquisa = new QLabel(QStringLiteral("Digite o Nome do Cliente:"), Panel2);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    lblPesquisa->setMinimumWidth(lblPesquisa->fontMetrics().horizontalAdvance(
                                     QStringLiteral("Digite o Número da Autorização:")) + 4);
    edtPesquisa = new QLineEdit(Panel2);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setMinimumWidth(220);
    setCharCase(edtPesquisa, CharCase::Upper);
    filters->addWidget(RadioGroup1);
    filters->addWidget(RadioGroup2);
    filters->addWidget(RadioGroup3);
    auto *text = new QVBoxLayout;
    text->addWidget(lblPesquisa);
    text->addWidget(edtPesquisa);
    filters->addLayout(text);
    filters->addStretch(1);
    bodyLayout()->insertLayout(0, filters);

    const QString money = receivables::MoneyMask;
    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryAnalitico,
                      {gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"), 90),
                       gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                       gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 120),
                       gridColumn(QStringLiteral("codcli"), QStringLiteral("Cod.Cliente"), 75, QStringLiteral("00")),
                       gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 200),
                       gridColumn(QStringLiteral("numerodocumento"), QStringLiteral("Documento"), 100),
                       gridColumn(QStringLiteral("autorizacao"), QStringLiteral("Autorização"), 100),
                       gridColumn(QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), 60, money),
                       gridColumn(QStringLiteral("vlliq"), QStringLiteral("Vl Liquido"), 85, money),
                       gridColumn(QStringLiteral("total"), QStringLiteral("Vl Receber"), 85, money)});
    auto *summary = new QGroupBox(QStringLiteral("Valores Sintéticos:"), Panel2);
    summary->setObjectName(QStringLiteral("Panel3"));
    auto *summaryLayout = new QVBoxLayout(summary);
    DBGrid2 = new DBGrid(summary);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(qrySintetico,
                        {gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 160),
                         gridColumn(QStringLiteral("txadministrativa"), QStringLiteral("Taxa"), 80,
                                    QStringLiteral("##,##0.00 %")),
                         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Vl Liquido"), 90, money),
                         gridColumn(QStringLiteral("total"), QStringLiteral("Vl Receber"), 90, money)});
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setMinimumHeight(110);
    summaryLayout->addWidget(DBGrid2);
    bodyLayout()->insertWidget(bodyLayout()->count() - 1, summary);
    setClientSize(1100, 600);

    RadioGroup1->setItemIndex(0);
    RadioGroup2->setItemIndex(2);
    RadioGroup3->setItemIndex(0);
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnSair, [this] { close(); });
    const auto search = [this] { guarded([this] { btnPesquisarClick(); }); };
    connect(RadioGroup1, &platform::RadioGroup::itemClicked, this, search);
    connect(RadioGroup2, &platform::RadioGroup::itemClicked, this, search);
    connect(RadioGroup3, &platform::RadioGroup::itemClicked, this,
            [this] { guarded([this] { RadioGroup3Click(); }); });
    connect(edtPesquisa, &QLineEdit::textChanged, this, search);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

void TfrmRelacaoCartaoCredito::RadioGroup3Click()
{
    static const QStringList captions{QStringLiteral("Digite o Nome do Cliente:"),
                                      QStringLiteral("Digite o Número do Documento:"),
                                      QStringLiteral("Digite o Número da Autorização:")};
    static const QList<QColor> colours{Qt::black, Qt::red, Qt::blue};
    const int choice = qMax(0, RadioGroup3->itemIndex());
    lblPesquisa->setText(captions.at(choice));
    QPalette palette = lblPesquisa->palette();
    palette.setColor(QPalette::WindowText, colours.at(choice));
    lblPesquisa->setPalette(palette);
    btnPesquisarClick();
}

void TfrmRelacaoCartaoCredito::btnPesquisarClick()
{
    // The columns come from fixed lists by the choice's position; the values are bound.
    const int dateChoice = RadioGroup1->itemIndex() == 1 ? 1 : 0;
    const QString &dateColumn = kDateColumns.at(dateChoice);
    const QString &dateIndex = kDateIndexes.at(dateChoice);
    const QString state = kStateConditions.value(RadioGroup2->itemIndex(), QString());
    const QString searchColumn = kSearchColumns.value(RadioGroup3->itemIndex(), kSearchColumns.first());
    const QString picked = QString::fromUtf8(kPicked).arg(dateColumn, state, searchColumn, dateIndex);
    const QVariantMap values{{QStringLiteral("d1"), edtPeriodo1->date()},
                             {QStringLiteral("d2"), edtPeriodo2->date()},
                             {QStringLiteral("texto"), likePrefix(edtPesquisa->text())}};
    const QString net = QString::fromLatin1(kNet);
    reopen(qryAnalitico, QString::fromUtf8(kTitles).arg(net, picked, dateColumn), values);
    // The customer's name is searched after the sums, a title's own column before.
    const QString search = QStringLiteral("\n  and %1 like :texto").arg(searchColumn);
    const bool byCustomer = searchColumn.startsWith(QLatin1String("c."));
    reopen(qrySintetico,
           QString::fromUtf8(kCards).arg(net, dateColumn, state, kCardIndexes.at(dateChoice),
                                         byCustomer ? QString() : search, byCustomer ? search : QString()),
           values);
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoCartaoCredito)
