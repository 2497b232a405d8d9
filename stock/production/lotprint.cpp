#include "stock/production/lotprint.h"

#include "app/tfrmmodelo.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"

using namespace Qt::StringLiterals;

namespace production {

namespace {

constexpr int kFirstRow = 12;
constexpr int kLastRow = 63;

QString plain(const QString &text)
{
    return TfrmModelo::StripAccents(text);
}

} // namespace

CompanyHeader companyHeader()
{
    platform::Query company(nullptr);
    company.setSql(u"select fantasia, cnpj, ie, telefone, fax, mensagem from cadempresa order by codempresa limit 1"_s);
    company.Open();
    if (company.IsEmpty())
        return {};
    return {company.fieldAt(0).AsString(), company.fieldAt(1).AsString(), company.fieldAt(2).AsString(),
            company.fieldAt(3).AsString(), company.fieldAt(4).AsString(), company.fieldAt(5).AsString()};
}

void printLotList(platform::PrintJob &job, const CompanyHeader &company, const QString &title, int quantityTitle,
                  const QList<LotRow> &rows, bool address)
{
    job.onNewPage([&job, company, title, quantityTitle, address](int page) {
        job.text(1, 1, QString(96, u'='));
        // The company's lines keep to the page's 96 columns.
        job.field(2, 50, 90, plain(company.fantasia), platform::Style::Default, platform::Align::Centre);
        job.field(3, 15, 82, plain(u"CNPJ: "_s + company.cnpj + u" INSCRIÇÃO ESTADUAL: "_s + company.ie));
        job.field(4, 30, 67, plain(u"TELEFONE: "_s + company.telefone + u"  FAX: "_s + company.fax));
        job.field(5, 20, 77, plain(company.mensagem.left(70)));
        job.text(6, 25, u"Pagina: %1 de &page&"_s.arg(page));
        job.text(7, 1, QString(96, u'='));
        // Centred on column 45 the title has 89 letters; a longer one (a long
        // lot name) prints condensed, up to 127.
        const QString heading = plain(title);
        if (heading.size() <= 89)
            job.centred(8, 45, heading);
        else
            job.field(8, 45, 127, heading, platform::Style::Cpi17, platform::Align::Centre);
        job.text(9, 1, QString(96, u'-'));
        job.text(10, 1, u"Codigo"_s);
        job.text(10, 15, u"Descricao"_s);
        if (address) {
            // "Quantidade" from column 65 would run into "Predio" at 73: it
            // ends at 71 instead, over its figures, a blank short of it.
            job.right(10, 71, u"Quantidade"_s);
            job.text(10, 73, u"Predio"_s);
            job.text(10, 81, u"Rua"_s);
            job.text(10, 89, u"Nivel"_s);
            job.text(10, 97, u"Apto"_s);
        } else {
            job.text(10, quantityTitle, u"Quantidade"_s);
        }
        job.text(11, 1, QString(96, u'-'));
    });
    job.open();
    job.setLine(kFirstRow);
    for (const LotRow &row : rows) {
        if (job.line() > kLastRow) {
            job.newPage();
            job.setLine(kFirstRow);
        }
        const int line = job.line();
        const QString qt = platform::FormatFloat(u",0.000"_s, row.qt);
        job.field(line, 1, 13, plain(row.code));
        if (address) {
            // Between the description and the building at 73 the quantity has
            // nine letters, ending at 71, with a blank on either side; the
            // description keeps 47; the address's numbers keep seven letters,
            // the bay six up to the paper's edge.
            job.field(line, 15, 47, plain(row.description));
            job.figureText(line, 71, 9, qt, platform::Style::Default, platform::Align::Right);
            job.figureText(line, 73, 7, row.predio);
            job.figureText(line, 81, 7, row.rua);
            job.figureText(line, 89, 7, row.nivel);
            job.figureText(line, 97, 6, row.apto);
        } else {
            job.field(line, 15, 60, plain(row.description));
            job.figureText(line, 85, 10, qt, platform::Style::Default, platform::Align::Right);
        }
        job.setLine(line + 1);
    }
}

} // namespace production
