// Every printout on registers filled to their columns' full width: each text
// keeps to the room its place on the paper has. Every registered window is
// opened on the demo company, its registers filled to the width of every text
// column, and every command of it that prints is run; the paper of each print
// preview is read for letters struck over other letters, bars or boxes and for
// texts cut at the paper's edge (tests/support/paper.h). The sources are
// searched for every place a printout makes its job or shows its report, and
// each must be reached, by the walk or by a drive of its own below.

#include "tests/screens/demorows.h"
#include "tests/support/paper.h"
#include "tests/support/seed.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "db/schema.h"
#include "app/tfrmpincipal.h"
#include "core/finance/holderlog.h"
#include "finance/cheques/chequemoves.h"
#include "finance/holders/holderhandoffs.h"
#include "finance/reports/reporthandoffs.h"
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"
#include "fiscal/customers/tfrmmovcliente.h"
#include "fiscal/inventorybook/tfrmrelinventariofiscal.h"
#include "registers/customers/tfrmcadastroclientes.h"
#include "stock/inventory/inventorycounts.h"
#include "stock/inventory/tfrmrelacaocontageminventario.h"
#include "stock/purchases/tfrmpedidocompra.h"
#include "reports/customers/customerhandoffs.h"
#include "sales/commission/commissionhandoffs.h"
#include "services/commissions/commissionhandoffs.h"
#include "stock/production/productionorders.h"
#include "stock/production/productionrules.h"
#include "reports/finance/accounthandoffs.h"
#include "reports/receivables/receivablehandoffs.h"
#include "sales/labels/labelrows.h"
#include "platform/data/query.h"
#include "reports/products/tfrmrelprodfornecedor.h"
#include "platform/print/preview.h"
#include "platform/windowregistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QXYSeries>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// A place in the sources where a printout makes its job or shows its report.
struct Site
{
    QString file; // from the project's root
    int line = 0;
    QString words{}; // the line, trimmed
    QString key{};   // file|words, and " (2)" on for a later line of the same words in the file
    friend bool operator<(const Site &a, const Site &b)
    {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    }
    QString text() const { return u"%1:%2"_s.arg(file).arg(line); }
};

QString sourceRoot()
{
    return qEnvironmentVariable("TARVELO_SOURCE_DIR");
}

Site siteOf(const platform::SourcePlace &where)
{
    // The compiler names the file as it was handed it: by its whole path, or
    // by one from the build's folder. The shortest tail that is a file of the
    // project names it from the project's root.
    const QStringList parts = QString::fromUtf8(where.file).split(u'/', Qt::SkipEmptyParts);
    for (qsizetype first = parts.size() - 1; first >= 0; --first) {
        const QString tail = parts.mid(first).join(u'/');
        if (first + 1 < parts.size() && QFile::exists(sourceRoot() + u'/' + tail) &&
            !parts.at(first).startsWith(u'.'))
            return {tail, where.line};
    }
    return {QString::fromUtf8(where.file), where.line};
}

// Every place in the program's sources that makes a character-mode job or
// shows a drawn report.
QList<Site> printoutSites()
{
    static const QRegularExpression made(
        u"\\bPrintJob\\s+\\w+\\s*[({]|\\.preview\\(\\s*(this|parent|owner)?\\s*\\)"_s);
    QList<Site> sites;
    for (const QString &folder : {u"app"_s, u"core"_s, u"registers"_s, u"sales"_s, u"finance"_s, u"stock"_s,
                                 u"fiscal"_s, u"services"_s, u"reports"_s}) {
        QDirIterator files(sourceRoot() + u'/' + folder, {u"*.cpp"_s}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (made.match(lines.at(i)).hasMatch())
                    sites.append({file.fileName().mid(sourceRoot().size() + 1), int(i + 1), lines.at(i).trimmed()});
            }
        }
    }
    std::sort(sites.begin(), sites.end());
    QHash<QString, int> times;
    for (Site &site : sites) {
        site.key = site.file + u'|' + site.words;
        if (const int n = ++times[site.key]; n > 1)
            site.key += u" (%1)"_s.arg(n);
    }
    return sites;
}

// The boxes and windows of the walk: a question whether to print is answered
// "Sim", any other box with its safe button, an input with nothing, a window
// closed at once; a print preview is read and closed.
// What fillToFullWidth pads a register's texts with (tests/support/seed.h):
// a text that prints it came from a filled register.
const QString kFill = u"WWW"_s;
// The registers the walk fills to their columns' full width.
const QStringList kFilledRegisters{u"cadbanco"_s, u"cadcfop"_s, u"cadchequeproprio"_s, u"cadcliente"_s,
                                   u"CadContaContabil"_s, u"cadcontagerencial"_s, u"cadcorrentista"_s,
                                   u"caddepartamento"_s, u"cadempresa"_s, u"cadfornec"_s, u"cadfunc"_s,
                                   u"cadgrupoconta"_s, u"cadlote"_s, u"cadmateriaprima"_s, u"cadmoeda"_s, u"cadprod"_s,
                                   u"cadramosativ"_s, u"cadsecao"_s, u"cadsubsecao"_s};

// Every text of the registers above that carries the fill, as filled.
QStringList filledRegisterTexts()
{
    QStringList texts;
    for (const QString &table : kFilledRegisters) {
        QSqlQuery rows(tests::TestDatabase::connection().database_());
        if (!rows.exec(u"select * from %1"_s.arg(table)))
            continue;
        while (rows.next()) {
            for (int field = 0; field < rows.record().count(); ++field) {
                const QString text = rows.value(field).toString();
                if (text.contains(kFill))
                    texts << text;
            }
        }
    }
    return texts;
}

// A printout of figures alone (a year's sums, a loan's instalments, the
// titles by term) prints no register's text: its body carries the fill when
// it prints the largest figure the walk seeds or types (9.999.999,99), or a
// sum of it, whole.
const QStringList kFiguresOnly{u"fiscal/exports/tfrmdarf.cpp"_s, u"finance/financing/tfrmanfinanciamentoprice.cpp"_s,
                               u"reports/sales/tfrmanaliseprazo.cpp"_s};
// Its rows are told by their figures.
const QRegularExpression kFigure(u"\\d,\\d\\d\\b"_s);
// Documents of one record whose rows are figures under fixed captions (a
// payslip's pay items): the record's texts carry the fill, and the rows are
// told by the figures the walk seeds for them, which no total of them equals
// (a total shares its column with the net pay, so any figure would count it).
const QHash<QString, QRegularExpression> kRowsOfFigures{
    {u"finance/payroll/tfrmfolhapgto.cpp"_s, QRegularExpression(u"^\\s*9?9\\.999,99\\s*$"_s)},
};
// Printouts judged on one row of their body: the documents of one record
// that have no rows, each with what it prints instead.
const QHash<QString, QString> kOneRow{
    {u"finance/financing/tfrmlancamentoavulsocontasreceber.cpp|platform::PrintJob job(platform::PrintProfile{.title = u\"Recibo\"_s, .lines = 33});"_s,
     u"one title's receipt: its value, its customer and the company, no rows"_s},
    {u"sales/commission/commissionprint.cpp|PrintJob job(profile);"_s,
     u"one salesperson's commission receipt: its value, the salesperson and the period, no rows"_s},
};

// Whether the site reached is one of kOneRow: its key, as printoutSites
// names it, found by the place's line in the sources.
bool judgedOnOneRow(const Site &reached)
{
    static const QList<Site> sites = printoutSites();
    for (const Site &site : sites) {
        if (site.file == reached.file && site.line == reached.line)
            return kOneRow.contains(site.key);
    }
    return false;
}
// Printouts whose body is a picture of the window's chart alone: the drawn
// page holds no text of it to read, so the walk reads the charts the picture
// is drawn from (every chart the window shows, so whichever it printed). A
// chart that names registers (a legend of the accounts) carries the fill by
// a name; one that names none (the payments' line over their dates: no
// legend, no marks) carries it by a point at the largest figure seeded.
enum class ChartCarries { Names, Figures };
const QHash<QString, ChartCarries> kChartPictures{
    {u"finance/reports/tfrmanaliseliqcontpagar.cpp"_s, ChartCarries::Figures},
    {u"reports/finance/tfrmresultadoempresa.cpp"_s, ChartCarries::Names},
};
const double kLargestFigure = 9999999.99;

bool chartCarries(const QChart *chart, ChartCarries carries)
{
    if (carries == ChartCarries::Names) {
        if (!chart->legend()->isVisible())
            return false;
        const QList<QLegendMarker *> markers = chart->legend()->markers();
        return std::any_of(markers.cbegin(), markers.cend(),
                           [](const QLegendMarker *m) { return m->isVisible() && m->label().contains(kFill); });
    }
    for (const QAbstractSeries *series : chart->series()) {
        if (const auto *line = qobject_cast<const QXYSeries *>(series)) {
            const QList<QPointF> points = line->points();
            if (std::any_of(points.cbegin(), points.cend(),
                            [](const QPointF &p) { return qFuzzyCompare(p.y(), kLargestFigure); }))
                return true;
        }
    }
    return false;
}

// Whether the body of a drawn page prints a picture, and every chart of the
// window it was printed from carries the fill.
bool chartPictureCarries(const platform::ReportDocument &document, const QWidget *window, ChartCarries carries)
{
    bool picture = false;
    for (const QList<platform::ReportDrawing> &page : document.pages) {
        for (const platform::ReportDrawing &d : page)
            picture = picture || (d.kind == platform::ReportDrawing::Kind::Picture && !d.furniture &&
                                  !d.picture.isNull());
    }
    const QList<QChartView *> views = window ? window->findChildren<QChartView *>() : QList<QChartView *>();
    return picture && !views.isEmpty() && std::all_of(views.cbegin(), views.cend(), [&](const QChartView *view) {
               return view->chart() && chartCarries(view->chart(), carries);
           });
}

class PrintingDialogs : public tests::ScriptedDialogs
{
public:
    QMap<Site, QStringList> faults; // by the printout that made the paper
    QSet<QString> reached;
    QMap<QString, QString> reachedBy; // the site, the first window and command that printed it
    QMap<QString, QString> emptyBodies; // the site, the window whose job printed none of the fill
    int jobs = 0;
    int jobsWithFill = 0;
    QStringList filled; // the register texts as the walk filled them
    QString window;
    QString command;

    platform::Button messageBox(QWidget *parent, const platform::MessageBoxRequest &request) override
    {
        if (request.buttons.testFlag(platform::Button::Yes) &&
            request.text.contains(u"imprim"_s, Qt::CaseInsensitive))
            answer(platform::Button::Yes);
        return tests::ScriptedDialogs::messageBox(parent, request);
    }

