/*
 * Lists the lines of one inventory count with the difference between the counted quantity and the
 * stock kept with the line, and totals the value of those differences. The family supplies the
 * table and cost column names, so one statement serves both families. A derived window calls
 * showCount(), which stores the count and calls readLines(); the radio group and the print button
 * go through readLines() too. That method rebuilds the SQL for the filter, reopens qryItens and
 * sums m_total, so grid, label and paper share the same rows.
 */
#include "stock/inventory/countdifferences.h"

#include "app/formlayout.h"
#include "platform/data/statement.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"

#include <QLabel>
#include <QPushButton>

namespace inventory {

namespace {

// %1 the lines, %2 the header, %3 the cost column, %4 the filter, %5 the
// order. A line added for a product nobody counted names no employee and is
// listed all the same.
constexpr auto kDifferences = R"(
select cadprod.codprod, cadprod.descricao, cadprod.referencia, %2.codinvent, %1.qt, %1.codfunccont, cadfunc.nome,
       %1.qtantestoque, %1.qt - %1.qtantestoque diferenca, %1.%3 custo,
       %1.%3 * (%1.qt - %1.qtantestoque) vldiferenca
from %1
join %2 on %2.codinvent = %1.codinvent
join cadprod on cadprod.codprod = %1.codprod
left join cadfunc on cadfunc.codfunc = %1.codfunccont
where %1.codinvent = :codinvent%4
order by %5)";

} // namespace

// The names from the family are pasted into the SQL as text, while the count's number stays a
// bound parameter. A line with qt 8, qtantestoque 10 and cost 5.00 gives diferenca -2 and
// vldiferenca -10.00, and is listed under Negative and All.
QString differencesSql(const Family &family, Differences filter, bool typingOrder)
{
    const QString difference = QStringLiteral("(%1.qt - %1.qtantestoque)").arg(family.items);
    QString condition;
    // The conditions repeat the subtraction because a where clause cannot use the alias diferenca.
    // If either quantity is null, none of the three comparisons holds and the line shows only
    // under All.
    switch (filter) {
    case Differences::Negative:
        condition = QStringLiteral("\n  and %1 < 0").arg(difference);
        break;
    case Differences::Positive:
        condition = QStringLiteral("\n  and %1 > 0").arg(difference);
        break;
    case Differences::None:
        condition = QStringLiteral("\n  and %1 = 0").arg(difference);
        break;
    case Differences::All:
        break;
    }
    const QString order = typingOrder ? QStringLiteral("%1.coditem").arg(family.items)
                                      : QStringLiteral("cadprod.descricao");
    // The five texts are filled in a single call, in the order of the placeholders; the condition
    // already carries the table's name by then.
    return QString::fromLatin1(kDifferences).arg(family.items, family.header, family.cost, condition, order);
}

} // namespace inventory

