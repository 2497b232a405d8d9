/*
 * Shows the stock movements of type MA between two dates in a grid and prints them as a report
 * placed by line and column. Search and print share one dataset: printing runs the search first
 * and then walks the rows, so paper and grid come from the same read. On paper a row takes two
 * lines of text and a separator, and a small step function moves the job's current line and starts
 * new pages. The grid is moved by that walk too, so it is put back on its first row at the end.
 */
#include "reports/stock/tfrmrelretavarias.h"

#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"

#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// The inner join leaves out a movement whose product is not in cadprod. Both ends of the period
// are included, and movements with the same date and time follow the product's description.
constexpr auto kDamaged = R"sql(
select extratomp.dtmov, extratomp.hrmov, extratomp.codmateria, cadprod.Referencia, cadprod.descricao,
       extratomp.qtde, extratomp.motivo, extratomp.codusur, extratomp.usuario
from extratomp
join cadprod on cadprod.codprod = extratomp.codmateria
where extratomp.tipomov = 'MA'
  and extratomp.dtmov between :d1 and :d2
order by extratomp.dtmov, extratomp.hrmov, cadprod.descricao
)sql";

constexpr int kFirst = 6;
constexpr int kLast = 63;

} // namespace

TfrmRelRetAvarias::TfrmRelRetAvarias(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Retirada Avulsa de Avaria"_s);
    qryAvarias = dataset(u"qryAvarias"_s);
    qryAvarias->setShowsNoRows(QStringLiteral("uma listagem, sem a chave de cada linha"));
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    std::tie(d1, d2) = addPeriod(u"d1"_s, u"d2"_s, PeriodDefault::Last30Days);
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryAvarias,
                      {gridColumn(u"dtmov"_s, u"Data"_s, 90), gridColumn(u"hrmov"_s, u"Hora"_s, 70),
                       gridColumn(u"codmateria"_s, u"Cód. Prod."_s, 80),
                       gridColumn(u"Referencia"_s, u"Referencia"_s, 90),
                       gridColumn(u"descricao"_s, u"Descrição"_s, 240), gridColumn(u"qtde"_s, u"Qtde"_s, 70),
                       gridColumn(u"motivo"_s, u"Motivo"_s, 220), gridColumn(u"codusur"_s, u"Cód. Usuário"_s, 90),
                       gridColumn(u"usuario"_s, u"Usuário"_s, 110)});
    setClientSize(1000, 480);
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    openWithSearch(btnPesquisar);
}

void TfrmRelRetAvarias::btnPesquisarClick()
{
    reopen(qryAvarias, QString::fromUtf8(kDamaged), {{u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}});
}

void TfrmRelRetAvarias::btnImprimirClick()
{
    // The dates may have been changed since the last search, and the period printed below is taken
    // from the same fields.
    btnPesquisarClick();
    const QString period = u"Período: "_s + d1->text() + u" a "_s + d2->text();
    PrintJob job(MatrixPrintProfile(u"Retirada Avulsa de Avarias"_s));
    // The heading is set before the job opens, so it is in place for the first page. It uses job
    // by reference, which lives as long as this method, and its own copy of period.
    job.onNewPage([&job, period](int page) {
        job.centred(1, 48, u"Relação de Retirada Avulsa de Avarias"_s, Style::Expanded);
        job.centred(2, 45, period, Style::Cpi17);
        job.right(2, 96, u"Página: %1 de &page&"_s.arg(page), Style::Cpi17);
        job.right(3, 96, u"Impresso em: "_s + job.now().toString(u"dd/MM/yyyy hh:mm:ss"_s), Style::Cpi17);
        job.right(4, 96, u"Impresso por: "_s + CurrentLogin, Style::Cpi17);
    });
    job.open();
    job.text(6, 1, SeparatorLine);
    job.setLine(7);
    // Each step down: a new page past line 63, its rows from line 6.
    const auto down = [&job] {
        if (job.line() + 1 > kLast) {
            job.newPage();
            job.setLine(kFirst);
        } else {
            job.setLine(job.line() + 1);
        }
    };
    for (qryAvarias->First(); !qryAvarias->Eof(); qryAvarias->Next()) {
        const auto field = [this](const char *name) { return qryAvarias->FieldByName(QString::fromLatin1(name)); };
        int line = job.line();
        // Condensed letters (12/17 of a column): each text up to the next one, a
        // blank between; the last of a line to the page's last column, the
        // quantity by the figure rule.
        job.field(line, 1, 18, u"Data: "_s + field("dtmov").AsDate().toString(u"dd/MM/yyyy"_s), Style::Cpi17);
        job.field(line, 15, 20, u"Hora: "_s + field("hrmov").AsString(), Style::Cpi17);
        // The product's code smaller where it is longer: 18 letters reach a
        // hair short of the reference's caption, 21 at 20 cpi.
        job.codeText(line, 30, 18, u"Cód.Prod: "_s + field("codmateria").AsString(), Style::Cpi17, Align::Left,
                     Qt::black, 10);
        job.field(line, 43, 23, u"Ref.: "_s + field("Referencia").AsString(), Style::Cpi17);
        // The 30 letters kept and the 9 of the caption make up the 39 of the room.
        job.field(line, 60, 39, u"Produto: "_s + field("descricao").AsString().left(30), Style::Cpi17);
        // The quantity from column 90 where it fits there, else ending at the
        // page's last column, a blank past the product's 39 letters: a
        // quantity of grams prints whole, smaller where it is longer.
        const QString qtde = u"Qtde: "_s + FloatToStr(field("qtde").AsFloat());
        // In whole numbers 10 * 7 / 6 is 11. The caption takes 6, so a number of up to 5
        // characters starts at column 90 and one of 6 or more ends at column 96.
        if (qtde.size() <= 10 * 7 / 6)
            job.figureText(line, 90, 10, qtde, Style::Cpi17, Align::Left, Qt::black, 6);
        else
            job.figureText(line, 96, 13, qtde, Style::Cpi17, Align::Right, Qt::black, 6);
        down();
        // The step may have gone to the top of a new page, so the old line number no longer holds.
        line = job.line();
        // 96 condensed letters take about 68 columns (96 * 12 / 17), so the reason ends before the
        // user's text at column 70.
        job.field(line, 1, 96, u"Motivo: "_s + field("motivo").AsString(), Style::Cpi17);
        job.field(line, 70, 38, u"Usuário: "_s + field("codusur").AsString() + u" - "_s + field("usuario").AsString(),
                 Style::Cpi17);
        down();
        job.text(job.line(), 1, SeparatorLine);
        down();
    }
    // The loop left the dataset past its last row, and the grid shows the same dataset.
    qryAvarias->First();
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelRetAvarias)