    int execModal(QDialog *dialog) override
    {
        const auto *preview = qobject_cast<platform::PrintPreview *>(dialog);
        if (!preview)
            return tests::ScriptedDialogs::execModal(dialog);
        const Site site = siteOf(preview->madeAt());
        reached.insert(site.text());
        if (!reachedBy.contains(site.text()))
            reachedBy.insert(site.text(), window + u": "_s + command);
        QStringList found = preview->job() ? tests::paperFaults(*preview->job()) : QStringList();
        if (preview->job())
            found += tests::roomFaults(*preview->job(), kFill);
        if (preview->document())
            found += tests::paperFaults(*preview->document());
        // Every job prints the full registers in its body, row after row: a
        // listing of no rows, or of rows the walk did not fill, judges
        // nothing, and one that prints the first of its rows alone is told
        // by the second (the walk seeds two at least of every body).
        ++jobs;
        const bool figuresOnly = kFiguresOnly.contains(site.file);
        const auto carries = [&](const QString &text) {
            return figuresOnly ? kFigure.match(text).hasMatch() : tests::carriesFill(text, kFill, filled);
        };
        // A figure of millions whole, as the largest seeded or a sum of it,
        // with its dots or, where its room keeps it to the page by the figure
        // rule, without them: never its '*'.
        static const QRegularExpression millions(u"(\\d{1,3}(\\.\\d{3}){2,}|\\d{7,}),\\d\\d"_s);
        const auto largest = [](const QString &text) { return millions.match(text).hasMatch(); };
        tests::BodyFill body;
        // A printout of figures prints the largest seeded; one whose rows are
        // figures, two rows of them.
        bool whole = true;
        if (kChartPictures.contains(site.file)) {
            if (preview->document() && chartPictureCarries(*preview->document(), dialog->parentWidget(),
                                                           kChartPictures.value(site.file)))
                body = {2, 2};
        } else {
            for (const tests::BodyFill &one :
                 {preview->job() ? tests::bodyFill(*preview->job(), carries) : tests::BodyFill(),
                  preview->document() ? tests::bodyFill(*preview->document(), carries) : tests::BodyFill()})
                body = {std::max(body.rows, one.rows), std::max(body.lines, one.lines)};
            if (figuresOnly)
                whole = (preview->job() && tests::bodyFill(*preview->job(), largest).lines > 0) ||
                        (preview->document() && tests::bodyFill(*preview->document(), largest).lines > 0);
        }
        int rowsNeeded = judgedOnOneRow(site) ? 1 : 2;
        // Its record's texts carry the fill on one row; its rows, the figures.
        if (const auto rowFigure = kRowsOfFigures.constFind(site.file); rowFigure != kRowsOfFigures.cend()) {
            const auto seeded = [&](const QString &text) { return rowFigure->match(text).hasMatch(); };
            const int figureRows =
                std::max(preview->job() ? tests::bodyFill(*preview->job(), seeded).rows : 0,
                         preview->document() ? tests::bodyFill(*preview->document(), seeded).rows : 0);
            rowsNeeded = 1;
            whole = whole && figureRows >= 2;
        }
        if (whole && body.rows >= rowsNeeded)
            ++jobsWithFill;
        else
            emptyBodies.insert(site.text(), window + u": "_s + command +
                                                (body.lines > 0 ? u" (uma linha só)"_s : QString()));
        for (const QString &fault : found)
            faults[site] << window + u": "_s + fault;
        return QDialog::Rejected;
    }
};

