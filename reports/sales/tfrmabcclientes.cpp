/*
 * Ranks customers by the value or the number of their billed orders and shows, totals and prints
 * the ranking. Changes to the report type, the salesperson box or the chosen salesperson all lead
 * to btnPesquisarClick, which builds the conditions, reopens qryABCValor and sums its rows into
 * qryTotal. Printing takes the rows already in qryABCValor, without another search. The datasets,
 * grid and report are tied together by column names such as `count(*)`, which are plain aliases in
 * the statement and must be spelled alike everywhere.
 */
#include "reports/sales/tfrmabcclientes.h"

#include "app/parameters.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "reports/sales/saleskit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// Lists commission earners under their nickname, or their name where the nickname is null. An
// empty nickname is not null, so it is kept by ifnull and the row then drops out on the length
// test, as does a one-letter name. The codfunc in the order keeps people with equal names in a
// fixed sequence.
constexpr auto kSalespeople = R"sql(
select codfunc, ifnull(apelido, nome) nome2
from cadfunc
where char_length(ifnull(apelido, nome)) > 1 and recebecomissao = 'S'
order by nome2, codfunc
)sql";

// Billed orders taken in the period, summed per customer before the
// customers are read. %1: the salesperson and consumer conditions, %2: the
// measure ranked.
constexpr auto kRanking = R"sql(
select straight_join c.codcli, c.cliente, s.n `count(*)`, s.vl `SUM(pedido.vlliquido)`,
       s.%2 * 100 / sum(s.%2) over () perc
from (select p.codcli, count(*) n, sum(p.vlliquido) vl
      from pedido p force index (ix_pedido_vendas_pedido)
      where p.Estatistica = 'S' and p.dtpedido between :d1 and :d2 and p.dtfatura is not null %1
      group by p.codcli) s
join cadcliente c on c.codcli = s.codcli
order by s.%2 desc, c.codcli
)sql";

const QString MoneyMask = u"##,##0.00"_s;

} // namespace

TfrmABCClientes::TfrmABCClientes(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"ABC de Clientes"_s);
    qryABCValor = dataset(u"qryABCValor"_s);
    qryABCValor->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryVendedor = dataset(u"qryVendedor"_s, QString::fromUtf8(kSalespeople));
    qryVendedor->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    // Formats are attached by column name, so these must match the aliases in kRanking.
    qryABCValor->setDisplayFormat(u"SUM(pedido.vlliquido)"_s, MoneyMask);
    qryABCValor->setDisplayFormat(u"perc"_s, u"##,##0.000 %"_s);

    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(dt1, dt2) = addPeriod(u"dt1"_s, u"dt2"_s, PeriodDefault::Last90Days, u"Data do Pedido:"_s);
    headerLayout()->addStretch(1);

    auto *filters = new QHBoxLayout;
    RadioGroup1 = new RadioGroup("RadioGroup1", u"Tipo do Relatório"_s,
                                  {u"Por Valor"_s, u"Por Quantidade de Pedidos"_s}, 2, Panel2);
    // Set before the signals are connected further down, so choosing the default does not start a
    // search.
    RadioGroup1->setItemIndex(0);
    filters->addWidget(RadioGroup1);
    CheckBox1 = new QCheckBox(u"Filtrar por Vendedor"_s, Panel2);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    filters->addWidget(CheckBox1);
    auto *lookup = new RefreshingCombo(Panel2);
    // The list is read again each time it is about to drop down, so salespeople changed since the
    // last reading show up.
    lookup->beforePopup = [this] { loadSalespeople(); };
    DBLookupComboBox1 = lookup;
    DBLookupComboBox1->setObjectName(u"DBLookupComboBox1"_s);
    DBLookupComboBox1->setMinimumWidth(200);
    // Matches the unticked box; CheckBox1Click switches the two together from then on.
    DBLookupComboBox1->setEnabled(false);
    filters->addWidget(DBLookupComboBox1);
    lblVendedor = new QLabel(Panel2);
    lblVendedor->setObjectName(u"lblVendedor"_s);
    QFont bold = lblVendedor->font();
    bold.setBold(true);
    lblVendedor->setFont(bold);
    lblVendedor->setMinimumWidth(160);
    filters->addWidget(lblVendedor);
    filters->addStretch(1);
    bodyLayout()->insertLayout(0, filters);

    // Titled as the printout heads its columns.
    DBGrid1 = addGrid(u"DBGrid1"_s, qryABCValor,
                      {gridColumn(u"codcli"_s, u"Código"_s, 70), gridColumn(u"cliente"_s, u"Cliente"_s, 320),
                       gridColumn(u"count(*)"_s, u"Qt.Ped."_s, 80),
                       gridColumn(u"SUM(pedido.vlliquido)"_s, u"Valor"_s, 110),
                       gridColumn(u"perc"_s, u"Perc."_s, 90)});
    lblTotal = addTotal(u"Total:"_s, u"lblTotal"_s, qryTotal, u"SUM(pedido.vlliquido)"_s, MoneyMask);
    lblQuantidade = addTotal(u"Quantidade:"_s, u"lblQuantidade"_s, qryTotal, u"count(*)"_s, u"00"_s);
    footerLayout()->addStretch(1);
    setClientSize(900, 560);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    connect(RadioGroup1, &RadioGroup::itemClicked, this, [this] { guarded([this] { btnPesquisarClick(); }); });
    // `clicked` comes only from the user, not from setChecked, so code that sets the box must call
    // CheckBox1Click itself.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { guarded([this] { CheckBox1Click(); }); });
    // `activated` is sent only when the user picks an entry. The clear() and setCurrentIndex() in
    // loadSalespeople therefore do not start a search while the list is being refilled.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] {
        guarded([this] {
            // The label has to be set along with the search, because report() prints the
            // salesperson from it and not from the combo box.
            lblVendedor->setText(DBLookupComboBox1->currentText());
            btnPesquisarClick();
        });
    });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Comes last, once the fields, labels and connections that a search relies on are in place.
    openWithSearch(btnPesquisar);
}

