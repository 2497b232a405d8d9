/*
 * Lists the price table a page at a time under the chosen filters and prints it either as a plain
 * list or section by section. btnListarClick turns the filters into m_conditions and m_values, and
 * the section printout reuses both, so it covers the same selection as the last listing. The
 * department combo is loaded on demand and matters only while its filter is on. A plain print goes
 * through report(); a print by section builds a Listing with fixed lines and columns and sends it
 * to a PrintJob.
 */
#include "reports/products/tfrmrelacaoprecos.h"

#include "app/logincontext.h"
#include "app/tfrmmodelo.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/numbers/datetime.h"
#include "platform/print/bands.h"
#include "platform/radiogroup.h"
#include "reports/sales/saleskit.h"
#include "reports/stock/stockkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The code settles the order of departments that share a name.
constexpr auto kDepartments = R"sql(
select coddepto, departamento
from caddepartamento
order by departamento, coddepto
)sql";

// %1: the filters chosen; %2 what carries the list on after a page (a
// product without a description first). Read a page at a time, in the order
// of the descriptions' index.
constexpr auto kItems = R"sql(
select pr.codprod, pr.Referencia, pr.descricao, pr.und, pr.qtestoque, pr.punit
from cadprod pr force index (ix_cadprod_descricao)
where pr.tabpreco = 'S' and pr.materiaprima = 'N' %1
%2order by pr.descricao, pr.codprod
limit :linhas
)sql";

constexpr int kPageRows = 200;

// The items of every section at once, section by section, in one statement;
// %1: the filters of the list (the department's among them). A section
// without items prints nothing.
constexpr auto kBySection = R"sql(
select s.codsecao, s.secao, d.departamento, pr.codprod, pr.Referencia, pr.descricao, pr.und, pr.qtestoque,
       pr.punit
from cadsecao s
join caddepartamento d on d.coddepto = s.coddepto
join cadprod pr on pr.codsecao = s.codsecao
where pr.tabpreco = 'S' and pr.materiaprima = 'N' %1
order by s.secao, s.codsecao, pr.descricao, pr.codprod
)sql";

// %1 is a WHERE clause for one department, or nothing. The join leaves out sections without a
// department, as kBySection does.
constexpr auto kSectionCount = R"sql(
select count(*) n
from cadsecao s
join caddepartamento d on d.coddepto = s.coddepto
%1
)sql";

const QString MoneyMask = u"##,##0.00"_s;

} // namespace