// A command of the window that prints: a button or a menu item whose caption
// or name says so.
bool prints(const QString &caption, const QString &name)
{
    static const QRegularExpression printing(u"imprim|impress|relat[oó]rio|visualiz|carn[eê]|emitir|etiqueta"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    return printing.match(caption).hasMatch() || printing.match(name).hasMatch();
}

// Commands that print under captions the walk's words do not find, by the
// command's name or caption: run with the window's printing commands.
const QHash<QString, QStringList> kMorePrinting{
    {u"TfrmRelacaoRecebimentoCaixa"_s, {u"btnAnalitico"_s, u"btnSintetico"_s}},
    {u"TfrmVendasVendedor"_s, {u"Lista de Pedidos"_s}},
    {u"TfrmBaixaComissaoQuitacao"_s, {u"ReciboComissao1"_s}},
};

bool printsIn(const QString &window, const QString &caption, const QString &name)
{
    const QStringList more = kMorePrinting.value(window);
    return prints(caption, name) || more.contains(caption) || (!name.isEmpty() && more.contains(name));
}

// What a window prints only once a row of its list is opened: the walk opens
// it, as the clerk does, before the window's printing commands run.
const QHash<QString, std::function<void(QDialog *)>> kOpenRow{
    {u"TfrmLancamentoAvulsoContasReceber"_s,
     [](QDialog *window) {
         auto *w = static_cast<TfrmLancamentoAvulsoContasReceber *>(window);
         w->PageControl1->setCurrentWidget(w->tsListagem);
         if (w->qryLista->Locate(u"codrec"_s, 900))
             w->DBGrid1DblClick();
     }},
    {u"TfrmRelProdFornecedor"_s,
     [](QDialog *window) {
         auto *w = static_cast<TfrmRelProdFornecedor *>(window);
         w->edtFornecedorChange();
         w->grdFornecedorDblClick();
     }},
};

// What a window prints only for a document it is handed or opens from its
// list, beyond the rows above: the walk hands or opens it first, as its
// opener or the clerk does (the documents are seedDocumentRows').
const QHash<QString, std::function<void(QDialog *)>> kOpenDocument{
    {u"TfrmMovCliente"_s,
     [](QDialog *window) { static_cast<TfrmMovCliente *>(window)->prepare(InvoiceCustomer{2}); }},
    {u"TfrmCadastroClientes"_s,
     [](QDialog *window) {
         auto *w = static_cast<TfrmCadastroClientes *>(window);
         w->DBGrid1DblClick();
         w->btnImprimir->setEnabled(true); // as a clerk with the right to the finance figures has it
     }},
    {u"TfrmPedidoCompra"_s, [](QDialog *window) { static_cast<TfrmPedidoCompra *>(window)->loadOrder(910); }},
    {u"TfrmRelacaoContagemInventario"_s,
     [](QDialog *window) { static_cast<TfrmRelacaoContagemInventario *>(window)->DBGrid1DblClick(); }},
    {u"TfrmRelInventarioFiscal"_s,
     [](QDialog *window) {
         auto *w = static_cast<TfrmRelInventarioFiscal *>(window);
         w->CheckBox1->setChecked(true); // the stock as it is now
         w->CheckBox1Click();
     }},
};

// A register's text as the walk filled it, handed to a window as its opener
// hands what it shows. The table and the column are the test's own.
QString filledName(const QString &table, const QString &column, const QString &where)
{
    return tests::scalar(u"select %1 from %2 where %3"_s.arg(column, table, where)).toString();
}

// What a listing reads as it opens: the delivery load that is current, which
// the windows visited before may have given back.
const QHash<QString, std::function<void()>> kBeforeOpening{
    {u"TfrmRelDevolucao"_s,
     [] {
         CodLoteAtual = u"1"_s;
         NomeLoteAtual = filledName(u"cadlote"_s, u"lote"_s, u"codlote = 1"_s);
         CodFuncLoteAtual = u"3"_s;
     }},
};

// The production order of the current load, as its generation window opens
// the lists of what it takes.
void openOnTheLoadsOrder(QDialog *window)
{
    dynamic_cast<platform::Takes<ProductionLot> *>(window)->prepare(
        {tests::scalar(u"select codos from cadlote where codlote = 1"_s).toLongLong(), 1});
}

// What a listing needs from its window before it prints rows: the person or
// title it is opened on, handed as its opener hands it, or the search typed
// that fills its list.
const QHash<QString, std::function<void(QDialog *)>> kBodySteps{
    {u"TfrmRelacaoAniversariantes"_s,
     [](QDialog *window) {
         type(child<QLineEdit>(window, "MaskEdit1"), u"01/01/2026"_s);
         type(child<QLineEdit>(window, "MaskEdit2"), u"31/12/2026"_s);
         child<QPushButton>(window, "btnPesquisar")->click();
     }},
    {u"TfrmRelProdutosConsumidos"_s,
     [](QDialog *window) {
         dynamic_cast<platform::Takes<ConsumingCustomer> *>(window)->prepare(
             {2, filledName(u"cadcliente"_s, u"cliente"_s, u"codcli = 2"_s)});
     }},
    {u"TfrmExtratoPortador"_s,
     [](QDialog *window) {
         dynamic_cast<platform::Takes<TitleOfHolderQuery> *>(window)->prepare(
             {.codrec = 910,
              .numped = 960,
              .cliente = filledName(u"cadcliente"_s, u"cliente"_s, u"codcli = 2"_s),
              .numcheque = u"999999999999999"_s,
              .valor = platform::Money::fromDouble(9999999.99)});
     }},
    {u"TfrmLancExtratoBancario"_s,
     [](QDialog *window) {
         dynamic_cast<platform::Takes<BankStatementAccount> *>(window)->prepare(
             {2, filledName(u"cadbanco"_s, u"banco"_s, u"codbanco = 2"_s),
              filledName(u"cadbanco"_s, u"agencia"_s, u"codbanco = 2"_s),
              filledName(u"cadbanco"_s, u"contacorrente"_s, u"codbanco = 2"_s)});
     }},
    {u"TfrmExtratoConta"_s,
     [](QDialog *window) {
         dynamic_cast<platform::Takes<AccountOfStatement> *>(window)->prepare(
             {4, filledName(u"cadcontagerencial"_s, u"descricao"_s, u"codconta = 4"_s), u"01/03/2026"_s,
              u"16/03/2026"_s});
     }},
    {u"TfrmRelCHPagamento"_s,
     [](QDialog *window) {
         dynamic_cast<platform::Takes<SupplierChequePayment> *>(window)->prepare({914, 914});
     }},
    {u"TfrmDetalhamentoComissao"_s,
     [](QDialog *window) {
         dynamic_cast<platform::Takes<CommissionDetail> *>(window)->prepare(
             {.codfunc = 2,
              .nome = filledName(u"cadfunc"_s, u"nome"_s, u"codfunc = 2"_s),
              .d1 = u"01/03/2026"_s,
              .d2 = u"16/03/2026"_s,
              .first = QDate(2026, 3, 1),
              .last = QDate(2026, 3, 16)});
     }},
    {u"TfrmRelConfComissao"_s,
     [](QDialog *window) {
         dynamic_cast<platform::Takes<CommissionConference> *>(window)->prepare(
             {u"01/03/2026"_s, u"16/03/2026"_s, 2, filledName(u"cadfunc"_s, u"nome"_s, u"codfunc = 2"_s)});
     }},
    {u"TfrmEtiquetaPeq"_s,
     [](QDialog *window) {
         // Labels of a product typed as the clerk stages them.
         child<QPushButton>(window, "btnNovo")->click();
         type(child<QLineEdit>(window, "edtCodProd"),
              filledName(u"cadprod"_s, u"Referencia"_s, u"codprod = 1"_s));
         // One label more than a row holds: the second row is told.
         type(child<QLineEdit>(window, "edtQnt"), u"6"_s);
         type(child<QLineEdit>(window, "edtQntPorEtiqueta"), u"1"_s);
         child<QPushButton>(window, "Button1")->click();
     }},
    {u"TfrmFluxoCaixaReal"_s,
     [](QDialog *window) {
         type(child<QLineEdit>(window, "d1"), u"01/03/2026"_s);
         type(child<QLineEdit>(window, "d2"), u"31/03/2026"_s);
         child<QPushButton>(window, "btnPesquisar")->click();
     }},
    {u"TfrmRelEntradaMercadorias"_s,
     [](QDialog *window) {
         type(child<QLineEdit>(window, "dt1"), u"01/03/2026"_s);
         type(child<QLineEdit>(window, "dt2"), u"16/03/2026"_s);
     }},
    {u"TfrmAnFinanciamentoPRICE"_s,
     [](QDialog *window) {
         type(child<QLineEdit>(window, "ValorP"), u"9999999,99"_s);
         type(child<QLineEdit>(window, "TaxaP"), u"1,00"_s);
         type(child<QLineEdit>(window, "Prestacao"), u"12"_s);
     }},
    {u"TfrmPositivacao"_s,
     [](QDialog *window) {
         dynamic_cast<platform::Takes<SalespersonPositivation> *>(window)->prepare(
             {u"01/03/2026"_s, u"16/03/2026"_s, 2, filledName(u"cadfunc"_s, u"nome"_s, u"codfunc = 2"_s)});
     }},
    {u"TfrmRelItensMateria"_s, openOnTheLoadsOrder},
    {u"TfrmRelMateriaisUsados"_s, openOnTheLoadsOrder},
};

// Every printout of the sources (by file and the words of the line that makes
// its job or shows its report, " (2)" on for a later line of the same words in
// the file) and how it is reached: "passeio: " and the window whose printing
// commands the walk runs, or the test that prints it, with the document it
// needs typed through its own window first or the choice the walk does not
// make (its paper read there as every preview's is), at its columns' full
// width.
const QHash<QString, QString> kSites{
    {u"finance/cashdesk/cashdayprint.cpp|PrintJob job(PrintProfile{.title = u\"Relatório para Conferência do Caixa\"_s});"_s,
     u"passeio: TfrmFaturamento"_s},
    {u"finance/cashdesk/receiptsprint.cpp|PrintJob job(MatrixPrintProfile(u\"Relatório de Titulos em Aberto\"_s));"_s,
     u"passeio: TfrmRecebimentoCaixa"_s},
    {u"finance/cheques/tfrmcontrolecheques.cpp|platform::PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relação de Cheques\")));"_s,
     u"passeio: TfrmControleCheques"_s},
    {u"finance/cheques/tfrmrelchequesproprioutilizados.cpp|platform::PrintJob job("_s,
     u"passeio: TfrmRelChequesProprioUtilizados"_s},
    {u"finance/financing/tfrmanfinanciamentoprice.cpp|PrintJob job(PrintProfile{.title = QStringLiteral(\"Orçamento\"), .columns = 60});"_s,
     u"passeio: TfrmAnFinanciamentoPRICE"_s},
    {u"finance/financing/tfrmcartacobranca.cpp|finance::collectionLetter(letter).preview(this);"_s,
     u"passeio: TfrmCartaCobranca"_s},
    {u"finance/financing/tfrmemissaopromissoria.cpp|platform::PrintJob job(platform::PrintProfile{.title = u\"Carnê de mensalidade\"_s});"_s,
     u"passeio: TfrmEmissaoPromissoria"_s},
    {u"finance/financing/tfrmemissaopromissoria.cpp|finance::graphicBooklet(*coupons, tradeName()).preview(this);"_s,
     u"passeio: TfrmEmissaoPromissoria"_s},
    {u"finance/financing/tfrmlancamentoavulsocontasreceber.cpp|platform::PrintJob job(platform::PrintProfile{"_s,
     u"passeio: TfrmLancamentoAvulsoContasReceber"_s},
    {u"finance/financing/tfrmlancamentoavulsocontasreceber.cpp|platform::PrintJob job(platform::PrintProfile{.title = u\"Recibo\"_s, .lines = 33});"_s,
     u"passeio: TfrmLancamentoAvulsoContasReceber"_s},
    {u"finance/financing/tfrmrecibo.cpp|platform::PrintJob job(platform::PrintProfile{.title = u\"Recibo\"_s});"_s,
     u"tst_recibo::reciboComTextosNaLarguraCheia"_s},
    {u"finance/financing/tfrmrelreciboavulsoquitado.cpp|PrintJob job(MatrixPrintProfile(windowTitle()));"_s,
     u"passeio: TfrmRelReciboAvulsoQuitado"_s},
    {u"finance/holders/tfrmextratoportador.cpp|platform::PrintJob job(platform::PrintProfile{.title = QStringLiteral(\"Extrato de Portador de Título\")});"_s,
     u"passeio: TfrmExtratoPortador"_s},
    {u"finance/payroll/tfrmfolhapgto.cpp|platform::PrintJob job(finance::payslipProfile());"_s,
     u"passeio: TfrmFolhaPgto"_s},
    {u"finance/payroll/tfrminclusaovale.cpp|platform::PrintJob job(finance::voucherReceiptProfile());"_s,
     u"passeio: TfrmInclusaoVale"_s},
    {u"finance/reports/tfrmanaliseliqcontpagar.cpp|report().preview(this);"_s,
     u"passeio: TfrmAnaliseLiqContPagar"_s},
    {u"finance/reports/tfrmfluxocaixareal.cpp|report().preview(this);"_s,
     u"passeio: TfrmFluxoCaixaReal"_s},
    {u"finance/reports/tfrmlancextratobancario.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Extrato Bancário\")));"_s,
     u"passeio: TfrmLancExtratoBancario"_s},
    {u"finance/reports/tfrmlivrocaixa.cpp|report().preview(this);"_s,
     u"passeio: TfrmLivroCaixa"_s},
    {u"finance/reports/tfrmrelcaixa.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relatório do Caixa\")));"_s,
     u"passeio: TfrmRelCaixa"_s},
    {u"finance/reports/tfrmreltitulosabertos.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relação de Títulos em Aberto\")));"_s,
     u"passeio: TfrmRelTitulosAbertos"_s},
    {u"fiscal/customers/tfrmmovcliente.cpp|platform::PrintJob job(MatrixPrintProfile(u\"Análise de Crédito\"_s));"_s,
     u"passeio: TfrmMovCliente"_s},
    {u"fiscal/exports/tfrmdarf.cpp|platform::PrintJob job(MatrixPrintProfile(windowTitle()));"_s,
     u"passeio: TfrmDARF"_s},
    {u"fiscal/inventorybook/tfrmrelinventariofiscal.cpp|platform::PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relação de Inventário\")));"_s,
     u"passeio: TfrmRelInventarioFiscal"_s},
    {u"fiscal/inventorybook/tfrmrelinventariofiscal.cpp|rv.preview(this);"_s,
     u"tst_livroinventario::livroComCadastrosNaLarguraCheia: the current stock, drawn"_s},
    {u"fiscal/invoices/tfrmemissaonotanegociar.cpp|platform::PrintJob job(profile);"_s,
     u"tst_cadastroscheios::documentosComCadastrosCheios: opened on a returned entry"_s},
    {u"fiscal/invoices/tfrmgeradornfservico.cpp|platform::PrintJob job(layout->profile(u\"Impressao de Nota de Servico\"_s));"_s,
     u"tst_notaservico::printedFormLarguraCheia: a service invoice typed first"_s},
    {u"fiscal/invoices/tfrmnotafiscal.cpp|platform::PrintJob job(layout->profile(u\"Impressao de Notas Fiscais\"_s));"_s,
     u"passeio: TfrmNotaFiscal"_s},
    {u"registers/accounts/tfrmcadastrocontagerencial.cpp|platform::PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relação de Contas Gerenciais\")));"_s,
     u"passeio: TfrmCadastroContaGerencial"_s},
    {u"registers/accounts/tfrmcadcontacontabil.cpp|platform::PrintJob job(MatrixPrintProfile(QStringLiteral(\"Plano de Contas\")));"_s,
     u"passeio: TfrmCadContaContabil"_s},
    {u"registers/customers/tfrmcadastroclientes.cpp|platform::PrintJob job(profile);"_s,
     u"passeio: TfrmCadastroClientes"_s},
    {u"registers/customers/tfrmfichadecliente.cpp|platform::PrintJob job(profile);"_s,
     u"passeio: TfrmFichaDeCliente"_s},
    {u"registers/products/offerprint.cpp|PrintJob job(profile);"_s,
     u"passeio: TfrmCustos"_s},
    {u"registers/products/productlistprint.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relação de Produtos\")));"_s,
     u"passeio: TfrmCadastroProdutos"_s},
    {u"registers/tfrmcadastrodefuncionarios.cpp|report.preview(this);"_s,
     u"passeio: TfrmCadastroDeFuncionarios"_s},
    {u"reports/customers/tfrmanalisedepositivacaoclientes.cpp|PrintJob job(MatrixPrintProfile(u\"Análise de Positivação de Clientes\"_s));"_s,
     u"passeio: TfrmAnaliseDePositivacaoClientes"_s},
    {u"reports/customers/tfrmpositivacao.cpp|PrintJob job(MatrixPrintProfile(u\"Positivação de Clientes\"_s));"_s,
     u"passeio: TfrmPositivacao"_s},
    {u"reports/customers/tfrmrelacaoaniversariantes.cpp|rv.preview(this);"_s,
     u"passeio: TfrmRelacaoAniversariantes"_s},
    {u"reports/customers/tfrmrelacaoclienteporramo.cpp|PrintJob job(MatrixPrintProfile(u\"Relação de Cliente por Ramo de Atividade\"_s));"_s,
     u"passeio: TfrmRelacaoClientePorRamo"_s},
    {u"reports/customers/tfrmrelatorioclientessemmovimentacao.cpp|rv.preview(this);"_s,
     u"passeio: TfrmRelatorioClientesSemMovimentacao"_s},
    {u"reports/customers/tfrmrelclivendedor.cpp|PrintJob job(MatrixPrintProfile(u\"Relação de Clientes por Vendedor\"_s));"_s,
     u"passeio: TfrmRelCliVendedor"_s},
    {u"reports/customers/tfrmrelprodutosconsumidos.cpp|PrintJob job(MatrixPrintProfile(u\"Relação de Consumo de Produtos\"_s));"_s,
     u"passeio: TfrmRelProdutosConsumidos"_s},
    {u"reports/finance/tfrmanalisedespesas.cpp|PrintJob job(MatrixPrintProfile(title));"_s,
     u"passeio: TfrmAnaliseDespesas"_s},
    {u"reports/finance/tfrmcaixasimples.cpp|PrintJob job(MatrixPrintProfile(u\"Caixa Simples\"_s));"_s,
     u"passeio: TfrmCaixaSimples"_s},
    {u"reports/finance/tfrmextratoconta.cpp|PrintJob job(MatrixPrintProfile(title));"_s,
     u"passeio: TfrmExtratoConta"_s},
    {u"reports/finance/tfrmextratocontasgerenciais.cpp|PrintJob job(MatrixPrintProfile(u\"Extrato de Contas Gerenciais\"_s));"_s,
     u"passeio: TfrmExtratoContasGerenciais"_s},
    {u"reports/finance/tfrmmovcaixa.cpp|PrintJob job(MatrixPrintProfile(u\"Movimento do Caixa\"_s));"_s,
     u"passeio: TfrmMovCaixa"_s},
    {u"reports/finance/tfrmmovperiodo.cpp|PrintJob job(MatrixPrintProfile(u\"Movimentação do Período\"_s));"_s,
     u"passeio: TfrmMovPeriodo"_s},
    {u"reports/finance/tfrmrelacaocontaspagas.cpp|rv.preview(this);"_s,
     u"passeio: TfrmRelacaoContasPagas"_s},
    {u"reports/finance/tfrmrelacaocontaspagas.cpp|rv.preview(this); (2)"_s,
     u"passeio: TfrmRelacaoContasAPagar"_s},
    {u"reports/finance/tfrmresultadoempresa.cpp|chartReport(despesas ? u\"Despesas\"_s : u\"Receitas\"_s).preview(this);"_s,
     u"passeio: TfrmResultadoEmpresa"_s},
    {u"reports/finance/tfrmresultadoempresa.cpp|PrintJob job(MatrixPrintProfile(despesas ? u\"Despesas\"_s : u\"Receitas\"_s));"_s,
     u"tst_despesasresultado::resultListingsLarguraCheia: the listing chosen over the chart"_s},
    {u"reports/invoices/tfrmanaliseentradassaidas.cpp|PrintJob job(MatrixPrintProfile(u\"Análise de Entradas e Saídas\"_s));"_s,
     u"passeio: TfrmAnaliseEntradasSaidas"_s},
    {u"reports/invoices/tfrmrelnfsaidas.cpp|PrintJob job(MatrixPrintProfile(u\"Relação de Notas de Saídas\"_s));"_s,
     u"passeio: TfrmRelNFSaidas"_s},
    {u"reports/products/tfrmanaliseliberacaopreco.cpp|rv.preview(this);"_s,
     u"passeio: TfrmAnaliseLiberacaoPreco"_s},
    {u"reports/products/tfrmprodutossemvenda.cpp|rv.preview(this);"_s,
     u"passeio: TfrmProdutosSemVenda"_s},
    {u"reports/products/tfrmrelacaoprecos.cpp|rv.preview(this);"_s,
     u"tst_listasprodutos::listingsLarguraCheia: the table without sections chosen"_s},
    {u"reports/products/tfrmrelacaoprecos.cpp|PrintJob job(MatrixPrintProfile(u\"Tabela de Preços\"_s));"_s,
     u"passeio: TfrmRelacaoPrecos"_s},
    {u"reports/products/tfrmrelfornecedor.cpp|rv.preview(this);"_s,
     u"passeio: TfrmRelFornecedor"_s},
    {u"reports/products/tfrmrelprodfornecedor.cpp|rv.preview(this);"_s,
     u"passeio: TfrmRelProdFornecedor"_s},
    {u"reports/receivables/chequebatchreport.cpp|PrintJob job(MatrixPrintProfile(m_kind.printTitle));"_s,
     u"passeio: TfrmRelCustodia"_s},
    {u"reports/receivables/tfrmanalisecontasrecebervendedor.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Análise de Contas Receber por Vendedor\")));"_s,
     u"passeio: TfrmAnaliseContasReceberVendedor"_s},
    {u"reports/receivables/tfrmdevolucaocheques.cpp|PrintJob job(MatrixPrintProfile(windowTitle()));"_s,
     u"passeio: TfrmDevolucaoCheques"_s},
    {u"reports/receivables/tfrmespeciepagamento.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relação de Contas Receber por Espécie de Pagamento\")));"_s,
     u"passeio: TfrmEspeciePagamento"_s},
    {u"reports/receivables/tfrmrelacaoinadimplencia.cpp|report.preview(this);"_s,
     u"passeio: TfrmRelacaoInadimplencia"_s},
    {u"reports/receivables/tfrmrelacaorecebimentocaixa.cpp|receivables::cashReceiptsByTitle(rows, competence(), dayTotal()).preview(this);"_s,
     u"passeio: TfrmRelacaoRecebimentoCaixa"_s},
    {u"reports/receivables/tfrmrelacaorecebimentocaixa.cpp|receivables::cashReceiptsBySpecies(rows, competence(), dayTotal()).preview(this);"_s,
     u"passeio: TfrmRelacaoRecebimentoCaixa"_s},
    {u"reports/receivables/tfrmrelchpagamento.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relação de Cheques de Pagamento de Fornecedor\")));"_s,
     u"passeio: TfrmRelCHPagamento"_s},
    {u"reports/receivables/tfrmtitulosliquidadosperiodo.cpp|PrintJob job(MatrixPrintProfile(windowTitle()));"_s,
     u"passeio: TfrmTitulosLiquidadosPeriodo"_s},
    {u"reports/sales/salessharewindow.cpp|rv.preview(this);"_s,
     u"passeio: TfrmAnaliseVendaPorCidade"_s},
    {u"reports/sales/tfrmabcclientes.cpp|rv.preview(this);"_s,
     u"passeio: TfrmABCClientes"_s},
    {u"reports/sales/tfrmabcprodutos.cpp|rv.preview(this);"_s,
     u"passeio: TfrmABCProdutos"_s},
    {u"reports/sales/tfrmanaliseprazo.cpp|rv.preview(this);"_s,
     u"passeio: TfrmAnalisePrazo"_s},
    {u"reports/sales/tfrmrelacaocomissao.cpp|rv.preview(this);"_s,
     u"passeio: TfrmRelacaoComissao"_s},
    {u"reports/sales/tfrmrelacaovendas.cpp|rv.preview(this);"_s,
     u"passeio: TfrmRelacaoVendas"_s},
    {u"reports/sales/tfrmrelatoriovendastipopagamento.cpp|rv.preview(this);"_s,
     u"passeio: TfrmRelatorioVendasTipoPagamento"_s},
    {u"reports/sales/tfrmvendasvendedor.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Análise de Vendas por Vendedor\")));"_s,
     u"passeio: TfrmVendasVendedor"_s},
    {u"reports/sales/tfrmvendasvendedor.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relação de Pedidos\")));"_s,
     u"passeio: TfrmVendasVendedor"_s},
    {u"reports/stock/tfrmrelatorioreabastecimento.cpp|PrintJob job(MatrixPrintProfile(windowTitle()));"_s,
     u"passeio: TfrmRelatorioReabastecimento"_s},
    {u"reports/stock/tfrmrelestoque.cpp|rv.preview(this);"_s,
     u"passeio: TfrmRelEstoque"_s},
    {u"reports/stock/tfrmrelfabricacao.cpp|PrintJob job(MatrixPrintProfile(u\"Relatório de Fabricação\"_s));"_s,
     u"passeio: TfrmRelFabricacao"_s},
    {u"reports/stock/tfrmrelretavarias.cpp|PrintJob job(MatrixPrintProfile(u\"Retirada Avulsa de Avarias\"_s));"_s,
     u"passeio: TfrmRelRetAvarias"_s},
    {u"sales/commission/commissionprint.cpp|PrintJob job(MatrixPrintProfile(title));"_s,
     u"passeio: TfrmBaixaComissaoQuitacao"_s},
    {u"sales/commission/commissionprint.cpp|PrintJob job(profile);"_s,
     u"passeio: TfrmBaixaComissaoQuitacao"_s},
    {u"sales/commission/commissionprint.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Detalhamento da Comissão\")));"_s,
     u"passeio: TfrmDetalhamentoComissao"_s},
    {u"sales/delivery/deliverylist.cpp|PrintJob job(MatrixPrintProfile(windowTitle()));"_s,
     u"passeio: TfrmRelControlePedido"_s},
    {u"sales/entry/tfrmvendadeprodutos.cpp|orderReport(data).preview(this);"_s,
     u"tst_impressosvendaprodutos::cupomERelatorioNaLarguraCheia: printed by an order's Save"_s},
    {u"sales/entry/tfrmvendadeprodutos.cpp|platform::PrintJob job(couponProfile(data));"_s,
     u"tst_impressosvendaprodutos::cupomERelatorioNaLarguraCheia: printed by an order's Save"_s},
    {u"sales/entry/tfrmvendadeprodutos.cpp|platform::PrintJob job(halfPageProfile());"_s,
     u"tst_impressosvendaprodutos::meiaFolhaComCadastrosNaLarguraCheia"_s},
    {u"sales/entry/tfrmvendasnq.cpp|platform::PrintJob job(MatrixPrintProfile(QStringLiteral(\"Vendas\")));"_s,
     u"tst_cadastroscheios::documentosComCadastrosCheios: printed by an order's Save"_s},
    {u"sales/labels/tfrmetiquetagra.cpp|platform::PrintJob job(MatrixPrintProfile(windowTitle()));"_s,
     u"passeio: TfrmEtiquetaGra"_s},
    {u"sales/labels/tfrmetiquetapeq.cpp|platform::PrintJob job(MatrixPrintProfile(windowTitle()));"_s,
     u"passeio: TfrmEtiquetaPeq"_s},
    {u"sales/loads/loadprints.cpp|rv.preview(parent);"_s,
     u"passeio: TfrmImpPedidosPorLote"_s},
    {u"sales/loads/loadprints.cpp|rv.preview(parent); (2)"_s,
     u"passeio: TfrmImpPedidosPorLote"_s},
    {u"sales/loads/loadprints.cpp|PrintJob job(MatrixPrintProfile(u\"Relação de Produtos por Carregamento\"_s));"_s,
     u"passeio: TfrmImpPedidosPorLote"_s},
    {u"sales/loads/loadprints.cpp|PrintJob job(MatrixPrintProfile(u\"Relação de Itens por Carregamento\"_s));"_s,
     u"passeio: TfrmLancProdCarregamento"_s},
    {u"sales/loads/loadprints.cpp|PrintJob job(MatrixPrintProfile(u\"Relação de Devolução por Carregamento\"_s));"_s,
     u"passeio: TfrmRelDevolucao"_s},
    {u"sales/orders/tfrmconsultapedidos.cpp|platform::PrintJob job(orderDocumentProfile(document));"_s,
     u"passeio: TfrmConsultaPedidos"_s},
    {u"sales/orders/tfrmconsultapedidos.cpp|platform::PrintJob job(photoQuoteProfile());"_s,
     u"passeio: TfrmConsultaPedidos"_s},
    {u"sales/orders/tfrmconsultapedidos.cpp|photoSaleReport(lines).preview(this);"_s,
     u"passeio: TfrmConsultaPedidos"_s},
    {u"sales/orders/tfrmconsultapedidos.cpp|platform::PrintJob job(markUpProfile());"_s,
     u"tst_fotospedidos::orcamentoComMarkUpLarguraCheia: the mark-up typed into its question"_s},
    {u"sales/orders/tfrmconsultapedidos.cpp|platform::PrintJob job(showcaseProfile());"_s,
     u"passeio: TfrmConsultaPedidos"_s},
    {u"sales/orders/tfrmconsultapedidos.cpp|platform::PrintJob job(orderListProfile());"_s,
     u"passeio: TfrmConsultaPedidos"_s},
    {u"sales/orders/tfrmconsultapedidos.cpp|platform::PrintJob job(profile);"_s,
     u"tst_impressaopedidos::impressosDaListaNaLarguraCheia: the coupon and the service form, which no command of the window runs"_s},
    {u"sales/orders/tfrmconsultapedidos.cpp|orderMirrorReport(data).preview(this);"_s,
     u"tst_impressaopedidos::impressosDaListaNaLarguraCheia: the order's mirror, which no command of the window runs"_s},
    {u"sales/returns/warrantyreturnprint.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relação de Troca\")));"_s,
     u"passeio: TfrmRelDevGrarantia"_s},
    {u"sales/warranty/warrantyprint.cpp|PrintJob job(MatrixPrintProfile(title));"_s,
     u"passeio: TfrmRelRenovacaoGarantia"_s},
    {u"services/commissions/commissionprints.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Recibo de Comissão\")));"_s,
     u"passeio: TfrmAcertoComissao"_s},
    {u"services/commissions/commissionprints.cpp|PrintJob job(profile);"_s,
     u"passeio: TfrmRelConfComissao"_s},
    {u"services/commissions/tfrmformulariocomissao.cpp|rv.preview(this);"_s,
     u"passeio: TfrmFormularioComissao"_s},
    {u"services/employeeorders/employeeorders.cpp|PrintJob job(profile);"_s,
     u"passeio: TfrmRelPedFunc"_s},
    {u"services/employeeorders/employeeorders.cpp|PrintJob job(MatrixPrintProfile(u\"Relação de Pedidos\"_s));"_s,
     u"passeio: TfrmRelPedFunc"_s},
    {u"services/quotes/tfrmorcamentonq.cpp|platform::PrintJob job(MatrixPrintProfile(QStringLiteral(\"Orçamento\")));"_s,
     u"tst_orcamentoimpresso::orcamentoNaLarguraCheia: printed by a quote's Save"_s},
    {u"services/scheduling/tfrmagendamento.cpp|PrintJob job(MatrixPrintProfile(u\"Relação dos Agendamentos\"_s));"_s,
     u"passeio: TfrmAgendamento"_s},
    {u"services/serviceorders/tfrmservicosnq.cpp|platform::PrintJob job(MatrixPrintProfile(QStringLiteral(\"Servicos\")));"_s,
     u"tst_cadastroscheios::documentosComCadastrosCheios: printed by a service order's Save"_s},
    {u"stock/extract/tfrmextratoprod.cpp|platform::PrintJob job(profile);"_s,
     u"passeio: TfrmExtratoProd"_s},
    {u"stock/extract/tfrmrelacaoconferenciaestoque.cpp|rv.preview(this);"_s,
     u"passeio: TfrmRelacaoConferenciaEstoque"_s},
    {u"stock/inventory/countdifferences.cpp|platform::PrintJob job(profile);"_s,
     u"passeio: TfrmRelacaoContagemInventario"_s},
    {u"stock/inventory/tfrmrelinventario.cpp|rv.preview(this);"_s,
     u"passeio: TfrmRelInventario"_s},
    {u"stock/production/lotmaterialswindow.cpp|platform::PrintJob job(MatrixPrintProfile(windowTitle()));"_s,
     u"passeio: TfrmRelItensMateria"_s},
    {u"stock/production/materialswindow.cpp|platform::PrintJob job(MatrixPrintProfile(windowTitle()));"_s,
     u"tst_fichaproducao::materialPrintsLarguraCheia: a production sheet typed first"_s},
    {u"stock/production/materialswindow.cpp|platform::PrintJob job(MatrixPrintProfile(windowTitle())); (2)"_s,
     u"tst_fichaproducao::materialPrintsLarguraCheia: a production sheet typed first"_s},
    {u"stock/production/materialswindow.cpp|platform::PrintJob job(MatrixPrintProfile(windowTitle())); (3)"_s,
     u"tst_fichaproducao::materialPrintsLarguraCheia: a production sheet typed first"_s},
    {u"stock/purchases/tfrmpedidocompra.cpp|platform::PrintJob job(MatrixPrintProfile(windowTitle()));"_s,
     u"passeio: TfrmPedidoCompra"_s},
    {u"stock/receipt/tfrmrelentradamercadorias.cpp|report.preview(this);"_s,
     u"passeio: TfrmRelEntradaMercadorias"_s},
    {u"stock/receipt/tfrmrelentradamercadorias.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relação de Notas Fiscais de Entrada\")));"_s,
     u"tst_relentradamercadorias::notasNaLarguraCheia: the invoices' listing in character mode chosen"_s},
    {u"stock/receipt/tfrmrelentradamercadorias.cpp|report.preview(this); (2)"_s,
     u"passeio: TfrmRelEntradaMercadorias"_s},
    {u"stock/receipt/tfrmrelentradamercadorias.cpp|PrintJob job(MatrixPrintProfile(QStringLiteral(\"Relação de Notas Fiscais de Entrada\"))); (2)"_s,
     u"passeio: TfrmRelEntradaMercadorias"_s},
};

// The functions of a test's source that reach fillToFullWidth: calling it,
// or calling a function of the file that does.
QSet<QString> fillingFunctions(const QString &source)
{
    // A function's definition starts a line: its name before its
    // parameters, its body in braces.
    static const QRegularExpression definition(
        u"^(?:[\\w:<>&*]+\\s+)*(?:\\w+::)?(\\w+)\\s*\\([^;{}]*\\)\\s*(?:const\\s*)?\\{"_s,
        QRegularExpression::MultilineOption);
    QHash<QString, QString> bodies;
    for (auto it = definition.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        qsizetype at = m.capturedEnd() - 1;
        int depth = 0;
        const qsizetype from = at;
        for (; at < source.size(); ++at) {
            if (source.at(at) == u'{')
                ++depth;
            else if (source.at(at) == u'}' && --depth == 0)
                break;
        }
        bodies[m.captured(1)] += source.mid(from, at - from + 1);
    }
    QSet<QString> filling;
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = bodies.cbegin(); it != bodies.cend(); ++it) {
            if (filling.contains(it.key()))
                continue;
            bool fills = it.value().contains(u"fillToFullWidth("_s);
            for (const QString &name : std::as_const(filling))
                fills = fills || it.value().contains(QRegularExpression(u"\\b"_s + name + u"\\s*\\("_s));
            if (fills) {
                filling.insert(it.key());
                grew = true;
            }
        }
    }
    return filling;
}

