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

// Card titles by their current species. %1 is the date column, %2 the
// state condition, %3 the column searched.
constexpr auto kFrom = R"sql(
from contasreceber cr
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

constexpr auto kTitles = R"sql(
select c.cliente, c.codcli, m.codmoeda, cr.codrec, m.moeda, cr.dtfaturamento, cr.dtvencimento,
       cr.txadministrativa, cr.vlliq, cr.numerodocumento, cr.autorizacao, truncate(%1, 2) total,
       %3 dia
%2  and (:pagina = 0 or %3 > :apos_dia or (%3 = :apos_dia and cr.codrec > :apos_codrec))
order by %3, cr.codrec
limit :linhas
)sql";

// The titles are read a page at a time (platform::Query::setPaging).
constexpr int kPageRows = 200;

// One row per card: one of its titles' rates, the sum of the values and the
// sum of what comes from the operator, cut once.
constexpr auto kCards = R"sql(
select m.codmoeda, m.moeda, min(cr.txadministrativa) txadministrativa, sum(cr.vlliq) vlliq,
       truncate(sum(%1), 2) total
%2group by m.codmoeda, m.moeda
order by m.moeda, m.codmoeda
)sql";

const QStringList kDateColumns{QStringLiteral("cr.dtfaturamento"), QStringLiteral("cr.dtvencimento")};
const QStringList kStateConditions{QStringLiteral("\n  and cr.dtquitacao is not null"),
                                   QStringLiteral("\n  and cr.dtquitacao is null"), QString()};
const QStringList kSearchColumns{QStringLiteral("c.cliente"), QStringLiteral("cr.numerodocumento"),
                                 QStringLiteral("cr.autorizacao")};

} // namespace

TfrmRelacaoCartaoCredito::TfrmRelacaoCartaoCredito(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Relação de Cartões de Crédito"));
    qryAnalitico = dataset(QStringLiteral("qryAnalitico"));
    qryAnalitico->setPaging(kPageRows, {QStringLiteral("dia"), QStringLiteral("codrec")});
    qrySintetico = dataset(QStringLiteral("qrySintetico"));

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
    const QString dateColumn = kDateColumns.value(RadioGroup1->itemIndex(), kDateColumns.first());
    const QString from = QString::fromUtf8(kFrom).arg(
        dateColumn, kStateConditions.value(RadioGroup2->itemIndex(), QString()),
        kSearchColumns.value(RadioGroup3->itemIndex(), kSearchColumns.first()));
    const QVariantMap values{{QStringLiteral("d1"), edtPeriodo1->date()},
                             {QStringLiteral("d2"), edtPeriodo2->date()},
                             {QStringLiteral("texto"), likePrefix(edtPesquisa->text())}};
    const QString net = QString::fromLatin1(kNet);
    reopen(qryAnalitico, QString::fromUtf8(kTitles).arg(net, from, dateColumn), values);
    reopen(qrySintetico, QString::fromUtf8(kCards).arg(net, from), values);
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoCartaoCredito)