TfrmRelacaoPrecos::TfrmRelacaoPrecos(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Tabela de Preços"_s);
    // The SQL is set here but not run: loadDepartments opens it when the list is needed.
    qryDepartamento = dataset(u"qryDepartamento"_s, QString::fromUtf8(kDepartments));
    qryDepartamento->setShownRows(QStringLiteral("caddepartamento"), QStringLiteral("coddepto"));
    qryTabelaPrecos = dataset(u"qryTabelaPrecos"_s);
    qryTabelaPrecos->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                                  QStringLiteral("pr"));
    qryImpressao = dataset(u"qryImpressao"_s);
    // Here the shown rows are the sections, s being the alias of cadsecao in kBySection; the
    // grid's dataset above uses pr, the alias in kItems.
    qryImpressao->setShownRows(QStringLiteral("cadsecao"), QStringLiteral("codsecao"),
                               QStringLiteral("s"));
    qryTabelaPrecos->setDisplayFormat(u"punit"_s, MoneyMask);

    btnListar = addButton(u"btnListar"_s, u"Listar"_s);
    btnListar->setToolTip(u"Essa rotina mostra a relação de itens e seus preços."_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);

    auto *department = new QHBoxLayout;
    department->addWidget(new QLabel(u"Selecione um departamento se preferir:"_s, Panel2));
    cbDepartamento = new RefreshingCombo(Panel2);
    cbDepartamento->setObjectName(u"cbDepartamento"_s);
    cbDepartamento->setMinimumWidth(220);
    // Matches the filter's starting choice, Não; rgDepartamentoClick switches the combo on and off
    // from then on.
    cbDepartamento->setEnabled(false);
    // Read again each time the list drops down, so that departments added or renamed meanwhile
    // show up.
    cbDepartamento->beforePopup = [this] { loadDepartments(); };
    department->addWidget(cbDepartamento);
    lblDepartamento = new QLabel(u"TODOS"_s, Panel2);
    lblDepartamento->setObjectName(u"lblDepartamento"_s);
    QFont bold = lblDepartamento->font();
    bold.setBold(true);
    lblDepartamento->setFont(bold);
    lblDepartamento->setMinimumWidth(180);
    department->addWidget(lblDepartamento);
    department->addStretch(1);
    // Sim is index 0 in the four groups that use this list, and the code tests them by that
    // number; swapping the two would reverse each of them.
    const QStringList yesNo{u"Sim"_s, u"Não"_s};
    rgTipo = new RadioGroup("rgTipo", u"Selecione o tipo de tabela de preços:"_s,
                            {u"Serviços"_s, u"Produtos"_s, u"Todos"_s}, 3, Panel2);
    rgEstoque = new RadioGroup("rgEstoque", u"Somente Itens com Estoque:"_s, yesNo, 2, Panel2);
    rgDepartamento = new RadioGroup("rgDepartamento", u"Filtrar por Depatamento:"_s, yesNo, 2, Panel2);
    rgSecao = new RadioGroup("rgSecao", u"Impressão por Seção:"_s, yesNo, 2, Panel2);
    rgColocarEstoque = new RadioGroup("rgColocarEstoque", u"Colocar Estoque:"_s, yesNo, 2, Panel2);
    // Starts with products, in stock, from all departments, printed by section without the stock
    // column. The choices are set before the signals are connected, so the listing at the end of
    // the constructor runs with all of them in place.
    rgTipo->setItemIndex(1);
    rgEstoque->setItemIndex(0);
    rgDepartamento->setItemIndex(1);
    rgSecao->setItemIndex(0);
    rgColocarEstoque->setItemIndex(1);
    auto *groups = new QHBoxLayout;
    for (RadioGroup *group : {rgTipo, rgEstoque, rgDepartamento, rgSecao, rgColocarEstoque})
        groups->addWidget(group);
    groups->addStretch(1);
    bodyLayout()->insertLayout(0, department);
    bodyLayout()->insertLayout(1, groups);

    DBGrid1 = addGrid(u"DBGrid1"_s, qryTabelaPrecos,
                      {gridColumn(u"codprod"_s, u"Código"_s, 70), gridColumn(u"Referencia"_s, u"Referência"_s, 100),
                       gridColumn(u"descricao"_s, u"Descrição"_s, 320), gridColumn(u"und"_s, u"UND"_s, 50),
                       gridColumn(u"qtestoque"_s, u"Estoque"_s, 80),
                       gridColumn(u"punit"_s, u"Preço"_s, 100, MoneyMask)});
    setClientSize(1000, 600);

    onClick(btnListar, [this] { btnListarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    // Only these two change the list directly. rgSecao and rgColocarEstoque concern the printout
    // alone and are read when it starts.
    for (RadioGroup *group : {rgTipo, rgEstoque})
        connect(group, &RadioGroup::itemClicked, this, [this] { guarded([this] { btnListarClick(); }); });
    connect(rgDepartamento, &RadioGroup::itemClicked, this, [this] { guarded([this] { rgDepartamentoClick(); }); });
    // Qt sends activated only for a choice made by the user, not when loadDepartments sets the
    // index, so reloading the combo does not start a listing.
    connect(cbDepartamento, &QComboBox::activated, this, [this] {
        guarded([this] {
            lblDepartamento->setText(cbDepartamento->currentText());
            btnListarClick();
        });
    });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    btnListarClick();
}

// Refills the combo and keeps the choice by its code, not its position, which may have moved. With
// department 5 chosen, it is found again wherever it now stands; if it is gone the first one is
// taken, and an empty list leaves no choice.
void TfrmRelacaoPrecos::loadDepartments()
{
    // Has to be read before clear(), which drops the items together with their codes.
    const QVariant chosen = cbDepartamento->currentData();
    qryDepartamento->Close();
    qryDepartamento->Open();
    cbDepartamento->clear();
    for (qryDepartamento->First(); !qryDepartamento->Eof(); qryDepartamento->Next())
        cbDepartamento->addItem(qryDepartamento->FieldByName(u"departamento"_s).AsString(),
                                qryDepartamento->FieldByName(u"coddepto"_s).value());
    const int again = chosen.isValid() ? cbDepartamento->findData(chosen) : -1;
    cbDepartamento->setCurrentIndex(again >= 0 ? again : (cbDepartamento->count() > 0 ? 0 : -1));
}

// Turning the filter on loads the departments and takes the first, since turning it off empties
// the combo. The label is set here as well because a choice made by the program does not send
// activated. It is also printed in the header of the section printout.
void TfrmRelacaoPrecos::rgDepartamentoClick()
{
    const bool on = rgDepartamento->itemIndex() == 0;
    cbDepartamento->setEnabled(on);
    if (on) {
        loadDepartments();
        lblDepartamento->setText(cbDepartamento->currentText());
    } else {
        qryDepartamento->Close();
        cbDepartamento->clear();
        lblDepartamento->setText(u"TODOS"_s);
    }
    btnListarClick();
}

void TfrmRelacaoPrecos::btnListarClick()
{
    // Text and values are rebuilt together: each parameter named in m_conditions needs its entry
    // in m_values, and btnImprimirClick relies on the pair later.
    m_conditions.clear();
    m_values.clear();
    // Each condition starts with " and ", so that none or several can follow the fixed WHERE. The
    // starting choices add " and pr.qtestoque > 0 and pr.revenda = 'S'". Negative stock is left
    // out along with zero.
    if (rgEstoque->itemIndex() == 0)
        m_conditions += u" and pr.qtestoque > 0"_s;
    if (rgTipo->itemIndex() == 0)
        m_conditions += u" and pr.revenda = 'N'"_s;
    else if (rgTipo->itemIndex() == 1)
        m_conditions += u" and pr.revenda = 'S'"_s;
    if (rgDepartamento->itemIndex() == 0) {
        // Nothing picked from an empty list: no section matches.
        m_conditions += u" and pr.codsecao in (select codsecao from cadsecao where coddepto = :coddepto)"_s;
        m_values.insert(u"coddepto"_s, cbDepartamento->currentData());
    }
    qryTabelaPrecos->Close();
    qryTabelaPrecos->setSql(QString::fromUtf8(kItems).arg(m_conditions, productPageAfter(u"pr"_s)));
    // The same fields as the ORDER BY, with the code to tell equal descriptions apart where one
    // page ends and the next begins.
    qryTabelaPrecos->setPaging(kPageRows, {u"descricao"_s, u"codprod"_s});
    // Binds only what the filters put in, which is nothing when no department is chosen.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        qryTabelaPrecos->bind(it.key(), it.value());
    qryTabelaPrecos->Open();
}

// The layout of the plain list only; the caller supplies the rows.
GraphicReport TfrmRelacaoPrecos::report() const
{
    GraphicReport rv;
    rv.title = u"Tabela de Preços"_s;
    rv.headerRight = {u"'Impresso em '+Report.DateShort+' às '+Report.TimeShort"_s,
                      u"'Página '+Report.CurrentPage+' de '+Report.TotalPages"_s};
    rv.columns = {{u"Código"_s, u"codprod"_s, {}, Qt::AlignLeft, 10},
                  {u"Descrição"_s, u"descricao"_s, {}, Qt::AlignLeft, 50},
                  {u"Preço"_s, u"punit"_s, MoneyMask, Qt::AlignRight, 12}};
    return rv;
}

// Takes one of two routes. Without sections it previews the rows of the grid's dataset through
// report(), with no new search. By section it checks that there are sections at all, runs
// kBySection and prints a listing in fixed columns.
void TfrmRelacaoPrecos::btnImprimirClick()
{
    if (rgSecao->itemIndex() != 0) {
        GraphicReport rv = report();
        const QueryRows rows(*qryTabelaPrecos);
        rv.rows = &rows;
        rv.preview(this);
        return;
    }
    // The sections of the department chosen, else every section, each with
    // its department.
    const bool oneDepartment = rgDepartamento->itemIndex() == 0;
    // Counted apart from the items, to tell a department with no sections, which gets the message,
    // from sections whose items are all filtered out, which go on to the printout.
    Query sections(this);
    sections.setSql(QString::fromUtf8(kSectionCount).arg(oneDepartment ? u"where s.coddepto = :coddepto"_s : QString()));
    if (oneDepartment)
        sections.bind(u"coddepto"_s, cbDepartamento->currentData());
    sections.Open();
    if (sections.FieldByName(u"n"_s).AsInteger() == 0) {
        MessageBox(this, {.text = u"Não existe seções cadastradas para esse departamento."_s,
                          .title = titles::Atencao, .icon = Icon::Warning, .buttons = Button::Ok});
        return;
    }
    // m_conditions names its fields through pr, so cadprod has to keep that alias in both kItems
    // and kBySection.
    reopen(qryImpressao, QString::fromUtf8(kBySection).arg(m_conditions), m_values);

    using namespace Style;
    // Read once for both the heading and the detail, so that the stock title and its figures
    // appear together or not at all.
    const bool withStock = rgColocarEstoque->itemIndex() == 0;
    Listing listing;
    listing.pageHeader = {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Expanded, .text = u"TABELA DE PREÇOS"_s},
        {.line = 2, .column = 48, .align = Align::Centre, .style = Cpi12 | Bold,
         .text = u"Departamento: "_s + lblDepartamento->text()},
        {.line = 1, .column = 96, .align = Align::Right, .style = Cpi20, .value = [](const PrintContext &c) {
             return QVariant(u"Página: "_s + QString::number(c.page) + u" de &page&"_s);
         }},
        {.line = 2, .column = 96, .align = Align::Right, .style = Cpi20, .value = [](const PrintContext &c) {
             return QVariant(u"Impresso em: "_s + DateToStr(c.now.date()) + u' ' +
                             c.now.time().toString(u"HH:mm:ss"_s));
         }},
        {.line = 3, .column = 96, .align = Align::Right, .style = Cpi20, .text = u"Impresso por: "_s + CurrentLogin},
        {.line = 4, .column = 1, .text = SeparatorLine},
    };
    listing.bodyFirst = 5;
    listing.bodyLast = 60;
    // Lines count from 0 within the heading: the section on 0, a blank on 1, the column titles on
    // 2 and the separator on 3, which makes the height of 4 given below. The titles from CÓDIGO to
    // UND stand on the columns of their fields in the detail.
    QList<Cell> heading{
        // The section stops short of the department (column 60), which
        // stops at the page's edge.
        {.line = 0, .column = 1, .style = Expanded | Bold | Italic, .text = u"Seção: "_s, .field = u"secao"_s,
         .room = 24},
        {.line = 0, .column = 60, .style = Cpi12 | Bold | Italic, .text = u"Departamento: "_s,
         .field = u"departamento"_s, .room = 37},
        {.line = 2, .column = 1, .style = Cpi17 | Bold, .text = u"CÓDIGO"_s},
        {.line = 2, .column = 15, .style = Cpi17 | Bold, .text = u"REFERÊNCIA"_s},
        {.line = 2, .column = 25, .style = Cpi17 | Bold, .text = u"DESCRIÇÃO"_s},
        {.line = 2, .column = 60, .style = Cpi17 | Bold, .text = u"UND"_s},
        {.line = 2, .column = 73, .style = Cpi17 | Bold, .text = u"PREÇO"_s},
        {.line = 3, .column = 1, .text = SeparatorLine},
    };
    if (withStock)
        heading.append({.line = 2, .column = 90, .align = Align::Right, .style = Cpi17 | Bold, .text = u"ESTOQUE"_s});
    // Grouped by the code, not the name, so two sections with the same name stay apart. This needs
    // the rows of a section next to each other, which the ORDER BY of kBySection ensures.
    listing.groups = {{.field = u"codsecao"_s, .heading = {.cells = heading, .height = 4}}};
    // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
    // text up to the next, a blank between; the reference, a code, smaller
    // where it is longer, and past 20 cpi cut with its mark, never a row of
    // '*'; the price and the stock by the figure rule.
    listing.detail.cells = {
        {.column = 1, .style = Cpi17, .field = u"codprod"_s, .room = 19},
        {.column = 15, .style = Cpi17, .field = u"Referencia"_s, .room = 14, .code = true},
        {.column = 25, .style = Cpi17,
         .field = u"descricao"_s, .room = 35},
        {.column = 60, .style = Cpi17, .field = u"und"_s, .room = 14},
        {.column = 70, .style = Cpi17, .field = u"punit"_s, .mask = MoneyMask, .room = 12},
    };
    // Right-aligned on column 90 like its title, so that the figures line up under ESTOQUE.
    if (withStock)
        listing.detail.cells.append(
            {.column = 90, .align = Align::Right, .style = Cpi17, .field = u"qtestoque"_s, .room = 17});
    {
        // The block ends the job's life before the dataset it printed from is closed.
        PrintJob job(MatrixPrintProfile(u"Tabela de Preços"_s));
        printListing(job, listing, QueryRows(*qryImpressao));
        job.close(this);
    }
    qryImpressao->Close();
    // Runs the filters again, which reloads the grid and rebuilds m_conditions and m_values from
    // the choices as they now stand.
    btnListarClick();
}

TARVELO_REGISTER_WINDOW(TfrmRelacaoPrecos)