// Whether a test a way names ("tst_...::function") prints at full width: the
// function named fills the registers (fillToFullWidth, itself or through a
// function of its file), or its test does before every function
// (initTestCase, init). A way that names no function, or a file that fills
// them in some other function, is no such test.
bool printsAtFullWidth(const QString &way)
{
    static const QRegularExpression named(u"\\b(tst_\\w+)::(\\w+)"_s);
    for (auto it = named.globalMatch(way); it.hasNext();) {
        const QRegularExpressionMatch test = it.next();
        const QString function = test.captured(2);
        QDirIterator files(sourceRoot() + u"/tests"_s, {test.captured(1) + u".cpp"_s}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString source = QString::fromUtf8(file.readAll());
            if (!source.contains(QRegularExpression(u"::"_s + function + u"\\s*\\(\\s*\\)"_s)))
                continue;
            const QSet<QString> filling = fillingFunctions(source);
            if (filling.contains(function) || filling.contains(u"initTestCase"_s) || filling.contains(u"init"_s))
                return true;
        }
    }
    return false;
}

} // namespace

class TestImpressoesCheias : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyPrintoutOnFullRegisters();

private:
    void seedListingRows();
    void seedDocumentRows();
    void seedBodyRows();
    void seedSecondRows();
    void seedSecondRowsOfShopListings();
    void seedSecondMoneyAndSalesRows();
    void seedOrdinaryLongData();
};