// Refills the combo box while keeping the current choice, which is remembered by codfunc and not
// by position, as names may have been added or removed in between.
void TfrmABCClientes::loadSalespeople()
{
    // Must be read before clear(), which drops the entries and their data.
    const QVariant chosen = DBLookupComboBox1->currentData();
    qryVendedor->Close();
    qryVendedor->Open();
    DBLookupComboBox1->clear();
    for (qryVendedor->First(); !qryVendedor->Eof(); qryVendedor->Next())
        DBLookupComboBox1->addItem(qryVendedor->FieldByName(u"nome2"_s).AsString(),
                                   qryVendedor->FieldByName(u"codfunc"_s).value());
    const int again = chosen.isValid() ? DBLookupComboBox1->findData(chosen) : -1;
    // The earlier choice is kept if it is still listed. Otherwise the first entry is taken, and an
    // empty list gives -1, which leaves currentData() invalid.
    DBLookupComboBox1->setCurrentIndex(again >= 0 ? again : (DBLookupComboBox1->count() > 0 ? 0 : -1));
}

void TfrmABCClientes::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        DBLookupComboBox1->setEnabled(true);
        // The list is loaded before the label is set and the search runs, since both use the entry
        // selected by it.
        loadSalespeople();
        lblVendedor->setText(DBLookupComboBox1->currentText());
    } else {
        DBLookupComboBox1->setEnabled(false);
        lblVendedor->setText(u"TODOS"_s);
    }
    btnPesquisarClick();
}

