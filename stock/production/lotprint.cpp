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
        job.centred(2, 50, platform::inRoom(plain(company.fantasia), 90));
        job.text(3, 15, platform::inRoom(plain(u"CNPJ: "_s + company.cnpj + u" INSCRIÇÃO ESTADUAL: "_s + company.ie), 82));
        job.text(4, 30, platform::inRoom(plain(u"TELEFONE: "_s + company.telefone + u"  FAX: "_s + company.fax), 67));
        job.text(5, 20, plain(company.mensagem.left(70)));
        job.text(6, 25, u"Pagina: %1 de &page&"_s.arg(page));
        job.text(7, 1, QString(96, u'='));
        // Centred on column 45 the title has 89 letters; a longer one (a long
        // lot name) prints condensed, up to 127.
        const QString heading = plain(title);
        if (heading.size() <= 89)
            job.centred(8, 45, heading);
        else
            job.centred(8, 45, platform::inRoom(heading, 127), platform::Style::Cpi17);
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
        job.text(line, 1, platform::inRoom(plain(row.code), 13));
        if (address) {
            // Between the description and the building at 73 the quantity has
            // nine letters, ending at 71, with a blank on either side; the
            // description keeps 47; the address's numbers keep seven letters,
            // the bay six up to the paper's edge.
            job.text(line, 15, plain(row.description).left(47));
            job.right(line, 71, platform::figureInRoom(qt, 9));
            job.text(line, 73, platform::figureInRoom(row.predio, 7));
            job.text(line, 81, platform::figureInRoom(row.rua, 7));
            job.text(line, 89, platform::figureInRoom(row.nivel, 7));
            job.text(line, 97, platform::figureInRoom(row.apto, 6));
        } else {
            job.text(line, 15, plain(row.description).left(60));
            job.right(line, 85, platform::figureInRoom(qt, 10));
        }
        job.setLine(line + 1);
    }
}

} // namespace production