void TestImpressoesCheias::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    seedRowsToEdit();
    // The registers: people, companies, products and their classes, species,
    // banks and accounts.
    // A booklet's title, one typed by hand to be opened for its slip and
    // receipt, and an employee's order, for the printouts of their windows.
    tests::exec(u"insert into cadmoeda (codmoeda, moeda, tipo) values (90, 'CARNÊ', 'CN')"_s);
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, avulso, dtfaturamento, "
                "dtvencimento, historico) values (900, 0, '1', 2, 150, 5, 'S', '2026-03-16', '2026-04-16', "
                "rpad('MENSALIDADE ', 100, 'W')), (901, 0, '1', 2, 150, 90, 'N', '2026-03-16', '2026-04-16', "
                "null)"_s);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtvenc, dtfatura, vlliquido, codfuncdeb) "
                "values (950, 0, '2026-03-16', '2026-04-05', '2026-03-16', 45, 1)"_s);
    tests::exec(u"insert into pedidoitens (numped, codfuncdeb, codprod, qt, punit, vlliq) values (950, 1, 1, 1, 45, 45)"_s);
    seedListingRows();
    seedDocumentRows();
    seedSecondRowsOfShopListings();
    seedBodyRows();
    seedSecondRows();
    seedSecondMoneyAndSalesRows();
    seedOrdinaryLongData();
    // The codes of the plan of accounts join the management accounts to their
    // accounting levels, which are not filled: they stay as they are.
    tests::fillToFullWidth(kFilledRegisters, {u"foto"_s, u"logotipo"_s, u"CodContaN4"_s});
    // The documents' texts the printouts read besides, at their full width:
    // histories, observations and messages, an empty one too; instalments
    // as written (an empty one stays so: compared as a number it would read
    // as an order's pending instalment 0).
    tests::fillTextsToFullWidth(
        QRegularExpression(u"^(historico|obs\\d*|observac\\w*|mensagem|motivo)$"_s,
                           QRegularExpression::CaseInsensitiveOption),
        true);
    tests::fillTextsToFullWidth(QRegularExpression(u"^parcela$"_s, QRegularExpression::CaseInsensitiveOption), false);
}

// What the listings print their bodies from, beyond the demo company's
// registers: each listing of the walk needs rows of its own kind in the
// period its window opens on (the month up to today), with texts of their
// columns' full width and figures of the largest a shop meets.
void TestImpressoesCheias::seedListingRows()
{
    const QString w20 = u"ADMINISTRADORWWWWWWW"_s;
    // Salespeople with customers, products with a warranty and a minimum stock
    // above what is on the shelf.
    tests::exec(u"update cadcliente set CodFunc = 2 where codcli > 1"_s);
    tests::exec(u"update cadprod set DiasGarantia = 9, estoqueminimo = 999999, foradelinha = 'N' "
                "where revenda = 'S'"_s);
    // An order billed at the start of the month with a warranty line falling
    // due within it; on the current load, with its goods.
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, tipopedido, status, faturado, "
                "Estatistica, vltotal, vldesconto, vlliquido, codfunc, lote) values (960, 2, '2026-03-02', "
                "'2026-03-02', 'V', 'F', 'S', 'S', 9999999.99, 0, 9999999.99, 2, 1)"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, codcli, dtpedido, qt, punit, ptabela, vlbruto, "
                "vldesc, vlliq, dtprevtroca, lote) values (960, 1, 2, '2026-03-02', 99999, 99999.99, 99999.99, "
                "9999999.99, 0, 9999999.99, '2026-03-11', 1), (960, 101, 2, '2026-03-02', 1, 36.88, 36.88, "
                "36.88, 0, 36.88, '2026-03-11', 1)"_s);
    tests::exec(u"insert into loteitens (CodLote, CodProd, Qtde, Preco, Data, Hora, CodUsuario, Usuario) "
                "values (1, 1, 99999, 99.99, '2026-03-16', '10:00', 1, ?)"_s,
                {w20});
    CodLoteAtual = u"1"_s;
    NomeLoteAtual = u"ROTA DO LITORAL OESTE"_s;
    CodFuncLoteAtual = u"3"_s;
    // Labels staged at this workstation, large and small.
    tests::exec(u"insert into etiquetas (referencia, codprod, codfabricante, prunit, estacao) values "
                "('AN0003', 1, 'G', 2, ?), ('AN0001', 101, '10', 1, ?)"_s,
                {labels::workstation(), labels::workstation()});
    // Payables of the month, paid and open, of a supplier and an employee,
    // each booked to an account; one paid by cheque.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codfunc, codconta, dtlancamento, dtvencimento, "
                "dtpagamento, valor, vlpago, quitado, moeda, codbanco, codcaixa, Duplicata, historico, Usuario, "
                "nomeusur) values "
                "(910, 1, null, 4, '2026-03-02', '2026-03-10', '2026-03-10', 9999999.99, 9999999.99, 'S', '1', "
                "1, 1, rpad('NF 123', 20, 'W'), rpad('ALUGUEL DA LOJA ', 500, 'W'), ?, ?), "
                "(911, null, 2, 6, '2026-03-02', '2026-03-05', '2026-03-05', 99999.99, 99999.99, 'S', '1', "
                "1, 1, rpad('FOLHA', 20, 'W'), rpad('ADIANTAMENTO ', 500, 'W'), ?, ?), "
                "(912, 2, null, 5, '2026-03-02', '2026-03-12', null, 9999999.99, 0, 'N', '1', "
                "null, null, rpad('NF 456', 20, 'W'), rpad('ENERGIA ', 500, 'W'), ?, ?), "
                "(913, null, 2, 6, '2026-03-02', '2026-03-14', null, 99999.99, 0, 'N', '1', "
                "null, null, rpad('VALE', 20, 'W'), rpad('SALARIO ', 500, 'W'), ?, ?), "
                "(914, 1, null, 3, '2026-03-02', '2026-03-09', '2026-03-09', 9999999.99, 9999999.99, 'S', '2', "
                "1, 1, rpad('NF 789', 20, 'W'), rpad('COMPRA DE MERCADORIAS ', 500, 'W'), ?, ?)"_s,
                {w20, w20, w20, w20, w20, w20, w20, w20, w20, w20});
    // A cheque received from a customer, paid to the supplier above; another
    // returned by the bank; titles of a salesperson settled this month, with
    // their commission. The cheques are of the widest bank number.
    tests::registered(tests::Register::Bank, {99999});
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, moedaorig, avulso, "
                "dtfaturamento, dtvencimento, dtquitacao, numcheque, numbanco, StatusCH, DtDevolucao, "
                "UsuarioDevolucao, CodVendedor, VLCOMISSAO, PERCCOMISS) values "
                "(910, 960, '1', 2, 9999999.99, 2, '2', 'N', '2026-03-02', '2026-03-09', '2026-03-09', "
                "'999999999999999', '99999', 'RM', null, null, 2, 999999.99, 10), "
                "(911, 960, '2', 2, 9999999.99, 2, '2', 'N', '2026-03-02', '2026-03-10', null, "
                "'999999999999998', '99999', 'CD1', '2026-03-12', ?, 2, 0, 0), "
                "(912, 960, '3', 2, 9999999.99, 5, '5', 'N', '2026-03-02', '2026-03-12', '2026-03-12', "
                "null, null, null, null, null, 2, 999999.99, 10)"_s,
                {w20});
    tests::exec(u"insert into pagtitulo (codrec, valor, numcheque, numbanco, codusuario, usuario, dtlancamento, "
                "hrlancamento, coddebito) values (910, 9999999.99, '999999999999999', '99999', 1, ?, "
                "'2026-03-09', '10:00', 914)"_s,
                {w20});
    // Today's money, for the windows that open on today: a receipt in cash
    // and a payable paid from the cash box, and a movement of the box.
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, moedaorig, avulso, "
                "dtfaturamento, dtvencimento, dtquitacao, codbanco, codcaixa, historico, CodVendedor, VLCOMISSAO, "
                "PERCCOMISS) values (913, 960, '4', 2, 9999999.99, 1, '1', 'N', '2026-03-16', '2026-03-16', "
                "'2026-03-16', 1, 1, rpad('RECEBIMENTO ', 100, 'W'), 2, 999999.99, 10)"_s);
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codconta, dtlancamento, dtvencimento, dtpagamento, "
                "valor, vlpago, quitado, moeda, codbanco, codcaixa, Duplicata, historico, Usuario, nomeusur) values "
                "(915, 1, 4, '2026-03-16', '2026-03-16', '2026-03-16', 9999999.99, 9999999.99, 'S', '1', 1, 1, "
                "rpad('NF 999', 20, 'W'), rpad('ALUGUEL DO DEPOSITO ', 500, 'W'), ?, ?)"_s,
                {w20, w20});
    tests::exec(u"insert into MovCaixa (DtMov, HrMov, Valor, CodConta, CodBanco, DebCred, CodUsuario, Usuario, "
                "Historico) values ('2026-03-16', '10:00', 9999999.99, 12, 1, 'D', 1, ?, "
                "rpad('TRANSFERENCIA AO BANCO ', 200, 'W')), ('2026-03-16', '10:00', 9999999.99, 12, 2, 'C', 1, ?, "
                "rpad('TRANSFERENCIA DO CAIXA ', 200, 'W'))"_s,
                {w20, w20});
    // An employee's voucher, open, and the lines of the bank's statement.
    tests::exec(u"insert into vale (codvale, codfunc, dtvale, dtvenc, valor, historico, codconta, quitado, codusur, "
                "nomeusur) values (910, 2, '2026-03-05', '2026-03-20', 99999.99, rpad('ADIANTAMENTO ', 1000, 'W'), "
                "6, 'N', 1, ?)"_s,
                {w20});
    tests::exec(u"insert into extratobancario (CodBanco, DtMov, Historico, Valor, Tipo, CodUsuario, Usuario, "
                "DtLancamento, HrLancamento) values (2, '2026-03-10', rpad('TARIFA ', 200, 'W'), 9999999.99, 'D', "
                "1, ?, '2026-03-10', '10:00'), (2, '2026-03-11', rpad('DEPOSITO ', 200, 'W'), 9999999.99, 'C', "
                "1, ?, '2026-03-11', '10:00')"_s,
                {w20, w20});
}

