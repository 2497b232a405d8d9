/*
 * Lists the products whose stock has fallen to a minimum above zero, or below it, and prints them
 * grouped by section. btnAtualizarClick turns the filter controls into SQL conditions with bound
 * values, reopens qryProdutos and shows its row count in the footer. The section combo and the
 * printout share qrySecoes and m_sectionsOf, which loadSections sets together so that the rows and
 * the department they belong to stay in step. Printing refreshes the list first, then takes a
 * single section straight from it, or reads the products of the loaded sections through
 * qryImpressao.
 */
#include "reports/stock/tfrmrelatorioreabastecimento.h"

#include "app/charcase.h"
#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/radiogroup.h"
#include "reports/sales/saleskit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The code breaks ties between departments of the same name, so their order is the same on each
// read.
constexpr auto kDepartments = R"sql(
select coddepto, departamento from caddepartamento order by departamento, coddepto
)sql";

// %1: the department's condition.
constexpr auto kSections = R"sql(
select codsecao, secao from cadsecao %1 order by secao, codsecao
)sql";

// The products to restock for resale. %1: the filters.
constexpr auto kList = R"sql(
select p.codprod, p.ean13, p.Referencia, p.descricao, p.estoqueminimo, p.qtestoque
from cadprod p
where p.descricao like :descricao
  and p.estoqueminimo > 0 and p.qtestoque <= p.estoqueminimo and p.revenda = 'S'
  %1
order by p.descricao, p.codprod
)sql";

// What the printout by sections lists: the products to restock of every
// section of the list, for resale or not, read at once and printed section
// by section. %1: the filters, %2: the sections' condition.
constexpr auto kBySection = R"sql(
select p.codsecao, p.codprod, p.ean13, p.Referencia, p.descricao, p.estoqueminimo, p.qtestoque
from cadprod p
where p.descricao like :descricao
  and p.estoqueminimo > 0 and p.qtestoque <= p.estoqueminimo
  and p.codsecao in (select codsecao from cadsecao %2)
  %1
order by p.codsecao, p.descricao, p.codprod
)sql";

// The last line that takes text, and the line where printing starts on each page: 6 to 60 gives 55
// lines.
constexpr int kPageBreakAfter = 60;
constexpr int kFirstLine = 6;

// Start columns of the headings, in columns of 12 cpi. The first four are also where printSections
// starts its texts, so a column moved here must move there too; the two figures are placed by
// their right ends, 83 and 93.
const QList<QPair<int, QString>> Headings{{1, u"Código"_s},      {10, u"Ean13"_s},       {25, u"Referência"_s},
                                          {40, u"Descrição"_s},  {80, u"Est. Mínimo"_s}, {90, u"Est. Atual"_s}};

} // namespace