// The family is held by reference, so it must outlive the window. The lines are not read here:
// while this constructor runs, a derived class's typingOrder() would not be the one called.
CountDifferencesWindow::CountDifferencesWindow(QWidget *owner, const inventory::Family &family)
    : TfrmModelo(owner), m_family(family)
{
    qryItens = dataset(QStringLiteral("qryItens"), inventory::differencesSql(family, inventory::Differences::All));
    qryItens->setShownRows(family.items, QStringLiteral("coditem"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair [ESC]"), 6);
    btnImprimir = button("btnImprimir", QStringLiteral("Imprimir"), 5);
    lblDados = label("lblDados");
    QFont bold = lblDados->font();
    bold.setBold(true);
    lblDados->setFont(bold);
    // Same order as inventory::Differences, because readLines() casts the index: 0 All, 1
    // Negative, 2 Positive, 3 None.
    rgMostrar = new platform::RadioGroup(
        "rgMostrar", QStringLiteral("Mostrar Somente"),
        {QStringLiteral("Todos"), QStringLiteral("Negativos"), QStringLiteral("Positivos"),
         QStringLiteral("Sem Diferença")},
        4, this);
    rgMostrar->setItemIndex(0);
    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(qryItens, {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 60),
                                   gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 240),
                                   gridColumn(QStringLiteral("codinvent"), QStringLiteral("Inventário"), 70),
                                   gridColumn(QStringLiteral("qt"), QStringLiteral("Contagem"), 70),
                                   gridColumn(QStringLiteral("codfunccont"), QStringLiteral("Contador"), 60),
                                   gridColumn(QStringLiteral("referencia"), QStringLiteral("Referência"), 80),
                                   gridColumn(QStringLiteral("nome"), QStringLiteral("Nome"), 140),
                                   gridColumn(QStringLiteral("qtantestoque"), QStringLiteral("Estoque"), 70),
                                   gridColumn(QStringLiteral("diferenca"), QStringLiteral("Diferença"), 70),
                                   gridColumn(QStringLiteral("custo"), QStringLiteral("Custo"), 80,
                                              QStringLiteral("##,##0.00")),
                                   gridColumn(QStringLiteral("vldiferenca"), QStringLiteral("Vl. Diferença"), 90,
                                              QStringLiteral("##,##0.00"))});
    lblTotal = label("lblTotal", QStringLiteral("0,00"));

    // Holds the listing without btnSair, and is handed to the derived window by listingPage().
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("tsListagem"));
    using namespace layout;
    VBox{HBox{u"Dados do Inventário:", lblDados, Stretch{}, rgMostrar, btnImprimir}, DBGrid2,
         HBox{Stretch{}, u"Total da Diferença:", lblTotal}}
        .attachTo(m_page);

    connect(rgMostrar, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { rgMostrarClick(); }); });
    onClick(btnImprimir, &CountDifferencesWindow::btnImprimirClick);
    onClick(btnSair, [this] { close(); });
}

void CountDifferencesWindow::showCount(qint64 codinvent, const QDate &date)
{
    // Stored before readLines(), which binds m_codinvent; the date does not take part in the
    // query.
    m_codinvent = codinvent;
    m_date = date;
    lblDados->setText(QStringLiteral("%1 de %2").arg(codinvent).arg(date.toString(QStringLiteral("dd/MM/yyyy"))));
    readLines();
}

void CountDifferencesWindow::readLines()
{
    // With no button chosen the index is -1, which is raised to 0 and shows all lines.
    const auto filter = static_cast<inventory::Differences>(std::max(rgMostrar->itemIndex(), 0));
    qryItens->Close();
    // The statement is built anew each time because filter and order are part of its text, not
    // parameters.
    qryItens->setSql(inventory::differencesSql(m_family, filter, typingOrder()));
    platform::sql::reopen(qryItens, {{"codinvent", m_codinvent}});
    // The total follows the filter: lines worth -10.00 and 4.00 give -6.00 under All but -10.00
    // under Negative. It must restart at zero, as the method runs once per filter change.
    m_total = 0;
    for (qryItens->First(); !qryItens->Eof(); qryItens->Next())
        m_total += qryItens->FieldByName(QStringLiteral("vldiferenca")).AsFloat();
    // The sum leaves the cursor past the last line, so it is put back on the first for the grid.
    qryItens->First();
    lblTotal->setText(platform::FormatFloat(QStringLiteral("##,##0.00"), m_total));
}

void CountDifferencesWindow::rgMostrarClick()
{
    readLines();
}

void CountDifferencesWindow::btnImprimirClick()
{
    // m_codinvent is 0 until showCount() has run, and then there is nothing to print.
    if (m_codinvent <= 0)
        return;
    // Read again so that the paper and m_total show the lines as they are now, not as they were
    // when the filter was last chosen.
    readLines();
    platform::PrintProfile profile;
    profile.title = windowTitle();
    platform::PrintJob job(profile);
    // The derived window lays out the page here, with qryItens on its first line and m_total
    // already summed; the job is closed only afterwards.
    print(job);
    job.close(this);
}