// The documents the walk prints beyond the listings' rows, typed at length
// as a clerk may type them: the current load's order with an observation of
// many lines, today's appointment, a payslip of the month of every earning
// and deduction, a purchase order, a count under way, a warranty return, a
// service order's commission owed, a title of the day's closed cash and a
// product long without a sale.
void TestImpressoesCheias::seedDocumentRows()
{
    tests::exec(u"update pedido set obs1 = repeat('ENTREGAR PELA MANHA NO BALCAO DA LOJA ', 16) where numped = 960"_s);
    tests::exec(u"insert into cadagenda (codcli, CodFunc, dtagendamento, dtservico, hrservico, servico) values "
                "(2, 2, '2026-03-16', '2026-03-16', '09:00', repeat('LIMPEZA E POLIMENTO DE JOIAS ', 34))"_s);
    tests::exec(u"insert into contaspagar (coddebito, codfunc, codconta, dtlancamento, dtvencimento, tipo, Olerite, "
                "SalBase, SalFamilia, Premio, VlComissao, INSS, Vales, FGTS, vlpago) values (920, 2, 6, "
                "'2026-03-01', '2026-03-05', 'O', 'S', 99999.99, 9999.99, 9999.99, 99999.99, 9999.99, 99999.99, "
                "9999.99, 99999.99)"_s);
    // A purchase order of the largest figures and a long observation; a
    // count of the shelf under way; a warranty return of the month.
    tests::exec(u"insert into pedidocompra (NumPed, CodFornec, DtPedido, Valor, obs) values (910, 1, '2026-03-10', "
                "9999999.99, repeat('ENTREGAR ATE SEXTA NO DEPOSITO ', 10))"_s);
    tests::exec(u"insert into pedidocompraitens (NumPed, codprod, qtde, und, vlunit, desconto, vlliq, vltotal) values "
                "(910, 1, 9999, 'UN', 99999.99, 0, 99999.99, 999899900.01)"_s);
    const auto &counts = inventory::physicalCounts();
    inventory::addLine(counts, inventory::openCount(counts, QDate(2026, 3, 16)), 1, 98765.432, 2);
    tests::exec(u"insert into troca (CodTroca, DtTroca, HrTroca, CodUsur, Usuario) values "
                "(910, '2026-03-10', '10:00:00', 1, 'ADMINISTRADORWWWWWWW')"_s);
    tests::exec(u"insert into trocaitens (CodTroca, NumPed, CodItem, Qtde, PrVenda, CodProd, UND) select 910, numped, "
                "coditem, 99999, punit, codprod, 'UN' from pedidoitens where numped = 960 and codprod = 1"_s);
    // A service order confirmed, its salesperson's commission still owed.
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, tipopedido, situacao, vlliquido, vlcomissao, codfunc, "
                "Estatistica) values (961, 2, '2026-03-05', 'S', 'C', 9999999.99, 999999.99, 2, 'S')"_s);
    // The ring last sold two months ago, for the products without sales.
    tests::exec(u"update cadprod set dtultvenda = '2026-01-10' where codprod = 1"_s);
    // An installment billed today and taken in by the day's closing.
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, moedaorig, avulso, "
                "dtfaturamento, dtvencimento, cxencerrado) values (921, 0, '1', 2, 9999999.99, 1, '1', 'S', "
                "'2026-03-16', '2026-03-16', '2026-03-16')"_s);
}

// A second row of the commission, label, photo, inventory and production
// listings, of the kind each window's own writer makes: the other salesperson
// with a title settled this month; a third large label; two lines more on the
// order the orders list opens on (its photo pages hold two and three a row);
// a second accessory in stock; the load's other ring made of an unfinished
// piece of its own raw material (before the load's production order is
// generated from the bills).
void TestImpressoesCheias::seedSecondRowsOfShopListings()
{
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, moedaorig, avulso, "
                "dtfaturamento, dtvencimento, dtquitacao, CodVendedor, VLCOMISSAO, PERCCOMISS) values "
                "(970, 0, '1', 3, 150, 5, '5', 'S', '2026-03-04', '2026-03-13', '2026-03-13', 3, 15, 10)"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, codcli, dtpedido, qt, punit, ptabela, vlbruto, vldesc, "
                "vlliq, codfunc, vlcomissao) values "
                "(700, 102, 2, '2026-03-16', 1, 36.88, 36.88, 36.88, 0, 36.88, null, 0), "
                "(700, 2, 2, '2026-03-16', 1, 29.9, 29.9, 29.9, 0, 29.9, null, 0)"_s);
    tests::exec(u"insert into etiquetas (referencia, codprod, codfabricante, prunit, estacao) values "
                "('AN0001', 101, 'G', 1, ?)"_s,
                {labels::workstation()});
    tests::exec(u"insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, und, revenda, "
                "materiaprima, qtestoque, quota, punit, excluido, foradelinha) values (112, 'AC0002', "
                "'TARRAXA DE SILICONE', 902, 2, 'UND', 'S', 'N', 50, 50, 2.5, 'N', 'N')"_s);
    QCOMPARE(production::addBillLine(production::Level::Finished, production::Model::New, 101, 3, 2),
             production::BillRefusal::None);
    QCOMPARE(production::addBillLine(production::Level::Unfinished, production::Model::New, 3, 112, 4),
             production::BillRefusal::None);
}

// The rows of the listings whose bodies the rows above do not reach: each
// listing's own kind of row, pointing at the registers the walk fills.
void TestImpressoesCheias::seedBodyRows()
{
    const QString w20 = u"ADMINISTRADORWWWWWWW"_s;
    // Customers in a branch of activity, with a birthday and a last visit
    // long ago.
    tests::exec(u"insert into cadramosativ (CodRamo, Ramo) values (1, 'JOALHERIAS E RELOJOARIAS')"_s);
    tests::exec(u"update cadcliente set CodRamo = 1, dtnascimento = '1980-05-20', dtultvisita = '2025-10-01', "
                "dtprimeiroservico = '2024-02-01' where codcli > 1"_s);
    // The cheques received above drawn by an account holder; the first one's
    // holders.
    tests::exec(u"insert into cadcorrentista (codcor, correntista, cpf, cnpj, codcli) values "
                "(910, 'JOSE CORRENTISTA DA SILVA', '111.444.777-35', null, 2)"_s);
    tests::exec(u"update contasreceber set codcor = 910 where codrec in (910, 911)"_s);
    // The titles settled this month booked to the sales account, so the
    // company's result shows its revenue by species.
    tests::exec(u"update contasreceber set codconta = 1 where codrec in (910, 912, 913)"_s);
    tests::exec(u"insert into portador (DtPorte, HrPorte, CodFunc, CodBanco, CodCli, CodFornec, Historico, "
                "CodUsuario, Usuario, CodRec) values "
                "('2026-03-02', '10:00', null, null, 2, null, rpad('Cheque recebido do cliente ', 400, 'W'), 1, ?, 910), "
                "('2026-03-05', '10:00', 2, null, null, null, rpad('Cheque entregue ao funcionario ', 400, 'W'), 1, ?, 910), "
                "('2026-03-09', '10:00', null, null, null, 1, rpad('Cheque pago ao fornecedor ', 400, 'W'), 1, ?, 910)"_s,
                {w20, w20, w20});
    // An own cheque used to pay a supplier.
    tests::registered(tests::Register::Bank, {2});
    tests::exec(u"insert into cadchequeproprio (CodBanco, NumCheque, DtEmissaoTalao, CodUsuario, Usuario, Valor, "
                "DtPagamento, DtEmissaoCheque, CodUsuarioPagamento, UsuarioPagamento, Favorecido, Historico) values "
                "(2, 999999, '2026-01-05', 1, ?, 9999999.99, '2026-03-10', '2026-03-10', 1, ?, "
                "rpad('FOLHEADOS LIMEIRA ', 80, 'W'), rpad('PAGAMENTO DE DUPLICATAS ', 200, 'W'))"_s,
                {w20, w20});
    // Loose receipts of services, one settled and one open.
    tests::exec(u"insert into recibo (codrecibo, dtrecibo, codusuario, usuario, codcliente, desconto, valor, "
                "dtquitacao, cancelado) values (910, '2026-03-03', 1, ?, 2, 0, 9999999.99, '2026-03-04', 'N'), "
                "(911, '2026-03-05', 1, ?, 2, 0, 9999999.99, null, 'N')"_s,
                {w20, w20});
    tests::exec(u"insert into reciboitens (codrecibo, descricao, und, qt, punit, total) values "
                "(910, rpad('CONSERTO DE JOIAS ', 100, 'W'), 'UN', 1, 9999999.99, 9999999.99), "
                "(911, rpad('LIMPEZA DE JOIAS ', 100, 'W'), 'UN', 1, 9999999.99, 9999999.99)"_s);
    // An invoice issued this month, a price released below the table at an
    // order, a title of last month still open, and the supplier's payment by
    // cheque above settled under its own code.
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, tipo, dtemissao, codcli, cfop, vlprod, "
                "vlnota, EntSai, numped) values (910, 999999, '1', 'A', '2026-03-10', 2, '5102', 9999999.99, "
                "9999999.99, 'SAIDA', 960)"_s);
    tests::exec(u"insert into liberacaopreco (codusuario, usuario, hora, data, codprod, pvenda, pliberado, "
                "menorpreco, numped, qtde) values (1, ?, '10:00', '2026-03-02', 1, 99999.99, 89999.99, 95000, "
                "960, 9)"_s,
                {w20});
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, moedaorig, avulso, "
                "dtfaturamento, dtvencimento) values (914, 960, '5', 2, 9999999.99, 5, '5', 'N', '2026-01-10', "
                "'2026-02-10')"_s);
    tests::exec(u"update contaspagar set coddebitobaixa = 914 where coddebito = 914"_s);
    // The salesperson's commission on the billed order's lines; a damaged
    // piece taken out of stock; a sheet of production saved as the production
    // window saves it.
    tests::exec(u"update pedidoitens set codfunc = 2, vlcomissao = 999999.99 where numped = 960"_s);
    tests::exec(u"update cadprod set VlKit = 99999.99 where codprod = 1"_s);
    // The products on offer in every group.
    tests::exec(u"update cadprod set OfertaBruto = 'S', OfertaFolheado = 'S', OfertaKit = 'S', "
                "OfertaAcessorio = 'S', excluido = 'N', foradelinha = 'N'"_s);
    tests::exec(u"insert into extratomp (codmateria, qtde, tipomov, codusur, usuario, motivo, dtmov, hrmov) values "
                "(1, 99999, 'MA', 1, ?, rpad('PECA AMASSADA ', 50, 'W'), '2026-03-05', '10:00')"_s,
                {w20});
    // Cheques of the holder above sent to custody, two on one batch so that
    // a batch printing its first cheque alone is told, and deposited, as the
    // custody and deposit windows save their batches.
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, moedaorig, avulso, "
                "dtfaturamento, dtvencimento, numcheque, numbanco, StatusCH, codcor, Custodiado, TransfFornec) "
                "values (915, 960, '6', 2, 9999999.99, 2, '2', 'N', '2026-03-02', '2026-04-10', "
                "'999999999999997', '99999', 'CP', 910, 'N', 'N'), "
                "(916, 960, '7', 2, 9999999.99, 2, '2', 'N', '2026-03-02', '2026-04-11', "
                "'999999999999996', '99999', 'CP', 910, 'N', 'N'), "
                "(917, 960, '8', 2, 99999.99, 2, '2', 'N', '2026-03-02', '2026-04-13', "
                "'999999999999992', '99999', 'CP', 910, 'N', 'N')"_s);
    const platform::Money largest = platform::Money::fromDouble(9999999.99);
    for (const auto &[kind, cheques, total] :
         {std::tuple{&finance::cheques::Custody, QList<int>{915, 917}, largest + platform::Money::fromDouble(99999.99)},
          std::tuple{&finance::cheques::Deposit, QList<int>{916}, largest}}) {
        const qint64 batch = finance::cheques::openBatch(*kind);
        for (const int codrec : cheques)
            finance::cheques::addToBatch(*kind, batch, codrec);
        finance::cheques::saveBatch(*kind, batch,
                                    {.numBanco = 1, .agencia = u"999999-9"_s, .contaCorrente = u"99999999-9"_s,
                                     .date = QDate(2026, 3, 10)},
                                    finance::HolderLog::forEveryUser(), total);
    }
    // An incoming invoice of the supplier with its line, as the receipt
    // window writes them.
    tests::exec(u"insert into nfentradas (numtransent, codfornec, numnota, serie, dtemissao, dtentrada, cfop, tipo, "
                "codconta, codusurent, usurent, vlitens, vltotalnf, QtItens, obs) values (910, 1, 999999, '1', "
                "'2026-03-02', '2026-03-03', '1102', 'AB', 4, 1, ?, 9999999.99, 9999999.99, 1, "
                "rpad('ENTREGA PARCIAL ', 100, 'W'))"_s,
                {w20.left(15)});
    tests::exec(u"insert into nfentradasitens (numtransent, numnota, codfornec, dtemissao, dtentrada, codprod, und, "
                "qtent, prcompra, vltotalnf, cfop, codusurent, usurent, serie, codconta, MovEstoque) values (910, "
                "999999, 1, '2026-03-02', '2026-03-03', 1, 'UND', 99999, 99.99, 9999899.01, '1102', 1, ?, '1', 4, "
                "'S')"_s,
                {w20.left(15)});
    const qint64 sheet = production::openSheet();
    production::addSheetLine(sheet, 1, 9);
    QCOMPARE(production::saveSheet(sheet, production::Model::New, true, QVariant()).outcome,
             production::SaveOutcome::Saved);
    // The ring of the load's order made of a half-made ring, itself of a
    // clasp, and the load's production order generated from them.
    QCOMPARE(production::addBillLine(production::Level::Finished, production::Model::New, 1, 102, 99),
             production::BillRefusal::None);
    QCOMPARE(production::addBillLine(production::Level::Unfinished, production::Model::New, 102, 103, 99),
             production::BillRefusal::None);
    tests::exec(u"update cadlote set codos = null where codlote = 1"_s);
    QCOMPARE(production::generateOrder(1, false).outcome, production::Generation::Generated);
}