// The datasets come first because the grid and the footer total take pointers to them. The first
// load comes last because it reads the combos, check boxes, radio group and description built in
// between.
TfrmRelatorioReabastecimento::TfrmRelatorioReabastecimento(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relatório de Reabastecimento"_s);
    qryProdutos = dataset(u"qryProdutos"_s);
    qryProdutos->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                              QStringLiteral("p"));
    qryQuantidade = dataset(u"qryQuantidade"_s);
    qryQuantidade->setShowsNoRows(QStringLiteral("valores que o servidor calcula"));
    qryImpressao = dataset(u"qryImpressao"_s);
    qryImpressao->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"),
                               QStringLiteral("p"));
    qrySecoes = dataset(u"qrySecoes"_s);
    qrySecoes->setShownRows(QStringLiteral("cadsecao"), QStringLiteral("codsecao"));
    qryDepartamentos = dataset(u"qryDepartamentos"_s, QString::fromUtf8(kDepartments));
    qryDepartamentos->setShownRows(QStringLiteral("caddepartamento"), QStringLiteral("coddepto"));

    btnAtualizar = addButton(u"btnAtualizar"_s, u"Atualizar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    headerLayout()->addStretch(1);

    cbDepartamento = new RefreshingCombo(Panel2);
    cbDepartamento->setObjectName(u"cbDepartamento"_s);
    cbDepartamento->setMinimumWidth(200);
    // Both combos start disabled to match their unchecked boxes; chkDepartamentoClick and
    // chkSecaoClick keep each pair in step from then on.
    cbDepartamento->setEnabled(false);
    // The departments are read again each time the list is about to open, so one added meanwhile
    // can be chosen without reopening the window.
    cbDepartamento->beforePopup = [this] { loadDepartments(); };
    lblDepartamento = boldLabel(Panel2, "lblDepartamento", 160);
    cbSecao = new RefreshingCombo(Panel2);
    cbSecao->setObjectName(u"cbSecao"_s);
    cbSecao->setMinimumWidth(200);
    cbSecao->setEnabled(false);
    cbSecao->beforePopup = [this] { guarded([this] { cbSecaoDropDown(); }); };
    lblSecao = boldLabel(Panel2, "lblSecao", 160);
    chkDepartamento = new QCheckBox(u"Filtrar pelo Departamento"_s, Panel2);
    chkDepartamento->setObjectName(u"chkDepartamento"_s);
    chkSecao = new QCheckBox(u"Filtrar pela seção"_s, Panel2);
    chkSecao->setObjectName(u"chkSecao"_s);
    chkComEstoque = new QCheckBox(u"Somente com estoque"_s, Panel2);
    chkComEstoque->setObjectName(u"chkComEstoque"_s);
    edtDescricao = new QLineEdit(Panel2);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    setCharCase(edtDescricao, CharCase::Upper);
    rgTipo = new RadioGroup("rgTipo", u"Tipo de Produto:"_s,
                            {u"Matéria-Prima"_s, u"Produto Inacabado"_s, u"Produto Final"_s, u"Todos"_s}, 2, Panel2);

    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(u"Selecione o Departamento:"_s, Panel2), 0, 0);
    filters->addWidget(cbDepartamento, 0, 1);
    filters->addWidget(lblDepartamento, 0, 2);
    filters->addWidget(chkDepartamento, 0, 3);
    filters->addWidget(new QLabel(u"Selecione a Seção:"_s, Panel2), 1, 0);
    filters->addWidget(cbSecao, 1, 1);
    filters->addWidget(lblSecao, 1, 2);
    filters->addWidget(chkSecao, 1, 3);
    filters->addWidget(new QLabel(u"Digite a descrição do produto: "_s, Panel2), 2, 0);
    filters->addWidget(edtDescricao, 2, 1, 1, 2);
    filters->addWidget(chkComEstoque, 2, 3);
    filters->addWidget(rgTipo, 0, 4, 3, 1);
    filters->setColumnStretch(5, 1);
    bodyLayout()->insertLayout(0, filters);

    DBGrid1 = addGrid(u"DBGrid1"_s, qryProdutos,
                      {gridColumn(u"codprod"_s, u"Código"_s, 70), gridColumn(u"ean13"_s, u"Ean13"_s, 110),
                       gridColumn(u"Referencia"_s, u"Referência"_s, 100),
                       gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                       gridColumn(u"estoqueminimo"_s, u"Est. Mínimo"_s, 80),
                       gridColumn(u"qtestoque"_s, u"Est. Atual"_s, 80)});
    lblQuantidade = addTotal(u"Quantidade:"_s, u"lblQuantidade"_s, qryQuantidade, u"quantidade"_s, u"00"_s);
    footerLayout()->addStretch(1);
    setClientSize(960, 560);

    onClick(btnAtualizar, [this] { btnAtualizarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    // textEdited, clicked and activated are sent for what the user does, not for changes made by
    // code. Filling a combo or clearing the description therefore starts no refresh, and code that
    // does so must call btnAtualizarClick itself.
    connect(edtDescricao, &QLineEdit::textEdited, this, [this] { guarded([this] { btnAtualizarClick(); }); });
    connect(chkComEstoque, &QCheckBox::clicked, this, [this] { guarded([this] { btnAtualizarClick(); }); });
    connect(chkSecao, &QCheckBox::clicked, this, [this] { guarded([this] { chkSecaoClick(); }); });
    connect(chkDepartamento, &QCheckBox::clicked, this, [this] { guarded([this] { chkDepartamentoClick(); }); });
    connect(cbDepartamento, &QComboBox::activated, this, [this] { guarded([this] { cbDepartamentoCloseUp(); }); });
    connect(cbSecao, &QComboBox::activated, this, [this] { guarded([this] { cbSecaoCloseUp(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});

    // A null department loads every section, which suits a window that opens with both filters
    // off.
    loadSections(QVariant());
    loadDepartments();
    btnAtualizarClick();
}

// Loads qrySecoes and the section combo together and remembers the department in m_sectionsOf.
// printSections passes m_sectionsOf itself back in to read the same sections again.
void TfrmRelatorioReabastecimento::loadSections(const QVariant &coddepto, bool keepChosen)
{
    m_sectionsOf = coddepto;
    // With a null department the condition is left out, not compared with null, which would match
    // no section. The value is bound only when its placeholder is in the text.
    qrySecoes->setSql(QString::fromUtf8(kSections).arg(coddepto.isNull() ? QString() : u"where coddepto = :coddepto"_s));
    if (!coddepto.isNull())
        qrySecoes->bind(u"coddepto"_s, coddepto);
    // Emptying the combo first leaves the fill no earlier choice to keep, so a change of
    // department starts at its first section.
    if (!keepChosen)
        cbSecao->clear();
    cbSecao->fill(*qrySecoes, u"codsecao"_s, u"secao"_s);
    lblSecao->setText(cbSecao->currentText());
}

void TfrmRelatorioReabastecimento::loadDepartments()
{
    cbDepartamento->fill(*qryDepartamentos, u"coddepto"_s, u"departamento"_s);
    // The department chosen before may be gone from the new rows, so the label is taken again from
    // what the combo now shows.
    lblDepartamento->setText(cbDepartamento->currentText());
}

// Returns text that starts with " and", to be appended to an existing where clause, and adds the
// matching values to the map. It leaves out section and department because the list and the
// printout restrict those differently.
QString TfrmRelatorioReabastecimento::productFilters(QVariantMap &values) const
{
    QString conditions;
    static const char *const types[] = {"S", "I", "N"};
    const int type = rgTipo->itemIndex();
    if (type >= 0 && type < 3) {
        conditions += u" and p.MATERIAPRIMA = :tipo"_s;
        values.insert(u"tipo"_s, QString::fromLatin1(types[type]));
    }
    // Together with the minimum test this keeps only stock above zero: with a minimum of 10, a
    // product with 4 stays and one with 0 drops out.
    if (chkComEstoque->isChecked())
        conditions += u" and p.qtestoque > 0"_s;
    // Added whatever the other filters are, since both product queries contain :descricao.
    values.insert(u"descricao"_s, likePrefix(edtDescricao->text()));
    return conditions;
}

// The section filter wins over the department filter: with both boxes checked only the section is
// tested, as the section alone already narrows the list further.
void TfrmRelatorioReabastecimento::btnAtualizarClick()
{
    QVariantMap values;
    QString conditions = productFilters(values);
    if (chkSecao->isChecked()) {
        // An empty section list leaves no section to match: section 0.
        conditions += u" and p.codsecao = :codsecao"_s;
        values.insert(u"codsecao"_s, cbSecao->currentIndex() >= 0 ? cbSecao->currentData() : QVariant(0));
    } else if (chkDepartamento->isChecked()) {
        conditions += u" and p.codsecao in (select codsecao from cadsecao where coddepto = :coddepto)"_s;
        // With no department chosen the value is null, and in SQL a comparison with null is never
        // true, so the list comes out empty.
        values.insert(u"coddepto"_s, cbDepartamento->currentIndex() >= 0 ? cbDepartamento->currentData() : QVariant());
    }
    reopen(qryProdutos, QString::fromUtf8(kList).arg(conditions), values);
    // The count is that of the rows just read, so this must follow the reopen.
    openFigures(qryQuantidade, {{u"quantidade"_s, qint64(qryProdutos->RecordCount())}});
}

// With no section loaded, the list on the screen stays as it is when the box is clicked.
void TfrmRelatorioReabastecimento::chkSecaoClick()
{
    cbSecao->setEnabled(chkSecao->isChecked());
    if (!qrySecoes->IsEmpty())
        btnAtualizarClick();
}

void TfrmRelatorioReabastecimento::chkDepartamentoClick()
{
    cbDepartamento->setEnabled(chkDepartamento->isChecked());
    btnAtualizarClick();
}

// Keeps the section already chosen where it can, because opening the list is not yet a choice; the
// products are read again only in cbSecaoCloseUp.
void TfrmRelatorioReabastecimento::cbSecaoDropDown()
{
    loadSections(chkDepartamento->isChecked() && cbDepartamento->currentIndex() >= 0 ? cbDepartamento->currentData()
                                                                                      : QVariant(),
                 true);
}

// The sections are reloaded before the refresh because, with the section filter on,
// btnAtualizarClick takes its value from the section combo, which must already hold the new
// department's sections.
void TfrmRelatorioReabastecimento::cbDepartamentoCloseUp()
{
    lblDepartamento->setText(cbDepartamento->currentText());
    loadSections(cbDepartamento->currentData());
    btnAtualizarClick();
}

void TfrmRelatorioReabastecimento::cbSecaoCloseUp()
{
    lblSecao->setText(cbSecao->currentText());
    btnAtualizarClick();
}

void TfrmRelatorioReabastecimento::printSections(PrintJob &job, int &line)
{
    // Every step down tests the page: past line 60 the rest goes on a new page.
    const auto down = [&job, &line](int lines) {
        line += lines;
        if (line > kPageBreakAfter) {
            job.newPage();
            line = kFirstLine;
        }
    };
    const auto section = [&](const QString &name, const ReportRows &rows, const QList<int> &which) {
        // Expanded (five letters an inch) up to the rule: forty letters; a
        // longer name prints whole at 10 cpi, as far as the rule lets it.
        const QString caption = u"Seção: "_s + name;
        // "Seção: " takes seven letters, so a section name of up to 33 letters prints expanded.
        if (caption.size() <= 40)
            job.field(line, 1, 40, caption, Style::Expanded | Style::Bold);
        else
            job.field(line, 1, 80, caption, Style::Cpi10 | Style::Bold);
        down(2);
        for (const auto &[column, text] : Headings)
            job.text(line, column, text, Style::Cpi17);
        down(1);
        job.text(line, 1, SeparatorLine);
        down(1);
        for (const int row : which) {
            // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
            // text up to the next one, a blank before it; the description short
            // of the minimum's ten letters ending at 83.
            job.field(line, 1, 12, rows.value(row, u"codprod"_s).toString(), Style::Cpi17);
            // Twenty letters of 7/120 inch take 140/120, within the 150/120 of the fifteen columns
            // up to the next text.
            job.field(line, 10, 20, rows.value(row, u"ean13"_s).toString(), Style::Cpi17);
            job.field(line, 25, 20, rows.value(row, u"Referencia"_s).toString(), Style::Cpi17);
            job.field(line, 40, 51, rows.value(row, u"descricao"_s).toString(), Style::Cpi17);
            job.field(line, 83, 10, rows.value(row, u"estoqueminimo"_s).toString(), Style::Cpi17, Align::Right);
            // Thirteen letters take 91/120 inch, about nine columns, so a quantity ending at 93
            // starts just after the minimum's end at 83.
            job.figureText(line, 93, 13, FloatToStr(rows.value(row, u"qtestoque"_s).toDouble()),
                           Style::Cpi17, Align::Right);
            down(1);
        }
    };

    // One section is printed from the rows of the list itself, so it holds products for resale
    // only, unlike the printout by sections below.
    if (chkSecao->isChecked()) {
        const QueryRows rows(*qryProdutos);
        QList<int> all;
        for (int row = 0; row < rows.count(); ++row)
            all << row;
        section(cbSecao->currentText(), rows, all);
        return;
    }
    // The sections list as it stands, read again; their products read at once.
    loadSections(m_sectionsOf);
    QVariantMap values;
    const QString conditions = productFilters(values);
    QString sections;
    // The subquery has its :coddepto only when a department is remembered, so the value is added
    // under the same test.
    if (!m_sectionsOf.isNull()) {
        sections = u"where coddepto = :coddepto"_s;
        values.insert(u"coddepto"_s, m_sectionsOf);
    }
    reopen(qryImpressao, QString::fromUtf8(kBySection).arg(conditions, sections), values);
    const QueryRows rows(*qryImpressao);
    // Maps each section code to its row numbers. Rows are appended in the order read, so each
    // section keeps its products sorted by description.
    QHash<qint64, QList<int>> bySection;
    for (int row = 0; row < rows.count(); ++row)
        bySection[rows.value(row, u"codsecao"_s).toLongLong()] << row;
    // The sections follow the order of qrySecoes, by name, while the product rows come by section
    // code; the lookup joins the two, and a section with no products gets an empty list.
    for (qrySecoes->First(); !qrySecoes->Eof(); qrySecoes->Next()) {
        const QList<int> which = bySection.value(qrySecoes->FieldByName(u"codsecao"_s).AsInteger());
        if (!which.isEmpty())
            section(qrySecoes->FieldByName(u"secao"_s).AsString(), rows, which);
        // Leaves a blank line after a section. One without products prints nothing but still moves
        // a line down.
        down(1);
    }
}

void TfrmRelatorioReabastecimento::btnImprimirClick()
{
    int line = kFirstLine;
    // The filters may have changed since the last read, and a single section is printed from these
    // rows, so they are read again before the job starts.
    btnAtualizarClick();
    qryProdutos->First();
    const QString department = u"Departamento: "_s +
                               (chkDepartamento->isChecked() ? cbDepartamento->currentText() : u"TODOS"_s);
    PrintJob job(MatrixPrintProfile(windowTitle()));
    ListingHeader header{.title = windowTitle(),
                         .subtitle = department,
                         .subtitleStyle = Style::Cpi12 | Style::Bold,
                         .headings = Headings};
    setPageHeader(job, ListingHeaderCells(header));
    job.open();
    printSections(job, line);
    job.close(this);
    // Clearing the field from code sends no textEdited, so the list is refreshed explicitly to
    // match the empty description.
    edtDescricao->clear();
    btnAtualizarClick();
}

TARVELO_REGISTER_WINDOW(TfrmRelatorioReabastecimento)