// Conditions are added as fixed text with named placeholders, and the values are bound separately.
// Each condition must put its value in the map under the same name, as `codfunc` and `consumidor`
// do.
void TfrmABCClientes::btnPesquisarClick()
{
    QVariantMap values{{u"d1"_s, dt1->date()}, {u"d2"_s, dt2->date()}};
    QString conditions;
    if (CheckBox1->isChecked()) {
        // Nothing picked from an empty list: no salesperson matches.
        conditions += u" and p.codfunc = :codfunc"_s;
        values.insert(u"codfunc"_s, DBLookupComboBox1->currentData());
    }
    // Without a consumer customer in the parameters there is nobody to leave out.
    const std::unique_ptr<Query> parameters(ParametersColumns("CodCliConsumidor"));
    parameters->Open();
    // No parameter row, a null and a blank text all end up the same way: the consumer condition is
    // left out.
    const QVariant consumer =
        parameters->IsEmpty() ? QVariant() : parameters->FieldByName(u"CodCliConsumidor"_s).value();
    if (!consumer.isNull() && !consumer.toString().trimmed().isEmpty()) {
        conditions += u" and p.codcli <> :consumidor"_s;
        values.insert(u"consumidor"_s, consumer);
    }
    // These are the aliases of the inner select, `n` for the order count and `vl` for the value.
    // Anything other than the second option ranks by value.
    const QString measure = RadioGroup1->itemIndex() == 1 ? u"n"_s : u"vl"_s;
    // The two-argument arg() replaces %1 and %2 in one pass. The measure sets both the order and
    // the share, taken over the customers left after the conditions: values of 60, 30 and 10 give
    // 60, 30 and 10 percent, and ranking by orders gives shares of the order count instead.
    reopen(qryABCValor, QString::fromUtf8(kRanking).arg(conditions, measure), values);
    const bool any = !qryABCValor->IsEmpty();
    // With no rows the count is still 0, but the value is left null, as SUM over no rows would
    // give.
    openFigures(qryTotal, {{u"count(*)"_s, qint64(columnSum(*qryABCValor, u"count(*)"_s))},
                           {u"SUM(pedido.vlliquido)"_s,
                            any ? QVariant(columnSum(*qryABCValor, u"SUM(pedido.vlliquido)"_s)) : QVariant()}});
}

GraphicReport TfrmABCClientes::report() const
{
    GraphicReport rv;
    rv.title = u"Relatório de ABC de Clientes"_s;
    rv.headerRight = {u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s,
                      u"'Impresso em: '+Report.DateShort+' às '+Report.TimeShort"_s,
                      u"'Usuário: '+Param.Usuario"_s};
    rv.headerCentre = {ReportText(u"'Período: '+Param.D1+' a '+Param.D2"_s),
                       ReportText(u"'Vendedor(a): '+Param.Vendedor"_s)};
    rv.headerLeft = {ReportText(u"'Tipo '+Param.Tipo"_s, true, true)};
    rv.columns = {{u"Código"_s, u"codcli"_s, {}, Qt::AlignLeft, 8},
                  {u"Cliente"_s, u"cliente"_s, {}, Qt::AlignLeft, 40},
                  {u"Qt.Ped."_s, u"count(*)"_s, {}, Qt::AlignRight, 8},
                  {u"Perc."_s, u"perc"_s, u"##,##0.000 %"_s, Qt::AlignRight, 10},
                  {u"Valor"_s, u"SUM(pedido.vlliquido)"_s, MoneyMask, Qt::AlignRight, 12}};
    // These totals are summed from the printed rows by the report, independently of qryTotal and
    // its labels.
    rv.totals = {{u"Quantidade:"_s, ReportTotal::Kind::Sum, u"count(*)"_s, u"00"_s},
                 {u"Total:"_s, ReportTotal::Kind::Sum, u"SUM(pedido.vlliquido)"_s, MoneyMask}};
    setUsualParams(rv, dt1, dt2);
    // Param names are matched by text with the expressions above, so `Vendedor` and `Tipo` must be
    // spelled as they are there.
    rv.setParam(u"Vendedor"_s, lblVendedor->text());
    rv.setParam(u"Tipo"_s, choiceText(RadioGroup1));
    return rv;
}

void TfrmABCClientes::btnImprimirClick()
{
    GraphicReport rv = report();
    // `rows` reads from qryABCValor and the report keeps only its address, so it has to outlive
    // the call to preview.
    const QueryRows rows(*qryABCValor);
    rv.rows = &rows;
    rv.preview(this);
}

TARVELO_REGISTER_WINDOW(TfrmABCClientes)