// A second row of every body the rows above give one only: a listing that
// prints its first row alone prints the fill on one of its lines, which the
// walk tells from the two rows.
void TestImpressoesCheias::seedSecondRows()
{
    const QString w20 = u"ADMINISTRADORWWWWWWW"_s;
    // A second order billed this month, of another customer of the same
    // salesperson, on the current load, with two lines of commission, and a
    // second line in the demo's order the orders list opens on.
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, tipopedido, status, faturado, "
                "Estatistica, vltotal, vldesconto, vlliquido, codfunc, lote, obs1) values (962, 3, '2026-03-03', "
                "'2026-03-03', 'V', 'F', 'S', 'S', 9999999.99, 0, 9999999.99, 2, 1, "
                "repeat('ENTREGAR NA PORTARIA DO PREDIO ', 10))"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, codcli, dtpedido, qt, punit, ptabela, vlbruto, "
                "vldesc, vlliq, dtprevtroca, lote, codfunc, vlcomissao) values "
                "(962, 102, 3, '2026-03-03', 99999, 99.99, 99.99, 9999000.01, 0, 9999000.01, '2026-03-12', 1, 2, "
                "999999.99), (962, 1, 3, '2026-03-03', 9, 99999.99, 99999.99, 899999.91, 0, 899999.91, "
                "'2026-03-12', 1, 2, 99999.99)"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, codcli, dtpedido, qt, punit, ptabela, vlbruto, vldesc, "
                "vlliq) values (700, 101, 2, '2026-03-16', 1, 36.88, 36.88, 36.88, 0, 36.88)"_s);
    tests::exec(u"insert into loteitens (CodLote, CodProd, Qtde, Preco, Data, Hora, CodUsuario, Usuario) "
                "values (1, 102, 99999, 99.99, '2026-03-16', '10:00', 1, ?)"_s,
                {w20});
    // Its titles: a cheque settled with the salesperson's commission and
    // handed to the supplier, one overdue since January, a cheque returned
    // by the bank, one deposited, and a receipt in cash today.
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, moedaorig, avulso, "
                "dtfaturamento, dtvencimento, dtquitacao, numcheque, numbanco, StatusCH, DtDevolucao, "
                "UsuarioDevolucao, CodVendedor, VLCOMISSAO, PERCCOMISS, codbanco, codcaixa, codconta) values "
                "(922, 962, '1', 3, 9999999.99, 2, '2', 'N', '2026-03-03', '2026-03-09', '2026-03-09', "
                "'999999999999995', '99999', 'RM', null, null, 2, 999999.99, 10, null, null, 1), "
                "(923, 962, '2', 3, 9999999.99, 5, '5', 'N', '2026-01-10', '2026-01-20', null, null, null, null, "
                "null, null, 2, 0, 0, null, null, null), "
                "(924, 962, '3', 3, 9999999.99, 2, '2', 'N', '2026-03-03', '2026-03-10', null, "
                "'999999999999994', '99999', 'CD1', '2026-03-12', ?, 2, 0, 0, null, null, null), "
                "(925, 962, '4', 3, 9999999.99, 2, '2', 'N', '2026-03-03', '2026-04-12', null, "
                "'999999999999993', '99999', 'CP', null, null, 2, 0, 0, null, null, null), "
                "(926, 962, '5', 3, 9999999.99, 1, '1', 'N', '2026-03-16', '2026-03-16', '2026-03-16', null, null, "
                "null, null, null, 2, 999999.99, 10, 1, 1, 1)"_s,
                {w20});
    tests::exec(u"update contasreceber set codcor = 910, Custodiado = 'N', TransfFornec = 'N' where codrec = 925"_s);
    const qint64 deposit = finance::cheques::openBatch(finance::cheques::Deposit);
    finance::cheques::addToBatch(finance::cheques::Deposit, deposit, 925);
    finance::cheques::saveBatch(finance::cheques::Deposit, deposit,
                                {.numBanco = 1, .agencia = u"999999-9"_s, .contaCorrente = u"99999999-9"_s,
                                 .date = QDate(2026, 3, 11)},
                                finance::HolderLog::forEveryUser(), platform::Money::fromDouble(9999999.99));
    tests::exec(u"insert into pagtitulo (codrec, valor, numcheque, numbanco, codusuario, usuario, dtlancamento, "
                "hrlancamento, coddebito) values (922, 9999999.99, '999999999999995', '99999', 1, ?, "
                "'2026-03-09', '10:00', 914)"_s,
                {w20});
    // A second hand-typed booklet title, a settled loose receipt, a payslip of
    // the other employee, an employee's order, an appointment, a count line,
    // a purchase line and a warranty return's line.
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, avulso, dtfaturamento, "
                "dtvencimento) values (902, 0, '2', 2, 150, 90, 'N', '2026-03-16', '2026-05-16')"_s);
    tests::exec(u"insert into recibo (codrecibo, dtrecibo, codusuario, usuario, codcliente, desconto, valor, "
                "dtquitacao, cancelado) values (912, '2026-03-06', 1, ?, 3, 0, 9999999.99, '2026-03-07', 'N')"_s,
                {w20});
    tests::exec(u"insert into reciboitens (codrecibo, descricao, und, qt, punit, total) values "
                "(912, rpad('POLIMENTO DE JOIAS ', 100, 'W'), 'UN', 1, 9999999.99, 9999999.99)"_s);
    tests::exec(u"insert into contaspagar (coddebito, codfunc, codconta, dtlancamento, dtvencimento, tipo, Olerite, "
                "SalBase, SalFamilia, Premio, VlComissao, INSS, Vales, FGTS, vlpago) values (921, 3, 6, "
                "'2026-03-01', '2026-03-05', 'O', 'S', 99999.99, 9999.99, 9999.99, 99999.99, 9999.99, 99999.99, "
                "9999.99, 99999.99)"_s);
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtvenc, dtfatura, vlliquido, codfuncdeb) "
                "values (951, 0, '2026-03-16', '2026-04-05', '2026-03-16', 9999999.99, 3)"_s);
    tests::exec(u"insert into pedidoitens (numped, codfuncdeb, codprod, qt, punit, vlliq) values "
                "(951, 3, 101, 1, 9999999.99, 9999999.99)"_s);
    tests::exec(u"insert into cadagenda (codcli, CodFunc, dtagendamento, dtservico, hrservico, servico) values "
                "(3, 2, '2026-03-16', '2026-03-16', '11:00', repeat('CONSERTO DE FECHO DE CORRENTE ', 30))"_s);
    inventory::addLine(inventory::physicalCounts(),
                       tests::scalar(u"select max(codinvent) from cadinventario"_s).toLongLong(), 101, 12345.678, 2);
    tests::exec(u"insert into pedidocompraitens (NumPed, codprod, qtde, und, vlunit, desconto, vlliq, vltotal) values "
                "(910, 101, 9999, 'UN', 99.99, 0, 99.99, 999800.01)"_s);
    tests::exec(u"insert into trocaitens (CodTroca, NumPed, CodItem, Qtde, PrVenda, CodProd, UND) select 910, numped, "
                "coditem, 9, punit, codprod, 'UN' from pedidoitens where numped = 962 and codprod = 102"_s);
    // A second price released, piece taken out as damaged, product made on
    // the production sheet, product long without a sale, label of each size,
    // and two accessories on offer.
    tests::exec(u"insert into liberacaopreco (codusuario, usuario, hora, data, codprod, pvenda, pliberado, "
                "menorpreco, numped, qtde) values (1, ?, '11:00', '2026-03-03', 102, 99999.99, 89999.99, 95000, "
                "962, 9)"_s,
                {w20});
    tests::exec(u"insert into extratomp (codmateria, qtde, tipomov, codusur, usuario, motivo, dtmov, hrmov) values "
                "(1, 99999, 'MA', 1, ?, rpad('PECA RISCADA ', 50, 'W'), '2026-03-06', '11:00')"_s,
                {w20});
    production::addSheetLine(tests::scalar(u"select max(codproducao) from producao"_s).toLongLong(), 101, 5);
    tests::exec(u"update cadprod set dtultvenda = '2026-01-05' where codprod = 101"_s);
    tests::exec(u"insert into etiquetas (referencia, codprod, codfabricante, prunit, estacao) values "
                "('AN0002', 102, 'G', 3, ?), ('BC0001', 2, '12', 1, ?)"_s,
                {labels::workstation(), labels::workstation()});
    tests::exec(u"insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, und, revenda, "
                "materiaprima, qtestoque, quota, punit, VlSugeridoPR, OfertaAcessorio, excluido, foradelinha) "
                "values (110, 'AC0001', 'BRINCO DE PRESSAO', 901, 1, 'PAR', 'S', 'N', 5, 5, 19.9, 18, 'S', 'N', "
                "'N'), (111, 'DV0001', 'ESTOJO DE VELUDO', 901, 1, 'UND', 'S', 'N', 5, 5, 9.9, 9, 'S', 'N', 'N')"_s);
    // A second incoming invoice of the month with two lines, and a second
    // line in the first; a second outgoing invoice.
    tests::exec(u"insert into nfentradas (numtransent, codfornec, numnota, serie, dtemissao, dtentrada, cfop, tipo, "
                "codconta, codusurent, usurent, vlitens, vltotalnf, QtItens, obs) values (911, 2, 999998, '1', "
                "'2026-03-04', '2026-03-05', '1102', 'AB', 4, 1, ?, 9999999.99, 9999999.99, 1, "
                "rpad('MERCADORIA AVARIADA ', 100, 'W'))"_s,
                {w20.left(15)});
    tests::exec(u"insert into nfentradasitens (numtransent, numnota, codfornec, dtemissao, dtentrada, codprod, und, "
                "qtent, prcompra, vltotalnf, cfop, codusurent, usurent, serie, codconta, MovEstoque) values "
                "(911, 999998, 2, '2026-03-04', '2026-03-05', 102, 'UND', 99999, 99.99, 9999899.01, '1102', 1, ?, "
                "'1', 4, 'S'), (910, 999999, 1, '2026-03-02', '2026-03-03', 101, 'UND', 9, 99.99, 899.91, '1102', 1, "
                "?, '1', 4, 'S')"_s,
                {w20.left(15), w20.left(15)});
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, tipo, dtemissao, codcli, cfop, vlprod, "
                "vlnota, EntSai, numped) values (911, 999998, '1', 'A', '2026-03-11', 3, '5102', 9999999.99, "
                "9999999.99, 'SAIDA', 962)"_s);
    tests::exec(u"insert into nfsaidasitens (numtranssaida, numnota, serie, dtsaida, dtemissao, codprod, und, prvenda, "
                "qtsaida, vltotalnf, cfop, codcli) values (911, 999998, '1', '2026-03-11', '2026-03-11', 102, 'UN', "
                "99.99, 99999, 9999000.01, '5102', 3)"_s);
}

// Data of a shop as long as it comes, beside the fill to the columns' full
// width and the largest figures: quantities of three decimals, codes of eight
// digits and an account's code of the plan's full depth.
void TestImpressoesCheias::seedOrdinaryLongData()
{
    const QString w20 = u"ADMINISTRADORWWWWWWW"_s;
    // A piece weighed to the gram taken out as damaged, and made.
    tests::exec(u"insert into extratomp (codmateria, qtde, tipomov, codusur, usuario, motivo, dtmov, hrmov) values "
                "(102, 1234.567, 'MA', 1, ?, rpad('PECA AMASSADA ', 50, 'W'), '2026-03-07', '11:00')"_s,
                {w20});
    production::addSheetLine(tests::scalar(u"select max(codproducao) from producao"_s).toLongLong(), 102, 1234.567);
    // A load's line weighed to the gram.
    tests::exec(u"insert into loteitens (CodLote, CodProd, Qtde, Preco, Data, Hora, CodUsuario, Usuario) "
                "values (1, 101, 1234.567, 99.99, '2026-03-16', '10:30', 1, ?)"_s,
                {w20});
    // A cheque of an order of eight digits.
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, moedaorig, avulso, "
                "dtfaturamento, dtvencimento, numcheque, numbanco, StatusCH, CodVendedor) values "
                "(980, 12345678, '1', 2, 1234.56, 2, '2', 'N', '2026-03-02', '2026-03-20', '000012345678', "
                "'99999', 'CD1', 2)"_s);
    // A management account booked to a level-4 code of a root of two digits.
    tests::exec(u"update cadcontagerencial set CodContaN4 = '12.01.01.01.001.0001.00001' where codconta = 4"_s);
}

// A second row of the money listings and the sales analyses the rows above
// give one only: their own kind of row, of another customer, account,
// species or salesperson, so that each listing has two groups to print.
void TestImpressoesCheias::seedSecondMoneyAndSalesRows()
{
    const QString w20 = u"ADMINISTRADORWWWWWWW"_s;
    // A second loose receipt still open, of the other customer.
    tests::exec(u"insert into recibo (codrecibo, dtrecibo, codusuario, usuario, codcliente, desconto, valor, "
                "dtquitacao, cancelado) values (913, '2026-03-08', 1, ?, 3, 0, 99999.99, null, 'N')"_s,
                {w20});
    tests::exec(u"insert into reciboitens (codrecibo, descricao, und, qt, punit, total) values "
                "(913, rpad('SOLDA DE ARGOLA ', 100, 'W'), 'UN', 1, 99999.99, 99999.99)"_s);
    // Today a second payment, to an employee on another account, and a
    // second open payable of a supplier due within the month.
    tests::exec(u"insert into contaspagar (coddebito, codfornec, codfunc, codconta, dtlancamento, dtvencimento, "
                "dtpagamento, valor, vlpago, quitado, moeda, codbanco, codcaixa, Duplicata, historico, Usuario, "
                "nomeusur) values "
                "(916, null, 2, 6, '2026-03-16', '2026-03-16', '2026-03-16', 99999.99, 99999.99, 'S', '1', 1, 1, "
                "rpad('FOLHA', 20, 'W'), rpad('COMISSAO DO MES ', 500, 'W'), ?, ?), "
                "(917, 1, null, 5, '2026-03-02', '2026-03-13', null, 99999.99, 0, 'N', '1', null, null, "
                "rpad('NF 654', 20, 'W'), rpad('TELEFONE ', 500, 'W'), ?, ?)"_s,
                {w20, w20, w20, w20});
    // A second title billed today and taken in by the day's closing, of the
    // other customer in another species.
    tests::exec(u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, moeda, moedaorig, avulso, "
                "dtfaturamento, dtvencimento, cxencerrado) values (927, 0, '1', 3, 99999.99, 5, '5', 'S', "
                "'2026-03-16', '2026-04-16', '2026-03-16')"_s);
    // Two orders of the other salesperson billed today and counted in the
    // statistics, one to each customer, of products of other sections,
    // departments and suppliers than the day's other sales, with their
    // lines' commission. Numbered below the demo's order of today, which
    // the orders list opens on.
    tests::exec(u"insert into pedido (numped, codcli, dtpedido, dtfatura, tipopedido, status, faturado, "
                "Estatistica, vltotal, vldesconto, vlliquido, codfunc) values "
                "(690, 3, '2026-03-16', '2026-03-16', 'V', 'F', 'S', 'S', 9999.99, 0, 9999.99, 3), "
                "(691, 2, '2026-03-16', '2026-03-16', 'V', 'F', 'S', 'S', 89999.91, 0, 89999.91, 3)"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, codcli, dtpedido, qt, punit, ptabela, vlbruto, "
                "vldesc, vlliq, codfunc, vlcomissao) values "
                "(690, 103, 3, '2026-03-16', 1, 9999.99, 9999.99, 9999.99, 0, 9999.99, 3, 999.99), "
                "(691, 2, 2, '2026-03-16', 9, 9999.99, 9999.99, 89999.91, 0, 89999.91, 3, 8999.99)"_s);
}

void TestImpressoesCheias::everyPrintoutOnFullRegisters()
{
    auto owned = std::make_unique<PrintingDialogs>();
    PrintingDialogs &walk = *owned;
    platform::DialogService::install(std::move(owned));
    const auto back = qScopeGuard([] {
        platform::DialogService::install(std::make_unique<tests::ScriptedDialogs>());
    });
    walk.setLenient(true);
    walk.filled = filledRegisterTexts();
    for (const QString &name : platform::WindowRegistry::instance().names()) {
        walk.window = name;
        if (kBeforeOpening.contains(name))
            kBeforeOpening.value(name)();
        const OpenedWindow window(name);
        if (!window)
            continue;
        if (kOpenRow.contains(name))
            kOpenRow.value(name)(window);
        if (kOpenDocument.contains(name))
            kOpenDocument.value(name)(window);
        if (kBodySteps.contains(name))
            kBodySteps.value(name)(window);
        QList<QPointer<QObject>> commands;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            if (!b->isCheckable() && printsIn(name, b->text(), b->objectName()))
                commands << b;
        }
        for (QAction *a : window->findChildren<QAction *>()) {
            if (printsIn(name, a->text(), a->objectName()))
                commands << a;
        }
        for (const QPointer<QObject> &command : commands) {
            if (!command || !window)
                break;
            if (auto *b = qobject_cast<QAbstractButton *>(command.data()); b && b->isEnabled()) {
                walk.command = b->objectName().isEmpty() ? b->text() : b->objectName();
                b->click();
            } else if (auto *a = qobject_cast<QAction *>(command.data()); a && a->isEnabled()) {
                walk.command = a->objectName().isEmpty() ? a->text() : a->objectName();
                a->trigger();
            }
        }
        walk.take();
    }
    const QList<Site> sites = printoutSites();
    QStringList report;
    for (auto it = walk.faults.cbegin(); it != walk.faults.cend(); ++it)
        report << it.key().text() + u":\n    "_s + it.value().join(u"\n    "_s);
    // Every printout of the sources is listed with how it is reached: by the
    // walk, through the window named, or by the test named for it, which
    // counts only where it prints on registers filled to full width; a
    // printout the walk reaches is listed as the walk's.
    QStringList unlisted;
    QStringList notAsListed;
    QStringList narrowElsewhere;
    QStringList sitesAndWays;
    QSet<QString> keys;
    for (const Site &site : sites) {
        keys.insert(site.key);
        const bool walked = walk.reached.contains(site.text());
        const QString how = kSites.value(site.key);
        const QString window = walk.reachedBy.value(site.text()).section(u':', 0, 0);
        if (how.isEmpty())
            unlisted << site.text() + u"  "_s + site.words +
                            (walked ? u"  (passeio: "_s + window + u')' : QString());
        else if (how.startsWith(u"passeio: "_s) && how != u"passeio: "_s + window)
            notAsListed << site.key + u"  listada \""_s + how + u"\", "_s +
                               (walked ? u"alcançada por "_s + window : u"não alcançada"_s);
        else if (!how.startsWith(u"passeio: "_s) && walked)
            notAsListed << site.key + u"  listada \""_s + how + u"\", alcançada pelo passeio por "_s + window;
        else if (!how.startsWith(u"passeio: "_s) && !printsAtFullWidth(how))
            narrowElsewhere << site.key + u"  ("_s + how + u')';
        sitesAndWays << site.text() + u"  "_s +
                            (walked ? u"passeio: "_s + walk.reachedBy.value(site.text()) : u"fora: "_s + how);
    }
    for (auto it = kSites.cbegin(); it != kSites.cend(); ++it) {
        if (!keys.contains(it.key()))
            notAsListed << it.key() + u"  listada e não achada nas fontes"_s;
    }
    // The list of every printout and how it is reached, for whoever reads the run.
    qInfo("%s", qPrintable(u"impressões e como são alcançadas:\n"_s + sitesAndWays.join(u'\n')));
    qInfo("alcançadas pelo passeio: %lld de %lld; trabalhos %d, com o preenchimento no corpo %d",
          qlonglong(walk.reached.size()), qlonglong(sites.size()), walk.jobs, walk.jobsWithFill);
    QStringList empty;
    for (auto it = walk.emptyBodies.cbegin(); it != walk.emptyBodies.cend(); ++it)
        empty << it.key() + u"  ("_s + it.value() + u')';
    if (!report.isEmpty())
        qWarning("%s", qPrintable(u"papel estragado:\n"_s + report.join(u'\n')));
    if (!empty.isEmpty())
        qWarning("%s", qPrintable(u"corpo sem os cadastros cheios:\n"_s + empty.join(u'\n')));
    if (!narrowElsewhere.isEmpty())
        qWarning("%s", qPrintable(u"levadas por um teste que não imprime com os cadastros cheios:\n"_s +
                         narrowElsewhere.join(u'\n')));
    if (!notAsListed.isEmpty())
        qWarning("%s", qPrintable(u"impressões fora do que a lista diz:\n"_s + notAsListed.join(u'\n')));
    for (const QString &site : unlisted)
        qWarning("não listada: %s", qPrintable(site));
    QVERIFY2(report.isEmpty(), "papel estragado (listado acima)");
    QVERIFY2(empty.isEmpty(), "Há impressões cujo corpo não imprime os cadastros cheios (acima)");
    // Every job the walk made printed the full registers in its body.
    QCOMPARE(walk.jobsWithFill, walk.jobs);
    QVERIFY2(notAsListed.isEmpty(), qPrintable(u"Impressões fora do que a lista diz:\n"_s + notAsListed.join(u'\n')));
    QVERIFY2(narrowElsewhere.isEmpty(), "Há impressões levadas só por testes de cadastros estreitos (acima)");
    QVERIFY2(unlisted.isEmpty(), "Há impressões que a lista não diz como são alcançadas (listadas acima)");
}

TARVELO_TEST_MAIN(TestImpressoesCheias)
#include "tst_impressoescheias.moc"
